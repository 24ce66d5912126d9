/*
 * Turns the level of a barracks shop item into the state of the barracks and its row of texts.
 * Loading and buying both set `count` and then run UpdateEffect, which shows or hides the
 * barracks, starts or stops training and passes the level on. LangInit rewrites only the texts, so
 * a change of language leaves training alone.
 */
#include "production/barrack_item.h"

#include "common/save_keys.h"
#include "common/spend.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/barracks.h"
#include "text/calculator.h"
#include "text/language_mng.h"

namespace idlefront {

void BarrackItem::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void BarrackItem::Start() { LangInit(); }

Offer BarrackItem::Quote(int) const { return LevelOffer(1, PriceAt(cost, count), Currency::Gold); }

void BarrackItem::InteractableButton_Barracks() { FollowQuote(purchasedButton); }

int BarrackItem::Apply(int) {
    count += 1;
    // Without a store the purchase still takes effect; it is just not written down.
    if (PrefsStore* prefs = engine().prefs) keys::barrackItemCount.Set(*prefs, itemNumber, count);
    UpdateEffect();
    return count;
}

void BarrackItem::LoadLevel(const PrefsStore& prefs, int& marker) {
    marker = itemNumber;
    count = LoadedLevel(keys::barrackItemCount, prefs);
    UpdateEffect();
}

void BarrackItem::UpdateEffect() {
    // Training starts (with its points cleared) only when the barracks first appears; later
    // levels only enlarge the batches.
    const bool hidden = barracks && !barracks->ActiveSelf();
    if (count < maxCount) {
        if (count == 0) {
            if (barracks) barracks->SetActive(false);
            if (bar) bar->StopTraining();
        } else if (hidden) {
            barracks->SetActive(true);
            if (bar) bar->StartTraining();
        }
        if (costText && cal) costText->content = cal->ChangeNumber(PriceAt(cost, count));
        ShowLevel();
    } else {
        if (hidden) {
            barracks->SetActive(true);
            if (bar) bar->StartTraining();
        }
        if (costText) costText->content = "MAX";
        if (countText) countText->content = "MAX";
    }
    // The level doubles as the number of soldiers per batch. Passing on 0 also makes Barracks::Tap
    // ignore touches.
    if (bar) bar->count = count;
}

void BarrackItem::LangInit() {
    if (costText && mngLang) costText->font = mngLang->fontUsed;
    // At the top level both texts stay "MAX", so neither the price nor the level may be written
    // over them here.
    if (costText && cal && count < maxCount) costText->content = cal->ChangeNumber(PriceAt(cost, count));
    // A barracks not built yet shows its level 0 from the start, in the player's word.
    if (count < maxCount) ShowLevel();
}

void BarrackItem::ShowLevel() {
    if (countText && mngLang) countText->content = mngLang->LevelText(count, true);
}

}  // namespace idlefront
