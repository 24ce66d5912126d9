/*
 * Reads the medal upgrades' file into one line per item and checks each value on its way in.
 * ReadLine takes maxCount first, because the lengths of both lists follow from it, then the costs,
 * then the effects. A value that breaks the order goes to Fail with the path of its field.
 */
#include "upgrades/medal_balance.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "common/balance_file.h"

namespace idlefront {

namespace {

using Json = nlohmann::json;

constexpr int kMostLevels = 1000;
constexpr double kMostMedals = 1e300;
// An effect is a factor on the army or the income; past this it would be a typing slip.
constexpr double kLargestEffect = 1000.0;

MedalUpgradeLine ReadLine(const balance::File& f, const Json& item, const std::string& field) {
    MedalUpgradeLine line;
    line.maxCount = f.Whole(item, field, "maxCount", 1, kMostLevels);
    const auto levels = static_cast<std::size_t>(line.maxCount);

    const std::string costField = balance::File::Join(field, "cost");
    const Json& cost = f.List(item, field, "cost", levels);
    for (std::size_t level = 0; level < levels; ++level) {
        const double price = f.Entry(cost, costField, level, 1.0, kMostMedals);
        if (price != std::floor(price)) f.Fail(balance::File::Index(costField, level), "must be a whole number of medals");
        // Equal prices pass. Level 0 is left out because cost is still empty then and back() would
        // have nothing to read.
        if (level > 0 && price < line.cost.back())
            f.Fail(balance::File::Index(costField, level), "is cheaper than the level before it");
        line.cost.push_back(price);
    }

    const std::string effectField = balance::File::Join(field, "effect");
    // One entry more than cost: a maxCount of 3 means three prices but four effects.
    const Json& effect = f.List(item, field, "effect", levels + 1);
    for (std::size_t level = 0; level <= levels; ++level) {
        // Narrowed before the checks, so two numbers that differ in the file but round to the same
        // float count as no growth.
        const auto value = static_cast<float>(f.Entry(effect, effectField, level, 1.0, kLargestEffect));
        // Level 0 is nothing bought: a new game's army and income must be exactly as they are.
        if (level == 0 && value != 1.0f)
            f.Fail(balance::File::Index(effectField, 0), "must be 1: level 0 is nothing bought");
        if (level > 0 && !(value > line.effect.back()))
            f.Fail(balance::File::Index(effectField, level), "must be more than the level before it");
        line.effect.push_back(value);
    }
    return line;
}

}  // namespace

MedalBalance LoadMedalBalance(const std::filesystem::path& contentDir) {
    const balance::File f(contentDir, "medal_upgrades.json");
    MedalBalance b;
    const Json& items = f.List(f.root(), "", "items", b.items.size());
    for (std::size_t i = 0; i < b.items.size(); ++i) b.items[i] = ReadLine(f, items[i], balance::File::Index("items", i));
    return b;
}

}  // namespace idlefront
