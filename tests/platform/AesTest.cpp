/*
 * Checks an AES string interface whose cipher text is base64, from plain round trips to refused
 * input. Two helpers run one direction each, turn a missing result into a test failure carrying
 * the error text, and hand back a plain string so that calls can be nested. The round trips show
 * that the two directions undo each other. The fixed cipher texts tie both to another
 * implementation, which a round trip alone could not do. The tests share nothing but the constant
 * keys and vector, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Aes.h"

namespace {

// The three keys are 16, 24 and 32 characters long and the vector is 16. The tests below cut or
// extend them by one character to reach a wrong length, so a changed constant must keep its
// length.
const std::string kKey128 = "Quillora-Key-016";
const std::string kKey192 = "Quillora-Key-0024-bytes!";
const std::string kKey256 = "Quillora-Key-0032-bytes-for-256!";
const std::string kIv = "Quillora-IV-0016";

// The check is not fatal: after a failure the caller goes on with an empty string, and its own
// comparison then fails too, with the error text already printed.
std::string Enc(std::string_view plain, std::string_view key = kKey128, std::string_view iv = kIv) {
    std::string error;
    auto out = Aes::Encrypt(plain, key, iv, &error);
    EXPECT_TRUE(out) << error;
    return out.value_or("");
}

std::string Dec(std::string_view base64, std::string_view key = kKey128,
                std::string_view iv = kIv) {
    std::string error;
    auto out = Aes::Decrypt(base64, key, iv, &error);
    EXPECT_TRUE(out) << error;
    return out.value_or("");
}

TEST(AesRoundTrip, KeepsEveryByte) {
    std::string longText;
    // The size is tested before each piece is added, so the text ends with a whole piece at 6000
    // bytes or a little more. The remainder of 9 keeps the number to one digit and the pieces
    // equally long.
    for (int i = 0; longText.size() < 6000; ++i) {
        longText += R"({"en":"COR","si":)" + std::to_string(i % 9) + R"(,"msg":"Zoë 🂡 牌 — ok"})";
    }
    std::string allBytes;  // every byte value, the ones that are not UTF-8 included
    // The counter is an int so that it can reach -1 and end the loop; an unsigned char would wrap
    // to 255 and run forever. Counting down also starts the text with FF FE, not with a byte order
    // mark, which decryption would drop.
    for (int b = 255; b >= 0; --b) allBytes.push_back(char(b));
    const std::vector<std::string> texts{"Zoë 🂡 牌 — ok", "x", longText, allBytes,
                                         "Ωmega\nline two\ttab \"quoted\" \\"};
    for (const auto& key : {kKey128, kKey192, kKey256}) {
        for (const auto& text : texts) {
            // The cut counts bytes and may split a character, which matters to nothing but the
            // trace message.
            SCOPED_TRACE(key + " / " + text.substr(0, 24));
            const std::string cipher = Enc(text, key);
            // Finding no character outside this set also rules out line breaks inside the longer
            // cipher texts.
            EXPECT_EQ(cipher.find_first_not_of(
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                      std::string::npos);
            EXPECT_EQ(Dec(cipher, key), text);
        }
    }
}

TEST(AesRoundTrip, CipherIsPlainRoundedUpToAWholeExtraBlock) {
    // Padding adds 1 to 16 bytes, so the cipher size is (plain / 16 + 1) * 16: 15 gives 16, but 16
    // gives 32. Base64 then takes 4 characters for every 3 bytes begun: 16 bytes make 6 groups or
    // 24 characters, 32 make 11 or 44, and 48 make 16 or 64.
    const struct {
        size_t plain, cipher, base64;
    } cases[] = {{1, 16, 24}, {15, 16, 24}, {16, 32, 44}, {17, 32, 44}, {31, 32, 44}, {32, 48, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const std::string cipher = Enc(std::string(c.plain, 'a'));
        EXPECT_EQ(cipher.size(), c.base64);
        EXPECT_EQ(Aes::FromBase64(cipher).value_or("").size(), c.cipher);
    }
}

// Key and vector texts go through AsciiBytes: a whole non-ASCII character is one '?'.
TEST(AesKeys, LengthsSelectTheCipherOrFail) {
    const std::string k16 = kKey128;
    const struct {
        std::string key, iv;
        bool ok;
    } cases[] = {
        {k16, kIv, true},
        {kKey192, kIv, true},
        {kKey256, kIv, true},
        {"", kIv, false},
        {k16.substr(0, 15), kIv, false},
        {k16 + "x", kIv, false},
        {kKey256.substr(0, 31), kIv, false},
        {kKey256 + "x", kIv, false},
        {"Quillora-Kéy-016", kIv, true},    // é is one character, so 16
        {"Quillora-K🂡y-016", kIv, true},    // a four-byte character too
        {"Quillora-Key-01é", kIv, true},    // 15 + 1
        {"Quillora-Key-016é", kIv, false},  // 17
        {k16, kIv.substr(0, 15), false},
        {k16, kIv + "x", false},
        {k16, "", false},
        {k16, "Quillora-IV-001牌", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " / " + c.iv);
        std::string encError, decError;
        auto enc = Aes::Encrypt("{}", c.key, c.iv, &encError);
        // This text is well-formed but belongs to one of the accepted keys, so under the others
        // decryption may fail for its padding. That is why the decrypted result is checked just
        // for the rows whose key or vector must be refused.
        auto dec = Aes::Decrypt("Jhvp07nNsQhv5fKYkZgZtA==", c.key, c.iv, &decError);
        EXPECT_EQ(enc.has_value(), c.ok) << encError;
        EXPECT_EQ(encError.empty(), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(dec);
            EXPECT_FALSE(decError.empty());
        }
    }
    const struct {
        // Texts with a zero byte are built with an explicit length, because construction from a
        // bare literal would stop at the zero.
        std::string text, bytes;
    } ascii[] = {
        {"plain ASCII ~", "plain ASCII ~"},
        {"Zoë 🂡 牌 — ok", "Zo? ? ? ? ok"},
        {"\x80\xFF", "??"},  // stray bytes: one each
        {"\xE7\x89", "?"},   // a cut sequence is one character
        {"\xE7!", "?!"},     // ... and never swallows the ASCII after it
        // The first and last lead byte of each sequence length: one '?' per character.
        {"\xC2\xA9|\xDF\xBF", "?|?"},
        {"\xE0\xA4\x85|\xEF\xBF\xBD", "?|?"},
        {"\xF0\x9F\x82\xA1|\xF4\x8F\xBF\xBF", "?|?"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : ascii) EXPECT_EQ(Aes::AsciiBytes(c.text), c.bytes) << c.text;
}

// Known answers from Node's own crypto module, produced with (Node 20, OpenSSL 3):
//   node -e 'const c = require("crypto").createCipheriv(ALG, Buffer.from(KEY, "latin1"),
//            Buffer.from(IV, "latin1"));
//            console.log(Buffer.concat([c.update(Buffer.from(TEXT, "utf8")), c.final()])
//                .toString("base64"))'
// Node was given the key "Quillora-K?y-016" for the last row; "Quillora-Kéy-016" must come out as
// the same bytes.
TEST(AesInterop, MatchesNodeCryptoBothWays) {
    // The texts of 1, 15 and 16 bytes stand on both sides of the block boundary: the first two
    // fill one block, the third needs a second block for its padding.
    const struct {
        std::string key, text, cipher;
    } cases[] = {
        {kKey128, "a", "BkjZf1/MAhV2NcIWLkgTNA=="},
        {kKey128, "0123456789abcde", "r0kVj2btmeZXlHB+Pdd+SQ=="},
        {kKey128, "0123456789abcdef", "Hjd7CmptF6cA9kZJLgUalxpWKIgGetVVpChcuTDtUOA="},
        {kKey128, R"({"en":"UTS","data":{"si":3}})",
         "PvQDNWIkHC/F00em7WNWVFswC3yy9zwldSgrLCT4GvU="},
        {kKey128, "Zoë 🂡 牌 — ok", "+nVM/7/PZasyRh+VPuowirdqVBZf89hMe68MlZVDvOo="},
        {kKey192, R"({"en":"COR","msg":"Nice hand, Zoë! 🃏"})",
         "QUdCdKbiSEThU+0QJEQgMQwjjvRjvkMstxnuI3mCpEvT2BEMIiT6NAddZsY+ByE9"},
        {kKey256, R"({"en":"COR","msg":"Nice hand, Zoë! 🃏"})",
         "q/nXWF9VyuOcxzJXn2BYfNEsWLE0P7rfKxXMS6hJN0xOZD3uMiigC6O6UF933mrm"},
        {"Quillora-Kéy-016", R"({"en":"TUT"})", "Jhvp07nNsQhv5fKYkZgZtA=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " / " + c.text);
        // Key and vector are fixed, so the same text gives the same cipher text and can be
        // compared literally.
        EXPECT_EQ(Enc(c.text, c.key), c.cipher);
        EXPECT_EQ(Dec(c.cipher, c.key), c.text);
    }
}

TEST(AesDecrypt, RejectsMalformedInputWithAReason) {
    const std::string good = "BkjZf1/MAhV2NcIWLkgTNA==";  // "a" under kKey128
    // Rows with false in the last column get through the base64 step and must be stopped later, by
    // size, padding, key or vector. In "unused bits set" the last group NB== carries 12 bits for
    // one byte; B sets the lowest of the 4 spare bits, where A leaves them zero. Decrypting under
    // a wrong key can by chance end in valid padding, so that row holds for this pair of text and
    // key and need not hold for another.
    const struct {
        const char* what;
        std::string input, key, iv;
        bool notBase64;  // FromBase64 alone must refuse it too
    } cases[] = {
        {"empty", "", kKey128, kIv, false},
        {"bad character in the last group", "BkjZf1/MAhV2NcIWLkgT-A==", kKey128, kIv, true},
        {"URL-safe alphabet", "BkjZf1_MAhV2NcIWLkgTNA==", kKey128, kIv, true},
        {"space inside", "BkjZf1/M hV2NcIWLkgTNA==", kKey128, kIv, true},
        {"line break inside", "BkjZf1/MAhV2\nNcIWLkgTNA==", kKey128, kIv, true},
        {"trailing newline", good + "\n", kKey128, kIv, true},
        {"missing padding", "BkjZf1/MAhV2NcIWLkgTNA", kKey128, kIv, true},
        {"short padding", "BkjZf1/MAhV2NcIWLkgTNA=", kKey128, kIv, true},
        {"padding in the middle", "BkjZ=1/MAhV2NcIWLkgTNA==", kKey128, kIv, true},
        {"three padding characters", "BkjZf1/MAhV2NcIWLkgTN===", kKey128, kIv, true},
        {"padding only", "====", kKey128, kIv, true},
        {"unused bits set", "BkjZf1/MAhV2NcIWLkgTNB==", kKey128, kIv, true},
        {"15 bytes", "r0kVj2btmeZXlHB+Pdd+", kKey128, kIv, false},
        {"17 bytes", Aes::ToBase64(std::string(17, 'x')), kKey128, kIv, false},
        {"wrong key (bad padding)", good, "Quillora-Key-017", kIv, false},
        {"empty key", good, "", kIv, false},
        {"empty vector", good, kKey128, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(Aes::Decrypt(c.input, c.key, c.iv, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Aes::Decrypt(c.input, c.key, c.iv), std::nullopt);  // no error out-parameter
        if (c.notBase64) {
            EXPECT_EQ(Aes::FromBase64(c.input), std::nullopt);
        }
    }
    std::string error;
    // Empty text is refused in this direction as well, which is why the shortest round trip above
    // has one byte.
    EXPECT_EQ(Aes::Encrypt("", kKey128, kIv, &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST(AesDecrypt, SkipsALeadingByteOrderMarkOnly) {
    // "\uFEFF{\"en\":\"TUT\"}" under kKey128, from Node as above.
    EXPECT_EQ(Dec("JgLpWZ773l/UdR+lofzS7A=="), R"({"en":"TUT"})");
    // Two marks go in and one comes out: decryption drops a single leading mark and leaves the
    // next one as text.
    EXPECT_EQ(Dec(Enc("\xEF\xBB\xBF\xEF\xBB\xBFx")), "\xEF\xBB\xBFx");
    EXPECT_EQ(Dec(Enc("x\xEF\xBB\xBF")), "x\xEF\xBB\xBF");
}

TEST(AesBase64, StandardAlphabetAndPadding) {
    // The bytes FB FF BF split into the six-bit values 62, 63, 62, 63, so that row reaches the two
    // characters in which the standard and the URL-safe alphabet differ.
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Aes::ToBase64(c.bytes), c.text);
        EXPECT_EQ(Aes::FromBase64(c.text), c.bytes) << c.text;
    }
    std::string all;
    // As 7 is odd, the products taken modulo 256 pass through all 256 byte values before
    // repeating, here three times over.
    for (int b = 0; b < 256 * 3; ++b) all.push_back(char(b * 7));
    // Dropping 0 to 7 leading bytes gives lengths from 768 down to 761, which covers the three
    // remainders by 3 and so each form of padding.
    for (size_t n = 0; n < 8; ++n) {
        const std::string bytes = all.substr(n);
        EXPECT_EQ(Aes::FromBase64(Aes::ToBase64(bytes)), bytes) << n;
    }
}

}  // namespace
