/*
 * Tests the desktop device id, toast and app lifecycle services, plus the fake lifecycle, without
 * showing a window. Settings come from a fake store, or from an INI file in a temporary directory
 * when a value must outlive its store. Toasts are observed both through the Qt signal and through
 * the presenter callback. Lifecycle changes are simulated by emitting the application's own state
 * signal, so a live QGuiApplication is needed before these tests run.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "DesktopAppLifecycle.h"
#include "DesktopDeviceInfo.h"
#include "DesktopSettingsStore.h"
#include "DesktopToast.h"
#include "FakeServices.h"

namespace {

using Event = AppLifecycle::Event;

TEST(DesktopDeviceInfoTest, UsesTheMachineIdOrKeepsOneRandomIdPerInstallation) {
    FakeSettingsStore settings;
    // The machine id's raw bytes become lowercase hex with leading zeros kept: 0x01 0xab gives
    // "01ab". With such an id present, nothing is stored in the settings.
    EXPECT_EQ(DesktopDeviceInfo(settings, "2.1", QByteArray("\x01\xab", 2)).DeviceId(), "01ab");
    EXPECT_FALSE(settings.HasKey(DesktopDeviceInfo::kDeviceIdKey));

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    // An empty machine id selects the random id. The inner scope destroys the first store before
    // the file is opened again, so the second read can only get the id from disk.
    std::string first;
    {
        DesktopSettingsStore store(path);
        DesktopDeviceInfo info(store, "2.1", {});
        first = info.DeviceId();
        EXPECT_EQ(info.AppVersion(), "2.1");
        EXPECT_EQ(info.ProductName(), "quillora");
    }
    EXPECT_EQ(first.size(), 32u);
    DesktopSettingsStore reopened(path);
    EXPECT_EQ(DesktopDeviceInfo(reopened, "2.1", {}).DeviceId(), first) << "same across runs";
    FakeSettingsStore otherInstall;
    EXPECT_NE(DesktopDeviceInfo(otherInstall, "2.1", {}).DeviceId(), first);
}

TEST(DesktopToastTest, KeepsTheLatestToastUntilCleared) {
    DesktopToast toast;
    int changed = 0;
    QObject::connect(&toast, &DesktopToast::toastChanged, [&] { ++changed; });
    std::vector<std::pair<std::string, int>> presented;
    static_cast<Toast&>(toast).SetPresenter(
        [&](const std::string& message, int ms) { presented.emplace_back(message, ms); });
    const struct {
        int code;
        int durationMs;
    } cases[] = {
        {0, DesktopToast::kShortMs}, {1, DesktopToast::kLongMs}, {2, DesktopToast::kLongMs}};
    for (const auto& c : cases) {
        // Taken before the call, so the expiry can't be earlier than this time plus the duration,
        // however slowly the test runs.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        toast.ShowToast("Code copied", c.code);
        EXPECT_EQ(toast.text(), "Code copied");
        EXPECT_EQ(toast.durationMs(), c.durationMs) << c.code;
        EXPECT_GE(toast.expiresAtMs(), before + c.durationMs);
    }
    toast.ShowToast("Second", 2);
    EXPECT_EQ(toast.text(), "Second");
    toast.clear();
    toast.clear();
    EXPECT_TRUE(toast.text().isEmpty());
    // Three shows in the loop, "Second" and the first clear make 5. Showing the same text again
    // still notifies, while clearing an empty toast does not.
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
    // Puts the service in the active state before anyone subscribes, so the first Active in the
    // loop below is no change.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    std::vector<Event> events;
    const int id = lifecycle.Subscribe([&](Event e) { events.push_back(e); });
    for (Qt::ApplicationState s :
         {Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden,
          Qt::ApplicationSuspended, Qt::ApplicationActive, Qt::ApplicationActive})
        emit qGuiApp->applicationStateChanged(s);
    // Active to Inactive raises Paused, Hidden and Suspended stay within the pause, and the next
    // Active raises Resumed. The repeated Active adds nothing.
    EXPECT_EQ(events, (std::vector<Event>{Event::Paused, Event::Resumed}));

    lifecycle.Unsubscribe(id);
    // This is a real change from active to inactive, so a handler still subscribed would receive a
    // third event.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(events.size(), 2u);
}

TEST(AppLifecycleTest, HandlersMayUnsubscribeWhileAnEventIsRaised) {
    FakeAppLifecycle lifecycle;
    std::vector<std::string> calls;
    // Captured by reference because the first handler is subscribed before the second one's id
    // exists.
    int second = 0;
    lifecycle.Subscribe([&](Event) {
        calls.push_back("first");
        lifecycle.Unsubscribe(second);
    });
    second = lifecycle.Subscribe([&](Event) { calls.push_back("second"); });
    lifecycle.Subscribe(
        [&](Event e) { calls.push_back(e == Event::AboutToQuit ? "third quit" : "third"); });
    lifecycle.RaiseAboutToQuit();
    // A handler removed during the event is skipped if its turn has not come, and the one after it
    // is still called.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third quit"}));
}

}  // namespace
