/*
 * Turns discovery replies, written as JSON text, into a Config and checks what comes out. Reply
 * supplies the fixed outer part and Build runs the conversion and reports its error, so most tests
 * only state the config object. The tests cover defaults, the mix of strings and numbers a reply
 * may hold, the exact reasons for refusal, and dates, which are compared as instants. The date
 * test changes the time zone of the whole process and relies on a scope object to restore it.
 */
#include "Config.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// The outer keys stay the same in each test, so a difference in the result comes from the config
// text. Malformed text throws here, before the code under test runs.
Json Reply(const char* configJson) {
    Json reply = Json::parse(R"({"host":"game.example","port":"3000","proto":"https"})");
    reply["config"] = Json::parse(configJson);
    return reply;
}

// A failed conversion is recorded as a test failure with its reason, and an empty result is
// returned so that the caller does not read an optional without a value.
ConfigBuild Build(const Json& reply) {
    std::string error;
    auto build = Config::FromDiscovery(reply, &error);
    EXPECT_TRUE(build.has_value()) << error;
    return build ? *build : ConfigBuild{};
}

// Runs the test in a zone away from UTC, so that a time taken as local instead of UTC shows.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive the change.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        // The C library has to read TZ again; setting the variable alone need not change its
        // conversions.
        tzset();
    }
    // A variable that was not set before is removed and not set to an empty text, which would be a
    // different state for later tests.
    ~ScopedTimeZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// QDateTime compares instants, so a value built here can equal one kept in local time.
QDateTime Utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// A plain Config differs from one read out of a reply with missing keys: STT is 0 here but 10 in
// the minimal reply below. Only diamondRate starts with the same value in both.
TEST(ConfigTest, EmptyConfigHasOnlyDiamondRate) {
    const Config c;
    EXPECT_EQ(c.diamondRate, 100);
    EXPECT_EQ(c.STT, 0);
    EXPECT_EQ(c.RST, 0);
    EXPECT_EQ(c.NRT, 0);
    EXPECT_TRUE(c.proto.empty());
    EXPECT_TRUE(c.MMMSG.empty());
    EXPECT_TRUE(c.SITS.empty());
}

TEST(ConfigTest, MinimalReplyTakesDefaults) {
    // Taken before the conversion, so "now" can be checked as lying between two readings of the
    // clock.
    const QDateTime before = QDateTime::currentDateTime();
    const ConfigBuild b = Build(Json::parse(R"({"config":{"AV":"1.2","IV":3}})"));
    const Config& c = b.config;
    EXPECT_EQ(c.host, "");
    EXPECT_EQ(c.port, "");
    EXPECT_EQ(c.proto, "http");
    EXPECT_EQ(c.STT, 10);
    EXPECT_EQ(c.RST, 5);
    EXPECT_EQ(c.NRT, 5);
    EXPECT_EQ(c.diamondRate, 100);
    EXPECT_FLOAT_EQ(c.AV, 1.2f);
    EXPECT_FLOAT_EQ(c.IV, 3.0f);
    EXPECT_TRUE(c.SITS.empty());
    EXPECT_FALSE(c.MMSFLAG);
    EXPECT_EQ(c.MMMSG, "We are under maintanance!");
    EXPECT_FALSE(b.withdraw);
    // No list at all, which is distinct from an empty one.
    EXPECT_EQ(b.stacks, std::nullopt);
    // Missing dates are "now".
    for (const QDateTime& date : {c.MMSD, c.MMED}) {
        EXPECT_EQ(date.timeSpec(), Qt::LocalTime);
        EXPECT_GE(date, before);
        EXPECT_LE(date, QDateTime::currentDateTime());
    }
}

TEST(ConfigTest, FullReplyReadsEveryKey) {
    // Numbers may arrive as numbers or as text, even padded with spaces as in " 2.5 ". The reply's
    // key is RTS although the field is RST. The last stack is 2^53 + 1, which a detour through
    // double would round to 9007199254740992.
    const ConfigBuild b = Build(Reply(R"({
        "STT": "15", "RTS": 7, "NRT": 9, "diamondRate": 250, "AV": " 2.5 ", "IV": -1.25,
        "MMSFLAG": true, "MMMSG": "Back soon", "WITHDRAWAL": true,
        "MMSD": "2024-05-01T10:00:00Z", "MMED": "2024-05-01T12:30:00Z",
        "SITS": [3, "5", 9], "STACKS": ["10", 20, 9007199254740993]})"));
    const Config& c = b.config;
    EXPECT_EQ(c.host, "game.example");
    EXPECT_EQ(c.port, "3000");
    EXPECT_EQ(c.proto, "https");
    EXPECT_EQ(c.STT, 15);
    EXPECT_EQ(c.RST, 7);
    EXPECT_EQ(c.NRT, 9);
    EXPECT_EQ(c.diamondRate, 250);
    EXPECT_FLOAT_EQ(c.AV, 2.5f);
    EXPECT_FLOAT_EQ(c.IV, -1.25f);
    EXPECT_TRUE(c.MMSFLAG);
    EXPECT_EQ(c.MMMSG, "Back soon");
    EXPECT_EQ(c.MMSD, Utc(2024, 5, 1, 10, 0));
    EXPECT_EQ(c.MMED, Utc(2024, 5, 1, 12, 30));
    EXPECT_EQ(c.SITS, (std::vector<int32_t>{3, 5, 9}));
    EXPECT_TRUE(b.withdraw);
    EXPECT_EQ(b.stacks, (std::vector<int64_t>{10, 20, 9007199254740993}));
}

struct StackCase {
    const char* stacks;  // JSON text of config "STACKS"
    std::optional<std::vector<int64_t>> expected;
};

// A list with entries is taken even if some cannot be read: those become 0 and keep their place,
// so ["10","x"] gives {10, 0}. The 2.5 also becomes 0 and is not cut to 2, while a number inside
// extra quotes is still read as 7. Anything that is not a list, or is empty, gives no stacks.
TEST(ConfigTest, StacksReplaceStakesOnlyWhenNotEmpty) {
    const StackCase cases[] = {
        {"[]", std::nullopt},
        {R"("10,20")", std::nullopt},
        {"null", std::nullopt},
        {R"(["10","x"])", std::vector<int64_t>{10, 0}},
        {R"([5, 2.5, true, "\"7\""])", std::vector<int64_t>{5, 0, 0, 7}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.stacks);
        Json reply = Reply(R"({"AV":1,"IV":1})");
        reply["config"]["STACKS"] = Json::parse(c.stacks);
        EXPECT_EQ(Build(reply).stacks, c.expected);
    }
}

struct FailureCase {
    const char* reply;  // whole discovery reply
    const char* error;  // expected error text
};

// SITS is strict where STACKS is lenient: one bad entry refuses the whole reply and is named by
// its index. 9999999999 is refused because it does not fit the 32-bit entries, whose limit is
// 2147483647.
TEST(ConfigTest, UnusableRepliesFailWithReason) {
    const FailureCase cases[] = {
        {R"({"host":"h"})", "config is missing or not an object"},
        {R"({"config":"AV=1"})", "config is missing or not an object"},
        {R"({"config":null})", "config is missing or not an object"},
        {"null", "config is missing or not an object"},
        {"[1]", "config is missing or not an object"},
        {R"({"config":{"IV":1}})", "config.AV is missing"},
        {R"({"config":{"AV":1}})", "config.IV is missing"},
        {R"({"config":{"AV":"fast","IV":1}})", "config.AV is not a number: fast"},
        {R"({"config":{"AV":1,"IV":""}})", "config.IV is not a number: "},
        {R"({"config":{"AV":true,"IV":1}})", "config.AV is not a number: true"},
        {R"({"config":{"AV":null,"IV":1}})", "config.AV is not a number: null"},
        {R"({"config":{"AV":"1,5","IV":1}})", "config.AV is not a number: 1,5"},
        {R"({"config":{"AV":"nan","IV":1}})", "config.AV is not a number: nan"},
        {R"({"config":{"AV":"+-1","IV":1}})", "config.AV is not a number: +-1"},
        {R"({"config":{"AV":1,"IV":1,"SITS":[3,"x"]}})", "config.SITS[1] is not an integer: x"},
        {R"({"config":{"AV":1,"IV":1,"SITS":[5.5]}})", "config.SITS[0] is not an integer: 5.5"},
        {R"({"config":{"AV":1,"IV":1,"SITS":[3,5,9999999999]}})",
         "config.SITS[2] is not an integer: 9999999999"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.reply);
        const Json reply = Json::parse(c.reply);
        std::string error;
        EXPECT_FALSE(Config::FromDiscovery(reply, &error).has_value());
        EXPECT_EQ(error, c.error);
        // The caller may pass no place for the reason; the reply must still be refused.
        EXPECT_FALSE(Config::FromDiscovery(reply, nullptr).has_value());
    }
}

struct DateCase {
    const char* value;  // JSON text of config "MMSD"
    QDateTime expected;
};

TEST(ConfigTest, DatesAreReadAsUtcUnlessZonedAndKeptInLocalTime) {
    // In this notation the sign runs opposite to the usual one: minus means ahead of UTC. The zone
    // must be set before the local dates below are built.
    const ScopedTimeZone zone("XST-5:30");  // five and a half hours east of UTC
    // The result for a date that is present but unreadable. A null counts as unreadable, whereas a
    // missing key means "now", as the minimal reply shows.
    const QDateTime minimum(QDate(1, 1, 1), QTime(0, 0));
    const DateCase cases[] = {
        {R"("2024-05-01T10:00:00Z")", Utc(2024, 5, 1, 10, 0)},
        {R"("2024-05-01T10:00:00")", Utc(2024, 5, 1, 10, 0)},
        {R"("2024-05-01T10:00:00.250Z")", Utc(2024, 5, 1, 10, 0, 0, 250)},
        {R"("2024-05-01T12:00:00+02:00")", Utc(2024, 5, 1, 10, 0)},
        {R"("\"2024-05-01T10:00:00Z\"")", Utc(2024, 5, 1, 10, 0)},
        {R"("soon")", minimum},
        {R"("")", minimum},
        {R"("2024-13-01T10:00:00Z")", minimum},
        {"1714557600", minimum},
        {"null", minimum},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.value);
        Json reply = Reply(R"({"AV":1,"IV":1})");
        reply["config"]["MMSD"] = Json::parse(c.value);
        const QDateTime read = Build(reply).config.MMSD;
        EXPECT_EQ(read, c.expected);
        // Equality compares only the instant, so the kind of time has to be checked separately.
        EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
    }
    // A time without zone is not the same instant as that wall-clock time here.
    EXPECT_EQ(Config::ReadDate(Json::parse(R"({"d":"2024-05-01T10:00:00"})"), "d").time(),
              QTime(15, 30));
}

}  // namespace
