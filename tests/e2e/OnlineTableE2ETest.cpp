// The online table from outside: the real executable joins a table of the local game server
// from the dashboard, as a person does (online, chips, a seat count, play), and plays it by
// clicking the table's options against the server's robots. The tables are opened through
// the server's control API before the client asks for one, with robots that play by a plain
// policy and cards dealt from a fixed deck or seed; the client's join request finds them as
// it finds any open table of that kind.
#include <QElapsedTimer>
#include <QLocale>
#include <map>
#include <set>

#include "LobbyFixture.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTable = "Play";

// Dealt with the first dealer on seat 0 of three: seat 1, 2, 0, twice, then the board. Seat 0
// holds aces, seat 1 kings, seat 2 seven-deuce; the board gives nobody more than a pair.
const Json kAcesKingsDeck = {"l-13", "f-7", "l-1", "c-13", "k-2", "c-1",
                             "f-3",  "k-8", "l-9", "c-4",  "f-6"};

std::string Grouped(int64_t amount) {
    return QLocale(QLocale::English).toString(qlonglong(amount)).toStdString();
}

struct OnlineTableE2E : LobbyFixture {
    // Quick tables: a one-second countdown, robots that sit down and think for a moment, and
    // the pauses for the client's animations at a third of their length (the client's next
    // hand overtakes what the last one still shows); a turn not taken in a test's pauses does
    // not time out.
    void ChangeServerOptions(GameServer::Options& options) override {
        options.rtsSeconds = 1;
        options.sttSeconds = 60;
        options.pace = 0.3;
        options.robotJoinMs = 300;
        options.robotThinkMs = robotThinkMs;
    }

    int robotThinkMs = 100;
    std::string uid;   // the guest account
    std::string name;  // its name on the table

    std::string Path(const std::string& element) const {
        return std::string(kTable) + "/" + element;
    }

    void LogInAsGuest() {
        ASSERT_TRUE(StartClient());
        ASSERT_TRUE(WaitForScreen("Login"));
        std::string why;
        ASSERT_TRUE(client.Click("Login/btnGuest", "guest", &why)) << why;
        ASSERT_TRUE(WaitForScreen("Dashboard"));
        ASSERT_TRUE(WaitFor([&] { return !client.Text("Dashboard/userchipsTxt").empty(); }));
        const auto logins = Requests("GAME_LOGIN");
        ASSERT_FALSE(logins.empty());
        const Json row = server.Control(
            "GET", "accounts?login=guest:" + logins.back().value("DeviceId", std::string()));
        uid = row.value("id", std::string());
        name = row.value("name", std::string());
        ASSERT_FALSE(uid.empty());
        ASSERT_TRUE(WaitFor(
            [&] { return client.Node("Dashboard/btnOnline").value("interactable", false); }));
    }

    // From the dashboard: online, chips, the seat count (0: three, 1: five, 2: nine). Returns
    // the stake popup's path and puts the boot value it offers in *bv.
    std::string OpenChipsStakes(int seatChoice, int64_t* bv) {
        std::string why;
        EXPECT_TRUE(client.Click("Dashboard/btnOnline", "online", &why)) << why;
        const std::string mode = "Dashboard/SelectModePopup";
        EXPECT_TRUE(WaitFor([&] { return client.Shown(mode + "/btnChips"); }));
        EXPECT_TRUE(client.Click(mode + "/btnChips", "playchips", &why)) << why;
        std::string boot;
        EXPECT_TRUE(WaitFor([&] {
            const auto popups = client.Find("BootPopup");
            boot = popups.empty() ? "" : popups.back();
            return !boot.empty() && client.Shown(boot + "/play");
        }));
        const std::string seat = boot + "/playerSelectList" + std::to_string(seatChoice);
        if (client.Node(seat).value("interactable", false)) {
            EXPECT_TRUE(client.Click(seat, "seat:" + std::to_string(seatChoice), &why)) << why;
        }
        // "100 / 200"
        std::string stakes = client.Text(boot + "/stakesValue");
        stakes = stakes.substr(0, stakes.find(' '));
        std::erase(stakes, ',');
        *bv = stakes.empty() ? 0 : std::stoll(stakes);
        return boot;
    }

    // The stake popup's play: the join request, and the table screen once "GT" came.
    void Play(const std::string& boot) {
        std::string why;
        ASSERT_TRUE(client.Click(boot + "/play", "play", &why)) << why;
        ASSERT_TRUE(WaitForScreen(kTable));
    }

    // A table opened by the control API (public, so the client's join finds it).
    std::string OpenTable(Json setup) {
        const Json answer = server.Control("POST", "table", setup);
        return answer.value("tbId", std::string());
    }
    Json TableState(const std::string& tbId) { return server.Control("GET", "table?tbId=" + tbId); }
    void Clock(const std::string& tbId, bool running) {
        server.Control("POST", "clock", {{"tbId", tbId}, {"running", running}});
    }
    int64_t ServerChips() {
        return server.Control("GET", "accounts?uid=" + uid).value("chips", int64_t(-1));
    }

    // The seat views of the table, and the one that shows this name.
    std::vector<std::string> Seats() { return client.Find("HUDPlayer"); }
    std::string SeatNamed(const std::string& who) {
        for (const std::string& seat : Seats())
            if (client.Text(seat + "/userName") == who) return seat;
        return {};
    }
    std::string BalanceOf(const std::string& who) {
        const std::string seat = SeatNamed(who);
        return seat.empty() ? "" : client.Text(seat + "/userChips");
    }
    // The seat's bet counter: its amount when shown, empty when hidden.
    std::string BetOf(const std::string& who) {
        const std::string seat = SeatNamed(who);
        if (seat.empty()) return {};
        for (const std::string& counter : client.Find("TotalBet"))
            if (counter.rfind(seat + "/", 0) == 0 && client.Shown(counter))
                return client.Text(counter + "/TotalBetText");
        return {};
    }
    bool TurnOf(const std::string& who) {
        const std::string seat = SeatNamed(who);
        return !seat.empty() && client.Shown(seat + "/turnGlow");
    }
    // The community cards shown face up, by their pictures' names ("L-1" for l-1).
    std::vector<std::string> BoardShown() {
        std::vector<std::string> out;
        for (const std::string& card : client.Find("CardCell")) {
            if (card.find("HUDPlayer") != std::string::npos || !client.Shown(card)) continue;
            const std::string sprite = client.Node(card + "/card_img").value("sprite", "");
            const auto slash = sprite.rfind('/');
            const std::string picture = sprite.substr(slash == std::string::npos ? 0 : slash + 1);
            if (picture.rfind("back", 0) == 0) continue;
            out.push_back(picture.substr(0, picture.find('.')));
        }
        return out;
    }
    static std::string Upper(std::string code) {
        for (char& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
        return code;
    }

    // The option buttons shown now.
    std::set<std::string> Offered() {
        std::set<std::string> out;
        for (const char* option : {"btnFold", "btnCheck", "btnCall", "btnAllIn", "btnBet"})
            if (client.Shown(Path(option))) out.insert(option);
        return out;
    }
    std::string Selector() {
        const auto found = client.Find("BetSelection");
        return found.empty() ? "" : found.back();
    }
    // The bet option: the selector opens; `command` ("plus" then "confirm", or "AllIn") is
    // clicked in it. False when the turn ended before.
    bool BetThroughSelector(const std::vector<std::string>& commands) {
        std::string why;
        if (!client.Click(Path("btnBet"), "raise", &why)) return false;
        const std::string selector = Selector();
        if (selector.empty() || !WaitFor([&] { return client.Shown(selector + "/btnConfirm"); }, 5))
            return false;
        for (const std::string& command : commands) {
            static const std::map<std::string, std::string> kButtonOf = {
                {"plus", "btnPlus"}, {"confirm", "btnConfirm"}, {"AllIn", "btnAllIn"}};
            if (!client.Click(selector + "/" + kButtonOf.at(command), command, &why)) {
                ADD_FAILURE() << command << ": " << why;
                return false;
            }
        }
        return true;
    }
    bool Click(const std::string& button, const std::string& command) {
        std::string why;
        return client.Click(Path(button), command, &why);
    }

    // The exit dialog's exit, back on the dashboard.
    void LeaveThroughExitDialog() {
        std::string why;
        ASSERT_TRUE(client.Click(Path("backBtn"), "back", &why)) << why;
        std::string alert;
        ASSERT_TRUE(WaitFor([&] {
            const auto alerts = client.Find("AlertUI");
            alert = alerts.empty() ? "" : alerts.back();
            return !alert.empty() && client.Shown(alert + "/btn1");
        })) << "no exit dialog";
        EXPECT_EQ(client.Text(alert + "/Title"), "Exit Table");
        ASSERT_TRUE(client.Click(alert + "/btn1", "exit", &why)) << why;
        ASSERT_TRUE(WaitForScreen("Dashboard"));
    }
};

TEST_F(OnlineTableE2E, AGuestPlaysTenHandsWithEveryOptionAndLeavesWithTheServersBalance) {
    ASSERT_NO_FATAL_FAILURE(LogInAsGuest());
    int64_t bv = 0;
    const std::string boot = OpenChipsStakes(1, &bv);
    ASSERT_GT(bv, 0);
    // Four robots that check or call (folding to an all-in), and a seeded deck.
    const std::string tbId = OpenTable({{"game_type", "free"},
                                        {"bv", bv},
                                        {"ms", 5},
                                        {"robots", true},
                                        {"robotPolicy", "call"},
                                        {"seed", 20261223}});
    ASSERT_NO_FATAL_FAILURE(Play(boot));
    ASSERT_EQ(TableState(tbId)["seats"][0].value("uid", ""), uid) << "the join found another table";
    ASSERT_TRUE(WaitFor([&] { return Seats().size() == 5; })) << Seats().size() << " seats";
    EXPECT_EQ(BalanceOf(name), "50,000");

    // Each option at least once, in this order, then checks and calls: the all-in (which the
    // robots fold to) after the others, the fold last.
    std::set<std::string> done;
    int turns = 0;
    const auto act = [&](const std::set<std::string>& offered) {
        const auto has = [&](const char* b) { return offered.count(b) > 0; };
        const auto need = [&](const char* what) { return done.count(what) == 0; };
        bool ok = false;
        std::string what;
        if (need("check") && has("btnCheck")) {
            what = "check", ok = Click("btnCheck", "check");
        } else if (need("call") && has("btnCall")) {
            what = "call", ok = Click("btnCall", "callany");
        } else if (need("bet") && has("btnBet")) {
            what = "bet", ok = BetThroughSelector({"plus", "confirm"});
        } else if (need("allin") && has("btnBet")) {
            what = "allin", ok = BetThroughSelector({"AllIn"});
        } else if (need("fold")) {
            what = "fold", ok = Click("btnFold", "fold");
        } else if (has("btnCheck")) {
            what = "check", ok = Click("btnCheck", "check");
        } else {
            what = "call", ok = Click("btnCall", "callany");
        }
        if (ok) done.insert(what), ++turns;
    };
    // A turn is taken once; the next one is the next time the options show after they hid.
    bool optionsUp = false;
    const bool played = WaitFor(
        [&] {
            const Json state = TableState(tbId);
            if (state.value("hands", 0) > 10 ||
                (state.value("hands", 0) == 10 && state["hand"].is_null()))
                return true;
            const auto offered = Offered();
            if (offered.empty()) {
                optionsUp = false;
                return false;
            }
            if (!optionsUp) act(offered);
            optionsUp = true;
            return false;
        },
        // About 80 s on a quiet machine; a loaded one or a sanitizer build is much slower.
        600);
    ASSERT_TRUE(played) << "hands played: " << TableState(tbId).value("hands", 0);
    EXPECT_EQ(done, (std::set<std::string>{"allin", "bet", "call", "check", "fold"}))
        << turns << " turns";
    // What each option sent.
    EXPECT_FALSE(Requests("FOLD").empty());
    EXPECT_FALSE(Requests("CHECK").empty());
    EXPECT_FALSE(Requests("ALLIN").empty());
    bool raised = false;
    for (const Json& call : Requests("CALL"))
        raised = raised || call.value("bet", int64_t(0)) > 2 * bv;
    EXPECT_TRUE(raised) << "no bet above the big blind went out";

    ASSERT_NO_FATAL_FAILURE(LeaveThroughExitDialog());
    EXPECT_TRUE(WaitFor([&] { return Seats().empty(); }));
    // The dashboard shows the account's balance as the server holds it, once the leave and
    // its balance update have arrived.
    const int64_t held = ServerChips();
    EXPECT_TRUE(WaitFor([&] {
        return client.Text("Dashboard/userchipsTxt") == Grouped(ServerChips());
    })) << client.Text("Dashboard/userchipsTxt")
        << " shown, " << held << " held";
    EXPECT_NE(held, 50000) << "ten hands changed nothing";
    EXPECT_EQ(client.Quit(), 0);
}

// Robots slow enough that a test can stop the table's clock in the middle of one's turn.
struct OnlineTableSlowRobotsE2E : OnlineTableE2E {
    OnlineTableSlowRobotsE2E() { robotThinkMs = 1500; }
};

TEST_F(OnlineTableSlowRobotsE2E, ADroppedConnectionComesBackToTheHandAsItStandsWithinFiveSeconds) {
    ASSERT_NO_FATAL_FAILURE(LogInAsGuest());
    int64_t bv = 0;
    const std::string boot = OpenChipsStakes(0, &bv);
    const std::string tbId = OpenTable({{"game_type", "free"},
                                        {"bv", bv},
                                        {"ms", 3},
                                        {"deck", kAcesKingsDeck},
                                        {"seats",
                                         {{{"si", 1}, {"stack", 20000}, {"policy", "call"}},
                                          {{"si", 2}, {"stack", 30000}, {"policy", "call"}}}}});
    ASSERT_NO_FATAL_FAILURE(Play(boot));
    const Json seats = TableState(tbId)["seats"];
    ASSERT_EQ(seats[0].value("uid", ""), uid);
    const std::string smallBlind = seats[1].value("un", ""), bigBlind = seats[2].value("un", "");
    ASSERT_TRUE(WaitFor([&] { return Seats().size() == 3; }));

    // Seat 0 deals and acts first: a call; the blinds call and check; on the flop the robots
    // check and the guest bets through the selector.
    ASSERT_TRUE(WaitFor([&] { return Offered().count("btnCall") > 0; }));
    ASSERT_TRUE(Click("btnCall", "callany"));
    ASSERT_TRUE(WaitFor([&] {
        return BoardShown().size() == 3 && Offered().count("btnCheck") > 0;
    })) << "no turn on the flop";
    ASSERT_TRUE(BetThroughSelector({"plus", "confirm"}));
    int64_t bet = 0;
    ASSERT_TRUE(WaitFor([&] {
        const Json hand = TableState(tbId)["hand"];
        if (!hand.is_object() || hand.value("turn", -1) != 1) return false;
        bet = hand["players"][0].value("bet", int64_t(0));
        return true;
    })) << "the bet did not reach the small blind's turn";
    ASSERT_GT(bet, 0);

    // The network goes: new connections are refused and the guest's is cut. While it is
    // away the small blind calls; the table's clock then stops on the big blind's turn.
    server.Control("POST", "up", {{"enabled", false}});
    server.Control("POST", "drop", {{"uid", uid}});
    const auto warnings = client.Find("NetworkPreLoader");
    ASSERT_FALSE(warnings.empty());
    ASSERT_TRUE(WaitFor([&] { return client.Shown(warnings.back()); })) << "no network warning";
    Json hand;
    ASSERT_TRUE(WaitFor([&] {
        hand = TableState(tbId)["hand"];
        if (hand.is_object() && hand.value("turn", -1) == 2) {
            Clock(tbId, false);
            return true;
        }
        return false;
    })) << "the small blind did not call";
    hand = TableState(tbId)["hand"];
    ASSERT_EQ(hand.value("turn", -1), 2) << hand.dump();
    const auto requestsBefore = Requests("RJT").size();
    const auto loginsBefore = Requests("GAME_LOGIN").size();

    // Back: within 5 s the client is logged in again, has asked to rejoin, and shows the hand
    // as the server holds it: the seats with their balances, the bets of this round, the
    // flop, and the big blind to act.
    server.Control("POST", "up", {{"enabled", true}});
    QElapsedTimer back;
    back.start();
    const std::vector<std::string> flop = {Upper(kAcesKingsDeck[6]), Upper(kAcesKingsDeck[7]),
                                           Upper(kAcesKingsDeck[8])};
    std::map<std::string, int64_t> stacks;
    for (const Json& p : hand["players"])
        stacks[seats[p.value("si", 0)].value("un", "")] = p.value("stack", int64_t(0));
    const auto restored = [&] {
        if (Requests("RJT").size() <= requestsBefore) return false;
        if (client.Screen() != kTable || Seats().size() != 3) return false;
        for (const auto& [who, stack] : stacks)
            if (BalanceOf(who) != Grouped(stack)) return false;
        return BetOf(name) == Grouped(bet) && BetOf(smallBlind) == Grouped(bet) &&
               BetOf(bigBlind).empty() && TurnOf(bigBlind) && !TurnOf(smallBlind) &&
               !TurnOf(name) && BoardShown() == flop && !client.Shown(warnings.back());
    };
    const bool inTime = WaitFor(restored, 5);
    const double seconds = back.elapsed() / 1000.0;
    EXPECT_TRUE(inTime || WaitFor(restored, kPatience))
        << "never restored; balances " << BalanceOf(name) << " " << BalanceOf(smallBlind) << " "
        << BalanceOf(bigBlind) << ", bets " << BetOf(name) << "/" << BetOf(smallBlind) << "/"
        << BetOf(bigBlind) << ", board " << BoardShown().size();
    EXPECT_TRUE(inTime) << "restored after " << seconds << " s";
    EXPECT_GT(Requests("GAME_LOGIN").size(), loginsBefore);
    const auto rejoins = Requests("RJT");
    ASSERT_FALSE(rejoins.empty());
    EXPECT_EQ(rejoins.back().dump(), Json({{"_id", uid}}).dump());

    // The hand goes on from there: the big blind calls, and the guest has the turn again.
    Clock(tbId, true);
    EXPECT_TRUE(WaitFor([&] { return !Offered().empty(); })) << "no turn after the rejoin";
    EXPECT_EQ(client.Quit(), 0);
}

TEST_F(OnlineTableE2E, AThreeWayAllInOfDifferentStacksPaysTheMainAndSidePotsToTheirWinners) {
    ASSERT_NO_FATAL_FAILURE(LogInAsGuest());
    // The guest holds 3,000; the robots 6,000 and 10,000 and go all-in at once.
    server.Control("POST", "balance", {{"uid", uid}, {"chips", 3000}});
    ASSERT_TRUE(WaitFor([&] { return client.Text("Dashboard/userchipsTxt") == "3,000"; }));
    int64_t bv = 0;
    const std::string boot = OpenChipsStakes(0, &bv);
    ASSERT_LE(2 * bv, 3000);
    const std::string tbId = OpenTable({{"game_type", "free"},
                                        {"bv", bv},
                                        {"ms", 3},
                                        {"deck", kAcesKingsDeck},
                                        {"seats",
                                         {{{"si", 1}, {"stack", 6000}, {"policy", "allin"}},
                                          {{"si", 2}, {"stack", 10000}, {"policy", "allin"}}}}});
    ASSERT_NO_FATAL_FAILURE(Play(boot));
    const Json seats = TableState(tbId)["seats"];
    ASSERT_EQ(seats[0].value("uid", ""), uid);
    const std::string kings = seats[1].value("un", ""), sevenDeuce = seats[2].value("un", "");
    ASSERT_TRUE(WaitFor([&] { return Seats().size() == 3; }));

    // The guest acts first and goes all-in through the selector; the robots follow.
    ASSERT_TRUE(WaitFor([&] { return Offered().count("btnBet") > 0; }));
    ASSERT_TRUE(BetThroughSelector({"AllIn"}));
    ASSERT_TRUE(WaitFor([&] {
        const Json state = TableState(tbId);
        if (!state["lastHand"].is_object()) return false;
        Clock(tbId, false);  // no next hand while the winners are shown
        return true;
    })) << "the hand did not end";
    const Json last = TableState(tbId)["lastHand"];
    // The guest's aces take the main pot of three stacks of 3,000; the kings the side pot of
    // the two robots' next 3,000 each; the 4,000 nobody matched go back.
    EXPECT_EQ(last["pots"].dump(), Json::parse(R"([{"amount":9000,"eligible":[0,1,2]},)"
                                               R"({"amount":6000,"eligible":[1,2]}])")
                                       .dump());
    EXPECT_TRUE(WaitFor([&] {
        return BalanceOf(name) == "9,000" && BalanceOf(kings) == "6,000" &&
               BalanceOf(sevenDeuce) == "4,000";
    })) << "shown: "
        << BalanceOf(name) << ", " << BalanceOf(kings) << ", " << BalanceOf(sevenDeuce);
    EXPECT_EQ(ServerChips(), 9000);
    EXPECT_EQ(client.Quit(), 0);
}

}  // namespace
