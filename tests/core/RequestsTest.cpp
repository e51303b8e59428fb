// The request catalogue: every builder's frame, key by key in order, and how Send shows the
// busy indicator and holds the requests that wait for the session.
#include <functional>

#include "CoreFixture.h"
#include "Requests.h"

namespace {

using Requests::Busy;
using Requests::Request;

// The builders take few arguments and read the rest from stored settings and the session, so this
// fixture fills both before each test. The values differ between login kinds, so a builder that
// reads the wrong kind's key shows up in its frame.
struct RequestsTest : CoreFixture {
    void SetUp() override {
        CoreFixture::SetUp();
        FakeSettingsStore& s = fakes.settings();
        // Each login kind reads its own keys: "_un", "_email" and "_fid" become un, ue and fid of
        // the Facebook frame, "gun", "gemail", "gpp" and "gid" become un, ue, pp and gid of the
        // Google one, and "cEmail" becomes ue of the e-mail one.
        s.SetText("_un", "Ann Fb");
        s.SetText("_email", "ann@fb.example");
        s.SetText("_fid", "fb-123");
        s.SetText("gun", "Bo G");
        s.SetText("gemail", "bo@g.example");
        s.SetText("gpp", "https://pics.example/bo.png");
        s.SetText("gid", "g-456");
        // With no stored name the e-mail frame must still carry "un" as an empty string, not leave
        // the key out.
        s.SetText("cEmail", "cy@mail.example");  // "cName" is never stored
        gs->myProfile.Modify([](PlayerDetail& me) {
            me._id = "u-77";
            me.userchips = 1500;
            // This is 2^53 + 1. A detour through a double would round it to 9007199254740992, so
            // the changed last digit would fail the text comparison.
            me.userdiamonds = 9007199254740993;  // beyond a double's exact integers
        });
    }

    // The frame as it leaves: {"en": code, "data": payload}.
    static std::string FrameText(const Request& r) {
        // Json keeps keys in insertion order, so "en" has to be set before "data". Comparing the
        // dumped text also checks types: 100, 100.0 and "100" all print differently.
        Json frame = Json::object();
        frame["en"] = r.code;
        frame["data"] = r.payload;
        return frame.dump();
    }
};

// These device keys are spliced into the login and registration frames right after "ult". The text
// has no comma at either end, so each case writes its own.
constexpr const char* kDevice =
    R"("det":"Android","DeviceId":"fake-device-id","SerialNumber":"fake-device-id",)"
    R"("av":"1.0.0","iv":"1.0.0")";

TEST_F(RequestsTest, EveryBuilderWritesItsKeysInOrderWithTheirTypes) {
    // The request is built by a function, not stored ready-made, so that a case can change the
    // session just before its builder reads it. The name is printed when a check fails.
    struct Case {
        const char* name;
        std::function<Request()> build;
        std::string frame;
        Busy busy;
    };
    // A std::string is needed because the frames are joined with +, which cannot add two plain
    // literals.
    const std::string device = kDevice;
    // All cases run in order within one fixture, so session state that a case changes is still
    // there for the cases after it.
    const Case cases[] = {
        // ---- account ----
        {"guest login before any push token",
         [] { return Requests::Login(GameSession::Guest, Busy::Splash); },
         R"({"en":"GAME_LOGIN","data":{"un":"Guest","ue":"EN","ult":"guest",)" + device +
             R"(,"firebaseTokenId":""}})",
         Busy::Splash},
        {"guest login with a push token",
         [this] {
             // The token has to be set while the request is built, since it is copied into the
             // payload there. It is emptied again because the later login cases expect
             // "firebaseTokenId":"".
             gs->firebaseTokenId = "tok-1";
             Request r = Requests::Login(GameSession::Guest, Busy::None);
             gs->firebaseTokenId = "";
             return r;
         },
         R"({"en":"GAME_LOGIN","data":{"un":"Guest","ue":"EN","ult":"guest",)" + device +
             R"(,"firebaseTokenId":"tok-1"}})",
         Busy::None},
        {"Facebook login from the stored settings, its token last",
         [] { return Requests::Login(GameSession::fb, Busy::Splash, "fb-access"); },
         R"({"en":"GAME_LOGIN","data":{"un":"Ann Fb","ue":"ann@fb.example","fid":"fb-123",)"
         R"("ult":"fb",)" +
             device + R"(,"firebaseTokenId":"","token":"fb-access"}})",
         Busy::Splash},
        {"Google login from the stored settings, its token last",
         [] { return Requests::Login(GameSession::gmail, Busy::Splash, "a.b.c"); },
         R"({"en":"GAME_LOGIN","data":{"un":"Bo G","ue":"bo@g.example",)"
         R"("pp":"https://pics.example/bo.png","gid":"g-456","ult":"gmail",)" +
             device + R"(,"firebaseTokenId":"","token":"a.b.c"}})",
         Busy::Splash},
        {"e-mail re-login: the stored kind, an empty user name",
         [] { return Requests::Login(Requests::StoredLoginKind(4), Busy::None, "s3cret \"x\""); },
         R"({"en":"GAME_LOGIN","data":{"un":"","ue":"cy@mail.example",)"
         R"("password":"s3cret \"x\"","ult":"custom",)" +
             device + R"(,"firebaseTokenId":""}})",
         Busy::None},
        {"a stored session that names no kind logs in as a guest",
         [] { return Requests::Login(Requests::StoredLoginKind(9), Busy::None); },
         R"({"en":"GAME_LOGIN","data":{"un":"Guest","ue":"EN","ult":"guest",)" + device +
             R"(,"firebaseTokenId":""}})",
         Busy::None},
        {"registration",
         [] {
             return Requests::Register({"Zoë", "Ng", "zoe@mail.example", "pw", "+91 98765 43210"});
         },
         R"({"en":"REGISTER","data":{"first_name":"Zoë","last_name":"Ng",)"
         R"("ue":"zoe@mail.example","password":"pw","mobile_no":"+91 98765 43210",)"
         R"("ult":"custom",)" +
             device + "}}",
         Busy::Normal},
        // ---- tables ----
        {"private diamond table, 5 seats, stake 100",
         [] { return Requests::StakeTable(TableMode::Diamonds, 100, true, 5, PlayMode::Private); },
         R"({"en":"STAJ","data":{"game_type":"premium","bv":100,"_ip":1,"ms":5,)"
         R"("table_mode":"Online"}})",
         Busy::Splash},
        {"come-and-play chips table with a 64-bit stake",
         [] {
             // The false becomes the number 0 in "_ip", and true gives 1 in the case above, unlike
             // "chips" in the tournament list, which stays a JSON boolean. ComePlay gives "CNP",
             // while Private gives "Online" and is told apart by "_ip" being 1.
             return Requests::StakeTable(TableMode::Chips, 9007199254740993, false, 9,
                                         PlayMode::ComePlay);
         },
         R"({"en":"STAJ","data":{"game_type":"free","bv":9007199254740993,"_ip":0,"ms":9,)"
         R"("table_mode":"CNP"}})",
         Busy::Splash},
        {"tournament table", [] { return Requests::TournamentTable(TableMode::Chips, "T-9"); },
         R"({"en":"STAJ","data":{"game_type":"free","bv":0,"_ip":0,"ms":9,)"
         R"("table_mode":"Tournament","tournament":1,"tournament_list_id":"T-9"}})",
         Busy::Splash},
        {"invited table", [] { return Requests::InvitedTable("tb-5"); },
         R"({"en":"STAJ","data":{"tbId":"tb-5"}})", Busy::Splash},
        {"rejoin", [] { return Requests::RejoinTable(); }, R"({"en":"RJT","data":{"_id":"u-77"}})",
         Busy::Splash},
        {"leave", [] { return Requests::LeaveTable(); }, R"({"en":"LT","data":{}})", Busy::Splash},
        {"call from the table's button with a 64-bit amount",
         [] { return Requests::Call(9007199254740993, Busy::Normal); },
         R"({"en":"CALL","data":{"bet":9007199254740993}})", Busy::Normal},
        {"call from the bet selector", [] { return Requests::Call(40, Busy::None); },
         R"({"en":"CALL","data":{"bet":40}})", Busy::None},
        {"all-in at a diamond table sends the diamond balance",
         [this] {
             // AllIn takes no amount and picks the balance by the table's currency, so Diamonds
             // must yield userdiamonds, here the 64-bit value.
             gs->playType = TableMode::Diamonds;
             return Requests::AllIn(Busy::Normal);
         },
         R"({"en":"ALLIN","data":{"bet":9007199254740993}})", Busy::Normal},
        {"all-in at a chips table sends the chips balance",
         [this] {
             // The case before left the session at Diamonds, so the currency is set again. Chips
             // must yield userchips, 1500.
             gs->playType = TableMode::Chips;
             return Requests::AllIn(Busy::None);
         },
         R"({"en":"ALLIN","data":{"bet":1500}})", Busy::None},
        {"check", [] { return Requests::Check(); }, R"({"en":"CHECK","data":{}})", Busy::Normal},
        {"fold", [] { return Requests::Fold(); }, R"({"en":"FOLD","data":{}})", Busy::Normal},
        {"chat history", [] { return Requests::ChatHistory(); }, R"({"en":"RML","data":{}})",
         Busy::None},
        {"chat message", [] { return Requests::Chat("Nice hand ♠ \"gg\""); },
         R"({"en":"COR","data":{"text":"Nice hand ♠ \"gg\""}})", Busy::None},
        // ---- profiles and buddies ----
        {"profile", [] { return Requests::ShowProfile("p-1"); },
         R"({"en":"MP","data":{"uid":"p-1"}})", Busy::Normal},
        {"name", [] { return Requests::ChangeName("Kai"); }, R"({"en":"UMP","data":{"un":"Kai"}})",
         Busy::None},
        {"avatar", [] { return Requests::ChangeAvatar("7"); },
         R"({"en":"UA","data":{"AvatarImage":"7"}})", Busy::None},
        {"add buddy", [] { return Requests::AddBuddy("p-2"); },
         R"({"en":"AB","data":{"BuId":"p-2"}})", Busy::None},
        {"remove buddy", [] { return Requests::RemoveBuddy("p-2"); },
         R"({"en":"RB","data":{"BuId":"p-2"}})", Busy::None},
        {"block from the buddies list", [] { return Requests::Block("p-3", Busy::Normal); },
         R"({"en":"BU","data":{"BuId":"p-3"}})", Busy::Normal},
        {"unblock from the profile", [] { return Requests::Unblock("p-3", Busy::None); },
         R"({"en":"UBU","data":{"BuId":"p-3"}})", Busy::None},
        {"buddies", [] { return Requests::BuddyList(); }, R"({"en":"BL","data":{}})", Busy::Normal},
        {"blocked", [] { return Requests::BlockedList(); }, R"({"en":"BUL","data":{}})",
         Busy::Normal},
        {"buddy requests", [] { return Requests::BuddyRequests(); }, R"({"en":"RBL","data":{}})",
         Busy::Normal},
        {"support", [] { return Requests::SupportList(); }, R"({"en":"SUPPORTLIST","data":{}})",
         Busy::Normal},
        {"accept a buddy request", [] { return Requests::AnswerBuddyRequest("p-4", true); },
         R"({"en":"ARBR","data":{"requestorId":"p-4","type":"accept"}})", Busy::None},
        {"reject a buddy request", [] { return Requests::AnswerBuddyRequest("p-4", false); },
         R"({"en":"ARBR","data":{"requestorId":"p-4","type":"reject"}})", Busy::None},
        {"invite list without a search", [] { return Requests::InviteList(""); },
         R"({"en":"ITF","data":{}})", Busy::None},
        {"invite list with a search", [] { return Requests::InviteList("ann"); },
         R"({"en":"ITF","data":{"search":"ann"}})", Busy::None},
        {"invite a friend", [] { return Requests::InviteFriend("p-5", "tb-6"); },
         R"({"en":"IFFP","data":{"BuId":"p-5","tbId":"tb-6"}})", Busy::None},
        // ---- tournaments ----
        {"chips tournaments", [] { return Requests::TournamentList(true); },
         R"({"en":"TOURNAMENTLIST","data":{"chips":true,"userid":"u-77"}})", Busy::Normal},
        {"diamond tournaments", [] { return Requests::TournamentList(false); },
         R"({"en":"TOURNAMENTLIST","data":{"chips":false,"userid":"u-77"}})", Busy::Normal},
        {"tournament registration", [] { return Requests::RegisterTournament("T-1"); },
         R"({"en":"REGISTER_TOURNAMENT","data":{"tournament_list_id":"T-1"}})", Busy::Normal},
        {"collect with a text id", [] { return Requests::CollectTournament(Json("0042")); },
         R"({"en":"TUC","data":{"tournament_id":"0042"}})", Busy::None},
        {"collect with a number id",
         [] { return Requests::CollectTournament(Json::parse("9007199254740993")); },
         R"({"en":"TUC","data":{"tournament_id":9007199254740993}})", Busy::None},
        // ---- wallet ----
        {"share bonus", [] { return Requests::ShareBonus(); }, R"({"en":"CFSB","data":{}})",
         Busy::None},
        {"purchase credit",
         [] {
             // The receipt is passed as parsed JSON and must appear nested as an object with its
             // keys in the same order, not as an escaped string. The 550 ends up in "diamond",
             // apart from the plan id.
             return Requests::Purchase(
                 "pack_500",
                 Json::parse(R"({"itemType":"inapp","orderId":"GPA.1","sku":"pack_500"})"), 550);
         },
         R"({"en":"HP","data":{"StoreType":"diamond_store","det":"Android","PlanId":"pack_500",)"
         R"("Purchase":{"itemType":"inapp","orderId":"GPA.1","sku":"pack_500"},"diamond":550}})",
         Busy::None},
        {"redeem", [] { return Requests::Redeem("WELCOME"); },
         R"({"en":"REDEEM","data":{"refercode":"WELCOME"}})", Busy::None},
        {"cash-out", [] { return Requests::Cashout(9007199254740993); },
         R"({"en":"CASHOUT","data":{"amount":9007199254740993}})", Busy::None},
    };
    for (const Case& c : cases) {
        // Each builder runs once, and the same request is then checked for frame, indicator and
        // waiting.
        const Request r = c.build();
        // EXPECT lets the loop go on after a mismatch, so one run lists all the failing cases by
        // name.
        EXPECT_EQ(FrameText(r), c.frame) << c.name;
        EXPECT_EQ(r.busy, c.busy) << c.name;
        // Waiting for the session is derived from the code instead of being a table column: of
        // these requests just the share bonus and the purchase wait. A new builder that waits has
        // to be added to this condition as well as to the table.
        EXPECT_EQ(r.waitsForSession, r.code == "CFSB" || r.code == "HP") << c.name;
    }
}

// One request stands for each indicator kind: Fold for Normal, LeaveTable for Splash and Call for
// None.
TEST_F(RequestsTest, SendShowsTheSendersBusyIndicatorForTenSeconds) {
    // The flag normalStyle tells the two visible kinds apart by whether normalLoader is active. It
    // goes unread in the None row, where nothing is shown.
    struct Case {
        Request request;
        bool shown, normalStyle;
    } cases[] = {
        {Requests::Fold(), true, true},
        {Requests::LeaveTable(), true, false},
        {Requests::Call(5, Busy::None), false, false},
    };
    for (const Case& c : cases) {
        // Each row starts with a hidden indicator and an empty list of sent frames, so nothing
        // from the row before can satisfy or spoil its checks.
        PreLoader::Inst().DisablePreloader();
        sent.clear();
        Requests::Send(c.request);
        // No time has been advanced yet, so the frame must have left within Send itself.
        ASSERT_EQ(sent.size(), 1u) << c.request.code;  // at once
        EXPECT_EQ(PreLoader::Inst().shown(), c.shown) << c.request.code;
        // Without an indicator there is no style and no time limit to check.
        if (!c.shown) continue;
        EXPECT_EQ(PreLoader::Inst().normalLoader->active(), c.normalStyle) << c.request.code;
        // The two steps land on either side of the limit, at 9.9 and 10.1 seconds, so the test
        // does not depend on what happens at exactly 10.0.
        drive.Advance(9.9);
        EXPECT_TRUE(PreLoader::Inst().shown()) << c.request.code;
        drive.Advance(0.2);
        EXPECT_FALSE(PreLoader::Inst().shown()) << c.request.code;
    }
}

// The gate is closed by hand, then opened, to show which requests are held, that they outlast a
// long wait, and that they leave in order.
TEST_F(RequestsTest, TheShareBonusAndThePurchaseWaitForTheSessionOthersDoNot) {
    bool ready = false;
    // The lambda reads the local variable by reference, so setting ready to true further down
    // opens the gate without touching the session again.
    gs->sessionReady = [&ready] { return ready; };
    Requests::Send(Requests::ShareBonus());
    Requests::Send(Requests::Purchase("p", Json::object(), 1));
    // Check is sent last but must leave first: the held requests do not block those that need no
    // session.
    Requests::Send(Requests::Check());
    EXPECT_EQ(SentCodes(), (std::vector<std::string>{"CHECK"}));
    // Thirty seconds with the gate closed must neither release the two requests nor add other
    // frames.
    drive.Advance(30);
    EXPECT_EQ(SentCodes(), (std::vector<std::string>{"CHECK"}));
    ready = true;
    // Nothing calls Send again here. The held requests must notice the open gate by themselves
    // within 0.2 seconds and leave in the order they were sent, CFSB before HP.
    drive.Advance(0.2);
    EXPECT_EQ(SentCodes(), (std::vector<std::string>{"CHECK", "CFSB", "HP"}));
    drive.Advance(5);
    EXPECT_EQ(sent.size(), 3u);  // each once
}

}  // namespace
