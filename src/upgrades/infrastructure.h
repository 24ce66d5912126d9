#pragma once
// One infrastructure panel of the building tab: a liberated region with its four items (roads,
// market, power plant, railway). Item i adds (i + 1) × 10 % of the region's economy to the idle
// income and costs (i + 1) times the region's base price; each is bought once. A region whose
// continent is complete pays five times, and so does its infrastructure.

#include <array>
#include <string>

#include "core/shop_item.h"
#include "platform/geometry.h"

namespace idlefront {

class Build;
class Calculator;
class LanguageMng;
class Map;
class Node;
struct Image;
struct Text;

inline constexpr int kInfraItems = 4;

// Its shop item sells the panel's four items, the option being the item.
class Infrastructure : public ShopItem {
public:
    Calculator* cal = nullptr;
    Map* map = nullptr;
    Build* build = nullptr;
    LanguageMng* mngLang = nullptr;
    std::array<Text*, kInfraItems> infraEffectText{};
    std::array<Text*, kInfraItems> infraCostText{};
    std::array<Image*, kInfraItems> infraCoin{};  // the coin beside a price; away once bought
    // Where a price stands in its button beside the coin; "MAX" has the whole button.
    RectLayout priceBesideCoin;
    std::array<double, kInfraItems> infraEffect{};
    std::array<double, kInfraItems> infraCost{};
    double minCost = 0.0;
    Image* infraCountry = nullptr;
    Text* infraCityText = nullptr;
    Text* infraCountryText = nullptr;
    Text* txtAll = nullptr;
    int region = 0;
    std::array<Node*, kInfraItems> purchasedButton{};
    std::string s_second;
    double douCount = 0.0;

    Infrastructure() { pressableWhenShort = true; }
    void Created() override;
    void Start() override;
    // Prices the player cannot pay yet are drawn in a warning colour; the buttons stay pressable.
    void FixedUpdate() override;
    std::vector<std::string_view> Unwired() const override {
        auto out = ShopItem::Unwired();
        for (std::string_view n : Missing({{"cal", cal}, {"map", map}, {"build", build}, {"mngLang", mngLang}}))
            out.push_back(n);
        return out;
    }

    // The country record of a region: two regions per country on earth, the space countries
    // by their ranges.
    static int CountryOfRegion(int region);
    // Whether the region's continent is complete, by the count of completed continents.
    static bool ContinentComplete(int region, int continentsComplete);

    bool Bought(int item) const;
    bool AllBought() const;
    Offer Quote(int item) const override;

    void UpdateItem();
    // The four buy buttons: 1 to 3 buy that item, anything else item 0.
    void ClickPurchasedInfra(int nIdx);
    // Buys every item still for sale, in item order, while the gold lasts; one gain shown.
    void PurchasedAllInOne();
    void PurchasedInfra(int item);
    // Relists the tab once the region has nothing left to buy.
    void CheckInfra();
    void CheckMinCost();
    void LangInit();

protected:
    // One purchase without the relisting, so buying all never spills into the region that
    // moves up into this panel.
    int Apply(int item) override;
    Shop Kind() const override { return Shop::Infrastructure; }

private:
    void ShowGain();
    void ShowBought(int item);
    void ShowForSale(int item);
    void ShowRegion();
    Node* PriceNode(int item) const;
    void ReadUnit();
};

}  // namespace idlefront
