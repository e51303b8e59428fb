/*
 * Pins down what the desktop services for device id, camera, toasts and application activity
 * promise their callers, and how the fake lifecycle treats handlers that unsubscribe during an
 * event. Each test builds its own objects; only the settings store handed to DesktopDeviceInfo
 * carries an id from one instance to the next. The camera answers through the event loop, so its
 * test pumps events with WaitFor and DrainEvents. The desktop lifecycle is fed by emitting
 * qGuiApp's own signal, which needs a QGuiApplication to exist before the tests run.
 */
#include <gtest/gtest.h>

#include <QCameraDevice>
#include <QDateTime>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QSysInfo>
#include <QTemporaryDir>

#include "DesktopAppLifecycle.h"
#include "DesktopDeviceInfo.h"
#include "DesktopPhotoCamera.h"
#include "DesktopSettingsStore.h"
#include "DesktopToast.h"
#include "FakeServices.h"
#include "WaitFor.h"

namespace {

using Event = AppLifecycle::Event;

TEST(DesktopDeviceInfoTest, HashesTheMachineIdOrKeepsOneRandomIdPerInstallation) {
    FakeSettingsStore settings;
    const QByteArray machine = "0123456789abcdef0123456789abcdef";  // as /etc/machine-id has it
    const std::string id = DesktopDeviceInfo(settings, "2.1", machine).DeviceId();
    // HMAC-SHA256 of the app's label keyed by the machine id: the same on every run, the
    // machine's own id nowhere in it, 64 hex digits as the machine id's hex text was.
    EXPECT_EQ(id, "798987932c29e4b8c8d8586bbf02e8c3aa2c9efd59cd71464ba4516c1269df64");
    EXPECT_EQ(DesktopDeviceInfo(settings, "2.1", machine).DeviceId(), id);
    // Only the last digit differs, f against e, and the id must still change.
    EXPECT_NE(DesktopDeviceInfo(settings, "2.1", "0123456789abcdef0123456789abcdee").DeviceId(),
              id);
    // An id computed from the machine id is not stored, so the settings stay untouched.
    EXPECT_FALSE(settings.HasKey(DesktopDeviceInfo::kDeviceIdKey));
    // Some systems report no machine id, and then there is nothing to compare. The id may be text
    // or raw bytes, so both its bytes and their hex form are searched for.
    if (const QByteArray own = QSysInfo::machineUniqueId(); !own.isEmpty()) {
        const std::string mine = DesktopDeviceInfo(settings, "2.1").DeviceId();
        EXPECT_EQ(mine.size(), 64u);
        EXPECT_EQ(mine.find(own.toStdString()), std::string::npos);
        EXPECT_EQ(mine.find(own.toHex().toStdString()), std::string::npos);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    std::string first;
    {
        // The block ends the first store before the same path is opened again, so the second one
        // can know the id only from the file.
        DesktopSettingsStore store(path);
        // An empty machine id selects the fallback, a random id kept in the settings. Its 32
        // characters, against 64 for the hash, show which way was taken.
        DesktopDeviceInfo info(store, "2.1", {});
        first = info.DeviceId();
        EXPECT_EQ(info.AppVersion(), "2.1");
        EXPECT_EQ(info.ProductName(), "quillora");
    }
    EXPECT_EQ(first.size(), 32u);
    DesktopSettingsStore reopened(path);
    EXPECT_EQ(DesktopDeviceInfo(reopened, "2.1", {}).DeviceId(), first) << "same across runs";
    FakeSettingsStore otherInstall;
    // Fresh settings must give another id, which shows that the fallback is not derived from the
    // machine.
    EXPECT_NE(DesktopDeviceInfo(otherInstall, "2.1", {}).DeviceId(), first);
}

TEST(DesktopPhotoCameraTest, WithoutACameraACaptureIsCancelledAfterTheCallReturns) {
    if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
    DesktopPhotoCamera camera;
    std::vector<std::string> paths;
    camera.Capture(512, [&](const std::string& path) { paths.push_back(path); });
    EXPECT_TRUE(paths.empty()) << "called back inside Capture";
    ASSERT_TRUE(WaitFor([&] { return !paths.empty(); }));
    DrainEvents();
    // An empty path stands for a cancelled capture. Comparing the whole list after the drain also
    // proves that there was just one callback.
    EXPECT_EQ(paths, std::vector<std::string>{""});
}

TEST(DesktopToastTest, KeepsTheLatestToastUntilCleared) {
    DesktopToast toast;
    int changed = 0;
    QObject::connect(&toast, &DesktopToast::toastChanged, [&] { ++changed; });
    std::vector<std::pair<std::string, int>> presented;
    static_cast<Toast&>(toast).SetPresenter(
        [&](const std::string& message, int ms) { presented.emplace_back(message, ms); });
    // Code 0 selects the short duration, while 1 and 2 both select the long one.
    const struct {
        int code;
        int durationMs;
    } cases[] = {
        {0, DesktopToast::kShortMs}, {1, DesktopToast::kLongMs}, {2, DesktopToast::kLongMs}};
    for (const auto& c : cases) {
        // Taken before the toast is shown, so the expiry can only lie at or after this time plus
        // the duration, however slow the machine.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        toast.ShowToast("Code copied", c.code);
        EXPECT_EQ(toast.text(), "Code copied");
        EXPECT_EQ(toast.durationMs(), c.durationMs) << c.code;
        EXPECT_GE(toast.expiresAtMs(), before + c.durationMs);
    }
    toast.ShowToast("Second", 2);
    EXPECT_EQ(toast.text(), "Second");
    toast.clear();
    // The second clear finds nothing to clear and must not signal again.
    toast.clear();
    EXPECT_TRUE(toast.text().isEmpty());
    // Three toasts from the table, "Second" and one effective clear make 5; repeating the same
    // text still counts as a change.
    EXPECT_EQ(changed, 5);
    // The app's overlay hears each toast through the interface, and the clear once.
    const std::vector<std::pair<std::string, int>> expected{{"Code copied", DesktopToast::kShortMs},
                                                            {"Code copied", DesktopToast::kLongMs},
                                                            {"Code copied", DesktopToast::kLongMs},
                                                            {"Second", DesktopToast::kLongMs},
                                                            {"", 0}};
    EXPECT_EQ(presented, expected);
}

TEST(DesktopAppLifecycleTest, RaisesPauseAndResumeOnlyWhenActivityChanges) {
    DesktopAppLifecycle lifecycle;
    // Puts the lifecycle into a known active state before anyone listens, whatever the platform
    // reported earlier.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    std::vector<Event> events;
    const int id = lifecycle.Subscribe([&](Event e) { events.push_back(e); });
    for (Qt::ApplicationState s :
         {Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden,
          Qt::ApplicationSuspended, Qt::ApplicationActive, Qt::ApplicationActive})
        emit qGuiApp->applicationStateChanged(s);
    // The first Active changes nothing, Inactive pauses, Hidden and Suspended stay paused, the
    // next Active resumes and the last one repeats, so six signals give two events.
    EXPECT_EQ(events, (std::vector<Event>{Event::Paused, Event::Resumed}));

    lifecycle.Unsubscribe(id);
    // This would raise Paused if the handler were still subscribed.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(events.size(), 2u);
}

TEST(AppLifecycleTest, HandlersMayUnsubscribeWhileAnEventIsRaised) {
    FakeAppLifecycle lifecycle;
    std::vector<std::string> calls;
    // Captured by reference, because the first handler is registered before the second one's id is
    // known.
    int second = 0;
    lifecycle.Subscribe([&](Event) {
        calls.push_back("first");
        lifecycle.Unsubscribe(second);
    });
    second = lifecycle.Subscribe([&](Event) { calls.push_back("second"); });
    lifecycle.Subscribe(
        [&](Event e) { calls.push_back(e == Event::AboutToQuit ? "third quit" : "third"); });
    lifecycle.RaiseAboutToQuit();
    // An unsubscription takes effect within the event being raised: the second handler is skipped
    // and the third still gets its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third quit"}));
}

}  // namespace
