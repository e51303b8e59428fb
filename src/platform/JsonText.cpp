/*
 * Guards both directions against deep nesting. Parse feeds a SAX builder that counts open brackets
 * and aborts the parse at the bound, while Print measures a finished value with DeeperThan before
 * handing it to the recursive dump.
 */
#include "JsonText.h"

#include <utility>
#include <vector>

namespace JsonText {
namespace {

// nlohmann's own value builder, stopped at the first array or object past the bound.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    // The false turns off the base builder's exceptions; failures come back as a false result.
    BoundedBuilder(Json& result, int maxDepth) : Base(result, false), maxDepth_(maxDepth) {}

    // Enter() runs first, so a container past the bound never reaches the base builder.
    bool start_object(std::size_t elements) { return Enter() && Base::start_object(elements); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t elements) { return Enter() && Base::start_array(elements); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception&) {
        errorAt_ = position;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorAt() const { return errorAt_; }

private:
    bool Enter() {
        // With maxDepth_ 2, the third bracket of "[[[" raises depth_ to 3 and ends the parse;
        // "[[],[]]" passes, since each closing bracket lowers the count.
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }

    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t errorAt_ = 0;
};

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error, int maxDepth) {
    Json result;
    BoundedBuilder builder(result, maxDepth);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return result;
    // Both failures make sax_parse return false; tooDeep() tells them apart.
    if (error) {
        *error = builder.tooDeep()
                     ? "nested deeper than " + std::to_string(maxDepth) + " levels"
                     : "not JSON (syntax error at byte " + std::to_string(builder.errorAt()) + ")";
    }
    return std::nullopt;
}

bool DeeperThan(const Json& value, int maxDepth) {
    // Each entry pairs a value with the number of containers around it. For [[1]] and maxDepth 1,
    // the outer array counts as 1 and the inner as 2, which returns true.
    std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [v, depth] = pending.back();
        pending.pop_back();
        if (!v->is_structured()) continue;
        if (++depth > maxDepth) return true;
        // Iterating an object visits its values.
        for (const Json& child : *v)
            if (child.is_structured()) pending.emplace_back(&child, depth);
    }
    return false;
}

std::string Print(const Json& value, int indent) {
    if (DeeperThan(value, kMaxPrintDepth)) return kTooDeep;
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace JsonText
