/*
 * Writes an upgrade's effect texts from its level `count` and passes that level on: item 0 has the
 * barracks and additional factories recompute themselves, while the other item sets each barracks'
 * rate here.
 */
#include "production/item_upgrade_barracks.h"

#include <fmt/format.h>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "platform/ui.h"
#include "production/barracks.h"
#include "production/factory.h"

namespace idlefront {

void ItemUpgradeBarracks::UpdateItemEffect() {
    if (itemNumber == 0) {
        if (effectText) effectText->content = fmt::format("+{}%", FormatGeneral15(count * 0.5));
        if (increaseEffectText) increaseEffectText->content = "+0.5%";
        for (Barracks* b : bar)
            if (b) b->UpdateItemEffect();
        for (FactoryAdd* f : factoryAdd)
            if (f) f->UpdateItemEffect();
    } else {
        // The second figure is that of the academy, whose line has three grades.
        if (effectText)
            effectText->content = fmt::format("+{}/{}%", FormatGeneral15(count * 0.25), FormatGeneral15(count * 0.33));
        if (increaseEffectText) increaseEffectText->content = "+0.25/0.33%";
        // The product starts from `baseRate`, so calling this again never compounds: at level 10
        // the rate is ten times the base, and at level 0 it is zero.
        for (Barracks* b : bar)
            if (b) b->rate = b->baseRate * static_cast<float>(count);
    }
    LevelTexts();
}

const keys::IntKeys& ItemUpgradeBarracks::LevelKey() const { return keys::iubCount; }

}  // namespace idlefront
