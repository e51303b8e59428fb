// JSON from outside: the nesting bound of the parser and a printer that never recurses
// without bound.
#include <gtest/gtest.h>

#include "HostileText.h"
#include "JsonText.h"

namespace {

using Json = JsonText::Json;
using HostileText::DeepArray;
using HostileText::DeepObject;

// A value nested `depth` arrays deep, built without recursion.
Json BuiltDeep(int depth) {
    // The innermost value is a number, so a depth of 3 prints as [[[0]]] and a depth of 0 is the
    // bare 0.
    Json v = 0;
    for (int i = 0; i < depth; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(v));
        // Both steps move. Copying would duplicate the whole nest at each level, and a copy of
        // nlohmann's value recurses as deep as the value goes.
        v = std::move(outer);
    }
    return v;
}

TEST(JsonTextTest, NestingPastTheBoundIsRefusedWithItsReason) {
    // The rows keep bare pointers into this string, so it must outlive the table and stay
    // unchanged.
    const std::string tooDeep = "nested deeper than 128 levels";
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"array at the bound", DeepArray(128), nullptr},
        {"object at the bound", DeepObject(128), nullptr},
        {"array one past", DeepArray(129), tooDeep.c_str()},
        {"object one past", DeepObject(129), tooDeep.c_str()},
        {"array 100,000 deep", DeepArray(100000), tooDeep.c_str()},
        {"object 100,000 deep", DeepObject(100000), tooDeep.c_str()},
        {"deep inside a wide frame", R"({"data":{"en":"X","data":)" + DeepArray(1000) + "}}",
         tooDeep.c_str()},
        {"brackets inside a string do not count", "[\"" + DeepArray(100000) + "\\\"{{{{\"]",
         nullptr},
        {"unclosed but too deep first", std::string(500, '['), tooDeep.c_str()},
        {"unclosed within the bound", std::string(5, '['), "not JSON (syntax error at byte 6)"},
        {"not JSON", "hello", "not JSON (syntax error at byte 1)"},
        {"trailing text", "{} x", "not JSON (syntax error at byte 4)"},
        {"empty", "", "not JSON (syntax error at byte 1)"},
        {"broken UTF-8", "[\"\xC3\x28\"]", "not JSON (syntax error at byte 4)"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto value = JsonText::Parse(c.text, &error);
        if (!c.error) {
            EXPECT_TRUE(value) << c.name << ": " << error;
            continue;
        }
        EXPECT_FALSE(value) << c.name;
        // Byte positions count from 1, and an early end is reported one past the last byte: five
        // brackets give byte 6, the empty text byte 1. In the broken UTF-8 row the third byte
        // opens a sequence and the fourth fails to continue it.
        EXPECT_EQ(error, c.error) << c.name;
    }
    // The parser's value is nlohmann's own.
    const std::string frame = R"({"data":{"status":"success","en":"UC","n":9007199254740993,)"
                              R"("f":1.5,"t":"Zoë","l":[true,null,{}]}})";
    // The integer is 2^53 + 1, which a double cannot hold, so a parser that passed numbers through
    // double would print a different text.
    EXPECT_EQ(JsonText::Parse(frame)->dump(), Json::parse(frame).dump());
    // The third argument replaces the default bound, and a null error pointer must be accepted on
    // a refusal too.
    EXPECT_FALSE(JsonText::Parse(DeepArray(10), nullptr, 9));
}

TEST(JsonTextTest, DepthAndPrintingNeverRecurseWithoutBound) {
    // A plain value has depth 0 and an empty array already counts as 1. The comparison is strict:
    // 128 levels are deeper than 127 but not than 128.
    EXPECT_FALSE(JsonText::DeeperThan(Json(7), 0));
    EXPECT_TRUE(JsonText::DeeperThan(Json::array(), 0));
    EXPECT_FALSE(JsonText::DeeperThan(*JsonText::Parse(DeepObject(128)), 128));
    EXPECT_TRUE(JsonText::DeeperThan(*JsonText::Parse(DeepObject(128)), 127));

    // Built in code, far past the bound: measured, printed and destroyed safely.
    const Json deep = BuiltDeep(100000);
    EXPECT_TRUE(JsonText::DeeperThan(deep, JsonText::kMaxPrintDepth));
    EXPECT_EQ(JsonText::Print(deep), JsonText::kTooDeep);
    EXPECT_EQ(JsonText::Print(deep, 4), JsonText::kTooDeep);
    EXPECT_EQ(JsonText::Print(BuiltDeep(3)), "[[[0]]]");
    // A nest of n arrays prints n opening and n closing brackets around one digit, hence 2n + 1.
    // The value lies exactly at the bound and must still be printed in full.
    EXPECT_EQ(JsonText::Print(BuiltDeep(JsonText::kMaxPrintDepth)).size(),
              size_t(2 * JsonText::kMaxPrintDepth + 1));
    // Text that is not UTF-8 is repaired, not thrown.
    EXPECT_EQ(JsonText::Print(Json("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

}  // namespace
