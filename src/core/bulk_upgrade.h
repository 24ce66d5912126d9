#pragma once
// The purchase every gold upgrade shares: one level at a time, and, after three purchases in
// quick succession (each within 11 seconds of the one before), an offer of 10 and 20 levels at
// once that stays while the player keeps buying and goes 11 seconds after the last purchase.

#include <vector>

#include "common/persistent.h"
#include "core/shop_item.h"
#include "platform/routine.h"

namespace idlefront {

class Calculator;
class LanguageMng;
class Node;
class PrefsStore;
struct Text;
namespace keys {
class IntKeys;
}

class BulkUpgrade : public ShopItem, public Persistent {
public:
    Calculator* calculator = nullptr;
    LanguageMng* mngLang = nullptr;
    std::vector<double> cost;  // price of the next level, by the current level
    double effectPerLevel = 0.0;
    Text* countText = nullptr;
    Text* costText = nullptr;
    Text* effectText = nullptr;
    Text* increaseEffectText = nullptr;
    Node* purchasedButton = nullptr;
    Node* purchasedButton10 = nullptr;
    Node* purchasedButton20 = nullptr;
    double cost10 = 0.0;
    double cost20 = 0.0;
    Text* costText10 = nullptr;
    Text* costText20 = nullptr;
    int timeFlag = 0;   // single purchases in the current window
    int timer = 0;      // seconds left in the window or the offer
    int checkState = 0;  // 0 idle, 1 window running, 2 offer shown
    Node* objEffect = nullptr;

    void Created() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override { ButtonInteractable(); }
    std::vector<std::string_view> Unwired() const override {
        auto out = ShopItem::Unwired();
        for (std::string_view n : Missing({{"calculator", calculator}, {"mngLang", mngLang}})) out.push_back(n);
        return out;
    }

    // Option 1 is one level; 10 and 20 are the offer's, sold only while it is shown and only
    // to a balance strictly above their price.
    Offer Quote(int levels = 1) const override;
    void PurchasedItem_Gold();
    void PurchasedItem_Gold10();
    void PurchasedItem_Gold20();
    void ButtonInteractable();
    void LangInit();

    // Ends a running ×10/×20 offer and the window of purchases towards one: the player has left
    // the tab, and a new offer needs three fresh purchases.
    void EndOffer();

    // Applies the level: texts and the effect on the game.
    virtual void UpdateEffect() = 0;
    // Restores the level from the save and applies it (the load).
    void LoadLevel(const PrefsStore& prefs, int& marker);

    // The level is the upgrade's key; a new game applies its level 0 from the first moment,
    // whether or not its tab has been opened yet (a war upgrade at 0 is a factor of 1).
    void Load(const LoadPass& pass, int& marker) override { LoadLevel(pass.prefs, marker); }
    void Reset(Fresh fresh) override {
        if (fresh == Fresh::NewGame) UpdateEffect();
    }
    std::vector<keys::Entry> SavedKeys() const override { return {{&LevelKey().info, itemNumber}}; }
    void Tops(keys::Limits& tops) const override { tops.Most(LevelKey().info, itemNumber, maxCount); }

protected:
    virtual const keys::IntKeys& LevelKey() const = 0;
    int Apply(int levels) override;
    // The texts every upgrade shows below and at its top level.
    void LevelTexts();

private:
    void AfterPurchase();
    void CalculatePurchase1020();
    Routine CheckButtonTime();
    Routine ActivateButton();
    void ShowBulk(bool shown);
};

}  // namespace idlefront
