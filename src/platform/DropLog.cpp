/*
 * Limits warnings with a window that opens at a report, not on a timer, so a tally of suppressed
 * frames waits for the next report a second or more later.
 */
#include "DropLog.h"

#include <QString>

void DropLog::Report(std::string_view reason, double now) {
    ++count_;
    if (!started_ || now - windowStart_ >= 1.0) {
        if (suppressed_ > 0)
            qCWarning(category_) << "dropped" << suppressed_ << "more frames not shown one by one";
        started_ = true;
        windowStart_ = now;
        linesInWindow_ = 0;
        suppressed_ = 0;
    }
    if (linesInWindow_ >= kLinesPerSecond) {
        ++suppressed_;
        return;
    }
    ++linesInWindow_;
    qCWarning(category_).noquote()
        << "dropped a frame:" << QString::fromUtf8(reason.data(), qsizetype(reason.size()));
}
