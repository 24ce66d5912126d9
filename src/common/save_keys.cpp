/*
 * Turns the declared keys into stored names and typed values, and builds the whole-save passes on
 * top of that. The typed keys and the generic ReadNumber and WriteNumber share the same name
 * rules, so both reach the same stored rows. SaveOrder lists each key with its indices once;
 * Check, WriteNewGame and WriteRebirth walk it. A repair takes two calls: Check only reads the
 * store and returns fixes, and Apply writes them. Values kept only in memory reach the two writers
 * through Sources, which the owners fill beforehand.
 */
#include "common/save_keys.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <variant>

#include <fmt/format.h>

#include "common/number_format.h"
#include "platform/prefs_store.h"

namespace idlefront::keys {

namespace {

// The index follows the name as plain decimal without padding, which is the form Lookup parses
// back. A fixed key or an index outside 0 to count - 1 throws, so a wrong index can't create a
// stray row in the save.
std::string IndexedName(const Info& info, int index) {
    if (!info.Indexed()) throw std::logic_error("key \"" + std::string(info.name) + "\" takes no index");
    if (index < 0 || index >= info.count)
        throw std::out_of_range("key \"" + std::string(info.name) + "\" has no index " + std::to_string(index) +
                                " (0 to " + std::to_string(info.count - 1) + ")");
    std::string name(info.name);
    name += std::to_string(index);
    return name;
}

// The counterpart of IndexedName: an indexed key used without an index throws instead of reading
// or writing the bare name.
std::string_view FixedName(const Info& info) {
    if (info.Indexed()) throw std::logic_error("key \"" + std::string(info.name) + "\" needs an index");
    return info.name;
}

template <class Table>
void Append(std::vector<const Info*>& out, const Table& table) {
    out.insert(out.end(), table.begin(), table.end());
}

}  // namespace

// For a fixed key the index is ignored, so callers may pass whatever they have.
std::string Info::Name(int index) const { return Indexed() ? IndexedName(*this, index) : std::string(name); }

std::vector<std::string> Info::Names() const {
    if (!Indexed()) return {std::string(name)};
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(IndexedName(*this, i));
    return out;
}

std::int32_t IntKey::Get(const PrefsStore& prefs) const {
    return prefs.GetInt(FixedName(info), static_cast<std::int32_t>(info.missing));
}
void IntKey::Set(PrefsStore& prefs, std::int32_t value) const { prefs.SetInt(FixedName(info), value); }

float FloatKey::Get(const PrefsStore& prefs) const {
    return prefs.GetFloat(FixedName(info), static_cast<float>(info.missing));
}
void FloatKey::Set(PrefsStore& prefs, float value) const { prefs.SetFloat(FixedName(info), value); }

// A missing number text reads as "0" whatever info.missing says; ReadNumber does the same for text
// keys.
std::string NumberTextKey::Text(const PrefsStore& prefs) const { return prefs.GetString(FixedName(info), "0"); }
double NumberTextKey::Get(const PrefsStore& prefs) const { return ParseStoredDouble(Text(prefs)); }
// The text keeps 15 significant digits, so a value may come back slightly changed:
// 123456789.1234567 is stored as 123456789.123457.
void NumberTextKey::Set(PrefsStore& prefs, double value) const {
    prefs.SetString(FixedName(info), FormatGeneral15(value));
}

// Formats only when the value differs from the last one written through the same Written, and
// still sets the stored text on each call. A Written must stay with one value's stream of writes
// to be of use, but sharing it gives no wrong text, since the bits are compared first.
void NumberTextKey::Set(PrefsStore& prefs, double value, Written& written) const {
    // By the bits: 0 and -0 are written differently.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (!written.any_ || written.bits_ != bits) {
        written.text_ = FormatGeneral15(value);
        written.bits_ = bits;
        written.any_ = true;
    }
    prefs.SetString(FixedName(info), written.text_);
}

// A missing row gives info.missing, while an index out of range throws.
std::int32_t IntKeys::Get(const PrefsStore& prefs, int index) const {
    return prefs.GetInt(IndexedName(info, index), static_cast<std::int32_t>(info.missing));
}
void IntKeys::Set(PrefsStore& prefs, int index, std::int32_t value) const {
    prefs.SetInt(IndexedName(info, index), value);
}
bool IntKeys::Has(const PrefsStore& prefs, int index) const { return prefs.HasKey(IndexedName(info, index)); }

// Just a stored 1 counts as set; 2, -1 or a missing row all read as false.
bool FlagKeys::Get(const PrefsStore& prefs, int index) const { return prefs.GetInt(IndexedName(info, index), 0) == 1; }
void FlagKeys::Set(PrefsStore& prefs, int index, bool value) const {
    prefs.SetInt(IndexedName(info, index), value ? 1 : 0);
}

// The order of the tables matters: Lookup returns the first match in it, and MakeSaveOrder appends
// the keys that GameOrder doesn't name in this order.
std::vector<const Info*> All() {
    std::vector<const Info*> all;
    // Room for every table up front: the vector then never grows while the tables go in.
    all.reserve(kStartupKeys.size() + kGameStateKeys.size() + kProductionKeys.size() + kUpgradeKeys.size() +
                kWarKeys.size() + kHeroKeys.size() + kProgressionKeys.size() + kServiceKeys.size() +
                kStatisticsKeys.size());
    Append(all, kStartupKeys);
    Append(all, kGameStateKeys);
    Append(all, kProductionKeys);
    Append(all, kUpgradeKeys);
    Append(all, kWarKeys);
    Append(all, kHeroKeys);
    Append(all, kProgressionKeys);
    Append(all, kServiceKeys);
    Append(all, kStatisticsKeys);
    return all;
}

// Finds the declared key behind a stored name. The index pointer may be null; it receives -1 for a
// fixed key and is left untouched when nothing matches.
const Info* Lookup(std::string_view storedName, int* index) {
    for (const Info* info : All()) {
        if (!info->Indexed()) {
            if (storedName == info->name) {
                if (index) *index = -1;
                return info;
            }
            continue;
        }
        // The name must be longer than the key's own, so an indexed key's bare name never matches.
        // A key that merely shares the beginning of the name passes here and drops out at the
        // number check below.
        if (storedName.size() <= info->name.size() || storedName.substr(0, info->name.size()) != info->name) continue;
        const std::string_view digits = storedName.substr(info->name.size());
        if (digits.size() > 1 && digits[0] == '0') continue;  // no leading zeros in a stored name
        int i = 0;
        const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        // The number has to use up the rest of the name and lie within the count. With a count of
        // 5, a rest of "4" gives index 4, while "5", "4x" and "-1" move on to the next key.
        if (ec != std::errc{} || p != digits.data() + digits.size() || i < 0 || i >= info->count) continue;
        if (index) *index = i;
        return info;
    }
    return nullptr;
}

namespace {

// Fixed entries carry index -1, which is ignored here, so the generic functions can take an Entry
// of either kind.
std::string StoredName(const Info& info, int index) {
    return info.Indexed() ? IndexedName(info, index) : std::string(FixedName(info));
}

// Converting a double outside the 32-bit range is undefined in C++, so the value is pinned before
// the cast: 3e9 becomes 2147483647 and -2.7 becomes -2. NaN passes through clamp unchanged and
// therefore needs its own case.
std::int32_t ToInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(v), static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// The keys the save has always written, in the order it writes them. Within an interleaved
// group the keys go index by index.
struct Group {
    // False writes all indices of one key before the next key starts.
    bool interleaved;
    std::vector<const Info*> keys;
};

// Keys absent from this list are still saved: MakeSaveOrder puts them after these groups. Adding a
// key here therefore moves its place in the save order but doesn't decide whether it is written.
const std::vector<Group>& GameOrder() {
    static const std::vector<Group> order = {
        {true,
         {&barrackItemCount.info, &heroItemCode.info, &heroItemSoldOut.info, &factoryItemCount.info,
          &factoryItemLevel.info, &factoryWaiting.info, &factoryStartTrainingTime.info, &FactoryAddCount.info,
          &premiumItemCount.info, &premiumItemStartBuffTime.info}},
        {false, {&equipHeroCode.info, &iubCount.info, &itemUpgradeCount.info, &systemUpgradeCount.info, &heroLevel.info}},
        {true, {&soldierPop.info, &popBefore.info}},
        {false, {&independence.info, &infrastructure.info}},
        {false,
         {&fourthCityIndependence.info, &achieveEconomyCount.info, &achieveContinentCount.info,
          &achieveTrainingCount.info, &achieveTraining.info, &achievePromotionCount.info, &achievePromotion.info,
          &achieveFirstPromotionCount.info, &achieveFirstPromotionFlag.info, &renewalCount.info,
          &renewalStartTime.info, &achieveIndependenceCityCount.info, &achieveIndependenceCity.info,
          &adjustedAttackerRatio.info, &warRegion.info, &constantTimeValue.info, &startBattleTime.info,
          &warOver.info, &gold.info, &timeNow.info, &medal.info, &diamond.info, &storyCount.info, &volume.info,
          &facebook.info, &space.info}},
    };
    return order;
}

void AppendEntries(std::vector<Entry>& out, const Info& info) {
    if (!info.Indexed()) {
        out.push_back({&info, -1});
        return;
    }
    for (int i = 0; i < info.count; ++i) out.push_back({&info, i});
}

// A key's indices a span covers: a fixed key is covered by any span that holds 0.
bool Covers(const Span& span, const Entry& e) { return span.Contains(e.index < 0 ? 0 : e.index); }

}  // namespace

namespace {

// Lays out the groups of GameOrder first, then the remaining keys of All. The set of placed keys
// keeps a grouped key from being appended a second time.
std::vector<Entry> MakeSaveOrder() {
    std::vector<Entry> out;
    std::set<const Info*> placed;
    for (const Group& g : GameOrder()) {
        if (!g.interleaved) {
            for (const Info* info : g.keys) AppendEntries(out, *info);
        } else {
            // The longest key sets the number of rounds and shorter ones drop out when their
            // indices end. Keys A with 3 indices and B with 2 give A0, B0, A1, B1, A2.
            int most = 0;
            for (const Info* info : g.keys) most = std::max(most, info->count);
            for (int i = 0; i < most; ++i)
                for (const Info* info : g.keys)
                    if (i < info->count) out.push_back({info, i});
        }
        placed.insert(g.keys.begin(), g.keys.end());
    }
    for (const Info* info : All())
        if (!placed.contains(info)) AppendEntries(out, *info);
    return out;
}

}  // namespace

// The table is fixed at build time: its order is made once.
const std::vector<Entry>& SaveOrder() {
    // Built on the first call and shared afterwards; callers may hold the reference for the rest
    // of the run.
    static const std::vector<Entry> order = MakeSaveOrder();
    return order;
}

// Reads a key of whatever type as a double, which holds each 32-bit integer and float exactly. A
// missing row gives the key's missing value, or 0 for a text.
double ReadNumber(const PrefsStore& prefs, const Info& info, int index) {
    const std::string name = StoredName(info, index);
    switch (info.type) {
        case Type::Int: return prefs.GetInt(name, ToInt(info.missing));
        case Type::Float: return prefs.GetFloat(name, static_cast<float>(info.missing));
        case Type::Text: return ParseStoredDouble(prefs.GetString(name, "0"));
    }
    return info.missing;
}

// The reverse of ReadNumber: the key's declared type decides the stored form, so 12.7 goes into an
// integer key as 12. No check against least and most happens here; callers bring values into range
// themselves.
void WriteNumber(PrefsStore& prefs, const Info& info, int index, double value) {
    const std::string name = StoredName(info, index);
    switch (info.type) {
        case Type::Int: prefs.SetInt(name, ToInt(value)); break;
        case Type::Float: prefs.SetFloat(name, static_cast<float>(value)); break;
        case Type::Text: prefs.SetString(name, FormatGeneral15(value)); break;
    }
}

// Providing the same key and index again replaces the earlier function.
void Sources::Provide(const Info& info, int index, Value value) { values_[{&info, index}] = std::move(value); }

// The function runs at the moment of asking, so the result is the owner's present value, not the
// one at the time of Provide. An empty function counts as nothing provided.
std::optional<double> Sources::Get(const Info& info, int index) const {
    const auto it = values_.find({&info, index});
    if (it == values_.end() || !it->second) return std::nullopt;
    return it->second();
}

namespace {

std::string Bound(double v) { return FormatGeneral15(v); }

// Expects a value already known to be out of range. With one open end it names the bound that was
// crossed, because an infinite bound would say nothing to a reader.
std::string RangeText(const Info& info, double value) {
    if (std::isfinite(info.least) && std::isfinite(info.most))
        return "outside " + Bound(info.least) + " to " + Bound(info.most);
    return value < info.least ? "below " + Bound(info.least) : "above " + Bound(info.most);
}

// A text that is a number in full, or nothing. The largest money the game writes ("1.79769313486232E+308",
// fifteen digits of the largest double) lies just past the double range: it is that largest double.
std::optional<double> NumberIn(std::string_view text) {
    double v = 0.0;
    // from_chars skips no blanks and takes no leading plus, and the check after it demands that
    // the whole text is used: "12 " and "+12" are no numbers here.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    // This case comes before the general error check, which would otherwise turn the largest money
    // text into no number at all.
    if (ec == std::errc::result_out_of_range) {
        // Past the range on the large side, or a tiny number that is as good as 0.
        const auto e = text.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-') return 0.0;
        return text.front() == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    // from_chars also accepts "inf" and "nan", which would pass as numbers without the finite
    // check.
    if (ec != std::errc{} || !std::isfinite(v)) return std::nullopt;
    return v;
}

const char* TypeWord(Type t) {
    switch (t) {
        case Type::Int: return "a whole number";
        case Type::Float: return "a decimal";
        case Type::Text: return "a number text";
    }
    return "a value";
}

const char* StoredTypeWord(const PrefsStore::Value& v) {
    if (std::holds_alternative<std::int32_t>(v)) return "a whole number";
    if (std::holds_alternative<float>(v)) return "a decimal";
    return "a text";
}

}  // namespace

// Whole numbers go through ToInt, as in WriteNumber, so the line shows the value that Apply will
// store.
std::string Fix::Line() const {
    const std::string read = entry.info->type == Type::Int ? std::to_string(ToInt(value)) : FormatGeneral15(value);
    return "Load: \"" + entry.info->Name(entry.index < 0 ? 0 : entry.index) + "\" = " + stored + " " + why + "; read as " +
           read;
}

namespace {

// A row the store could not read: the number it stands for, held to the key's range and type.
std::optional<Fix> FixSkipped(const PrefsStore::SkippedRow& row, const Limits& limits) {
    // Lookup turns the stored name back into key and index, which the fix needs in order to write
    // the value under the declared type.
    int index = -1;
    const Info* declared = Lookup(row.key, &index);
    if (!declared) return std::nullopt;  // not the game's: the store's report is all it gets
    Fix fix{{declared, index}, row.held, 0.0, "cannot be read (" + row.why + ")"};
    Info bounded = *declared;
    // A limit from the balance tables can only lower the declared top: with 100 declared, a limit
    // of 40 gives 40 and a limit of 500 leaves 100. The work is done on a copy because the
    // declared key is shared.
    if (const std::optional<double> most = limits.MostOf(*declared, index)) bounded.most = std::min(bounded.most, *most);
    const Info* info = &bounded;
    std::optional<double> number = row.number;
    // A number the store made out itself goes before one parsed from the row's text.
    if (!number && row.text) number = NumberIn(*row.text);
    if (!number) {
        // Nothing to read a number from: what a missing key reads as.
        fix.value = info->missing;
        return fix;
    }
    double v = *number;
    // The number is first brought to what the type can hold and then to the key's range, so the
    // value in the fix is one that WriteNumber can store.
    if (info->type == Type::Int) {
        v = std::clamp(std::trunc(v), static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                       static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    } else if (info->type == Type::Float) {
        v = std::clamp(v, -static_cast<double>(std::numeric_limits<float>::max()),
                       static_cast<double>(std::numeric_limits<float>::max()));
    }
    // A NaN in outside means there is no special replacement and the nearest bound is taken. For a
    // range of 0 to 10, a stored 25 becomes 10 with NaN, but 0 if outside is 0.
    fix.value = (v < info->least || v > info->most) && !std::isnan(info->outside) ? info->outside
                                                                                  : std::clamp(v, info->least, info->most);
    return fix;
}

}  // namespace

// Empty means the owners set no limit for this index, and the declared top stands alone.
std::optional<double> Limits::MostOf(const Info& info, int index) const {
    const auto it = most_.find({&info, index});
    if (it == most_.end()) return std::nullopt;
    return it->second;
}

// Compares each stored value with its declared type and range, without changing the store. The
// tests run from type to range and stop at the first that fails, so a stored value gets at most
// one fix. A key with no row isn't reported, since reading it gives its missing value anyway.
std::vector<Fix> Check(const PrefsStore& prefs, const Limits& limits) {
    std::vector<Fix> fixes;
    for (const Entry& e : SaveOrder()) {
        Info info = *e.info;
        // The limit is looked up through e.info and the fix below keeps e, not this copy: the copy
        // ends with the loop round, while the fix is used after Check returns.
        if (const std::optional<double> most = limits.MostOf(*e.info, e.index)) info.most = std::min(info.most, *most);
        const PrefsStore::Value* v = prefs.Find(StoredName(info, e.index));
        if (!v) continue;
        const bool text = std::holds_alternative<std::string>(*v);
        Fix fix{e, text ? fmt::format("\"{}\"", PrefsStore::ToText(*v)) : PrefsStore::ToText(*v), 0.0, {}};
        // The number the stored value stands for, whatever its type; none for a text that is no number.
        std::optional<double> number;
        bool ofItsType = false;
        // Each branch sets two things: the number the value stands for, and whether its stored
        // type is the declared one.
        if (const auto* i = std::get_if<std::int32_t>(v)) {
            number = *i;
            ofItsType = info.type == Type::Int;
        } else if (const auto* f = std::get_if<float>(v)) {
            ofItsType = info.type == Type::Float;
            // NaN has to be caught here, because both comparisons of the range test further down
            // are false for it.
            if (ofItsType && !std::isfinite(*f)) {
                fix.why = "is not a finite number";
                fix.value = std::clamp(info.missing, info.least, info.most);
                fixes.push_back(fix);
                continue;
            }
            // Below the smallest normal float: nothing the game works out, only a hand can put it there.
            if (ofItsType && *f != 0.0f && std::fabs(*f) < std::numeric_limits<float>::min()) {
                fix.why = "is too small to be a value of the game";
                fix.value = std::clamp(0.0, info.least, info.most);
                fixes.push_back(fix);
                continue;
            }
            // An infinite or NaN decimal under a key of another type leaves the number empty, and
            // the type case below falls back to a default.
            if (std::isfinite(*f)) number = *f;
        } else {
            const std::string& text = std::get<std::string>(*v);
            number = NumberIn(text);
            ofItsType = info.type == Type::Text;
        }
        // A value of the wrong type is reported even when its number is in range, because the
        // stored form itself has to change.
        if (!ofItsType) {
            fix.why = std::string("is ") + StoredTypeWord(*v) + ", not " + TypeWord(info.type);
            if (!number) {
                // Without a usable number, money follows the same rule as a damaged text and the
                // other types take their missing value.
                fix.value = info.type == Type::Text ? std::numeric_limits<double>::max() : info.missing;
            } else {
                // Truncation comes before the range test: a decimal 10.9 under an integer key with
                // a top of 10 becomes 10 and counts as in range.
                fix.value = info.type == Type::Int ? std::trunc(*number) : *number;
                if (fix.value < info.least || fix.value > info.most)
                    fix.value = std::isnan(info.outside) ? std::clamp(fix.value, info.least, info.most) : info.outside;
            }
            fixes.push_back(fix);
            continue;
        }
        if (!number) {
            // A money text that does not parse keeps the rule it has always had: the largest
            // finite double, so a damaged save never takes the player's money away.
            fix.why = "does not parse as a number";
            fix.value = std::numeric_limits<double>::max();
            fixes.push_back(fix);
            continue;
        }
        // Both bounds are allowed values. With a range of 0 to 10, a stored 10 passes and 11 is
        // reported.
        if (*number < info.least || *number > info.most) {
            fix.why = "is " + RangeText(info, *number);
            fix.value = std::isnan(info.outside) ? std::clamp(*number, info.least, info.most) : info.outside;
            fixes.push_back(fix);
            continue;
        }
        // A text past what a double holds ("1e-400") is read as the largest double: it is the
        // number it spells.
        if (info.type == Type::Text && ParseStoredDouble(std::get<std::string>(*v)) != *number) {
            fix.why = "is past what the game can read";
            fix.value = *number;
            fixes.push_back(fix);
        }
    }
    // Rows the store couldn't read are reported apart from the values it holds, so they need this
    // second walk. Their fixes come last, and Apply writes in list order.
    for (const auto& [name, row] : prefs.Skipped())
        if (std::optional<Fix> fix = FixSkipped(row, limits)) fixes.push_back(std::move(*fix));
    return fixes;
}

// Each value is written under the key's declared type, which is how a decimal stored for an
// integer key becomes a whole number.
void Apply(PrefsStore& prefs, const std::vector<Fix>& fixes) {
    for (const Fix& f : fixes) WriteNumber(prefs, *f.entry.info, f.entry.index, f.value);
}

// Keys outside their newGame span are left as they are, so the store isn't emptied first. A
// covered key gets its fresh value, unless it is kept in memory and an owner provides it; without
// a provider it falls back to fresh as well.
void WriteNewGame(PrefsStore& prefs, const Sources& sources) {
    for (const Entry& e : SaveOrder()) {
        if (!Covers(e.info->newGame, e)) continue;
        const std::optional<double> held = e.info->fromMemory ? sources.Get(*e.info, e.index) : std::nullopt;
        WriteNumber(prefs, *e.info, e.index, held.value_or(e.info->fresh));
    }
}

// Leaves kept keys alone, puts reset keys to their fresh value and writes the others with what the
// game holds now. The span limits this to some indices: with a span covering 0 to 2, index 3 stays
// as stored.
void WriteRebirth(PrefsStore& prefs, const Sources& sources) {
    for (const Entry& e : SaveOrder()) {
        // Covers treats a fixed key as index 0, so its span has to contain 0 for the key to be
        // written at all.
        if (e.info->rebirth == Rebirth::Keep || !Covers(e.info->rebirthSpan, e)) continue;
        if (e.info->rebirth == Rebirth::Reset) {
            WriteNumber(prefs, *e.info, e.index, e.info->fresh);
            continue;
        }
        // Every owner writes its keys as they change, so what is stored is what the game
        // holds; the few values kept only in memory come from their owners.
        const std::optional<double> held = e.info->fromMemory ? sources.Get(*e.info, e.index) : std::nullopt;
        // Writing back what was just read isn't idle: a covered key without a row gets one holding
        // its missing value, and a text is formatted anew.
        WriteNumber(prefs, *e.info, e.index, held ? *held : ReadNumber(prefs, *e.info, e.index));
    }
}

}  // namespace idlefront::keys
