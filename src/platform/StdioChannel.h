#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A line protocol on the process's standard input and output: every line read is handed to
// the handler on the GUI thread, and its answer is written as one line and flushed. Only the
// process that started this one can talk to it; nothing listens on the network. When the
// input closes, `onClosed` runs (the app quits, so a client never outlives its driver).
class StdioChannel : public QObject {
public:
    using Handler = std::function<std::string(std::string_view line)>;

    StdioChannel(Handler handler, std::function<void()> onClosed, int inputFd = 0,
                 int outputFd = 1);
    ~StdioChannel() override;

    // A longer line is refused whole, with an answer that says so.
    static constexpr std::size_t kMaxLine = 1 << 20;

private:
    void ReadAvailable();
    void Write(const std::string& line);

    Handler handler_;
    std::function<void()> onClosed_;
    int inputFd_, outputFd_;
    int inputFlags_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::string pending_;
    bool overlong_ = false;
};
