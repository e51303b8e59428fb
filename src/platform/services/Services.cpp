/*
 * Builds the desktop implementation of each service from one set of options and returns them as a
 * movable bundle of owning pointers. The push slot is left null here, so the caller has to fill it
 * before use.
 */
#include "Services.h"

#include "DesktopAppLifecycle.h"
#include "DesktopAudioService.h"
#include "DesktopBrowserSignIn.h"
#include "DesktopCredentialStore.h"
#include "DesktopDeviceControls.h"
#include "DesktopDeviceInfo.h"
#include "DesktopHttpClient.h"
#include "DesktopPhotoCamera.h"
#include "DesktopReachability.h"
#include "DesktopSettingsStore.h"
#include "DesktopSharing.h"
#include "DesktopToast.h"

Services MakeDesktopServices(const DesktopServicesOptions& options) {
    Services s;
    s.settings = options.settingsFile.isEmpty()
                     ? std::make_unique<DesktopSettingsStore>()
                     : std::make_unique<DesktopSettingsStore>(options.settingsFile);
    // Both HTTP clients and the browser sign-in share this one policy; a default one replaces a
    // missing one, so none of them receives null.
    const auto tls = options.tls ? options.tls : std::make_shared<const TlsPolicy>();
    s.http = std::make_unique<DesktopHttpClient>(options.deadlines, tls, options.httpStallSeconds);
    s.httpSecondary =
        std::make_unique<DesktopHttpClient>(options.deadlines, tls, options.httpStallSeconds);
    s.audio = std::make_unique<DesktopAudioService>();
    s.reachability = std::make_unique<DesktopReachability>();
    // Takes the settings object itself, so settings must be filled first. Returning the bundle
    // moves only the pointers, and the object stays where it is.
    s.device = std::make_unique<DesktopDeviceInfo>(*s.settings, options.appVersion);
    s.toast = std::make_unique<DesktopToast>();
    s.vibration = std::make_unique<DesktopVibration>();
    s.screenAwake = std::make_unique<DesktopScreenAwake>();
    s.lifecycle = std::make_unique<DesktopAppLifecycle>();
    s.credentials = std::make_unique<DesktopCredentialStore>(options.keyringService);
    s.shareSheet = std::make_unique<DesktopShareSheet>();
    s.addressOpener = std::make_unique<DesktopAddressOpener>();
    s.browserSignIn =
        std::make_unique<DesktopBrowserSignIn>(options.deadlines, tls, options.signInWaitSeconds);
    s.camera = std::make_unique<DesktopPhotoCamera>();
    return s;
}
