// The AES envelope: strict Base64, CBC and its padding, with the key and vector of the
// built-in settings. Any input is tried as cipher text; it also goes round the cipher and
// the Base64 codec, which must give it back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Aes.h"

namespace {
const std::string kKey = "Qu1ll0raKey2026!";
const std::string kIv = "Qu1ll0raIv2026!!";
const std::string kKey256 = "Qu1ll0raKey2026!Qu1ll0raKey2026!";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    Aes::Decrypt(bytes, kKey, kIv, &error);
    if (const auto decoded = Aes::FromBase64(bytes)) {
        if (Aes::ToBase64(*decoded) != bytes) __builtin_trap();  // one encoding per byte string
    }
    if (Aes::FromBase64(Aes::ToBase64(bytes)) != std::string(bytes)) __builtin_trap();
    for (const std::string* key : {&kKey, &kKey256}) {
        const auto cipher = Aes::Encrypt(bytes, *key, kIv, &error);
        if (bytes.empty()) {
            if (cipher) __builtin_trap();
            continue;
        }
        if (!cipher) __builtin_trap();
        const auto plain = Aes::Decrypt(*cipher, *key, kIv, &error);
        // A leading byte-order mark is the one thing decryption takes off.
        const std::string_view expected =
            bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
        if (!plain || *plain != expected) __builtin_trap();
    }
    // Key and vector texts from outside the ASCII range, as a settings file might hold.
    if (size >= 16) Aes::Decrypt(kIv, bytes.substr(0, 16), bytes.substr(size - 16), &error);
    return 0;
}
