// The line channel over a pair of pipes: lines in pieces, line endings, an overlong line, and
// the end of the input.
#include "StdioChannel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs a StdioChannel over two pipes, with the test holding the far end of both. Send writes into
// the input pipe, the Qt event loop lets the channel read it, and the line handler records the
// line and returns "re:" plus the line as the answer. PumpUntil turns the loop until a condition
// holds, and Answers then collects what came out of the second pipe. Test and channel share one
// thread, so nothing arrives unless the loop is run.
struct StdioChannelTest : ::testing::Test {
    int toChannel[2] = {-1, -1};
    int fromChannel[2] = {-1, -1};
    std::vector<std::string> received;
    bool closed = false;
    std::unique_ptr<StdioChannel> channel;

    void SetUp() override {
        ASSERT_EQ(::pipe(toChannel), 0);
        ASSERT_EQ(::pipe(fromChannel), 0);
        channel = std::make_unique<StdioChannel>(
            [this](std::string_view line) {
                received.emplace_back(line);
                return "re:" + std::string(line);
            },
            [this] { closed = true; }, toChannel[0], fromChannel[1]);
    }
    void TearDown() override {
        // The channel goes first, because its destruction changes the mode of the input
        // descriptor, which must still be open then.
        channel.reset();
        for (int fd : {toChannel[0], toChannel[1], fromChannel[0], fromChannel[1]})
            if (fd >= 0) ::close(fd);
    }

    // Writes all of it, letting the channel read whenever the pipe is full.
    void Send(const std::string& bytes) {
        ::fcntl(toChannel[1], F_SETFL, ::fcntl(toChannel[1], F_GETFL) | O_NONBLOCK);
        std::size_t done = 0;
        QDeadlineTimer deadline(10000);
        while (done < bytes.size() && !deadline.hasExpired()) {
            // The write end is non-blocking because a blocking write to a full pipe would stop the
            // only thread that can empty it. A failed write runs the event loop instead, and the
            // loop then goes on from the bytes already taken.
            const ssize_t n = ::write(toChannel[1], bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += std::size_t(n);
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_EQ(done, bytes.size());
    }
    bool PumpUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks once more, so a condition met in the last round before the deadline still counts.
        return done();
    }
    // Everything the channel wrote so far.
    std::string Answers() {
        std::string out;
        char buffer[4096];
        pollfd ready{fromChannel[0], POLLIN, 0};
        // A zero timeout makes this stop once the pipe is empty; a plain read would block there,
        // as the write end stays open. What is read is gone, so a second call returns only newer
        // answers.
        while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            const ssize_t n = ::read(fromChannel[0], buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, std::size_t(n));
        }
        return out;
    }
};

TEST_F(StdioChannelTest, EachLineIsAnsweredOnALineOfItsOwn) {
    Send("{\"a\":1}\n{\"b\"");
    // One line, not two: the unfinished {"b" is held back until its line ending arrives.
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 1; }));
    Send(":2}\r\n\n{\"c\":3}\n");  // a line in two pieces, a CRLF ending, an empty line
    // Three and not four, since the empty line never reaches the handler and gets no answer.
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"}));
    EXPECT_EQ(Answers(), "re:{\"a\":1}\nre:{\"b\":2}\nre:{\"c\":3}\n");
    EXPECT_FALSE(closed);
}

TEST_F(StdioChannelTest, AnOverlongLineIsRefusedAndTheNextOneServed) {
    // The handler never sees the long line, but the refusal is still written, ahead of the answer
    // to "next".
    Send(std::string(StdioChannel::kMaxLine + 10, 'x') + "\nnext\n");
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], "next");
    EXPECT_EQ(Answers(), "{\"ok\":false,\"error\":\"a request over " +
                             std::to_string(StdioChannel::kMaxLine) + " bytes\"}\nre:next\n");
}

TEST_F(StdioChannelTest, TheInputsModeIsPutBackWhenTheChannelGoes) {
    EXPECT_TRUE(::fcntl(toChannel[0], F_GETFL) & O_NONBLOCK);
    channel.reset();
    EXPECT_FALSE(::fcntl(toChannel[0], F_GETFL) & O_NONBLOCK);
}

TEST_F(StdioChannelTest, TheEndOfTheInputClosesTheChannel) {
    Send("last\n");
    ::close(toChannel[1]);
    // Closing the only write end is what gives the channel its end of input. The -1 keeps TearDown
    // from closing the same number again.
    toChannel[1] = -1;
    ASSERT_TRUE(PumpUntil([&] { return closed; }));
    EXPECT_EQ(received, (std::vector<std::string>{"last"}));
}

}  // namespace
