// The build settings loader on any text: it either gives settings or throws its own error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BuildSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const BuildSettings s = BuildSettings::FromText(text, "fuzz.json");
        if (s.socket.chooseServer.empty() ||
            s.socket.serverType >= int32_t(s.socket.chooseServer.size()))
            __builtin_trap();
    } catch (const BuildSettingsError&) {
    }
    return 0;
}
