// Socket.IO packets inside an Engine.IO message: namespace, ack id, the event and its
// payload, the connect and connect-error bodies.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "JsonText.h"
#include "SocketIoPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto packet = SocketIoPacket::DecodePacket(text, &error);
    if (!packet) return 0;
    SocketIoPacket::IsConnectAccepted(packet->json);
    SocketIoPacket::ConnectErrorMessage(packet->json);
    auto event = SocketIoPacket::DecodeEvent(packet->json, &error);
    if (!event) return 0;
    // What a handler may do with the payload: copy it, compare it, print it.
    const SocketIoPacket::Json copy = event->payload;
    if (copy != event->payload) __builtin_trap();
    if (JsonText::DeeperThan(copy, JsonText::kMaxDepth)) __builtin_trap();
    JsonText::Print(copy, 2);
    return 0;
}
