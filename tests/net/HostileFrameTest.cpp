// Hostile "res" frames through the packet decoder, the envelope and the dispatcher, plain and
// encrypted, with the debug log on and off: each is dropped with one log line, and the next
// good frame is handled.
#include "HostileText.h"
#include "SessionFixture.h"
#include "SocketIoPacket.h"

namespace {

using HostileText::DeepArray;
using HostileText::DeepObject;

struct HostileFrames : SessionFixture {
    std::vector<std::string> dispatched;  // event codes, in order
    Event<const Json&>::Subscription subscription;

    void StartSession(bool encrypt, bool debugLog) {
        settings.encryptionEnabled = encrypt;
        settings.debugLog = debugLog;
        StartConnected();
        subscription = gs->OnSocketResponse.Subscribe([this](const Json& f) {
            dispatched.push_back(JsonAccess::STRING_ParseAndGetValue(f["data"], "en", ""));
        });
    }

    // The packet of a server frame as the server sends it: the frame itself, or its cipher
    // text in {"data": ...}.
    std::string Packet(const std::string& frame) const {
        if (!session->isEncrypt) return "42[\"res\"," + frame + "]";
        return "42[\"res\",{\"data\":\"" + gs->AESEncrypt(frame).value() + "\"}]";
    }

    // What the Socket.IO client does with a text message: decoded, then handed to the
    // session's "res" handler. False when the decoder refused it (and logged why).
    bool Receive(const std::string& packet, std::string* error) {
        const auto engine = SocketIoPacket::DecodeEngine(packet);
        const auto decoded = SocketIoPacket::DecodePacket(engine->data, error);
        if (!decoded) return false;
        auto event = SocketIoPacket::DecodeEvent(decoded->json, error);
        if (!event) return false;
        socket->Deliver(event->name, event->payload);
        return true;
    }
};

TEST_F(HostileFrames, EachIsDroppedWithOneLineAndTheNextFrameIsHandled) {
    const std::string deeper = "nested deeper than 128 levels";
    auto frameAround = [](const std::string& data) {
        return R"({"data":{"status":"success","en":"UC","data":)" + data + "}}";
    };
    struct Case {
        const char* name;
        std::string frame;   // the server frame's text
        std::string reason;  // of the drop, in either layer
    } cases[] = {
        {"payload 100,000 arrays deep", frameAround(DeepArray(100000)), deeper},
        {"payload 100,000 objects deep", frameAround(DeepObject(100000)), deeper},
        {"the frame itself 100,000 deep", DeepArray(100000), deeper},
        {"one level past the bound", frameAround(DeepArray(127)), deeper},
        {"not an object", "[1,2]", "not a JSON object"},
        {"null", "null", "not a JSON object"},
        {"broken UTF-8", "{\"data\":{\"en\":\"\xC3\x28\"}}", "not JSON (syntax error at byte"},
    };
    const std::string good = R"({"data":{"status":"success","en":"TUT","data":{}}})";
    for (bool encrypt : {false, true}) {
        for (bool debugLog : {false, true}) {
            SCOPED_TRACE(std::string(encrypt ? "encrypted" : "plain") +
                         (debugLog ? ", debug log" : ""));
            dispatched.clear();
            LogCapture log("quillora.session");
            StartSession(encrypt, debugLog);
            for (const Case& c : cases) {
                const int linesBefore = log.Count("dropped a frame:");
                std::string decoderError;
                const bool decoded = Receive(Packet(c.frame), &decoderError);
                if (decoded) {
                    // Refused by the session, after decryption: one line with the reason.
                    EXPECT_EQ(log.Count("dropped a frame:"), linesBefore + 1) << c.name;
                    EXPECT_TRUE(log.lines().last().contains(QString::fromStdString(c.reason)))
                        << c.name << ": " << log.lines().last().toStdString();
                } else {
                    // Refused by the decoder (it logs in its own category).
                    EXPECT_FALSE(encrypt) << c.name;
                    EXPECT_EQ(decoderError.substr(0, 6), c.reason.substr(0, 6)) << c.name;
                }
                EXPECT_TRUE(dispatched.empty()) << c.name;
                ASSERT_TRUE(Receive(Packet(good), &decoderError)) << c.name;
                EXPECT_EQ(dispatched, std::vector<std::string>{"TUT"}) << c.name;
                dispatched.clear();
            }
            EXPECT_TRUE(session->isSocketConnected());
            subscription = {};
            session.reset();
            gs.reset();
        }
    }
}

TEST_F(HostileFrames, BrokenCipherTextIsDroppedWithItsReason) {
    StartSession(true, true);
    LogCapture log("quillora.session");
    struct Case {
        const char* name;
        Json payload;
        const char* reason;
    } cases[] = {
        {"not Base64", {{"data", "not base64!"}}, "not valid Base64"},
        {"not whole blocks", {{"data", "QUJD"}}, "not a whole number of 16-byte blocks"},
        {"wrong padding", {{"data", "AAAAAAAAAAAAAAAAAAAAAA=="}}, "bad padding"},
        {"a number", {{"data", 7}}, "not valid Base64"},
        {"a plain frame", {{"data", {{"status", "success"}, {"en", "UC"}}}}, "not valid Base64"},
        {"no data", Json::object(), "not a whole number of 16-byte blocks"},
        {"null payload", nullptr, "not a whole number of 16-byte blocks"},
        {"not JSON inside", {{"data", gs->AESEncrypt("not json").value()}}, "not JSON"},
    };
    for (const Case& c : cases) {
        socket->Deliver("res", c.payload);
        ASSERT_FALSE(log.lines().isEmpty()) << c.name;
        EXPECT_TRUE(log.lines().last().startsWith("dropped a frame: ")) << c.name;
        EXPECT_TRUE(log.lines().last().contains(c.reason))
            << c.name << ": " << log.lines().last().toStdString();
        EXPECT_TRUE(dispatched.empty()) << c.name;
    }
}

}  // namespace
