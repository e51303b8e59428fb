#pragma once

// Decoding of what a Socket.IO server sends over the WebSocket, as pure functions of the
// text: the Engine.IO packet, the handshake, the Socket.IO packet and its event. No socket,
// no state; SocketIoClient applies them, and the fuzz targets feed them directly.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace SocketIoPacket {

using Json = nlohmann::ordered_json;

// An Engine.IO packet: the type digit ('0' open, '1' close, '2' ping, '4' message, ...) and
// the text after it. std::nullopt for an empty text.
struct EnginePacket {
    char type = 0;
    std::string_view data;
};
std::optional<EnginePacket> DecodeEngine(std::string_view text);

// The open packet's JSON: {"sid", "pingInterval", "pingTimeout", "maxPayload"}. A sid that is
// not a text, or an interval or timeout that is not a positive whole number, is refused;
// maxPayload is 0 (no limit known) when absent.
struct Handshake {
    std::string sid;
    int64_t pingIntervalMs = 0;
    int64_t pingTimeoutMs = 0;
    int64_t maxPayload = 0;
};
std::optional<Handshake> DecodeHandshake(std::string_view json, std::string* error = nullptr);

// A Socket.IO packet (the data of an Engine.IO message): its type digit ('0' connect,
// '1' disconnect, '2' event, '4' connect error, ...) and the JSON text after the optional
// namespace and ack id. Refused, with the reason: an empty packet, a binary event or ack
// ('5', '6'), a namespace other than "/", and text after the ack id that is neither an array
// nor an object.
struct Packet {
    char type = 0;
    std::string_view json;
};
std::optional<Packet> DecodePacket(std::string_view data, std::string* error = nullptr);

// An event packet's JSON: ["name", payload, ...]. The payload is the first argument (null
// when there is none); later arguments are not used. Refused: text that is not JSON or nests
// deeper than JsonText::kMaxDepth, and anything but an array that starts with a text.
struct Event {
    std::string name;
    Json payload;
};
std::optional<Event> DecodeEvent(std::string_view json, std::string* error = nullptr);

// A connect packet's JSON is accepted when it is an object with a "sid".
bool IsConnectAccepted(std::string_view json);
// The reason in a connect error packet's JSON ({"message": ...}); "refused" when it has none.
std::string ConnectErrorMessage(std::string_view json);

}  // namespace SocketIoPacket
