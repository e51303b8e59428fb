/*
 * Tests the desktop HTTP client against real servers on the loopback interface, and the scripted
 * fake client on its own. Requests travel over real sockets, so the tests pump the event loop with
 * WaitFor, while the client's time-outs follow the virtual clock in Clocked and expire only when a
 * test advances it. A test that moves the clock therefore first waits until the server has seen
 * the request. LoopbackHttpServer gives fixed answers, RecordingServer keeps what was sent, and
 * HttpTestServer plays slow or broken transfers. Results are gathered as Outcome values, usually
 * followed by a drain where a second callback would matter.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>

#include "DesktopHttpClient.h"
#include "FakeServices.h"
#include "HttpTestServer.h"
#include "Runtime.h"
#include "RuntimeDeadlines.h"
#include "WaitFor.h"

namespace {

// A minimal HTTP/1.1 responder on the loopback interface. Each path answers with a fixed
// status and body; "/silent" accepts the request and never answers.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        routes_["/ok"] = {200, "hello"};
        routes_["/other"] = {200, "second body"};
        routes_["/fail"] = {500, "server broke"};
        routes_["/missing"] = {404, "not here"};
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
        // No port is given, so the system picks a free one and test runs side by side do not
        // collide. Url() reads it back, which works only once the server listens.
        server_.listen(QHostAddress::LocalHost);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    // Counts requests whose head has arrived in full, "/silent" included, so a test can wait until
    // a request is really under way.
    int RequestCount() const { return requests_; }

private:
    struct Route {
        int status;
        std::string body;
    };

    void Accept() {
        // One newConnection signal may stand for several waiting connections, hence the loop.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Each connection has its own buffer, kept alive by the lambda, because a request head
            // may arrive in several pieces.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // The blank line ends the head. The requests served here are GETs without a body,
                // so nothing more needs to be read.
                if (!buffer->contains("\r\n\r\n")) return;
                ++requests_;
                // The request line "GET /ok HTTP/1.1" splits at its spaces into "GET", "/ok" and
                // the rest, so index 1 is the path; value() gives an empty one if it is missing.
                const QByteArray path = buffer->split(' ').value(1);
                // The request is already counted and the socket stays open, so the client sees a
                // live connection that brings nothing.
                if (path == "/silent") return;
                auto it = routes_.find(path.toStdString());
                // A path without a route gets 404 with an empty body.
                const Route route = it != routes_.end() ? it->second : Route{404, ""};
                const QByteArray body = QByteArray::fromStdString(route.body);
                socket->write("HTTP/1.1 " + QByteArray::number(route.status) +
                              " Status\r\nContent-Type: text/plain\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                // Closes only after the pending bytes are written, so the answer is not cut off.
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
    std::map<std::string, Route> routes_;
    int requests_ = 0;
};

// What one callback delivered. The body is kept for failures too, since an HTTP error status still
// carries the server's text.
struct Outcome {
    bool ok;
    std::string body;
    std::string error;
};

// The client's time-outs run on the runtime's clock; here a virtual one, which moves only
// when a test drives it.
struct Clocked {
    // Must stay ahead of drive, which is constructed from it; members are built in the order they
    // are declared.
    Runtime rt;
    VirtualFrameDriver drive{rt};
    std::shared_ptr<RuntimeDeadlines> deadlines = std::make_shared<RuntimeDeadlines>();
};

struct GetCase {
    const char* name;
    const char* path;
    bool ok;
    const char* body;
};
// GoogleTest finds this by name and prints the case's name instead of the raw bytes of the struct.
void PrintTo(const GetCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopHttpGetTest : public ::testing::TestWithParam<GetCase> {};

// The last argument turns each case's name into the test's suffix, as in
// CallsBackOnceAfterGetReturns/NotFound. GoogleTest requires these names to be unique.
INSTANTIATE_TEST_SUITE_P(Responses, DesktopHttpGetTest,
                         ::testing::Values(GetCase{"Success", "/ok", true, "hello"},
                                           GetCase{"ServerError", "/fail", false, "server broke"},
                                           GetCase{"NotFound", "/missing", false, "not here"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DesktopHttpGetTest, CallsBackOnceAfterGetReturns) {
    LoopbackHttpServer server;
    Clocked clock;
    DesktopHttpClient client(clock.deadlines);
    std::vector<Outcome> outcomes;
    client.Get(server.Url(GetParam().path),
               [&](bool ok, const std::string& body, const std::string& error) {
                   outcomes.push_back({ok, body, error});
               });
    // No events have been processed since Get, so an outcome here could only come from a callback
    // made inside the call.
    EXPECT_TRUE(outcomes.empty()) << "called back inside Get";
    ASSERT_TRUE(WaitFor([&] { return !outcomes.empty(); }));
    DrainEvents();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].ok, GetParam().ok);
    EXPECT_EQ(outcomes[0].body, GetParam().body);
    // An error text must be present exactly when the request failed.
    EXPECT_EQ(outcomes[0].error.empty(), GetParam().ok) << outcomes[0].error;
}

// Runs one GET to completion.
Outcome GetOnce(HttpClient& client, const std::string& url) {
    std::optional<Outcome> outcome;
    client.Get(url, [&](bool ok, const std::string& body, const std::string& error) {
        outcome = Outcome{ok, body, error};
    });
    EXPECT_TRUE(WaitFor([&] { return outcome.has_value(); }));
    // If the wait ran out, the value-initialised Outcome reads as a failure with empty texts, so
    // callers that expect an error text fail too.
    return outcome.value_or(Outcome{});
}

TEST(DesktopHttpClientTest, ConnectionRefusedIsAnError) {
    // Listening and closing again yields a port that was free a moment ago and has no listener
    // now, so the connection is refused.
    quint16 port;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    Clocked clock;
    DesktopHttpClient client(clock.deadlines);
    const Outcome outcome = GetOnce(client, "http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.empty());
}

// The time-outs on the virtual clock, against a server that answers late, slowly, in part
// or never: a transfer that brings nothing for the stall time, or is not done within the
// total time, is stopped (its connection closed) and fails saying which.
TEST(DesktopHttpClientTest, AStalledOrTricklingTransferTimesOutOnTheAppsClock) {
    HttpTestServer::Answer never;
    never.never = true;
    // The answers below are variations of this one. Its 1000 byte body is long enough that a
    // trickle cannot finish within the total time.
    HttpTestServer::Answer headOnly{200, "image/png", QByteArray(1000, 'x')};
    headOnly.sendOnly = 0;
    HttpTestServer::Answer part = headOnly;
    part.sendOnly = 10;
    HttpTestServer::Answer trickling = headOnly;
    trickling.sendOnly = -1;
    trickling.trickleMs = 15;
    // Ten bytes, with the clock moving about half a second for each, end after some 5 virtual
    // seconds, well inside the 20 s total. Slow but steady transfers must succeed.
    HttpTestServer::Answer shortTrickle{200, "text/plain", "0123456789"};
    shortTrickle.trickleMs = 15;
    const struct {
        const char* what;
        HttpTestServer::Answer answer;
        const char* error;  // nullptr: done, with the whole body
        double at;          // the virtual second it ends at
    } cases[] = {
        {"no answer at all", never, "timed out: nothing arrived for 5 s", 5},
        {"the head, then nothing", headOnly, "timed out: nothing arrived for 5 s", 5},
        {"part of the body, then nothing", part, "timed out: nothing arrived for 5 s", 5},
        {"a byte at a time", trickling, "timed out: not done within 20 s", 20},
        {"a short body a byte at a time", shortTrickle, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new clock, server and client, so the end times in the table count from
        // the start of that case.
        Clocked clock;
        HttpTestServer server;
        ASSERT_TRUE(server.Start());
        server.Serve("/a", c.answer);
        DesktopHttpClient client(clock.deadlines);
        HttpClient::FetchOptions options;
        // The two limits are far apart so that the error text and the end time show which of them
        // stopped the transfer.
        options.stallSeconds = 5;
        options.totalSeconds = 20;
        std::optional<Outcome> outcome;
        double endedAt = -1;
        client.Fetch(server.Url("/a"), options,
                     [&](bool ok, const std::string& body, const std::string& error) {
                         outcome = Outcome{ok, body, error};
                         // Read inside the callback, because the loop below may only notice the
                         // outcome later.
                         endedAt = clock.rt.clock().realTime();
                     });
        // The clock must not move before the request has arrived, or the time-out would measure
        // the connection set-up instead of the server's silence.
        ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
        // What the server sends at once reaches the client (through Qt's network thread)
        // before the clock moves, so the stall is counted from it even on a slow machine.
        if (!c.answer.never) WaitFor([] { return false; }, 300);
        // Half a virtual second at a time, the network delivering in between: a trickle
        // brings a byte or two in each step.
        while (!outcome && clock.rt.clock().realTime() < 30) {
            const qint64 sent = server.BodyBytesSent();
            // A trickling case waits for at least one new byte before each step. Otherwise the
            // virtual clock could outrun the real server, and the 5 s stall limit would strike
            // where the 20 s total is meant to.
            if (c.answer.trickleMs > 0)
                WaitFor([&] { return server.BodyBytesSent() > sent || outcome; }, 2000);
            // Hands the client the bytes that have arrived before time moves on, so that they
            // count against the stall.
            DrainEvents();
            if (!outcome) clock.drive.Advance(0.5);
        }
        ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }, 2000));
        if (!c.error) {
            EXPECT_TRUE(outcome->ok) << outcome->error;
            EXPECT_EQ(outcome->body, c.answer.body.toStdString());
            continue;
        }
        EXPECT_FALSE(outcome->ok);
        EXPECT_EQ(outcome->error, c.error);
        // Time moves in steps of 0.5, so a limit of 5 s may be noticed anywhere from 5 to 5.5. The
        // 1e-6 absorbs rounding in the sums.
        EXPECT_GE(endedAt, c.at - 1e-6);
        EXPECT_LT(endedAt, c.at + 0.5 + 1e-6);
        // A transfer that timed out must leave the client's running count as well as call back,
        // and the server must see its connection go.
        EXPECT_EQ(client.RunningCount(), 0);
        EXPECT_TRUE(WaitFor([&] { return server.AbortCount() == 1; }, 2000))
            << "the connection stays open";
    }
}

TEST(DesktopHttpClientTest, WithoutATimeOutOfItsOwnARequestTakesTheClients) {
    LoopbackHttpServer server;
    Clocked clock;
    // The 0.25 is the client's own stall limit in seconds. Get passes no options, so this is the
    // value that has to apply.
    DesktopHttpClient client(clock.deadlines, nullptr, 0.25);
    std::optional<Outcome> outcome;
    client.Get(server.Url("/silent"),
               [&](bool ok, const std::string& body, const std::string& error) {
                   outcome = Outcome{ok, body, error};
               });
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
    // 0.2 s is still under the limit of 0.25; the further 0.1 below brings the total to 0.3 and
    // passes it.
    clock.drive.Advance(0.2);
    DrainEvents();
    EXPECT_FALSE(outcome.has_value()) << "timed out early";
    clock.drive.Advance(0.1);
    ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }, 2000));
    EXPECT_FALSE(outcome->ok);
    EXPECT_EQ(outcome->error, "timed out: nothing arrived for 0.25 s");
}

TEST(DesktopHttpClientTest, MalformedUrlIsAnError) {
    Clocked clock;
    DesktopHttpClient client(clock.deadlines);
    // No connection can come of this address, yet the callback must still arrive, or GetOnce would
    // wait until its deadline.
    const Outcome outcome = GetOnce(client, "not a url");
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.empty());
}

TEST(DesktopHttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    QTemporaryDir dir;
    // The file really exists and can be read, so an empty body shows that the client refused the
    // address and not that the file was missing.
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("private");
    secret.close();
    Clocked clock;
    DesktopHttpClient client(clock.deadlines);
    // Qt's network access can serve file, data and qrc addresses itself, so the client has to
    // check the scheme before passing a request on.
    const std::string urls[] = {
        QUrl::fromLocalFile(secret.fileName()).toString().toStdString(),
        "data:text/plain,private",
        "qrc:/config/client.json",
        "ftp://127.0.0.1/private",
    };
    for (const std::string& url : urls) {
        const Outcome outcome = GetOnce(client, url);
        EXPECT_FALSE(outcome.ok) << url;
        EXPECT_EQ(outcome.body, "") << url;
        EXPECT_EQ(outcome.error, "not an http(s) address") << url;
    }
}

TEST(DesktopHttpClientTest, ConcurrentRequestsEachGetTheirOwnAnswer) {
    LoopbackHttpServer server;
    Clocked clock;
    DesktopHttpClient client(clock.deadlines);
    std::map<std::string, Outcome> outcomes;
    // Four requests are in flight at once. The path is captured by value, since the loop variable
    // changes while the callbacks are still to come.
    for (const char* path : {"/ok", "/fail", "/other", "/silent"}) {
        client.Get(server.Url(path),
                   [&outcomes, path](bool ok, const std::string& body, const std::string& error) {
                       outcomes[path] = {ok, body, error};
                   });
    }
    // Three and not four, because "/silent" gets no answer and the clock, which nobody advances,
    // cannot time it out.
    ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes["/ok"].body, "hello");
    EXPECT_EQ(outcomes["/other"].body, "second body");
    EXPECT_FALSE(outcomes["/fail"].ok);
    EXPECT_EQ(outcomes.count("/silent"), 0u);
}

TEST(DesktopHttpClientTest, DestroyingTheClientDropsPendingCallbacks) {
    LoopbackHttpServer server;
    // Declared outside the block so that it outlives the client; a late callback would then be
    // counted instead of writing to a dead variable.
    int calls = 0;
    Clocked clock;
    {
        DesktopHttpClient client(clock.deadlines);
        client.Get(server.Url("/silent"),
                   [&](bool, const std::string&, const std::string&) { ++calls; });
        // Makes sure the request is in flight when the client is destroyed, not merely queued.
        ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
    }
    // Gives any callback left behind by the client the chance to run before the count is checked.
    DrainEvents();
    EXPECT_EQ(calls, 0);
}

// A server that keeps the whole of one request (head and body, by its Content-Length) and
// answers it with the given status and body.
class RecordingServer {
public:
    RecordingServer(int status, QByteArray body) : status_(status), body_(std::move(body)) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { Read(socket); });
        });
        server_.listen(QHostAddress::LocalHost);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    // Set once head and body are both complete; from then on Read ignores further data.
    bool done = false;
    QByteArray head, body;

private:
    void Read(QTcpSocket* socket) {
        // The buffer belongs to the server and not to a connection, which is enough because one
        // server records one request.
        buffer_.append(socket->readAll());
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0 || done) return;
        head = buffer_.left(end);
        qsizetype length = 0;
        // The header's name is matched in lower case, as HTTP ignores its case, and 15 is the
        // length of "content-length:". A line "Content-Length: 42\r" gives 42 once trimmed;
        // without the header the length stays 0 and the body is taken as empty.
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line's "\r\n\r\n". With the head ending at 200 and a length of 50,
        // the buffer must hold 254 bytes before the body is complete; until then the next
        // readyRead continues.
        if (buffer_.size() - end - 4 < length) return;
        body = buffer_.mid(end + 4, length);
        done = true;
        socket->write("HTTP/1.1 " + QByteArray::number(status_) +
                      " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
        socket->disconnectFromHost();
    }
    QTcpServer server_;
    int status_;
    QByteArray body_, buffer_;
};

TEST(DesktopHttpClientTest, AMultipartPostSendsItsPartsInOrderWithTheHeaders) {
    // The explicit length is needed because the data holds a zero byte, where a plain C string
    // would end. The line break followed by dashes resembles a part delimiter and must pass
    // through as data.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0binary\r\n--not-a-boundary", 30);
    // A success and a refusal run through the same checks, as the request must be the same
    // whatever the server answers.
    for (const int status : {200, 403}) {
        SCOPED_TRACE(status);
        RecordingServer server(status, status == 200 ? R"({"pp":"x"})" : R"({"error":"no"})");
        Clocked clock;
        DesktopHttpClient client(clock.deadlines);
        std::optional<Outcome> outcome;
        client.PostMultipart(server.Url("/upload/changeProfile"),
                             {{"method", "post", "", ""},
                              {"pp", picture.toStdString(), "a-b.png", "image/png"},
                              {"uid", "u-1", "", ""}},
                             {{"X-Upload-Token", "tok-9"}}, {},
                             [&](bool ok, const std::string& body, const std::string& error) {
                                 outcome = Outcome{ok, body, error};
                             });
        ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
        EXPECT_TRUE(server.head.startsWith("POST /upload/changeProfile "));
        // The line breaks on both sides make this match one whole header line, not a piece of
        // another.
        EXPECT_TRUE(server.head.contains("\r\nX-Upload-Token: tok-9\r\n"));
        // The client chooses the boundary, so it is read from the header: the 9 skips "boundary=",
        // the value ends at the carriage return, and quotes around it are dropped. In the body
        // each delimiter is that value after two dashes.
        const qsizetype at = server.head.indexOf("boundary=");
        ASSERT_GE(at, 0) << server.head.toStdString();
        const QByteArray boundary =
            "--" + server.head.mid(at + 9).split('\r').front().replace("\"", "");
        // The parts, in order, each with its head and its bytes exactly.
        const qsizetype method = server.body.indexOf("name=\"method\"");
        const qsizetype pp = server.body.indexOf("name=\"pp\"; filename=\"a-b.png\"");
        const qsizetype uid = server.body.indexOf("name=\"uid\"");
        // indexOf gives -1 for a missing part, so the first comparison covers absence and the
        // others the order.
        EXPECT_TRUE(method >= 0 && pp > method && uid > pp) << server.body.toStdString();
        // The picture must sit directly between the blank line and the next delimiter, which shows
        // that no byte was added, lost or encoded.
        EXPECT_TRUE(
            server.body.contains("Content-Type: image/png\r\n\r\n" + picture + "\r\n" + boundary));
        EXPECT_TRUE(server.body.contains("\r\n\r\npost\r\n" + boundary));
        // The two dashes after the boundary mark the end of the whole body, so uid has to be the
        // last part.
        EXPECT_TRUE(server.body.contains("\r\n\r\nu-1\r\n" + boundary + "--"));
        EXPECT_EQ(outcome->ok, status == 200);
        EXPECT_EQ(outcome->body, status == 200 ? R"({"pp":"x"})" : R"({"error":"no"})")
            << "a refusal keeps the server's answer";
    }
}

TEST(FakeHttpClientTest, HeldRequestsAnswerInOrderWithTheResponseScriptedAtRelease) {
    FakeHttpClient http;
    http.SetHolding(true);
    std::vector<std::string> answers;
    // Folds each callback into one string, so that order, success and error text can be checked
    // from a single list.
    auto record = [&](bool ok, const std::string& body, const std::string& error) {
        answers.push_back(ok ? body : "error: " + error);
    };
    http.Get("http://a", record);
    http.Get("http://b", record);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(http.PendingCount(), 2);

    // Scripted only after both requests were made. The first one still receives it, so the fake
    // looks up its response at release and not at Get.
    http.Respond("http://a", {true, "A", ""});
    ASSERT_TRUE(http.ReleaseNext());
    http.ReleaseAll();
    // With nothing left to release the call reports false.
    EXPECT_FALSE(http.ReleaseNext());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "A");
    // rfind with position 0 matches only at the very start, so this tests for the prefix and
    // leaves the fake's wording open.
    EXPECT_EQ(answers[1].rfind("error: ", 0), 0u) << "unscripted URL must fail";
    EXPECT_EQ(http.Requests(), (std::vector<std::string>{"http://a", "http://b"}));
}

}  // namespace
