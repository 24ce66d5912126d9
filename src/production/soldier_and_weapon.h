#pragma once
// The army's 21 population slots: eighteen soldier ranks and three weapons (slots 14, 18, 20),
// with the roster list that shows them in two sections, soldiers and weapons, each of which
// folds away under its header.

#include <array>
#include <cstdint>

#include "common/persistent.h"
#include "platform/component.h"
#include "platform/ui.h"

namespace idlefront {

class Calculator;
class Main;
class Node;
class PrefsStore;
class SectionStack;

inline constexpr int kPopulationSlots = 21;

// Weapons are counted in three slots; every other slot is a soldier rank.
constexpr bool IsWeaponSlot(int slot) { return slot == 14 || slot == 18 || slot == 20; }
// The rank of a soldier slot: its number with the weapon slots left out (slot 19 is rank 17).
constexpr int RankOfSlot(int slot) { return slot < 14 ? slot : slot < 18 ? slot - 1 : slot - 2; }

// The one owner of the population and of the army's power: everything that trains, delivers,
// sends or brings back soldiers goes through `Add` and `TakeAll`, and the power shown is always
// the sum over the slots.
class SoldierAndWeapon : public Component, public Persistent {
public:
    Calculator* calculator = nullptr;
    Main* main = nullptr;  // shows the power
    std::array<std::int32_t, kPopulationSlots> soldierPop{};
    std::array<std::int32_t, kPopulationSlots> soldierPow{};
    std::array<Text*, kPopulationSlots> soldierPopText{};
    std::array<Text*, kPopulationSlots> soldierPowText{};
    Node* soldierGrid = nullptr;
    Node* weaponGrid = nullptr;
    bool soldierGridOpen = true;
    bool weaponGridOpen = true;
    Node* soldierHeader = nullptr;
    Node* weaponHeader = nullptr;
    SectionStack* stack = nullptr;  // the list the two sections stand in, which folds them as they say

    void Start() override;
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"calculator", calculator}, {"main", main}});
    }
    // The cells of slot i: power per unit and population.
    void DisplaySoldier(int i);
    // Every row, and the army's power.
    void DisplaySoldier();

    // Adds to slot `slot`, stopping at the 32-bit top; writes its key, refreshes its row and the
    // power. Returns how many joined (fewer than asked at the top, none for a count below 1).
    std::int32_t Add(int slot, long long soldiers);
    // Empties slot `slot` (its key too) and returns what it held.
    std::int32_t TakeAll(int slot);
    // The power of one unit of slot `slot`; the army's power follows.
    void SetPow(int slot, std::int32_t pow);
    // The army's power: every slot's population times its power per unit.
    double Power() const;
    void ClickForStretch();
    void ClickForStretch2();
    // The sections opened or folded: the list lays itself out again.
    void Relayout();

    // Restoring the army from the save (the load); `marker` follows the slot being read.
    void LoadPopulation(const PrefsStore& prefs, int& marker);

    // The population loads with the army; its texts and the power are shown again once the
    // factories have delivered what they owe.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Army, 2}, {LoadStep::Production, 1}}; }
    void Load(const LoadPass& pass, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override { return EveryIndex(keys::soldierPop.info); }
};

}  // namespace idlefront
