/*
 * Moves a hero into and out of an equipment slot and keeps four things in step: the slot's copied
 * factors, the store's sums, the saved slot code and the skill control. Filling goes through
 * UpdateEquipInfo, which calls Equip to copy the factors; emptying goes through UpdateUnequipInfo,
 * which calls Unequip to drop the copies. The store rebuilds its sums from these copies, so any
 * change to them must be followed by RecomputeSums.
 */
#include "heroes/equip_hero.h"

#include "common/save_keys.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "ui/popup_manager.h"

namespace idlefront {

void EquipHero::Start() { ShowIcon(); }

void EquipHero::ShowIcon() {
    if (!equipHeroImage) return;
    const bool filled = heroStore && heroCode >= 0 && static_cast<std::size_t>(heroCode) < heroStore->hero.size();
    equipHeroImage->SetActive(filled);
    if (filled && equipHeroImage->image)
        equipHeroImage->image->picture = heroStore->hero[static_cast<std::size_t>(heroCode)].heroIconSprite;
}

// Leaves nEquipIdx alone, so a caller that ran Unequip first must write the index again, as the
// store does when an equipped hero gains a level.
void EquipHero::Equip() {
    if (!heroStore || heroCode < 0 || static_cast<std::size_t>(heroCode) >= heroStore->hero.size()) return;
    const Hero& h = heroStore->hero[static_cast<std::size_t>(heroCode)];
    // What the slot counts is what it will take out again: the factors of this moment.
    countedKinds_ = h.heroAbilityCode;
    countedFactors_ = h.heroAbility;
    // A kind without a factor gets 1.0, which adds 1.0 - 1.0 = 0 to its sum.
    countedFactors_.resize(countedKinds_.size(), 1.0);
    heroStore->RecomputeSums();
    if (PrefsStore* prefs = engine().prefs) keys::equipHeroCode.Set(*prefs, itemNumber, heroCode);
    if (heroSkill) {
        heroSkill->heroCode = heroCode;
        heroSkill->UpdateEquipInfo();
    }
    heroStore->UpdateAbilityText();
}

void EquipHero::Unequip() {
    if (heroStore && heroCode >= 0 && static_cast<std::size_t>(heroCode) < heroStore->hero.size())
        heroStore->hero[static_cast<std::size_t>(heroCode)].nEquipIdx = -1;
    countedKinds_.clear();
    countedFactors_.clear();
    if (heroStore) heroStore->RecomputeSums();
}

void EquipHero::UpdateEquipInfo() {
    if (heroCode < 0) return;
    // A slot filled again (a retried load) first takes out what it counted, so nothing counts twice.
    if (!countedKinds_.empty()) Unequip();
    if (heroStore && static_cast<std::size_t>(heroCode) < heroStore->hero.size())
        heroStore->hero[static_cast<std::size_t>(heroCode)].nEquipIdx = itemNumber;
    ShowIcon();
    // Equip also makes the skill control read the hero's cool time, so it has to come before the
    // cool-down starts.
    Equip();
    // A freshly equipped hero's skill is not ready at once.
    if (heroSkill) heroSkill->StartCoolTime();
}

void EquipHero::UpdateUnequipInfo() {
    if (heroCode < 0) return;
    // Must run while heroCode still names the hero, because it resets that hero's nEquipIdx; after
    // the next line the hero could no longer be found.
    Unequip();
    heroCode = -1;
    ShowIcon();
    if (PrefsStore* prefs = engine().prefs) keys::equipHeroCode.Set(*prefs, itemNumber, -1);
    if (heroSkill) {
        // The skill ends with its undo before the control forgets its hero.
        if (heroSkill->Active()) heroSkill->StopSkill();
        heroSkill->StopCoolTime();
        heroSkill->heroCode = -1;
        heroSkill->UpdateEquipInfo();
    }
    if (heroStore) heroStore->UpdateAbilityText();
}

void EquipHero::SaveCode() {
    if (PrefsStore* prefs = engine().prefs) keys::equipHeroCode.Set(*prefs, itemNumber, heroCode);
}

void EquipHero::ClickButton() {
    if (heroCode < 0 || !heroStore) return;
    heroStore->heroCode = heroCode;
    heroStore->costType = cost_type::FromSlot;
    heroStore->OpenPurcahsePopUp();
}

void EquipHero::StartWar() {
    if (equipHeroButton && equipHeroButton->button) equipHeroButton->button->enabled = false;
    if (equipHeroText) equipHeroText->SetActive(true);
}

void EquipHero::EndWar() {
    if (equipHeroButton && equipHeroButton->button) equipHeroButton->button->enabled = true;
    if (equipHeroText) equipHeroText->SetActive(false);
}

}  // namespace idlefront
