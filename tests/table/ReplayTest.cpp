// Recorded hands of the local game server (tests/table/data, written by
// tools/gameserver/record.js) played back through the dispatcher on the virtual clock.
#include <map>
#include <set>

#include "PlayFixture.h"
#include "SplashUI.h"
#include "TableReplay.h"

namespace {

std::string DataPath(const std::string& name) {
    return qEnvironmentVariable("QUILLORA_SOURCE_DIR").toStdString() + "/tests/table/data/" + name;
}

std::vector<TableReplay::Frame> Recording(const std::string& name) {
    std::string error;
    auto frames = TableReplay::Load(DataPath(name), &error);
    if (!frames) ADD_FAILURE() << name << ": " << error;
    return frames ? std::move(*frames) : std::vector<TableReplay::Frame>{};
}

const Json& Event(const TableReplay::Frame& f) {
    return f.frame["data"];
}

// Who sits at the table by the frames alone: "GT" seats its list, "JT" adds, "LT" removes
// (the local player's own "LT" empties the table).
struct SeatModel {
    std::string me;
    std::set<std::string> ids;

    void Apply(const Json& event) {
        const std::string en = event.value("en", "");
        const Json& data = event.contains("data") ? event["data"] : Json();
        if (en == "GAME_LOGIN") me = data.value("_id", "");
        if (en == "GT") {
            ids.clear();
            for (const Json& entry : data["pi"]) ids.insert(entry["ui"]["_id"].get<std::string>());
        }
        if (en == "JT") ids.insert(data["_id"].get<std::string>());
        if (en == "LT") {
            const std::string uid = data["uid"].get<std::string>();
            if (uid == me)
                ids.clear();
            else
                ids.erase(uid);
        }
    }
};

constexpr double kLoginSeconds = 3;

struct Recorded {
    const char* file;
    int seats;
    int hands;
};

void PrintTo(const Recorded& r, std::ostream* os) {
    *os << r.file;
}

// The table screen fed by recordings.
struct Replayed : PlayFixture {};

struct ReplayTest : Replayed, ::testing::WithParamInterface<Recorded> {
    std::set<std::string> SeatedIds() {
        std::set<std::string> ids;
        for (HUDPlayer* seat : play()._Players) ids.insert(seat->_player._id);
        return ids;
    }
    // What must hold between any two frames of a table.
    void ExpectConsistent(const SeatModel& model) {
        EXPECT_EQ(SeatedIds(), model.ids);
        EXPECT_EQ(SeatedIds().size(), play()._Players.size()) << "a player seated twice";
        std::set<int> positions;
        for (HUDPlayer* seat : play()._Players) {
            EXPECT_GE(seat->invitePos, 0);
            EXPECT_LT(seat->invitePos, play().maxSeat);
            positions.insert(seat->invitePos);
            EXPECT_EQ(seat->isLocalUser(), seat->_player._id == model.me);
        }
        EXPECT_EQ(positions.size(), play()._Players.size()) << "two seats on one place";
    }
};

TEST_P(ReplayTest, EveryFrameLeavesAConsistentTableAndLeavingLeavesNothingRunning) {
    const Recorded r = GetParam();
    // The login first, on its own: what the screens it opens run is the measure of "nothing
    // left running" once the player has left the table.
    auto frames = Recording(r.file);
    ASSERT_FALSE(frames.empty());
    for (size_t i = 1; i < frames.size(); ++i) frames[i].at += kLoginSeconds;
    TableReplay replay(*gs, std::move(frames));
    replay.PlayTo(drive, kLoginSeconds - 0.1);
    const size_t loggedInRoutines = routines(), loggedInTweens = tweens();
    SeatModel model;
    int hands = 0;
    bool sawTable = false;
    for (const TableReplay::Frame& f : replay.frames()) {
        replay.PlayTo(drive, f.at);
        model.Apply(Event(f));
        SCOPED_TRACE(std::string(r.file) + " at " + std::to_string(f.at) + " " +
                     Event(f).value("en", ""));
        if (Event(f).value("en", "") == "GT") {
            sawTable = true;
            EXPECT_EQ(play().maxSeat, r.seats);
            for (const Json& entry : Event(f)["data"]["pi"]) {
                if (entry["ui"]["_id"] == model.me) {
                    EXPECT_EQ(gs->myProfile->si, entry["si"].get<int>());
                }
            }
        }
        if (Event(f).value("en", "") == "WD") ++hands;
        ExpectConsistent(model);
    }
    EXPECT_TRUE(sawTable);
    EXPECT_EQ(hands, r.hands);
    // The balance the dashboard shows is the server's last word on it.
    int64_t lastChips = -1;
    for (const TableReplay::Frame& f : replay.frames())
        if (Event(f).value("en", "") == "UC") lastChips = Event(f)["data"]["chips"].get<int64_t>();
    EXPECT_EQ(gs->myProfile->userchips, lastChips);
    // Each recording ends with the player's own "LT": the table is gone with everything it ran.
    drive.Advance(1);
    EXPECT_TRUE(play()._Players.empty());
    EXPECT_EQ(gs->currentState.get(), UIState::Dashboard);
    EXPECT_EQ(play().FlyingChips(), 0);
    EXPECT_EQ(routines(), loggedInRoutines);
    EXPECT_EQ(tweens(), loggedInTweens);
}

INSTANTIATE_TEST_SUITE_P(Recordings, ReplayTest,
                         ::testing::Values(Recorded{"three.jsonl", 3, 1},
                                           Recorded{"five.jsonl", 5, 2},
                                           Recorded{"nine.jsonl", 9, 1},
                                           Recorded{"rejoin.jsonl", 5, 1}));

// The connection drops after the flop and the player logs in again: the table comes back as
// it stands, with the three cards of the flop face up and every seat holding its two cards.
TEST_F(Replayed, ARejoinAfterTheFlopShowsTheHandAsItStands) {
    TableReplay replay(*gs, Recording("rejoin.jsonl"));
    double rejoinedAt = -1;
    int logins = 0;
    for (const TableReplay::Frame& f : replay.frames()) {
        if (Event(f).value("en", "") == "GAME_LOGIN") ++logins;
        if (logins == 2 && Event(f).value("en", "") == "GT") {
            rejoinedAt = f.at;
            break;
        }
    }
    ASSERT_GT(rejoinedAt, 0);
    replay.PlayTo(drive, rejoinedAt + 0.9);  // before the next turn
    PlayUI& t = play();
    ASSERT_EQ(t._Players.size(), 5u);
    for (int i = 0; i < PlayUI::kPileCards; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(t.pileCards[size_t(i)]->_card);
        EXPECT_EQ(t.pileCards[size_t(i)]->active(), i < 3);
        EXPECT_EQ(t.pileCards[size_t(i)]->faceUp(), i < 3);
    }
    for (HUDPlayer* seat : t._Players) {
        SCOPED_TRACE(seat->_player._id);
        EXPECT_EQ(seat->playerCardList().size(), 2u);
        EXPECT_TRUE(seat->isActive);
    }
    ASSERT_NE(t.LocalSeat(), nullptr);
    EXPECT_EQ(t.LocalSeat()->invitePos, 0);
    EXPECT_EQ(t.UserCards.size(), 2u);
    for (CardCell* card : t.UserCards) EXPECT_TRUE(card->faceUp());
    EXPECT_EQ(gs->currentState.get(), UIState::Play);
}

// ---- a server that tells no card before it is due ----

// A recording as such a server would have sent it: "SDC" and "GT" carry the player's own two
// codes alone ("" for every other seat's card and for each community card not turned yet),
// each "DEALERPOT" the codes of the community cards turned by then ("pile"), and "WD" the
// hands of the seats still in the hand ("shown").
std::vector<TableReplay::Frame> Masked(std::vector<TableReplay::Frame> frames) {
    std::string me;
    int mySi = -1;
    Json pile = Json::array();
    std::set<int> turned, folded;
    std::map<int, Json> hands;  // the hole cards of each seat dealt in
    const auto pileAsTurned = [&] {
        Json out = Json::array();
        for (size_t i = 0; i < pile.size(); ++i)
            out.push_back(turned.count(int(i)) ? pile[i] : Json(""));
        return out;
    };
    const auto hidden = [](const Json& cards) {
        Json out = Json::array();
        for (size_t i = 0; i < cards.size(); ++i) out.push_back("");
        return out;
    };
    for (TableReplay::Frame& f : frames) {
        Json& event = f.frame["data"];
        const std::string en = event.value("en", "");
        Json& data = event["data"];
        if (en == "GAME_LOGIN") me = data.value("_id", "");
        if (en == "SDC") {
            pile = data["pile"];
            turned.clear();
            folded.clear();
            hands.clear();
            for (Json& entry : data["s"]) {
                const int si = entry["si"].get<int>();
                hands[si] = entry["cards"];
                if (si != mySi) entry["cards"] = hidden(entry["cards"]);
            }
            data["pile"] = pileAsTurned();
        }
        if (en == "GT") {
            pile = data.value("pile", Json::array());
            turned.clear();
            folded.clear();
            hands.clear();
            for (const Json& index : data.value("dealerflip", Json::array()))
                turned.insert(index.get<int>());
            for (Json& entry : data["pi"]) {
                const int si = entry["si"].get<int>();
                if (entry.value("s", "") == "f") folded.insert(si);
                if (!entry["cards"].empty()) hands[si] = entry["cards"];
                if (entry["ui"].value("_id", "") == me)
                    mySi = si;
                else
                    entry["cards"] = hidden(entry["cards"]);
            }
            if (data.contains("pile")) data["pile"] = pileAsTurned();
        }
        if (en == "FOLD") folded.insert(data["si"].get<int>());
        if (en == "DEALERPOT") {
            for (const Json& index : data["dealerflip"]) turned.insert(index.get<int>());
            data["pile"] = pileAsTurned();
        }
        if (en == "WD") {
            Json shown = Json::array();
            for (const auto& [si, cards] : hands)
                if (!folded.count(si)) shown.push_back({{"si", si}, {"cards", cards}});
            data["shown"] = shown.size() > 1 ? shown : Json::array();
        }
    }
    return frames;
}

// What a player sees of the cards: the board, then each seat's cards (by server seat): the
// picture shown, lit or dimmed, the angle and the place.
std::string CardsLook(const PlayUI& t) {
    const auto card = [](const CardCell* c) {
        const QString sprite = c->card_img->sprite();
        std::string look = c->active() ? sprite.mid(sprite.lastIndexOf('/') + 1).toStdString()
                                       : std::string("hidden");
        if (c->cardGlow->active()) look += "*";
        if (c->dimmed()) look += "~";
        look += "@" + std::to_string(qRound(c->rotation())) + "," + std::to_string(qRound(c->x())) +
                "," + std::to_string(qRound(c->y()));
        return look + " ";
    };
    std::string look = "board ";
    for (const CardCell* c : t.pileCards) look += card(c);
    std::map<int, const HUDPlayer*> seats;
    for (const HUDPlayer* seat : t._Players) seats[seat->_player.si] = seat;
    for (const auto& [si, seat] : seats) {
        look += "| " + std::to_string(si) + ": ";
        for (const CardCell* c : seat->playerCardList()) look += card(c);
    }
    return look;
}

// The looks of a recording's cards every quarter of a second, on an app of its own.
std::vector<std::string> LooksOf(std::vector<TableReplay::Frame> frames) {
    struct App : Replayed {
        void TestBody() override {}
    } app;
    TableReplay replay(*app.gs, std::move(frames));
    std::vector<std::string> looks;
    for (double at = 0; at <= replay.duration() + 1; at += 0.25) {
        replay.PlayTo(app.drive, at);
        looks.push_back(std::to_string(at) + " " + CardsLook(app.play()));
    }
    return looks;
}

struct MaskedReplayTest : ::testing::TestWithParam<Recorded> {};

// Told late, the cards look at every moment as they do when the server tells them all at the
// deal: the same backs, the same faces turned at the same times, the same hands shown.
TEST_P(MaskedReplayTest, AHandToldLateLooksAsOneToldAtTheDeal) {
    const auto full = Recording(GetParam().file);
    const auto masked = Masked(full);
    int hiddenCodes = 0, shownHands = 0;
    for (const TableReplay::Frame& f : masked) {
        const std::string text = f.frame.dump();
        for (size_t at = text.find("\"\""); at != std::string::npos; at = text.find("\"\"", at + 1))
            ++hiddenCodes;
        if (Event(f).value("en", "") == "WD") shownHands += int(Event(f)["data"]["shown"].size());
    }
    EXPECT_GT(hiddenCodes, 10) << "the masking hides nothing";
    EXPECT_GE(shownHands, 2 * GetParam().hands);

    const std::vector<std::string> expected = LooksOf(full);
    const std::vector<std::string> looks = LooksOf(masked);
    ASSERT_EQ(looks.size(), expected.size());
    for (size_t i = 0; i < looks.size(); ++i) ASSERT_EQ(looks[i], expected[i]);
}

INSTANTIATE_TEST_SUITE_P(Recordings, MaskedReplayTest,
                         ::testing::Values(Recorded{"three.jsonl", 3, 1},
                                           Recorded{"five.jsonl", 5, 2},
                                           Recorded{"nine.jsonl", 9, 1},
                                           Recorded{"rejoin.jsonl", 5, 1}));

// Back at the table after the flop, from a description that tells the player's own cards and
// the flop alone: the other seats hold two cards face down with no face, the turn and the river
// have none either, and the showdown gives every hand still in its own cards.
TEST_F(Replayed, ARejoinToldOnlyTheOwnCardsAndTheFlopGetsTheRestWhenDue) {
    const auto full = Recording("rejoin.jsonl");
    std::map<std::string, std::vector<std::string>> dealt;  // by player id, from the full "GT"
    double rejoinedAt = -1, showdownAt = -1;
    int logins = 0;
    for (const TableReplay::Frame& f : full) {
        const std::string en = Event(f).value("en", "");
        if (en == "GAME_LOGIN") ++logins;
        if (logins == 2 && en == "GT" && rejoinedAt < 0) {
            rejoinedAt = f.at;
            for (const Json& entry : Event(f)["data"]["pi"])
                for (const Json& code : entry["cards"])
                    dealt[entry["ui"]["_id"].get<std::string>()].push_back(
                        CardCell::FaceSource(*gs->deck.getCardFromDeck(code.get<std::string>()))
                            .toStdString());
        }
        if (en == "WD") showdownAt = f.at;
    }
    ASSERT_GT(rejoinedAt, 0);
    ASSERT_GT(showdownAt, rejoinedAt);
    TableReplay replay(*gs, Masked(full));
    replay.PlayTo(drive, rejoinedAt + 0.9);
    PlayUI& t = play();
    ASSERT_EQ(t._Players.size(), 5u);
    for (int i = 0; i < PlayUI::kPileCards; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.pileCards[size_t(i)]->hasFace(), i < 3);
        EXPECT_EQ(t.pileCards[size_t(i)]->faceUp(), i < 3);
    }
    for (HUDPlayer* seat : t._Players) {
        SCOPED_TRACE(seat->_player._id);
        const std::vector<CardCell*> cards = seat->playerCardList();
        ASSERT_EQ(cards.size(), 2u);
        for (CardCell* card : cards) {
            EXPECT_EQ(card->hasFace(), seat->isLocalUser());
            EXPECT_EQ(card->faceUp(), seat->isLocalUser());
        }
    }

    replay.PlayTo(drive, showdownAt + PlayUI::kRevealDelay + 0.1);
    for (HUDPlayer* seat : t._Players) {
        SCOPED_TRACE(seat->_player._id);
        std::vector<std::string> faces;
        for (CardCell* card : seat->playerCardList()) {
            EXPECT_TRUE(card->faceUp());
            faces.push_back(card->card_img->sprite().toStdString());
        }
        EXPECT_EQ(faces, dealt[seat->_player._id]);
    }
    for (CardCell* card : t.pileCards) EXPECT_TRUE(card->active() && card->faceUp());
}

// Each recording is a session at one table: the login first, the table, and the player's own
// leaving last of the table's events.
TEST(TableReplayData, EachRecordingRunsFromTheLoginToThePlayersOwnLeaving) {
    for (const char* name : {"three.jsonl", "five.jsonl", "nine.jsonl", "rejoin.jsonl"}) {
        SCOPED_TRACE(name);
        const auto frames = Recording(name);
        ASSERT_GT(frames.size(), 2u);
        ASSERT_EQ(Event(frames.front()).value("en", ""), "GAME_LOGIN");
        const std::string me = Event(frames.front())["data"].value("_id", "");
        std::string lastTableEvent, leaver;
        int tables = 0;
        for (const auto& f : frames) {
            const std::string en = Event(f).value("en", "");
            EXPECT_EQ(Event(f).value("status", ""), "success") << en;
            if (en == "GT") ++tables;
            if (en != "UC" && en != "GAME_LOGIN") lastTableEvent = en;
            if (en == "LT") leaver = Event(f)["data"].value("uid", "");
        }
        EXPECT_GE(tables, 1);
        EXPECT_EQ(lastTableEvent, "LT");
        EXPECT_EQ(leaver, me);
    }
}

// The reader of recordings refuses what is not one: the line and the reason are given.
TEST(TableReplayParse, RefusesLinesThatAreNotTimedFrames) {
    const struct {
        const char* text;
        const char* error;  // empty: accepted
        size_t frames;
    } cases[] = {
        {"", "", 0},
        {"\n  \n", "", 0},
        {R"({"at":0,"frame":{"data":{}}})", "", 1},
        {"{\"at\":0,\"frame\":{}}\n{\"at\":0.5,\"frame\":{}}\n", "", 2},
        {"{\"at\":1,\"frame\":{}}\n{\"at\":0.5,\"frame\":{}}", "line 2: the time goes backwards",
         0},
        {R"({"at":"1","frame":{}})", "line 1: not {\"at\": seconds, \"frame\": {...}}", 0},
        {R"({"frame":{}})", "line 1: not {\"at\": seconds, \"frame\": {...}}", 0},
        {R"({"at":1})", "line 1: not {\"at\": seconds, \"frame\": {...}}", 0},
        {R"({"at":-1,"frame":{}})", "line 1: a time that is not a moment", 0},
        {"{\"at\":0,\"frame\":{}}\n{\"at\":", "line 2: not JSON", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto frames = TableReplay::Parse(c.text, &error);
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(frames) << error;
            EXPECT_EQ(frames->size(), c.frames);
        } else {
            EXPECT_FALSE(frames);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    std::string error;
    EXPECT_FALSE(TableReplay::Load(DataPath("no-such-recording.jsonl"), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// A replay feeds each frame at its time and lets the runtime run in between.
TEST_F(Replayed, AReplayFeedsEachFrameAtItsTime) {
    const auto frames = TableReplay::Parse(
        "{\"at\":0.5,\"frame\":{\"data\":{\"status\":\"success\",\"en\":\"RTS\",\"data\":"
        "{\"min_blind\":1}}}}\n"
        "{\"at\":2,\"frame\":{\"data\":{\"status\":\"success\",\"en\":\"RTS\",\"data\":"
        "{\"min_blind\":2}}}}\n");
    ASSERT_TRUE(frames);
    TableReplay replay(*gs, *frames);
    const double start = rt.clock().realTime();
    replay.PlayTo(drive, 0.4);
    EXPECT_EQ(replay.fed(), 0u);
    replay.PlayTo(drive, 1.9);
    EXPECT_EQ(replay.fed(), 1u);
    EXPECT_EQ(play()._tableInfo.minBlind, 1);
    EXPECT_DOUBLE_EQ(rt.clock().realTime() - start, 1.9);
    replay.PlayTo(drive, 1.0);  // no way back
    EXPECT_DOUBLE_EQ(replay.position(), 1.9);
    replay.PlayTo(drive, replay.duration());
    EXPECT_EQ(replay.fed(), 2u);
    EXPECT_EQ(play()._tableInfo.minBlind, 2);
    EXPECT_DOUBLE_EQ(rt.clock().realTime() - start, 2.0);
}

}  // namespace
