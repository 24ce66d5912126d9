/*
 * Runs one timed buff as a queue of paid and free units counted from a single start time. Apply
 * and StartSkill1Min add units: the first on an idle buff stamps the start and launches the Buff
 * routine, later ones lengthen what remains and move the end of the factors in force. The routine
 * redraws the time, retires ended units one per step and takes the effect away when none are left.
 * A load resumes through RestartSkill, and applied_ keeps a restart from entering the factors
 * twice.
 */
#include "upgrades/premium_item.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "common/factor_set.h"
#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/grant.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {

constexpr int kTextSecond = 223;
constexpr int kTextMinute = 224;
constexpr int kTextLeft = 652;     // "{0} left"
constexpr int kTextPerUnit = 653;  // "{0} a purchase"

constexpr int kTraining = 0;
constexpr int kIncome = 1;
constexpr int kAutoTraining = 2;
constexpr double kFasterTraining = 2.0;
constexpr double kMoreIncome = 2.0;
// What the automatic training gives each built barracks at every 0.2-second step: four taps.
constexpr float kAutoPoints = 0.4f;
constexpr double kBlinkSeconds = 30.0;

// A unit word longer than three letters breaks after the third, so that it fits under the
// number on the small icon.
std::string UnitWord(const std::string& word) {
    // Counts letters, not bytes: a UTF-8 continuation byte has the top bits 10 and is skipped, so
    // the cut falls before the fourth letter and never inside one. "minute" becomes "min" over
    // "ute", while "sec" stays whole.
    std::size_t letters = 0, cut = std::string::npos;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if ((static_cast<unsigned char>(word[i]) & 0xC0) == 0x80) continue;  // inside a letter
        if (letters == 3) cut = i;
        ++letters;
    }
    if (letters <= 3 || cut == std::string::npos) return word;
    return fmt::format("{}\n{}", word.substr(0, cut), word.substr(cut));
}

int WholeSeconds(double seconds) {
    // The negated test sends NaN to 0 along with zero and negatives. The cap below comes before
    // the cast, because converting a double too large for an int is undefined.
    if (!(seconds > 0.0)) return 0;
    return seconds >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(seconds);
}

}  // namespace

std::vector<std::string_view> PremiumItem::Unwired() const {
    auto out = ShopItem::Unwired();
    for (std::string_view n : Missing({{"mngLang", mngLang},
                                       {"bar0", bar[0]},
                                       {"bar1", bar[1]},
                                       {"bar2", bar[2]},
                                       {"factoryAdd0", factoryAdd[0]},
                                       {"factoryAdd1", factoryAdd[1]},
                                       {"factoryAdd2", factoryAdd[2]}}))
        out.push_back(n);
    return out;
}

void PremiumItem::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void PremiumItem::Start() {
    RestartSkill();
    LangInit();
}

double PremiumItem::Now() const { return engine().clock().Now(); }

std::string PremiumItem::RoutineName() const { return fmt::format("PremiumItem{}", itemNumber); }

void PremiumItem::LangInit() {
    if (!mngLang) return;
    strSec = UnitWord(mngLang->GetText(kTextSecond));
    strMin = UnitWord(mngLang->GetText(kTextMinute));
    for (Text* t : {buffCountTimeText, shopTimeText, costText})
        if (t) t->font = mngLang->fontUsed;
    if (costText) costText->content = FormatN0(cost);
    if (Running() && buff)
        ShowTime(buffCountTime + nTime);
    else
        ShowIdle();
}

std::string PremiumItem::TimeText(double seconds) const {
    const int whole = WholeSeconds(seconds);
    // Minutes are cut, not rounded: 119 seconds read as 1 minute, and a time already past reads as
    // 0 seconds.
    if (whole < 60) return fmt::format("{}{}", whole, strSec);
    return fmt::format("{}{}", whole / 60, strMin);
}

Offer PremiumItem::Quote(int) const {
    // A save can hold any count; one more than the largest would wrap round to a negative one.
    if (count == INT_MAX) return {static_cast<double>(cost), Currency::Diamond, Offer::Why::AtMax};
    return PriceOffer(cost, Currency::Diamond);
}

int PremiumItem::Apply(int) {
    count = count < 0 ? 1 : count + 1;
    if (PrefsStore* prefs = engine().prefs) keys::premiumItemCount.Set(*prefs, itemNumber, count);
    buff = true;
    SetIconShown(true);
    // Only a first paid unit with no free ones beside it starts the clock. Any other joins units
    // already counted from startBuffTime, and a new start would give back the time they have used.
    if (count == 1 && countFree <= 0) {
        if (buffImage) buffImage->SetActive(true);
        startBuffTime = Now();
        SaveState();
        StartBuffRoutine();
    } else {
        MoveEnd();
        // A unit more on a running buff shows at once, not at the routine's next step.
        ShowTime(Remaining());
    }
    return count;
}

void PremiumItem::StartSkill1Min() {
    if (countFree == INT_MAX) return;
    countFree = countFree < 0 ? 1 : countFree + 1;
    buff = true;
    SetIconShown(true);
    if (buffImage) buffImage->SetActive(true);
    if (count <= 0 && countFree == 1) {
        startBuffTime = Now();
        if (PrefsStore* prefs = engine().prefs)
            keys::premiumItemStartBuffTime.Set(*prefs, itemNumber, ClockSecond(startBuffTime));
        StartBuffRoutine();
    } else {
        MoveEnd();
        ShowTime(Remaining());
    }
}

void PremiumItem::ReceiveGrants(Grants& grants) {
    freeUnits_ = grants.Receive(GrantKind::PremiumUnit, [this](const Grant& grant) {
        if (grant.item != itemNumber) return false;
        // A buff holds as many free units as an int counts; what is past that is not given.
        const int units = static_cast<int>(grant.amount);
        // Subtracting on the right keeps the test itself from overflowing, and testing before the
        // loop means a grant is taken whole or not at all.
        if (countFree > INT_MAX - units) return false;
        for (int u = 0; u < units; ++u) StartSkill1Min();
        return true;
    });
}

void PremiumItem::RestartSkill() {
    buff = true;
    if (!Running()) return;
    if (buffImage) buffImage->SetActive(true);
    SetIconShown(true);
    StartBuffRoutine();
}

void PremiumItem::LoadBuff(const PrefsStore& prefs, int& marker) {
    marker = itemNumber;
    count = std::max(keys::premiumItemCount.Get(prefs, itemNumber), 0);
    startBuffTime = keys::premiumItemStartBuffTime.Get(prefs, itemNumber);
    // The count and the start time must be in place first: the routine started from here counts
    // from them.
    RestartSkill();
}

void PremiumItem::Reset(Fresh fresh) {
    if (fresh != Fresh::Replaced) return;
    // A stopped routine no longer reaches its own clean-up, so the effect, the counts and the
    // icons are put back here.
    StopRoutine(RoutineName());
    RemoveEffect();
    buff = false;
    count = 0;
    countFree = 0;
    if (buffImage) buffImage->SetActive(false);
    SetIconShown(true);
    ShowIdle();
}

void PremiumItem::StartBuffRoutine() {
    // Two loops on one buff would each retire units and give training points. The effect stays
    // applied across the restart.
    StopRoutine(RoutineName());
    StartRoutine(RoutineName(), Buff());
}

void PremiumItem::SaveState() const {
    PrefsStore* prefs = engine().prefs;
    if (!prefs) return;
    keys::premiumItemCount.Set(*prefs, itemNumber, count);
    keys::premiumItemStartBuffTime.Set(*prefs, itemNumber, ClockSecond(startBuffTime));
}

// The first paid and the first free unit count as one stretch when both are held; the units behind
// them are in QueuedLength.
double PremiumItem::RunningLength() const {
    return (count > 0 ? buffTime : 0.0) + (countFree > 0 ? buffFreeTime : 0.0);
}

double PremiumItem::QueuedLength() const {
    return (count > 0 ? std::floor(buffTime * (count - 1)) : 0.0) +
           (countFree > 0 ? std::floor(buffFreeTime * (countFree - 1)) : 0.0);
}

// Three paid units of 600 seconds, started 100 seconds ago, leave 600 - 100 + 1200 = 1700.
double PremiumItem::Remaining() const { return RunningLength() - Now() + startBuffTime + QueuedLength(); }

Routine PremiumItem::Buff() {
    if (buffImage) buffImage->SetActive(true);
    ApplyEffect();
    blinkSteps_ = 0;
    for (;;) {
        if (!buff) {
            RemoveEffect();
            if (buffImage) buffImage->SetActive(false);
            SetIconShown(true);
            ShowIdle();
            co_return;
        }
        const double queued = QueuedLength();
        nTime = WholeSeconds(queued);
        buffCountTime = RunningLength() - Now() + startBuffTime;
        const double left = buffCountTime + queued;
        ShowTime(left);
        Blink(left);
        // Retiring a unit moves the start on by that unit's length, so the total left carries
        // over: two paid units of 600 seconds have 599 left at second 601, and one unit counted
        // from second 600 has 599 left too. Free units are retired before paid ones. After a long
        // absence the ended units go one per step, not all at once.
        if (buffCountTime < 0.0) {
            if (countFree <= 0) {
                // Never below none: a count under 0 is no state of the buff the save can hold.
                if (count > 0) {
                    count -= 1;
                    startBuffTime += buffTime;
                }
                SaveState();
            } else {
                countFree -= 1;
                startBuffTime += buffFreeTime;
            }
        } else if (itemNumber == kAutoTraining) {
            for (Barracks* b : bar) {
                // Barracks that are not built gain no points.
                if (!b || b->count <= 0) continue;
                b->trainingPoint += kAutoPoints;
                if (b->trainingPoint >= b->trainingPoint_Max) b->TrainingSoldier();
            }
        }
        // Only marks the end: the clean-up runs at the top of the next step, after one more wait.
        if (!Running()) buff = false;
        // The automatic training gives its points per step, so its wait sets the training rate as
        // well as the redraw.
        co_await (itemNumber == kAutoTraining ? wfsWait2 : wfsWait1);
    }
}

std::string_view PremiumItem::FactorName() const { return itemNumber == kTraining ? "buff.training" : "buff.income"; }

void PremiumItem::ApplyEffect() {
    if (applied_) {
        // A restart of the running buff may have begun a new unit: its end is counted anew.
        MoveEnd();
        return;
    }
    // Set for the automatic training too, though it enters no factor: its effect is the points
    // given in the routine.
    applied_ = true;
    // The buff counts in the welcome back until its last unit ends.
    const FactorSet::Away away{.endsAt = EndsAt()};
    if (itemNumber == kTraining) {
        for (Barracks* b : bar)
            if (b) b->trainingSpeed.Run(FactorName(), kFasterTraining, away);
        for (FactoryAdd* f : factoryAdd)
            if (f) f->trainingSpeed.Run(FactorName(), kFasterTraining, away);
    } else if (itemNumber == kIncome && main) {
        main->incomeFactors.Run(FactorName(), kMoreIncome, away);
    }
}

void PremiumItem::MoveEnd() {
    if (!applied_) return;
    if (itemNumber == kTraining) {
        for (Barracks* b : bar)
            if (b) b->trainingSpeed.Until(FactorName(), EndsAt());
        for (FactoryAdd* f : factoryAdd)
            if (f) f->trainingSpeed.Until(FactorName(), EndsAt());
    } else if (itemNumber == kIncome && main) {
        main->incomeFactors.Until(FactorName(), EndsAt());
    }
}

void PremiumItem::RemoveEffect() {
    if (!applied_) return;
    // Cleared so that the next start enters the factors again instead of only moving their end.
    applied_ = false;
    if (itemNumber == kTraining) {
        for (Barracks* b : bar)
            if (b) b->trainingSpeed.Remove(FactorName());
        for (FactoryAdd* f : factoryAdd)
            if (f) f->trainingSpeed.Remove(FactorName());
    } else if (itemNumber == kIncome && main) {
        main->incomeFactors.Remove(FactorName());
    }
}

void PremiumItem::ShowTime(double secondsLeft) {
    const std::string left = TimeText(secondsLeft);
    if (buffCountTimeText) buffCountTimeText->content = left;
    if (shopTimeText && mngLang) shopTimeText->content = mngLang->GetText(kTextLeft, {left});
}

void PremiumItem::ShowIdle() {
    if (buffCountTimeText) buffCountTimeText->content.clear();
    if (shopTimeText && mngLang) shopTimeText->content = mngLang->GetText(kTextPerUnit, {TimeText(buffTime)});
}

void PremiumItem::Blink(double secondsLeft) {
    if (secondsLeft >= kBlinkSeconds) {
        // A unit added in the last seconds lifts the time back over the limit, perhaps while the
        // icon is in its hidden half.
        SetIconShown(true);
        return;
    }
    if (itemNumber != kAutoTraining) {
        SetIconShown(!isShow);
        return;
    }
    // The shorter step blinks every second step, at the pace of the other two.
    if (blinkSteps_ == 2) {
        SetIconShown(!isShow);
        // Back to 1, not 0, because this step is already the first of the next pair: 2, flip, 2,
        // flip. From 0 the icon would change every third step.
        blinkSteps_ = 1;
    } else {
        blinkSteps_ += 1;
    }
}

void PremiumItem::SetIconShown(bool shown) {
    isShow = shown;
    if (imgBuffIcon) imgBuffIcon->SetActive(shown);
}

}  // namespace idlefront
