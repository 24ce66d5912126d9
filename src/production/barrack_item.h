#pragma once
// The shop item of one barracks: its first level builds the barracks and starts its training,
// each further level adds one soldier to every batch.

#include <vector>

#include "common/persistent.h"
#include "core/shop_item.h"

namespace idlefront {

class Barracks;
class Calculator;
class LanguageMng;
class Node;
class PrefsStore;
struct Text;

class BarrackItem : public ShopItem, public Persistent {
public:
    Calculator* cal = nullptr;
    LanguageMng* mngLang = nullptr;
    Barracks* bar = nullptr;
    Node* barracks = nullptr;  // the barracks on the base; hidden while not built
    std::vector<double> cost;  // gold for the next level, by the current level
    Node* purchasedButton = nullptr;
    Text* costText = nullptr;
    Text* countText = nullptr;

    void Created() override;
    void Start() override;
    void FixedUpdate() override { InteractableButton_Barracks(); }
    std::vector<std::string_view> Unwired() const override {
        auto out = ShopItem::Unwired();
        for (std::string_view n : Missing({{"cal", cal}, {"mngLang", mngLang}, {"bar", bar}})) out.push_back(n);
        return out;
    }

    Offer Quote(int levels = 1) const override;
    void PurchasedBarracks() { Buy(); }
    void UpdateEffect();
    void InteractableButton_Barracks();
    void LangInit();
    // Restores the level from the save and shows it (the load).
    void LoadLevel(const PrefsStore& prefs, int& marker);

    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Levels, 1}}; }
    void Load(const LoadPass& pass, int& marker) override { LoadLevel(pass.prefs, marker); }
    std::vector<keys::Entry> SavedKeys() const override { return {{&keys::barrackItemCount.info, itemNumber}}; }
    void Tops(keys::Limits& tops) const override { tops.Most(keys::barrackItemCount.info, itemNumber, maxCount); }

protected:
    int Apply(int levels) override;
    Shop Kind() const override { return Shop::Barracks; }

private:
    void ShowLevel();
};

}  // namespace idlefront
