#pragma once

#include <QLoggingCategory>
#include <cstdint>
#include <string_view>

// The log of frames dropped on the way in: one warning per frame with its reason
// ("dropped a frame: nested deeper than 128 levels"), at most kLinesPerSecond lines a
// second, so a flood of bad frames cannot flood the log. The frames past the quota are
// counted, and the first line of a later second says how many were not shown.
class DropLog {
public:
    using Category = const QLoggingCategory& (*)();
    static constexpr int kLinesPerSecond = 10;

    explicit DropLog(Category category) : category_(category) {}

    // `now`: real seconds on the runtime's clock.
    void Report(std::string_view reason, double now);
    // Every frame reported so far, shown or not.
    int64_t count() const { return count_; }

private:
    Category category_;
    double windowStart_ = 0;
    bool started_ = false;
    int linesInWindow_ = 0;
    int64_t suppressed_ = 0;
    int64_t count_ = 0;
};
