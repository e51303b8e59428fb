#pragma once

// JSON text that comes from outside the client (a server frame, a discovery document, the
// build settings): parsed with a bound on nesting, and printed without unbounded recursion.
//
// nlohmann parses without recursion, but copying, comparing and printing a value recurse
// once per level: a value nested 100,000 deep overflows the stack on its first copy. So no
// value deeper than kMaxDepth is ever built from outside text.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace JsonText {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects taken from outside. The protocol's frames nest
// about six levels; the bound is far above that and far below what the stack can take.
inline constexpr int kMaxDepth = 128;
// Deepest value printed. Values built in code around parsed ones may nest a little deeper
// than kMaxDepth; anything past this prints as kTooDeep.
inline constexpr int kMaxPrintDepth = 4 * kMaxDepth;
inline constexpr const char* kTooDeep = "<value nested too deep to print>";

// The value of `text`, which must be exactly one JSON value (blanks around it allowed).
// std::nullopt when it is not, or when its arrays and objects nest deeper than `maxDepth`:
// the parse stops at the first bracket past the bound, so nothing deeper is built. The
// reason, short and without the text itself, goes to *error ("nested deeper than 128
// levels", "not JSON (syntax error at byte 12)").
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr,
                          int maxDepth = kMaxDepth);

// True when arrays and objects in `value` nest deeper than `maxDepth` (a scalar has depth 0,
// [] and {} depth 1). Walks the value without recursion and stops at the first level past.
bool DeeperThan(const Json& value, int maxDepth);

// JSON text of `value`, compact (indent < 0) or indented; text that is not valid UTF-8 is
// repaired instead of throwing. A value deeper than kMaxPrintDepth gives kTooDeep.
std::string Print(const Json& value, int indent = -1);

}  // namespace JsonText
