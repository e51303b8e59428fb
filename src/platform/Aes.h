#pragma once

#include <optional>
#include <string>
#include <string_view>

// Payload encryption for the game protocol. When encryption is on, a frame travels as
// {"data": <cipher text>}, where the cipher text is the Base64 of AES-CBC with PKCS#7 padding.
// The same key and vector serve both directions; both come from the configuration.
//
// A key of 16, 24 or 32 bytes selects AES-128, AES-192 or AES-256; the vector is 16 bytes.
// Key and vector are texts whose bytes are taken by AsciiBytes().
//
// On failure Encrypt and Decrypt return std::nullopt and, when `error` is given, put the reason
// there; on success `*error` is left as it was. The calls keep no state and are thread-safe.
namespace Aes {

// The bytes of a key or vector text: one byte per character, '?' for a character outside ASCII.
// The text is UTF-8; a whole code point becomes one '?', and so does each byte that starts no
// valid sequence.
std::string AsciiBytes(std::string_view text);

// Base64 of AES-CBC/PKCS#7(plain). The cipher is the plain length rounded up to the next multiple
// of 16 (a whole extra block when it already is one). Empty plain text is a failure.
std::optional<std::string> Encrypt(std::string_view plain, std::string_view key,
                                   std::string_view iv, std::string* error = nullptr);

// The plain bytes, as they were encrypted, less a leading UTF-8 byte-order mark. Fails on empty
// or malformed Base64, a cipher that is not a whole number of blocks, and bad padding (which is
// what a wrong key or vector usually gives).
std::optional<std::string> Decrypt(std::string_view base64, std::string_view key,
                                   std::string_view iv, std::string* error = nullptr);

// Standard Base64 (RFC 4648: '+', '/', '=' padding, no line breaks).
std::string ToBase64(std::string_view bytes);
// Strict decoding: only the alphabet, length a multiple of 4, padding only as the last one or two
// characters, and unused bits of the last character zero. "" decodes to "".
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace Aes
