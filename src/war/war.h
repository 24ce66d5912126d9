#pragma once
// The battle model. A war sends the whole army against the defenders of one region; its course
// is a square-law battle decided in closed form at the start (who wins, how long it takes, the
// strengths at every moment) and run on the game clock, also while the game is closed. The war
// in progress, its time left and its end are decided here and nowhere else; the top of the
// screen only shows what this holds.

#include <array>
#include <cstdint>

#include "common/persistent.h"
#include "core/world.h"
#include "platform/component.h"

namespace idlefront {

class Calculator;
class Factory;
class GameEvents;
class LanguageMng;
class Main;
class Map;
class Node;
class PrefsStore;
class SoldierAndWeapon;
struct Text;
struct Toggle;

inline constexpr int kWarPopulationSlots = 21;

// What a settled war changes beyond the army, the region and the result panel (the income, the
// infrastructure list, the walkers, and later the achievements and the story) listens to the
// war's events.
class War : public Component, public WarClock, public Persistent {
public:
    SoldierAndWeapon* saw = nullptr;
    Main* main = nullptr;
    Map* map = nullptr;
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;
    std::array<Factory*, 3> factory{};

    // Per slot: the army sent, the army returning, the soldiers promoted into it, the losses.
    std::array<std::int32_t, kWarPopulationSlots> popBefore{};
    std::array<std::int32_t, kWarPopulationSlots> popAfter{};
    std::array<std::int32_t, kWarPopulationSlots> popUpgrade{};
    std::array<std::int32_t, kWarPopulationSlots> popDeath{};
    // The base combat constants, the same for both sides.
    double pow = 10, def = 1, accuracy = 1, attackSpeed = 1, stamina = 1;
    double healing = 0;
    // The war upgrades' effects (0 to 12) and the heroes' healing (13).
    std::array<double, 14> itemEffect{};
    double playerIncreasePow = 0, playerIncreaseDef = 0, playerIncreaseAccuracy = 0, playerIncreaseAttackSpeed = 0,
           playerIncreaseStamina = 0;
    std::array<double, 3> systemInducedPow{};  // medal upgrades: attack, defence, both
    double playerBasePow = 0;      // A0
    double enemyDefensivePow = 0;  // D0
    double heroPow = 0;
    // The equipped heroes' attack and healing bonuses (fractions), pushed by the hero shop.
    double heroAttack = 0, heroHealing = 0;
    double attackCoefficient = 0, defensiveCoefficient = 0;  // alpha, beta
    double constant1 = 0, constant2 = 0;
    double decider = 0;
    bool victory = false;
    double battleTime = 0;   // the war's length in seconds of the game clock
    double battleTime1 = 0;  // T, in model time
    double timeMax = 1;      // seconds per unit of model time
    double constantTimeValue = 0;      // k
    double adjustedAttackerRatio = 0;  // r, at least 1 once worked out
    double attackerPow = 0, defenderPow = 0;
    int region = 0;
    int warOver = 0;  // 1 while a war runs
    double x = 0;     // the size of the battle, which scales its length
    double startBattleTime = 0;  // clock second at which the war in progress began

    Toggle* afterPopToggle = nullptr;
    std::array<Toggle*, 3> etcToggle{};
    Text* victoryText = nullptr;
    std::array<Text*, kWarPopulationSlots> afterPop{};
    Text* sumPowerText = nullptr;
    Text* technicalPowerText = nullptr;
    Text* soldierPowerText = nullptr;
    Text* deciderText = nullptr;
    // The forecast's name and outcome, and the line that stands in their place when there is no
    // army to send; the start button looks unavailable meanwhile.
    std::array<Node*, 2> forecastLine{};
    Node* noArmyLine = nullptr;
    Node* startWarButton = nullptr;
    Node* duringTheWar = nullptr;  // the map's during-the-war panel
    Node* warTimer = nullptr;      // the timer on the main screen
    Node* objResult = nullptr;
    Node* regionInfo = nullptr;
    Node* goSpace = nullptr;

    std::vector<std::string_view> Unwired() const override { return Missing({{"saw", saw}, {"main", main}, {"map", map}, {"cal", cal}, {"mngLang", mngLang}, {"events", events}}); }
    bool Running() const override { return warOver == 1; }
    int LeftSeconds(double now) const override;
    double Progress(double now) const override;
    bool TimeUp(double now) const override { return Running() && !(now - startBattleTime < battleTime); }

    void Expect();
    void StartWar();
    void Battle(double seconds);
    void Survive() override;
    void CalculatePow();
    void CalculateItemEffect();
    void Coefficient();
    void CalculateConstant();
    void DisplaySoldier();
    void ResultBefore();
    void ResultDeath();
    void ResultUpgrade();
    void ResultAfter();
    void ChangeNorthPole();
    void CheckNorthSouthPole();
    void ChangeSpace();

    // The promotion target of a slot, or -1 for a slot that promotes nobody.
    static int PromotionTarget(int slot);

    // Restoring a saved war (the load): its flags, and the clock second it began, never later
    // than `now` (a clock moved back must not stretch the war).
    // The war in progress ends `seconds` sooner (a hero's skill); its start is saved at once.
    void EndSooner(double seconds);
    void LoadStartAndFlag(const PrefsStore& prefs, double now);
    // The start alone (the offline catch-up).
    void LoadStart(const PrefsStore& prefs, double now);
    void LoadWarInProgress(const PrefsStore& prefs);
    // The army a war in progress took along.
    void LoadPopBefore(const PrefsStore& prefs, int& marker);
    // The rebirth ends the run's war and closes its panels (the save is reset by the table).
    void ClearForRebirth();

    // The war's part of the save: the army it sent, its start and flag, the war in progress; the
    // start kept to the present after an absence, and the way into space shown again.
    std::vector<Rank> LoadRanks() const override {
        return {{LoadStep::Army, 3}, {LoadStep::Timers, 0}, {LoadStep::WarInProgress, 0}};
    }
    void Load(const LoadPass& pass, int& marker) override;
    void Reset(Fresh fresh) override;
    std::vector<AwayRank> AwayRanks() const override { return {{AwayPart::Timers, 0}, {AwayPart::Stage, 0}}; }
    void CatchUp(const Absence& away, AwayEarnings& earned, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override;
    // Shows or hides what the screen shows during a war, as the flag says.
    void ShowDuringTheWar();

private:
    void SetRegionFromMap();
    void ResultTexts(const std::array<std::int32_t, kWarPopulationSlots>& values);
    void SettleLosses();
    void SettlePromotions();
    // The continent whose last region `regionIndex` was, or −1 while one of its regions is open.
    int CompletedContinent(int regionIndex) const;
};

}  // namespace idlefront
