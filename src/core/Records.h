#pragma once

// Plain records filled from server data by more than one screen.

#include <cstdint>
#include <string>

// Table variant kept in TableInfo; only `normal` is used by the current server.
enum class Varient : int32_t { normal = 0, solo = 1, mirror = 2, whiz = 3, suicide = 4 };

// One player: the local profile, a seat, a buddy row, a request sender, ...
struct PlayerDetail {
    std::string username;
    std::string useremail;
    int64_t userchips = 0;
    int64_t userdiamonds = 0;
    int64_t bonus_diamonds = 0;  // the part of the diamonds that cannot be withdrawn
    std::string _id;             // server player id; players are compared by it
    std::string fb_id;
    int32_t si = -1;         // server seat index at the current table; -1 = not seated
    std::string profileUrl;  // a web address, or the number of a built-in avatar
    int32_t total_hands_played = 0;
    int32_t biggest_won = 0;
    int32_t best_wining_hand = 0;
    std::string status;  // last action code when rejoining a table ("cl", "c", "f", "bl")
    bool isBuddy = false;
    bool isBlocked = false;

    bool operator==(const PlayerDetail&) const = default;
};

// The online table being played.
struct TableInfo {
    std::string _id;
    Varient _varient = Varient::normal;
    int32_t maxSeat = 5;
    int64_t boot_amount = 10;
    int64_t end_tournament_time = 0;  // seconds left until the tournament ends
    int64_t minBlind = 0;
    int64_t maxBlind = 0;
};
