/*
 * Reads strings, integers and booleans out of JSON objects by key, with a defined result for a
 * missing key or a value of another type. The keyed readers look the value up through Find and
 * hand it to TextOf or LongOf; the 32-bit readers take the 64-bit result and narrow it. A failed
 * parse travels as an empty optional, which the integer readers with a default turn into 0 at the
 * last step. The only shared state is one constant null value.
 */
#include "JsonAccess.h"

#include <charconv>
#include <limits>

#include "JsonText.h"

namespace {

const Json* Find(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Out of range gives no value instead of wrapping: 2147483648 would otherwise become -2147483648.
std::optional<int32_t> NarrowToInt(std::optional<int64_t> value) {
    if (!value || *value < std::numeric_limits<int32_t>::min() ||
        *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

}  // namespace

std::string JsonAccess::TextOf(const Json& value) {
    // A string's JSON text is the string inside quotes; stripping the quotes gives the string
    // itself, less any quote characters it begins or ends with.
    if (value.is_string()) return std::string(TrimQuotes(value.get_ref<const std::string&>()));
    const std::string text = Print(value);
    // Copied into a string because TrimQuotes returns a view into text, which ends with this
    // function.
    return std::string(TrimQuotes(text));
}

std::string_view JsonAccess::TrimQuotes(std::string_view text) {
    const auto first = text.find_first_not_of('"');
    // Text of nothing but quotes, or no text, has no first character to keep. Otherwise only the
    // ends are cut: "a"b" gives a"b.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of('"');
    return text.substr(first, last - first + 1);
}

std::string JsonAccess::Print(const Json& value, int indent) {
    return JsonText::Print(value, indent);
}

std::string_view JsonAccess::TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int64_t> JsonAccess::ParseLong(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        // The sign is taken off by hand because from_chars accepts no plus sign. The digit check
        // below then refuses a second sign, as in "+-5", and blanks between sign and digits.
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Parse the magnitude as unsigned so that the most negative value fits.
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (negative) {
        if (magnitude > kMax + 1) return std::nullopt;
        // The magnitude 9223372036854775808 does not fit int64_t, so it cannot be converted and
        // negated like the others; the minimum is returned directly.
        return magnitude == kMax + 1 ? std::numeric_limits<int64_t>::min()
                                     : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > kMax) return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

std::optional<int32_t> JsonAccess::ParseInt(std::string_view text) {
    return NarrowToInt(ParseLong(text));
}

std::optional<int64_t> JsonAccess::LongOf(const Json& value) {
    // Tested first because is_number_integer is also true for unsigned numbers, and a value above
    // the int64_t maximum must be refused, not read as negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_string()) return ParseLong(TrimQuotes(value.get_ref<const std::string&>()));
    // Floats always print with a fraction or exponent; true, false, null, objects and arrays are
    // not digits either.
    return std::nullopt;
}

std::optional<int32_t> JsonAccess::IntOf(const Json& value) {
    return NarrowToInt(LongOf(value));
}

std::string JsonAccess::STRING_ParseAndGetValue(const Json& obj, std::string_view key,
                                                std::string_view def) {
    const Json* value = Find(obj, key);
    return value ? TextOf(*value) : std::string(def);
}

int32_t JsonAccess::INT_ParseAndGetValue(const Json& obj, std::string_view key, int32_t def) {
    const Json* value = Find(obj, key);
    return value ? IntOf(*value).value_or(0) : def;
}

int64_t JsonAccess::LONG_ParseAndGetValue(const Json& obj, std::string_view key, int64_t def) {
    const Json* value = Find(obj, key);
    return value ? LongOf(*value).value_or(0) : def;
}

bool JsonAccess::BOOL_ParseAndGetValue(const Json& obj, std::string_view key, bool def) {
    const Json* value = Find(obj, key);
    if (!value) return def;
    // With quotes kept, only the literals print as true/false: a string's text form starts with a
    // quote, and numbers, null, objects and arrays never spell a boolean.
    return value->is_boolean() && value->get<bool>();
}

std::optional<std::string> JsonAccess::RequiredString(const Json& obj, std::string_view key) {
    const Json* value = Find(obj, key);
    if (!value) return std::nullopt;
    return TextOf(*value);
}

std::optional<int32_t> JsonAccess::RequiredInt(const Json& obj, std::string_view key) {
    const Json* value = Find(obj, key);
    if (!value) return std::nullopt;
    // Unlike INT_ParseAndGetValue, a value that does not parse gives no value here, so the caller
    // can tell it from a real 0.
    return IntOf(*value);
}

const Json& JsonAccess::Child(const Json& obj, std::string_view key) {
    // Static so that the returned reference stays valid. When the key exists, the reference points
    // into obj and lasts only as long as that value.
    static const Json kMissing;
    const Json* value = Find(obj, key);
    return value ? *value : kMissing;
}
