#pragma once
// A medal upgrade: one of eight permanent items bought with the medals of the rebirths, which
// survive every rebirth. Items 0, 1 and 7 strengthen the army in battle (their factor in the war's
// battle factors, read as `systemInducedPow`), items 2 to 6 multiply the idle income (their factor
// in `Main.incomeFactors`, read as `systemEconomy`). Each item has its own table of effect values
// by level.

#include <vector>

#include "common/persistent.h"
#include "core/shop_item.h"

namespace idlefront {

class Calculator;
class LanguageMng;
class Node;
class PrefsStore;
class War;
struct Text;

inline constexpr int kSystemUpgrades = 8;

class SystemUpgrade : public ShopItem, public Persistent {
public:
    War* war = nullptr;
    Calculator* calculator = nullptr;
    LanguageMng* mngLang = nullptr;
    std::vector<double> cost;   // medals for the next level, by the current level
    std::vector<float> effect;  // the effect at each level, level 0 to maxCount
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
    std::vector<std::string_view> Unwired() const override {
        auto out = ShopItem::Unwired();
        for (std::string_view n : Missing({{"war", war}, {"calculator", calculator}, {"mngLang", mngLang}})) out.push_back(n);
        return out;
    }

    // Battle items write the war's bonuses; the others the income factors.
    static bool IsBattleItem(int itemNumber) { return itemNumber == 0 || itemNumber == 1 || itemNumber == 7; }

    Offer Quote(int levels = 1) const override;
    void PurchasedItem_Medal() { Buy(); }
    // Refreshes the texts and writes the effect of the current level into the game.
    void UpdateItemEffect();
    void ButtonInteractable();
    void LangInit();
    // Restores the level from the save and applies its effect (the load).
    void LoadLevel(const PrefsStore& prefs, int& marker);

    // Its level in the save; a new game applies level 0 (the economy factors of `Main`) at once.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Army, 1}}; }
    void Load(const LoadPass& pass, int& marker) override { LoadLevel(pass.prefs, marker); }
    void Reset(Fresh fresh) override {
        if (fresh == Fresh::NewGame) UpdateItemEffect();
    }
    std::vector<keys::Entry> SavedKeys() const override {
        return {{&keys::systemUpgradeCount.info, itemNumber}};
    }
    void Tops(keys::Limits& tops) const override { tops.Most(keys::systemUpgradeCount.info, itemNumber, maxCount); }

protected:
    int Apply(int levels) override;
    Shop Kind() const override { return Shop::MedalUpgrade; }

private:
    double PriceAt(int level) const;
    float EffectAt(int level) const;
};

}  // namespace idlefront
