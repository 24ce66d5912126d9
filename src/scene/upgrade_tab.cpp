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
#include "ui/ui_kit.h"
#include "upgrades/item_upgrade.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr float kRowHeight = 176.0f;
constexpr float kRowGap = 10.0f;
// The battle quantity each war upgrade raises: attack power, accuracy, attack speed, defence,
// stamina, healing.
constexpr int kQuantity[kItemUpgrades] = {194, 195, 196, 197, 198, 199, 199, 194, 195, 196, 194, 195, 196};

// Lays out an upgrade row on a shop row and wires the texts and buttons into `u`.
void UpgradeRow(ShopRow& row, BulkUpgrade& u, LanguageMng& lang, int quantityText) {
    Node& panel = *row.panel;
    const UpgradeTexts texts = AddUpgradeTexts(row, lang, quantityText);

    u.countText = row.level;
    u.costText = row.price;
    u.effectText = texts.effect;
    u.increaseEffectText = texts.next;
    u.purchasedButton = row.buy;
    row.buy->button->onClick = [&u] { u.PurchasedItem_Gold(); };

    auto bulk = [&](const char* name, float x, int labelId, void (BulkUpgrade::*buy)()) -> Text* {
        Node& b = TextButton(panel, name, RectLayout::At({0.0f, 0.0f}, {x, 12.0f}, {190.0f, 60.0f}, {0.0f, 0.0f}), "",
                             palette::Gold, [&u, buy] { (u.*buy)(); }, 22);
        Node& tag = Label(b, "Times", RectLayout::At({0.0f, 0.5f}, {12.0f, 0.0f}, {52.0f, 30.0f}, {0.0f, 0.5f}), "", 22, true,
                          palette::White, TextAlign::Left);
        tag.text->outline = palette::Ink;
        Localise(lang, tag, labelId, true);
        Node& price = *b.Child("Label");
        price.rect = RectLayout::At({0.0f, 0.5f}, {66.0f, 0.0f}, {116.0f, 34.0f}, {0.0f, 0.5f});
        return &*price.text;
    };
    u.costText10 = bulk("Buy10", 112.0f, text_id::BulkTen, &BulkUpgrade::PurchasedItem_Gold10);
    u.costText20 = bulk("Buy20", 312.0f, text_id::BulkTwenty, &BulkUpgrade::PurchasedItem_Gold20);
    u.purchasedButton10 = panel.Child("Buy10");
    u.purchasedButton20 = panel.Child("Buy20");

    // The purchase flashes a "+" over the price.
    Node& flash = Label(panel, "Bought", RectLayout::At({1.0f, 1.0f}, {-92.0f, -20.0f}, {120.0f, 40.0f}), "+1", 30, true,
                        palette::Gold);
    flash.text->outline = palette::Ink;
    flash.AddComponent<FloatingGain>().rise = 40.0f;
    flash.SetActive(false);
    u.objEffect = &flash;
}

float SectionTitle(Node& content, LanguageMng& lang, const char* name, int textId, float y) {
    Localise(lang,
             Label(content, name, RectLayout::At({0.5f, 1.0f}, {0.0f, -y}, {640.0f, 40.0f}, {0.5f, 1.0f}), name, 28, true,
                   palette::Subtle),
             textId, true);
    return y + 48.0f;
}

}  // namespace

void BuildUpgradeTab(Node& list, GameScene& s, const balance::Production& production,
                     const balance::WarUpgrades& war) {
    LanguageMng& lang = *s.language;
    Node& content = *list.Child("Content");
    float y = SectionTitle(content, lang, "WarUpgrades", text_id::WarUpgrades, 80.0f);
    for (int i = 0; i < kItemUpgrades; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ShopRow row = MakeShopRow(content, "ItemUpgrade" + std::to_string(i), y, kRowHeight, "upgrade_" + std::to_string(i));
        y += kRowHeight + kRowGap;
        Localise(lang, *row.panel->Child("Name"), text_id::UpgradeName + i, true);
        ItemUpgrade& u = row.panel->AddComponent<ItemUpgrade>();
        u.main = s.main;
        u.calculator = s.calculator;
        u.mngLang = s.language;
        u.war = s.war;
        u.itemNumber = i;
        u.effectPerLevel = war.items[at].effectPerLevel;
        u.maxCount = war.items[at].maxCount;
        u.cost = war.items[at].cost;
        UpgradeRow(row, u, lang, kQuantity[at]);
        s.itemUpgrades[at] = &u;
    }

    y = SectionTitle(content, lang, "BarracksUpgrades", text_id::BarracksUpgrades, y + 8.0f);
    for (int i = 0; i < 2; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ShopRow row = MakeShopRow(content, "ItemUpgradeBarracks" + std::to_string(i), y, kRowHeight,
                                  "upgrade_barracks_" + std::to_string(i));
        y += kRowHeight + kRowGap;
        Localise(lang, *row.panel->Child("Name"), text_id::BarracksUpgradeName + i, true);
        ItemUpgradeBarracks& u = row.panel->AddComponent<ItemUpgradeBarracks>();
        u.main = s.main;
        u.calculator = s.calculator;
        u.mngLang = s.language;
        u.itemNumber = i;
        u.effectPerLevel = production.barracksUpgrades[at].effectPerLevel;
        u.maxCount = production.barracksUpgrades[at].maxCount;
        u.cost = production.barracksUpgrades[at].cost;
        u.bar = s.barracks;
        u.factoryAdd = s.factoryAdds;
        UpgradeRow(row, u, lang, text_id::BarracksUpgradeLabel + i);
        s.iub[at] = &u;
    }
    // The training-speed upgrade is the one the barracks and the factories read.
    for (Barracks* b : s.barracks) b->iub = s.iub[0];
    for (FactoryAdd* f : s.factoryAdds) f->iub = s.iub[0];

    content.rect.size.y = y;
    list.scroll->contentHeight = y;
}

}  // namespace idlefront::scene
