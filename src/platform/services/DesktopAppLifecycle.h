#pragma once

#include <QMetaObject>

#include "AppLifecycle.h"

// Follows QGuiApplication's application state (active is resumed, anything else is
// paused; only changes between the two are raised) and QCoreApplication::aboutToQuit.
class DesktopAppLifecycle : public AppLifecycle {
public:
    DesktopAppLifecycle();
    ~DesktopAppLifecycle() override;

    void Quit() override;

private:
    QMetaObject::Connection stateConnection_;
    QMetaObject::Connection quitConnection_;
    bool active_ = true;
};
