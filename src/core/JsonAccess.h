#pragma once

// Reading single values out of server JSON by key.
//
// Every accessor works on the "text form" of a value: the value as JSON would print it (a string
// inside double quotes, integers with their exact digits, true/false/null as words, objects and
// arrays as compact JSON). Quotes are then stripped where a reader says so. The rules callers rely
// on:
//   - the default is returned only when the key is missing; a present value that does not parse
//     gives 0 / false;
//   - reading from a value that is not an object (absent, null, array, ...) behaves as if every key
//     were missing;
//   - integers accept optional blanks around the digits and one leading sign, nothing else;
//   - because quotes are stripped first, "250" and 250 read the same as integers, while the bool
//     reader keeps them: only the JSON literal true reads as true.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class JsonAccess {
public:
    // Text form with every leading and trailing '"' removed; `def` if the key is missing.
    static std::string STRING_ParseAndGetValue(const Json& obj, std::string_view key,
                                               std::string_view def);
    // Text form, quotes removed, parsed as a 32-bit integer; 0 if it does not parse or is out of
    // range; `def` if the key is missing.
    static int32_t INT_ParseAndGetValue(const Json& obj, std::string_view key, int32_t def);
    // As INT_ParseAndGetValue, 64-bit.
    static int64_t LONG_ParseAndGetValue(const Json& obj, std::string_view key, int64_t def);
    // Text form (quotes kept) equal to "true" or "false" in any letter case, blanks around allowed;
    // false if it is anything else; `def` if the key is missing. A JSON string "true" is false.
    static bool BOOL_ParseAndGetValue(const Json& obj, std::string_view key, bool def);

    // Required reads for event handlers. They return std::nullopt when the key is missing (or, for
    // RequiredInt, when the value is not a 32-bit integer); the event is then malformed and the
    // handler stops where it is:
    //     const auto si = JsonAccess::RequiredInt(data, "si");
    //     if (!si) return;
    static std::optional<std::string> RequiredString(const Json& obj, std::string_view key);
    static std::optional<int32_t> RequiredInt(const Json& obj, std::string_view key);

    // The value under `key`, or a null value when `obj` is not an object or lacks the key. Lets a
    // handler descend into nested objects without checking each level: reads from the result of a
    // missing key all return their defaults.
    static const Json& Child(const Json& obj, std::string_view key);

    // Building blocks, exposed for readers of array elements and similar.
    // Text form of `value` with leading and trailing '"' removed.
    static std::string TextOf(const Json& value);
    // The text without its leading and trailing '"'.
    static std::string_view TrimQuotes(std::string_view text);
    // JSON text, compact (indent < 0) or indented; text that is not valid UTF-8 is repaired
    // instead of throwing. A value nested too deep to print gives JsonText::kTooDeep.
    static std::string Print(const Json& value, int indent = -1);
    // The text without leading and trailing blanks (space, tab, line breaks, form feed).
    static std::string_view TrimBlanks(std::string_view text);
    // Integer parse of a text: optional blanks, optional sign, decimal digits, optional blanks.
    static std::optional<int64_t> ParseLong(std::string_view text);
    static std::optional<int32_t> ParseInt(std::string_view text);
    // Text form of `value` (quotes removed) parsed as an integer.
    static std::optional<int64_t> LongOf(const Json& value);
    static std::optional<int32_t> IntOf(const Json& value);
};
