#pragma once

// Server configuration from the discovery reply.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QDateTime>

#include "JsonAccess.h"

struct ConfigBuild;

struct Config {
    std::string host;
    std::string port;
    std::string proto;  // "http" selects ws://, anything else wss://
    int32_t STT = 0;    // seconds of a player's turn timer
    int32_t RST = 0;    // seconds of the round start countdown when the event carries none
    int32_t NRT = 0;
    int32_t diamondRate = 100;
    float AV = 0;
    float IV = 0;
    std::vector<int32_t> SITS;  // seat counts offered by the stake popup
    bool MMSFLAG = false;       // maintenance: flag, start, end and message
    QDateTime MMSD;
    QDateTime MMED;
    std::string MMMSG;

    // Builds the configuration from a discovery reply: "host", "port", "proto" at the top, the rest
    // in the object "config". Touches no global state: the withdrawal switch and the stake list
    // come back beside the record for the caller to apply. Returns std::nullopt, with a reason in
    // `*error` when `error` is given, if "config" is missing, "AV" or "IV" is missing or not a
    // number, or "SITS" holds something that is not a 32-bit integer.
    static std::optional<ConfigBuild> FromDiscovery(const Json& reply, std::string* error);

    // Date read: local time. A missing key gives the current time, a text that does not parse as an
    // ISO 8601 date and time gives 0001-01-01 00:00, and a time without zone designator is UTC.
    static QDateTime ReadDate(const Json& obj, std::string_view key);
};

struct ConfigBuild {
    Config config;
    bool withdraw = false;  // config "WITHDRAWAL"
    // Config "STACKS" when it is a non-empty array, else std::nullopt (keep the current stakes).
    std::optional<std::vector<int64_t>> stacks;
};
