#pragma once
// One of the three barracks. Time and taps fill its training points; each full bar completes a
// batch of `count` soldiers of one grade, which join the population slot of the barracks' line
// and grade and add to the army power.

#include <array>
#include <string>

#include "common/factor_set.h"
#include "common/persistent.h"
#include "common/signal.h"
#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/routine.h"

namespace idlefront {

class GameEvents;
class ItemUpgradeBarracks;
class Node;
class ProgressBar;
class SoldierAndWeapon;
struct Image;
struct Text;

class Barracks : public Component, public Persistent {
public:
    GameEvents* events = nullptr;
    SoldierAndWeapon* saw = nullptr;
    ItemUpgradeBarracks* iub = nullptr;  // the training-speed upgrade
    // What makes the training faster: the equipped heroes (`factor::kHeroes`), a running skill,
    // the training buff. `heroTraining` and `heroSkillEffect` are read from it at every change.
    FactorSet trainingSpeed;
    // The equipped heroes' training bonus, as a fraction (0.1 trains 10 % faster).
    double heroTraining = 0.0;
    float rate = 0.0f;  // chance of each upper grade band per batch
    float baseRate = 0.0f;
    // The running skills and buffs: the time per batch is multiplied by it (0.5 trains twice as fast).
    float heroSkillEffect = 1.0f;
    float trainingPoint = 0.0f;
    float trainingPoint_Max = 1.0f;
    float baseTrainingPoint = 1.0f;
    int count = 0;  // level = soldiers per batch; 0 = not built
    int barrackType = 0;
    int soldierType = 0;      // grade of the batch in progress
    int number = 0;           // the last grade roll, 0 to 9999
    Node* soldier = nullptr;  // the soldier figure on the barracks
    Image* grade1 = nullptr;
    Image* grade2 = nullptr;
    Text* numberText = nullptr;
    std::array<std::string, 4> gradeSprite{};
    ProgressBar* trainingProgress = nullptr;

    Barracks();
    void OnEnable() override;
    // Wires the game's events and connects the barracks to the taps.
    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"events", events}, {"saw", saw}, {"iub", iub}});
    }

    void StartTraining();
    void StopTraining();
    // Completes the batches the collected points pay for (call with trainingPoint >= max).
    void TrainingSoldier();
    void UpdateItemEffect();
    // One touch on the play area: a tenth of a point for a built barracks, and its bar pulses.
    static constexpr float kTapPoints = 0.1f;
    void Tap();

    // The barracks keeps no key of its own (its level is its shop item's); it pays the soldiers
    // it trained while the game was away, part of them promoted by the grade upgrade.
    std::vector<Rank> LoadRanks() const override { return {}; }
    void Load(const LoadPass&, int&) override {}
    std::vector<AwayRank> AwayRanks() const override { return {{AwayPart::Earnings, 0}}; }
    void CatchUp(const Absence& away, AwayEarnings& earned, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override { return {}; }

    // The population slot a batch of `grade` goes to.
    int Slot(int grade) const { return barrackType * 4 + grade; }

private:
    void DecideTrainingSoldier1();
    void DecideTrainingSoldier2();
    void DecideGrade() { barrackType == 2 ? DecideTrainingSoldier2() : DecideTrainingSoldier1(); }
    Routine Training();
    Routine ProgressCheck();

    Subscription tapped_;
    double pulseUntil_ = -1.0;  // the bar shines until this second of the frame clock after a tap
    Color barFill_{}, barBack_{};
    Seconds wfsWait{0.3};  // one wait, reused by every step of the time routine
    std::string numberTextBuilder;
};

}  // namespace idlefront
