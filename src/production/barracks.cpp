/*
 * Turns time and taps into soldiers. A routine and the player's taps add to the same training
 * points; when these reach the price of a batch, the soldiers join the army, an event announces
 * them and the next batch's grade is rolled. Upgrade, heroes and skills change that price, never
 * the points. Time away is paid in one step, without grade rolls.
 */
#include "production/barracks.h"

#include <algorithm>
#include <cmath>

#include "common/game_events.h"
#include "common/random_number.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "production/item_upgrade_barracks.h"
#include "production/soldier_and_weapon.h"

namespace idlefront {

// Every change of the factors refreshes the price of a batch. The effect is an inverse: running
// factors worth 2 give 0.5, which halves the points needed.
Barracks::Barracks() {
    trainingSpeed.OnChange([this] {
        heroTraining = trainingSpeed.Value(factor::kHeroes) - 1.0;
        heroSkillEffect = static_cast<float>(1.0 / trainingSpeed.Running());
        UpdateItemEffect();
    });
}

void Barracks::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    // The rank keeps the barracks in their order, so every touch reaches them one after another.
    tapped_ = events->tapped.Connect([this] { Tap(); }, listen::kProduction + barrackType);
}

void Barracks::Tap() {
    if (count <= 0) return;
    trainingPoint += kTapPoints;
    pulseUntil_ = engine().time.time + 0.12;
    if (trainingPoint >= trainingPoint_Max) TrainingSoldier();
}

void Barracks::OnEnable() { StartRoutine("ProgressCheck", ProgressCheck()); }

void Barracks::StartTraining() {
    trainingPoint = 0.0f;
    StopTraining();
    UpdateItemEffect();
    DecideGrade();
    StartRoutine("Training", Training());
}

void Barracks::StopTraining() { StopRoutine("Training"); }

// With baseTrainingPoint 10, an upgrade taking off 0.2, heroTraining 0.25 and heroSkillEffect 0.5,
// the price is 0.5 * (10 * 0.8) / 1.25 = 3.2 points. Points already collected are kept.
void Barracks::UpdateItemEffect() {
    const float speed = iub ? 1.0f - static_cast<float>(iub->effectPerLevel) * static_cast<float>(iub->count) : 1.0f;
    const float heroes = static_cast<float>(heroTraining + 1.0);
    trainingPoint_Max = heroSkillEffect * (baseTrainingPoint * speed) / heroes;
}

Routine Barracks::Training() {
    for (;;) {
        co_await wfsWait;
        // A wait of 0.3 seconds adds 0.3 points, so one point stands for about a second.
        trainingPoint += 0.3f;
        if (trainingPoint_Max <= trainingPoint) TrainingSoldier();
    }
}

Routine Barracks::ProgressCheck() {
    // A tap lights the bar for a moment: the same bar, only its colour, so a run of taps costs nothing.
    constexpr Color kPulse = Color::Hex(0xfff1b8);
    constexpr Color kPulseBack = Color::Hex(0xfff1b8, 150);
    // If the routine starts again while the bar is lit, the colours saved earlier are kept; saving
    // the pulse colour would leave the bar lit for good.
    if (trainingProgress && trainingProgress->fill != kPulse) {
        barFill_ = trainingProgress->fill;
        barBack_ = trainingProgress->back;
    }
    for (;;) {
        if (trainingProgress) {
            const bool lit = engine().time.time < pulseUntil_;
            trainingProgress->SetValue(trainingPoint / trainingPoint_Max);
            trainingProgress->fill = lit ? kPulse : barFill_;
            trainingProgress->back = lit ? kPulseBack : barBack_;
        }
        co_await NextFrame{};
    }
}

void Barracks::DecideTrainingSoldier1() {
    number = Random::RandomNumber(engine().random, 10000);
    const float n = static_cast<float>(number);
    // The bands are stacked, so the tests must run in this order. At rate 0.05, rolls below 500
    // give grade 3, below 1000 grade 2, below 1500 grade 1, the rest grade 0.
    if (n < rate * 10000.0f)
        soldierType = 3;
    else if (n < rate * 20000.0f)
        soldierType = 2;
    else if (n < rate * 30000.0f)
        soldierType = 1;
    else
        soldierType = 0;
}

void Barracks::DecideTrainingSoldier2() {
    number = Random::RandomNumber(engine().random, 10000);
    const float n = static_cast<float>(number);
    if (n < rate * 10000.0f)
        soldierType = 2;
    else if (n < rate * 20000.0f)
        soldierType = 1;
    else
        soldierType = 0;
}

void Barracks::TrainingSoldier() {
    // The negated test also stops a price of zero or NaN before the division.
    if (!(trainingPoint_Max > 0.0f) || trainingPoint < trainingPoint_Max) return;
    // The new batch appears on the barracks with its grade.
    if (soldier) soldier->SetActive(false);
    const std::string& badge = gradeSprite[static_cast<std::size_t>(soldierType)];
    if (grade1) grade1->picture = badge;
    if (grade2) grade2->picture = badge;
    if (soldier) soldier->SetActive(true);

    // One call can complete several batches, all of the grade rolled earlier: 25 points at a price
    // of 10 give k = 2 and leave 5.
    const auto k = static_cast<int>(trainingPoint / trainingPoint_Max);
    const int slot = Slot(soldierType);
    const long long soldiers = static_cast<long long>(k) * count;
    if (saw) saw->Add(slot, soldiers);
    if (events) events->batchTrained.Publish(BatchTrained{barrackType, slot, soldiers});
    numberTextBuilder = "+ " + std::to_string(count);
    if (k != 1) numberTextBuilder += " X " + std::to_string(k);
    if (numberText) numberText->content = numberTextBuilder;
    trainingPoint -= trainingPoint_Max * static_cast<float>(k);
    DecideGrade();
}

void Barracks::CatchUp(const Absence& away, AwayEarnings& earned, int&) {
    if (away.part != AwayPart::Earnings || !(trainingPoint_Max > 0.0f)) return;
    // Below Absence::kLong the pay is a third of the normal pace: at a price of 10, one batch for
    // every 30 seconds. From there on it is a fixed amount.
    const double d = away.Seconds();
    const double batches = d < Absence::kLong ? std::trunc(d / static_cast<double>(trainingPoint_Max * 3.0f))
                                              : std::trunc(static_cast<float>(Absence::kLongPays) / trainingPoint_Max);
    auto& line = earned.soldiers;
    const auto base = static_cast<std::size_t>(Slot(0));
    line[base] = static_cast<int>(std::min(2e9, static_cast<double>(count) * batches));
    // The running factors are in the rate: the absence pays them only for the share it ran.
    if (const double speed = trainingSpeed.AwayExcess(away.time, away.Counted()); speed > 1.0)
        line[base] = static_cast<int>(line[base] / speed);
    // Training went on with the grade upgrade: part of the line's gain went up the ranks.
    const int level = iub ? iub->count : 0;
    const int grades = barrackType == 2 ? 2 : 3;
    const double perLevel = barrackType == 2 ? 0.0033 : 0.0025;
    // Promotion keeps the total. 1000 soldiers at level 20 and 0.0025 give 50 to each of three
    // grades, and 850 stay in grade 0.
    const auto promoted = static_cast<int>(std::trunc(static_cast<double>(line[base]) * level * perLevel + 0.5));
    for (int g = 1; g <= grades; ++g) line[base + static_cast<std::size_t>(g)] = promoted;
    line[base] -= grades * promoted;
}

}  // namespace idlefront
