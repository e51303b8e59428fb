/*
 * Takes the text of a Socket.IO connection apart layer by layer, down to a named event with its
 * payload. DecodeEngine splits off the outer type digit; the rest goes to DecodeHandshake for an
 * open packet or to DecodePacket for a message, whose JSON goes on to the function that fits its
 * type. The caller picks that path, since no function here calls the next layer. The first two
 * layers return views into the caller's text, which must outlive them, while handshakes and events
 * own their strings.
 */
#include "SocketIoPacket.h"

#include "JsonText.h"

namespace SocketIoPacket {
namespace {

std::nullopt_t Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// A JSON string at text[pos] made of printable ASCII without escapes; pos moves past it.
std::optional<std::string_view> PlainString(std::string_view text, size_t& pos) {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    const size_t start = ++pos;
    for (; pos < text.size(); ++pos) {
        const auto c = static_cast<unsigned char>(text[pos]);
        // The view leaves out both quotes, and pos ends behind the closing one: for "res" at pos
        // 0, start is 1, the quote is found at 4, the view has 3 characters and pos becomes 5.
        if (c == '"') return text.substr(start, pos++ - start);
        // Escapes and bytes outside ASCII need the parser's decoding, so the caller falls back to
        // it.
        if (c < 0x20 || c > 0x7E || c == '\\') return std::nullopt;
    }
    return std::nullopt;
}

bool Take(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// ["name",{"key":"value"}] with plain strings and no blanks: the shape of every encrypted
// frame (["res",{"data":"<Base64>"}]). Its long string is most of the packet, and the general
// lexer copies a string one character at a time, so this shape is read directly; the value is
// the one the parser would build. Anything else goes to the parser.
std::optional<Event> DecodeEnvelope(std::string_view json) {
    size_t pos = 0;
    if (!Take(json, pos, '[')) return std::nullopt;
    const auto name = PlainString(json, pos);
    if (!name || !Take(json, pos, ',') || !Take(json, pos, '{')) return std::nullopt;
    const auto key = PlainString(json, pos);
    if (!key || !Take(json, pos, ':')) return std::nullopt;
    const auto value = PlainString(json, pos);
    if (!value || !Take(json, pos, '}') || !Take(json, pos, ']') || pos != json.size())
        return std::nullopt;
    Event event{std::string(*name), Json::object()};
    event.payload[std::string(*key)] = std::string(*value);
    return event;
}

}  // namespace

std::optional<EnginePacket> DecodeEngine(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return EnginePacket{text[0], text.substr(1)};
}

std::optional<Handshake> DecodeHandshake(std::string_view json, std::string* error) {
    auto open = JsonText::Parse(json, error);
    if (!open) return std::nullopt;
    if (!open->is_object()) return Fail(error, "not an object");
    // Absent, fractional and non-number values all become -1, so one range check below refuses
    // them for the intervals and the clamp turns them into 0 for maxPayload.
    auto number = [&open](const char* key) -> int64_t {
        auto it = open->find(key);
        return it != open->end() && it->is_number_integer() ? it->get<int64_t>() : -1;
    };
    auto sid = open->find("sid");
    if (sid == open->end() || !sid->is_string()) return Fail(error, "no sid");
    Handshake h;
    h.sid = sid->get<std::string>();
    h.pingIntervalMs = number("pingInterval");
    h.pingTimeoutMs = number("pingTimeout");
    if (h.pingIntervalMs <= 0 || h.pingTimeoutMs <= 0)
        return Fail(error, "no positive pingInterval and pingTimeout");
    h.maxPayload = std::max<int64_t>(number("maxPayload"), 0);
    return h;
}

std::optional<Packet> DecodePacket(std::string_view data, std::string* error) {
    if (data.empty()) return Fail(error, "empty packet");
    const char type = data[0];
    if (type == '5' || type == '6') return Fail(error, "binary packet");
    size_t pos = 1;
    if (pos < data.size() && data[pos] == '/') {
        // With 2/,7["a"] the namespace is "/", parsing goes on behind the comma, 7 is skipped and
        // ["a"] is left. Without a comma, as in 0/, the namespace runs to the end and the JSON is
        // empty.
        const size_t comma = data.find(',', pos);
        const std::string_view nsp = data.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        if (nsp != "/")
            return Fail(error, "namespace " + std::string(nsp.substr(0, 64)) +
                                   (nsp.size() > 64 ? "..." : ""));
        pos = comma == std::string_view::npos ? data.size() : comma + 1;
    }
    // An ack id is not used: nothing is asked to be acknowledged.
    while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') ++pos;
    const std::string_view json = data.substr(pos);
    if (!json.empty() && json[0] != '{' && json[0] != '[') return Fail(error, "malformed packet");
    return Packet{type, json};
}

std::optional<Event> DecodeEvent(std::string_view json, std::string* error) {
    // A miss here is not an error: error stays untouched and the parser decides.
    if (auto envelope = DecodeEnvelope(json)) return envelope;
    auto args = JsonText::Parse(json, error);
    if (!args) return std::nullopt;
    if (!args->is_array() || args->empty() || !(*args)[0].is_string())
        return Fail(error, "not an event (an array that starts with its name)");
    Event event;
    event.name = std::move((*args)[0].get_ref<std::string&>());
    if (args->size() > 1) event.payload = std::move((*args)[1]);
    return event;
}

bool IsConnectAccepted(std::string_view json) {
    auto body = JsonText::Parse(json);
    // A sid of any type will do here, unlike in DecodeHandshake; text that is not JSON counts as
    // not accepted.
    return body && body->is_object() && body->contains("sid");
}

std::string ConnectErrorMessage(std::string_view json) {
    auto body = JsonText::Parse(json);
    if (body && body->is_object()) {
        auto it = body->find("message");
        if (it != body->end() && it->is_string()) return it->get<std::string>();
    }
    return "refused";
}

}  // namespace SocketIoPacket
