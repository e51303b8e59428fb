// Server frames parsed and dispatched per second, for a mix of table and lobby events
// like the ones a busy online table receives.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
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
#include "SocketIoPacket.h"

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

// The core as the app builds it, with handlers for the seat and lobby events of the mix.
struct BenchApp {
    Runtime rt;
    FakeServices fakes;
    // Declaration order matters: gs is built from the fakes and ui from gs, and they are destroyed
    // in reverse. The handlers capture `this`, so the object has to stay where it was built.
    GS gs{fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath)};
    AppUI ui{gs};
    int64_t sink = 0;

    BenchApp() {
        for (const char* code : {"UTS", "CALL", "CHECK", "FOLD", "COR", "UC"})
            gs.RegisterHandler(code, [this](const Json& f) { ReadSeatEvent(f, &sink); });
        gs.RegisterHandler("DEALERPOT", [this](const Json& f) {
            // Adds the length of each card's text: "l-1", "k-13" and "f-10" make 3 + 4 + 4 = 11.
            for (const Json& c : JsonAccess::Child(JsonAccess::Child(f, "data"), "cc"))
                sink += JsonAccess::TextOf(c).size();
        });
    }
};

void BM_ParseAndDispatch(benchmark::State& state) {
    BenchApp app;
    const auto& frames = Frames();
    size_t bytes = 0, i = 0;
    for (auto _ : state) {
        // Taking the frames in turn gives each event the same share of the run; the texts differ
        // in length, so the bytes are summed as they are used.
        const std::string& text = frames[i++ % frames.size()];
        Json frame = Json::parse(text, nullptr, false);
        app.gs.OnReceiveData(frame);
        bytes += text.size();
    }
    // Using the sum keeps the compiler from dropping the handlers' reads as work without a result.
    benchmark::DoNotOptimize(app.sink);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_ParseAndDispatch);

// The dispatch alone, on frames parsed beforehand.
void BM_DispatchOnly(benchmark::State& state) {
    BenchApp app;
    std::vector<Json> parsed;
    // Parsing happens before the timed loop, so the gap between this figure and
    // BM_ParseAndDispatch is roughly the cost of parsing.
    for (const auto& t : Frames()) parsed.push_back(Json::parse(t));
    size_t i = 0;
    for (auto _ : state) app.gs.OnReceiveData(parsed[i++ % parsed.size()]);
    benchmark::DoNotOptimize(app.sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchOnly);

// The receive path as the client runs it: the Socket.IO event packet text of a "res"
// (42["res",...]) decoded, decrypted when encryption is on, parsed and dispatched.
struct ReceiveApp {
    Runtime rt;
    FakeServices fakes;
    // Held by pointers because the settings must be changed before gs is built. The session and ui
    // are given a reference to gs, and declaring them after it makes them go first on destruction.
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    std::unique_ptr<SocketHandler> session;
    int64_t sink = 0;
    std::vector<std::string> packets;
    size_t bytes = 0;  // of the plain frames, per round of packets

    explicit ReceiveApp(bool encrypt) {
        BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
        // Both switches are set here whatever the settings file says, so the plain and encrypted
        // runs differ in encryption alone.
        settings.debugLog = false;
        settings.encryptionEnabled = encrypt;
        gs = std::make_unique<GS>(fakes.services(), settings);
        ui = std::make_unique<AppUI>(*gs);
        session = std::make_unique<SocketHandler>(*gs, std::make_unique<FakeSocketIo>());
        for (const char* code : {"UTS", "CALL", "CHECK", "FOLD", "COR", "UC"})
            gs->RegisterHandler(code, [this](const Json& f) { ReadSeatEvent(f, &sink); });
        gs->RegisterHandler("DEALERPOT", [this](const Json& f) {
            for (const Json& c : JsonAccess::Child(JsonAccess::Child(f, "data"), "cc"))
                sink += JsonAccess::TextOf(c).size();
        });
        for (const std::string& frame : Frames()) {
            bytes += frame.size();
            if (!encrypt) {
                // The 4 marks an Engine.IO message and the 2 a Socket.IO event; the frame itself,
                // with its outer "data", is the event's argument.
                packets.push_back("42[\"res\"," + frame + "]");
                continue;
            }
            // The whole frame text is encrypted and becomes the string under a new "data" key. It
            // is inserted without escaping, so the encrypted text must contain no quote or
            // backslash. This happens in the constructor, outside the timed loop.
            packets.push_back("42[\"res\",{\"data\":\"" + *gs->AESEncrypt(frame) + "\"}]");
        }
    }

    // What SocketIoClient does with a text message, then the session's "res" handler.
    void Receive(std::string_view text) {
        const auto engine = SocketIoPacket::DecodeEngine(text);
        const auto packet = SocketIoPacket::DecodePacket(engine->data);
        const auto event = SocketIoPacket::DecodeEvent(packet->json);
        session->TestResponse(event->payload);
    }
};

// The denominator of the two below: the plain frame texts parsed, nothing else.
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

void RunReceive(benchmark::State& state, bool encrypt) {
    ReceiveApp app(encrypt);
    size_t i = 0;
    for (auto _ : state) app.Receive(app.packets[i++ % app.packets.size()]);
    benchmark::DoNotOptimize(app.sink);
    state.SetItemsProcessed(state.iterations());
    // Average plain size times iterations, multiplied before dividing so that rounding happens
    // once: with 1000 bytes in 12 packets, 24 iterations give 2000, where dividing first would
    // give 83 * 24 = 1992. Plain bytes are counted in both modes, which keeps their rates
    // comparable.
    state.SetBytesProcessed(int64_t(state.iterations() * app.bytes / app.packets.size()));
}
void BM_ReceivePlain(benchmark::State& state) {
    RunReceive(state, false);
}
BENCHMARK(BM_ReceivePlain);
void BM_ReceiveEncrypted(benchmark::State& state) {
    RunReceive(state, true);
}
BENCHMARK(BM_ReceiveEncrypted);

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
