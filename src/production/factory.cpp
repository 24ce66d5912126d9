/*
 * Makes weapons in two ways. Below stage 1, paid orders wait in a queue timed by the clock; from
 * stage 1 on, a routine fills training points and makes weapons by itself. The shop item builds
 * the factory, sets the power of its weapon and restores the queue, and the add-on shortens the
 * automatic cycle. Both routines run under one name, so stopping that name ends whichever is
 * running. The build state reaches the factory through the item's UpdateEffect, the cycle length
 * through the add-on's UpdateItemEffect.
 */
#include "production/factory.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "common/spend.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/item_upgrade_barracks.h"
#include "production/soldier_and_weapon.h"
#include "text/calculator.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {

// Text ids of the factory rows.
constexpr int kTextWorksAfterNorth = 406;
constexpr int kTextFactoryName = 407;
constexpr int kTextSecondsPerWeapon = 410;
constexpr int kTextAutomatic = 575;

void SetShown(Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

void Enable(Node* button, bool on) {
    if (button && button->button) button->button->enabled = on;
}

PrefsStore* Prefs(Engine& e) { return e.prefs; }

}  // namespace

// ---- Factory -------------------------------------------------------------------------------

void Factory::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void Factory::LangInit() {
    ShowPrice();
    if (txtAuto && mngLang) {
        txtAuto->font = mngLang->fontUsed;
        txtAuto->content = mngLang->GetText(kTextAutomatic);
    }
}

void Factory::ShowPrice() {
    if (costText && cal) costText->content = cal->ChangeNumber(cost);
}

void Factory::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    // Only the number is kept here. The switch to automatic work happens in
    // StartTrainingSpaceWeapon, which Load, CatchUp and the shop item's UpdateEffect call when
    // Automatic() holds.
    stageChanged_ = events->stageChanged.Connect([this](int stage) { stage_ = stage; }, listen::kProduction);
}

bool Factory::Automatic() const { return stage_ >= 1; }

// Orders are taken only by a built factory that is not yet automatic. The limit on waiting also
// keeps Apply inside weaponImage, where waiting is the index before it is raised.
Offer Factory::Quote(int) const {
    if (count <= 0 || Automatic()) return {cost, Currency::Gold, Offer::Why::Locked};
    if (waiting >= kFactoryQueue) return {cost, Currency::Gold, Offer::Why::AtMax};
    return PriceOffer(cost, Currency::Gold);
}

void Factory::ButtonInteractable() { FollowQuote(trainingButton); }

int Factory::Apply(int) {
    SetShown(weaponImage[static_cast<std::size_t>(waiting)], true);
    waiting += 1;
    if (PrefsStore* prefs = Prefs(engine())) keys::factoryWaiting.Set(*prefs, itemNumber, waiting);
    // The start time belongs to the weapon at the head of the queue, so only an order into an
    // empty queue sets it; a later order must not restart the weapon under way.
    if (waiting == 1) {
        startTrainingTime = engine().clock().Now();
        StartTrainingWeapon();
        if (PrefsStore* prefs = Prefs(engine()))
            keys::factoryStartTrainingTime.Set(*prefs, itemNumber, ClockSecond(startTrainingTime));
    }
    return waiting;
}

void Factory::StartTrainingWeapon() {
    StopTrainingWeapon();
    StartRoutine("TrainingWeapon", QueueRoutine());
}

void Factory::StopTrainingWeapon() { StopRoutine("TrainingWeapon"); }

void Factory::SaveQueue() {
    PrefsStore* prefs = Prefs(engine());
    if (!prefs) return;
    keys::factoryWaiting.Set(*prefs, itemNumber, waiting);
    // With an empty queue the start time means nothing, and Apply writes a new one with the next
    // first order.
    if (waiting > 0) keys::factoryStartTrainingTime.Set(*prefs, itemNumber, ClockSecond(startTrainingTime));
}

void Factory::AdvanceQueue(double seconds) {
    if (waiting <= 0 || !(seconds > 0.0)) return;
    // Skipped time moves the start into the past instead of changing a counter: with a
    // trainingTime of 60, taking off 15 adds a quarter to the progress. The queue routine then
    // delivers what this completes, one weapon a step.
    startTrainingTime -= seconds;
    SaveQueue();
}

void Factory::DeliverOne() {
    // The next weapon starts when this one was due, not now, so overdue time is kept. With a
    // trainingTime of 60 and 150 seconds gone, 90 remain after the delivery and the next step
    // delivers again.
    startTrainingTime += trainingTime;
    waiting -= 1;
    SaveQueue();
    // After the decrement, waiting is the index of the last picture still shown.
    SetShown(weaponImage[static_cast<std::size_t>(std::max(waiting, 0))], false);
    if (saw) saw->Add(weaponType, 1);
    if (trainingProgressBar) trainingProgressBar->SetValue(0.0f);
}

Routine Factory::QueueRoutine() {
    if (factoryImage) factoryImage->picture = factoryOn;
    for (;;) {
        if (waiting <= 0) {
            if (factoryImage) factoryImage->picture = factoryOff;
            co_return;
        }
        timeNow = main ? main->timeNow : engine().clock().Now();
        const double progress = std::clamp((timeNow - startTrainingTime) / trainingTime, 0.0, 1.0);
        if (trainingProgressBar) trainingProgressBar->SetValue(static_cast<float>(progress));
        // One weapon a step: a backlog is worked off a weapon a second; a stay away is caught
        // up at once by RestartGameTrainingWeapon.
        if (progress >= 1.0) DeliverOne();
        co_await Seconds{1.0};
    }
}

int Factory::RestartGameTrainingWeapon() {
    timeNow = engine().clock().Now();
    // Whole weapons finished since the start, at most those ordered: 200 seconds at 60 each give
    // 3, but with 2 waiting only 2. A clock that stands before the start gives a negative number
    // and so none. The minimum is taken as a double, so a huge gap cannot overflow the cast.
    const double elapsed = std::floor((timeNow - startTrainingTime) / trainingTime);
    const int n = elapsed > 0 ? static_cast<int>(std::min<double>(elapsed, waiting)) : 0;
    for (int i = 0; i < n; ++i) {
        waiting -= 1;
        startTrainingTime += trainingTime;
        SetShown(weaponImage[static_cast<std::size_t>(waiting)], false);
        if (saw) saw->Add(weaponType, 1);
    }
    // One save after the loop covers all the deliveries. The start moved on by whole weapons, so a
    // partly made one keeps its progress.
    SaveQueue();
    if (waiting > 0) {
        ShowQueue();
        StartTrainingWeapon();
    }
    return n;
}

void Factory::ShowQueue() {
    for (int i = 0; i < kFactoryQueue; ++i) SetShown(weaponImage[static_cast<std::size_t>(i)], i < waiting);
}

void Factory::ImageSetActiveFalse() {
    // An automatic factory keeps its working picture, because StartTrainingSpaceWeapon calls this
    // after starting its routine.
    if (!Automatic() && factoryImage) factoryImage->picture = factoryOff;
    for (Node* w : weaponImage) SetShown(w, false);
}

// Clears the factory in memory only; the saved queue is not written here.
void Factory::TearDown() {
    ImageSetActiveFalse();
    if (trainingProgressBar) trainingProgressBar->SetValue(0.0f);
    trainingPoint = 0.0;
    StopTrainingWeapon();
    SetShown(trainingProgress, false);
    Enable(trainingButton, true);
    waiting = 0;
    count = 0;
}

void Factory::LoadQueue(const PrefsStore& prefs, double now) {
    const double start = keys::factoryStartTrainingTime.Get(prefs, itemNumber);
    // A saved start later than now is pulled back to now; otherwise the first weapon would take
    // longer than trainingTime.
    startTrainingTime = start < now ? start : now;
    waiting = keys::factoryWaiting.Get(prefs, itemNumber);
}

void Factory::Load(const LoadPass&, int& marker) {
    if (Automatic()) {
        marker = itemNumber;
        StartTrainingSpaceWeapon();
    }
}

void Factory::Reset(Fresh fresh) {
    if (fresh != Fresh::NewGame) TearDown();
}

void Factory::CatchUp(const Absence& away, AwayEarnings& earned, int&) {
    if (away.part == AwayPart::Stage) {
        if (Automatic()) StartTrainingSpaceWeapon();
        return;
    }
    if (away.part != AwayPart::Earnings || !Automatic() || count <= 0) return;
    // trainingPoint_Max depends on the add-on's level and the factors, so it is brought up to date
    // before it serves as the divisor below.
    if (factoryAdd) factoryAdd->UpdateItemEffect();
    if (!(trainingPoint_Max > 0.0)) return;
    const double d = away.Seconds();
    // As with the barracks, an absence below Absence::kLong pays a third: at 4 points a weapon,
    // one for every 12 seconds.
    const double made = d < Absence::kLong ? std::trunc(d / (trainingPoint_Max * 3.0))
                                           : std::trunc(Absence::kLongPays / trainingPoint_Max);
    int& weapons = earned.weapons[static_cast<std::size_t>(itemNumber)];
    const double speed = factoryAdd ? factoryAdd->trainingSpeed.AwayExcess(away.time, away.Counted()) : 1.0;
    weapons = static_cast<int>(std::min(2e9, std::trunc(made / speed)));
    // The weapons join the army here, besides being noted in earned.
    if (saw) saw->Add(weaponType, weapons);
}

std::vector<keys::Entry> Factory::SavedKeys() const {
    return {{&keys::factoryWaiting.info, itemNumber}, {&keys::factoryStartTrainingTime.info, itemNumber}};
}

// Can be called again on a factory that already works by itself, as the item's UpdateEffect does
// with every level bought. By then waiting is 0, so nothing is handed over twice, and
// trainingPoint is kept, so the weapon in progress is not lost.
void Factory::StartTrainingSpaceWeapon() {
    if (count <= 0) return;
    SetShown(lockImage, false);
    SetShown(autoImage, true);
    // The order button stays in its place, disabled: the factory no longer takes paid orders.
    Enable(trainingButton, false);
    // Has to come before the new routine starts, since the order queue runs under the same routine
    // name.
    StopTrainingWeapon();
    // The queue is delivered at once on the switch; automatic production owes nothing more.
    if (saw) saw->Add(weaponType, waiting);
    waiting = 0;
    if (trainingProgressBar) trainingProgressBar->SetValue(0.0f);
    if (PrefsStore* prefs = Prefs(engine())) keys::factoryWaiting.Set(*prefs, itemNumber, 0);
    if (factoryAdd) factoryAdd->UpdateItemEffect();
    SetShown(trainingProgress, true);
    StartRoutine("TrainingWeapon", AutomaticRoutine());
    ImageSetActiveFalse();
}

Routine Factory::AutomaticRoutine() {
    if (factoryImage) factoryImage->picture = factoryOn;
    for (;;) {
        co_await wait_;
        trainingPoint += static_cast<double>(0.3f);
        if (trainingProgress && trainingProgress->bar)
            trainingProgress->bar->SetValue(static_cast<float>(trainingPoint / trainingPoint_Max));
        if (trainingPoint >= trainingPoint_Max) ProduceWeapon();
    }
}

void Factory::ProduceWeapon() {
    if (!(trainingPoint_Max > 0.0) || trainingPoint < trainingPoint_Max) return;
    if (weapon) {
        weapon->SetActive(false);
        weapon->SetActive(true);
    }
    // Takes all whole weapons at once: 10 points at 4 each give 2 and leave 2 points for the next
    // one.
    const auto k = static_cast<long long>(trainingPoint / trainingPoint_Max);
    if (saw) saw->Add(weaponType, k);
    numberTextBuilder = k == 1 ? "+ 1" : "+ 1 X " + std::to_string(k);
    if (numberText) numberText->content = numberTextBuilder;
    trainingPoint -= trainingPoint_Max * static_cast<double>(k);
}

// ---- FactoryItem ---------------------------------------------------------------------------

void FactoryItem::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void FactoryItem::Start() { LangInit(); }

Offer FactoryItem::Quote(int) const {
    if (count == 0) return PriceOffer(cost[0], Currency::Gold);
    if (factoryLevel >= 2 || factoryLevel < 0) return {0.0, Currency::Diamond, Offer::Why::AtMax};
    // cost[0] is the gold price of the build, cost[1] and cost[2] are the diamond prices of weapon
    // levels 1 and 2, hence the offset of one.
    return PriceOffer(cost[static_cast<std::size_t>(factoryLevel + 1)], Currency::Diamond);
}

void FactoryItem::InteractableButton_Factory() {
    // The build asks for its gold; the weapon levels stay pressable until the top level.
    pressableWhenShort = count > 0;
    FollowQuote(count == 0 ? purchasedButton : levelButton);
    if (count > 0) ShowShort(levelCostText);
}

int FactoryItem::Apply(int) {
    PrefsStore* prefs = Prefs(engine());
    if (count == 0) {
        count = 1;
        UpdateEffect();
        if (prefs) keys::factoryItemCount.Set(*prefs, itemNumber, count);
        return count;
    }
    factoryLevel += 1;
    UpdateEffect();
    if (prefs) keys::factoryItemLevel.Set(*prefs, itemNumber, factoryLevel);
    return factoryLevel;
}

void FactoryItem::LoadLevel(const PrefsStore& prefs, int& marker) {
    marker = itemNumber;
    factoryLevel = keys::factoryItemLevel.Get(prefs, itemNumber);
    // Whether the factory is built is restored separately, by LoadBuild, so only the weapon's
    // power is refreshed here and not the whole row.
    CalculateWeaponPow();
}

// factoryLevel stays, so a factory built again for gold has its bought weapon levels at once.
void FactoryItem::TearDown() {
    count = 0;
    UpdateEffect();
}

void FactoryItem::Reset(Fresh fresh) {
    if (fresh != Fresh::NewGame) TearDown();
}

void FactoryItem::CatchUp(const Absence& away, AwayEarnings& earned, int& marker) {
    if (away.part != AwayPart::Timers || !fac) return;
    marker = 10 + itemNumber;
    // The queue must be in place before LoadBuild: for a built automatic factory LoadBuild makes
    // the switch, which hands over the waiting weapons and leaves 0. RestartGameTrainingWeapon
    // then runs only when orders are still waiting.
    fac->LoadQueue(away.prefs, away.timeNow);
    LoadBuild(away.prefs);
    earned.weapons[static_cast<std::size_t>(itemNumber)] = fac->waiting > 0 ? fac->RestartGameTrainingWeapon() : 0;
}

std::vector<keys::Entry> FactoryItem::SavedKeys() const {
    return {{&keys::factoryItemCount.info, itemNumber}, {&keys::factoryItemLevel.info, itemNumber}};
}

void FactoryItem::LoadBuild(const PrefsStore& prefs) {
    count = keys::factoryItemCount.Get(prefs, itemNumber);
    UpdateEffect();
}

void FactoryItem::UpdateEffect() {
    if (count == 0) {
        if (costText) costText->content = FormatGeneral15(cost[0]);
        if (coinDiamond) coinDiamond->picture = coin;
        if (increaseEffectText) increaseEffectText->content = count0String;
        SetShown(factory, false);
        if (fac) {
            SetShown(fac->lockImage, true);
            SetShown(fac->autoImage, false);
        }
        SetShown(purchasedButton, true);
        SetShown(levelButton, false);
    } else {
        if (fac) {
            SetShown(fac->lockImage, false);
            // Must be set before StartTrainingSpaceWeapon, which does nothing while the factory's
            // count is 0.
            fac->count = count;
            if (fac->Automatic()) fac->StartTrainingSpaceWeapon();
            SetShown(fac->trainingButton, true);
        }
        if (coinDiamond) coinDiamond->picture = diamond;
        SetShown(factory, true);
        SetShown(purchasedButton, false);
        SetShown(levelButton, true);
        Text* price = levelCostText ? levelCostText : costText;
        if (factoryLevel >= 2) {
            if (increaseEffectText) increaseEffectText->content = "MAX";
            if (price) price->content = "MAX";
            Enable(levelButton, false);
        } else {
            if (increaseEffectText) increaseEffectText->content = count1String;
            if (price) price->content = FormatGeneral15(cost[static_cast<std::size_t>(factoryLevel + 1)]);
        }
    }
    CalculateWeaponPow();
}

void FactoryItem::CalculateWeaponPow() {
    if (!saw || factoryType < 0 || factoryType >= kPopulationSlots) return;
    // 1x, 2x and 4x the base power at levels 0, 1 and 2.
    const long long pow = factoryLevel == 0 ? basePow : static_cast<long long>(basePow) * factoryLevel * 2;
    // The product is made in 64 bits and then capped, so a large basePow ends at the 32-bit
    // maximum instead of wrapping.
    saw->SetPow(factoryType,
                static_cast<std::int32_t>(std::min<long long>(pow, std::numeric_limits<std::int32_t>::max())));
}

void FactoryItem::LangInit() {
    if (mngLang) {
        if (costText) costText->font = mngLang->fontUsed;
        if (levelCostText) levelCostText->font = mngLang->fontUsed;
        if (increaseEffectText) increaseEffectText->font = mngLang->fontUsed;
        // The first text is shown before the build, the second after it. Both are fetched before
        // UpdateEffect, which writes them to the row.
        count0String = mngLang->GetText(count1_Id);
        count1String = mngLang->GetText(count2_Id);
    }
    UpdateEffect();
}

// ---- FactoryAdd ----------------------------------------------------------------------------

FactoryAdd::FactoryAdd() {
    trainingSpeed.OnChange([this] {
        heroTraining = trainingSpeed.Value(factor::kHeroes) - 1.0;
        heroSkillEffect = static_cast<float>(1.0 / trainingSpeed.Running());
        UpdateItemEffect();
    });
}

void FactoryAdd::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void FactoryAdd::Start() { LangInit(); }

// The button and the purchase ask the same: built, working by itself, a level left and strictly
// more gold than the price.
Offer FactoryAdd::Quote(int) const {
    const bool onSale = count >= 0 && count < maxCount && static_cast<std::size_t>(count) < cost.size();
    const double price = onSale ? cost[static_cast<std::size_t>(count)] : 0.0;
    if (!factoryItem || factoryItem->count <= 0 || !factory || !factory->Automatic())
        return {price, Currency::Gold, Offer::Why::Locked};
    if (!onSale) return {price, Currency::Gold, Offer::Why::AtMax};
    return PriceOffer(price, Currency::Gold, Afford::Exceeds);
}

void FactoryAdd::InteractableButton_Barracks() { FollowQuote(purchasedButton); }

int FactoryAdd::Apply(int) {
    count += 1;
    UpdateItemEffect();
    if (PrefsStore* prefs = Prefs(engine())) keys::FactoryAddCount.Set(*prefs, factoryNumber, count);
    return count;
}

void FactoryAdd::LoadCount(const PrefsStore& prefs, int& marker) {
    marker = factoryNumber;
    // Only the count is restored; the cycle follows when UpdateItemEffect next runs, for instance
    // as automatic work starts.
    count = LoadedLevel(keys::FactoryAddCount, prefs);
}

void FactoryAdd::Reset(Fresh fresh) {
    if (fresh != Fresh::NewGame) count = 0;
}

void FactoryAdd::UpdateItemEffect() {
    if (factoryItem && factoryItem->count > 0 && factory) {
        const float f = iub ? 1.0f - static_cast<float>(iub->effectPerLevel) * static_cast<float>(iub->count) : 1.0f;
        const auto h = static_cast<float>(heroTraining + 1.0);
        // With a trainingTime of 60 and count 2 the cycle is 60 / 3 = 20; an upgrade factor of 0.9
        // makes it 18, a heroSkillEffect of 0.5 makes it 9, and heroTraining 0.5 makes it 6. The
        // added 1 gives count 0 the full time.
        factory->trainingPoint_Max = (factory->trainingTime / (count + 1)) * static_cast<double>(f) *
                                     static_cast<double>(heroSkillEffect) / static_cast<double>(h);
    }
    UpdateEffect();
}

void FactoryAdd::UpdateEffect() {
    if (costText)
        costText->content = count < maxCount && static_cast<std::size_t>(count) < cost.size() && cal
                                ? cal->ChangeNumber(cost[static_cast<std::size_t>(count)])
                                : "MAX";
    if (effectText && mngLang) {
        effectText->content = factory && factory->Automatic() ? FormatF(factory->trainingPoint_Max, 1) + " " +
                                                                    mngLang->GetText(kTextSecondsPerWeapon)
                                                              : mngLang->GetText(kTextWorksAfterNorth);
    }
    if (countText && mngLang) countText->content = mngLang->LevelText(count, true);
}

void FactoryAdd::LangInit() {
    if (mngLang) {
        for (Text* t : {txtName, costText, countText, effectText})
            if (t) t->font = mngLang->fontUsed;
        if (txtName) {
            txtName->bold = mngLang->IsArial();
            txtName->content = mngLang->GetText(kTextFactoryName + factoryNumber);
        }
    }
    UpdateEffect();
}

}  // namespace idlefront
