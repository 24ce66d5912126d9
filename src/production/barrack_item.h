#pragma once
// The shop item of one barracks: its first level builds the barracks and starts its training,
// each further level adds one soldier to every batch.

#include <vector>

#include "platform/component.h"

namespace idlefront {

class Barracks;
class Calculator;
class LanguageMng;
class Main;
class Node;
struct Text;

class BarrackItem : public Component {
public:
    Main* main = nullptr;
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    Barracks* bar = nullptr;
    Node* barracks = nullptr;  // the barracks on the base; hidden while not built
    int count = 0;
    int maxCount = 0;
    std::vector<double> cost;  // gold for the next level, by the current level
    int itemNumber = 0;
    Node* purchasedButton = nullptr;
    Text* costText = nullptr;
    Text* countText = nullptr;

    void Created() override;
    void Start() override;
    void FixedUpdate() override { InteractableButton_Barracks(); }

    bool CanBuy() const;
    void PurchasedBarracks();
    void UpdateEffect();
    void InteractableButton_Barracks();
    void LangInit();
};

}  // namespace idlefront
