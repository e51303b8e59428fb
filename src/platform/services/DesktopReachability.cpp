/*
 * Tells whether there is a network, asking Qt's backend first and the interface list second. The
 * backend is loaded on the first call and that outcome is kept, while the state itself is read
 * afresh each time. A local or site-only connection counts too, so true does not promise internet
 * access.
 */
#include "DesktopReachability.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

#include "ServiceLog.h"

// The backend is a plugin: it is loaded when first asked, not at creation.
void DesktopReachability::LoadBackend() const {
    if (backendTried_) return;
    // Set before the attempt, so a failed load is not repeated on later calls.
    backendTried_ = true;
    backendLoaded_ =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (backendLoaded_)
        qCDebug(lcReachability) << "using backend"
                                << QNetworkInformation::instance()->backendName();
    else
        qCDebug(lcReachability) << "no network information backend; checking interfaces";
}

bool DesktopReachability::HasNetwork() const {
    LoadBackend();
    if (backendLoaded_) {
        switch (QNetworkInformation::instance()->reachability()) {
            case QNetworkInformation::Reachability::Disconnected:
                return false;
            case QNetworkInformation::Reachability::Local:
            case QNetworkInformation::Reachability::Site:
            case QNetworkInformation::Reachability::Online:
                return true;
            case QNetworkInformation::Reachability::Unknown:
                break;
        }
    }
    return AnyInterfaceUp();
}

bool DesktopReachability::AnyInterfaceUp() {
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        // Comparing with the whole mask demands both flags; a non-zero test would also pass an
        // interface that is up but not running.
        if ((flags & wanted) == wanted && !(flags & QNetworkInterface::IsLoopBack)) return true;
    }
    return false;
}
