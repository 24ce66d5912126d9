#include "production/soldier_and_weapon.h"

#include <string>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "platform/node.h"
#include "text/calculator.h"

namespace idlefront {

void SoldierAndWeapon::Start() {
    for (int i = 0; i < kPopulationSlots; ++i) DisplaySoldier(i);
    Relayout();
}

void SoldierAndWeapon::DisplaySoldier(int i) {
    if (i < 0 || i >= kPopulationSlots) return;
    const auto s = static_cast<std::size_t>(i);
    // A weapon's power is the factory row's figure and reads as that row writes it, ungrouped.
    if (soldierPowText[s])
        soldierPowText[s]->content = IsWeaponSlot(i) ? std::to_string(soldierPow[s]) : FormatN0(soldierPow[s]);
    if (soldierPopText[s] && calculator) soldierPopText[s]->content = calculator->ChangeNumber(soldierPop[s]);
}

void SoldierAndWeapon::ClickForStretch() {
    soldierGridOpen = !soldierGridOpen;
    Relayout();
}

void SoldierAndWeapon::ClickForStretch2() {
    weaponGridOpen = !weaponGridOpen;
    Relayout();
}

void SoldierAndWeapon::Relayout() {
    if (soldierGrid) soldierGrid->SetActive(soldierGridOpen);
    if (weaponGrid) weaponGrid->SetActive(weaponGridOpen);
    if (!content) return;
    float y = rosterTop;
    for (Node* n : {soldierHeader, soldierGrid, weaponHeader, weaponGrid}) {
        if (!n || !n->ActiveSelf()) continue;
        n->rect.pos.y = -y;
        y += n->rect.size.y;
    }
    content->rect.size.y = y;
    if (Node* list = content->Parent(); list && list->scroll) {
        list->scroll->contentHeight = y;
        const float visible = list->WorldBox().Height();
        if (list->scroll->offset > std::max(0.0f, y - visible)) list->scroll->offset = std::max(0.0f, y - visible);
    }
}

void SoldierAndWeapon::LoadPopulation(const PrefsStore& prefs, int& marker) {
    for (int m = 0; m < kPopulationSlots; ++m) {
        marker = m;
        soldierPop[static_cast<std::size_t>(m)] = keys::soldierPop.Get(prefs, m);
    }
}

}  // namespace idlefront
