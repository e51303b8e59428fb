/*
 * Shows or clears the one current toast, setting all fields before the signal and the presenter
 * call, so that both kinds of observer find the new state.
 */
#include "DesktopToast.h"

#include <QDateTime>

#include "ServiceLog.h"

void DesktopToast::ShowToast(const std::string& message, int durationCode) {
    text_ = QString::fromStdString(message);
    durationMs_ = DurationMs(durationCode);
    expiresAtMs_ = QDateTime::currentMSecsSinceEpoch() + durationMs_;
    qCDebug(lcToast) << "toast:" << text_;
    emit toastChanged();
    if (presenter_) presenter_(message, durationMs_);
}

void DesktopToast::clear() {
    // With nothing shown, a repeated clear notifies nobody.
    if (text_.isEmpty() && expiresAtMs_ == 0) return;
    text_.clear();
    durationMs_ = 0;
    expiresAtMs_ = 0;
    emit toastChanged();
    if (presenter_) presenter_({}, 0);
}
