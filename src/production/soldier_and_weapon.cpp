#include "production/soldier_and_weapon.h"

#include "common/number_format.h"
#include "common/save_keys.h"
#include "platform/node.h"
#include "text/calculator.h"
#include "ui/section_stack.h"

namespace idlefront {

void SoldierAndWeapon::Start() {
    for (int i = 0; i < kPopulationSlots; ++i) DisplaySoldier(i);
    Relayout();
}

void SoldierAndWeapon::DisplaySoldier(int i) {
    if (i < 0 || i >= kPopulationSlots) return;
    const auto s = static_cast<std::size_t>(i);
    if (soldierPowText[s]) soldierPowText[s]->content = FormatN0(soldierPow[s]);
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
    if (stack) stack->Invalidate();
}

void SoldierAndWeapon::LoadPopulation(const PrefsStore& prefs, int& marker) {
    for (int m = 0; m < kPopulationSlots; ++m) {
        marker = m;
        soldierPop[static_cast<std::size_t>(m)] = keys::soldierPop.Get(prefs, m);
    }
}

}  // namespace idlefront
