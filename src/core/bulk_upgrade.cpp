/*
 * Sells levels of a gold upgrade one at a time and runs the offer of 10 or 20 at once. Buy pays
 * for a quote and then calls Apply, which raises the level and either counts the purchase towards
 * the offer or extends the one showing. One routine named Check runs at a time, first for the
 * window of purchases and then for the offer; checkState tells which, and timer is the countdown
 * that purchases set back to 10.
 */
#include "core/bulk_upgrade.h"

#include "common/save_keys.h"
#include "common/spend.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/calculator.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {

// The countdown stops below zero, so 10 gives eleven one-second waits, at 10 down to 0.
constexpr int kWindowSeconds = 10;
constexpr int kPurchasesForOffer = 3;

void Disable(Node* button) {
    if (button && button->button) button->button->enabled = false;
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
    if (objEffect) objEffect->SetActive(false);
}

void BulkUpgrade::LangInit() {
    if (costText && mngLang) costText->font = mngLang->fontUsed;
    LevelTexts();
}

void BulkUpgrade::LevelTexts() {
    if (count < maxCount) {
        if (countText && mngLang) countText->content = mngLang->LevelText(count);
        if (costText && calculator) costText->content = calculator->ChangeNumber(PriceAt(cost, count));
    } else {
        if (countText) countText->content = "MAX";
        if (costText) costText->content = "MAX";
        if (increaseEffectText) increaseEffectText->content = "MAX";
    }
}

Offer BulkUpgrade::Quote(int levels) const {
    if (levels == 1) return LevelOffer(1, PriceAt(cost, count), Currency::Gold);
    const double price = levels == 10 ? cost10 : levels == 20 ? cost20 : 0.0;
    if (checkState != 2 || (levels != 10 && levels != 20)) return {price, Currency::Gold, Offer::Why::NoOffer};
    // CalculatePurchase1020 leaves a price of 0 where fewer levels remain than the option needs,
    // so 0 means the top, not a free purchase.
    if (price == 0.0) return {price, Currency::Gold, Offer::Why::AtMax};
    return LevelOffer(levels, price, Currency::Gold, Afford::Exceeds);
}

void BulkUpgrade::ButtonInteractable() {
    FollowQuote(purchasedButton, 1);
    if (checkState == 2) {
        FollowQuote(purchasedButton10, 10);
        FollowQuote(purchasedButton20, 20);
    }
}

int BulkUpgrade::Apply(int levels) {
    // The price is already paid here. The level must rise before the rest, since the saved key,
    // the texts and the new bulk prices are read from count.
    count += levels;
    if (PrefsStore* prefs = engine().prefs) LevelKey().Set(*prefs, itemNumber, count);
    UpdateEffect();
    if (objEffect) {
        objEffect->SetActive(false);
        objEffect->SetActive(true);
    }
    if (levels == 1) {
        AfterPurchase();
    } else {
        timer = kWindowSeconds;
        CalculatePurchase1020();
    }
    return count;
}

void BulkUpgrade::PurchasedItem_Gold() { Buy(1); }
void BulkUpgrade::PurchasedItem_Gold10() { Buy(10); }
void BulkUpgrade::PurchasedItem_Gold20() { Buy(20); }

void BulkUpgrade::LoadLevel(const PrefsStore& prefs, int& marker) {
    marker = itemNumber;
    count = LoadedLevel(LevelKey(), prefs);
    UpdateEffect();
}

void BulkUpgrade::AfterPurchase() {
    if (checkState == 2) {
        timer = kWindowSeconds;
        CalculatePurchase1020();
        return;
    }
    timeFlag += 1;
    timer = kWindowSeconds;
    if (timeFlag >= kPurchasesForOffer) {
        // Stops the window's routine before its closing lines, which would set checkState back to
        // 0 under the new offer.
        StopRoutine("Check");
        timeFlag = 0;
        StartRoutine("Check", ActivateButton());
    } else if (checkState != 1) {
        // The first purchase starts the window; the second finds state 1 and only sets the timer
        // back.
        StartRoutine("Check", CheckButtonTime());
    }
}

Routine BulkUpgrade::CheckButtonTime() {
    checkState = 1;
    for (;;) {
        if (timer < 0) break;
        co_await Seconds{1.0};
        timer -= 1;
    }
    timeFlag = 0;
    checkState = 0;
}

Routine BulkUpgrade::ActivateButton() {
    // Set before the prices are worked out: ButtonInteractable, which CalculatePurchase1020 calls,
    // follows the bulk buttons only in state 2.
    checkState = 2;
    Disable(purchasedButton10);
    Disable(purchasedButton20);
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

void BulkUpgrade::EndOffer() {
    // A stopped routine does not reach its closing lines, so what they reset is reset here.
    StopRoutine("Check");
    timeFlag = 0;
    timer = 0;
    checkState = 0;
    ShowBulk(false);
}

void BulkUpgrade::ShowBulk(bool shown) {
    if (purchasedButton10) purchasedButton10->SetActive(shown);
    if (purchasedButton20) purchasedButton20->SetActive(shown);
}

void BulkUpgrade::CalculatePurchase1020() {
    cost10 = 0.0;
    // With maxCount 100, ten levels fit up to level 90 and twenty up to level 80; at 85, cost10
    // sums the prices at 85 to 94 and cost20 is 0.
    if (count < maxCount - 9) {
        for (int i = 0; i < 10; ++i) cost10 += PriceAt(cost, count + i);
        if (costText10 && calculator) costText10->content = calculator->ChangeNumber(cost10);
        if (count < maxCount - 19) {
            cost20 = cost10;
            for (int i = 10; i < 20; ++i) cost20 += PriceAt(cost, count + i);
            if (costText20 && calculator) costText20->content = calculator->ChangeNumber(cost20);
        } else {
            cost20 = 0.0;
            // assign rather than = "0": GCC 12 at -O3 sees a false overlap in the copy of the literal
            if (costText20) costText20->content.assign(1, '0');
            Disable(purchasedButton20);
        }
        ButtonInteractable();
    } else {
        if (costText10) costText10->content.assign(1, '0');
        if (costText20) costText20->content.assign(1, '0');
        cost20 = 0.0;
        Disable(purchasedButton10);
        Disable(purchasedButton20);
    }
}

}  // namespace idlefront
