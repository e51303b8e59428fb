#include "TableHandlers.h"

#include <QLoggingCategory>
#include <optional>
#include <string>
#include <vector>

#include "DropLog.h"
#include "GS.h"
#include "HUDPlayer.h"
#include "PlayUI.h"
#include "Runtime.h"

Q_LOGGING_CATEGORY(lcTable, "quillora.table")

namespace {

// Seconds of the round countdown and of a turn when the server configuration names none.
constexpr int kDefaultRoundSeconds = 5;

const Json& Payload(const Json& event) {
    return JsonAccess::Child(event, "data");
}

// A required amount: the key must be there; its text that does not parse reads 0.
std::optional<int64_t> RequiredAmount(const Json& obj, std::string_view key) {
    const auto text = JsonAccess::RequiredString(obj, key);
    if (!text) return std::nullopt;
    return JsonAccess::ParseLong(*text).value_or(0);
}

// A seated player entry of "GT" is whole when it has "s" and, when it carries a player
// object "ui", that object has "_id" and "un".
bool EntryWhole(const Json& entry) {
    if (!JsonAccess::RequiredString(entry, "s")) return false;
    if (!entry.is_object() || !entry.contains("ui")) return true;
    const Json& ui = entry["ui"];
    return JsonAccess::RequiredString(ui, "_id") && JsonAccess::RequiredString(ui, "un");
}

// The table description with its player list cut before the first entry that is not whole.
// Such a description stops there: the entries before it are seated, the hand in progress
// ("tst") is not restored from a list that lost players.
Json WholeTable(const Json& data) {
    Json table = data.is_object() ? data : Json::object();
    if (!table.contains("pi")) return table;
    if (!table["pi"].is_array()) {
        table["pi"] = Json::array();
        return table;
    }
    Json& entries = table["pi"];
    for (size_t i = 0; i < entries.size(); ++i) {
        if (EntryWhole(entries[i])) continue;
        qCWarning(lcTable) << "GT: player entry" << i << "is malformed; the rest is ignored";
        entries.erase(entries.begin() + std::ptrdiff_t(i), entries.end());
        table.erase("tst");
        break;
    }
    return table;
}

Json ArrayOrEmpty(const Json& value) {
    return value.is_array() ? value : Json::array();
}

int RoundSeconds(const GS& gs) {
    return gs._config ? gs._config->RST : kDefaultRoundSeconds;
}

// A table frame refused whole is logged as the session logs its drops: a burst of them writes
// a few lines a second and counts the rest.
void Dropped(const std::string& why) {
    static DropLog drops(&lcTable);
    drops.Report(why, Runtime::Current().clock().realTime());
}

void Malformed(const char* code, const char* why) {
    Dropped(std::string(code) + " ignored: " + why);
}

}  // namespace

void RegisterTableHandlers(GS& gs) {
    gs.RegisterHandler("GT", [](const Json& event) {
        if (PlayUI* play = PlayUI::Instance()) play->SetupTable(WholeTable(Payload(event)));
    });

    gs.RegisterHandler("JT", [](const Json& event) {
        PlayUI* play = PlayUI::Instance();
        if (!play) return;
        const Json& player = Payload(event);
        const auto id = JsonAccess::RequiredString(player, "_id");
        if (!id || !JsonAccess::RequiredString(player, "un")) return Malformed("JT", "no player");
        const auto status = JsonAccess::RequiredString(player, "s");
        if (!status) return Malformed("JT", "no \"s\"");
        if (play->SeatById(*id)) return;
        // A player for a taken seat, or one the table has no place for, is not seated and
        // makes no sound.
        std::string why;
        if (play->AddTablePlayerDetail(player, !status->empty(), &why))
            GS::Inst().PlaySFX(PlayUI::kJoinSound);
        else
            Dropped("JT ignored: " + why);
    });

    gs.RegisterHandler("RTS", [](const Json& event) {
        PlayUI* play = PlayUI::Instance();
        if (!play) return;
        const Json& data = Payload(event);
        GS& g = GS::Inst();
        play->_tableInfo.minBlind = JsonAccess::LONG_ParseAndGetValue(data, "min_blind", 0);
        play->_tableInfo.maxBlind = JsonAccess::LONG_ParseAndGetValue(data, "max_blind", 0);
        play->StartRoundTIMER(JsonAccess::INT_ParseAndGetValue(data, "RTS", RoundSeconds(g)));
        play->_tableInfo.boot_amount = JsonAccess::LONG_ParseAndGetValue(data, "bv", 0);
        play->waitingParent->setActive(true);
        for (HUDPlayer* seat : play->_Players) seat->ClearPlayer();
    });

    gs.RegisterHandler("DEALER", [](const Json& event) {
        if (PlayUI* play = PlayUI::Instance())
            play->SetDealer(JsonAccess::INT_ParseAndGetValue(Payload(event), "cd", -1));
    });

    gs.RegisterHandler("BLIND", [](const Json& event) {
        if (PlayUI* play = PlayUI::Instance()) play->SetBlindBet(ArrayOrEmpty(Payload(event)));
    });

    gs.RegisterHandler("SDC", [](const Json& event) {
        PlayUI* play = PlayUI::Instance();
        if (!play) return;
        const Json& data = Payload(event);
        const Json& seats = JsonAccess::Child(data, "s");
        const Json& pile = JsonAccess::Child(data, "pile");
        if (!seats.is_array()) return Malformed("SDC", "no seat list \"s\"");
        if (!pile.is_array() || pile.size() < size_t(PlayUI::kPileCards))
            return Malformed("SDC", "\"pile\" lacks five cards");
        play->DealingCard(data);
    });

    gs.RegisterHandler("UTS", [](const Json& event) {
        if (PlayUI* play = PlayUI::Instance()) {
            const Json& data = Payload(event);
            play->TurnStart(JsonAccess::INT_ParseAndGetValue(data, "turnSeatIndex", -1), data);
        }
    });

    // The server's turn clock; the seats run their own.
    gs.RegisterHandler("TUT", [](const Json& event) {
        const Json& data = Payload(event);
        (void)JsonAccess::INT_ParseAndGetValue(data, "si", -1);
        (void)JsonAccess::INT_ParseAndGetValue(data, "ctth", 0);
    });

    gs.RegisterHandler("LT", [](const Json& event) {
        PlayUI* play = PlayUI::Instance();
        if (!play) return;
        const auto uid = JsonAccess::RequiredString(Payload(event), "uid");
        if (!uid) return Malformed("LT", "no \"uid\"");
        if (*uid == GS::Inst().myProfile->_id)
            play->LeaveToDashboard();
        else
            play->LeaveUser(*uid);
    });

    // "CALL" and "ALLIN" (the dispatcher hands both here).
    gs.RegisterHandler("CALL", [](const Json& event) {
        PlayUI* play = PlayUI::Instance();
        if (!play) return;
        const Json& data = Payload(event);
        const auto si = JsonAccess::RequiredInt(data, "si");
        const auto bet = RequiredAmount(data, "c");
        const auto chips = RequiredAmount(data, "chips");
        if (!si || !bet || !chips) return Malformed("CALL", "no \"si\", \"c\" or \"chips\"");
        play->CallBet(*bet, *si, *chips, false);
        play->DisableTurnEnable();
    });

    gs.RegisterHandler("CHECK", [](const Json& event) {
        PlayUI* play = PlayUI::Instance();
        if (!play) return;
        const auto si = JsonAccess::RequiredInt(Payload(event), "si");
        if (!si) return Malformed("CHECK", "no \"si\"");
        play->Check(*si);
        play->DisableTurnEnable();
    });

    gs.RegisterHandler("FOLD", [](const Json& event) {
        PlayUI* play = PlayUI::Instance();
        if (!play) return;
        const auto si = JsonAccess::RequiredInt(Payload(event), "si");
        if (!si) return Malformed("FOLD", "no \"si\"");
        play->Fold(*si);
        play->DisableTurnEnable();
    });

    gs.RegisterHandler("DEALERPOT", [](const Json& event) {
        PlayUI* play = PlayUI::Instance();
        if (!play) return;
        const Json& data = Payload(event);
        const auto pot = RequiredAmount(data, "pot");
        if (!pot) return Malformed("DEALERPOT", "no \"pot\"");
        const Json& flips = JsonAccess::Child(data, "dealerflip");
        if (!flips.is_array()) return Malformed("DEALERPOT", "no \"dealerflip\"");
        std::vector<int> indexes;
        for (const Json& flip : flips) {
            const auto index = JsonAccess::IntOf(flip);
            if (!index) return Malformed("DEALERPOT", "a card index is not an integer");
            indexes.push_back(*index);
        }
        for (HUDPlayer* seat : play->_Players) {
            seat->isTurn = false;
            seat->ShowLastTurnStatus(-1);
        }
        play->DisableTurnEnable();
        // "pile": the codes of the community cards turned by now ("" for the others).
        play->DealerPot(*pot, std::move(indexes), JsonAccess::Child(data, "pile"));
    });

    gs.RegisterHandler("ADJUSTPOT", [](const Json& event) {
        if (PlayUI* play = PlayUI::Instance()) play->ReturnBet(ArrayOrEmpty(Payload(event)));
    });

    gs.RegisterHandler("WD", [](const Json& event) {
        if (PlayUI* play = PlayUI::Instance()) play->WinDeclare(Payload(event));
    });
}
