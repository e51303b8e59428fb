/*
 * Turns the bytes from one descriptor into lines, hands them to a handler and writes its answers
 * to another descriptor. The notifier wakes ReadAvailable, which drains the input and gathers a
 * line in pending_ across reads, so a request may arrive in pieces. An answer is written before
 * the next line is taken, so answers come out in the order of the requests.
 */
#include "StdioChannel.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAutomation, "quillora.automation")

StdioChannel::StdioChannel(Handler handler, std::function<void()> onClosed, int inputFd,
                           int outputFd)
    : handler_(std::move(handler)),
      onClosed_(std::move(onClosed)),
      inputFd_(inputFd),
      outputFd_(outputFd) {
    // A terminal's input is shared with the shell that started us: its mode is put back.
    inputFlags_ = ::fcntl(inputFd_, F_GETFL);
    // ReadAvailable reads until nothing is left; on a blocking descriptor that last read would
    // hang the event loop.
    if (inputFlags_ != -1) ::fcntl(inputFd_, F_SETFL, inputFlags_ | O_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(inputFd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadAvailable(); });
}

StdioChannel::~StdioChannel() {
    notifier_.reset();
    if (inputFlags_ != -1) ::fcntl(inputFd_, F_SETFL, inputFlags_);
}

void StdioChannel::ReadAvailable() {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(inputFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;  // EAGAIN: all read for now
        if (n == 0) {
            // At its end the input stays readable, so an enabled notifier would fire again and
            // again.
            notifier_->setEnabled(false);
            if (onClosed_) onClosed_();
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                // Excess bytes are dropped but reading goes on to the newline, so memory stays
                // bounded and the next line starts cleanly.
                if (pending_.size() < kMaxLine)
                    pending_.push_back(buffer[i]);
                else
                    overlong_ = true;
                continue;
            }
            if (overlong_) {
                qCWarning(lcAutomation) << "refused a request over" << kMaxLine << "bytes";
                Write(R"({"ok":false,"error":"a request over )" + std::to_string(kMaxLine) +
                      R"( bytes"})");
            } else if (!pending_.empty() && pending_.back() == '\r') {
                pending_.pop_back();
            }
            if (!overlong_ && !pending_.empty()) {
                // The handler may quit the app or run for a while; the line is handled whole.
                Write(handler_(pending_));
            }
            pending_.clear();
            overlong_ = false;
        }
    }
}

void StdioChannel::Write(const std::string& line) {
    std::string out = line;
    out.push_back('\n');
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(outputFd_, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {  // a terminal shares the input's non-blocking mode
            // Waits for room instead of spinning, and tries again after at most a second.
            pollfd ready{outputFd_, POLLOUT, 0};
            ::poll(&ready, 1, 1000);
            continue;
        }
        if (n <= 0) return;  // the reader is gone
        done += std::size_t(n);
    }
}
