#include "production/soldier_and_weapon.h"

#include "common/save_keys.h"

namespace idlefront {

void SoldierAndWeapon::LoadPopulation(const PrefsStore& prefs, int& marker) {
    for (int m = 0; m < kPopulationSlots; ++m) {
        marker = m;
        soldierPop[static_cast<std::size_t>(m)] = keys::soldierPop.Get(prefs, m);
    }
}

}  // namespace idlefront
