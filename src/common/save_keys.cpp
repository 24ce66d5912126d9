#include "common/save_keys.h"

#include <charconv>
#include <stdexcept>

#include "common/number_format.h"
#include "platform/prefs_store.h"

namespace idlefront::keys {

namespace {

std::string IndexedName(const Info& info, int index) {
    if (!info.Indexed()) throw std::logic_error("key \"" + std::string(info.name) + "\" takes no index");
    if (index < 0 || index >= info.count)
        throw std::out_of_range("key \"" + std::string(info.name) + "\" has no index " + std::to_string(index) +
                                " (0 to " + std::to_string(info.count - 1) + ")");
    std::string name(info.name);
    name += std::to_string(index);
    return name;
}

std::string_view FixedName(const Info& info) {
    if (info.Indexed()) throw std::logic_error("key \"" + std::string(info.name) + "\" needs an index");
    return info.name;
}

template <class Table>
void Append(std::vector<const Info*>& out, const Table& table) {
    out.insert(out.end(), table.begin(), table.end());
}

}  // namespace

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

std::string NumberTextKey::Text(const PrefsStore& prefs) const { return prefs.GetString(FixedName(info), "0"); }
double NumberTextKey::Get(const PrefsStore& prefs) const { return ParseStoredDouble(Text(prefs)); }
void NumberTextKey::Set(PrefsStore& prefs, double value) const {
    prefs.SetString(FixedName(info), FormatGeneral15(value));
}

std::int32_t IntKeys::Get(const PrefsStore& prefs, int index) const {
    return prefs.GetInt(IndexedName(info, index), static_cast<std::int32_t>(info.missing));
}
void IntKeys::Set(PrefsStore& prefs, int index, std::int32_t value) const {
    prefs.SetInt(IndexedName(info, index), value);
}
bool IntKeys::Has(const PrefsStore& prefs, int index) const { return prefs.HasKey(IndexedName(info, index)); }

bool FlagKeys::Get(const PrefsStore& prefs, int index) const { return prefs.GetInt(IndexedName(info, index), 0) == 1; }
void FlagKeys::Set(PrefsStore& prefs, int index, bool value) const {
    prefs.SetInt(IndexedName(info, index), value ? 1 : 0);
}

std::vector<const Info*> All() {
    std::vector<const Info*> all;
    Append(all, kStartupKeys);
    Append(all, kGameStateKeys);
    Append(all, kProductionKeys);
    Append(all, kUpgradeKeys);
    Append(all, kWarKeys);
    Append(all, kHeroKeys);
    Append(all, kProgressionKeys);
    Append(all, kServiceKeys);
    return all;
}

const Info* Lookup(std::string_view storedName, int* index) {
    for (const Info* info : All()) {
        if (!info->Indexed()) {
            if (storedName == info->name) {
                if (index) *index = -1;
                return info;
            }
            continue;
        }
        if (storedName.size() <= info->name.size() || storedName.substr(0, info->name.size()) != info->name) continue;
        const std::string_view digits = storedName.substr(info->name.size());
        if (digits.size() > 1 && digits[0] == '0') continue;  // no leading zeros in a stored name
        int i = 0;
        const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        if (ec != std::errc{} || p != digits.data() + digits.size() || i < 0 || i >= info->count) continue;
        if (index) *index = i;
        return info;
    }
    return nullptr;
}

}  // namespace idlefront::keys
