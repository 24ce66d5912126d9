#include "production/barrack_item.h"

#include "common/save_keys.h"
#include "common/spend.h"
#include "core/main.h"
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

bool BarrackItem::CanBuy() const { return main && count < maxCount && CanAfford(main->gold, PriceAt(cost, count)); }

void BarrackItem::InteractableButton_Barracks() {
    if (purchasedButton && purchasedButton->button) purchasedButton->button->enabled = CanBuy();
}

void BarrackItem::PurchasedBarracks() {
    if (count >= maxCount || !main || !main->SpendGold(PriceAt(cost, count))) return;
    count += 1;
    if (PrefsStore* prefs = engine().prefs) keys::barrackItemCount.Set(*prefs, itemNumber, count);
    UpdateEffect();
    if (main->goldDisplay && cal) main->goldDisplay->content = cal->ChangeNumber(main->gold);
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
        if (countText) countText->content = " Lv. " + std::to_string(count);
    } else {
        if (hidden) {
            barracks->SetActive(true);
            if (bar) bar->StartTraining();
        }
        if (costText) costText->content = "MAX";
        if (countText) countText->content = "MAX";
    }
    if (bar) bar->count = count;
}

void BarrackItem::LangInit() {
    if (costText && mngLang) costText->font = mngLang->fontUsed;
    if (costText && cal && count < maxCount) costText->content = cal->ChangeNumber(PriceAt(cost, count));
}

}  // namespace idlefront
