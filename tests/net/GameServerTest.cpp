// The local game server and its test fixture, seen through a bare WebSocket: the handshake, the
// game frames, encryption, the recording of what arrived and the faults the control API scripts.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QWebSocket>
#include <set>

#include "../services/WaitFor.h"
#include "Aes.h"
#include "GameServer.h"

namespace {

using Json = nlohmann::ordered_json;

// Upper limit, in milliseconds, for waits that should succeed. Checks that nothing arrives pass a
// shorter time such as 500, because they spend all of it whenever the test passes.
constexpr int kSafetyMs = 5000;

// Runs the event loop for a fixed time: for checking that something does not happen.
void SpinFor(int ms) {
    // The event loop has to run during the wait, because the client's frames arrive through Qt
    // signals. With a plain sleep they would stay undelivered, and a check that nothing came would
    // pass for the wrong reason.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

// The pattern is anchored at both ends, so the whole text has to match: "[0-9a-f]{24}" refuses 25
// hex digits as well as 23.
bool Matches(const std::string& text, const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
        .match(QString::fromStdString(text))
        .hasMatch();
}

// The keys come back in the order they were sent, since ordered_json keeps insertion order.
// Comparing the result with a list therefore checks the order of the fields as well as their
// names.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// A bare Socket.IO client: a QWebSocket that answers pings and keeps every text frame.
class RawClient {
public:
    // The handlers are connected here, before Connect opens the socket, so the first packet cannot
    // be missed. They capture this, so the client has to stay where it was built, and the server
    // is held by reference and must outlive it.
    explicit RawClient(const GameServer& server) : server_(server) {
        QObject::connect(&ws_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            texts.push_back(text.toStdString());
            // In Engine.IO "2" is a ping and "3" its pong. The ping is recorded above even when it
            // goes unanswered, which lets Count("2") count pings in either mode.
            if (text == "2" && answerPings) ws_.sendTextMessage("3");
        });
        QObject::connect(&ws_, &QWebSocket::disconnected, [this] { closed = true; });
        // The name error is both a getter and a signal of QWebSocket, so QOverload picks the
        // signal by its argument.
        QObject::connect(&ws_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error),
                         [this](QAbstractSocket::SocketError e) {
                             failed = true;
                             error = e;
                         });
    }

    void Connect(const QSslConfiguration* tls = nullptr) {
        // The TLS settings apply to the handshake, so they have to be set before open().
        if (tls) ws_.setSslConfiguration(*tls);
        ws_.open(QUrl(QString::fromStdString(server_.SocketUrl())));
    }
    // Connects and waits for Engine.IO's open packet.
    bool Open(const QSslConfiguration* tls = nullptr) {
        Connect(tls);
        // The wait also ends on a close or an error, so a refused connection returns false at once
        // instead of using up the time limit. The first text must then be the open packet, whose
        // type digit is 0.
        return WaitFor([&] { return !texts.empty() || closed || failed; }, kSafetyMs) &&
               !texts.empty() && texts[0][0] == '0';
    }
    // Joins the main namespace.
    bool Join() {
        // "40" asks for the main namespace, and an accepted request is answered by "40{...}". A
        // refusal comes as "44", which this does not look for: Join would then wait its full time
        // and return false.
        Send("40");
        return WaitFor([&] { return Count("40{") == 1; }, kSafetyMs);
    }
    void Send(const std::string& text) { ws_.sendTextMessage(QString::fromStdString(text)); }
    // Emit("hb", {}) sends 42["hb",{}]: 4 is an Engine.IO message and 2 a Socket.IO event.
    // Json::array is spelled out because a brace list of a string and a value could otherwise be
    // read as an object.
    void Emit(const std::string& event, const Json& argument) {
        Send("42" + Json::array({event, argument}).dump());
    }
    // The argument of the next `event` packet not taken yet; null when none comes in time.
    Json Next(const std::string& event, int ms = kSafetyMs) {
        // Stays null unless a packet is found, so null means that the time ran out.
        Json found;
        WaitFor(
            [&] {
                // Each poll scans from the first text again, because packets of different events
                // may be taken out of their arrival order. With hb at index 3 and res at index 4,
                // Next("hb") followed by Next("res") takes both.
                for (size_t i = 0; i < texts.size(); ++i) {
                    if (taken_.count(i) || texts[i].rfind("42[", 0) != 0) continue;
                    // Parsing without exceptions turns a malformed frame into a discarded value,
                    // which is not an array. The next line then skips it, and the search goes on
                    // to later frames.
                    const Json packet = Json::parse(texts[i].substr(2), nullptr, false);
                    if (!packet.is_array() || packet.empty() || packet[0] != event) continue;
                    taken_.insert(i);
                    // A packet without an argument gives an empty object, to keep it distinct from
                    // the null of a timeout.
                    found = packet.size() > 1 ? packet[1] : Json::object();
                    return true;
                }
                return false;
            },
            ms);
        return found;
    }
    // rfind with position 0 matches only at the start, so this counts the texts that begin with
    // the prefix. "2" finds just the pings, since event packets start with 4.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& t : texts) n += t.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    bool connected() const { return ws_.state() == QAbstractSocket::ConnectedState; }

    // Every text frame in arrival order, pings included. After Open and Join, index 0 is the open
    // packet and index 1 the namespace answer, unless a ping came between them.
    std::vector<std::string> texts;
    bool answerPings = true;
    bool closed = false, failed = false;
    // Qt's UnknownSocketError is also -1, so only failed tells that error from no error at all.
    int error = -1;  // the socket error, when one came

private:
    const GameServer& server_;
    QWebSocket ws_;
    // Indices into texts of the packets Next has already returned. They stay valid only while
    // texts grows at its end and is never trimmed or reordered.
    std::set<size_t> taken_;
};

// The server keeps one guest account per DeviceId, so the argument chooses between a new player
// and a returning one. The keys keep this order in the dumped text, which the encryption test
// compares byte for byte.
Json GuestLogin(const std::string& deviceId) {
    return {{"en", "GAME_LOGIN"},
            {"data",
             {{"un", ""},
              {"ue", ""},
              {"ult", "guest"},
              {"det", "android"},
              {"DeviceId", deviceId},
              {"SerialNumber", "SN-1"},
              {"av", "1.0"},
              {"iv", "1.0"},
              {"firebaseTokenId", ""}}}};
}

// The fields of a login answer in the order they are sent, for comparison with Keys. The optional
// "bonus" is left out, and where it is expected a test appends it after "uploadToken".
const std::vector<std::string> kAccountKeys = {"_id",
                                               "un",
                                               "ue",
                                               "fid",
                                               "pp",
                                               "chips",
                                               "diamonds",
                                               "bonus_diamonds",
                                               "best_wining_hand",
                                               "total_hands_played",
                                               "biggest_won",
                                               "kyc",
                                               "fillkyc",
                                               "new",
                                               "refercode",
                                               "ult",
                                               "rejoinID",
                                               "uploadToken"};

// GoogleTest builds a new fixture for each test, so each one gets its own server object. It is not
// started here, because the options differ; a test calls Start itself. The server's log is printed
// only after a failure.
struct LocalGameServer : ::testing::Test {
    GameServer server;
    void TearDown() override {
        if (HasFailure()) std::cerr << "server log:\n" << server.Log().toStdString();
    }
};

TEST_F(LocalGameServer, HandshakeCarriesTheTimingsAndPingsStopWithoutTheServerDroppingTheClient) {
    GameServer::Options options;
    // Short timings keep the test quick: a client that stays silent should be dropped about 250 +
    // 150 = 400 ms after the last ping cycle began.
    options.pingIntervalMs = 250;
    options.pingTimeoutMs = 150;
    options.maxPayload = 4096;
    ASSERT_TRUE(server.Start(options));
    RawClient client(server);
    ASSERT_TRUE(client.Open());
    const Json open = Json::parse(client.texts[0].substr(1));
    EXPECT_TRUE(open["sid"].is_string());
    EXPECT_EQ(open["upgrades"], Json::array());
    EXPECT_EQ(open["pingInterval"], 250);
    EXPECT_EQ(open["pingTimeout"], 150);
    EXPECT_EQ(open["maxPayload"], 4096);
    ASSERT_TRUE(client.Join());
    ASSERT_TRUE(WaitFor([&] { return client.Count("2") >= 2; }, kSafetyMs));

    // Stopped: no ping for many intervals, and the client that answers nothing is kept.
    client.answerPings = false;
    server.Control("POST", "pings", {{"enabled", false}});
    SpinFor(50);  // a ping already on its way
    const int pings = client.Count("2");
    // Four full cycles of 400 ms make 1.6 s, long enough for several pings and for a timeout, had
    // either still been active.
    SpinFor(4 * (250 + 150));
    EXPECT_EQ(client.Count("2"), pings);
    EXPECT_FALSE(client.closed);
    EXPECT_EQ(server.Control("GET", "state")["clients"], 1);

    // Resumed: pings again, and now the server does drop a client that does not answer them.
    server.Control("POST", "pings", {{"enabled", true}});
    EXPECT_TRUE(WaitFor([&] { return client.Count("2") > pings; }, kSafetyMs));
    // answerPings is still false here, so the resumed pings go unanswered and the server has to
    // close the connection.
    EXPECT_TRUE(WaitFor([&] { return client.closed; }, kSafetyMs));
}

TEST_F(LocalGameServer, GuestLoginAnswersTheAccountAndKeepsItPerDevice) {
    GameServer::Options options;
    options.dailyBonus = 2500;
    ASSERT_TRUE(server.Start(options));
    RawClient client(server);
    ASSERT_TRUE(client.Open() && client.Join());

    client.Emit("req", GuestLogin("device-A"));
    const Json first = client.Next("res");
    // The first login is followed by a second res packet, which has to be taken here. Left in
    // place, it would be returned as the answer to the next login.
    const Json update = client.Next("res");  // the bonus changed the balance
    EXPECT_EQ(update["data"]["en"], "UC");
    EXPECT_EQ(update["data"]["data"], Json({{"chips", 52500}, {"diamonds", 100}}));
    client.Emit("req", GuestLogin("device-A"));
    // The second login of the day must bring neither a bonus nor a UC packet. An extra packet
    // would be picked up below as the answer for device-B and fail its checks.
    const Json again = client.Next("res");
    client.Emit("req", GuestLogin("device-B"));
    const Json other = client.Next("res");

    ASSERT_EQ(Keys(first), std::vector<std::string>{"data"});
    EXPECT_EQ(Keys(first["data"]), (std::vector<std::string>{"status", "en", "message", "data"}));
    EXPECT_EQ(first["data"]["status"], "success");
    EXPECT_EQ(first["data"]["en"], "GAME_LOGIN");
    const Json& a = first["data"]["data"];
    const Json& b = again["data"]["data"];
    std::vector<std::string> withBonus = kAccountKeys;
    withBonus.push_back("bonus");
    EXPECT_EQ(Keys(a), withBonus);  // the day's first login carries the bonus
    EXPECT_EQ(Keys(b), kAccountKeys);
    EXPECT_TRUE(Matches(a["_id"], "[0-9a-f]{24}")) << a["_id"];
    EXPECT_TRUE(Matches(a["un"], "Guest[0-9]{4}")) << a["un"];
    EXPECT_TRUE(Matches(a["refercode"], "[A-Z0-9]{6}")) << a["refercode"];
    EXPECT_TRUE(a["uploadToken"].is_string() && !a["uploadToken"].get<std::string>().empty());
    EXPECT_EQ(a["chips"], 52500);  // 50,000 for a new account and the day's bonus
    EXPECT_EQ(a["diamonds"], 100);
    EXPECT_EQ(a["ult"], "guest");
    EXPECT_EQ(a["bonus"], Json({{"bonusAmount", 2500}}));
    EXPECT_EQ(a["new"], true);
    EXPECT_EQ(b["new"], false);
    for (const char* key : {"_id", "un", "refercode"}) EXPECT_EQ(b[key], a[key]) << key;
    EXPECT_NE(other["data"]["data"]["_id"], a["_id"]);
    EXPECT_EQ(other["data"]["data"]["new"], true);
}

TEST_F(LocalGameServer, AccountsOutliveAKilledServer) {
    ASSERT_TRUE(server.Start());
    Json before;
    {
        // The inner scope destroys this client before the server is killed, so its closing plays
        // no part in the restart.
        RawClient client(server);
        ASSERT_TRUE(client.Open() && client.Join());
        client.Emit("req", GuestLogin("device-K"));
        before = client.Next("res")["data"]["data"];
    }
    ASSERT_TRUE(server.Restart());  // SIGKILL, then the same data folder
    RawClient client(server);
    ASSERT_TRUE(client.Open() && client.Join());
    client.Emit("req", GuestLogin("device-K"));
    const Json after = client.Next("res")["data"]["data"];
    // Besides the identity, the balance must be the same: a restart may neither put it back to the
    // starting amount nor add to it.
    for (const char* key : {"_id", "un", "refercode", "chips", "diamonds"}) {
        EXPECT_EQ(after[key], before[key]) << key;
    }
    EXPECT_EQ(after["new"], false);
    EXPECT_EQ(after["rejoinID"], "");
}

TEST_F(LocalGameServer, JoiningATableAnswersItsDescriptionAndStartsAHandOnAFixedDeck) {
    ASSERT_TRUE(server.Start());
    // With bv 50 the table should report a max_blind of 100. The deck names only two cards, one
    // for each seat's first card, so the checks below look no further than that.
    const Json created =
        server.Control("POST", "table", {{"bv", 50}, {"ms", 5}, {"deck", {"l-1", "c-1"}}});
    ASSERT_TRUE(created.contains("tbId"));
    RawClient a(server), b(server);
    for (auto* c : {&a, &b}) ASSERT_TRUE(c->Open() && c->Join());
    a.Emit("req", GuestLogin("device-T1"));
    b.Emit("req", GuestLogin("device-T2"));
    const std::string idA = a.Next("res")["data"]["data"]["_id"];
    // Waits until the second player is logged in and takes the answer, so that both have an
    // account before either joins the table.
    b.Next("res");

    a.Emit("req", {{"en", "STAJ"}, {"data", {{"tbId", created["tbId"]}}}});
    const Json gt = a.Next("res")["data"];
    EXPECT_EQ(gt["status"], "success");
    EXPECT_EQ(gt["en"], "GT");
    EXPECT_EQ(Keys(gt["data"]),
              (std::vector<std::string>{"_id", "tm", "table_mode", "min_blind", "max_blind", "bv",
                                        "ms", "end_tournament_time", "pi", "tst", "tos", "ap",
                                        "pile", "dealerflip", "UTS", "Timer", "cd"}));
    EXPECT_EQ(gt["data"]["_id"], created["tbId"]);
    EXPECT_EQ(gt["data"]["max_blind"], 100);
    // Only the first player is seated so far, so the list holds one entry, and its id must be the
    // one from that player's login.
    ASSERT_EQ(gt["data"]["pi"].size(), 1u);
    EXPECT_EQ(Keys(gt["data"]["pi"][0]),
              (std::vector<std::string>{"ui", "si", "s", "cbet", "cards"}));
    EXPECT_EQ(gt["data"]["pi"][0]["ui"]["_id"], idA);

    // The second player starts the hand: the fixed deck's first card goes left of the dealer.
    b.Emit("req", {{"en", "STAJ"}, {"data", {{"tbId", created["tbId"]}}}});
    std::vector<std::string> codes;
    Json sdc;
    while (sdc.is_null()) {
        const Json frame = a.Next("res");
        // Without this check a hand that never starts would keep the loop going forever, since
        // Next returns null after each timeout.
        ASSERT_FALSE(frame.is_null()) << server.Log().toStdString();
        codes.push_back(frame["data"]["en"]);
        if (codes.back() == "SDC") sdc = frame["data"]["data"];
    }
    // The list holds each res frame up to the deal, so an extra, missing or swapped frame fails
    // the comparison.
    EXPECT_EQ(codes, (std::vector<std::string>{"JT", "RTS", "DEALER", "BLIND", "SDC"}));
    // Each player is told only its own cards: the other seat's and the board come empty.
    EXPECT_EQ(sdc["s"][0]["si"], 1);
    // Seat 1 is dealt first and gets "l-1", which this player must not see. The deck's second
    // card, "c-1", is then the first card of the player's own seat, 0.
    EXPECT_EQ(sdc["s"][0]["cards"], Json::array({"", ""}));
    EXPECT_EQ(sdc["s"][1]["cards"][0], "c-1");
    EXPECT_EQ(sdc["pile"], Json::array({"", "", "", "", ""}));
}

TEST_F(LocalGameServer, EmailAccountsAreRegisteredThenHeldToTheirPassword) {
    ASSERT_TRUE(server.Start());
    RawClient client(server);
    ASSERT_TRUE(client.Open() && client.Join());
    const auto login = [&](const char* password) {
        client.Emit("req", {{"en", "GAME_LOGIN"},
                            {"data",
                             {{"un", ""},
                              {"ue", "ann@example.com"},
                              {"password", password},
                              {"ult", "custom"},
                              {"DeviceId", "device-C"}}}});
        return client.Next("res")["data"];
    };
    const Json unknown = login("secret-1");  // not registered yet
    EXPECT_EQ(unknown["status"], "error");
    EXPECT_EQ(unknown["message"], "Invalid email or password.");

    client.Emit("req", {{"en", "REGISTER"},
                        {"data",
                         {{"first_name", "Ann"},
                          {"last_name", "Lee"},
                          {"ue", "Ann@Example.com"},
                          {"password", "secret-1"},
                          {"mobile_no", "5551234"},
                          {"ult", "custom"},
                          {"DeviceId", "device-C"}}}});
    const Json registered = client.Next("res")["data"];
    EXPECT_EQ(registered["status"], "success");
    EXPECT_EQ(registered["en"], "REGISTER");
    EXPECT_EQ(registered["message"], "Registration successful.");
    // The new account is logged in on this connection at once.
    const Json loggedIn = client.Next("res")["data"];
    EXPECT_EQ(loggedIn["status"], "success");
    EXPECT_EQ(loggedIn["en"], "GAME_LOGIN");
    EXPECT_EQ(loggedIn["data"]["ult"], "custom");
    std::string accountId = loggedIn["data"].value("_id", "");

    // The repeated password shows that the same account comes back each time. "Secret-1" differs
    // only in the case of one letter and must be refused, unlike a case difference in the address.
    const struct {
        const char* password;
        const char* status;
        const char* message;
        bool sameAccount;
    } steps[] = {
        {"secret-1", "success", "", true},
        {"secret-1", "success", "", true},
        {"Secret-1", "error", "Invalid email or password.", false},
        {"", "error", "Invalid email or password.", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.password);
        const Json reply = login(step.password);
        EXPECT_EQ(reply["status"], step.status);
        // An empty message in the table means that the text is not checked, which is so for the
        // successful steps.
        if (*step.message) {
            EXPECT_EQ(reply["message"], step.message);
        }
        if (reply["status"] != "success") continue;
        EXPECT_EQ(reply["data"]["un"], "Ann Lee");
        EXPECT_EQ(reply["data"]["ue"], "Ann@Example.com");
        EXPECT_EQ(reply["data"]["ult"], "custom");
        if (step.sameAccount) {
            EXPECT_EQ(reply["data"]["_id"], accountId);
        }
        accountId = reply["data"]["_id"];
    }
}

TEST_F(LocalGameServer, HeartbeatIsAnsweredUntilSwitchedOffAndAgainAfterAReset) {
    ASSERT_TRUE(server.Start());
    RawClient client(server);
    ASSERT_TRUE(client.Open() && client.Join());
    client.Emit("hb", Json::object());
    EXPECT_EQ(client.Next("hb"), Json::object());

    server.Control("POST", "hb", {{"answer", false}});
    client.Emit("hb", Json::object());
    // Null means that no packet came within 500 ms. An answered heartbeat would give an empty
    // object.
    EXPECT_TRUE(client.Next("hb", 500).is_null());

    // The reset turns the answers on again and leaves the connection open, so the same client can
    // go on without a new handshake.
    server.Control("POST", "reset");
    client.Emit("hb", Json::object());
    EXPECT_EQ(client.Next("hb"), Json::object());
}

TEST_F(LocalGameServer, RecordsEachPacketExactlyAsItArrived) {
    ASSERT_TRUE(server.Start());
    RawClient client(server);
    ASSERT_TRUE(client.Open() && client.Join());
    // The texts hold details that parsing and writing again could change: the key order z, a,
    // "10", the numbers 1.50 and 1E3, and é both escaped and plain. The 1 in "421" is an
    // acknowledgement id, which must not hide the event's name.
    const struct {
        std::string text;
        Json event;
    } sent[] = {
        {R"(42["req",{"en":"X","data":{"z":1,"a":2,"10":3}}])", "req"},
        {R"(42["req",{"en":"X","data":{"n":1.50,"e":1E3,"s":"\u00e9\"","u":"é"}}])", "req"},
        {R"(42["hb",{}])", "hb"},
        {R"(421["req",{"en":"Y"}])", "req"},
    };
    for (const auto& s : sent) client.Send(s.text);
    // One connect packet and four events make five. Frame i therefore belongs to sent[i - 1] in
    // the loop below, and frame 0 is the "40".
    const size_t count = 1 + std::size(sent);  // after the namespace connect
    ASSERT_TRUE(
        WaitFor([&] { return server.Control("GET", "state")["received"] == count; }, kSafetyMs));

    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), count);
    EXPECT_EQ(frames[0]["raw"], "40");
    EXPECT_TRUE(frames[0]["event"].is_null());
    for (size_t i = 1; i < count; ++i) {
        EXPECT_EQ(frames[i]["raw"], sent[i - 1].text);
        EXPECT_EQ(frames[i]["event"], sent[i - 1].event) << sent[i - 1].text;
        EXPECT_TRUE(frames[i]["decrypted"].is_null());
    }
    server.Control("POST", "clear");
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(LocalGameServer, EncryptedFramesTravelBothWays) {
    const std::string key = "Qu1ll0raKey2026!", iv = "Qu1ll0raIv2026!!";
    GameServer::Options options;
    options.encrypt = true;
    options.key = key;
    options.iv = iv;
    ASSERT_TRUE(server.Start(options));
    RawClient client(server);
    ASSERT_TRUE(client.Open() && client.Join());

    const std::string request = GuestLogin("device-E").dump();
    // Only the argument's data is encrypted; the packet and the event name stay readable, as the
    // reply's single "data" key also shows.
    client.Emit("req", {{"data", *Aes::Encrypt(request, key, iv)}});
    const Json reply = client.Next("res");
    ASSERT_EQ(Keys(reply), std::vector<std::string>{"data"});
    const auto plain = Aes::Decrypt(reply["data"].get<std::string>(), key, iv);
    ASSERT_TRUE(plain);
    const Json frame = Json::parse(*plain);
    EXPECT_EQ(frame["data"]["status"], "success");
    EXPECT_EQ(frame["data"]["en"], "GAME_LOGIN");
    // The decrypted text has to equal the request byte for byte, not just hold the same values.
    EXPECT_EQ(server.Received().back()["decrypted"], request);

    // A pushed frame is encrypted as its compact text, keys in the order given.
    const Json pushed = Json::parse(
        R"({"data":{"status":"success","en":"ZED","message":"hi é","data":{"b":1,"a":[2.5,"x"]}}})");
    server.Control("POST", "push", {{"frame", pushed}});
    // "b" before "a" in the pushed frame would come out swapped if the server sorted the keys, and
    // the texts would then differ.
    EXPECT_EQ(Aes::Decrypt(client.Next("res")["data"].get<std::string>(), key, iv), pushed.dump());

    // A plain frame is not understood when encryption is on.
    client.Emit("req", GuestLogin("device-E"));
    EXPECT_TRUE(client.Next("res", 500).is_null());
}

TEST_F(LocalGameServer, HttpAnswersThePingAndTheDiscoveryTheControlSets) {
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.Http("GET", "/ping").body, "pong");

    const auto discovery = server.Http("GET", "/discovery");
    ASSERT_EQ(discovery.status, 200);
    const Json document = Json::parse(discovery.body);
    EXPECT_EQ(document["host"], "127.0.0.1");
    // The port is sent as a string, while numbers in config such as STT stay numbers.
    EXPECT_EQ(document["port"], std::to_string(server.port()));
    EXPECT_EQ(document["proto"], "http");
    EXPECT_EQ(document["config"]["STT"], 15);
    EXPECT_EQ(document["config"]["MMSFLAG"], false);
    EXPECT_EQ(document["config"]["SITS"], Json::parse("[3,5,9]"));
    EXPECT_TRUE(Matches(document["config"]["MMSD"],
                        "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?Z"));

    // The text is compact and its keys are in the order sent, because the answer is compared with
    // it as plain text.
    const std::string moved = R"({"host":"10.1.2.3","port":"4000","proto":"http"})";
    // Each change replaces the one before instead of adding to it. After the 500, the next case
    // expects 200 again, and the delayed answer carries the normal document and no longer "not
    // json".
    const struct {
        Json change;
        int status;
        std::string body;  // empty: the normal document
        int minMs;
    } cases[] = {
        {{{"document", Json::parse(moved)}}, 200, moved, 0},
        {{{"status", 500}}, 500, "", 0},
        {{{"body", "not json"}}, 200, "not json", 0},
        {{{"delayMs", 300}}, 200, "", 300},
        {nullptr, 200, "", 0},  // a reset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.dump());
        if (c.change.is_null())
            server.Control("POST", "reset");
        else
            server.Control("POST", "discovery", c.change);
        QElapsedTimer clock;
        clock.start();
        const auto answer = server.Http("GET", "/discovery");
        // Only the lower limit is checked, so a slow machine cannot fail the test.
        EXPECT_GE(clock.elapsed(), c.minMs);
        EXPECT_EQ(answer.status, c.status);
        // The normal document contains the time in MMSD, so this comparison also requires that
        // value to stay the same from one request to the next.
        EXPECT_EQ(answer.body, c.body.empty() ? discovery.body : c.body);
    }
}

TEST_F(LocalGameServer, PushesReachTheClientAsScripted) {
    ASSERT_TRUE(server.Start());
    RawClient client(server);
    ASSERT_TRUE(client.Open() && client.Join());

    const std::string broken = R"(42["res",{bad)";
    server.Control("POST", "push", {{"raw", broken}});
    server.Control("POST", "push", {{"event", "hb"}, {"payload", {{"k", 1}}}});
    server.Control("POST", "push", {{"size", 20000}});
    // The five texts are the open packet, the namespace answer and the three pushes. The fixed
    // indices 2 and 4 below hold only as long as no ping arrives in between.
    ASSERT_TRUE(WaitFor([&] { return client.texts.size() >= 5; }, kSafetyMs));
    EXPECT_EQ(client.texts[2], broken);
    EXPECT_EQ(client.Next("hb"), Json({{"k", 1}}));
    // The broken frame also starts with 42["res", but it does not parse, so Next passes over it
    // and returns the padded one.
    const Json padded = client.Next("res");
    EXPECT_GE(client.texts[4].size(), 20000u);
    EXPECT_EQ(padded["data"]["status"], "success");
}

TEST_F(LocalGameServer, ServerSideEndingsReachTheClient) {
    ASSERT_TRUE(server.Start());
    // The order matters: killing the process leaves no server for a later client, so that case has
    // to stay last.
    const struct {
        const char* name;
        std::function<void()> end;
        bool kicked;  // received 41 first
        bool abrupt;  // no close frame: what a client reports as 1006
    } cases[] = {
        {"disconnect", [&] { server.Control("POST", "disconnect"); }, true, false},
        {"kill", [&] { server.Control("POST", "kill"); }, false, true},
        {"process killed", [&] { server.Kill(); }, false, true},  // the last one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server);
        ASSERT_TRUE(client.Open() && client.Join());
        c.end();
        ASSERT_TRUE(WaitFor([&] { return client.closed; }, kSafetyMs));
        EXPECT_EQ(client.Count("41"), c.kicked ? 1 : 0);
        // A polite ending leaves error at -1, since the close handshake completes. When the
        // connection just drops, Qt reports RemoteHostClosedError.
        EXPECT_EQ(client.error, c.abrupt ? QAbstractSocket::RemoteHostClosedError : -1);
    }
    // Restarted on the same port.
    const int port = server.port();
    ASSERT_TRUE(server.Restart());
    EXPECT_EQ(server.port(), port);
    RawClient client(server);
    EXPECT_TRUE(client.Open() && client.Join());
}

TEST_F(LocalGameServer, RefusalsOutagesAndAPausedServer) {
    ASSERT_TRUE(server.Start());

    server.Control("POST", "reject", {{"enabled", true}, {"message", "Banned"}});
    RawClient refused(server);
    // The refusal comes at the namespace step, so the Engine.IO open still succeeds. The test
    // sends "40" by hand because Join waits for an acceptance.
    ASSERT_TRUE(refused.Open());
    refused.Send("40");
    EXPECT_TRUE(WaitFor([&] { return refused.Count(R"(44{"message":"Banned"})") == 1; }));

    server.Control("POST", "reject", {{"enabled", false}});
    server.Control("POST", "up", {{"enabled", false}});
    RawClient outage(server);
    // With the server switched off no open packet comes, so Open returns false.
    EXPECT_FALSE(outage.Open());
    EXPECT_FALSE(outage.connected());

    server.Control("POST", "up", {{"enabled", true}});
    server.Pause();
    RawClient waiting(server);
    // Connect is used without waiting, because a paused server cannot send the open packet. After
    // Resume the same attempt has to complete, with no second Connect.
    waiting.Connect();
    EXPECT_FALSE(WaitFor([&] { return !waiting.texts.empty(); }, 500));
    server.Resume();
    EXPECT_TRUE(WaitFor([&] { return !waiting.texts.empty(); }, kSafetyMs));
}

TEST_F(LocalGameServer, ServesWebSocketsOverTlsWithASelfSignedCertificate) {
    QTemporaryDir dir;
    GameServer::Options options;
    // Fills in the paths of the certificate and its key. The files live in the temporary folder,
    // which is deleted when the test body ends.
    ASSERT_TRUE(GameServer::MakeSelfSignedCert(dir.path(), &options.tlsCert, &options.tlsKey));
    ASSERT_TRUE(server.Start(options));
    EXPECT_EQ(server.SocketUrl().rfind("wss://127.0.0.1:", 0), 0u);
    EXPECT_EQ(Json::parse(server.Http("GET", "/discovery").body)["proto"], "https");

    // Trusting the certificate is enough: it names 127.0.0.1.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // This replaces the list of trusted authorities, so the server's own certificate is the only
    // one accepted and the system's list plays no part.
    tls.setCaCertificates(QSslCertificate::fromPath(options.tlsCert));
    RawClient client(server);
    ASSERT_TRUE(client.Open(&tls));
    ASSERT_TRUE(client.Join());
    client.Emit("hb", Json::object());
    EXPECT_EQ(client.Next("hb"), Json::object());
}

}  // namespace
