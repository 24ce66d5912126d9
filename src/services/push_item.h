#pragma once
// A reward carried by a notification: its data, a JSON object with "get" (the time window, or
// −999 for any time), "day" ("yyMMdd"), "nIdx" (0 gold, 1 diamonds, 2 medals) and "nVal".

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace idlefront {

struct PushItem {
    int get = 0;
    std::string day;
    int nIdx = 0;
    int nVal = 0;
};

inline constexpr int kAnyTime = -999;

// The notification's data as the platform hands it over: names and their texts.
using NotificationData = std::map<std::string, std::string, std::less<>>;

// The data of a notification's JSON; nothing for text that is not a JSON object of plain values.
std::optional<NotificationData> ReadNotificationData(std::string_view json, std::string* why = nullptr);
// A push item from the data: "get" (and, unless it is −999, "day"), "nIdx" and "nVal" must be there
// and be whole numbers; nothing, with the reason in `why`, otherwise.
std::optional<PushItem> DictionaryToPushItem(const NotificationData& data, std::string* why = nullptr);
// The members in their order.
std::string PushItemToJson(const PushItem& item);

// The local calendar of a moment.
struct CivilTime {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    int hour = 0;
};
// Whether the item may be paid at `now`: a window 1 to 4 only on its day, in its hours
// (5 × get + 2 < hour < 5 × get + 8), −999 at any time, anything else never.
bool PushItemValid(const PushItem& item, const CivilTime& now);
// "yyMMdd" of a date.
std::string DayText(const CivilTime& t);

}  // namespace idlefront
