/*
 * Turns a war upgrade's level into its texts and into one entry of the war's battle factors, which
 * UpdateEffect sets from the result of Effect.
 */
#include "upgrades/item_upgrade.h"

#include <fmt/format.h>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "platform/ui.h"
#include "war/war.h"

namespace idlefront {

double ItemUpgrade::Effect(int itemNumber, double effectPerLevel, int count) {
    if (itemNumber == 5 || itemNumber == 6) return effectPerLevel * count;
    double factor = 1.0;
    if (count >= 1) {
        int left = count;
        // The last block, even a full one, is left to the line after the loop: at 0.01 a level,
        // 250 levels give 2 × 2 × 1.5 = 6.
        while (left > 100) {
            factor *= 1.0 + 100.0 * effectPerLevel;
            left -= 100;
        }
        factor *= 1.0 + effectPerLevel * left;
    }
    return factor;
}

void ItemUpgrade::UpdateEffect() {
    if (count < maxCount && increaseEffectText) increaseEffectText->content = fmt::format("+{}%", FormatGeneral15(effectPerLevel * 100));
    LevelTexts();
    // The sum of the levels, even where they compound: what the player reads is what he bought.
    if (effectText) effectText->content = fmt::format("+{}%", FormatGeneral15(effectPerLevel * count * 100));
    if (war && itemNumber >= 0 && itemNumber < kItemUpgrades) {
        const auto item = static_cast<std::size_t>(itemNumber);
        const double effect = Effect(itemNumber, effectPerLevel, count);
        // An item that heals losses stores the share still lost: an effect of 0.2 becomes 0.8.
        war->battleFactors.Set(factor::kWarUpgrade[item], factor::HealsLosses(item) ? 1.0 - effect : effect);
    }
}

const keys::IntKeys& ItemUpgrade::LevelKey() const { return keys::itemUpgradeCount; }

}  // namespace idlefront
