#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "JsonAccess.h"

// A build setting that is missing or of the wrong type; the message names the key.
class BuildSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the game server is and how the socket session talks to it.
struct SocketSettings {
    bool isPopup = false;   // show the server chooser at start
    bool isDirect = false;  // skip discovery, connect to serverURL
    int32_t serverType = 0;
    // One entry per server type (Local, Live), all four lists of the same length.
    std::vector<std::string> chooseServer;    // discovery addresses
    std::vector<std::string> serverURL;       // complete socket addresses
    std::vector<std::string> uploadPaths;     // base addresses of the upload service
    std::vector<std::string> pushServers;     // base addresses of the push service
    double pushIdleSeconds = 45;              // a push stream silent this long is reopened
    double connectTimeoutSeconds = 10;        // one connection attempt
    double discoveryTimeoutSeconds = 15;      // the second discovery attempt
    int64_t maxIncomingBytes = 1000000;       // largest message taken from the server
    std::vector<std::string> caCertificates;  // PEM files trusted beside the system's
};

// How much of a picture from a server the client takes (a hostile server may send a huge
// body or a small file that decodes to a huge image).
struct PictureSettings {
    int64_t maxBytes = 2000000;       // a larger body is stopped while it arrives
    int32_t maxSide = 4096;           // a picture wider or taller is refused before it is decoded
    int32_t keptSide = 512;           // a larger picture is kept scaled down to fit this square
    double stallTimeoutSeconds = 10;  // a download that brings nothing this long is stopped
    double totalTimeoutSeconds = 30;  // a download not done this long is stopped
};

// One identity provider's browser sign-in: where its consent and token exchange are, and who
// this app is to it.
struct ProviderSettings {
    std::string authorizeUrl;  // the consent page (authorization code with PKCE)
    std::string tokenUrl;      // the code's exchange for the tokens
    std::string clientId;      // Google's web client id, Facebook's app id
    std::string scope;         // what the sign-in asks for (Google's; Facebook's are its perms)
};

// The Facebook and Google sign-ins in the system browser.
struct SignInSettings {
    double waitSeconds = 120;  // a consent not back this long is given up as cancelled
    ProviderSettings google;
    ProviderSettings facebook;
    std::string facebookGraphUrl;  // the base of the graph queries ("me", "me/friends")
    std::string facebookShareUrl;  // the share dialog
};

// The build settings of the client (addresses, debug switches, key and vector, lists of
// amounts, pictures and sounds), read once at start from one JSON file. The default file
// is compiled in; --config PATH replaces it.
struct BuildSettings {
    bool debugLog = false;
    std::string internetCheckUrl;
    bool encryptionEnabled = false;
    std::string encKey;
    std::string encIv;
    std::string androidAppLink;
    std::string shareLink;
    std::vector<int32_t> bonusAmountList;
    std::vector<std::string> soundClips;
    std::string music;
    std::string gameIcon;
    std::string avatarFolder;
    std::string cardFolder;
    SocketSettings socket;
    PictureSettings pictures;
    SignInSettings signIn;

    Json raw;  // the whole document, for settings read by later screens

    // Throws BuildSettingsError.
    static BuildSettings FromJson(const Json& doc);
    static BuildSettings FromText(const std::string& text, const std::string& origin);
    // Reads the file (a path, or a resource path starting with ":/").
    static BuildSettings Load(const std::string& path);
    static constexpr const char* kDefaultPath = ":/config/client.json";
};
