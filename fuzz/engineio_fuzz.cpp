// Engine.IO packets as a server sends them: the packet type and, for the open packet, the
// handshake.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SocketIoPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto packet = SocketIoPacket::DecodeEngine(text);
    if (!packet) return 0;
    std::string error;
    if (const auto open = SocketIoPacket::DecodeHandshake(packet->data, &error)) {
        if (open->pingIntervalMs <= 0 || open->pingTimeoutMs <= 0 || open->maxPayload < 0)
            __builtin_trap();
    }
    return 0;
}
