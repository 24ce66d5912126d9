#include "upgrades/premium_balance.h"

#include <string>

#include "common/balance_file.h"

namespace idlefront {

namespace {

// A unit runs at least a second (the routine counts down in half seconds) and at most a week:
// past that it would be a typing slip, and the start time of the last unit would run out of the
// save's whole seconds.
constexpr double kShortestUnit = 1.0;
constexpr double kLongestUnit = 7.0 * 24.0 * 3600.0;
constexpr int kMostDiamonds = 1000000;

}  // namespace

PremiumBalance LoadPremiumBalance(const std::filesystem::path& contentDir) {
    const balance::File f(contentDir, "premium.json");
    const auto& buffs = f.List(f.root(), "", "buffs", kPremiumBuffs);
    PremiumBalance b;
    for (std::size_t i = 0; i < b.buffs.size(); ++i) {
        const std::string field = balance::File::Index("buffs", i);
        PremiumLine& line = b.buffs[i];
        line.buffTime = f.Number(buffs[i], field, "buffTime", kShortestUnit, kLongestUnit);
        line.buffFreeTime = f.Number(buffs[i], field, "buffFreeTime", kShortestUnit, kLongestUnit);
        // Free units are never bought: a price of 0 would hand out the paid unit too.
        line.cost = f.Whole(buffs[i], field, "cost", 1, kMostDiamonds);
    }
    return b;
}

}  // namespace idlefront
