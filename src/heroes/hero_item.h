#pragma once
// A card of the hero shop, which sells one level of its hero once, for diamonds or for medals;
// the shop's renewal for a diamond; and an entry of the list of all heroes.

#include "core/shop_item.h"
#include "platform/component.h"

namespace idlefront {

class Calculator;
class HeroStore;
class Node;
class PrefsStore;
struct Figure;
struct Image;
struct Hero;
struct Text;

// A card's options are the prices its buttons ask: `cost_type::Diamonds` (the default) and
// `cost_type::Medals`. `itemNumber` is the card (0 to 2).
class HeroItem : public ShopItem {
public:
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
    int skillCode = 0;
    Node* objGet = nullptr;
    Node* objLvUP = nullptr;
    Node* objGradeS = nullptr;
    Node* objGradeA = nullptr;

    std::vector<std::string_view> Unwired() const override;
    void OnDisable() override;
    // The buttons follow their quotes.
    void FixedUpdate() override;

    // The next level of the card's hero, once, at the price `option` names: sold out and at the
    // top level there is nothing left to buy.
    Offer Quote(int option = 1) const override;
    // The card's buttons: the purchase popup for the price they show, whose accept buys.
    void PurchasedHero_Dia();
    void PurchasedHero_Medal();
    void UpdateData();
    // The card shown again in the active language, its keys left as they are.
    void Show();
    // The card as the save has it (its code is checked by the load before).
    void LoadCard(const PrefsStore& prefs, int& marker);

protected:
    // The hero store raises the hero's level, equips it anew and sells the card out.
    int Apply(int option) override;
    Shop Kind() const override { return Shop::HeroLevel; }

private:
    const Hero* OfferedHero() const;
    void FollowQuotes();
};

// The hero shop's paid renewal: a diamond draws the three cards again.
class PaidRenewal : public ShopItem {
public:
    static constexpr int kPrice = 1;
    HeroStore* heroStore = nullptr;
    Node* button = nullptr;

    std::vector<std::string_view> Unwired() const override;
    void FixedUpdate() override { FollowQuote(button); }
    Offer Quote(int = 1) const override { return PriceOffer(kPrice, Currency::Diamond); }

protected:
    int Apply(int option) override;
    Shop Kind() const override { return Shop::HeroRenewal; }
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
