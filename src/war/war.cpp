/*
 * Fights wars between the player's army and one region's defenders, computing the whole course in
 * closed form when the war begins. StartWar stores the army in popBefore, then fills the strength,
 * bonus, rate and course fields in that order, since each step reads the ones before it. While the
 * war runs, Battle derives the state at a given second from those fields and the queries compare
 * the clock with startBattleTime. Survive settles the result, returns the survivors, updates the
 * map and publishes the events. Forecast uses the same formulas without touching the fields, and
 * the load rebuilds a saved war from its army, ratio and rate.
 */
#include "war/war.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/game_events.h"
#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/factory.h"
#include "production/soldier_and_weapon.h"
#include "war/map.h"

namespace idlefront {

namespace {

// Relative margin around an even fight, compared with the decider: a ratio-adjusted army within
// 0.01 percent of the defenders is a draw.
constexpr double kDrawBand = 0.0001;
constexpr double kMaxBattleSeconds = 15000.0;
// The northern polar regions (winning them all switches the factories to automatic production)
// and the southern ones (winning them all shows the way into space).
constexpr int kFirstNorth = 96, kLastNorth = 103;
constexpr int kFirstSouth = 104, kLastSouth = 119;

// Takes a 64-bit value so that a sum of two slot counts can be formed without overflow before it
// is limited to the 32-bit range.
std::int32_t ClampPop(long long v) {
    return static_cast<std::int32_t>(std::clamp<long long>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

War::War() {
    // Turns factors into the form the formulas expect. Hero attack and medals become the excess
    // over 1, so 1.3 gives 0.3; hero healing becomes the share healed, so 0.8 gives 0.2. A change
    // during a war does not alter its course, because the rates are fixed when it starts.
    battleFactors.OnChange([this] {
        heroAttack = battleFactors.Value(factor::kHeroAttack) - 1.0;
        heroHealing = 1.0 - battleFactors.Value(factor::kHeroHealing);
        for (std::size_t k = 0; k < systemInducedPow.size(); ++k)
            systemInducedPow[k] = battleFactors.Value(factor::kMedalBattle[k]) - 1.0;
        for (std::size_t i = 0; i < factor::kWarUpgrade.size(); ++i) {
            const double f = battleFactors.Value(factor::kWarUpgrade[i]);
            // Healing upgrades are stored as the share healed, the others as the plain multiplier,
            // because BonusesNow multiplies the latter together.
            itemEffect[i] = factor::HealsLosses(i) ? 1.0 - f : f;
        }
    });
}

int War::LeftSeconds(double now) const {
    const double left = battleTime - (now - startBattleTime);
    // NaN has to be caught before the clamp, and the clamp is needed because converting a double
    // outside the int range is undefined. The result is negative once the war is overdue.
    if (std::isnan(left)) return 0;
    return static_cast<int>(std::clamp(left, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

double War::Progress(double now) const {
    // A war without length counts as finished while it runs, which also avoids dividing by zero;
    // with no war the progress is 0.
    if (!(battleTime > 0.0)) return Running() ? 1.0 : 0.0;
    return std::clamp((now - startBattleTime) / battleTime, 0.0, 1.0);
}

void War::SetRegionFromMap() {
    if (map) region = Map::RegionIndex(map->continent, map->regionNumber);
}

double War::ArmyPow(const WarSlots& army) const {
    double a0 = 0.0;
    if (!saw) return a0;
    for (std::size_t i = 0; i < kWarPopulationSlots; ++i)
        a0 += static_cast<double>(army[i]) * static_cast<double>(saw->soldierPow[i]);
    return a0;
}

double War::EnemyPow(int regionIndex) const {
    // An index off the map, or no map at all, falls back to the defenders' strength already held
    // in the field.
    return map && regionIndex >= 0 && regionIndex < kRegionCount ? map->EnemyStrength(regionIndex) : enemyDefensivePow;
}

void War::CalculatePow() { playerBasePow = ArmyPow(popBefore); }

War::Bonuses War::BonusesNow() const {
    const auto& e = itemEffect;
    Bonuses b;
    b.hero = heroAttack;
    // Three upgrades act on the same quantity by multiplying; the 1 is taken off because RatesFor
    // adds it back.
    b.pow = e[0] * e[7] * e[10] - 1.0;
    b.accuracy = e[1] * e[8] * e[11] - 1.0;
    b.attackSpeed = e[2] * e[9] * e[12] - 1.0;
    b.def = e[3] - 1.0;
    b.stamina = e[4] - 1.0;
    // Healed shares combine through the losses they leave. Shares of 0.1 and 0.2 without hero
    // healing leave 0.9 × 0.8 = 0.72, so the bonus is 1 / 0.72 - 1, about 0.39, and dividing by (1
    // + H) in RatesFor scales the losses by 0.72 again.
    b.healing = 1.0 / ((1.0 - e[5]) * (1.0 - e[6]) * (1.0 - heroHealing)) - 1.0;
    return b;
}

void War::CalculateItemEffect() {
    // Copies the bonuses of this moment into the fields that Coefficient reads, so it has to run
    // first.
    const Bonuses b = BonusesNow();
    heroPow = b.hero;
    playerIncreasePow = b.pow;
    playerIncreaseAccuracy = b.accuracy;
    playerIncreaseAttackSpeed = b.attackSpeed;
    playerIncreaseDef = b.def;
    playerIncreaseStamina = b.stamina;
    itemEffect[13] = heroHealing;
    healing = b.healing;
}

War::Rates War::RatesFor(const Bonuses& b) const {
    const double P = b.pow, Ac = b.accuracy, Sp = b.attackSpeed;
    const double Df = b.def, St = b.stamina, H = b.healing, Hp = b.hero;
    const double s0 = systemInducedPow[0], s1 = systemInducedPow[1], s2 = systemInducedPow[2];
    Rates r;
    // With the base constants and no bonus this is 9 × 1.1 / 1.1 = 9. Attack speed has diminishing
    // returns through the divisor: doubling it gives 2 × 1.1 / 1.2, about 1.83 times the rate.
    r.attack = (1 + Sp) * attackSpeed *
               ((1 + Ac) * accuracy * (1 + Hp) * (1 + s0) * (1 + s2) * (pow * (1 + P) - def) * 1.1) /
               (1 + 0.1 * attackSpeed * (1 + Sp));
    // Without bonuses this is also 9, so both sides start equal with a ratio of 1. The defence
    // term grows from 1 towards 5 as Df rises, so with the base constants pow minus it stays above
    // 5 however large the bonus.
    r.defensive = attackSpeed * accuracy * (pow - def * (5 - 8 / (Df + 2))) / (stamina * (1 + St)) / (1 + H) /
                  (1 + Hp) / ((1 + s1) * (1 + s2));
    // The hero attack and the third medal multiply one rate and divide the other, so they cancel
    // here: they raise the ratio but do not change the pace.
    r.rate = std::sqrt(r.attack * r.defensive);
    r.ratio = std::max(1.0, std::sqrt(r.attack / r.defensive));
    return r;
}

void War::Coefficient() {
    const Rates r = RatesFor({.pow = playerIncreasePow,
                              .accuracy = playerIncreaseAccuracy,
                              .attackSpeed = playerIncreaseAttackSpeed,
                              .def = playerIncreaseDef,
                              .stamina = playerIncreaseStamina,
                              .healing = healing,
                              .hero = heroPow});
    attackCoefficient = r.attack;
    defensiveCoefficient = r.defensive;
    constantTimeValue = r.rate;
    adjustedAttackerRatio = r.ratio;
}

// Strengths follow A = c1·e^(ku) + c2·e^(-ku) and D = r·(c2·e^(-ku) - c1·e^(ku)), and the war ends
// when one of them reaches 0. For A0 = 100, D0 = 100 and r = 2, c1 is 25, c2 is 75 and the decider
// is 1: a win after ln(3) / 2k, with about 86.6 strength left.
WarCourse War::Course(double armyPow, double enemyPow, double ratio, double rate) {
    const double r = ratio;
    const double k = rate;
    const double A0 = armyPow;
    WarCourse c;
    c.enemyPow = enemyPow;
    // Taken from the defenders' original strength, before a draw can lower it.
    c.x = std::min(A0, 2.0 * enemyPow / r);
    // Repeats only after a draw. For positive strengths the lowered defenders make the decider
    // 0.001, which is outside the draw band, so the second pass ends as a win.
    for (;;) {
        const double D0 = c.enemyPow;
        c.constant1 = (A0 - D0 / r) / 2.0;
        c.constant2 = (A0 + D0 / r) / 2.0;
        c.decider = A0 * r / D0 - 1.0;
        if (c.decider >= kDrawBand) {
            c.victory = true;
            c.battleTime1 = std::log(c.constant2 / c.constant1) / (2.0 * k);
            break;
        }
        if (c.decider <= -kDrawBand) {
            c.victory = false;
            // In a defeat constant1 is negative, so the minus sign keeps the logarithm's argument
            // positive.
            c.battleTime1 = std::log(-c.constant2 / c.constant1) / (2.0 * k);
            break;
        }
        // Too close to call: the defenders give way a little and the war is a narrow win.
        c.enemyPow = A0 * r / 1.001;
    }
    // Seconds per unit of model time, growing more slowly than the battle's size: x = 40 gives
    // 0.5, x = 4000 about 12.6.
    const double f = 0.5 * std::pow(0.025 * c.x, 0.7);
    c.timeMax = f;
    c.battleTime = f * c.battleTime1;
    if (c.battleTime > kMaxBattleSeconds) {
        c.battleTime = kMaxBattleSeconds;
        // The scale shrinks along with the capped length, so the last second still maps to
        // battleTime1 and Battle reaches the decided end.
        c.timeMax = kMaxBattleSeconds / c.battleTime1;
    }
    return c;
}

void War::CalculateConstant() {
    const WarCourse c = Course(playerBasePow, EnemyPow(region), adjustedAttackerRatio, constantTimeValue);
    // Keeps the strength as fought, possibly lowered by a draw; Battle measures the defenders'
    // losses from it and needs the same value the constants were built on.
    enemyDefensivePow = c.enemyPow;
    x = c.x;
    constant1 = c.constant1;
    constant2 = c.constant2;
    decider = c.decider;
    victory = c.victory;
    battleTime1 = c.battleTime1;
    timeMax = c.timeMax;
    battleTime = c.battleTime;
}

WarForecast War::Forecast(int regionIndex, const WarSlots& army) const {
    WarForecast f;
    // Takes the bonuses fresh instead of from the fields, which belong to the war in progress and
    // must not change under it.
    const Rates rates = RatesFor(BonusesNow());
    f.armyPow = ArmyPow(army);
    f.ratio = rates.ratio;
    f.totalPow = f.armyPow * f.ratio;
    f.enemyPow = EnemyPow(regionIndex);
    f.course = Course(f.armyPow, f.enemyPow, rates.ratio, rates.rate);
    return f;
}

WarState War::Battle(double seconds) const {
    // Converts clock seconds to model time; at 0 the two terms add up to exactly the strengths the
    // war began with.
    const double u = seconds / timeMax;
    const double k = constantTimeValue;
    const double r = adjustedAttackerRatio;
    WarState s;
    s.attackerPow = constant1 * std::exp(k * u) + constant2 * std::exp(-k * u);
    s.defenderPow = -r * (constant1 * std::exp(k * u) - constant2 * std::exp(-k * u));
    s.attackerLost = playerBasePow - s.attackerPow;
    s.defenderLost = enemyDefensivePow - s.defenderPow;
    // Survivors divides by the base strength, so an army without any is counted as lost entirely.
    if (playerBasePow > 0.0) {
        const WarSlots home = Survivors(s.attackerPow);
        for (std::size_t i = 0; i < kWarPopulationSlots; ++i) s.lost[i] = popBefore[i] - home[i];
    } else {
        s.lost = popBefore;
    }
    s.share = battleTime > 0.0 ? std::clamp(seconds / battleTime, 0.0, 1.0) : 1.0;
    return s;
}

void War::DisplaySoldier() {
    PrefsStore* prefs = engine().prefs;
    if (!saw) return;
    for (int i = 0; i < kWarPopulationSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        popBefore[s] = saw->TakeAll(i);
        if (prefs) keys::popBefore.Set(*prefs, i, popBefore[s]);
    }
}

void War::StartWar() {
    SetRegionFromMap();
    // The strength is checked before DisplaySoldier empties the army at home. The negated
    // comparison also refuses NaN.
    if (Running() || !main || !saw || !(saw->Power() > 0.0)) return;
    warOver = 1;
    DisplaySoldier();
    CalculatePow();
    startBattleTime = engine().clock().Now();
    CalculateItemEffect();
    Coefficient();
    CalculateConstant();
    main->LeftTime();
    // The war's length is not saved: LoadWarInProgress works it out again from the region, ratio,
    // rate and the popBefore values that DisplaySoldier has stored.
    if (PrefsStore* prefs = engine().prefs) {
        keys::adjustedAttackerRatio.Set(*prefs, static_cast<float>(adjustedAttackerRatio));
        keys::warRegion.Set(*prefs, region);
        keys::constantTimeValue.Set(*prefs, static_cast<float>(constantTimeValue));
        keys::startBattleTime.Set(*prefs, ClockSecond(startBattleTime));
        keys::warOver.Set(*prefs, warOver);
    }
    if (events) events->warStarted.Publish(region);
}

int War::PromotionTarget(int slot) {
    // Slots 14 and 18 are skipped as targets: 13 leads to 15 and 17 to 19. Slots 14, 18, 19 and 20
    // promote nobody.
    if ((slot >= 0 && slot <= 12) || slot == 15 || slot == 16) return slot + 1;
    if (slot == 13) return 15;
    if (slot == 17) return 19;
    return -1;
}

WarSlots War::Survivors(double attackerPow) const {
    // The surviving share of the strength goes back slot by slot from the top, each rounded up
    // from four tenths; what the rounding gave or took is carried down to the lower slots.
    WarSlots home{};
    // The base strength must be above 0, which Battle checks before calling.
    float q = static_cast<float>(attackerPow / playerBasePow);
    double a = playerBasePow;
    for (int j = kWarPopulationSlots - 1; j >= 0; --j) {
        const auto s = static_cast<std::size_t>(j);
        // Adding 0.6 and truncating rounds up from four tenths: 4.4 becomes 5, 4.3 becomes 4.
        const float survivors = q * static_cast<float>(popBefore[s]) + 0.6f;
        // Once no strength remains for the lower slots, the division below can make q infinite or
        // NaN; such slots bring nobody home. The upper limit keeps the conversion to an integer
        // defined.
        long long kept = std::isfinite(survivors) ? static_cast<long long>(std::clamp(survivors, 0.0f, 4.0e9f)) : 0;
        // No slot returns more soldiers than it sent, so the losses in Battle are never negative.
        kept = std::clamp<long long>(kept, 0, popBefore[s]);
        home[s] = static_cast<std::int32_t>(kept);
        const double pow1 = saw ? static_cast<double>(saw->soldierPow[s]) : 0.0;
        // Strength of the slots still to come. With a = 100, q = 0.5 and three soldiers of
        // strength 10, two are kept and q becomes (50 - 20) / 70, about 0.43, for the rest.
        const double rest = a - pow1 * static_cast<double>(popBefore[s]);
        if (j > 0)
            q = (q * static_cast<float>(a) - static_cast<float>(home[s]) * static_cast<float>(pow1)) /
                static_cast<float>(rest);
        a = rest;
    }
    return home;
}

void War::SettlePromotions() {
    // Runs from the top down because each target lies above its source: a slot has already
    // promoted its own survivors before newcomers arrive, so nobody rises twice in one war.
    for (int j = 17; j >= 0; --j) {
        const auto s = static_cast<std::size_t>(j);
        popUpgrade[s] = 0;
        const int t = PromotionTarget(j);
        // An empty slot is settled here, before its count would be used as a divisor.
        if (popBefore[s] == 0) {
            popAfter[s] = 0;
            if (t >= 0) popUpgrade[static_cast<std::size_t>(t)] = 0;
            continue;
        }
        if (j == 14 || t < 0) continue;
        const auto ts = static_cast<std::size_t>(t);
        // Of 100 sent, 20 lost gives a share of 0.8: 20 are promoted and 60 stay. With 60 lost the
        // share is 0.4: 40 / 3 = 13 are promoted and 27 stay.
        const float share = static_cast<float>(popAfter[s]) / static_cast<float>(popBefore[s]);
        // A slot that lost a quarter or less promotes as many as it lost; one that lost more
        // promotes a third of its survivors.
        if (share >= 0.75f)
            popUpgrade[ts] = popDeath[s];
        else
            popUpgrade[ts] = std::min((popBefore[s] - popDeath[s]) / 3, popAfter[s]);
        popAfter[ts] = ClampPop(static_cast<long long>(popAfter[ts]) + popUpgrade[ts]);
        popAfter[s] -= popUpgrade[ts];
    }
}

void War::Survive() {
    // The losses are those of the war's last second, as the running war showed them.
    const WarState end = Battle(battleTime);
    // Cleared only after Battle has read the final state, which depends on the length.
    battleTime = 0.0;
    startBattleTime = 0.0;
    PrefsStore* prefs = engine().prefs;
    if (prefs) keys::startBattleTime.Set(*prefs, 0);
    popDeath = end.lost;
    for (std::size_t i = 0; i < kWarPopulationSlots; ++i) popAfter[i] = popBefore[i] - popDeath[i];
    if (playerBasePow > 0.0)
        SettlePromotions();
    else
        popUpgrade.fill(0);
    // The army comes home.
    if (saw)
        for (int k = 0; k < kWarPopulationSlots; ++k) saw->Add(k, popAfter[static_cast<std::size_t>(k)]);
    // The flag falls before the events go out, so listeners already see that no war is running.
    warOver = 0;
    if (prefs) keys::warOver.Set(*prefs, 0);
    const bool onTheMap = region >= 0 && region < kRegionCount;
    // Has to precede the events and polar checks below, which read the regions' independence from
    // the map.
    if (map && onTheMap) map->SetIndependence(region, victory);
    if (events) {
        bool anyPromoted = false;
        for (const std::int32_t p : popUpgrade) anyPromoted = anyPromoted || p > 0;
        if (anyPromoted) events->promoted.Publish(popUpgrade);
        if (victory && onTheMap) {
            events->regionFreed.Publish(region);
            if (const int c = CompletedContinent(region); c >= 0) events->continentCompleted.Publish(c);
        }
        // Sent last, and after a defeat too, whereas the freed region and completed continent are
        // announced only after a victory.
        events->warSettled.Publish(WarSettled{region, victory});
    }
    if (main && main->space == 0)
        ChangeNorthPole();
    else if (main && main->space == 1 && region >= kFirstSouth && region <= kLastSouth)
        CheckNorthSouthPole();
}

int War::CompletedContinent(int regionIndex) const {
    if (!map) return -1;
    // Region 100 gives continent 6, regions 96 to 103; region 104 gives continent 7, regions 104
    // to 119.
    const int c = Map::ContinentOf(regionIndex);
    // The northern polar continent has eight regions; every other one sixteen.
    const int buttons = c == 6 ? 8 : kRegionButtons;
    for (int b = 0; b < buttons; ++b) {
        const int r = Map::RegionIndex(c, b);
        if (r >= kRegionCount || !map->region[static_cast<std::size_t>(r)].independence) return -1;
    }
    return c;
}

void War::ChangeNorthPole() {
    if (!map || !main || region < kFirstNorth || region > kLastNorth) return;
    for (int r = kFirstNorth; r <= kLastNorth; ++r)
        if (!map->region[static_cast<std::size_t>(r)].independence) return;
    main->SetStage(1);
    for (Factory* f : factory)
        if (f) f->StartTrainingSpaceWeapon();
}

// Does not look at the region just fought, because CatchUp also calls it with no war settled;
// Survive tests the range itself.
void War::CheckNorthSouthPole() {
    if (!map) return;
    for (int r = kFirstSouth; r <= kLastSouth; ++r)
        if (!map->region[static_cast<std::size_t>(r)].independence) return;
    if (goSpace) goSpace->SetActive(true);
}

void War::EndSooner(double seconds) {
    if (!Running() || !(seconds > 0.0)) return;
    // Moving the start back shortens the time left for every query at once. A 600-second war begun
    // at 1000 has 500 seconds left at 1100; 300 sooner moves its start to 700 and leaves 200.
    startBattleTime -= seconds;
    if (PrefsStore* prefs = engine().prefs) keys::startBattleTime.Set(*prefs, ClockSecond(startBattleTime));
}

void War::LoadStartAndFlag(const PrefsStore& prefs, double now) {
    startBattleTime = std::min(static_cast<double>(keys::startBattleTime.Get(prefs)), now);
    warOver = keys::warOver.Get(prefs);
}

void War::LoadStart(const PrefsStore& prefs, double now) {
    startBattleTime = std::min(static_cast<double>(keys::startBattleTime.Get(prefs)), now);
}

void War::LoadWarInProgress(const PrefsStore& prefs) {
    // Relies on the earlier load steps: the flag comes with the timers and popBefore with the
    // army.
    if (!Running()) return;
    region = std::clamp(keys::warRegion.Get(prefs), 0, kRegionCount - 1);
    // The ratio is never below 1 in RatesFor, so a lower stored value is raised to that floor.
    adjustedAttackerRatio = std::max(1.0, static_cast<double>(keys::adjustedAttackerRatio.Get(prefs)));
    constantTimeValue = keys::constantTimeValue.Get(prefs);
    if (!(constantTimeValue > 0.0) || !std::isfinite(constantTimeValue)) {
        // A save without the war's rate could never end its war: it is worked out again.
        CalculateItemEffect();
        Coefficient();
    }
    // The bonuses are not asked again: the war goes on with the ratio and the rate it began
    // with, rebuilt from the army it sent.
    CalculatePow();
    CalculateConstant();
    if (events) events->warStarted.Publish(region);
}

void War::LoadPopBefore(const PrefsStore& prefs, int& marker) {
    for (int m = 0; m < kWarPopulationSlots; ++m) {
        marker = m;
        popBefore[static_cast<std::size_t>(m)] = keys::popBefore.Get(prefs, m);
    }
}

void War::ClearForRebirth() {
    if (goSpace) goSpace->SetActive(false);
    // The war is dropped without settlement: no soldiers return, no region changes and no event is
    // published.
    warOver = 0;
}


void War::Load(const LoadPass& pass, int& marker) {
    switch (pass.step) {
        case LoadStep::Army: LoadPopBefore(pass.prefs, marker); break;
        case LoadStep::Timers: LoadStartAndFlag(pass.prefs, pass.timeNow); break;
        case LoadStep::WarInProgress: LoadWarInProgress(pass.prefs); break;
        default: break;
    }
}

void War::Reset(Fresh fresh) {
    if (fresh != Fresh::NewGame) ClearForRebirth();
}

void War::CatchUp(const Absence& away, AwayEarnings&, int& marker) {
    if (away.part == AwayPart::Timers) {
        marker = 0;
        LoadStart(away.prefs, away.timeNow);
    } else if (away.part == AwayPart::Stage && main && main->space == 1) {
        CheckNorthSouthPole();
    }
}

std::vector<keys::Entry> War::SavedKeys() const {
    std::vector<keys::Entry> out = EveryIndex(keys::popBefore.info);
    for (const keys::Info* info : {&keys::warOver.info, &keys::warRegion.info, &keys::adjustedAttackerRatio.info,
                                   &keys::constantTimeValue.info, &keys::startBattleTime.info})
        out.push_back({info, -1});
    return out;
}

}  // namespace idlefront
