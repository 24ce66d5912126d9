#pragma once
// The heroes' balance: the 25 hero records, the price of each level by grade, the factor of each
// ability row by level, and which skill controls a cool-down reset reaches. Authored in
// content/balance/heroes.json.

#include <array>
#include <filesystem>
#include <vector>

namespace idlefront::balance {

inline constexpr int kHeroCount = 25;
inline constexpr int kHeroGrades = 4;
inline constexpr int kHeroMaxLevel = 20;
inline constexpr int kHeroSlots = 4;
inline constexpr int kSkillTypes = 11;
// Per-level tables run from level 0 (not owned) to the top level.
using LevelTable = std::array<double, kHeroMaxLevel + 1>;

struct HeroLine {
    int grade = 0;                      // 0 to 3; 2 is grade A, 3 grade S
    std::vector<int> abilityCode;       // one or two kinds: 0 attack, 1 training, 2 healing, 3 economy
    std::vector<int> abilityDataType;   // the ability row of each
    int skillCode = 0;                  // 0 to 10
    LevelTable skillCoolTime{};         // seconds
    LevelTable buffTime{};              // seconds of effect, or the amount for the types that pay at once
};

struct HeroPrices {
    std::array<double, kHeroMaxLevel> diaPrice{};    // entry L buys level L + 1
    std::array<double, kHeroMaxLevel> medalPrice{};
};

struct Heroes {
    std::array<HeroLine, kHeroCount> heroes;
    std::array<HeroPrices, kHeroGrades> heroCost;
    std::vector<LevelTable> heroAbility;  // factor by level, one row per data type
    std::array<std::array<int, 3>, kHeroSlots> heroSkillScp{};  // for each slot's skill: the slots it reaches
};

// Throws std::runtime_error naming the file and the field on anything missing or malformed.
Heroes LoadHeroes(const std::filesystem::path& contentDir);

}  // namespace idlefront::balance
