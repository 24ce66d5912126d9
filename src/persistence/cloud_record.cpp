/*
 * Turns the carried values of a save into one line of tokens and back. A token has no name in the
 * line, only a position, so the two layout lists built here are the whole format: Write walks the
 * current one, and Parse picks one by the number of tokens and walks it in the same way. Moving,
 * adding or removing an entry changes the meaning of every token after it in records that already
 * exist.
 */
#include "persistence/cloud_record.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "common/number_format.h"

namespace idlefront::cloud_record {

namespace {

using keys::Info;

// An index of -1 marks a key that holds a single value. The token keeps the address of the key's
// Info, and the lookups in Write and Parse compare that address, so the layouts must refer to the
// key table's own objects.
void Add(std::vector<Token>& out, const Info& info, int index, Kind kind = Kind::Whole) {
    out.push_back({{&info, index}, kind});
}
void AddRange(std::vector<Token>& out, const Info& info, int first, int last, Kind kind = Kind::Whole) {
    for (int i = first; i <= last; ++i) Add(out, info, i, kind);
}

// The shops and factories, slot by slot; the older layout had no additional factories.
void Shops(std::vector<Token>& out, bool additional) {
    // All of one slot's tokens come before the next slot's: 3 times 7 gives 21 tokens, or 18
    // without the additional factories.
    for (int i = 0; i < 3; ++i) {
        Add(out, keys::barrackItemCount.info, i);
        Add(out, keys::heroItemCode.info, i);
        Add(out, keys::heroItemSoldOut.info, i, Kind::Flag);
        Add(out, keys::factoryItemCount.info, i);
        Add(out, keys::factoryItemLevel.info, i);
        Add(out, keys::factoryWaiting.info, i);
        if (additional) Add(out, keys::FactoryAddCount.info, i);
    }
}

void Army(std::vector<Token>& out) {
    for (int m = 0; m < 21; ++m) {
        Add(out, keys::soldierPop.info, m);
        Add(out, keys::popBefore.info, m);
    }
}

// The achievements, the renewals and the war, in the order both layouts keep them.
void Progress(std::vector<Token>& out) {
    for (const Info* info :
         {&keys::fourthCityIndependence.info, &keys::achieveEconomyCount.info, &keys::achieveContinentCount.info,
          &keys::achieveTrainingCount.info, &keys::achieveTraining.info, &keys::achievePromotionCount.info,
          &keys::achievePromotion.info, &keys::achieveFirstPromotionCount.info})
        Add(out, *info, -1);
    Add(out, keys::achieveFirstPromotionFlag.info, -1, Kind::Flag);
    for (const Info* info :
         {&keys::renewalCount.info, &keys::achieveIndependenceCityCount.info, &keys::achieveIndependenceCity.info})
        Add(out, *info, -1);
    Add(out, keys::adjustedAttackerRatio.info, -1, Kind::Float);
    Add(out, keys::warRegion.info, -1);
    Add(out, keys::constantTimeValue.info, -1, Kind::Float);
    Add(out, keys::warOver.info, -1);
}

// The parts add up to the fixed total: 21 for the shops, 52 for equipment, upgrades and heroes, 42
// for the army, 216 and 864 flags, 16 for the progress and 6 at the end make 1217. The check at
// the end catches a changed range or a dropped line on the first use of the layout.
std::vector<Token> MakeCurrent() {
    std::vector<Token> out;
    Shops(out, true);
    AddRange(out, keys::equipHeroCode.info, 0, 3);
    AddRange(out, keys::iubCount.info, 0, 1);
    AddRange(out, keys::itemUpgradeCount.info, 0, 12);
    AddRange(out, keys::systemUpgradeCount.info, 0, 7);
    AddRange(out, keys::heroLevel.info, 0, 24);
    Army(out);
    AddRange(out, keys::independence.info, 0, 215, Kind::Flag);
    AddRange(out, keys::infrastructure.info, 0, 863, Kind::Flag);
    Progress(out);
    Add(out, keys::gold.info, -1, Kind::Number);
    Add(out, keys::medal.info, -1, Kind::Number);
    Add(out, keys::diamond.info, -1);
    Add(out, keys::storyCount.info, -1);
    Add(out, keys::facebook.info, -1, Kind::Flag);
    Add(out, keys::space.info, -1);
    if (out.size() != kCurrentTokens) throw std::logic_error("the current cloud record lost a token");
    return out;
}

// The same order with shorter ranges: 18, 42, 42, 104, 416, 16 and 5 make 643. It describes
// records already written, so a key added to the game belongs in MakeCurrent only.
std::vector<Token> MakeOlder() {
    std::vector<Token> out;
    Shops(out, false);
    AddRange(out, keys::equipHeroCode.info, 0, 3);
    AddRange(out, keys::iubCount.info, 0, 1);
    AddRange(out, keys::itemUpgradeCount.info, 0, 12);
    AddRange(out, keys::systemUpgradeCount.info, 0, 5);
    AddRange(out, keys::heroLevel.info, 0, 16);
    Army(out);
    AddRange(out, keys::independence.info, 0, 103, Kind::Flag);
    AddRange(out, keys::infrastructure.info, 0, 415, Kind::Flag);
    Progress(out);
    Add(out, keys::gold.info, -1, Kind::Number);
    Add(out, keys::medal.info, -1);  // medals were a whole number then
    Add(out, keys::diamond.info, -1);
    Add(out, keys::storyCount.info, -1);
    Add(out, keys::facebook.info, -1, Kind::Flag);
    if (out.size() != kOlderTokens) throw std::logic_error("the older cloud record lost a token");
    return out;
}

using Place = std::pair<const Info*, int>;

// Whole cuts the fraction off, so 2.9 is written as 2, and a Flag is 1 only for exactly 1.0. Float
// narrows first and then keeps seven digits: 1.23456789 becomes 1.234568.
std::string Spell(const Token& t, double v) {
    switch (t.kind) {
        case Kind::Whole:
            return fmt::format("{}", static_cast<std::int64_t>(v));
        case Kind::Flag:
            return v == 1.0 ? "1" : "0";
        case Kind::Float:
            return fmt::format("{:.7g}", static_cast<float>(v));
        case Kind::Number:
            return FormatGeneral15(v);
    }
    return "0";
}

// The number has to fill the whole token: an empty token, "12a", "+5" or a value too large for T
// is refused.
template <class T>
bool Whole(std::string_view s, T& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// A number as the writer spells it: digits, a fixed ".", an exponent; nothing else, and finite.
bool Decimal(std::string_view s, double& out) {
    if (s.empty() || s.front() == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // from_chars also accepts the words inf and nan, which isfinite turns away here.
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

bool Read(const Token& t, std::string_view s, double& out) {
    switch (t.kind) {
        case Kind::Whole:
        case Kind::Flag: {
            std::int32_t v = 0;
            if (!Whole(s, v)) return false;
            out = v;
            return true;
        }
        case Kind::Float: {
            if (!Decimal(s, out)) return false;
            // 1e39 is finite as a double but not as a float, so it is refused.
            return std::isfinite(static_cast<float>(out));
        }
        case Kind::Number:
            return Decimal(s, out);
    }
    return false;
}

}  // namespace

const std::vector<Token>& Current() {
    static const std::vector<Token> tokens = MakeCurrent();
    return tokens;
}

const std::vector<Token>& Older() {
    static const std::vector<Token> tokens = MakeOlder();
    return tokens;
}

// A line with n spaces gives n + 1 tokens: "a  b" gives three with an empty one in the middle, and
// an empty line gives one empty token. The views point into the line, which has to outlive them.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(' ', from);
        out.push_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

std::string Write(const CloudRecord& values) {
    std::map<Place, double> held;
    for (const RecordValue& v : values) held[{v.entry.info, v.entry.index}] = v.value;
    std::string line;
    line.reserve(kCurrentTokens * 2);
    for (const Token& t : Current()) {
        const auto it = held.find({t.entry.info, t.entry.index});
        // Leaving the token out would shift all later ones by a position, so a missing value ends
        // the write instead.
        if (it == held.end())
            throw std::logic_error(fmt::format("no owner carries {} in the cloud record",
                                               t.entry.info->Name(t.entry.index < 0 ? 0 : t.entry.index)));
        if (!line.empty()) line += ' ';
        line += Spell(t, it->second);
    }
    return line;
}

// Exactly 643 tokens means the older layout, and any other count below 1217 is refused. A longer
// line is read by its first 1217 tokens with both older and exact false, which tells the caller
// that the length settles nothing about the layout flag. One unreadable token refuses the whole
// record.
std::optional<Parsed> Parse(std::string_view line, std::string& why) {
    const std::vector<std::string_view> tokens = Split(line);
    Parsed parsed;
    parsed.older = tokens.size() == kOlderTokens;
    parsed.exact = tokens.size() == kCurrentTokens;
    if (!parsed.older && tokens.size() < kCurrentTokens) {
        why = fmt::format("the record has {} tokens, of no layout", tokens.size());
        return std::nullopt;
    }
    // The length check above guarantees a token for each entry of the chosen layout, so tokens[i]
    // stays in range.
    const std::vector<Token>& layout = parsed.older ? Older() : Current();
    parsed.values.reserve(kCurrentTokens);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        double v = 0.0;
        if (!Read(layout[i], tokens[i], v)) {
            why = fmt::format("token {} ({}) does not read: \"{}\"", i,
                              layout[i].entry.info->Name(layout[i].entry.index < 0 ? 0 : layout[i].entry.index),
                              tokens[i].substr(0, 40));
            return std::nullopt;
        }
        parsed.values.push_back({layout[i].entry, v});
    }
    if (parsed.older) {
        // What the older game did not have is what a game of today holds before it has any of
        // it; the world stage stays as the save has it.
        std::map<Place, bool> has;
        for (const RecordValue& v : parsed.values) has[{v.entry.info, v.entry.index}] = true;
        // The older layout lacks 574 of the current entries; all but space are added as 0, which
        // brings the values to 1216.
        for (const Token& t : Current())
            if (t.entry.info != &keys::space.info && !has.contains({t.entry.info, t.entry.index}))
                parsed.values.push_back({t.entry, 0.0});
    }
    return parsed;
}

}  // namespace idlefront::cloud_record
