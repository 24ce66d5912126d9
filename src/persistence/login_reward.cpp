// The time away: the catch-up of what kept running while the game was closed or in the
// background (the war, the factory queues), the reward of the absence, and the app's pause and
// resume.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/factor_set.h"
#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "production/soldier_and_weapon.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/war.h"

namespace idlefront {

namespace {

constexpr int kTextAway = 404;
// Up to a minute away is no absence; from six hours on the reward stops growing.
constexpr double kNoReward = 60.0;
constexpr double kLongAbsence = 21601.0;
constexpr double kLongAbsencePays = 7200.0;
// Away earnings run at a third of the speed.
constexpr double kAwayShare = 3.0;

// Whole minutes away, never below none; an absence beyond any clock (a clock moved by ages)
// reads as the most minutes a text can hold instead of wrapping round to a negative.
long long AwayMinutes(double seconds) {
    constexpr double kMost = 9.0e18;
    const double minutes = std::trunc(seconds / 60.0);
    if (!(minutes > 0.0)) return 0;
    return static_cast<long long>(std::min(minutes, kMost));
}

}  // namespace

void SaveLoadRebirth::OnPause() {
    if (events) events->paused.Publish();
    // The frame tick stops: "timeNow" keeps the last frame before the absence.
    if (main) main->StopDisplay();
}

void SaveLoadRebirth::OnResume() {
    if (events) events->resumed.Publish();
    if (main) {
        main->StartDisplay();
        // A war whose time ran out meanwhile is settled at once.
        main->WarCheck();
    }
    // A game begun new in this run has nothing to catch up until its next start.
    if (firstGame == 1) UsualLogin();
}

void SaveLoadRebirth::UsualLogin() {
    PrefsStore& p = prefs();
    time = keys::timeNow.Get(p);
    timeNow = engine().clock().Now();
    // Marked first, so that a catch-up that fails half-way is never run a second time for the
    // same absence.
    isFirst = true;
    nErrIdx = 0;
    try {
        if (war) war->LoadStart(p, timeNow);
        ++nErrIdx;
        if (heroStore) heroStore->LoadRenewal(p, timeNow);
        ++nErrIdx;
        // The factory queues kept working while the game was away.
        for (int i = 0; i < 3; ++i) {
            const auto at = static_cast<std::size_t>(i);
            Factory* f = factory[at];
            FactoryItem* item = factoryItem[at];
            if (!f || !item) continue;
            nErrIdx = 10 + i;
            f->LoadQueue(p, timeNow);
            item->LoadBuild(p);
            factoryPop[at] = f->waiting > 0 ? f->RestartGameTrainingWeapon() : 0;
        }
    } catch (const std::exception& e) {
        Enqueue("UsualLogin_Error:" + std::to_string(nErrIdx) + "," + e.what());
    }
    if (main && main->space == 1 && war) war->CheckNorthSouthPole();
    if (main && main->space > 0)
        for (Factory* f : factory)
            if (f) f->StartTrainingSpaceWeapon();
    LoginReward();
}

void SaveLoadRebirth::LoginReward() {
    PrefsStore& p = prefs();
    const double d = timeNow - time;
    if (rewardTimeText && mngLang) {
        rewardTimeText->font = mngLang->fontUsed;
        rewardTimeText->content = mngLang->GetText(kTextAway, {std::to_string(AwayMinutes(d))});
    }
    if (rewardCap) rewardCap->SetActive(d >= kLongAbsence);
    if (d > kNoReward && main && saw) {
        soldierPop.fill(0);
        gold = 0.0;
        const bool automatic = main->space > 0;
        // The rates hold the factors running now; the seconds the reward counts (all of a short
        // absence, the first six hours of a long one) earned them only as far as they ran then.
        const double counted = d < kLongAbsence ? d : kLongAbsencePays * kAwayShare;
        const auto awayExcess = [this, counted](const FactorSet& factors) { return factors.AwayExcess(time, counted); };
        for (int b = 0; b < 3; ++b) {
            const auto at = static_cast<std::size_t>(b);
            const BarrackItem* item = barrackItem[at];
            const Barracks* bar_ = bar[at];
            if (!item || !bar_ || !(bar_->trainingPoint_Max > 0.0f)) continue;
            const double batches = d < kLongAbsence
                                       ? std::trunc(d / static_cast<double>(bar_->trainingPoint_Max * 3.0f))
                                       : std::trunc(static_cast<float>(kLongAbsencePays) / bar_->trainingPoint_Max);
            soldierPop[4 * at] = static_cast<int>(std::min(2e9, static_cast<double>(item->count) * batches));
            const double trainingSpeed = awayExcess(bar_->trainingSpeed);
            if (trainingSpeed > 1.0) soldierPop[4 * at] = static_cast<int>(soldierPop[4 * at] / trainingSpeed);
        }
        if (automatic)
            for (int i = 0; i < 3; ++i) {
                const auto at = static_cast<std::size_t>(i);
                Factory* f = factory[at];
                if (!f || f->count <= 0) continue;
                if (factoryAdd[at]) factoryAdd[at]->UpdateItemEffect();
                if (!(f->trainingPoint_Max > 0.0)) continue;
                const double made = d < kLongAbsence ? std::trunc(d / (f->trainingPoint_Max * 3.0))
                                                     : std::trunc(kLongAbsencePays / f->trainingPoint_Max);
                const double trainingSpeed = factoryAdd[at] ? awayExcess(factoryAdd[at]->trainingSpeed) : 1.0;
                factoryPop[at] = static_cast<int>(std::min(2e9, std::trunc(made / trainingSpeed)));
                saw->Add(f->weaponType, factoryPop[at]);
            }
        gold = d < kLongAbsence ? d * main->autoGold / kAwayShare : main->autoGold * kLongAbsencePays;
        gold /= awayExcess(main->incomeFactors);

        // Training continued with the grade upgrade: part of each line's gain went up the ranks.
        const int u = iub[0] ? iub[0]->count : 0;
        auto promote = [this](int from, int grades, double perLevel, int level) {
            const auto base = static_cast<std::size_t>(from);
            const auto pr =
                static_cast<int>(std::trunc(static_cast<double>(soldierPop[base]) * level * perLevel + 0.5));
            for (int g = 1; g <= grades; ++g) soldierPop[base + static_cast<std::size_t>(g)] = pr;
            soldierPop[base] -= grades * pr;
        };
        promote(0, 3, 0.0025, u);
        promote(4, 3, 0.0025, u);
        promote(8, 2, 0.0033, u);

        for (std::size_t k = 0; k < soldierPop.size(); ++k) {
            if (soldierPopText[k]) soldierPopText[k]->content = "+ " + FormatN0(soldierPop[k]);
            if (soldierPop[k] >= 1)
                saw->Add(static_cast<int>(k), soldierPop[k]);
            else
                soldierPop[k] = 0;
        }
        for (std::size_t i = 0; i < 3; ++i)
            if (soldierPopText[11 + i]) soldierPopText[11 + i]->content = "+ " + FormatN0(factoryPop[i]);
        douGold = gold;
        main->EarnGold(gold);
        if (goldText && cal) goldText->content = cal->ChangeNumber(gold);
        if (loginReward && !loginReward->IsShown()) {
            PopupManager::_stackPush(etcCanvas);
            PopupManager::_stackPush(loginReward);
        }
    } else if (objGoogleLogin) {
        objGoogleLogin->SetActive(true);
    }
    if (saw)
        for (int m = 0; m < kPopulationSlots; ++m)
            keys::soldierPop.Set(p, m, saw->soldierPop[static_cast<std::size_t>(m)]);
}

void SaveLoadRebirth::LoginRewardClose() {
    if (loginReward && PopupManager::_checkStack(loginReward)) PopupManager::_stackPop();
}

}  // namespace idlefront
