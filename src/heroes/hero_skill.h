#pragma once
// The skill control of an equipment slot: a button with the hero's icon and skill name, a
// cool-down bar, and an active mark with the hero's figure while the skill acts.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"

namespace idlefront {

class Barracks;
class Factory;
class FactoryAdd;
class HeroStore;
class LanguageMng;
class Main;
class Node;
class ProgressBar;
class War;
struct Figure;
struct Image;
struct Text;

// Skill types.
namespace skill {
inline constexpr int Training2 = 0;
inline constexpr int IncomeLump = 1;
inline constexpr int Income2 = 2;
inline constexpr int Diamond = 3;
inline constexpr int WarSooner = 4;
inline constexpr int Drill = 5;
inline constexpr int Rally = 6;
inline constexpr int WarMuchSooner = 7;
inline constexpr int Income3 = 8;
inline constexpr int Production = 9;
inline constexpr int Training3 = 10;
}  // namespace skill

class HeroSkill : public Component {
public:
    HeroStore* heroStore = nullptr;
    std::array<Barracks*, 3> bar{};
    Main* main = nullptr;
    War* war = nullptr;
    std::array<FactoryAdd*, 3> factoryAdd{};
    std::array<HeroSkill*, 3> heroSkillScp{};
    std::array<Factory*, 3> factory{};
    int heroCode = -1;
    int skillType = 0;
    float buffTime = 0.0f;
    float coolTime = 0.0f;
    Node* skillButton = nullptr;
    Figure* heroAni = nullptr;
    Node* heroSkillOn = nullptr;
    Node* heroSkill = nullptr;
    ProgressBar* coolTimeSlider = nullptr;
    Node* coolTimeNode = nullptr;  // the bar's node, shown while cooling down
    Image* heroIcon = nullptr;
    Text* heroSkillText = nullptr;
    bool skillRoutine = false;    // a skill routine is recorded
    bool coolTimeRoutine = false; // the cool-down routine runs
    LanguageMng* mngLang = nullptr;

    std::vector<std::string_view> Unwired() const override;
    void Created() override;
    void Start() override;
    // A control that stops being shown ends what it started, so no factor stays changed.
    void OnDisable() override;

    void LangInit();
    void UpdateEquipInfo();
    void StartSkill();
    void StopSkill();
    void StartCoolTime();
    void StopCoolTime();

    bool Active() const { return skillRoutine; }
    // Whole seconds until the skill can be used again, and until the running skill ends (0: none).
    int CoolDownLeft() const;
    int ActiveLeft() const;
    Text* timeText = nullptr;  // the slot's time left: the cool-down's, or the running skill's

    void Update() override;

private:
    // The factor the running skill put into the training speeds or the income, taken out again
    // at its end, once.
    struct Applied {
        bool training = false;  // the six training speeds; else the income
        std::string name;
    };
    Routine Skill0(float n);
    Routine Skill1();
    Routine Skill2(float n);
    Routine Skill3();
    Routine Skill4();
    Routine Skill5();
    Routine Skill6();
    Routine Skill9();
    Routine CoolTime();
    void CommonStart(double seconds);
    void CommonEnd();
    void Apply(bool training, double n);
    void Undo();

    std::optional<Applied> applied_;
    double activeUntil_ = 0.0;  // the frame clock's second the running skill ends
    int shownLeft_ = -1;
};

}  // namespace idlefront
