// Server frames received per second, for a mix of table and lobby events like the ones a busy
// online table receives: the receive path as the client runs it, from the text of a WebSocket
// message to the event's handler (BM_ReceivePlain, BM_ReceiveEncrypted), and its parts apart
// (the frame text parsed alone, the dispatch of a parsed frame alone).
//
// The receive path starts where the WebSocket hands over a text frame: its UTF-8 bytes made
// into the message text (as QWebSocket does), then our Socket.IO client's own receive step on
// a connected client (the Engine.IO packet, the Socket.IO packet, the event, its handler), the
// session's "res" handler (decryption when encryption is on, the frame parsed) and the
// dispatcher, to the handler of the event code. The client is connected for real, to a small
// Engine.IO endpoint in the process, so that it is in the state it receives in.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AppUI.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "FakeSocketIo.h"
#include "GS.h"
#include "JsonText.h"
#include "Runtime.h"
#include "SocketHandler.h"
#include "SocketIoClient.h"

namespace {

// Built once, on the first call, and shared by reference, so every benchmark cycles through the
// same twelve texts in the same order. The mix holds numbers sent as text ("1843000"), multi-byte
// characters, and ALLIN amounts above 2^53, which a double cannot hold exactly.
const std::vector<std::string>& Frames() {
    static const std::vector<std::string> frames{
        R"({"data":{"status":"success","en":"UTS","message":"","data":{"si":3,"t":10,"cp":[1,0],"mb":500,"ca":250,"ai":false}}})",
        R"({"data":{"status":"success","en":"CALL","message":"","data":{"si":3,"ba":250,"tb":750,"pc":12500,"uc":"1843000","status":"c"}}})",
        R"({"data":{"status":"success","en":"CHECK","message":"","data":{"si":4,"status":"cl"}}})",
        R"({"data":{"status":"success","en":"FOLD","message":"","data":{"si":0,"status":"f"}}})",
        R"({"data":{"status":"success","en":"ALLIN","message":"","data":{"si":1,"ba":9007199254740993,"tb":9007199254740993,"pc":9007199254750000}}})",
        R"({"data":{"status":"success","en":"DEALERPOT","message":"","data":{"pot":[{"amount":12500,"si":[0,1,3,4]}],"cc":["l-1","k-13","f-10"]}}})",
        R"({"data":{"status":"success","en":"COR","message":"","data":{"si":2,"msg":"Nice hand, Zoë! 🃏","un":"Ωmega"}}})",
        R"({"data":{"status":"success","en":"UC","message":"","data":{"chips":"1843000","diamonds":120,"bonus_diamonds":20}}})",
        R"({"data":{"status":"success","en":"SDC","message":"","data":{"cards":{"0":["l-1","c-5"],"1":["f-12","k-2"],"3":["l-9","l-10"]},"dealer":1}}})",
        R"({"data":{"status":"success","en":"WD","message":"","data":{"winners":[{"si":3,"amount":12500,"hand":"Flush","cards":["l-1","l-9","l-10","l-4","l-7"]}]}}})",
        R"({"data":{"status":"success","en":"RTS","message":"","data":{"t":5,"minBlind":50,"maxBlind":100,"bv":100}}})",
        R"({"data":{"status":"success","en":"TUT","message":"","data":{}}})",
    };
    return frames;
}

// A handler that reads its payload the way event handlers do: single keys with defaults.
void ReadSeatEvent(const Json& frame, int64_t* sink) {
    const Json& data = JsonAccess::Child(frame, "data");
    auto si = JsonAccess::RequiredInt(data, "si");
    // A payload without a seat index, such as UC's, adds nothing to the sink.
    if (!si) return;
    *sink += *si + JsonAccess::LONG_ParseAndGetValue(data, "ba", 0) +
             JsonAccess::LONG_ParseAndGetValue(data, "pc", 0) +
             JsonAccess::STRING_ParseAndGetValue(data, "status", "").size();
}

// Handlers for the seat and lobby events of the mix, reading their payloads the way event
// handlers do.
void RegisterMixHandlers(GS& gs, int64_t* sink) {
    for (const char* code : {"UTS", "CALL", "CHECK", "FOLD", "COR", "UC"})
        gs.RegisterHandler(code, [sink](const Json& f) { ReadSeatEvent(f, sink); });
    gs.RegisterHandler("DEALERPOT", [sink](const Json& f) {
        for (const Json& c : JsonAccess::Child(JsonAccess::Child(f, "data"), "cc"))
            *sink += JsonAccess::TextOf(c).size();
    });
}

// Our Socket.IO client, with its receive step open to the benchmark.
class ReceivingClient : public SocketIoClient {
public:
    void Receive(const QString& message) { OnTextMessage(message); }
};

// Just enough of an Engine.IO 4 server to connect a client: the open packet (pings far
// apart), then the namespace's connect answer. Nothing is sent after that.
class Endpoint {
public:
    Endpoint() : server_("dispatch_bench", QWebSocketServer::NonSecureMode) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
            QWebSocket* peer = server_.nextPendingConnection();
            QObject::connect(peer, &QWebSocket::textMessageReceived, [peer](const QString& m) {
                if (m == "40") peer->sendTextMessage(R"(40{"sid":"bench-ns"})");
            });
            peer->sendTextMessage(
                R"(0{"sid":"bench","upgrades":[],"pingInterval":3600000,"pingTimeout":3600000,)"
                R"("maxPayload":1000000})");
        });
    }
    std::string Url() const {
        return "ws://127.0.0.1:" + std::to_string(server_.serverPort()) +
               SocketHandler::kSocketPath;
    }

private:
    QWebSocketServer server_;
};

// The core with its socket session on a connected client of ours.
struct ReceiveApp {
    Runtime rt;
    FakeServices fakes;
    Endpoint endpoint;
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    std::unique_ptr<SocketHandler> session;
    ReceivingClient* client = nullptr;
    int64_t sink = 0;
    std::vector<QByteArray> messages;  // the WebSocket text frames' payloads, as UTF-8
    size_t bytes = 0;                  // of the plain frames, per round of messages

    explicit ReceiveApp(bool encrypt) {
        BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
        settings.debugLog = false;
        settings.encryptionEnabled = encrypt;
        gs = std::make_unique<GS>(fakes.services(), settings);
        ui = std::make_unique<AppUI>(*gs);
        auto owned = std::make_unique<ReceivingClient>();
        client = owned.get();
        session = std::make_unique<SocketHandler>(*gs, std::move(owned));
        RegisterMixHandlers(*gs, &sink);
        for (const std::string& frame : Frames()) {
            bytes += frame.size();
            const std::string text =
                encrypt ? "42[\"res\",{\"data\":\"" + *gs->AESEncrypt(frame) + "\"}]"
                        : "42[\"res\"," + frame + "]";
            messages.push_back(QByteArray::fromStdString(text));
        }
        session->socket->SetUrl(endpoint.Url());
        session->Init();  // the session's handlers, then the connection
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!client->IsConnected() && std::chrono::steady_clock::now() < limit)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // One text frame as the WebSocket delivers it, through the client's receive step.
    void Receive(const QByteArray& utf8) { client->Receive(QString::fromUtf8(utf8)); }
};

void RunReceive(benchmark::State& state, bool encrypt) {
    ReceiveApp app(encrypt);
    if (!app.client->IsConnected()) {
        state.SkipWithError("the client did not connect to the in-process endpoint");
        return;
    }
    const int64_t before = app.sink;
    size_t i = 0;
    for (auto _ : state) app.Receive(app.messages[i++ % app.messages.size()]);
    if (app.sink == before) state.SkipWithError("no frame reached its handler");
    benchmark::DoNotOptimize(app.sink);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * app.bytes / app.messages.size()));
}
void BM_ReceivePlain(benchmark::State& state) {
    RunReceive(state, false);
}
BENCHMARK(BM_ReceivePlain);
void BM_ReceiveEncrypted(benchmark::State& state) {
    RunReceive(state, true);
}
BENCHMARK(BM_ReceiveEncrypted);

// ---- the parts ----

// The plain frame texts parsed, nothing else.
void BM_ParseOnly(benchmark::State& state) {
    const auto& frames = Frames();
    size_t bytes = 0, i = 0;
    for (auto _ : state) {
        const std::string& text = frames[i++ % frames.size()];
        Json frame = Json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(frame);
        bytes += text.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_ParseOnly);

// The same through the client's parser, which stops at a nesting bound.
void BM_ParseBounded(benchmark::State& state) {
    const auto& frames = Frames();
    size_t bytes = 0, i = 0;
    for (auto _ : state) {
        const std::string& text = frames[i++ % frames.size()];
        // Same texts in the same order as BM_ParseOnly, so the two figures differ only by the
        // parser.
        auto frame = JsonText::Parse(text);
        benchmark::DoNotOptimize(frame);
        bytes += text.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_ParseBounded);

// The dispatch alone, on frames parsed beforehand: from GS.OnReceiveData to the handler.
void BM_DispatchOnly(benchmark::State& state) {
    Runtime rt;
    FakeServices fakes;
    GS gs(fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath));
    AppUI ui(gs);
    int64_t sink = 0;
    RegisterMixHandlers(gs, &sink);
    std::vector<Json> parsed;
    for (const auto& t : Frames()) parsed.push_back(Json::parse(t));
    size_t i = 0;
    for (auto _ : state) gs.OnReceiveData(parsed[i++ % parsed.size()]);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchOnly);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Runs after Qt has removed the switches it knows from argv, leaving the rest for the
    // benchmark library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
