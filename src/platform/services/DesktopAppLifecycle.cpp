/*
 * Turns Qt's application state and quit signals into the lifecycle events handed to subscribers.
 * The constructor connects to the application object present at that moment, so without one no
 * event is raised.
 */
#include "DesktopAppLifecycle.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "ServiceLog.h"

DesktopAppLifecycle::DesktopAppLifecycle() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        active_ = app->applicationState() == Qt::ApplicationActive;
        stateConnection_ = QObject::connect(
            app, &QGuiApplication::applicationStateChanged, app, [this](Qt::ApplicationState s) {
                // Inactive, hidden and suspended all count as paused, so a step from inactive to
                // hidden raises nothing.
                const bool active = s == Qt::ApplicationActive;
                if (active == active_) return;
                active_ = active;
                qCDebug(lcLifecycle) << (active ? "resumed" : "paused");
                Raise(active ? Event::Resumed : Event::Paused);
            });
    }
    if (auto* app = QCoreApplication::instance()) {
        quitConnection_ = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] {
            qCDebug(lcLifecycle) << "about to quit";
            Raise(Event::AboutToQuit);
        });
    }
}

DesktopAppLifecycle::~DesktopAppLifecycle() {
    // The lambdas capture this but have the application as their context, so they would outlive
    // this object if left connected.
    QObject::disconnect(stateConnection_);
    QObject::disconnect(quitConnection_);
}

void DesktopAppLifecycle::Quit() {
    qCInfo(lcLifecycle) << "quit requested";
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}
