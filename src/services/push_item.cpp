/*
 * Turns a notification's JSON into a reward and back, and decides whether that reward may be
 * claimed now. Reading has two stages: first into pairs of name and text, then into a `PushItem`
 * with its numbers checked. Either stage gives nothing on bad input and leaves the reason in
 * `why`, if the caller passed one. `PushItemToJson` writes the same fields that these stages read.
 */
#include "services/push_item.h"

#include <charconv>
#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace idlefront {

namespace {

void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// A whole number from its text, all of it, within an int.
std::optional<int> Whole(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // `from_chars` stops at the first character that does not fit, so "12a" leaves `p` short of
    // the end; a number too large for an int comes back as an error.
    if (ec != std::errc{} || p != end || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<NotificationData> ReadNotificationData(std::string_view json, std::string* why) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Say(why, "the notification's data is not a JSON object");
        return std::nullopt;
    }
    NotificationData data;
    for (const auto& [name, value] : doc.items()) {
        // Whole numbers are kept as text too, so 5 and "5" read alike later. One value of another
        // type refuses the whole data.
        if (value.is_string())
            data[name] = value.get<std::string>();
        else if (value.is_number_integer())
            data[name] = std::to_string(value.get<long long>());
        else {
            Say(why, "\"" + name + "\" is neither a text nor a whole number");
            return std::nullopt;
        }
    }
    return data;
}

std::optional<PushItem> DictionaryToPushItem(const NotificationData& data, std::string* why) {
    PushItem item;
    auto read = [&](std::string_view name, int& into) {
        const auto it = data.find(name);
        if (it == data.end()) {
            Say(why, fmt::format("\"{}\" is missing", name));
            return false;
        }
        const std::optional<int> v = Whole(it->second);
        if (!v) {
            Say(why, fmt::format("\"{}\" is not a whole number", name));
            return false;
        }
        into = *v;
        return true;
    };
    if (data.contains("get")) {
        if (!read("get", item.get)) return std::nullopt;
        if (item.get != kAnyTime) {
            const auto day = data.find("day");
            if (day == data.end()) {
                Say(why, "\"get\" without a \"day\"");
                return std::nullopt;
            }
            item.day = day->second;
        }
    }
    if (!read("nIdx", item.nIdx) || !read("nVal", item.nVal)) return std::nullopt;
    if (item.nVal <= 0) {
        Say(why, "\"nVal\" is not above 0");
        return std::nullopt;
    }
    return item;
}

std::string PushItemToJson(const PushItem& item) {
    nlohmann::ordered_json j;
    j["get"] = item.get;
    j["day"] = item.day;
    j["nIdx"] = item.nIdx;
    j["nVal"] = item.nVal;
    return j.dump();
}

std::string DayText(const CivilTime& t) {
    char text[16];
    // The year keeps two digits: 5 March 2024 gives "240305". Adding 100 before the second
    // remainder keeps a negative year from printing a sign.
    std::snprintf(text, sizeof text, "%02d%02d%02d", ((t.year % 100) + 100) % 100, t.month, t.day);
    return text;
}

bool PushItemValid(const PushItem& item, const CivilTime& now) {
    if (item.get == kAnyTime) return true;
    if (item.get < 1 || item.get > 4) return false;
    // Both bounds are exclusive: `get` 1 asks for 7 < hour < 13, so 8 to 12, and `get` 2 for 13 to
    // 17, on the named day alone.
    return DayText(now) == item.day && 5 * item.get + 2 < now.hour && now.hour < 5 * item.get + 8;
}

}  // namespace idlefront
