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

    Json raw;  // the whole document, for settings read by later screens

    // Throws BuildSettingsError.
    static BuildSettings FromJson(const Json& doc);
    static BuildSettings FromText(const std::string& text, const std::string& origin);
    // Reads the file (a path, or a resource path starting with ":/").
    static BuildSettings Load(const std::string& path);
    static constexpr const char* kDefaultPath = ":/config/client.json";
};
