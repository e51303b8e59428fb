/*
 * Tests the HTTP client over real loopback connections, and the scripted fake without a network.
 * The local server runs on the same Qt event loop as the client, so requests progress only while a
 * test waits or drains events. The tests cover how answers and failures are reported, that
 * callbacks come after Get has returned, and that destroying the client cancels them. Callbacks
 * write into the test's local variables, so a test waits for them before it checks results.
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
        // No port is given, so the system picks a free one and Url() reads it back. Tests running
        // at the same time therefore don't collide.
        server_.listen(QHostAddress::LocalHost);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    int RequestCount() const { return requests_; }

private:
    struct Route {
        int status;
        std::string body;
    };

    // One newConnection signal may stand for several waiting sockets, so the loop runs until
    // nextPendingConnection returns null. The server is the sockets' parent, so a connection left
    // open by "/silent" is freed with it.
    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // A request may arrive in several pieces. The handler's shared buffer keeps them
            // between readyRead signals, and nothing is answered until the blank line that ends
            // the headers.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (!buffer->contains("\r\n\r\n")) return;
                ++requests_;
                // The request line "GET /ok HTTP/1.1" splits at spaces, so item 1 is "/ok".
                // value() gives an empty array if there is no such item, which then falls through
                // to the 404 route.
                const QByteArray path = buffer->split(' ').value(1);
                // Already counted above, so a test can tell that a silent request has arrived
                // although no answer will come.
                if (path == "/silent") return;
                auto it = routes_.find(path.toStdString());
                const Route route = it != routes_.end() ? it->second : Route{404, ""};
                const QByteArray body = QByteArray::fromStdString(route.body);
                socket->write("HTTP/1.1 " + QByteArray::number(route.status) +
                              " Status\r\nContent-Type: text/plain\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                // Closes only after the pending bytes are written, so the answer is not cut short.
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
    std::map<std::string, Route> routes_;
    int requests_ = 0;
};

struct Outcome {
    bool ok;
    std::string body;
    std::string error;
};

// The body is expected for failures too: a 500 or 404 answer reports ok as false but still hands
// over what the server sent.
struct GetCase {
    const char* name;
    const char* path;
    bool ok;
    const char* body;
};
// GoogleTest finds this by its name and prints the case's name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const GetCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopHttpGetTest : public ::testing::TestWithParam<GetCase> {};

INSTANTIATE_TEST_SUITE_P(Responses, DesktopHttpGetTest,
                         ::testing::Values(GetCase{"Success", "/ok", true, "hello"},
                                           GetCase{"ServerError", "/fail", false, "server broke"},
                                           GetCase{"NotFound", "/missing", false, "not here"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DesktopHttpGetTest, CallsBackOnceAfterGetReturns) {
    LoopbackHttpServer server;
    DesktopHttpClient client;
    std::vector<Outcome> outcomes;
    client.Get(server.Url(GetParam().path),
               [&](bool ok, const std::string& body, const std::string& error) {
                   outcomes.push_back({ok, body, error});
               });
    // No events have been processed since Get, so an outcome here could only come from a direct
    // call.
    EXPECT_TRUE(outcomes.empty()) << "called back inside Get";
    ASSERT_TRUE(WaitFor([&] { return !outcomes.empty(); }));
    // Gives a second callback the chance to arrive before the count is checked.
    DrainEvents();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].ok, GetParam().ok);
    EXPECT_EQ(outcomes[0].body, GetParam().body);
    // The error text is empty exactly when the request succeeded.
    EXPECT_EQ(outcomes[0].error.empty(), GetParam().ok) << outcomes[0].error;
}

// Runs one GET to completion.
Outcome GetOnce(HttpClient& client, const std::string& url) {
    // Stays empty until the callback runs, which sets it apart from a failed outcome. If the wait
    // gives up, the test is marked failed and a default outcome is returned.
    std::optional<Outcome> outcome;
    client.Get(url, [&](bool ok, const std::string& body, const std::string& error) {
        outcome = Outcome{ok, body, error};
    });
    EXPECT_TRUE(WaitFor([&] { return outcome.has_value(); }));
    return outcome.value_or(Outcome{});
}

TEST(DesktopHttpClientTest, ConnectionRefusedIsAnError) {
    // Listening and then closing yields a port that was free a moment ago, so connecting to it is
    // refused.
    quint16 port;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    DesktopHttpClient client;
    const Outcome outcome = GetOnce(client, "http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.empty());
}

TEST(DesktopHttpClientTest, ServerThatNeverAnswersTimesOut) {
    LoopbackHttpServer server;
    // A short timeout, so that the silent path ends the request soon.
    DesktopHttpClient client(150);
    const Outcome outcome = GetOnce(client, server.Url("/silent"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "timed out");
}

TEST(DesktopHttpClientTest, MalformedUrlIsAnError) {
    DesktopHttpClient client;
    const Outcome outcome = GetOnce(client, "not a url");
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.empty());
}

TEST(DesktopHttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // The file really exists and holds "private", so a client that followed the file address would
    // return that body. The empty body and exact error text show that the address was turned down
    // by its scheme, not because reading failed.
    QTemporaryDir dir;
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("private");
    secret.close();
    DesktopHttpClient client;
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
    DesktopHttpClient client;
    std::map<std::string, Outcome> outcomes;
    for (const char* path : {"/ok", "/fail", "/other", "/silent"}) {
        // The lambda copies the path pointer, since the loop variable changes before the callbacks
        // run. Each answer is then filed under the path that asked for it.
        client.Get(server.Url(path),
                   [&outcomes, path](bool ok, const std::string& body, const std::string& error) {
                       outcomes[path] = {ok, body, error};
                   });
    }
    // Three of the four requests can finish. "/silent" must neither hold up the others nor have
    // reported anything by then.
    ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes["/ok"].body, "hello");
    EXPECT_EQ(outcomes["/other"].body, "second body");
    EXPECT_FALSE(outcomes["/fail"].ok);
    EXPECT_EQ(outcomes.count("/silent"), 0u);
}

TEST(DesktopHttpClientTest, DestroyingTheClientDropsPendingCallbacks) {
    LoopbackHttpServer server;
    int calls = 0;
    {
        DesktopHttpClient client;
        client.Get(server.Url("/silent"),
                   [&](bool, const std::string&, const std::string&) { ++calls; });
        // Waits until the server has the request, so the client is destroyed with it truly in
        // flight and not before it was sent.
        ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
    }
    DrainEvents();
    EXPECT_EQ(calls, 0);
}

// While holding, Get only queues. The answer is looked up at release, so a response scripted after
// the Get still applies.
TEST(FakeHttpClientTest, HeldRequestsAnswerInOrderWithTheResponseScriptedAtRelease) {
    FakeHttpClient http;
    http.SetHolding(true);
    std::vector<std::string> answers;
    auto record = [&](bool ok, const std::string& body, const std::string& error) {
        answers.push_back(ok ? body : "error: " + error);
    };
    http.Get("http://a", record);
    http.Get("http://b", record);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(http.PendingCount(), 2);

    http.Respond("http://a", {true, "A", ""});
    ASSERT_TRUE(http.ReleaseNext());
    http.ReleaseAll();
    EXPECT_FALSE(http.ReleaseNext());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "A");
    EXPECT_EQ(answers[1].rfind("error: ", 0), 0u) << "unscripted URL must fail";
    EXPECT_EQ(http.Requests(), (std::vector<std::string>{"http://a", "http://b"}));
}

}  // namespace
