// The war-upgrade tab: the thirteen war upgrades and the two barracks upgrades, each with its
// level, its total effect, the effect of the next level, the price and, after three quick
// purchases, the offer of 10 and 20 levels at once.

#include "common/balance.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/floating_gain.h"
#include "ui/section_stack.h"
#include "ui/ui_kit.h"
#include "upgrades/item_upgrade.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr ListBuilder::Layout kUpgradeRows{.rowHeight = kRowHeight, .spacing = kRowGap};
// The battle quantity each war upgrade raises: attack power, accuracy, attack speed, defence,
// stamina, healing.
constexpr int kQuantity[kItemUpgrades] = {194, 195, 196, 197, 198, 199, 199, 194, 195, 196, 194, 195, 196};

// A button of the upgrade row's right end: what it buys on top (the coin, "x10"), the price
// below, so that three of them stand side by side in full touch height.
constexpr float kButtonTop = 14.0f;
constexpr float kButtonHeight = 88.0f;

void StackButtonLabel(Node& button) {
    button.Child("Label")->rect = RectLayout::At({0.5f, 0.0f}, {0.0f, 8.0f}, {button.rect.size.x - 12.0f, 30.0f}, {0.5f, 0.0f});
}

// An upgrade row: a shop row with the upgrade's lines, the 10 and 20 offers and the "+" that
// flashes over the price at each purchase. The offers take the room left of the price, where no
// line of the row is: while they show, the level, the effect and the next level stay readable.
void MakeUpgradeRow(Node& row, LanguageMng& lang, const std::string& icon, int nameText, int quantityText) {
    MakeShopRow(row, icon);
    Localise(lang, *row.Child("Name"), nameText, true);
    AddUpgradeTexts(row, lang, quantityText);

    Node& buy = *row.Child("Buy");
    buy.rect = RectLayout::At({1.0f, 1.0f}, {-12.0f, -kButtonTop}, {96.0f, kButtonHeight}, {1.0f, 1.0f});
    buy.Child("Coin")->rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -24.0f}, {32.0f, 32.0f});
    StackButtonLabel(buy);

    auto bulk = [&](const char* name, float right, int labelId) {
        Node& b = TextButton(row, name, RectLayout::At({1.0f, 1.0f}, {-right, -kButtonTop}, {80.0f, kButtonHeight}, {1.0f, 1.0f}),
                             "", role::Confirm, {}, 22);
        Node& tag = Label(b, "Times", RectLayout::At({0.5f, 1.0f}, {0.0f, -8.0f}, {68.0f, 32.0f}, {0.5f, 1.0f}), "", 24, true,
                          palette::Gold, TextAlign::Centre);
        tag.text->outline = palette::Ink;
        Localise(lang, tag, labelId, true);
        StackButtonLabel(b);
    };
    bulk("Buy20", 114.0f, text_id::BulkTwenty);
    bulk("Buy10", 200.0f, text_id::BulkTen);

    Node& flash = Label(row, "Bought", RectLayout::At({1.0f, 1.0f}, {-60.0f, -20.0f}, {120.0f, 40.0f}), "+1", 30, true,
                        palette::Gold);
    flash.text->outline = palette::Ink;
    flash.AddComponent<FloatingGain>().rise = 40.0f;
    flash.SetActive(false);
}

// The row's texts and buttons, into the upgrade it sells.
void BindUpgradeRow(BulkUpgrade& u) {
    Node& panel = u.node();
    const ShopRow row = ShopRowOf(panel);
    u.countText = row.level;
    u.costText = row.price;
    u.effectText = row.effect;
    u.increaseEffectText = row.next;
    u.purchasedButton = row.buy;
    row.buy->button->onClick = [&u] { u.PurchasedItem_Gold(); };
    u.purchasedButton10 = panel.Child("Buy10");
    u.purchasedButton20 = panel.Child("Buy20");
    u.costText10 = &*u.purchasedButton10->Child("Label")->text;
    u.costText20 = &*u.purchasedButton20->Child("Label")->text;
    u.purchasedButton10->button->onClick = [&u] { u.PurchasedItem_Gold10(); };
    u.purchasedButton20->button->onClick = [&u] { u.PurchasedItem_Gold20(); };
    u.objEffect = panel.Child("Bought");
}

void BindItemUpgrade(ItemUpgrade& u, GameScene& s, const balance::WarUpgrades& war, int i) {
    const auto at = static_cast<std::size_t>(i);
    BindShopItem(u, s, i);
    u.calculator = s.calculator;
    u.mngLang = s.language;
    u.war = s.war;
    u.effectPerLevel = war.items[at].effectPerLevel;
    u.maxCount = war.items[at].maxCount;
    u.cost = war.items[at].cost;
    BindUpgradeRow(u);
    s.itemUpgrades[at] = &u;
}

void BindItemUpgradeBarracks(ItemUpgradeBarracks& u, GameScene& s, const balance::Production& production, int i) {
    const auto at = static_cast<std::size_t>(i);
    BindShopItem(u, s, i);
    u.calculator = s.calculator;
    u.mngLang = s.language;
    u.effectPerLevel = production.barracksUpgrades[at].effectPerLevel;
    u.maxCount = production.barracksUpgrades[at].maxCount;
    u.cost = production.barracksUpgrades[at].cost;
    u.bar = s.barracks;
    u.factoryAdd = s.factoryAdds;
    BindUpgradeRow(u);
    s.iub[at] = &u;
}

}  // namespace

void BuildUpgradeTab(Node& list, GameScene& s, const balance::Production& production,
                     const balance::WarUpgrades& war) {
    LanguageMng* lang = s.language;
    Node& content = *list.Child("Content");
    SectionStack& stack = StackTab(list);

    auto makeItem = [lang](Node& row, std::size_t i) {
        const int n = static_cast<int>(i);
        MakeUpgradeRow(row, *lang, "upgrade_" + std::to_string(n), text_id::UpgradeName + n, kQuantity[i]);
        row.AddComponent<ItemUpgrade>();
    };
    auto makeBarracks = [lang](Node& row, std::size_t i) {
        const int n = static_cast<int>(i);
        MakeUpgradeRow(row, *lang, "upgrade_barracks_" + std::to_string(n), text_id::BarracksUpgradeName + n,
                       text_id::BarracksUpgradeLabel + n);
        row.AddComponent<ItemUpgradeBarracks>();
    };
    stack.Add(SectionTitle(content, *lang, "WarUpgrades", text_id::WarUpgrades),
              {.above = 4.0f, .below = kSectionGap});
    ListBuilder& items = stack.AddRows("ItemUpgrade", kUpgradeRows, makeItem, {.below = kRowGap});
    items.Resize(kItemUpgrades);
    stack.Add(SectionTitle(content, *lang, "BarracksUpgrades", text_id::BarracksUpgrades),
              {.above = kSectionGap, .below = kSectionGap});
    ListBuilder& barracks = stack.AddRows("ItemUpgradeBarracks", kUpgradeRows, makeBarracks, {.below = kRowGap});
    barracks.Resize(2);

    for (int i = 0; i < kItemUpgrades; ++i)
        BindItemUpgrade(*items.Row(static_cast<std::size_t>(i)).GetComponent<ItemUpgrade>(), s, war, i);
    for (int i = 0; i < 2; ++i)
        BindItemUpgradeBarracks(*barracks.Row(static_cast<std::size_t>(i)).GetComponent<ItemUpgradeBarracks>(), s,
                                production, i);
    // The training-speed upgrade is the one the barracks and the factories read.
    for (Barracks* b : s.barracks) b->iub = s.iub[0];
    for (FactoryAdd* f : s.factoryAdds) f->iub = s.iub[0];
    stack.Relayout();
}

}  // namespace idlefront::scene
