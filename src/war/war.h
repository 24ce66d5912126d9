#pragma once
// The battle model. A war sends the whole army against the defenders of one region; its course
// is a square-law battle decided in closed form at the start (who wins, how long it takes, the
// strengths at every moment) and run on the game clock, also while the game is closed. The war
// in progress, its time left and its end are decided here and nowhere else; the top of the
// screen only shows what this holds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/factor_set.h"
#include "common/persistent.h"
#include "core/world.h"
#include "platform/component.h"

namespace idlefront {

class Factory;
class GameEvents;
class Main;
class Map;
class Node;
class PrefsStore;
class SoldierAndWeapon;

inline constexpr int kWarPopulationSlots = 21;
using WarSlots = std::array<std::int32_t, kWarPopulationSlots>;

namespace factor {
// What the others give the battle, each as the factor it puts into the battle's formula: the
// heroes' attack (1 + the sum) and healing (the share of the losses it leaves, 1 - the sum), the
// three battle medals (their level's value) and the thirteen war upgrades (their effect; the two
// healing upgrades, 5 and 6, as the share of the losses they leave).
inline constexpr std::string_view kHeroAttack = "heroes.attack";
inline constexpr std::string_view kHeroHealing = "heroes.healing";
inline constexpr std::array<std::string_view, 3> kMedalBattle{"medal0", "medal1", "medal7"};
inline constexpr std::array<std::string_view, 13> kWarUpgrade{
    "item0", "item1", "item2", "item3", "item4", "item5", "item6", "item7", "item8", "item9", "item10", "item11", "item12"};
// The war upgrades that heal: they take a share off the losses instead of raising a strength.
constexpr bool HealsLosses(std::size_t item) { return item == 5 || item == 6; }
}  // namespace factor

// The course of a war between an army of strength `A0` and defenders of strength `D0`, worked
// out in closed form: who wins, how long it lasts, and the constants of its time course.
struct WarCourse {
    double enemyPow = 0;  // D0 as the war is fought: a draw lowers it to a narrow win
    double x = 0;         // the size of the battle, which scales its length
    double constant1 = 0, constant2 = 0;
    double decider = 0;
    bool victory = false;
    double battleTime1 = 0;  // T, in model time
    double timeMax = 1;      // seconds per unit of model time
    double battleTime = 0;   // the length in seconds of the game clock
    bool operator==(const WarCourse&) const = default;
};

// What the region popup shows before anything is committed.
struct WarForecast {
    double armyPow = 0;   // A0, the army's base strength
    double ratio = 1;     // r, the technical ratio
    double totalPow = 0;  // A0 × r, the army's strength adjusted by the ratio
    double enemyPow = 0;  // the region's defenders
    WarCourse course;     // the war it would be
    bool victory() const { return course.victory; }
    bool operator==(const WarForecast&) const = default;
};

// The running war at one second since its start. Near the end of a lost war the army's strength
// may dip just below 0; a screen shows it as 0.
struct WarState {
    double attackerPow = 0, defenderPow = 0;
    double attackerLost = 0, defenderLost = 0;  // strength lost since the start
    WarSlots lost{};   // soldiers lost so far, by slot, shared out as the settlement shares them
    double share = 0;  // of the war's length gone, 0 to 1
    bool operator==(const WarState&) const = default;
};

// What a settled war changes beyond the army and the region (the income, the infrastructure
// list, the walkers, the map's panels, and later the achievements and the story) listens to the
// war's events. The screens read the war through its queries, which change nothing: `Forecast`
// before a war, `Battle` while one runs.
class War : public Component, public WarClock, public Persistent {
public:
    SoldierAndWeapon* saw = nullptr;
    Main* main = nullptr;
    Map* map = nullptr;
    GameEvents* events = nullptr;
    std::array<Factory*, 3> factory{};

    // Per slot: the army sent, the army returning, the soldiers promoted into it, the losses.
    WarSlots popBefore{};
    WarSlots popAfter{};
    WarSlots popUpgrade{};
    WarSlots popDeath{};
    // The base combat constants, the same for both sides.
    double pow = 10, def = 1, accuracy = 1, attackSpeed = 1, stamina = 1;
    double healing = 0;
    // What the heroes, the medal upgrades and the war upgrades give the battle (`factor::`); the
    // fields below are read from it at every change.
    FactorSet battleFactors;
    // The war upgrades' effects (0 to 12) and the heroes' healing (13).
    std::array<double, 14> itemEffect{};
    double playerIncreasePow = 0, playerIncreaseDef = 0, playerIncreaseAccuracy = 0, playerIncreaseAttackSpeed = 0,
           playerIncreaseStamina = 0;
    std::array<double, 3> systemInducedPow{};  // medal upgrades: attack, defence, both
    double playerBasePow = 0;      // A0
    double enemyDefensivePow = 0;  // D0
    double heroPow = 0;
    // The equipped heroes' attack and healing bonuses (fractions).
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
    int region = 0;
    int warOver = 0;  // 1 while a war runs
    double x = 0;     // the size of the battle, which scales its length
    double startBattleTime = 0;  // clock second at which the war in progress began

    Node* goSpace = nullptr;

    War();
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"saw", saw}, {"main", main}, {"map", map}, {"events", events}});
    }
    bool Running() const override { return warOver == 1; }
    int LeftSeconds(double now) const override;
    double Progress(double now) const override;
    bool TimeUp(double now) const override { return Running() && !(now - startBattleTime < battleTime); }

    // The war `army` would fight for region `regionIndex` with the bonuses of this moment.
    WarForecast Forecast(int regionIndex, const WarSlots& army) const;
    // The war in progress `seconds` after its start (its last second is `battleTime`).
    WarState Battle(double seconds) const;
    // The closed-form course of a war with ratio r and rate k (the model's constants, on their own).
    static WarCourse Course(double armyPow, double enemyPow, double ratio, double rate);

    void StartWar();
    void Survive() override;
    void CalculatePow();
    void CalculateItemEffect();
    void Coefficient();
    void CalculateConstant();
    void DisplaySoldier();
    void ChangeNorthPole();
    void CheckNorthSouthPole();

    // The promotion target of a slot, or -1 for a slot that promotes nobody.
    static int PromotionTarget(int slot);

    // The war in progress ends `seconds` sooner (a hero's skill); its start is saved at once.
    void EndSooner(double seconds);
    // Restoring a saved war (the load): its flags, and the clock second it began, never later
    // than `now` (a clock moved back must not stretch the war).
    void LoadStartAndFlag(const PrefsStore& prefs, double now);
    // The start alone (the offline catch-up).
    void LoadStart(const PrefsStore& prefs, double now);
    // A war the save holds goes on: its course is rebuilt and the screens hear `warStarted`.
    void LoadWarInProgress(const PrefsStore& prefs);
    // The army a war in progress took along.
    void LoadPopBefore(const PrefsStore& prefs, int& marker);
    // The rebirth ends the run's war (the save is reset by the table; the map closes its panels).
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

private:
    // The bonuses P, Ac, Sp, Df, St, H and Hp, and the rates alpha, beta, k and r they give.
    struct Bonuses {
        double pow = 0, accuracy = 0, attackSpeed = 0, def = 0, stamina = 0, healing = 0, hero = 0;
    };
    struct Rates {
        double attack = 0, defensive = 0, rate = 0, ratio = 1;
    };
    Bonuses BonusesNow() const;
    Rates RatesFor(const Bonuses& b) const;
    double ArmyPow(const WarSlots& army) const;
    double EnemyPow(int regionIndex) const;
    // The soldiers of `popBefore` that a surviving strength of `attackerPow` brings home, by slot.
    WarSlots Survivors(double attackerPow) const;
    void SetRegionFromMap();
    void SettlePromotions();
    // The continent whose last region `regionIndex` was, or −1 while one of its regions is open.
    int CompletedContinent(int regionIndex) const;
};

}  // namespace idlefront
