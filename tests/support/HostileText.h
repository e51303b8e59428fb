#pragma once

// Texts a hostile server sends, for the tables of the decoder, session and end-to-end tests.
#include <string>

namespace HostileText {

// [[[ ... ]]] or {"a":{"a": ... 0}}, `depth` levels.
inline std::string DeepArray(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}
inline std::string DeepObject(int depth) {
    std::string out;
    out.reserve(size_t(depth) * 6 + 1);
    for (int i = 0; i < depth; ++i) out += "{\"a\":";
    out += '0';
    out.append(size_t(depth), '}');
    return out;
}

}  // namespace HostileText
