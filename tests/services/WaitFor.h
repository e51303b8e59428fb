#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <functional>

// Runs the event loop until done() holds. The deadline only keeps a broken test from
// hanging; it is not part of what is tested.
inline bool WaitFor(const std::function<bool()>& done, int safetyMs = 30000) {
    QDeadlineTimer deadline(safetyMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Lets already queued work run (deferred deletes, queued calls, late callbacks).
inline void DrainEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}
