#include "upgrades/medal_balance.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace idlefront {

namespace {

using Json = nlohmann::json;

constexpr int kMostLevels = 1000;
constexpr double kMostMedals = 1e300;
// An effect is a factor on the army or the income; past this it would be a typing slip.
constexpr double kLargestEffect = 1000.0;

// The medal balance file, with the path of the value being read for the error messages.
class MedalFile {
public:
    MedalFile(const std::filesystem::path& contentDir, const std::string& name) : shown_("content/balance/" + name) {
        const auto path = contentDir / "balance" / name;
        std::ifstream in(path);
        if (!in) throw std::runtime_error(shown_ + " is missing (looked for " + path.string() + ")");
        try {
            root_ = Json::parse(in);
        } catch (const Json::parse_error& e) {
            throw std::runtime_error(shown_ + " is not valid JSON: " + e.what());
        }
        if (!root_.is_object()) throw std::runtime_error(shown_ + ": the file must hold one JSON object");
    }

    const Json& root() const { return root_; }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw std::runtime_error(shown_ + ": \"" + field + "\" " + what);
    }

    const Json& At(const Json& parent, const std::string& field, const std::string& key) const {
        const std::string path = Join(field, key);
        if (!parent.is_object() || !parent.contains(key)) Fail(path, "is missing");
        return parent.at(key);
    }

    int Whole(const Json& parent, const std::string& field, const std::string& key, int lo, int hi) const {
        const std::string path = Join(field, key);
        const Json& v = At(parent, field, key);
        if (!v.is_number_integer()) Fail(path, "must be a whole number");
        const long long n = v.get<long long>();
        if (n < lo || n > hi)
            Fail(path, "is " + v.dump() + ", outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(n);
    }

    const Json& List(const Json& parent, const std::string& field, const std::string& key, std::size_t size) const {
        const Json& v = At(parent, field, key);
        if (!v.is_array() || v.size() != size)
            Fail(Join(field, key), "must be a list of " + std::to_string(size) + " entries");
        return v;
    }

    double Entry(const Json& list, const std::string& field, std::size_t i, double lo, double hi) const {
        const std::string path = Index(field, i);
        const Json& v = list[i];
        if (!v.is_number()) Fail(path, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            Fail(path, "is " + v.dump() + ", outside " + Json(lo).dump() + " to " + Json(hi).dump());
        return d;
    }

    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    static std::string Index(const std::string& field, std::size_t i) { return field + "[" + std::to_string(i) + "]"; }

private:
    std::string shown_;
    Json root_;
};

MedalUpgradeLine ReadLine(const MedalFile& f, const Json& item, const std::string& field) {
    MedalUpgradeLine line;
    line.maxCount = f.Whole(item, field, "maxCount", 1, kMostLevels);
    const auto levels = static_cast<std::size_t>(line.maxCount);

    const std::string costField = MedalFile::Join(field, "cost");
    const Json& cost = f.List(item, field, "cost", levels);
    for (std::size_t level = 0; level < levels; ++level) {
        const double price = f.Entry(cost, costField, level, 1.0, kMostMedals);
        if (price != std::floor(price)) f.Fail(MedalFile::Index(costField, level), "must be a whole number of medals");
        if (level > 0 && price < line.cost.back())
            f.Fail(MedalFile::Index(costField, level), "is cheaper than the level before it");
        line.cost.push_back(price);
    }

    const std::string effectField = MedalFile::Join(field, "effect");
    const Json& effect = f.List(item, field, "effect", levels + 1);
    for (std::size_t level = 0; level <= levels; ++level) {
        const auto value = static_cast<float>(f.Entry(effect, effectField, level, 1.0, kLargestEffect));
        // Level 0 is nothing bought: a new game's army and income must be exactly as they are.
        if (level == 0 && value != 1.0f)
            f.Fail(MedalFile::Index(effectField, 0), "must be 1: level 0 is nothing bought");
        if (level > 0 && !(value > line.effect.back()))
            f.Fail(MedalFile::Index(effectField, level), "must be more than the level before it");
        line.effect.push_back(value);
    }
    return line;
}

}  // namespace

MedalBalance LoadMedalBalance(const std::filesystem::path& contentDir) {
    const MedalFile f(contentDir, "medal_upgrades.json");
    MedalBalance b;
    const Json& items = f.List(f.root(), "", "items", b.items.size());
    for (std::size_t i = 0; i < b.items.size(); ++i) b.items[i] = ReadLine(f, items[i], MedalFile::Index("items", i));
    return b;
}

}  // namespace idlefront
