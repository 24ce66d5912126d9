/*
 * Runs one region's panel: what its items cost, what they add to the income, and buying them.
 * UpdateItem works out prices and gains from the map for the region set by Build, and each item is
 * then shown as bought or for sale. Apply records a purchase and adds the rise in income to
 * douCount, which ShowGain reports once the press is done. When the region is sold out, Build
 * lists the regions again and may give this panel another one.
 */
#include "upgrades/infrastructure.h"

#include <cmath>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "common/spend.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "upgrades/build.h"
#include "war/map.h"

namespace idlefront {

namespace {

constexpr int kTextBuyAll = 405;
constexpr int kTextSecond = 223;
constexpr int kFirstSpaceRegion = 104;
constexpr const char* kMax = "MAX";
// A price out of reach: a soft brick that still reads on the olive button.
constexpr Color kShortOfGold = Color::Hex(0xffb4a2);
constexpr Color kAffordable = Color::Hex(0xffffff);

// Gains under ten keep their tenths: the first regions' items add fractions of a coin a second,
// and a whole-number text would read as "+ 0".
bool KeepsTenths(double gain) { return gain < 10.0; }
// Cuts instead of rounding, so 1.29 gives 1.2. The small addition rescues values a hair under a
// tenth: 0.7999999999999999 gives 0.8, not 0.7.
std::string Tenths(double gain) { return FormatGeneral15(std::trunc(gain * 10.0 + 1e-9) / 10.0); }

// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10; a three-byte
// character counts once.
std::size_t CodepointCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Two neighbouring buttons share a country: 6 and 7 both give 3.
int Infrastructure::CountryOfRegion(int r) { return Map::CountryOf(Map::ContinentOf(r), Map::ButtonOf(r) / 2); }

bool Infrastructure::ContinentComplete(int r, int continentsComplete) {
    // Past the polar continent's eight regions the sixteen-region count shifts by half a continent.
    const int c = continentsComplete >= 7 ? (r + 8) / 16 : r / 16;
    // With 7 complete, region 103 gives 111 / 16 = 6 and is covered, while region 104 gives 7 and
    // is not.
    return c < continentsComplete;
}

void Infrastructure::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void Infrastructure::Start() {
    LangInit();
    UpdateItem();
}

bool Infrastructure::Bought(int item) const {
    // Without a map, or out of range, an item counts as bought, so it is not put up for sale.
    if (!map || item < 0 || item >= kInfraItems || region < 0 || region >= kRegionCount) return true;
    return map->infrastructure[static_cast<std::size_t>(region * kInfrastructurePerRegion + item)];
}

bool Infrastructure::AllBought() const {
    for (int i = 0; i < kInfraItems; ++i)
        if (!Bought(i)) return false;
    return true;
}

Offer Infrastructure::Quote(int item) const {
    // The range is checked before the price is read, as `item` indexes infraCost directly.
    if (item < 0 || item >= kInfraItems || !map) return {0.0, Currency::Gold, Offer::Why::NoOffer};
    const double price = infraCost[static_cast<std::size_t>(item)];
    if (Bought(item)) return {price, Currency::Gold, Offer::Why::AtMax};
    return PriceOffer(price, Currency::Gold);
}

void Infrastructure::FixedUpdate() {
    for (int i = 0; i < kInfraItems; ++i) {
        Text* t = infraCostText[static_cast<std::size_t>(i)];
        // Bought items take the affordable colour, so their MAX is not tinted like a price out of
        // reach.
        if (t) t->color = Bought(i) || CanBuy(i) ? kAffordable : kShortOfGold;
    }
}

void Infrastructure::ReadUnit() {
    if (!mngLang) return;
    const std::string& word = mngLang->GetText(kTextSecond);
    // A one-character unit stays on the gain's line; a longer word moves to a line of its own.
    s_second = CodepointCount(word) > 1 ? "\n" + word : word;
}

void Infrastructure::UpdateItem() {
    if (!map || region < 0 || region >= kRegionCount) return;
    // Build can call this before Start has read the unit.
    if (s_second.empty()) ReadUnit();
    const Region& r = map->region[static_cast<std::size_t>(region)];
    const double base = map->infraCost[static_cast<std::size_t>(region)];
    for (int i = 0; i < kInfraItems; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A bought item keeps whatever infraCost held before, perhaps from another region, so
        // check Bought before relying on that price, as CheckMinCost does.
        if (Bought(i)) {
            ShowBought(i);
            continue;
        }
        // Prices and gains rise in equal steps: a base of 500 gives 500, 1000, 1500, and an
        // economy of 20 gives 2, 4, 6.
        infraCost[at] = base * static_cast<double>(i + 1);
        infraEffect[at] = r.economy * 0.1 * static_cast<double>(i + 1);
        ShowForSale(i);
    }
    ShowRegion();
}

Node* Infrastructure::PriceNode(int item) const {
    Node* b = purchasedButton[static_cast<std::size_t>(item)];
    return b ? b->Child("Label") : nullptr;
}

void Infrastructure::ShowBought(int item) {
    const auto at = static_cast<std::size_t>(item);
    if (infraEffectText[at]) infraEffectText[at]->content = kMax;
    if (infraCostText[at]) infraCostText[at]->content = kMax;
    // The coin turns transparent and the label takes the whole button, which centres MAX.
    // ShowForSale undoes both, because a panel can move on to a region with items left.
    if (infraCoin[at]) infraCoin[at]->color.a = 0;
    if (Node* price = PriceNode(item)) price->rect = RectLayout::Fill(10.0f);
    if (Node* b = purchasedButton[at]; b && b->button) b->button->enabled = false;
}

void Infrastructure::ShowForSale(int item) {
    const auto at = static_cast<std::size_t>(item);
    if (cal) {
        const double gain = infraEffect[at];
        if (infraEffectText[at])
            infraEffectText[at]->content =
                "+ " + (KeepsTenths(gain) ? Tenths(gain) : cal->ChangeNumber(gain)) + "/" + s_second;
        if (infraCostText[at]) infraCostText[at]->content = cal->ChangeNumber(infraCost[at]);
    }
    if (infraCoin[at]) infraCoin[at]->color.a = 255;
    if (Node* price = PriceNode(item)) price->rect = priceBesideCoin;
    if (Node* b = purchasedButton[at]; b && b->button) b->button->enabled = ButtonOpen(item);
}

void Infrastructure::ShowRegion() {
    if (!map || region < 0 || region >= kRegionCount) return;
    const Country& c = map->country[static_cast<std::size_t>(CountryOfRegion(region))];
    if (infraCountry) infraCountry->picture = region < kFirstSpaceRegion ? c.flag : c.land;
    if (infraCityText) infraCityText->content = map->region[static_cast<std::size_t>(region)].regionName;
    if (infraCountryText) infraCountryText->content = c.countryName;
}

int Infrastructure::Apply(int item) {
    // Needs map and main set and a valid region. The item is recorded before the income is
    // recalculated, so that the new total can include it.
    map->SetInfrastructure(region * kInfrastructurePerRegion + item, true);
    // The gain is what the income makes of the item: five times on a complete continent.
    const double before = main->autoGold_Base;
    main->AutoGoldCalculator_Base();
    main->AutoGoldCalculator_SystemHero();
    // Added up, not assigned, so buying several items in one press reports a single sum.
    douCount += main->autoGold_Base - before;
    ShowBought(item);
    return item;
}

void Infrastructure::PurchasedInfra(int item) {
    if (Buy(item)) CheckInfra();
}

void Infrastructure::ShowGain() {
    // A press that bought nothing leaves douCount at 0 and shows no text.
    if (douCount <= 0.0 || !main) return;
    // A gain of 9.96 shows as 9.9, and 12.7 as 12.
    main->EffectShowGold("+ " + (KeepsTenths(douCount) ? Tenths(douCount) : FormatGeneral15(std::trunc(douCount))));
}

void Infrastructure::ClickPurchasedInfra(int nIdx) {
    // Cleared on each press, so the text covers this purchase alone.
    douCount = 0.0;
    // An index outside 1 to 3 buys item 0.
    PurchasedInfra(nIdx >= 1 && nIdx <= 3 ? nIdx : 0);
    ShowGain();
}

void Infrastructure::PurchasedAllInOne() {
    douCount = 0.0;
    bool any = false;
    // Buy stands left of the ||, so it is tried for each item left even after one has succeeded.
    for (int i = 0; i < kInfraItems; ++i)
        if (!Bought(i)) any = Buy(i) || any;
    // Checked once, after the loop: CheckInfra can move the panel to another region, and the
    // remaining turns would then buy there.
    if (any) CheckInfra();
    ShowGain();
}

void Infrastructure::CheckInfra() {
    // This may change `region` and the prices, so the lowest price is worked out afterwards.
    if (AllBought() && build) build->AddInfrastructure();
    CheckMinCost();
}

void Infrastructure::CheckMinCost() {
    minCost = 0.0;
    // minCost starts at 0, which no real price would undercut, so the first unbought item is taken
    // as it is. With everything bought it stays 0.
    bool first = true;
    for (int i = 0; i < kInfraItems; ++i) {
        if (Bought(i)) continue;
        const double price = infraCost[static_cast<std::size_t>(i)];
        if (first || price < minCost) minCost = price;
        first = false;
    }
}

void Infrastructure::LangInit() {
    // The unit is read first, because ShowForSale below writes it into the gain texts.
    ReadUnit();
    if (mngLang) {
        const bool bold = mngLang->IsArial();
        for (Text* t : {infraCityText, txtAll}) {
            if (!t) continue;
            t->font = mngLang->fontUsed;
            t->bold = bold;
        }
        if (infraCountryText) infraCountryText->font = mngLang->fontUsed;
        for (std::size_t i = 0; i < kInfraItems; ++i)
            for (Text* t : {infraEffectText[i], infraCostText[i]})
                if (t) t->font = mngLang->fontUsed;
        if (txtAll) txtAll->content = mngLang->GetText(kTextBuyAll);
    }
    ShowRegion();
    // Bought items are passed over; their MAX is the same in every language.
    for (int i = 0; i < kInfraItems; ++i)
        if (!Bought(i)) ShowForSale(i);
}

}  // namespace idlefront
