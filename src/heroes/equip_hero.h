#pragma once
// One of the four equipment slots. Only equipped heroes count: a slot adds its hero's abilities
// to the hero shop's sums and hands the hero to its skill control. Locked while a war runs.

#include <vector>

#include "platform/component.h"

namespace idlefront {

class HeroSkill;
class HeroStore;
class Node;
struct Image;

class EquipHero : public Component {
public:
    HeroStore* heroStore = nullptr;
    HeroSkill* heroSkill = nullptr;
    Node* equipHeroButton = nullptr;
    Node* equipHeroText = nullptr;  // the label on the slot during a war
    Node* equipHeroImage = nullptr;
    int itemNumber = 0;
    int heroCode = -1;

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"heroStore", heroStore}, {"heroSkill", heroSkill}});
    }
    void Start() override;

    void Equip();
    void Unequip();
    void UpdateEquipInfo();
    void UpdateUnequipInfo();
    void ClickButton();
    void StartWar();
    void EndWar();
    // Writes the slot's hero (or −1) again, over a stored value the load could not use.
    void SaveCode();

    // The factors this slot has put into the sums, with their kinds (empty: nothing counted).
    const std::vector<int>& CountedKinds() const { return countedKinds_; }
    const std::vector<double>& CountedFactors() const { return countedFactors_; }

private:
    void ShowIcon();
    std::vector<int> countedKinds_;
    std::vector<double> countedFactors_;
};

}  // namespace idlefront
