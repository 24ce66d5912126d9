/*
 * Sells levels of one upgrade, singly or ten and twenty at a time. Single purchases made close
 * together count towards an offer that shows the bulk buttons for a while. checkState holds the
 * phase: 0 idle, 1 counting purchases, 2 offer shown. Both countdowns run under the routine name
 * "Check" and share `timer`, which a purchase sets back to the full window.
 */
#include "upgrades/bulk_upgrade.h"

#include "common/save_keys.h"
#include "common/spend.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/calculator.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {

constexpr int kWindowSeconds = 10;
constexpr int kPurchasesForOffer = 3;

void Enable(Node* button, bool on) {
    if (button && button->button) button->button->enabled = on;
}

}  // namespace

void BulkUpgrade::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
    ShowBulk(false);
}

void BulkUpgrade::Start() {
    LangInit();
    UpdateEffect();
}

void BulkUpgrade::OnDisable() {
    // Leaves no purchase effect active for the next time the item is shown.
    if (objEffect) objEffect->SetActive(false);
}

void BulkUpgrade::LangInit() {
    if (costText && mngLang) costText->font = mngLang->fontUsed;
    // At maxCount the text reads MAX, so no price is written over it.
    if (costText && calculator && count < maxCount) costText->content = calculator->ChangeNumber(PriceAt(cost, count));
}

void BulkUpgrade::LevelTexts() {
    if (count < maxCount) {
        if (countText) countText->content = "Lv." + std::to_string(count);
        if (costText && calculator) costText->content = calculator->ChangeNumber(PriceAt(cost, count));
    } else {
        if (countText) countText->content = "MAX";
        if (costText) costText->content = "MAX";
        if (increaseEffectText) increaseEffectText->content = "MAX";
    }
}

bool BulkUpgrade::CanBuy() const { return main && count < maxCount && CanAfford(main->gold, PriceAt(cost, count)); }

// While the offer is shown, a bulk price has to be below the gold, not just reach it.
bool BulkUpgrade::CanBuy10() const { return main && checkState == 2 && cost10 != 0.0 && cost10 < main->gold; }
// A cost of 0 means that many levels no longer fit under maxCount, so it counts as not for sale.
bool BulkUpgrade::CanBuy20() const { return main && checkState == 2 && cost20 != 0.0 && cost20 < main->gold; }

void BulkUpgrade::ButtonInteractable() {
    Enable(purchasedButton, CanBuy());
    if (checkState == 2) {
        Enable(purchasedButton10, CanBuy10());
        Enable(purchasedButton20, CanBuy20());
    }
}

bool BulkUpgrade::BuyLevels(int levels, double price) {
    // The gold goes first: when the spend is refused, neither the level nor the save changes.
    if (!main || !main->SpendGold(price)) return false;
    count += levels;
    if (PrefsStore* prefs = engine().prefs) LevelKey().Set(*prefs, itemNumber, count);
    UpdateEffect();
    if (main->goldDisplay && calculator) main->goldDisplay->content = calculator->ChangeNumber(main->gold);
    if (objEffect) {
        // Switched off and on again, so an effect still active from the previous purchase is
        // activated anew.
        objEffect->SetActive(false);
        objEffect->SetActive(true);
    }
    return true;
}

void BulkUpgrade::PurchasedItem_Gold() {
    if (count >= maxCount || !BuyLevels(1, PriceAt(cost, count))) return;
    AfterPurchase();
}

void BulkUpgrade::AfterPurchase() {
    // The level has moved, so the bulk sums are out of date; the offer also gets its full window
    // back.
    if (checkState == 2) {
        timer = kWindowSeconds;
        CalculatePurchase1020();
        return;
    }
    timeFlag += 1;
    timer = kWindowSeconds;
    if (timeFlag >= kPurchasesForOffer) {
        // The stopped countdown never reaches its own closing lines, so timeFlag is cleared here
        // by hand.
        StopRoutine("Check");
        timeFlag = 0;
        StartRoutine("Check", ActivateButton());
    } else if (checkState != 1) {
        StartRoutine("Check", CheckButtonTime());
    }
}

void BulkUpgrade::PurchasedItem_Gold10() {
    // With maxCount 100, level 90 is the last one from which ten levels fit; 91 is refused.
    if (count >= maxCount - 9 || cost10 == 0.0 || !main || main->gold < cost10 || !BuyLevels(10, cost10)) return;
    timer = kWindowSeconds;
    CalculatePurchase1020();
}

void BulkUpgrade::PurchasedItem_Gold20() {
    // With maxCount 100, the last level that still takes twenty is 80.
    if (count >= maxCount - 19 || cost20 == 0.0 || !main || main->gold < cost20 || !BuyLevels(20, cost20)) return;
    timer = kWindowSeconds;
    CalculatePurchase1020();
}

Routine BulkUpgrade::CheckButtonTime() {
    checkState = 1;
    for (;;) {
        // The loop ends below 0, not at 0, so a timer of 10 that is not renewed lasts eleven
        // one-second waits.
        if (timer < 0) break;
        co_await Seconds{1.0};
        timer -= 1;
    }
    // The window ran out before the third purchase, so the next purchase counts as the first
    // again.
    timeFlag = 0;
    checkState = 0;
}

Routine BulkUpgrade::ActivateButton() {
    // Set before the prices are worked out, because ButtonInteractable and the bulk checks pass
    // over the bulk buttons in any other state.
    checkState = 2;
    // Both buttons stay disabled until CalculatePurchase1020 has compared their prices with the
    // gold.
    Enable(purchasedButton10, false);
    Enable(purchasedButton20, false);
    ShowBulk(true);
    CalculatePurchase1020();
    for (;;) {
        if (timer < 0) break;
        co_await Seconds{1.0};
        timer -= 1;
    }
    ShowBulk(false);
    checkState = 0;
}

void BulkUpgrade::ShowBulk(bool shown) {
    if (purchasedButton10) purchasedButton10->SetActive(shown);
    if (purchasedButton20) purchasedButton20->SetActive(shown);
}

void BulkUpgrade::CalculatePurchase1020() {
    cost10 = 0.0;
    if (count < maxCount - 9) {
        // Each level is priced on its own: from level 5 this adds the prices at 5 to 14, and the
        // sum for twenty goes on with 15 to 24.
        for (int i = 0; i < 10; ++i) cost10 += PriceAt(cost, count + i);
        if (costText10 && calculator) costText10->content = calculator->ChangeNumber(cost10);
        if (count < maxCount - 19) {
            cost20 = cost10;
            for (int i = 10; i < 20; ++i) cost20 += PriceAt(cost, count + i);
            if (costText20 && calculator) costText20->content = calculator->ChangeNumber(cost20);
        } else {
            cost20 = 0.0;
            if (costText20) costText20->content = "0";
            Enable(purchasedButton20, false);
        }
        ButtonInteractable();
    } else {
        if (costText10) costText10->content = "0";
        if (costText20) costText20->content = "0";
        cost20 = 0.0;
        Enable(purchasedButton10, false);
        Enable(purchasedButton20, false);
    }
}

}  // namespace idlefront
