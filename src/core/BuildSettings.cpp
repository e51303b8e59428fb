#include "BuildSettings.h"

#include <QFile>

namespace {

// `key` may name a nested setting as "outer.inner"; doc is then the outer object.
const Json& Require(const Json& doc, const std::string& key) {
    auto it = doc.find(key.substr(key.rfind('.') + 1));
    if (it == doc.end()) throw BuildSettingsError("build setting \"" + key + "\" is missing");
    return *it;
}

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
        if (!e.is_number_integer() || e.get<int64_t>() < INT32_MIN || e.get<int64_t>() > INT32_MAX)
            WrongType(key, "a list of whole numbers");
        out.push_back(e.get<int32_t>());
    }
    return out;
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
    s.androidAppLink = Text(doc, "androidAppLink");
    s.shareLink = Text(doc, "shareLink");
    s.bonusAmountList = Ints(doc, "bonusAmountList");
    s.soundClips = Texts(doc, "soundClips");
    s.music = Text(doc, "music");
    s.gameIcon = Text(doc, "gameIcon");
    s.avatarFolder = Text(doc, "avatarFolder");
    s.cardFolder = Text(doc, "cardFolder");
    s.raw = doc;
    return s;
}

BuildSettings BuildSettings::FromText(const std::string& text, const std::string& origin) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw BuildSettingsError(origin + " is not valid JSON");
    return FromJson(doc);
}

BuildSettings BuildSettings::Load(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        throw BuildSettingsError("cannot read build settings " + path + ": " +
                                 f.errorString().toStdString());
    return FromText(f.readAll().toStdString(), path);
}
