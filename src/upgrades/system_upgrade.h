#pragma once
// A medal upgrade: one of eight permanent items bought with the medals of the rebirths, which
// survive every rebirth. Items 0, 1 and 7 strengthen the army in battle (the war's
// `systemInducedPow`), items 2 to 6 multiply the idle income (`Main.systemEconomy`). Each item
// has its own table of effect values by level.

#include <vector>

#include "platform/component.h"

namespace idlefront {

class Calculator;
class LanguageMng;
class Main;
class Node;
class War;
struct Text;

inline constexpr int kSystemUpgrades = 8;

class SystemUpgrade : public Component {
public:
    War* war = nullptr;
    Main* main = nullptr;
    Calculator* calculator = nullptr;
    LanguageMng* mngLang = nullptr;
    std::vector<double> cost;   // medals for the next level, by the current level
    std::vector<float> effect;  // the effect at each level, level 0 to maxCount
    int count = 0;
    int itemNumber = 0;
    int maxCount = 0;
    Text* countText = nullptr;
    Text* costText = nullptr;
    Text* effectText = nullptr;
    Text* increaseEffectText = nullptr;
    Node* purchasedButton = nullptr;
    Node* objEffect = nullptr;  // the purchase flash of a battle item
    float fEffect = 0.0f;       // what the next level adds to the effect

    void Created() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override { ButtonInteractable(); }

    // Battle items write the war's bonuses; the others the income factors.
    static bool IsBattleItem(int itemNumber) { return itemNumber == 0 || itemNumber == 1 || itemNumber == 7; }

    bool CanBuy() const;
    void PurchasedItem_Medal();
    // Refreshes the texts and writes the effect of the current level into the game.
    void UpdateItemEffect();
    void ButtonInteractable();
    void LangInit();

private:
    double PriceAt(int level) const;
    float EffectAt(int level) const;
};

}  // namespace idlefront
