/*
 * Reads a discovery reply into a ConfigBuild. FromDiscovery is the entry point and gives many
 * fields a default when they cannot be read. The config object, AV, IV and the entries of SITS are
 * strict: one bad value there refuses the whole reply, with the reason in error.
 */
#include "Config.h"

#include <charconv>
#include <cmath>

#include <QString>

namespace {

// Decimal floating-point text: optional blanks, optional sign, digits with optional fraction and
// exponent. Infinities and NaN are not numbers here.
std::optional<float> ParseFloat(std::string_view text) {
    text = JsonAccess::TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        // The sign is taken off by hand because from_chars does not accept a leading '+'.
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Stops a second sign, as in "+-5", and words such as "inf" and "nan", which from_chars would
    // take.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to fill the text: "1.5x" ends before the x and is refused, as is a value out
    // of float's range.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

// Returns false so that a caller can report and fail in one statement. A null error drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// On failure out keeps its old value.
bool ReadRequiredFloat(const Json& config, std::string_view key, float& out, std::string* error) {
    const auto text = JsonAccess::RequiredString(config, key);
    if (!text) return Fail(error, "config." + std::string(key) + " is missing");
    const auto value = ParseFloat(*text);
    if (!value) return Fail(error, "config." + std::string(key) + " is not a number: " + *text);
    out = *value;
    return true;
}

}  // namespace

QDateTime Config::ReadDate(const Json& obj, std::string_view key) {
    const auto text = JsonAccess::RequiredString(obj, key);
    // No text gives the current time, while text that is not an ISO date gives 1 January of year
    // 1.
    if (!text) return QDateTime::currentDateTime();
    QDateTime date = QDateTime::fromString(QString::fromStdString(*text), Qt::ISODateWithMs);
    if (!date.isValid()) return QDateTime(QDate(1, 1, 1), QTime(0, 0));
    // Text without an offset is parsed as local time but taken as UTC here. Only the zone changes,
    // not the clock reading: 10:00 becomes 10:00 UTC, which toLocalTime shows as 12:00 where local
    // time is two hours ahead.
    if (date.timeSpec() == Qt::LocalTime) date.setTimeSpec(Qt::UTC);
    return date.toLocalTime();
}

std::optional<ConfigBuild> Config::FromDiscovery(const Json& reply, std::string* error) {
    ConfigBuild build;
    Config& c = build.config;
    c.host = JsonAccess::STRING_ParseAndGetValue(reply, "host", "");
    c.port = JsonAccess::STRING_ParseAndGetValue(reply, "port", "");
    c.proto = JsonAccess::STRING_ParseAndGetValue(reply, "proto", "http");

    const Json& config = JsonAccess::Child(reply, "config");
    if (!config.is_object()) {
        Fail(error, "config is missing or not an object");
        return std::nullopt;
    }

    c.STT = JsonAccess::INT_ParseAndGetValue(config, "STT", 10);
    c.diamondRate = JsonAccess::INT_ParseAndGetValue(config, "diamondRate", 100);
    c.RST = JsonAccess::INT_ParseAndGetValue(config, "RTS", 5);
    c.NRT = JsonAccess::INT_ParseAndGetValue(config, "NRT", 5);
    if (!ReadRequiredFloat(config, "AV", c.AV, error)) return std::nullopt;
    if (!ReadRequiredFloat(config, "IV", c.IV, error)) return std::nullopt;
    c.MMSD = ReadDate(config, "MMSD");
    c.MMED = ReadDate(config, "MMED");
    c.MMMSG = JsonAccess::STRING_ParseAndGetValue(config, "MMMSG", "We are under maintanance!");
    c.MMSFLAG = JsonAccess::BOOL_ParseAndGetValue(config, "MMSFLAG", false);
    build.withdraw = JsonAccess::BOOL_ParseAndGetValue(config, "WITHDRAWAL", false);

    const Json& stacks = JsonAccess::Child(config, "STACKS");
    // Without a filled list build.stacks keeps its initial value. An unreadable entry becomes 0,
    // so the others keep their positions.
    if (stacks.is_array() && !stacks.empty()) {
        std::vector<int64_t> list;
        list.reserve(stacks.size());
        for (const Json& element : stacks) list.push_back(JsonAccess::LongOf(element).value_or(0));
        build.stacks = std::move(list);
    }

    const Json& sits = JsonAccess::Child(config, "SITS");
    // A SITS that is not an array is passed over, but one unreadable entry inside an array fails
    // the whole reply, and the message gives its index.
    if (sits.is_array()) {
        for (std::size_t i = 0; i < sits.size(); ++i) {
            const auto seats = JsonAccess::IntOf(sits[i]);
            if (!seats) {
                Fail(error, "config.SITS[" + std::to_string(i) +
                                "] is not an integer: " + JsonAccess::TextOf(sits[i]));
                return std::nullopt;
            }
            c.SITS.push_back(*seats);
        }
    }
    return build;
}
