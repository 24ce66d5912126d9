// The time away: the catch-up of what kept running while the game was closed or in the
// background (the war, the factory queues), the reward of the absence, and the app's pause and
// resume.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/factor_set.h"
#include "common/number_format.h"
#include "common/persistent.h"
#include "common/save_keys.h"
#include "core/grant.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/soldier_and_weapon.h"
#include "services/adverts.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

constexpr int kTextAway = 404;
// Up to a minute away is no absence; from six hours on the reward stops growing.
constexpr double kNoReward = 60.0;
constexpr double kLongAbsence = Absence::kLong;
constexpr double kLongAbsencePays = Absence::kLongPays;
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
    // The timers that kept running (the war, the hero shop's renewals, the factory queues) come
    // back in the owners' order; the weapons the queues delivered are the welcome back's rows.
    AwayEarnings earned;
    try {
        owners.CatchUp({.part = AwayPart::Timers, .prefs = p, .time = time, .timeNow = timeNow}, earned, nErrIdx);
    } catch (const std::exception& e) {
        Enqueue("UsualLogin_Error:" + std::to_string(nErrIdx) + "," + e.what());
    }
    factoryPop = earned.weapons;
    int marker = 0;
    owners.CatchUp({.part = AwayPart::Stage, .prefs = p, .time = time, .timeNow = timeNow}, earned, marker);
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
        // The barracks and the automatic factories pay what they made while away.
        const Absence away{.part = AwayPart::Earnings, .prefs = p, .time = time, .timeNow = timeNow};
        AwayEarnings earned{.soldiers = {}, .weapons = factoryPop};
        int marker = 0;
        owners.CatchUp(away, earned, marker);
        soldierPop = earned.soldiers;
        factoryPop = earned.weapons;
        gold = d < kLongAbsence ? d * main->autoGold / kAwayShare : main->autoGold * kLongAbsencePays;
        // The income holds the factors running now; the counted seconds earned them only as far
        // as they ran then.
        gold /= main->incomeFactors.AwayExcess(time, away.Counted());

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
        doubled_ = false;
        main->EarnGold(gold);
        if (goldText && cal) goldText->content = cal->ChangeNumber(gold);
        // The advert button waits, dark, until a video is ready; with no gold there is nothing to pay again.
        if (adMob && adMob->btnLoginReward) adMob->btnLoginReward->SetActive(gold > 0.0);
        if (adMob) {
            if (adMob->objWaitImg) adMob->objWaitImg->SetActive(true);
            if (adMob->btnLoginReward && adMob->btnLoginReward->button) adMob->btnLoginReward->button->enabled = false;
        }
        StopRoutine("AdLodingCheck");
        StartRoutine("AdLodingCheck", AdLodingCheck());
        if (loginReward && !loginReward->IsShown()) {
            PopupManager::_stackPush(etcCanvas);
            PopupManager::_stackPush(loginReward);
        }
    }
    if (saw)
        for (int m = 0; m < kPopulationSlots; ++m)
            keys::soldierPop.Set(p, m, saw->soldierPop[static_cast<std::size_t>(m)]);
}

void SaveLoadRebirth::LoginRewardClose() {
    if (loginReward && PopupManager::_checkStack(loginReward)) PopupManager::_stackPop();
}

Routine SaveLoadRebirth::AdLodingCheck() {
    if (!adMob || !facebookAd) co_return;
    // The second network is given its fixed-step time first; then either network will do.
    double w = advert::kWaitUnits;
    while (!facebookAd->isLoaded3 && !facebookAd->isError3 && w > 0.0) {
        co_await NextFrame{};
        w -= engine().time.fixedDeltaTime;
        if (facebookAd->isLoaded3) {
            adMob->LoginAdvertReady();
            co_return;
        }
    }
    if (facebookAd->isLoaded3) {
        adMob->LoginAdvertReady();
        co_return;
    }
    while (!adMob->isLoaded()) co_await NextFrame{};
    adMob->LoginAdvertReady();
}

void SaveLoadRebirth::AdLoginReward() {
    if (facebookAd && !doubled_) facebookAd->ShowLoginRewardedVideo(douGold);
}

void SaveLoadRebirth::ReceiveGrants(Grants& grants) {
    doubledWelcomeBack_ = grants.Receive(GrantKind::DoubledWelcomeBack, [this](const Grant& grant) {
        // One welcome back is doubled once; a late video of an old one pays nothing.
        if (doubled_ || !main || !loginReward || !loginReward->IsShown()) return false;
        doubled_ = true;
        main->EarnGold(grant.amount);
        LoginRewardClose();
        return true;
    });
}

}  // namespace idlefront
