/*
 * Fills a Heroes struct from one JSON document and throws at the first value that breaks a rule.
 * The ability rows are read before the heroes, because a hero names its rows by number and the
 * checks on a hero look inside them. Prices by grade and the reach of the slots' skills follow and
 * depend on neither. Fixed-length lists go through File::List, while lists of free length are
 * checked by hand.
 */
#include "common/balance_heroes.h"

#include <set>
#include <string>

#include "common/balance_file.h"

namespace idlefront::balance {

namespace {

using Json = nlohmann::json;

constexpr int kAbilityHealing = 2;
// Picks the tighter upper bound for buffTime.
constexpr int kSkillLumpOfIncome = 1;
// Four healers together must leave the losses above nothing: each one's share stays below a
// quarter.
constexpr double kHealingMost = 1.24;
// A lump of income pays at most an hour of it, or the skill would outgrow the idle game.
constexpr double kLumpMost = 3600.0;

// Reads 21 numbers, for levels 0 to 20, and holds all of them to the same range.
LevelTable ReadLevels(const File& f, const Json& parent, const std::string& parentField, const std::string& key,
                      double lo, double hi) {
    const std::string field = File::Join(parentField, key);
    const Json& list = f.List(parent, parentField, key, kHeroMaxLevel + 1);
    LevelTable t{};
    for (std::size_t l = 0; l < t.size(); ++l) t[l] = f.Entry(list, field, l, lo, hi);
    return t;
}

}  // namespace

Heroes LoadHeroes(const std::filesystem::path& contentDir) {
    const File f(contentDir, "heroes.json");
    Heroes h;

    const Json& rows = f.At(f.root(), "", "heroAbility");
    // The number of rows is up to the file, but there must be one at least: a hero's
    // abilityDataType has to name an existing row.
    if (!rows.is_array() || rows.empty()) f.Fail("heroAbility", "must be a list of ability rows");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string field = File::Index("heroAbility", r);
        LevelTable t = ReadLevels(f, rows[r], field, "abilityData", 1.0, 10.0);
        if (t[0] != 1.0) f.Fail(field + ".abilityData[0]", "must be 1: a hero not owned adds nothing");
        // Equal neighbours are allowed. As a row never falls, its last entry is also its largest,
        // and the healing check on the heroes relies on that.
        for (std::size_t l = 1; l < t.size(); ++l)
            if (t[l] < t[l - 1]) f.Fail(File::Index(field + ".abilityData", l), "must not fall below the level before");
        h.heroAbility.push_back(t);
    }

    const Json& heroes = f.List(f.root(), "", "heroes", kHeroCount);
    for (std::size_t i = 0; i < h.heroes.size(); ++i) {
        const std::string field = File::Index("heroes", i);
        const Json& j = heroes[i];
        HeroLine& line = h.heroes[i];
        // The upper limit makes the grade a valid index into heroCost.
        line.grade = f.Whole(j, field, "grade", 0, kHeroGrades - 1);
        const Json& codes = f.At(j, field, "abilityCode");
        // List cannot do this check, since it wants one exact length and a hero may have one or
        // two abilities.
        if (!codes.is_array() || codes.empty() || codes.size() > 2)
            f.Fail(field + ".abilityCode", "must be a list of one or two ability kinds");
        // Takes its length from the codes: entry a of one list belongs to entry a of the other.
        const Json& types = f.List(j, field, "abilityDataType", codes.size());
        for (std::size_t a = 0; a < codes.size(); ++a) {
            const std::string codeField = File::Index(field + ".abilityCode", a);
            if (!codes[a].is_number_integer() || codes[a].get<long long>() < 0 || codes[a].get<long long>() > 3)
                f.Fail(codeField, "must be 0 (attack), 1 (training), 2 (healing) or 3 (economy)");
            const std::string typeField = File::Index(field + ".abilityDataType", a);
            // Tested as long long before the get<int>() below. With 6 rows, 0 to 5 pass and 6 is
            // refused.
            if (!types[a].is_number_integer() || types[a].get<long long>() < 0 ||
                types[a].get<long long>() >= static_cast<long long>(h.heroAbility.size()))
                f.Fail(typeField, "must name a row of heroAbility (0 to " + std::to_string(h.heroAbility.size() - 1) + ")");
            line.abilityCode.push_back(codes[a].get<int>());
            line.abilityDataType.push_back(types[a].get<int>());
            // Looks at the factor at level 20, the highest of the row. At 1.24 a hero's share is
            // 0.24 and four of them make 0.96; at 1.25 they would reach 1.
            if (line.abilityCode.back() == kAbilityHealing &&
                h.heroAbility[static_cast<std::size_t>(line.abilityDataType.back())].back() > kHealingMost)
                f.Fail(typeField, "names a row that heals more than four heroes together can");
        }
        if (line.abilityCode.size() == 2 && line.abilityCode[0] == line.abilityCode[1])
            f.Fail(field + ".abilityCode", "names the same kind twice");
        // Must be read before buffTime, whose upper bound depends on it: 3600 for a lump of
        // income, 86400 for the other skills.
        line.skillCode = f.Whole(j, field, "skillCode", 0, kSkillTypes - 1);
        line.skillCoolTime = ReadLevels(f, j, field, "skillCoolTime", 1.0, 86400.0);
        line.buffTime = ReadLevels(f, j, field, "buffTime", 0.0,
                                   line.skillCode == kSkillLumpOfIncome ? kLumpMost : 86400.0);
    }

    const Json& costs = f.List(f.root(), "", "heroCost", kHeroGrades);
    for (std::size_t g = 0; g < h.heroCost.size(); ++g) {
        const std::string field = File::Index("heroCost", g);
        for (const char* key : {"diaPrice", "medalPrice"}) {
            // One entry fewer than the per-level tables: level 0 has no price, and entry 0 buys
            // level 1.
            const Json& list = f.List(costs[g], field, key, kHeroMaxLevel);
            // The key is compared as a std::string, because == on two const char* compares
            // addresses and not text.
            auto& out = std::string(key) == "diaPrice" ? h.heroCost[g].diaPrice : h.heroCost[g].medalPrice;
            for (std::size_t l = 0; l < out.size(); ++l) {
                out[l] = f.Entry(list, File::Join(field, key), l, 1.0, 1e12);
                // Only diamonds must be whole; a medal price may have a fraction.
                if (std::string(key) == "diaPrice" && out[l] != std::floor(out[l]))
                    f.Fail(File::Index(File::Join(field, key), l), "must be a whole number of diamonds");
            }
        }
    }

    const Json& scp = f.List(f.root(), "", "heroSkillScp", kHeroSlots);
    for (std::size_t s = 0; s < h.heroSkillScp.size(); ++s) {
        const std::string field = File::Index("heroSkillScp", s);
        if (!scp[s].is_array() || scp[s].size() != 3) f.Fail(field, "must be a list of 3 slots");
        // Made anew for each slot, so a number may return in another slot's list but not twice in
        // the same one.
        std::set<int> seen;
        for (std::size_t k = 0; k < 3; ++k) {
            const Json& v = scp[s][k];
            // The order of the tests matters: insert runs last, on a number already known to be in
            // range, and fails on a repeat. Three different numbers out of 0 to 3 without the slot
            // itself leave only the order open: slot 1 must list 0, 2 and 3 in some order.
            if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() >= kHeroSlots ||
                v.get<long long>() == static_cast<long long>(s) || !seen.insert(v.get<int>()).second)
                f.Fail(File::Index(field, k), "must name another slot (0 to 3), each once");
            h.heroSkillScp[s][k] = v.get<int>();
        }
    }
    return h;
}

}  // namespace idlefront::balance
