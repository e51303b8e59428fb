// quillora: the poker client. See --help for the switches.
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "AlertUI.h"
#include "AppUI.h"
#include "Automation.h"
#include "BetSelectionOffline.h"
#include "BootPopup.h"
#include "BuildSettings.h"
#include "DashboardUI.h"
#include "DesktopPushService.h"
#include "EarlyPictures.h"
#include "FastForward.h"
#include "GS.h"
#include "HelpUI.h"
#include "ListDemoUI.h"
#include "LobbyScreens.h"
#include "MailLoginUI.h"
#include "OfflinePlayUI.h"
#include "PracticeScreens.h"
#include "QmlModules.h"
#include "Runtime.h"
#include "RuntimeDeadlines.h"
#include "ScreenUI.h"
#include "SelectModePopup.h"
#include "Services.h"
#include "SocketHandler.h"
#include "SocketIoClient.h"
#include "SplashUI.h"
#include "StdioChannel.h"
#include "TableReplay.h"
#include "TableScreens.h"
#include "Testingpopup.h"
#include "TlsNetworkAccessManager.h"
#include "TlsPolicy.h"

namespace {

// The Socket.IO client as the build settings describe it, trusting as `tls` says.
std::unique_ptr<SocketIoClient> MakeSocketClient(const SocketSettings& settings,
                                                 std::shared_ptr<const TlsPolicy> tls) {
    SocketIoClient::Options options;
    options.maxIncomingBytes = settings.maxIncomingBytes;
    options.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    options.tls = std::move(tls);
    return std::make_unique<SocketIoClient>(options);
}

// The push service of the configured server type.
std::unique_ptr<DesktopPushService> MakePushService(const SocketSettings& settings,
                                                    const std::string& deviceId,
                                                    std::shared_ptr<const TlsPolicy> tls) {
    DesktopPushService::Options options;
    options.address = settings.pushServers.at(settings.serverType);
    options.deviceId = deviceId;
    options.idleSeconds = settings.pushIdleSeconds;
    options.tls = std::move(tls);
    return std::make_unique<DesktopPushService>(std::move(options));
}

// The one TLS policy of every connection: the system's store plus the configured CA
// files. A file that cannot be read is reported and left out: servers are then
// verified without it.
std::shared_ptr<const TlsPolicy> MakeTlsPolicy(const SocketSettings& settings) {
    std::vector<std::string> problems;
    auto authorities = TlsPolicy::ReadAuthorities(settings.caCertificates, &problems);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "quillora: %s\n", problem.c_str());
    return std::make_shared<const TlsPolicy>(authorities);
}

// QML loads nothing from the network by design; should it ever, it is trusted the same way.
class TlsNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit TlsNetworkFactory(std::shared_ptr<const TlsPolicy> tls) : tls_(std::move(tls)) {}
    QNetworkAccessManager* create(QObject* parent) override {
        return new TlsNetworkAccessManager(tls_, parent);
    }

private:
    std::shared_ptr<const TlsPolicy> tls_;
};

// The device back key (Escape on desktop), handed to the runtime's input latch.
class BackKeyFilter : public QObject {
public:
    explicit BackKeyFilter(Runtime& rt) : rt_(rt) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() &&
                (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back)) {
                rt_.input().PressBack();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Runtime& rt_;
};

// Opens the dashboard with one of its popups: the mode popup, or the stake popup of a mode.
// The stake popup waits for the server's configuration (its seat counts), 3 s at most.
bool ShowLobbyPopup(GS& gs, AppUI& ui, const QString& name) {
    if (name == "mail") {  // as the profile's e-mail button opens it
        GS::OpenScreenUI("Dashboard");
        Instantiate<MailLoginUI>(ui.dashboard);
        return true;
    }
    const struct {
        const char* name;
        PlayMode mode;
        TableMode currency;
    } kPopups[] = {
        {"mode", PlayMode::Online, TableMode::Chips},
        {"chips", PlayMode::Online, TableMode::Chips},
        {"diamonds", PlayMode::Online, TableMode::Diamonds},
        {"private", PlayMode::Private, TableMode::Diamonds},
        {"practice", PlayMode::Offline, TableMode::Chips},
        {"comeplay", PlayMode::ComePlay, TableMode::Diamonds},
    };
    if (name == "setting") {
        GS::OpenScreenUI("Dashboard");
        DashboardUI::Inst().OpenPopup("setting");
        return true;
    }
    // The help, turned to page N by "helpN" once it has faded in.
    if (name.startsWith("help")) {
        bool isNumber = true;
        const int turns = name == "help" ? 0 : name.mid(4).toInt(&isNumber);
        if (!isNumber || turns < 0) return false;
        GS::OpenScreenUI("Dashboard");
        DashboardUI::Inst().OpenPopup("info");
        auto* help = qobject_cast<HelpUI*>(DashboardUI::Inst().dynamicChildren().back());
        if (!help) return false;
        auto turn = [](HelpUI* help, int turns) -> Routine {
            co_await WaitUntil([help] { return !help->isAnim; });
            for (int i = 0; i < turns; ++i) help->Turn(1);
        };
        help->StartRoutine(turn(help, turns));
        return true;
    }
    for (const auto& popup : kPopups) {
        if (name != popup.name) continue;
        GS::OpenScreenUI("Dashboard");
        gs.playMode = popup.mode;
        gs.playType = popup.currency;
        if (name == "mode") {
            if (!SelectModePopup::Inst()) Instantiate<SelectModePopup>(ui.dashboard);
            SelectModePopup::Inst()->OpenUI();
            return true;
        }
        auto open = [](GS& gs, Node* dashboard) -> Routine {
            const double until = Runtime::Current().clock().realTime() + 3;
            co_await WaitUntil(
                [&gs, until] {
                    return gs._config || Runtime::Current().clock().realTime() >= until;
                },
                0.05);
            Instantiate<BootPopup>(dashboard);
        };
        gs.StartRoutine(open(gs, ui.dashboard));
        return true;
    }
    return false;
}

// Opens the practice table with `seats` seats and, when `at` is positive, plays it on virtual
// time up to that moment, the local player checking or calling at each turn, then on to the
// next moment `until` names ("turn": the local player's options are shown; "bet": the same
// with the bet selector open; "showdown": the winner is named), so that a screenshot shows the
// table at once.
void ShowPracticeTable(GS& gs, Runtime& runtime, int seats, double at, const QString& until) {
    gs.offlineMaxSeat = seats;
    gs.ShuffleCardAssign();  // the deck with its pictures, before the start builds it
    // The splash's way to the login stays shut: the table is what is looked at.
    if (SplashUI* splash = SplashUI::Instance()) splash->CancelInvoke("OpenLogin");
    GS::OpenScreenUI("OfflinePlay");
    if (at <= 0 && until.isEmpty()) return;
    VirtualFrameDriver drive(runtime);
    OfflinePlayUI& table = OfflinePlayUI::Inst();
    const auto reached = [&table, &until] {
        if (until == "turn") return table.btnFold->active();
        if (until == "bet") return table.betSelection->shown();
        if (until == "showdown") return table.WinnerLblObj->active();
        return true;
    };
    constexpr double kStep = 0.1, kLongest = 300;
    for (double t = 0; t < at + kLongest; t += kStep) {
        if (t >= at && reached()) break;
        drive.Advance(kStep);
        if (!table.engine().userTurn()) continue;
        if (t + kStep >= at && (until == "turn" || until == "bet")) {
            if (until == "bet" && table.btnBet->active()) table.OnPlayOptionClick("raise");
            continue;
        }
        if (table.btnCall->active())
            table.OnPlayOptionClick("callany");
        else if (table.btnCheck->active())
            table.OnPlayOptionClick("check");
    }
    // The moment settles: flips and flights of that step end.
    drive.Advance(until == "showdown" ? 1.0 : 0.5);
}

// Plays a recording of the online table's server frames (tools/gameserver/record.js) on
// virtual time up to `at` seconds in (the whole of it when `at` is negative), so that a
// screenshot shows the table at that moment. Nothing is sent anywhere.
bool ShowTableReplay(GS& gs, Runtime& runtime, const QString& path, double at) {
    std::string error;
    auto frames = TableReplay::Load(path.toStdString(), &error);
    if (!frames) {
        std::fprintf(stderr, "quillora: --table-replay: %s\n", error.c_str());
        return false;
    }
    gs.ShuffleCardAssign();  // the deck with its pictures, before the first deal
    if (SplashUI* splash = SplashUI::Instance()) splash->CancelInvoke("OpenLogin");
    VirtualFrameDriver drive(runtime);
    TableReplay replay(gs, std::move(*frames));
    replay.PlayTo(drive, at < 0 ? replay.duration() : at);
    return true;
}

// Whether nothing could or need show a window: --offscreen, a run that only prints (help,
// version), or a desktop session without a display when no platform is named.
bool WantsOffscreen(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* printing :
             {"--offscreen", "--help", "--help-all", "-h", "-?", "--version", "-v"})
            if (qstrcmp(argv[i], printing) == 0) return true;
    }
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// The process's resident memory (VmRSS) in kB, -1 where it cannot be read.
long ResidentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toLong();
    return -1;
}

// Joins a thread of the start when main returns, whichever way it returns.
struct JoinedThread {
    std::thread& thread;
    ~JoinedThread() {
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The headless practice table runs before (and without) any window, GS or network.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--fast-forward") == 0) return FastForwardMain(argc, argv);

    // The platform must be chosen before the application object exists.
    if (WantsOffscreen(argc, argv)) qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName("Quillora");
    QGuiApplication::setApplicationName("quillora");
    QGuiApplication::setApplicationVersion(QUILLORA_VERSION);
    AppFrameDriver::PaceWindowFrames();

    QCommandLineParser parser;
    parser.setApplicationDescription("Quillora Poker, the Texas Hold'em client.");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption configOpt("config", "Build settings file (default: the built-in one).",
                                 "PATH");
    QCommandLineOption screenOpt(
        "screen", "Open this screen after start (splash, Login, Dashboard, Play, OfflinePlay).",
        "NAME");
    QCommandLineOption shotOpt("screenshot", "Write the window to this PNG file, then quit.",
                               "PATH");
    QCommandLineOption afterOpt("after", "Seconds to wait before the screenshot (default 2).",
                                "SECONDS", "2");
    QCommandLineOption offscreenOpt(
        "offscreen", "Run without a window system (same as QT_QPA_PLATFORM=offscreen).");
    QCommandLineOption alertOpt(
        "alert", "Show an alert with this message after start (for reviewing the dialog).",
        "MESSAGE");
    QCommandLineOption chooserOpt(
        "chooser", "Show the server chooser after start (for reviewing the dialog).");
    QCommandLineOption popupOpt(
        "popup",
        "Show a lobby popup on the dashboard after start (for reviewing "
        "it): mode, chips, diamonds, private, practice, comeplay, mail, setting, "
        "or help (helpN: at page N).",
        "NAME");
    QCommandLineOption listDemoOpt(
        "list-demo", "Show the list demo with this many rows (for reviewing lists).", "ROWS");
    QCommandLineOption sizeOpt("size", "Window size in pixels (default 1280x720).", "WIDTHxHEIGHT");
    QCommandLineOption settingsOpt("settings",
                                   "Stored settings file (default: the user's settings).", "PATH");
    QCommandLineOption debugLogOpt(
        "debug-log", "Log every frame sent and received (the build setting debugLog, turned on).");
    QCommandLineOption firstFrameOpt(
        "quit-after-first-frame",
        "Print \"first frame\" and the resident memory then when the first frame is drawn, "
        "then quit (to time the start).");
    QCommandLineOption fastForwardOpt(
        "fast-forward",
        "Play practice hands headless and write their history, one JSON line a hand: "
        "[--seats 2..9] [--hands N] [--seed N] [--policy fold|check|call|raise|random] "
        "[--out FILE] (default stdout).");
    QCommandLineOption automationOpt(
        "automation",
        "Answer automation requests, one JSON object a line, on stdin and stdout (for tests); "
        "the client quits when stdin closes.");
    QCommandLineOption practiceOpt(
        "practice", "Open the practice table with this many seats (3, 5 or 9) after start.",
        "SEATS");
    QCommandLineOption seedOpt("seed", "Seed of the random source (default: from the device).",
                               "NUMBER");
    QCommandLineOption atOpt("at",
                             "With --practice: play the table this many seconds at once "
                             "(the local player checks or calls) before showing it. With "
                             "--table-replay: play the recording this far (default: all of it).",
                             "SECONDS", "0");
    QCommandLineOption tableReplayOpt(
        "table-replay",
        "Play this recording of an online table's server frames (one {\"at\", \"frame\"} "
        "a line) before showing the table; no connection is made.",
        "FILE");
    QCommandLineOption untilOpt("until",
                                "With --practice: then play on to the local player's next turn "
                                "(turn), the same with the bet selector open (bet) or to the "
                                "next showdown (showdown).",
                                "MOMENT");
    parser.addOptions({configOpt,   screenOpt,   shotOpt,       afterOpt,       offscreenOpt,
                       alertOpt,    chooserOpt,  popupOpt,      listDemoOpt,    sizeOpt,
                       settingsOpt, debugLogOpt, firstFrameOpt, fastForwardOpt, automationOpt,
                       practiceOpt, seedOpt,     atOpt,         untilOpt,       tableReplayOpt});
    parser.process(app);  // --help and --version end here
    // The splash's pictures decode beside the rest of the start (the first frame shows them);
    // whichever way main returns, their decode has ended first.
    EarlyPictures::Start({SplashUI::kBackground, SplashUI::kLogo});
    struct EarlyPicturesForgotten {
        ~EarlyPicturesForgotten() { EarlyPictures::Forget(); }
    } earlyPicturesForgotten;

    QSize windowSize(1280, 720);
    if (parser.isSet(sizeOpt)) {
        const QStringList parts = parser.value(sizeOpt).split('x');
        bool wOk = false, hOk = false;
        const int w = parts.size() == 2 ? parts[0].toInt(&wOk) : 0;
        const int h = parts.size() == 2 ? parts[1].toInt(&hOk) : 0;
        if (!wOk || !hOk || w < 64 || h < 64 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "quillora: --size wants WIDTHxHEIGHT, e.g. 2400x1080\n");
            return 2;
        }
        windowSize = QSize(w, h);
    }

    // The bundled font is registered beside the rest of the start; it is done before any QML
    // is loaded (the first registration reads the system's font configuration).
    std::thread fonts([] { QmlModules::RegisterFonts(); });
    JoinedThread fontsJoined{fonts};

    BuildSettings settings;
    try {
        settings =
            BuildSettings::Load(parser.isSet(configOpt) ? parser.value(configOpt).toStdString()
                                                        : BuildSettings::kDefaultPath);
    } catch (const BuildSettingsError& e) {
        std::fprintf(stderr, "quillora: %s\n", e.what());
        return 2;
    }
    if (parser.isSet(debugLogOpt)) settings.debugLog = true;

    // The system's trust store takes some 140 ms and 5 MB to read: it is read on a thread of
    // its own once the first frame is shown (below), so the first TLS request finds it done or
    // nearly so and the first frame waits for none of it.
    std::thread trustStore;
    JoinedThread trustStoreJoined{trustStore};

    Runtime runtime;
    DesktopServicesOptions options;
    options.settingsFile = parser.value(settingsOpt);
    // A replay logs in as the recorded player: the user's stored login stays untouched.
    const bool replaying = parser.isSet(tableReplayOpt);
    QTemporaryDir replaySettings;
    if (replaying && options.settingsFile.isEmpty())
        options.settingsFile = replaySettings.filePath("settings.json");
    options.appVersion = QUILLORA_VERSION;
    options.tls = MakeTlsPolicy(settings.socket);
    options.deadlines = std::make_shared<RuntimeDeadlines>();
    options.signInWaitSeconds = settings.signIn.waitSeconds;
    Services services = MakeDesktopServices(options);
    services.push = MakePushService(settings.socket, services.device->DeviceId(), options.tls);
    GS gs(services, std::move(settings));
    SocketHandler session(gs, MakeSocketClient(gs.settings.socket, options.tls));
    ScreenMakers screens;
    AddLobbyScreens(screens);
    AddPracticeScreens(screens);
    AddTableScreens(screens);
    if (parser.isSet(seedOpt)) gs.random = Random(parser.value(seedOpt).toULongLong());
    AppUI ui(gs, screens);

    TlsNetworkFactory network(options.tls);
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&network);
    QmlModules::Configure(engine);
    fonts.join();
    QmlModules::LoadFonts();
    // The window is shown at its size: no resize follows its first frame.
    engine.setInitialProperties({{"app", QVariant::fromValue<QObject*>(&ui)},
                                 {"width", windowSize.width()},
                                 {"height", windowSize.height()}});
    engine.load(QUrl("qrc:/Quillora/Core/Main.qml"));
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "quillora: the window could not be created\n");
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());

    // The practice table is played on virtual time before the frames begin, so that the
    // app's clock starts from the moment it was played to.
    if (parser.isSet(practiceOpt)) {
        const int seats = parser.value(practiceOpt).toInt();
        if (seats != 3 && seats != 5 && seats != 9) {
            std::fprintf(stderr, "quillora: --practice wants 3, 5 or 9 seats\n");
            return 2;
        }
        const QString until = parser.value(untilOpt);
        if (!until.isEmpty() && until != "turn" && until != "bet" && until != "showdown") {
            std::fprintf(stderr, "quillora: --until wants turn, bet or showdown\n");
            return 2;
        }
        ShowPracticeTable(gs, runtime, seats, parser.value(atOpt).toDouble(), until);
    }
    if (replaying && !ShowTableReplay(gs, runtime, parser.value(tableReplayOpt),
                                      parser.isSet(atOpt) ? parser.value(atOpt).toDouble() : -1))
        return 2;
    BackKeyFilter backKey(runtime);
    app.installEventFilter(&backKey);
    AppFrameDriver driver(runtime, window);
    driver.start();

    // Early pictures that the first frame did not show (a start on another screen) go.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app, [] { EarlyPictures::Forget(); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The network starts once the window shows its first frame: nothing of it is needed to
    // draw, and the trust store, the reachability backend and the first requests then cost
    // the start nothing.
    if (!replaying)
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [&gs, &session, &trustStore] {
                trustStore = std::thread([] { TlsPolicy::SystemAuthorities(); });
                gs.Start();
                session.Start();
            },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The splash shows itself at start; a requested screen the router does not know is
    // refused with a warning and the splash stays.
    if (!parser.isSet(practiceOpt) && !replaying) GS::OpenScreenUI("splash");
    if (parser.isSet(screenOpt)) GS::OpenScreenUI(parser.value(screenOpt).toStdString());
    if (parser.isSet(listDemoOpt))
        Instantiate<ListDemoUI>(gs.screensLayer, std::max(0, parser.value(listDemoOpt).toInt()));
    if (parser.isSet(alertOpt)) {
        auto* alert = Instantiate<AlertUI>(gs.screensLayer);
        alert->ShowButton(0);
        alert->ShowButton(2);
        alert->Init("Alert", parser.value(alertOpt).toStdString());
    }
    if (parser.isSet(chooserOpt)) Instantiate<Testingpopup>(gs.screensLayer, session);
    if (parser.isSet(popupOpt) && !ShowLobbyPopup(gs, ui, parser.value(popupOpt))) {
        std::fprintf(stderr,
                     "quillora: --popup wants mode, chips, diamonds, private, practice, "
                     "comeplay, mail, setting, help or helpN\n");
        return 2;
    }

    if (parser.isSet(firstFrameOpt) && window)
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [] {
                std::printf("first frame %ld kB\n", ResidentKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::SingleShotConnection);

    // Frames shown, for the automation channel's "usage".
    uint64_t framesShown = 0;
    if (window)
        QObject::connect(window, &QQuickWindow::frameSwapped, &app,
                         [&framesShown] { ++framesShown; });

    // The automation channel: off unless asked for, and only on this process's own stdin/stdout.
    std::unique_ptr<Automation> automation;
    std::unique_ptr<StdioChannel> automationChannel;
    if (parser.isSet(automationOpt)) {
        Automation::Hooks hooks;
        hooks.screenshot = [window](const QString& path) {
            const QImage shot = window ? window->grabWindow() : QImage();
            return !shot.isNull() && shot.save(path, "PNG");
        };
        hooks.quit = [] { QCoreApplication::quit(); };
        hooks.framesShown = [&framesShown] { return framesShown; };
        hooks.runtimeFrames = [&driver] { return driver.framesRun(); };
        automation = std::make_unique<Automation>(gs, ui, runtime, std::move(hooks));
        automationChannel = std::make_unique<StdioChannel>(
            [&automation](std::string_view line) { return automation->Handle(line); },
            [] { QCoreApplication::quit(); });
    }

    if (parser.isSet(shotOpt)) {
        const QString path = parser.value(shotOpt);
        const double after = parser.value(afterOpt).toDouble();
        gs.Invoke(
            "screenshot", after,
            [window, path] {
                QImage shot = window ? window->grabWindow() : QImage();
                if (shot.isNull() || !shot.save(path, "PNG"))
                    std::fprintf(stderr, "quillora: could not write %s\n", qPrintable(path));
                QCoreApplication::quit();
            },
            true);
    }
    return app.exec();
}
