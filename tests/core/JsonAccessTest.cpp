/*
 * Checks what typed reads of a JSON key give for present, malformed and missing values. WithValue
 * wraps a row's JSON text in an object under "v", and the tests loop over constant tables, naming
 * the failing row through SCOPED_TRACE. The integer table serves two tests: one reads it with the
 * default -1, which no row expects, and the other works out from the same rows when a required
 * read must give nothing. The tests share only constant data, so they can run in any order.
 */
#include "JsonAccess.h"

#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Each case puts one JSON value under the key "v" and reads it back.
Json WithValue(const char* valueJson) {
    Json obj = Json::object();
    // The text goes through the parser, so the row "3" without inner quotes becomes a JSON number
    // and the row with them a JSON string.
    obj["v"] = Json::parse(valueJson);
    return obj;
}

struct IntCase {
    const char* value;  // JSON text of the value under "v"
    int32_t asInt;      // read with default -1
    int64_t asLong;     // read with default -1
};

// The 32-bit limits are widened to 64 bits so that kInt32Max + 1 in the table is 2147483648; the
// same sum in int32_t would overflow.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
// A read that went through a double would give 9007199254740992, one less, so the rows with this
// value catch a loss of precision.
constexpr int64_t kAbove2To53 = 9007199254740993;  // 2^53 + 1, not exact as a double

// A 0 here has two meanings: the value is zero (only the row "0") or it does not parse. An asInt
// of 0 beside a non-zero asLong marks a value that fits 64 bits but not 32.
const IntCase kIntCases[] = {
    // Numbers and numbers sent as strings read the same.
    {"3", 3, 3},
    {R"("3")", 3, 3},
    {"-7", -7, -7},
    {R"("-7")", -7, -7},
    {R"("+7")", 7, 7},
    {R"("  42 ")", 42, 42},
    {R"("\"\"5\"")", 5, 5},
    {"0", 0, 0},
    // Present but not an integer: 0, not the default.
    {R"("x")", 0, 0},
    {R"("")", 0, 0},
    {R"("  ")", 0, 0},
    {R"("1.5")", 0, 0},
    {"1.5", 0, 0},
    {"250.0", 0, 0},
    {"1e3", 0, 0},
    {R"("1,000")", 0, 0},
    {R"("5 5")", 0, 0},
    {R"("- 5")", 0, 0},
    {R"("+-5")", 0, 0},
    {R"("--5")", 0, 0},
    {R"("-")", 0, 0},
    {R"("0x10")", 0, 0},
    {"true", 0, 0},
    {"null", 0, 0},
    {"{}", 0, 0},
    {"[1]", 0, 0},
    // 32-bit range: outside it INT does not parse, LONG still does.
    {"2147483647", std::numeric_limits<int32_t>::max(), kInt32Max},
    {"-2147483648", std::numeric_limits<int32_t>::min(), kInt32Min},
    {"2147483648", 0, kInt32Max + 1},
    {R"("2147483648")", 0, kInt32Max + 1},
    {"-2147483649", 0, kInt32Min - 1},
    // Amounts above 2^53 stay exact, as number and as string.
    {"9007199254740993", 0, kAbove2To53},
    {R"("9007199254740993")", 0, kAbove2To53},
    // 64-bit range.
    {"9223372036854775807", 0, kInt64Max},
    {R"("-9223372036854775808")", 0, kInt64Min},
    {"-9223372036854775808", 0, kInt64Min},
    {"9223372036854775808", 0, 0},
    {R"("9223372036854775808")", 0, 0},
    {R"("-9223372036854775809")", 0, 0},
    {R"("99999999999999999999")", 0, 0},
};

TEST(JsonAccessIntegerTest, ReadsPresentValues) {
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(c.value);
        const Json obj = WithValue(c.value);
        EXPECT_EQ(JsonAccess::INT_ParseAndGetValue(obj, "v", -1), c.asInt);
        EXPECT_EQ(JsonAccess::LONG_ParseAndGetValue(obj, "v", -1), c.asLong);
    }
}

TEST(JsonAccessIntegerTest, RequiredIntFailsWhereTheReadGivesZero) {
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(c.value);
        // Tells a real zero from a failed parse by the row's text: "2147483648" has asInt 0 but is
        // not "0", so the required read must be empty. A new row that parses to zero under another
        // spelling, such as "-0", would need this condition extended. The std::string makes ==
        // compare characters, not pointers.
        const bool parses = c.asInt != 0 || std::string(c.value) == "0";
        EXPECT_EQ(JsonAccess::RequiredInt(WithValue(c.value), "v"),
                  parses ? std::optional<int32_t>(c.asInt) : std::nullopt);
    }
}

// Objects that lack the key, and values that are not objects at all, give the default.
const char* const kWithoutKey[] = {R"({})", R"({"w":1})", "null", "[1,2]", R"("v")", "5"};

TEST(JsonAccessTest, MissingKeyGivesDefault) {
    for (const char* text : kWithoutKey) {
        SCOPED_TRACE(text);
        const Json obj = Json::parse(text);
        EXPECT_EQ(JsonAccess::INT_ParseAndGetValue(obj, "v", -1), -1);
        // The default itself needs more than 32 bits and more than a double's precision, so a
        // default narrowed on the way through would show.
        EXPECT_EQ(JsonAccess::LONG_ParseAndGetValue(obj, "v", kAbove2To53), kAbove2To53);
        EXPECT_EQ(JsonAccess::STRING_ParseAndGetValue(obj, "v", "1"), "1");
        EXPECT_TRUE(JsonAccess::BOOL_ParseAndGetValue(obj, "v", true));
        EXPECT_FALSE(JsonAccess::BOOL_ParseAndGetValue(obj, "v", false));
        EXPECT_EQ(JsonAccess::RequiredString(obj, "v"), std::nullopt);
        EXPECT_EQ(JsonAccess::RequiredInt(obj, "v"), std::nullopt);
    }
}

TEST(JsonAccessTest, ChildOfMissingKeyReadsAsMissing) {
    const Json obj = Json::parse(R"({"a":{"b":{"si":4}},"n":null})");
    EXPECT_EQ(JsonAccess::INT_ParseAndGetValue(JsonAccess::Child(JsonAccess::Child(obj, "a"), "b"),
                                               "si", -1),
              4);
    // The inner Child finds nothing under "x", and its result must still be usable by the outer
    // Child and by the final read.
    EXPECT_EQ(JsonAccess::INT_ParseAndGetValue(JsonAccess::Child(JsonAccess::Child(obj, "x"), "b"),
                                               "si", -1),
              -1);
    EXPECT_EQ(JsonAccess::STRING_ParseAndGetValue(JsonAccess::Child(obj, "n"), "si", "d"), "d");
}

struct StringCase {
    const char* value;
    const char* expected;
};

// Quotes go from both ends only: a"b keeps its inner quote, while three quotes alone leave an
// empty text. Null gives the text "null", not the default, and an object keeps its keys in the
// order written, "b" before "a".
const StringCase kStringCases[] = {
    {R"("")", ""},
    {R"("abc")", "abc"},
    {R"("  padded  ")", "  padded  "},
    {R"("\"quoted\"")", "quoted"},
    {R"("\"\"\"")", ""},
    {R"("\"\"x")", "x"},
    {R"("a\"b")", "a\"b"},
    {R"("Zoë ♠")", "Zoë ♠"},
    {"250", "250"},
    {"-5", "-5"},
    {"9007199254740993", "9007199254740993"},
    {"18446744073709551615", "18446744073709551615"},
    {"1.5", "1.5"},
    {"true", "true"},
    {"false", "false"},
    {"null", "null"},
    {R"({"b":"x","a":[1,2]})", R"({"b":"x","a":[1,2]})"},
    {R"(["x"])", R"(["x"])"},
    {"[]", "[]"},
};

TEST(JsonAccessStringTest, GivesTextFormWithoutQuotes) {
    for (const StringCase& c : kStringCases) {
        SCOPED_TRACE(c.value);
        const Json obj = WithValue(c.value);
        EXPECT_EQ(JsonAccess::STRING_ParseAndGetValue(obj, "v", "default"), c.expected);
        EXPECT_EQ(JsonAccess::RequiredString(obj, "v"), c.expected);
    }
}

struct BoolCase {
    const char* value;
    bool expected;  // read with default true, so a wrong fallback to the default shows
};

const BoolCase kBoolCases[] = {
    {"true", true},        {"false", false},  {R"("true")", false}, {R"("TRUE")", false},
    {R"("false")", false}, {R"("x")", false}, {R"("")", false},     {"1", false},
    {"0", false},          {R"("1")", false}, {"null", false},      {"{}", false},
    {"[true]", false},
};

TEST(JsonAccessBoolTest, OnlyTheLiteralTrueReadsTrue) {
    for (const BoolCase& c : kBoolCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(JsonAccess::BOOL_ParseAndGetValue(WithValue(c.value), "v", true), c.expected);
    }
}

struct ParseCase {
    const char* text;
    std::optional<int64_t> expected;
};

// The integer grammar on plain texts, for readers of array elements.
const ParseCase kParseCases[] = {
    {"12", 12},
    {" 12\t", 12},
    {"\t-3\n", -3},
    {"+0", 0},
    {"-0", 0},
    {"007", 7},
    {"", std::nullopt},
    {"1 2", std::nullopt},
    {"١٢", std::nullopt},
    {"12a", std::nullopt},
};

// Unlike the keyed reads, which give 0, a text that does not parse gives no value here. "007" is 7
// because leading zeros do not make it octal, and digits outside ASCII are refused.
TEST(JsonAccessIntegerTest, ParsesTextsWithBlanksAndSign) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonAccess::ParseLong(c.text), c.expected);
    }
}

}  // namespace
