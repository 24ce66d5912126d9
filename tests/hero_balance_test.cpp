// The heroes' balance table as it ships, and what a damaged one says.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "common/balance_heroes.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "balance_support.h"
#include "test_support.h"

namespace idlefront {
namespace {

using Json = nlohmann::json;
using test::TempDir;

// The draws are counted over the whole range instead of being sampled, so the shares are exact:
// out of 10000 numbers a count of 100 is one percent and 400 is four percent.
TEST(HeroBalance, TheRareGradesAreTheRareDrawsAndNoSkillOutgrowsTheIncome) {
    const balance::Heroes h = balance::LoadHeroes(test::SourceContent());
    std::array<int, balance::kHeroCount> draws{};
    // Each number from 0 to 9999 is put through the draw once. A hero that takes 9971 to 9999, for
    // instance, ends with a count of 29, well under the limit for the rare grades.
    for (int n = 0; n < 10000; ++n) ++draws[static_cast<std::size_t>(HeroStore::HeroForDraw(n))];
    for (std::size_t i = 0; i < h.heroes.size(); ++i) {
        const balance::HeroLine& hero = h.heroes[i];
        SCOPED_TRACE("hero " + std::to_string(i));
        // Grades A and S come in at most one draw in a hundred; the others at least four.
        if (hero.grade >= 2) {
            EXPECT_LE(draws[i], 100);
        } else {
            EXPECT_GE(draws[i], 400);
        }
        // Starts at 1 because the last two checks look back at level l - 1. The lists hold 21
        // entries, so the entry for level 0 is there to compare level 1 with.
        for (std::size_t l = 1; l <= balance::kHeroMaxLevel; ++l) {
            // A lump of income pays at most an hour of it, and less than its own cool-down
            // earns while the player waits.
            if (hero.skillCode == skill::IncomeLump) {
                EXPECT_LE(hero.buffTime[l], 3600.0);
                EXPECT_LT(hero.buffTime[l], hero.skillCoolTime[l]);
            }
            // A skill that multiplies acts for less time than it cools down: it is pressed, not held.
            if (hero.skillCode == skill::Training2 || hero.skillCode == skill::Training3 ||
                hero.skillCode == skill::Income2 || hero.skillCode == skill::Income3) {
                // The limit is strict and stands at a third: with a cool-down of 600 seconds the
                // effect has to stay under 200.
                EXPECT_LT(hero.buffTime[l], hero.skillCoolTime[l] / 3);
            }
            // A level up never makes the skill worse.
            EXPECT_LE(hero.skillCoolTime[l], hero.skillCoolTime[l - 1]);
            // Equal neighbours pass, so a level may leave one of the two times as it was.
            EXPECT_GE(hero.buffTime[l], hero.buffTime[l - 1]);
        }
    }
    // One index walks both price lists, so the medal list has to be at least as long as the
    // diamond list. Prices may stand still from one level to the next but not drop.
    for (const balance::HeroPrices& p : h.heroCost)
        for (std::size_t l = 1; l < p.diaPrice.size(); ++l) {
            EXPECT_GE(p.diaPrice[l], p.diaPrice[l - 1]);
            EXPECT_GE(p.medalPrice[l], p.medalPrice[l - 1]);
        }
}

// Each row makes one edit to the table and gives the words the refusal has to contain. Indexes
// count from 0, so erasing hero 24 leaves 24 entries where 25 are wanted, and erasing heroCost 3
// leaves three of four.
TEST(HeroBalance, ADamagedTableNamesTheFileAndTheField) {
    using Json = nlohmann::json;
    // Some faults are reported away from the edit. The healing factor is raised in row 8 of
    // heroAbility, yet the message names heroes[9], because the limit concerns the hero that uses
    // the row. Texts ending in "outside 0" or "outside 1" give just the start of the allowed
    // range.
    test::ExpectDamagedTablesRefused("heroes.json", {
        {"no heroes", [](Json& j) { j.erase("heroes"); }, "\"heroes\" is missing"},
        {"a hero short", [](Json& j) { j["heroes"].erase(24); }, "\"heroes\" must be a list of 25 entries"},
        {"a fifth grade", [](Json& j) { j["heroes"][3]["grade"] = 4; }, "\"heroes[3].grade\" is 4, outside 0 to 3"},
        {"three abilities", [](Json& j) { j["heroes"][1]["abilityCode"] = Json::array({0, 1, 3}); },
         "\"heroes[1].abilityCode\" must be a list of one or two ability kinds"},
        {"a row that is not there", [](Json& j) { j["heroes"][2]["abilityDataType"][0] = 99; },
         "\"heroes[2].abilityDataType[0]\" must name a row of heroAbility"},
        {"a kind twice", [](Json& j) { j["heroes"][1]["abilityCode"] = Json::array({1, 1}); },
         "\"heroes[1].abilityCode\" names the same kind twice"},
        {"a twelfth skill", [](Json& j) { j["heroes"][0]["skillCode"] = 11; }, "\"heroes[0].skillCode\" is 11, outside 0 to 10"},
        {"a level short", [](Json& j) { j["heroes"][5]["buffTime"].erase(0); },
         "\"heroes[5].buffTime\" must be a list of 21 entries"},
        {"an endless cool-down", [](Json& j) { j["heroes"][5]["skillCoolTime"][3] = 0; },
         "\"heroes[5].skillCoolTime[3]\" is 0, outside 1"},
        {"a lump past an hour", [](Json& j) { j["heroes"][1]["buffTime"][20] = 7200; },
         "\"heroes[1].buffTime[20]\" is 7200, outside 0"},
        {"a head start", [](Json& j) { j["heroAbility"][0]["abilityData"][0] = 1.1; },
         "\"heroAbility[0].abilityData[0]\" must be 1"},
        {"a falling factor", [](Json& j) { j["heroAbility"][2]["abilityData"][5] = 1.0; },
         "\"heroAbility[2].abilityData[5]\" must not fall below the level before"},
        {"a healer too strong", [](Json& j) { j["heroAbility"][8]["abilityData"][20] = 1.5; },
         "\"heroes[9].abilityDataType[0]\" names a row that heals more than four heroes together can"},
        {"a price in parts", [](Json& j) { j["heroCost"][1]["diaPrice"][3] = 2.5; },
         "\"heroCost[1].diaPrice[3]\" must be a whole number of diamonds"},
        {"a grade without prices", [](Json& j) { j["heroCost"].erase(3); }, "\"heroCost\" must be a list of 4 entries"},
        {"a reset of itself", [](Json& j) { j["heroSkillScp"][2] = Json::array({0, 1, 2}); },
         "\"heroSkillScp[2][2]\" must name another slot"},
    }, [](const std::filesystem::path& dir) { balance::LoadHeroes(dir); });
}

}  // namespace
}  // namespace idlefront
