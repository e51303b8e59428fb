#pragma once

#include <QString>
#include <memory>
#include <string>

#include "AddressOpener.h"
#include "AppLifecycle.h"
#include "AudioService.h"
#include "BrowserSignIn.h"
#include "CredentialStore.h"
#include "Deadlines.h"
#include "DeviceInfo.h"
#include "HttpClient.h"
#include "PhotoCamera.h"
#include "PushService.h"
#include "Reachability.h"
#include "ScreenAwake.h"
#include "SettingsStore.h"
#include "ShareSheet.h"
#include "TlsPolicy.h"
#include "Toast.h"
#include "Vibration.h"

// Everything the client needs from its surroundings, one of each. The members are
// declared so that services depending on others (the device info on the settings) are
// destroyed first.
struct Services {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<HttpClient> http;
    // A second, independent client (own connections and cookies) for retries that must
    // not share the state of a request that just failed.
    std::unique_ptr<HttpClient> httpSecondary;
    std::unique_ptr<AudioService> audio;
    std::unique_ptr<Reachability> reachability;
    std::unique_ptr<DeviceInfo> device;
    std::unique_ptr<Toast> toast;
    std::unique_ptr<Vibration> vibration;
    std::unique_ptr<ScreenAwake> screenAwake;
    std::unique_ptr<AppLifecycle> lifecycle;
    std::unique_ptr<CredentialStore> credentials;
    // Built beside the others by the app (the desktop one runs on the runtime's clock).
    std::unique_ptr<PushService> push;
    std::unique_ptr<ShareSheet> shareSheet;
    std::unique_ptr<AddressOpener> addressOpener;
    std::unique_ptr<BrowserSignIn> browserSignIn;
    std::unique_ptr<PhotoCamera> camera;
};

struct DesktopServicesOptions {
    // Empty: the user's native settings; otherwise an INI file at this path.
    QString settingsFile;
    std::string appVersion = "1.0.0";
    // The app's clock, which the HTTP clients' time-outs run on; required.
    std::shared_ptr<Deadlines> deadlines;
    // A request of the HTTP clients that transfers nothing this long fails.
    double httpStallSeconds = 10;
    // How both HTTP clients trust https:// servers; none: the system's store only.
    std::shared_ptr<const TlsPolicy> tls;
    QString keyringService = QStringLiteral("quillora");
    // A browser sign-in (or dialog) not back this long ends as a cancellation.
    double signInWaitSeconds = 120;
};

// Needs a QGuiApplication for the lifecycle events. services.toast is a DesktopToast,
// the observable object behind the in-app toast overlay.
Services MakeDesktopServices(const DesktopServicesOptions& options = {});
