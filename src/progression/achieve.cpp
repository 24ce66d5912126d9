/*
 * Runs seven lines of achievements, each a ladder of steps claimed one after another. Game events
 * raise the counters and refresh the lines they touch; `StandingOf` works out a line's step,
 * progress, texts and reward without changing anything, and `UpdateLine` puts that on screen, sets
 * the button and stores the line. `Claim` pays the step, moves the line on and refreshes all
 * lines. The buttons' enabled flags are shared state: the new-icon badge is worked out from them.
 * Nothing is stored until `LoadCounters` or `StartAchieve` sets `live_`.
 */
#include "progression/achieve.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "common/save_keys.h"
#include "core/grant.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/soldier_and_weapon.h"
#include "services/game_services.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/map.h"

namespace idlefront {

namespace {

// The seven ladders by line: how many steps, the step reached, where it is stored, and how its
// button follows the condition (both ways, for counters that can fall again; lit only, for a
// condition that stays once met; by the fourth city's watcher, once a second).
enum class Lit { Follows, Stays, Watched };
// `step` points to the member of `Achieve` that holds the line's current step, so one piece of
// code can read, advance and store any line.
struct Ladder {
    int steps;
    int Achieve::*step;
    const keys::IntKey* stepKey;
    Lit lit;
};
// Rows are looked up by line number, so their order has to match the `achieve_line` constants.
// `steps` also bounds the index into the line's balance table, which therefore needs at least that
// many entries.
const Ladder kLadders[kAchieveLines] = {
    {6, &Achieve::fourthCityIndependence, &keys::fourthCityIndependence, Lit::Watched},
    {10, &Achieve::economyCount, &keys::achieveEconomyCount, Lit::Follows},
    {8, &Achieve::trainingCount, &keys::achieveTrainingCount, Lit::Follows},
    {8, &Achieve::promotionCount, &keys::achievePromotionCount, Lit::Follows},
    {14, &Achieve::firstPromotionCount, &keys::achieveFirstPromotionCount, Lit::Stays},
    {9, &Achieve::independenceCityCount, &keys::achieveIndependenceCityCount, Lit::Follows},
    {14, &Achieve::continentCount, &keys::achieveContinentCount, Lit::Stays},
};
// The order the lines are refreshed in, the fourth city's labels first.
constexpr int kRefreshOrder[kAchieveLines] = {
    achieve_line::kFourthCity,   achieve_line::kTraining,  achieve_line::kPromotion, achieve_line::kFirstPromotion,
    achieve_line::kIndependence, achieve_line::kContinent, achieve_line::kEconomy};
int Steps(int line) { return kLadders[line].steps; }

constexpr int kTextLiberated = 139;
constexpr int kTextFirstFourthCity = 155;
constexpr int kTextIncome = 156;
constexpr int kTextTrain = 157;
constexpr int kTextPromote = 158;
constexpr int kTextWars = 159;
constexpr int kTextFirstPromotion = 160;
constexpr int kTextPattern = 161;
constexpr int kTextSoldiersPattern = 162;
constexpr int kTextFirstRank = 163;
constexpr int kTextFirstContinent = 381;
constexpr int kTextFirstFourthReward = 395;
constexpr int kReviewWars = 21;
constexpr const char* kMax = "MAX";

// The slot a soldier rank is counted in: the weapon slots sit between the upper ranks.
constexpr int SlotOfRank(int rank) { return rank < 14 ? rank : rank < 17 ? rank + 1 : rank + 2; }
// Checks that the two mappings undo each other on both sides of the weapon slots: rank 13 is slot
// 13, rank 14 is slot 15 and rank 17 is slot 19.
static_assert(RankOfSlot(SlotOfRank(13)) == 13 && RankOfSlot(SlotOfRank(14)) == 14 && RankOfSlot(SlotOfRank(17)) == 17);

// A counter only grows, and stops at the top of its stored type rather than wrapping round.
int AddClamped(int counter, long long more) {
    // The sum is made in 64 bits so that it can pass the 32-bit top before it is cut back; a
    // negative `more` counts as 0, which keeps the counter from falling.
    const long long sum = static_cast<long long>(counter) + std::max(0LL, more);
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<std::int32_t>::max()));
}

// The regions of continent step k: sixteen each, but the polar continent has eight.
int FirstRegion(int k) { return k <= 6 ? 16 * k : 16 * k - 8; }

}  // namespace

// Nothing is written before the game has begun: a save that the start still has to tell apart
// from a new game must not find the achievements' keys in it first.
PrefsStore* Achieve::prefs() const { return live_ ? engine().prefs : nullptr; }

void Achieve::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void Achieve::Start() { LangInit(); }

// The subscriptions are kept in members. Each handler changes its counter first and refreshes the
// line after, because the refresh both shows and stores the value.
void Achieve::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    batchTrained_ = events->batchTrained.Connect(
        [this](const BatchTrained& b) {
            training = AddClamped(training, b.soldiers);
            UpdateLine(achieve_line::kTraining);
        },
        listen::kAchievements);
    promoted_ = events->promoted.Connect(
        [this](const SlotCounts& promotedInto) {
            // Past the last step there is no rank left to look up, so the bound is tested before
            // the table is indexed.
            if (firstPromotionCount < Steps(achieve_line::kFirstPromotion)) {
                const int rank = balance.firstPromotionAchieve[static_cast<std::size_t>(firstPromotionCount)];
                // Only the rank the current step asks for sets the flag. A promotion into another
                // rank leaves it alone, even if a later step will ask for that rank.
                if (promotedInto[static_cast<std::size_t>(SlotOfRank(rank))] >= 1) {
                    firstPromotionFlag = true;
                    UpdateLine(achieve_line::kFirstPromotion);
                }
            }
            long long soldiers = 0;
            // Weapons promoted in the same batch are left out, so the line counts soldiers only.
            for (int s = 0; s < kEventSlots; ++s)
                if (!IsWeaponSlot(s)) soldiers += promotedInto[static_cast<std::size_t>(s)];
            promotion = AddClamped(promotion, soldiers);
            UpdateLine(achieve_line::kPromotion);
        },
        listen::kAchievements);
    // Every war counts for the wars-fought line, won or lost.
    warSettled_ = events->warSettled.Connect(
        [this](const WarSettled& w) {
            independenceCity = AddClamped(independenceCity, 1);
            UpdateLine(achieve_line::kIndependence);
            UpdateLine(achieve_line::kEconomy);
            // A lost war skips this line; after a victory the continent's regions are counted
            // again.
            if (w.victory) UpdateLine(achieve_line::kContinent);
        },
        listen::kAchievements);
    incomeChanged_ =
        events->incomeChanged.Connect([this](double) { UpdateLine(achieve_line::kEconomy); }, listen::kAchievements);
}

// Rebuilds the stored names in the current language before `UpdateAchieve`, since the descriptions
// of the first-promotion and continent lines are put together from them.
void Achieve::LangInit() {
    if (!mngLang) return;
    for (std::size_t i = 0; i < firstPromotionGrade.size(); ++i)
        firstPromotionGrade[i] = mngLang->GetText(kTextFirstRank + static_cast<int>(i));
    std::string liberated = mngLang->GetText(kTextLiberated);
    // The text carries line breaks for use elsewhere; they are taken out so that it can follow a
    // name on one line.
    std::erase(liberated, '\n');
    for (int k = 0; k < 14; ++k) {
        std::string name;
        if (k <= 6)
            name = mngLang->GetText(kTextFirstContinent + k);
        else if (k == 7)
            name = fmt::format("{} & {}", mngLang->GetText(438), mngLang->GetText(437));
        else {
            // Steps 8 to 13 read entries 0 to 5 of this table; the order is the order of the
            // steps, not of the text numbers.
            static constexpr int kSpaceNames[] = {447, 441, 442, 448, 445, 446};
            name = mngLang->GetText(kSpaceNames[k - 8]);
        }
        continentText[static_cast<std::size_t>(k)] = fmt::format("{} {}", name, liberated);
    }
    for (Text* t : sliderText)
        if (t) t->font = mngLang->fontUsed;
    for (Text* t : rewardText)
        if (t) t->font = mngLang->fontUsed;
    for (Text* t : achieveText)
        if (t) {
            t->font = mngLang->fontUsed;
            t->bold = mngLang->IsArial();
        }
    UpdateAchieve();
}

// The range is tested here as well because `ContinentSize` answers 16 for any step it does not
// know.
bool Achieve::ContinentComplete(int k) const { return k >= 0 && k < 14 && ContinentWon(k) == ContinentSize(k); }

int Achieve::ContinentSize(int k) { return k == 6 ? 8 : 16; }

int Achieve::ContinentWon(int k) const {
    if (!map || k < 0 || k >= 14) return 0;
    int won = 0;
    // Step 6 covers regions 96 to 103, only eight, so step 7 starts at 16 * 7 - 8 = 104 and the
    // ranges meet without a gap. The last step, 13, ends at region 215.
    for (int r = FirstRegion(k); r < FirstRegion(k) + ContinentSize(k); ++r)
        won += map->region[static_cast<std::size_t>(r)].independence ? 1 : 0;
    return won;
}

// The button's enabled flag is the only record of a line being claimable, so a line without a
// button never counts towards the badge.
bool Achieve::Claimable(int line) const {
    const Node* b = line >= 0 && line < kAchieveLines ? achieveButton[static_cast<std::size_t>(line)] : nullptr;
    return b && b->button && b->button->enabled;
}

void Achieve::Enable(int line, bool on) {
    if (Node* b = achieveButton[static_cast<std::size_t>(line)]; b && b->button) b->button->enabled = on;
}

// Reads the buttons, so it has to run after `Enable` for the badge to match them.
void Achieve::RefreshBadge() {
    bool any = false;
    for (int line = 0; line < kAchieveLines; ++line) any = any || Claimable(line);
    if (objNewIcon) objNewIcon->SetActive(any);
}

void Achieve::MaxLine(int line) {
    const auto i = static_cast<std::size_t>(line);
    if (slider[i]) slider[i]->SetValue(1.0f);
    for (Text* t : {sliderText[i], rewardText[i], achieveText[i]})
        if (t) t->content = kMax;
    Enable(line, false);
}

Achieve::Standing Achieve::StandingOf(int line) const {
    Standing at;
    at.step = this->*kLadders[line].step;
    at.complete = at.step >= Steps(line);
    // A finished line leaves before the balance tables are read: its step equals the number of
    // steps and would index one past the last.
    if (at.complete) return at;
    const auto k = static_cast<std::size_t>(at.step);
    // Without a calculator or a language the helpers give empty strings, so the standing can still
    // be worked out, only without those texts.
    const auto number = [this](double v) { return cal ? cal->ChangeNumber(v) : std::string(); };
    const auto text = [this](int id) { return mngLang ? mngLang->GetText(id) : std::string(); };
    // Text `id` with its two placeholders filled: the name text `name` and `value`.
    const auto pattern = [this](int id, int name, const std::string& value) {
        return mngLang ? mngLang->GetText(id, {mngLang->GetText(name), value}) : std::string();
    };
    // A line that counts towards a target.
    const auto counted = [&](double counter, double target, int diamonds, std::string description) {
        // Being reached is judged on the raw counter, while the bar is clamped: 30 of 40 fills it
        // to 0.75, and 50 of 40 fills it to 1.0 and counts as reached.
        at.reached = counter >= target;
        at.progress = std::clamp(counter / target, 0.0, 1.0);
        at.progressText = cal ? number(counter) + " / " + number(target) : std::string();
        at.reward = {Currency::Diamond, static_cast<double>(diamonds)};
        at.rewardText = std::to_string(diamonds);
        at.description = std::move(description);
    };
    // A line whose step is one thing, done or not yet.
    const auto once = [&](bool done) {
        at.reached = done;
        at.progress = done ? 1.0 : 0.0;
        at.progressText = done ? "1 / 1" : "0 / 1";
    };
    switch (line) {
        case achieve_line::kFourthCity: {
            const Region* region = map ? &map->region[static_cast<std::size_t>(FourthCityRegion(at.step))] : nullptr;
            once(region && region->independence && main);
            const double gold = balance.fourthCityIndependenceReward[k];
            at.reward = {Currency::Gold, gold};
            // The first step shows a fixed text in place of the amount, although the gold it pays
            // comes from the balance table like that of the other steps.
            if (k == 0) {
                at.rewardText = text(kTextFirstFourthReward);
                at.description = text(kTextFirstFourthCity);
            } else {
                std::string liberated = text(kTextLiberated);
                std::erase(liberated, '\n');
                at.rewardText = number(gold);
                at.description = region ? fmt::format("{} {}", region->regionName, liberated) : std::string();
            }
            break;
        }
        case achieve_line::kEconomy: {
            const double target = balance.economyAchieve[k];
            // The counter is the present income, not a total, so this line can go from reached
            // back to not reached.
            counted(main ? main->autoGold : 0.0, target, balance.economyReward[k],
                    pattern(kTextPattern, kTextIncome, number(target)));
            break;
        }
        case achieve_line::kTraining: {
            const double target = balance.trainingAchieve[k];
            counted(training, target, balance.trainingReward[k],
                    pattern(kTextSoldiersPattern, kTextTrain, number(target)));
            break;
        }
        case achieve_line::kPromotion: {
            const double target = balance.promotionAchieve[k];
            counted(promotion, target, balance.promotionReward[k],
                    pattern(kTextSoldiersPattern, kTextPromote, number(target)));
            break;
        }
        case achieve_line::kFirstPromotion: {
            const int rank = balance.firstPromotionAchieve[k];
            // The flag is set by the promotion event and cleared by the claim; the army itself is
            // not looked at, so the step stays reached if those soldiers are later lost.
            once(firstPromotionFlag);
            at.reward = {Currency::Diamond, static_cast<double>(balance.firstPromotionReward[k])};
            at.rewardText = std::to_string(balance.firstPromotionReward[k]);
            // The names start at rank 4: a step asking for rank 4 reads entry 0 and one for rank
            // 10 reads entry 6. The balance table must not ask for a rank below 4.
            at.description =
                pattern(kTextPattern, kTextFirstPromotion, firstPromotionGrade[static_cast<std::size_t>(rank - 4)]);
            break;
        }
        case achieve_line::kIndependence: {
            const int target = balance.independenceCityAchieve[k];
            counted(independenceCity, target, balance.independenceCityReward[k],
                    pattern(kTextPattern, kTextWars, std::to_string(target)));
            break;
        }
        case achieve_line::kContinent: {
            // With 12 of 16 regions won the bar stands at 0.75 and reads "12 / 16"; for the
            // continent of eight, 6 won give the same bar and "6 / 8".
            const int won = ContinentWon(at.step), size = ContinentSize(at.step);
            at.reached = ContinentComplete(at.step);
            at.progress = static_cast<double>(won) / static_cast<double>(size);
            at.progressText = fmt::format("{} / {}", won, size);
            // The claimed continents pay in income, not at the claim.
            at.rewardText = "x5";
            at.description = continentText[k];
            break;
        }
        default: break;
    }
    return at;
}

// The income line comes last in the order because refreshing the continent line makes `main` work
// the income out again; the income line then reads the new figure.
void Achieve::UpdateAchieve() {
    for (const int line : kRefreshOrder) UpdateLine(line);
}

void Achieve::UpdateLine(int line) {
    if (line < 0 || line >= kAchieveLines) return;
    // The number of claimed continents goes to `main` before the standing is taken, so the income
    // is up to date with it whenever this line is refreshed.
    if (line == achieve_line::kContinent && main) {
        main->continentAchieve = continentCount;
        main->AutoGoldCalculator_Base();
        main->AutoGoldCalculator_SystemHero();
    }
    const Standing at = StandingOf(line);
    const auto i = static_cast<std::size_t>(line);
    if (at.complete) {
        MaxLine(line);
        if (line == achieve_line::kFirstPromotion && gradeImage) gradeImage->picture = "rank_17";
    } else {
        if (rewardText[i]) rewardText[i]->content = at.rewardText;
        if (achieveText[i]) achieveText[i]->content = at.description;
        if (slider[i]) slider[i]->SetValue(static_cast<float>(at.progress));
        if (sliderText[i]) sliderText[i]->content = at.progressText;
        if (line == achieve_line::kFirstPromotion && gradeImage)
            gradeImage->picture =
                fmt::format("rank_{}", balance.firstPromotionAchieve[static_cast<std::size_t>(at.step)]);
        switch (kLadders[line].lit) {
            // The income can fall again (a skill runs out, a rebirth): the button follows the
            // condition both ways, so it never stays lit for a claim that would pay nothing.
            case Lit::Follows: Enable(line, at.reached); break;
            // A refresh can light this button but never puts it out; that is left to `Claim`,
            // `StartAchieve` and `MaxLine`.
            case Lit::Stays:
                if (at.reached) Enable(line, true);
                break;
            // Refreshing the fourth city's line renews its texts and bar only. Its button is lit
            // by `FourthCityWatcher`, so it may follow the bar by up to a second.
            case Lit::Watched: break;
        }
    }
    // The badge comes after the switch because it is worked out from the button just set.
    RefreshBadge();
    // Published at every refresh while the step is reached and unclaimed, not once per step, so a
    // listener has to cope with hearing the same step again.
    if (line == achieve_line::kContinent && !at.complete && at.reached && events)
        events->continentClaimable.Publish(at.step);
    StoreLine(line);
}

// Stores the step for every line, and a counter only where it cannot be worked out again. Income,
// continents and the fourth cities are read from `main` and the map; the first-promotion flag must
// be saved because the event that set it does not come back.
void Achieve::StoreLine(int line) {
    PrefsStore* p = prefs();
    if (!p) return;
    kLadders[line].stepKey->Set(*p, this->*kLadders[line].step);
    switch (line) {
        case achieve_line::kTraining: keys::achieveTraining.Set(*p, training); break;
        case achieve_line::kPromotion: keys::achievePromotion.Set(*p, promotion); break;
        case achieve_line::kFirstPromotion: keys::achieveFirstPromotionFlag.Set(*p, firstPromotionFlag ? 1 : 0); break;
        case achieve_line::kIndependence: keys::achieveIndependenceCity.Set(*p, independenceCity); break;
        default: break;
    }
}

void Achieve::Pay(const Reward& reward) {
    // Written as a negated comparison so that an amount that is not a number is turned away along
    // with zero and negative ones.
    if (!grants || !(reward.amount > 0.0)) return;
    if (reward.currency == Currency::Gold) {
        grants->Give({.kind = GrantKind::Gold, .source = GrantSource::Achievement, .amount = reward.amount});
        return;
    }
    // Diamonds are cut to a whole number before they are granted, so 2.9 would pay 2; gold above
    // is passed on with its fraction.
    grants->Give({.kind = GrantKind::Diamonds,
                  .source = GrantSource::Achievement,
                  .amount = static_cast<double>(static_cast<int>(reward.amount)),
                  .showGain = true});
}

// Works the standing out afresh instead of relying on the button, so a press after the condition
// has lapsed pays nothing. The reward is taken from `at`, which still describes the old step after
// the step counter has moved on.
void Achieve::Claim(int line) {
    if (line < 0 || line >= kAchieveLines) return;
    const Standing at = StandingOf(line);
    if (!at.complete && at.reached) {
        Pay(at.reward);
        // The next step asks for its own rank, so the flag must not carry over, or that step would
        // be reached at once.
        if (line == achieve_line::kFirstPromotion) firstPromotionFlag = false;
        this->*kLadders[line].step += 1;
        // Lines that only light, and the watched one, would otherwise keep the old step's light.
        // The refresh below, or the watcher for the fourth city, lights the button again if the
        // next step is already met.
        Enable(line, false);
        // A claimed continent pays five times from here on: the income follows at once.
        UpdateAchieve();
    }
    // `at` dates from before the claim, so claiming the last continent still gets here; only a
    // press on a line that was already finished does not.
    if (line == achieve_line::kContinent && !at.complete) AskForReview();
}

// Asks from the 21st settled war on, won or lost, until the review key reads 1. The stack is
// checked so that the popup is not opened on top of itself.
void Achieve::AskForReview() {
    PrefsStore* p = prefs();
    if (p && review && etc && keys::Review.Get(*p) != 1 && independenceCity >= kReviewWars &&
        !PopupManager::_checkStack(review))
        etc->OpenEtc(review);
}

void Achieve::Review() {
    PrefsStore* p = prefs();
    // Paid once: a second press (or a popup left over from before) finds the review given.
    if (!p || keys::Review.Get(*p) == 1) {
        PopupManager::_stackPop();
        return;
    }
    Pay({Currency::Diamond, 1.0});
    keys::Review.Set(*p, 1);
    PopupManager::_stackPop();
    if (!balance.storePage.empty()) engine().device.OpenLink(balance.storePage);
}

void Achieve::OnShowAchievement() {
    if (services) services->ShowAchievements();
}

// Looks once a second at the region the current step asks for. After a claim the step has moved
// on, so the next pass looks at the next region; once all six steps are claimed it shows the
// finished line and ends.
Routine Achieve::FourthCityWatcher() {
    for (;;) {
        // This test has to come first: a finished step has no region of its own to look up below.
        if (fourthCityIndependence >= Steps(achieve_line::kFourthCity)) {
            UpdateLine(achieve_line::kFourthCity);
            co_return;
        }
        if (map && map->region[static_cast<std::size_t>(FourthCityRegion(fourthCityIndependence))].independence) {
            UpdateLine(achieve_line::kFourthCity);
            Enable(achieve_line::kFourthCity, true);
            RefreshBadge();
        }
        co_await Seconds{1.0};
    }
}

// `live_` is set first so that the refresh at the end may store. All buttons are put out before
// it, since some lines are only ever lit by a refresh and could keep a light from an earlier game.
void Achieve::StartAchieve() {
    live_ = true;
    for (int line = 0; line < kAchieveLines; ++line) Enable(line, false);
    // Stopping before starting keeps a second call from leaving two watchers running.
    StopRoutine("FourthCityWatcher");
    StartRoutine("FourthCityWatcher", FourthCityWatcher());
    UpdateAchieve();
}

void Achieve::StopButtonInteractable() { StopRoutine("FourthCityWatcher"); }

// Only takes the numbers over; buttons and texts wait for `StartAchieve`. `marker` moves on before
// each line is read, so it names the line being restored if reading stops there.
void Achieve::LoadCounters(const PrefsStore& p, int& marker) {
    live_ = true;
    marker = 0;
    // Steps are kept between 0 and the ladder's length. A saved 9 becomes 6 here, which shows as
    // finished, and a negative step becomes 0 instead of indexing before the tables.
    fourthCityIndependence = std::clamp(keys::fourthCityIndependence.Get(p), 0, Steps(achieve_line::kFourthCity));
    marker = 1;
    continentCount = std::clamp(keys::achieveContinentCount.Get(p), 0, Steps(achieve_line::kContinent));
    // The claimed continents pay five times from the first income the load works out, the
    // welcome back's included.
    if (main) main->continentAchieve = continentCount;
    marker = 2;
    economyCount = std::clamp(keys::achieveEconomyCount.Get(p), 0, Steps(achieve_line::kEconomy));
    marker = 3;
    trainingCount = std::clamp(keys::achieveTrainingCount.Get(p), 0, Steps(achieve_line::kTraining));
    // A negative saved counter starts again from 0; there is no upper limit to apply, as the
    // counter may run far past the last target.
    training = std::max(0, keys::achieveTraining.Get(p));
    marker = 4;
    promotionCount = std::clamp(keys::achievePromotionCount.Get(p), 0, Steps(achieve_line::kPromotion));
    promotion = std::max(0, keys::achievePromotion.Get(p));
    marker = 5;
    firstPromotionCount = std::clamp(keys::achieveFirstPromotionCount.Get(p), 0, Steps(achieve_line::kFirstPromotion));
    firstPromotionFlag = keys::achieveFirstPromotionFlag.Get(p) == 1;
    marker = 6;
    independenceCityCount =
        std::clamp(keys::achieveIndependenceCityCount.Get(p), 0, Steps(achieve_line::kIndependence));
    independenceCity = std::max(0, keys::achieveIndependenceCity.Get(p));
}


// The counters come in at the achievements step, while the buttons and the watcher wait for the
// finish step, when the refresh can draw on what the steps between have restored.
void Achieve::Load(const LoadPass& pass, int& marker) {
    if (pass.step == LoadStep::Achievements) {
        LoadCounters(pass.prefs, marker);
    } else if (pass.step == LoadStep::Finish) {
        StopButtonInteractable();
        StartAchieve();
    }
}

// Takes the whole progression list except `storyCount`, so a key added to that list is reported
// here too unless it is also left out.
std::vector<keys::Entry> Achieve::SavedKeys() const {
    std::vector<keys::Entry> out;
    for (const keys::Info* info : keys::kProgressionKeys)
        if (info != &keys::storyCount.info) out.push_back({info, -1});
    return out;
}

}  // namespace idlefront
