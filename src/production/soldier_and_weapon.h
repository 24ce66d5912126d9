#pragma once
// The army's 21 population slots: eighteen soldier ranks and three weapons (slots 14, 18, 20).

#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/ui.h"

namespace idlefront {

class PrefsStore;

inline constexpr int kPopulationSlots = 21;

class SoldierAndWeapon : public Component {
public:
    std::array<std::int32_t, kPopulationSlots> soldierPop{};
    std::array<std::int32_t, kPopulationSlots> soldierPow{};
    std::array<Text*, kPopulationSlots> soldierPopText{};

    // Restoring the army from the save (the load); `marker` follows the slot being read.
    void LoadPopulation(const PrefsStore& prefs, int& marker);
};

}  // namespace idlefront
