#include "Aes.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>

namespace Aes {
namespace {

constexpr size_t kBlock = 16;

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherFree>;

// Fetched once: an implicit fetch on every init is a large part of the cost of a short frame.
const EVP_CIPHER* CipherFor(size_t keyBytes) {
    static const CipherPtr aes128(EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
    static const CipherPtr aes192(EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr));
    static const CipherPtr aes256(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    switch (keyBytes) {
        case 16:
            return aes128.get();
        case 24:
            return aes192.get();
        case 32:
            return aes256.get();
        default:
            return nullptr;
    }
}

// One cipher context per thread and direction, kept keyed: setting the key up (its schedule and
// the provider's look-ups) costs more than decrypting a short frame, and every frame of a
// session uses the same key. Only the vector is set again for each message.
class KeyedContext {
public:
    explicit KeyedContext(bool encrypt) : encrypt_(encrypt) {}

    // The context ready for a new message, or nullptr when the set-up failed.
    EVP_CIPHER_CTX* Begin(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv) {
        if (!ctx_) ctx_.reset(EVP_CIPHER_CTX_new());
        if (!ctx_) return nullptr;
        const auto* k = reinterpret_cast<const unsigned char*>(key.data());
        const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
        const bool sameKey = keyed_ && cipher == cipher_ && key == key_;
        const int ok = encrypt_ ? EVP_EncryptInit_ex2(ctx_.get(), sameKey ? nullptr : cipher,
                                                      sameKey ? nullptr : k, v, nullptr)
                                : EVP_DecryptInit_ex2(ctx_.get(), sameKey ? nullptr : cipher,
                                                      sameKey ? nullptr : k, v, nullptr);
        if (ok != 1) {
            keyed_ = false;
            return nullptr;
        }
        if (!sameKey) {
            keyed_ = true;
            cipher_ = cipher;
            key_ = key;
        }
        return ctx_.get();
    }

private:
    CtxPtr ctx_;
    bool encrypt_;
    bool keyed_ = false;
    const EVP_CIPHER* cipher_ = nullptr;
    std::string key_;
};

std::nullopt_t Fail(std::string* error, std::string reason) {
    // Leave nothing on this thread's OpenSSL error queue for unrelated callers to trip over.
    ERR_clear_error();
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// The key and vector bytes, or the reason they cannot be used. A text of ASCII is its own
// bytes and is used where it lies; only other texts are converted (into the stores).
struct Params {
    std::string keyStore, ivStore;
    std::string_view key, iv;
    const EVP_CIPHER* cipher = nullptr;
};

std::string_view BytesOf(std::string_view text, std::string& store) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return store = AsciiBytes(text);
    return text;
}

bool ReadParams(std::string_view key, std::string_view iv, Params& p, std::string* error) {
    p.key = BytesOf(key, p.keyStore);
    p.iv = BytesOf(iv, p.ivStore);
    if (p.key.empty() || p.iv.empty()) {
        Fail(error, p.key.empty() ? "empty key" : "empty initialisation vector");
        return false;
    }
    p.cipher = CipherFor(p.key.size());
    if (!p.cipher) {
        Fail(error, "key is " + std::to_string(p.key.size()) + " bytes; AES takes 16, 24 or 32");
        return false;
    }
    if (p.iv.size() != kBlock) {
        Fail(error, "initialisation vector is " + std::to_string(p.iv.size()) +
                        " bytes; AES-CBC takes 16");
        return false;
    }
    return true;
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each Base64 character, or -1.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string AsciiBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80) {
            out.push_back(char(lead));
            continue;
        }
        out.push_back('?');
        const size_t more = lead >= 0xF0 && lead <= 0xF4   ? 3
                            : lead >= 0xE0 && lead <= 0xEF ? 2
                            : lead >= 0xC2 && lead <= 0xDF ? 1
                                                           : 0;
        for (size_t k = 0; k < more && i < text.size(); ++k, ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) break;
        }
    }
    return out;
}

// Both codecs write through a pointer into a string sized up front: push_back per character costs
// more than the cipher itself.
std::string ToBase64(std::string_view bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    const unsigned char* in = Bytes(bytes);
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        const uint32_t v = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    // A '=' anywhere before the padding is outside the table and fails like any other character.
    const unsigned char* in = Bytes(text);
    const size_t whole = pad ? text.size() - 4 : text.size();
    std::string out(text.size() / 4 * 3 - pad, '\0');
    char* o = out.data();
    for (size_t i = 0; i < whole; i += 4, o += 3) {
        const int a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]],
                  d = kDecode[in[i + 3]];
        if ((a | b | c | d) < 0) return std::nullopt;
        const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
        o[0] = char(v >> 16);
        o[1] = char((v >> 8) & 0xFF);
        o[2] = char(v & 0xFF);
    }
    if (pad) {
        const unsigned char* last = in + whole;
        const int a = kDecode[last[0]], b = kDecode[last[1]], c = pad == 1 ? kDecode[last[2]] : 0;
        if ((a | b | c) < 0) return std::nullopt;
        const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6;
        // The bits past the last byte must be zero, so that each byte string has one encoding.
        if ((pad == 2 ? v & 0xFFFF : v & 0xFF) != 0) return std::nullopt;
        o[0] = char(v >> 16);
        if (pad == 1) o[1] = char((v >> 8) & 0xFF);
    }
    return out;
}

std::optional<std::string> Encrypt(std::string_view plain, std::string_view key,
                                   std::string_view iv, std::string* error) {
    if (plain.empty()) return Fail(error, "nothing to encrypt");
    if (plain.size() > size_t(INT_MAX) - kBlock) return Fail(error, "text too long to encrypt");
    Params p;
    if (!ReadParams(key, iv, p, error)) return std::nullopt;

    thread_local KeyedContext context(true);
    EVP_CIPHER_CTX* ctx = context.Begin(p.cipher, p.key, p.iv);
    if (!ctx) return Fail(error, "cipher set-up failed");
    std::string cipher(plain.size() / kBlock * kBlock + kBlock, '\0');
    int body = 0, tail = 0;
    if (EVP_EncryptUpdate(ctx, Bytes(cipher), &body, Bytes(plain), int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx, Bytes(cipher) + body, &tail) != 1) {
        return Fail(error, "encryption failed");
    }
    cipher.resize(size_t(body) + size_t(tail));
    return ToBase64(cipher);
}

std::optional<std::string> Decrypt(std::string_view base64, std::string_view key,
                                   std::string_view iv, std::string* error) {
    if (base64.empty()) return Fail(error, "nothing to decrypt");
    Params p;
    if (!ReadParams(key, iv, p, error)) return std::nullopt;
    auto cipher = FromBase64(base64);
    if (!cipher) return Fail(error, "cipher text is not valid Base64");
    if (cipher->empty() || cipher->size() % kBlock != 0) {
        return Fail(error, "cipher text is " + std::to_string(cipher->size()) +
                               " bytes, not a whole number of 16-byte blocks");
    }
    if (cipher->size() > size_t(INT_MAX) - kBlock) return Fail(error, "cipher text too long");

    thread_local KeyedContext context(false);
    EVP_CIPHER_CTX* ctx = context.Begin(p.cipher, p.key, p.iv);
    if (!ctx) return Fail(error, "cipher set-up failed");
    std::string plain(cipher->size() + kBlock, '\0');
    int body = 0, tail = 0;
    if (EVP_DecryptUpdate(ctx, Bytes(plain), &body, Bytes(*cipher), int(cipher->size())) != 1) {
        return Fail(error, "decryption failed");
    }
    if (EVP_DecryptFinal_ex(ctx, Bytes(plain) + body, &tail) != 1) {
        return Fail(error, "bad padding after decryption (wrong key or vector, or damaged data)");
    }
    plain.resize(size_t(body) + size_t(tail));
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (std::string_view(plain).substr(0, kBom.size()) == kBom) plain.erase(0, kBom.size());
    return plain;
}

}  // namespace Aes
