#pragma once
// The heroes' plain records: a hero, the price of its levels by grade, an ability row and the
// texts of a skill type.

#include <string>
#include <vector>

namespace idlefront {

// Ability kinds: what each factor raises. Every other value of `heroAbilityCode` is economy.
inline constexpr int kAbilityAttack = 0;
inline constexpr int kAbilityTraining = 1;
inline constexpr int kAbilityHealing = 2;

struct Hero {
    std::string heroName;
    std::string heroAnimator;    // the animation set of the hero's figure
    std::string heroSprite;      // the portrait
    std::string heroIconSprite;  // the small icon of a slot
    int heroCode = 0;
    int heroGrade = 0;  // 0 to 3; 2 is grade A, 3 grade S
    double heroMedalPrice = 0.0, heroDiaPrice = 0.0;  // the next level's price
    std::vector<int> heroAbilityCode;
    std::vector<int> heroAbilityDataType;
    std::vector<std::string> heroAbilityName;
    std::vector<double> heroAbility;  // the factors at the current level
    std::vector<float> skillCoolTime;  // by level
    std::vector<float> buffTime;       // by level
    int skillCode = 0;
    int heroLevel = 0;  // 0: not owned
    int nEquipIdx = -1;

    bool Owned() const { return heroLevel > 0; }
};

struct HeroCost {
    std::vector<double> medalPrice, diaPrice;  // entry L buys level L + 1
};

struct HeroAbility {
    std::vector<double> abilityData;  // the factor by level
};

struct HeroSkillString {
    std::string skillName, skillDescription;
};

}  // namespace idlefront
