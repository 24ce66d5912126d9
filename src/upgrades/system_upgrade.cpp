/*
 * Sells one medal upgrade level by level and feeds its effect into the game. Apply raises `count`,
 * saves it and calls UpdateItemEffect; Start and the load end in the same call. That method brings
 * `count` into range, rewrites the texts and sets the item's factor in the war or in `main`, so a
 * changed `count` reaches the factors only once it has run.
 */
#include "upgrades/system_upgrade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "common/spend.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "war/war.h"

namespace idlefront {

static_assert(keys::systemUpgradeCount.info.count == kSystemUpgrades, "one saved level per medal upgrade");

namespace {

// Which element of the war's bonuses a battle item writes: attack, defence, both.
std::size_t BattleSlot(int itemNumber) { return itemNumber == 0 ? 0 : itemNumber == 1 ? 1 : 2; }

// Takes the part above 1: an effect of 1.25 comes in as 0.25 and is formatted from 25.
std::string Percent(double fraction) { return fmt::format("+{}%", FormatF(fraction * 100.0, 2)); }

}  // namespace

void SystemUpgrade::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void SystemUpgrade::Start() {
    LangInit();
    UpdateItemEffect();
}

void SystemUpgrade::OnDisable() {
    if (objEffect) objEffect->SetActive(false);
}

double SystemUpgrade::PriceAt(int level) const { return idlefront::PriceAt(cost, level); }

// A level the table does not reach counts as nothing bought.
float SystemUpgrade::EffectAt(int level) const {
    return level >= 0 && static_cast<std::size_t>(level) < effect.size() ? effect[static_cast<std::size_t>(level)]
                                                                         : 1.0f;
}

void SystemUpgrade::LangInit() {
    if (costText && mngLang) costText->font = mngLang->fontUsed;
    // At the top level the texts stay as UpdateItemEffect left them, since there is no next price.
    if (count >= 0 && count < maxCount) {
        if (costText && calculator) costText->content = calculator->ChangeNumber(PriceAt(count));
        if (countText && mngLang) countText->content = mngLang->LevelText(count);
    }
}

// Quotes a single level whatever number is asked for; a negative count is answered as locked
// before it can reach the price table.
Offer SystemUpgrade::Quote(int) const {
    if (count < 0) return {0.0, Currency::Medal, Offer::Why::Locked};
    return LevelOffer(1, PriceAt(count), Currency::Medal);
}

void SystemUpgrade::ButtonInteractable() { FollowQuote(purchasedButton); }

int SystemUpgrade::Apply(int) {
    // The gain shown is estimated on the income before the purchase.
    const double incomeBefore = main ? main->autoGold : 0.0;
    // Both levels are read before `count` moves. Going from 1.25 to 1.5 gives 0.25, and an idle
    // income of 1000 then shows + 250.
    const double gain = static_cast<double>(EffectAt(count + 1) - EffectAt(count));
    if (IsBattleItem(itemNumber)) {
        if (objEffect) {
            // Off and on again restarts the flash when the last purchase still shows it.
            objEffect->SetActive(false);
            objEffect->SetActive(true);
        }
    } else if (main) {
        main->EffectShowGold("+ " + FormatGeneral15(std::trunc(incomeBefore * gain)));
    }
    // Raised before the save and the refresh, which both read it.
    count += 1;
    if (PrefsStore* prefs = engine().prefs) keys::systemUpgradeCount.Set(*prefs, itemNumber, count);
    UpdateItemEffect();
    ButtonInteractable();
    return count;
}

void SystemUpgrade::LoadLevel(const PrefsStore& prefs, int& marker) {
    marker = itemNumber;
    count = LoadedLevel(keys::systemUpgradeCount, prefs);
    UpdateItemEffect();
}

void SystemUpgrade::UpdateItemEffect() {
    // A stored level beyond the table (a damaged save, or a table made shorter) reads as the
    // nearest level there is.
    if (count < 0 || count > maxCount) {
        // The inner max keeps the bounds in order, since std::clamp is undefined when the upper
        // one is below the lower.
        const int level = std::clamp(count, 0, std::max(maxCount, 0));
        engine().Log("Medal upgrade " + std::to_string(itemNumber) + ": level " + std::to_string(count) +
                     " is outside 0 to " + std::to_string(maxCount) + ", read as " + std::to_string(level));
        count = level;
    }
    const float value = EffectAt(count);
    if (effectText) effectText->content = Percent(static_cast<double>(value) - 1.0);
    if (count < maxCount) {
        fEffect = EffectAt(count + 1) - value;
        if (countText && mngLang) countText->content = mngLang->LevelText(count);
        if (costText && calculator) costText->content = calculator->ChangeNumber(PriceAt(count));
        if (increaseEffectText) increaseEffectText->content = Percent(static_cast<double>(fEffect));
    } else {
        fEffect = 0.0f;
        for (Text* t : {countText, costText, increaseEffectText})
            if (t) t->content = " MAX";
    }

    if (IsBattleItem(itemNumber)) {
        if (war) war->battleFactors.Set(factor::kMedalBattle[BattleSlot(itemNumber)], static_cast<double>(value));
    } else if (main && itemNumber >= 2 && itemNumber <= 6) {
        // Items 2 to 6 take elements 0 to 4 of the factor names.
        main->incomeFactors.Set(factor::kMedalEconomy[static_cast<std::size_t>(itemNumber - 2)], value);
    }
}

}  // namespace idlefront
