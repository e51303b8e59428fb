// The value access functions on any JSON a server may send: every reader on every key of
// the object, on keys it lacks, and on the elements of arrays; the integer reader on the raw
// text too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JsonAccess.h"
#include "JsonText.h"

namespace {

void ReadAll(const Json& obj, std::string_view key) {
    JsonAccess::STRING_ParseAndGetValue(obj, key, "d");
    const int32_t i = JsonAccess::INT_ParseAndGetValue(obj, key, 7);
    const int64_t l = JsonAccess::LONG_ParseAndGetValue(obj, key, 7);
    JsonAccess::BOOL_ParseAndGetValue(obj, key, true);
    JsonAccess::RequiredString(obj, key);
    const auto required = JsonAccess::RequiredInt(obj, key);
    // A value that reads as a 32-bit integer reads the same as a 64-bit one.
    if (required && (*required != i || int64_t(i) != l)) __builtin_trap();
    JsonAccess::Child(JsonAccess::Child(obj, key), "data");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = JsonAccess::ParseLong(text);
    const auto narrow = JsonAccess::ParseInt(text);
    if (narrow && (!parsed || *parsed != *narrow)) __builtin_trap();

    const auto value = JsonText::Parse(text);
    if (!value) return 0;
    JsonAccess::TextOf(*value);
    JsonAccess::LongOf(*value);
    for (const char* key : {"data", "si", "", "status"}) ReadAll(*value, key);
    if (value->is_object()) {
        for (auto it = value->begin(); it != value->end(); ++it) ReadAll(*value, it.key());
    } else if (value->is_array()) {
        for (const Json& element : *value) {
            JsonAccess::TextOf(element);
            JsonAccess::IntOf(element);
            if (element.is_object())
                for (auto it = element.begin(); it != element.end(); ++it)
                    ReadAll(element, it.key());
        }
    }
    return 0;
}
