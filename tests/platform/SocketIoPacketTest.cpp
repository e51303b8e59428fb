// What a Socket.IO server sends, decoded without a socket: a table of hostile packets, the
// encrypted envelope's shortcut, and the rate-limited log of dropped frames.
#include <gtest/gtest.h>

#include "DropLog.h"
#include "HostileText.h"
#include "LogCapture.h"
#include "SocketIoPacket.h"

// Feeds packet texts straight into the SocketIoPacket functions and compares the outcome with an
// expected value or an exact refusal reason. Decode chains three stages, the Engine.IO frame, the
// Socket.IO packet and the event's JSON, and stops at the first one that refuses. The envelope
// test calls DecodeEvent alone and takes the plain JSON parser as its reference. The last test
// gives DropLog made-up times and reads its lines back through LogCapture, which is tied by name
// to the category defined here.
Q_LOGGING_CATEGORY(lcPacketTest, "quillora.packettest")

namespace {

using Json = SocketIoPacket::Json;
using HostileText::DeepArray;
using HostileText::DeepObject;

// The event of an Engine.IO text, as SocketIoClient decodes it; the reason when refused.
struct Decoded {
    std::optional<SocketIoPacket::Event> event;
    std::string error;
};
// The event is set only when the last stage succeeds; otherwise the error comes from the stage
// that stopped, either written here or passed back through the pointer. For 42["hb"], the 4 is
// taken as the engine type and the 2 as the packet type, which leaves ["hb"] for DecodeEvent.
Decoded Decode(std::string_view text) {
    Decoded d;
    const auto engine = SocketIoPacket::DecodeEngine(text);
    if (!engine || engine->type != '4') {
        d.error = "not a message";
        return d;
    }
    const auto packet = SocketIoPacket::DecodePacket(engine->data, &d.error);
    if (!packet) return d;
    // The binary rows of the table do not get this far: they expect "binary packet" and not
    // "packet type 5", so DecodePacket has to refuse them itself.
    if (packet->type != '2') {
        d.error = std::string("packet type ") + packet->type;
        return d;
    }
    d.event = SocketIoPacket::DecodeEvent(packet->json, &d.error);
    return d;
}

TEST(SocketIoPacketTest, HostilePacketsAreRefusedWithTheirReason) {
    // The event's own array counts as a level. DeepArray(127) inside it makes 128 and passes,
    // DeepArray(128) makes 129 and is refused.
    const std::string tooDeep = "nested deeper than 128 levels";
    const std::string notEvent = "not an event (an array that starts with its name)";
    struct Case {
        const char* name;
        // A std::string, because one row holds a NUL byte. That row passes its length of 15, since
        // building from the literal alone would stop at the NUL.
        std::string text;
        // Byte positions start at 1 and count from the JSON, after the "42". In ["res",nope] the n
        // is byte 8 and could still begin null, so the error falls on the o at byte 9. A truncated
        // text fails one past its end: 15 bytes, error at 16.
        std::string error;  // empty: decoded
    } cases[] = {
        {"deep array payload", "42[\"res\"," + DeepArray(100000) + "]", tooDeep},
        {"deep object payload", "42[\"res\"," + DeepObject(100000) + "]", tooDeep},
        {"deep event name", "42[" + DeepArray(100000) + "]", tooDeep},
        {"deep at the bound", "42[\"res\"," + DeepArray(127) + "]", ""},
        {"one past the bound", "42[\"res\"," + DeepArray(128) + "]", tooDeep},
        {"truncated", "42[\"res\",{\"data\":", "not JSON (syntax error at byte 16)"},
        {"not JSON", "42[\"res\",nope]", "not JSON (syntax error at byte 9)"},
        {"broken UTF-8", "42[\"res\",\"\xFF\"]", "not JSON (syntax error at byte 9)"},
        {"empty name", "42[\"\",{}]", ""},
        {"number as name", "42[7,{}]", notEvent},
        {"object instead of array", "42{\"res\":1}", notEvent},
        {"empty array", "42[]", notEvent},
        {"no arguments", "42", "not JSON (syntax error at byte 1)"},
        {"text after the ack id", "421x", "malformed packet"},
        {"ack id of nines", "42999[\"res\",null]", ""},
        {"binary event", "451-[\"res\",{\"_placeholder\":true,\"num\":0}]", "binary packet"},
        {"binary ack", "461-0[]", "binary packet"},
        {"other namespace", "42/admin,[\"res\",{}]", "namespace /admin"},
        {"main namespace written out", "42/,[\"res\",{}]", ""},
        {"huge number", "42[\"res\",{\"n\":1e999999}]", "not JSON (syntax error at byte 20)"},
        {"NUL inside a string", std::string("42[\"res\",\"a\0b\"]", 15),
         "not JSON (syntax error at byte 10)"},
        {"escaped NUL", "42[\"res\",\"a\\u0000b\"]", ""},
        {"an empty engine packet", "", "not a message"},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(d.event) << c.name << ": " << d.error;
        } else {
            EXPECT_FALSE(d.event) << c.name;
            EXPECT_EQ(d.error, c.error) << c.name;
        }
    }
    // Only the first argument after the name becomes the payload; "later" is dropped without an
    // error.
    const Decoded ok = Decode("42[\"res\",{\"data\":{\"en\":\"UC\"}},\"later\"]");
    ASSERT_TRUE(ok.event);
    EXPECT_EQ(ok.event->name, "res");
    EXPECT_EQ(ok.event->payload.dump(), R"({"data":{"en":"UC"}})");
    // An event with a name and no argument is valid, and its payload is JSON null.
    const Decoded none = Decode("42[\"hb\"]");
    ASSERT_TRUE(none.event);
    EXPECT_TRUE(none.event->payload.is_null());
}

TEST(SocketIoPacketTest, TheEnvelopeShortcutBuildsWhatTheParserBuilds) {
    // Every text here either takes the shortcut or falls back; the value is the same.
    const char* texts[] = {
        R"(["res",{"data":"QUJDREVGR0hJSktMTU5PUA=="}])",
        R"(["res",{"data":""}])",
        R"(["res", {"data":"QUJD"}])",          // a blank: the parser
        R"(["res",{"data":"a\"b"}])",           // an escape: the parser
        R"(["res",{"data":"Zoë"}])",            // not ASCII: the parser
        R"(["res",{"data":"QUJD"},"x"])",       // a second argument: the parser
        R"(["res",{"data":"QUJD","more":1}])",  // a second key: the parser
        R"(["res",{"data":7}])",
    };
    // The test cannot see which path a text took, only that the result matches the full parser. A
    // change to the shortcut's conditions is therefore covered as long as the value stays the
    // same.
    for (const char* text : texts) {
        const auto event = SocketIoPacket::DecodeEvent(text);
        ASSERT_TRUE(event) << text;
        const Json args = Json::parse(text);
        EXPECT_EQ(event->name, args[0].get<std::string>()) << text;
        EXPECT_EQ(event->payload.dump(), args[1].dump()) << text;
    }
    // A missing bracket, a missing closing quote and one bracket too many. The shortcut must match
    // the text to its very end, or it would accept what the parser refuses.
    for (const char* broken :
         {R"(["res",{"data":"QUJD"})", R"(["res",{"data":"QUJD}])", R"(["res",{"data":"QUJD"}]])"})
        EXPECT_FALSE(SocketIoPacket::DecodeEvent(broken)) << broken;
}

TEST(SocketIoPacketTest, TheHandshakeAndConnectPacketsAreChecked) {
    const auto open = SocketIoPacket::DecodeHandshake(
        R"({"sid":"s1","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":1000})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->sid, "s1");
    // The sum is 300 + 200, so a mix-up that loses or doubles one of the two fields shows here.
    EXPECT_EQ(open->pingIntervalMs + open->pingTimeoutMs, 500);
    EXPECT_EQ(open->maxPayload, 1000);
    // Wrong types, a zero interval, an array in place of the object, and deep nesting. The plain
    // literals are wrapped in std::string because the last entry is one, and a braced list in a
    // range-for needs a single type. The message is cut to 60 characters to keep 100,000 levels
    // out of the test output.
    for (const std::string& bad :
         {std::string(R"({"sid":1,"pingInterval":300,"pingTimeout":200})"),
          std::string(R"({"sid":"s","pingInterval":0,"pingTimeout":200})"),
          std::string(R"({"sid":"s","pingInterval":"300","pingTimeout":200})"), std::string("[]"),
          "{\"sid\":" + DeepArray(100000) + "}"})
        EXPECT_FALSE(SocketIoPacket::DecodeHandshake(bad)) << bad.substr(0, 60);
    EXPECT_TRUE(SocketIoPacket::IsConnectAccepted(R"({"sid":"x"})"));
    EXPECT_FALSE(SocketIoPacket::IsConnectAccepted("{\"sid\":" + DeepObject(100000) + "}"));
    EXPECT_EQ(SocketIoPacket::ConnectErrorMessage(R"({"message":"not today"})"), "not today");
    // An error packet that cannot be parsed still yields a message, the fixed word "refused".
    EXPECT_EQ(SocketIoPacket::ConnectErrorMessage(DeepArray(100000)), "refused");
}

TEST(SocketIoPacketTest, DroppedFramesAreLoggedOneLineEachAtABoundedRate) {
    LogCapture log("quillora.packettest");
    DropLog drops(&lcPacketTest);
    drops.Report("nested deeper than 128 levels", 0.0);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0], "dropped a frame: nested deeper than 128 levels");

    // A flood within one second: the quota, then silence, then a count.
    for (int i = 0; i < 10000; ++i) drops.Report("not JSON", 0.5);
    // The report at 0.0 shares this second's quota, so the flood itself gets one line less than
    // kLinesPerSecond.
    EXPECT_EQ(log.lines().size(), DropLog::kLinesPerSecond);
    drops.Report("does not decrypt", 1.2);
    ASSERT_EQ(log.lines().size(), DropLog::kLinesPerSecond + 2);
    // The summary comes before the new frame's own line, hence this index. With a quota of 5, for
    // example, 4 of the 10,000 would be shown and 9,996 counted, which is 10000 - 5 + 1.
    EXPECT_EQ(log.lines()[DropLog::kLinesPerSecond],
              QString("dropped %1 more frames not shown one by one")
                  .arg(10000 - DropLog::kLinesPerSecond + 1));
    EXPECT_EQ(log.lines().last(), "dropped a frame: does not decrypt");
    // Suppressed frames count too: 1 + 10,000 + 1.
    EXPECT_EQ(drops.count(), 10002);
}

}  // namespace
