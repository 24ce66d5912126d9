/*
 * Keeps the army's head counts and unit powers in step with the save, the roster texts and the
 * total shown by `main`. `Add` and `TakeAll` change a count, write its key, redraw that slot and
 * send `main` a freshly summed power; `SetPow` does the same for a unit's power but writes no key.
 * The load only copies the counts at its army step and draws them at its production step.
 */
#include "production/soldier_and_weapon.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/calculator.h"
#include "ui/section_stack.h"

namespace idlefront {

void SoldierAndWeapon::Start() {
    DisplaySoldier();
    Relayout();
}

void SoldierAndWeapon::DisplaySoldier() {
    for (int i = 0; i < kPopulationSlots; ++i) DisplaySoldier(i);
    if (main) main->SetPower(Power());
}

// Both factors become doubles before they are multiplied, since the product of two 32-bit values
// can pass the 32-bit top.
double SoldierAndWeapon::Power() const {
    double power = 0.0;
    for (std::size_t i = 0; i < soldierPop.size(); ++i)
        power += static_cast<double>(soldierPop[i]) * static_cast<double>(soldierPow[i]);
    return power;
}

std::int32_t SoldierAndWeapon::Add(int slot, long long soldiers) {
    if (slot < 0 || slot >= kPopulationSlots || soldiers < 1) return 0;
    const auto s = static_cast<std::size_t>(slot);
    // A negative count is treated as 0 here, so `room` never exceeds the 32-bit top and the
    // narrowing cast below stays exact.
    const long long room =
        static_cast<long long>(std::numeric_limits<std::int32_t>::max()) - std::max(soldierPop[s], 0);
    // With 2,147,483,600 held and 100 asked, `room` is 47: 47 join, the slot stands at its top and
    // the caller is told 47.
    const auto joined = static_cast<std::int32_t>(std::min(soldiers, room));
    soldierPop[s] += joined;
    if (PrefsStore* prefs = engine().prefs) keys::soldierPop.Set(*prefs, slot, soldierPop[s]);
    DisplaySoldier(slot);
    if (main) main->SetPower(Power());
    return joined;
}

std::int32_t SoldierAndWeapon::TakeAll(int slot) {
    if (slot < 0 || slot >= kPopulationSlots) return 0;
    const auto s = static_cast<std::size_t>(slot);
    // The count is read before the slot is cleared, because the caller gets it back as the return
    // value.
    const std::int32_t held = soldierPop[s];
    soldierPop[s] = 0;
    if (PrefsStore* prefs = engine().prefs) keys::soldierPop.Set(*prefs, slot, 0);
    DisplaySoldier(slot);
    if (main) main->SetPower(Power());
    return held;
}

void SoldierAndWeapon::SetPow(int slot, std::int32_t pow) {
    if (slot < 0 || slot >= kPopulationSlots) return;
    soldierPow[static_cast<std::size_t>(slot)] = pow;
    DisplaySoldier(slot);
    if (main) main->SetPower(Power());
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
    if (stack) stack->Invalidate();
}

void SoldierAndWeapon::LoadPopulation(const PrefsStore& prefs, int& marker) {
    for (int m = 0; m < kPopulationSlots; ++m) {
        marker = m;
        soldierPop[static_cast<std::size_t>(m)] = keys::soldierPop.Get(prefs, m);
    }
}


void SoldierAndWeapon::Load(const LoadPass& pass, int& marker) {
    if (pass.step == LoadStep::Army)
        LoadPopulation(pass.prefs, marker);
    else if (pass.step == LoadStep::Production)
        DisplaySoldier();
}

}  // namespace idlefront
