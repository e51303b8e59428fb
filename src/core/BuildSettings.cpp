/*
 * Turns the JSON settings document into typed fields and stops with a BuildSettingsError at the
 * first one that is missing or unfit. Load reads the file, FromText parses it, and FromJson checks
 * and copies each setting through the small typed readers. Every setting read here is required:
 * the defaults in the structs do not stand in for an absent key.
 */
#include "BuildSettings.h"

#include <QFile>
#include <algorithm>

#include "Aes.h"
#include "JsonText.h"

namespace {

// `key` may name a nested setting as "outer.inner"; doc is then the outer object.
const Json& Require(const Json& doc, const std::string& key) {
    // "encryption.key" looks up "key". Without a dot rfind gives npos, and npos + 1 wraps to 0, so
    // the whole key is used.
    auto it = doc.find(key.substr(key.rfind('.') + 1));
    if (it == doc.end()) throw BuildSettingsError("build setting \"" + key + "\" is missing");
    return *it;
}

// Since this never returns, the readers can use the value right after their check. The text in
// expected completes the phrase "must be".
[[noreturn]] void WrongType(const std::string& key, const char* expected) {
    throw BuildSettingsError("build setting \"" + key + "\" must be " + expected);
}

std::string Text(const Json& doc, const std::string& key) {
    const Json& v = Require(doc, key);
    if (!v.is_string()) WrongType(key, "a text");
    return v.get<std::string>();
}

bool Flag(const Json& doc, const std::string& key) {
    const Json& v = Require(doc, key);
    if (!v.is_boolean()) WrongType(key, "true or false");
    return v.get<bool>();
}

std::vector<int32_t> Ints(const Json& doc, const std::string& key) {
    const Json& v = Require(doc, key);
    if (!v.is_array()) WrongType(key, "a list of whole numbers");
    std::vector<int32_t> out;
    for (const Json& e : v) {
        // The range is checked on the 64-bit value before narrowing: 3000000000 is refused instead
        // of turning into a negative amount. A 2.0 is refused as well, being no integer in
        // JsonText's result.
        if (!e.is_number_integer() || e.get<int64_t>() < INT32_MIN || e.get<int64_t>() > INT32_MAX)
            WrongType(key, "a list of whole numbers");
        out.push_back(e.get<int32_t>());
    }
    return out;
}

// Takes whole and fractional numbers alike; min itself is still allowed.
double Number(const Json& doc, const std::string& key, double min) {
    const Json& v = Require(doc, key);
    if (!v.is_number() || v.get<double>() < min)
        WrongType(key, min > 0 ? "a positive number" : "a number of at least 0");
    return v.get<double>();
}

std::vector<std::string> Texts(const Json& doc, const std::string& key) {
    const Json& v = Require(doc, key);
    if (!v.is_array()) WrongType(key, "a list of texts");
    std::vector<std::string> out;
    for (const Json& e : v) {
        if (!e.is_string()) WrongType(key, "a list of texts");
        out.push_back(e.get<std::string>());
    }
    return out;
}

// Facebook's scope is the sign-in's read permissions, which the client names itself.
ProviderSettings Provider(const Json& signin, const std::string& name, bool withScope) {
    // The prefixed names serve the error messages, while the lookup uses just the part after the
    // last dot in the object passed along.
    const Json& doc = Require(signin, "signin." + name);
    if (!doc.is_object()) WrongType("signin." + name, "an object");
    const std::string at = "signin." + name + ".";
    // Without withScope the scope stays empty and the document need not have one.
    return {Text(doc, at + "authorizeUrl"), Text(doc, at + "tokenUrl"), Text(doc, at + "clientId"),
            withScope ? Text(doc, at + "scope") : std::string()};
}

}  // namespace

BuildSettings BuildSettings::FromJson(const Json& doc) {
    if (!doc.is_object()) throw BuildSettingsError("build settings must be a JSON object");
    BuildSettings s;
    s.debugLog = Flag(doc, "debugLog");
    s.internetCheckUrl = Text(doc, "internetCheckUrl");
    const Json& enc = Require(doc, "encryption");
    if (!enc.is_object()) WrongType("encryption", "an object");
    s.encryptionEnabled = Flag(enc, "encryption.enabled");
    s.encKey = Text(enc, "encryption.key");
    s.encIv = Text(enc, "encryption.iv");
    // Checked whether or not encryption is on: a key AES cannot take would otherwise only
    // show when every frame is dropped.
    const size_t keyBytes = Aes::AsciiBytes(s.encKey).size();
    if (keyBytes != 16 && keyBytes != 24 && keyBytes != 32)
        WrongType(
            "encryption.key",
            ("16, 24 or 32 bytes long for AES (it is " + std::to_string(keyBytes) + ")").c_str());
    // CBC needs a vector of exactly one AES block, 16 bytes, whatever the key's length.
    const size_t ivBytes = Aes::AsciiBytes(s.encIv).size();
    if (ivBytes != 16)
        WrongType("encryption.iv",
                  ("16 bytes long for AES-CBC (it is " + std::to_string(ivBytes) + ")").c_str());
    s.androidAppLink = Text(doc, "androidAppLink");
    s.shareLink = Text(doc, "shareLink");
    s.bonusAmountList = Ints(doc, "bonusAmountList");
    s.soundClips = Texts(doc, "soundClips");
    s.music = Text(doc, "music");
    s.gameIcon = Text(doc, "gameIcon");
    s.avatarFolder = Text(doc, "avatarFolder");
    s.cardFolder = Text(doc, "cardFolder");

    const Json& socket = Require(doc, "socket");
    if (!socket.is_object()) WrongType("socket", "an object");
    SocketSettings& so = s.socket;
    so.isPopup = Flag(socket, "socket.isPopup");
    so.isDirect = Flag(socket, "socket.isDirect");
    so.chooseServer = Texts(socket, "socket.chooseServer");
    so.serverURL = Texts(socket, "socket.serverURL");
    so.uploadPaths = Texts(socket, "socket.uploadPaths");
    // With at least one entry here, and the lists below held to the same length, one serverType
    // can index all of them.
    if (so.chooseServer.empty())
        WrongType("socket.chooseServer", "a list of one text per server type");
    if (so.serverURL.size() != so.chooseServer.size())
        WrongType("socket.serverURL", "as long as socket.chooseServer");
    if (so.uploadPaths.size() != so.chooseServer.size())
        WrongType("socket.uploadPaths", "as long as socket.chooseServer");
    so.pushServers = Texts(socket, "socket.pushServers");
    if (so.pushServers.size() != so.chooseServer.size())
        WrongType("socket.pushServers", "as long as socket.chooseServer");
    so.pushIdleSeconds = Number(socket, "socket.pushIdleSeconds", 1);
    const double type = Number(socket, "socket.serverType", 0);
    // The number is read as a double, so it has to be shown whole and in range: with two servers,
    // 0 and 1 pass, while 1.5 fails the first test and 2 the second.
    if (type != double(int32_t(type)) || type >= double(so.chooseServer.size()))
        WrongType("socket.serverType", "the index of an entry of socket.chooseServer");
    so.serverType = int32_t(type);
    so.connectTimeoutSeconds = Number(socket, "socket.connectTimeoutSeconds", 0.001);
    so.discoveryTimeoutSeconds = Number(socket, "socket.discoveryTimeoutSeconds", 0.001);
    // A fraction is cut off, so 2048.7 becomes 2048; anything under 1024 is refused.
    so.maxIncomingBytes = int64_t(Number(socket, "socket.maxIncomingBytes", 1024));
    so.caCertificates = Texts(socket, "socket.caCertificates");

    const Json& pictures = Require(doc, "pictures");
    if (!pictures.is_object()) WrongType("pictures", "an object");
    PictureSettings& pi = s.pictures;
    pi.maxBytes = int64_t(Number(pictures, "pictures.maxBytes", 1024));
    // Capped before the cast, because a double beyond int32_t's range has no defined conversion:
    // 1e12 becomes 32768. Too large a side is thus lowered silently, while one below 1 is an
    // error.
    pi.maxSide = int32_t(std::min(Number(pictures, "pictures.maxSide", 1), 32768.0));
    pi.keptSide = int32_t(std::min(Number(pictures, "pictures.keptSide", 1), 32768.0));
    pi.stallTimeoutSeconds = Number(pictures, "pictures.stallTimeoutSeconds", 0.001);
    pi.totalTimeoutSeconds = Number(pictures, "pictures.totalTimeoutSeconds", 0.001);

    const Json& signin = Require(doc, "signin");
    if (!signin.is_object()) WrongType("signin", "an object");
    SignInSettings& si = s.signIn;
    si.waitSeconds = Number(signin, "signin.waitSeconds", 1);
    si.google = Provider(signin, "google", true);
    si.facebook = Provider(signin, "facebook", false);
    si.facebookGraphUrl = Text(signin, "signin.facebookGraphUrl");
    si.facebookShareUrl = Text(signin, "signin.facebookShareUrl");
    // Copied last, so raw is filled only for a document that passed every check above.
    s.raw = doc;
    return s;
}

BuildSettings BuildSettings::FromText(const std::string& text, const std::string& origin) {
    std::string error;
    const auto doc = JsonText::Parse(text, &error);
    // The origin goes in front of a parse error only; errors from FromJson name the setting but
    // not the file.
    if (!doc) throw BuildSettingsError(origin + " is " + error);
    return FromJson(*doc);
}

BuildSettings BuildSettings::Load(const std::string& path) {
    QFile f(QString::fromStdString(path));
    // An unreadable file is reported as the same exception type as a bad setting, so callers need
    // a single catch.
    if (!f.open(QIODevice::ReadOnly))
        throw BuildSettingsError("cannot read build settings " + path + ": " +
                                 f.errorString().toStdString());
    return FromText(f.readAll().toStdString(), path);
}
