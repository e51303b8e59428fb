/*
 * Names play modes, session kinds, screens and player states as 32-bit integers.
 */
#pragma once

#include <cstdint>

// The enumerations of the global state. Their numeric values are fixed.
enum class PlayMode : int32_t {
    Offline = 0,
    Online = 1,
    Tournament = 2,
    ComePlay = 3,
    Private = 4
};
enum class TableMode : int32_t { Chips = 0, Diamonds = 1 };
enum class GameSession : int32_t { None = 0, Guest = 1, fb = 2, gmail = 3, custom = 4 };
enum class UIState : int32_t {
    None = 0,
    Splash = 1,
    Login = 2,
    Register = 3,
    ForgotPass = 4,
    Dashboard = 5,
    Play = 6,
    OfflinePlay = 7
};
// None is -1 because 0 is already a real status: a zero-initialised value reads as Call, not None.
enum class PlayerStatus : int32_t {
    None = -1,
    Call = 0,
    Check = 1,
    Fold = 2,
    Blind = 3,
    AllIn = 4
};
enum class ChooseSERVER : int32_t { Local = 0, Live = 1 };
