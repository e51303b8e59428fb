// The C++ work of one frame at a full nine-seat online table while the server plays hands at
// it: the countdown, the dealer and the blinds, the deal (18 cards flying), every seat's turn
// with its timer ring, chips flying to the bet counters, folds, an all-in, three pot
// collections turning the flop, turn and river, an unmatched bet coming back, and a showdown
// with three winners (their cards turned and highlighted, glows, chips flying to them, the
// leftover to the dealer point) before the reset, hand after hand.
//
//     build/bench/play_frame_bench [HANDS] [RUNS]      (default 3 hands, 3 runs)
//
// The server's frames are scripted and fed in-process as the socket session hands them on:
// the frame's text parsed, then GS::OnReceiveData. Each frame of 1/60 s is timed alone: the
// frames of the server that land before it (parse and dispatch) plus one runtime frame
// (routines, tweens, node updates and whatever the nodes' signals run). Two runs of the same
// hands:
//   - "with the window": the app's window (Main.qml) loaded offscreen, so the views follow
//     the view model inside the frame; the window is then drawn by the software renderer
//     after each frame, and that drawing is timed apart;
//   - "view model only": the same table without any window.
// Each run is reported for all its frames, for the frames after the first hand (every kind
// of view made once already), and for the pots-and-showdown part of the hands after the
// first (from the river's collection to the reset, where most animations overlap); then for
// the frames that handle a server event alone (about 2 % of the frames, and the ones a
// player feels: a card dealt, a turn, a bet), over all hands, after the first and by event
// code; with the slowest frames after the first hand: when in the hand they ran and the
// server frames that landed in them, which points at the work that made them slow.
// Goal: p99 under 1 ms, of all frames and of the frames that handle an event.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppUI.h"
#include "BenchStats.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "GS.h"
#include "JsonText.h"
#include "LobbyScreens.h"
#include "QmlModules.h"
#include "Runtime.h"
#include "SplashUI.h"
#include "TableScreens.h"

namespace {

constexpr int kSeats = 9;
constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kStack = 100000;

// One server frame of the script: when it arrives (seconds from the hand's start), its text
// as the session receives it, and whether it belongs to the pots and showdown.
struct Scripted {
    double at;
    std::string code;
    std::string text;
    bool showdown;
};

std::string Frame(const std::string& code, const Json& data) {
    return Json{{"data", {{"status", "success"}, {"en", code}, {"message", ""}, {"data", data}}}}
        .dump();
}

const char* kSuits = "lcfk";

std::string Code(int card) {
    return std::string(1, kSuits[card % 4]) + "-" + std::to_string(card / 4 % 13 + 1);
}

// "GT": nine players, the local one ("me") on seat 4, no hand running.
std::string TableFrame() {
    Json entries = Json::array();
    for (int si = 0; si < kSeats; ++si) {
        const std::string id = si == 4 ? "me" : "p" + std::to_string(si);
        entries.push_back({{"ui",
                            {{"_id", id},
                             {"un", si == 4 ? "Me" : "Player " + std::to_string(si)},
                             {"si", si},
                             {"chips", kStack},
                             {"diamonds", 0},
                             {"pp", std::to_string(si % 12)}}},
                           {"si", si},
                           {"s", "cl"},
                           {"cbet", 0},
                           {"cards", Json::array()}});
    }
    return Frame("GT", {{"_id", "T9"},
                        {"tm", "free"},
                        {"table_mode", "Online"},
                        {"min_blind", 50},
                        {"max_blind", 100},
                        {"bv", 50},
                        {"ms", kSeats},
                        {"pi", entries},
                        {"end_tournament_time", 0}});
}

// The frames of hand `n` and its length in seconds (the next hand's countdown starts then).
std::vector<Scripted> Hand(int n, double* length) {
    std::vector<Scripted> out;
    double t = 0;
    bool showdown = false;
    auto at = [&](double gap, const std::string& code, const Json& data) {
        t += gap;
        out.push_back({t, code, Frame(code, data), showdown});
    };
    std::vector<int64_t> chips(kSeats, kStack);
    std::vector<bool> in(kSeats, true);
    int64_t pot = 0;
    const int dealer = n % kSeats;
    auto seat = [&](int k) { return (dealer + k) % kSeats; };
    auto bet = [&](int si, int64_t amount, const char* code = "CALL") {
        chips[si] -= amount;
        pot += amount;
        at(0.15, "UTS",
           {{"turnSeatIndex", si},
            {"initbet", amount},
            {"pot", pot},
            {"call", true},
            {"allin", false}});
        at(0.75, code, {{"c", amount}, {"chips", chips[si]}, {"si", si}});
    };

    at(0, "RTS", {{"min_blind", 50}, {"max_blind", 100}, {"RTS", 3}, {"bv", 50}});
    at(3.1, "DEALER", {{"cd", dealer}});
    chips[seat(1)] -= 50;
    chips[seat(2)] -= 100;
    pot = 150;
    at(0.1, "BLIND",
       Json::array({{{"si", seat(1)}, {"chips", chips[seat(1)]}, {"blind", 50}},
                    {{"si", seat(2)}, {"chips", chips[seat(2)]}, {"blind", 100}}}));
    Json hands = Json::array();
    for (int si = 0; si < kSeats; ++si)
        hands.push_back(
            {{"si", si}, {"cards", Json::array({Code(n * 7 + 2 * si), Code(n * 7 + 2 * si + 1)})}});
    Json pile = Json::array();
    for (int k = 0; k < 5; ++k) pile.push_back(Code(n * 7 + 2 * kSeats + k));
    at(0.2, "SDC", {{"s", hands}, {"pile", pile}});
    t += 2.8;  // the deal: 18 cards 0.1 s apart, then a second's pause

    // Before the flop every seat calls the big blind (the small blind completes it).
    for (int k = 3; k < kSeats + 3; ++k) {
        const int si = seat(k);
        if (k == kSeats + 2) {
            at(0.15, "UTS",
               {{"turnSeatIndex", si},
                {"initbet", 0},
                {"pot", pot},
                {"call", false},
                {"allin", false}});
            at(0.75, "CHECK", {{"si", si}});
        } else {
            bet(si, k == kSeats + 1 ? 50 : 100);
        }
    }
    at(0.3, "DEALERPOT", {{"pot", pot}, {"dealerflip", Json::array({0, 1, 2})}});
    t += 1.8;
    // The flop: two seats fold, the others bet 200 each.
    for (int k = 1; k <= kSeats; ++k) {
        const int si = seat(k);
        if (k == 3 || k == 6) {
            in[si] = false;
            at(0.15, "UTS",
               {{"turnSeatIndex", si},
                {"initbet", 200},
                {"pot", pot},
                {"call", true},
                {"allin", false}});
            at(0.75, "FOLD", {{"si", si}});
        } else {
            bet(si, 200);
        }
    }
    at(0.3, "DEALERPOT", {{"pot", pot}, {"dealerflip", Json::array({3})}});
    t += 1.8;
    // The turn: one seat goes all in with 5000, four call it, two fold.
    int callers = 0;
    for (int k = 1; k <= kSeats; ++k) {
        const int si = seat(k);
        if (!in[si]) continue;
        if (callers == 0) {
            bet(si, 5000, "ALLIN");
        } else if (callers <= 4) {
            bet(si, 5000);
        } else {
            in[si] = false;
            at(0.15, "UTS",
               {{"turnSeatIndex", si},
                {"initbet", 5000},
                {"pot", pot},
                {"call", true},
                {"allin", false}});
            at(0.75, "FOLD", {{"si", si}});
        }
        ++callers;
    }
    // The river: the all-in seat's last caller put in 1000 more, handed back with the
    // collection; then the winners.
    showdown = true;
    std::vector<int> left;
    for (int k = 1; k <= kSeats; ++k)
        if (in[seat(k)]) left.push_back(seat(k));
    bet(left.back(), 1000);
    at(0.3, "DEALERPOT", {{"pot", pot - 1000}, {"dealerflip", Json::array({4})}});
    at(0.1, "ADJUSTPOT",
       Json::array({{{"si", left.back()}, {"userbet", 1000}, {"pot", pot - 1000}}}));
    pot -= 1000;
    Json winners = Json::array();
    const int64_t share = pot / 4;
    for (size_t i = 0; i < left.size(); ++i) {
        const int si = left[i];
        const bool won = i < 3;
        winners.push_back({{"si", si},
                           {"w", won ? "true" : "false"},
                           {"win", won ? share : 0},
                           {"status", won ? "Two Pair" : ""},
                           {"player_hand", Json::array({Code(n * 7 + 2 * si)})},
                           {"table_hand", Json::array({pile[0], pile[3]})}});
    }
    at(0.6, "WD", {{"pi", winners}});
    // The showdown: 2.5 s, three winners 3 s apart, the leftover's second; then a pause.
    *length = t + 2.5 + 3 * 3 + 1 + 1.5;
    return out;
}

// The client's core with the lobby and the online table's screens, on fake services and the
// virtual clock, optionally with the app's window loaded offscreen.
class PlayApp {
public:
    explicit PlayApp(bool window) : drive_(rt_, kFrame) {
        gs_ = std::make_unique<GS>(fakes_.services(),
                                   BuildSettings::Load(BuildSettings::kDefaultPath));
        gs_->ShuffleCardAssign();
        gs_->sendData = [](const Json&) {};
        gs_->myProfile.Modify([](PlayerDetail& me) {
            me._id = "me";
            me.username = "Me";
            me.userchips = kStack;
        });
        ScreenMakers makers;
        AddLobbyScreens(makers);
        AddTableScreens(makers);
        ui_ = std::make_unique<AppUI>(*gs_, makers);
        drive_.Run(SplashUI::EndTime(SplashUI::Instance()->IconsList.size()) + 3);
        if (!window) return;
        engine_ = std::make_unique<QQmlApplicationEngine>();
        QmlModules::Configure(*engine_);
        QmlModules::LoadFonts();
        engine_->setInitialProperties(
            {{"app", QVariant::fromValue<QObject*>(ui_.get())}, {"width", 1280}, {"height", 720}});
        engine_->load(QUrl("qrc:/Quillora/Core/Main.qml"));
        if (!engine_->rootObjects().isEmpty())
            window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
        QCoreApplication::processEvents();
    }
    ~PlayApp() {
        engine_.reset();
        ui_.reset();
        gs_.reset();
    }

    QQuickWindow* window() const { return window_; }
    UIState state() const { return gs_->currentState; }
    // A server frame as the session hands it on.
    void Receive(const std::string& text) {
        if (std::optional<Json> frame = JsonText::Parse(text)) gs_->OnReceiveData(*frame);
    }
    void Frame() { drive_.Frames(1); }
    static void Events() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    Runtime rt_;
    VirtualFrameDriver drive_;
    FakeServices fakes_;
    std::unique_ptr<GS> gs_;
    std::unique_ptr<AppUI> ui_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

// A frame of a hand after the first: when it ran and what the server sent in it.
struct Slow {
    double us;
    int hand;
    double at;
    std::string codes;
};

struct Frames {
    std::vector<double> frameUs, laterUs, showdownUs, drawMs;
    // The frames in which at least one server frame was handled.
    std::vector<double> eventUs, laterEventUs;
    // The same by event code (a frame with several events counts for each of its codes).
    std::map<std::string, std::vector<double>> byCode;
    std::vector<Slow> slowest;  // the slowest frames after the first hand, slowest first
    size_t serverFrames = 0;
};

constexpr size_t kSlowest = 8;

double MicrosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

Frames Play(int hands, bool window) {
    Frames out;
    PlayApp app(window);
    if (window && !app.window()) {
        std::fprintf(stderr, "play_frame_bench: the window did not load\n");
        std::exit(1);
    }
    if (window) app.window()->grabWindow();  // the window's own first frame
    app.Receive(TableFrame());
    app.Frame();
    if (app.state() != UIState::Play) {
        std::fprintf(stderr, "play_frame_bench: the table did not open\n");
        std::exit(1);
    }
    for (int n = 0; n < hands; ++n) {
        double length = 0;
        const std::vector<Scripted> script = Hand(n, &length);
        size_t next = 0;
        const long frames = long(length / kFrame) + 1;
        for (long f = 0; f < frames; ++f) {
            const double now = f * kFrame;
            bool showdown = next > 0 && script[next - 1].showdown;
            const size_t first = next;
            const auto start = std::chrono::steady_clock::now();
            for (; next < script.size() && script[next].at <= now; ++next) {
                app.Receive(script[next].text);
                showdown = script[next].showdown;
            }
            app.Frame();
            const double us = MicrosSince(start);
            out.serverFrames += next - first;
            out.frameUs.push_back(us);
            if (next > first) {
                out.eventUs.push_back(us);
                if (n > 0) out.laterEventUs.push_back(us);
                std::set<std::string> codes;
                for (size_t i = first; i < next; ++i) codes.insert(script[i].code);
                for (const std::string& code : codes) out.byCode[code].push_back(us);
            }
            if (n > 0) {
                out.laterUs.push_back(us);
                // The server frames of this frame, or how long ago the last one came.
                std::string codes;
                for (size_t i = first; i < next; ++i)
                    codes += (codes.empty() ? "" : " ") + script[i].code;
                if (codes.empty() && next > 0) {
                    char ago[64];
                    std::snprintf(ago, sizeof ago, "%.2f s after %s", now - script[next - 1].at,
                                  script[next - 1].code.c_str());
                    codes = ago;
                }
                out.slowest.push_back({us, n, now, codes});
                std::sort(out.slowest.begin(), out.slowest.end(),
                          [](const Slow& a, const Slow& b) { return a.us > b.us; });
                if (out.slowest.size() > kSlowest) out.slowest.pop_back();
            }
            if (n > 0 && showdown) out.showdownUs.push_back(us);
            if (window) {
                const auto drawStart = std::chrono::steady_clock::now();
                app.window()->grabWindow();
                out.drawMs.push_back(MicrosSince(drawStart) / 1000);
            }
            app.Events();
        }
    }
    return out;
}

void Line(const char* label, const std::vector<double>& us) {
    using bench::Percentile;
    if (us.empty()) return;
    std::printf("  %-18s p50 %8.1f us   p99 %8.1f us   p99.9 %8.1f us   max %8.1f us   (%zu)\n",
                label, Percentile(us, 0.5), Percentile(us, 0.99), Percentile(us, 0.999),
                Percentile(us, 1), us.size());
}

// The frames of several runs together; the slowest frames of all of them.
Frames Pool(const std::vector<Frames>& runs) {
    Frames all;
    auto add = [](std::vector<double>& to, const std::vector<double>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    for (const Frames& f : runs) {
        add(all.frameUs, f.frameUs);
        add(all.laterUs, f.laterUs);
        add(all.showdownUs, f.showdownUs);
        add(all.drawMs, f.drawMs);
        add(all.eventUs, f.eventUs);
        add(all.laterEventUs, f.laterEventUs);
        for (const auto& [code, us] : f.byCode) add(all.byCode[code], us);
        all.slowest.insert(all.slowest.end(), f.slowest.begin(), f.slowest.end());
        all.serverFrames += f.serverFrames;
    }
    std::sort(all.slowest.begin(), all.slowest.end(),
              [](const Slow& a, const Slow& b) { return a.us > b.us; });
    if (all.slowest.size() > kSlowest) all.slowest.resize(kSlowest);
    return all;
}

void Report(const char* title, int hands, const std::vector<Frames>& runs) {
    const Frames f = Pool(runs);
    std::printf("%s: %zu runs of %d hands, %zu frames, %zu server frames\n", title, runs.size(),
                hands, f.frameUs.size(), f.serverFrames);
    Line("frame (C++)", f.frameUs);
    Line("after the first", f.laterUs);
    Line("pots and showdown", f.showdownUs);
    Line("with an event", f.eventUs);
    Line("  after the first", f.laterEventUs);
    std::vector<double> perRun;
    for (const Frames& run : runs) perRun.push_back(bench::Percentile(run.eventUs, 0.99));
    const bench::Spread spread = bench::Of(perRun);
    std::printf(
        "  with an event, p99 of each run: lowest %.1f us, median %.1f us, highest %.1f us\n",
        spread.min, spread.median, spread.max);
    std::printf("  by event, p99 (frames):");
    for (const auto& [code, us] : f.byCode)
        std::printf(" %s %.0f us (%zu)", code.c_str(), bench::Percentile(us, 0.99), us.size());
    std::printf("\n");
    std::printf("  slowest after the first:");
    for (const Slow& slow : f.slowest)
        std::printf(" %.0f us (hand %d at %.2f s%s%s)", slow.us, slow.hand + 1, slow.at,
                    slow.codes.empty() ? "" : ": ", slow.codes.c_str());
    std::printf("\n");
    if (!f.drawMs.empty())
        std::printf("  drawn (software)   p50 %8.2f ms   p99 %8.2f ms   max %8.2f ms\n",
                    bench::Percentile(f.drawMs, 0.5), bench::Percentile(f.drawMs, 0.99),
                    bench::Percentile(f.drawMs, 1));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    const int hands = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::printf("online table, %d seats, scripted server frames, 1/60 s frames\n", kSeats);
    std::vector<Frames> withWindow, viewModel;
    for (int r = 0; r < runs; ++r) {
        withWindow.push_back(Play(hands, true));
        viewModel.push_back(Play(hands, false));
    }
    Report("with the window", hands, withWindow);
    Report("view model only", hands, viewModel);
    std::fflush(stdout);
    return 0;
}
