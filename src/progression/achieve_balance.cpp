/*
 * Fills an AchieveBalance from the balance file, checking each ladder entry before it is stored.
 * One helper reads every ladder, told per list how many steps it has, its range, whether fractions
 * are allowed and whether it must climb. A failed check ends the load, so the caller gets a
 * complete balance or an exception.
 */
#include "progression/achieve_balance.h"

#include <limits>

#include "common/balance_file.h"

namespace idlefront {

namespace {

using Json = nlohmann::json;
using balance::File;

constexpr double kMostTarget = 1e300;
constexpr int kMostCount = std::numeric_limits<int>::max();
constexpr int kMostDiamonds = 10000;

// A ladder's targets must rise step by step: a step already passed would pay twice at once.
template <class T>
std::vector<T> Ladder(const File& f, const std::string& key, std::size_t steps, double lo, double hi, bool whole,
                      bool rising) {
    const Json& list = f.List(f.root(), "", key, steps);
    std::vector<T> out;
    for (std::size_t i = 0; i < steps; ++i) {
        const double v = f.Entry(list, key, i, lo, hi);
        // Whole-number lists are bounded by the int maximum at most, so the trip through long long
        // drops nothing but a fraction: 2.5 comes back as 2 and is refused.
        if (whole && v != static_cast<double>(static_cast<long long>(v))) f.Fail(File::Index(key, i), "must be a whole number");
        if (rising && i > 0 && !(v > static_cast<double>(out.back()))) f.Fail(File::Index(key, i), "must be above the step before it");
        out.push_back(static_cast<T>(v));
    }
    return out;
}

}  // namespace

AchieveBalance LoadAchieveBalance(const std::filesystem::path& contentDir) {
    const File f(contentDir, "achievements.json");
    AchieveBalance b;
    b.economyAchieve = Ladder<double>(f, "economyAchieve", 10, 1, kMostTarget, false, true);
    b.economyReward = Ladder<int>(f, "economyReward", 10, 1, kMostDiamonds, true, false);
    b.trainingAchieve = Ladder<int>(f, "trainingAchieve", 8, 1, kMostCount, true, true);
    b.trainingReward = Ladder<int>(f, "trainingReward", 8, 1, kMostDiamonds, true, false);
    b.promotionAchieve = Ladder<int>(f, "promotionAchieve", 8, 1, kMostCount, true, true);
    b.promotionReward = Ladder<int>(f, "promotionReward", 8, 1, kMostDiamonds, true, false);
    // Fourteen whole numbers climbing strictly within 4 to 17 leave one possible list, 4, 5, 6 and
    // so on to 17. A change to the step count needs a change to the range as well.
    b.firstPromotionAchieve = Ladder<int>(f, "firstPromotionAchieve", 14, 4, 17, true, true);
    b.firstPromotionReward = Ladder<int>(f, "firstPromotionReward", 14, 1, kMostDiamonds, true, false);
    b.independenceCityAchieve = Ladder<int>(f, "independenceCityAchieve", 9, 1, kMostCount, true, true);
    b.independenceCityReward = Ladder<int>(f, "independenceCityReward", 9, 1, kMostDiamonds, true, false);
    b.fourthCityIndependenceReward = Ladder<double>(f, "fourthCityIndependenceReward", 6, 1, kMostTarget, false, false);
    const Json& page = f.At(f.root(), "", "storePage");
    // The type test comes first because get<std::string> on another type throws the JSON library's
    // own error. rfind from position 0 matches a prefix alone.
    if (!page.is_string() || page.get<std::string>().rfind("https://", 0) != 0)
        f.Fail("storePage", "must be an https:// address");
    b.storePage = page.get<std::string>();
    return b;
}

}  // namespace idlefront
