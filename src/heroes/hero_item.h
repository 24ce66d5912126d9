#pragma once
// A card of the hero shop, which sells one level of its hero once, and an entry of the list of
// all heroes.

#include "platform/component.h"

namespace idlefront {

class Calculator;
class HeroStore;
class Main;
class Node;
class PrefsStore;
struct Figure;
struct Image;
struct Text;

class HeroItem : public Component {
public:
    Main* main = nullptr;
    HeroStore* heroStore = nullptr;
    Calculator* cal = nullptr;
    bool soldOut = false;
    Figure* aniHero = nullptr;
    Node* purchasedHero_DiaButton = nullptr;
    Node* purchasedHero_MedalButton = nullptr;
    Text* heroLevelText = nullptr;
    Image* heroGrade = nullptr;
    Text* heroNameText = nullptr;
    Text* heroDescriptionText = nullptr;
    Text* heroPrice_Dia = nullptr;
    Text* heroPrice_Medal = nullptr;
    Node* DiaSoldOutText = nullptr;
    Node* MedalSoldOutText = nullptr;
    Node* soldOutMark = nullptr;  // the stamp across a sold card
    int heroCode = 0;
    int itemNumber = 0;
    int skillCode = 0;
    Node* objGet = nullptr;
    Node* objLvUP = nullptr;
    Node* objGradeS = nullptr;
    Node* objGradeA = nullptr;

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"main", main}, {"heroStore", heroStore}, {"cal", cal}});
    }
    void OnDisable() override;
    // The buttons follow the purses.
    void FixedUpdate() override;

    void PurchasedHero_Dia();
    void PurchasedHero_Medal();
    void UpdateData();
    // The card shown again in the active language, its keys left as they are.
    void Show();
    // The card as the save has it (its code is checked by the load before).
    void LoadCard(const PrefsStore& prefs, int& marker);

private:
    void FollowPurses();
};

class OwnHero : public Component {
public:
    HeroStore* heroStore = nullptr;
    Node* ownHeroButton = nullptr;
    int heroCode = 0;

    std::vector<std::string_view> Unwired() const override { return Missing({{"heroStore", heroStore}}); }
    void ClickOnButton();
};

}  // namespace idlefront
