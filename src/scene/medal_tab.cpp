// The medal tab: eight permanent upgrades, each row with its level, its total effect, what the
// next level adds and the price in medals. The top of the list belongs to the rebirth button.

#include "scene/medal_tab.h"

#include <algorithm>
#include <string>

#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/floating_gain.h"
#include "ui/ui_kit.h"
#include "upgrades/medal_balance.h"
#include "upgrades/system_upgrade.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr float kFirstRow = 80.0f + 120.0f;  // below the title and the rebirth button
constexpr float kRowHeight = 136.0f;
constexpr float kRowGap = 10.0f;
constexpr float kBottomMargin = 16.0f;
constexpr int kNameText = 206;  // + the item's number
// What each item raises: army attack, army defence, gold income (five items), both.
constexpr int kEffectLabel[kSystemUpgrades] = {214, 215, 216, 216, 216, 216, 216, 217};
constexpr const char* kIcon[kSystemUpgrades] = {"upgrade_0",   "upgrade_3", "icon_income", "icon_gold",
                                                "icon_income", "icon_gold", "icon_income", "icon_power"};

void MedalRow(ShopRow& row, SystemUpgrade& u, LanguageMng& lang, int index) {
    Node& panel = *row.panel;
    // A medal on the picture tells these apart from the gold upgrades of the war tab.
    Icon(*panel.Child("Icon"), "Medal", RectLayout::At({1.0f, 0.0f}, {-4.0f, 4.0f}, {38.0f, 38.0f}), "icon_medal");

    Localise(lang, *panel.Child("Name"), kNameText + index, true);
    const UpgradeTexts texts = AddUpgradeTexts(row, lang, kEffectLabel[index]);

    row.coin->picture = "icon_medal";
    u.countText = row.level;
    u.costText = row.price;
    u.effectText = texts.effect;
    u.increaseEffectText = texts.next;
    u.purchasedButton = row.buy;
    row.buy->button->onClick = [&u] { u.PurchasedItem_Medal(); };

    // The income items show their gain in the gold effect of the top bar; the battle items
    // flash over their price.
    if (SystemUpgrade::IsBattleItem(index)) {
        Node& flash = Label(panel, "Bought", RectLayout::At({1.0f, 1.0f}, {-92.0f, -20.0f}, {120.0f, 40.0f}), "+1", 30,
                            true, palette::Gold);
        flash.text->outline = palette::Ink;
        flash.AddComponent<FloatingGain>().rise = 40.0f;
        flash.SetActive(false);
        u.objEffect = &flash;
    }
}

}  // namespace

void BuildMedalTab(Node& list, GameScene& s, const MedalBalance& balance) {
    LanguageMng& lang = *s.language;
    Node& content = *list.Child("Content");
    float y = kFirstRow;
    for (int i = 0; i < kSystemUpgrades; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const MedalUpgradeLine& line = balance.items[at];
        ShopRow row = MakeShopRow(content, "SystemUpgrade" + std::to_string(i), y, kRowHeight, kIcon[at]);
        y += kRowHeight + kRowGap;
        SystemUpgrade& u = row.panel->AddComponent<SystemUpgrade>();
        u.war = s.war;
        u.main = s.main;
        u.calculator = s.calculator;
        u.mngLang = s.language;
        u.itemNumber = i;
        u.maxCount = line.maxCount;
        u.cost = line.cost;
        u.effect = line.effect;
        MedalRow(row, u, lang, i);
    }
    const float height = y - kRowGap + kBottomMargin;
    content.rect.size.y = std::max(content.rect.size.y, height);
    if (list.scroll) list.scroll->contentHeight = std::max(list.scroll->contentHeight, height);
}

}  // namespace idlefront::scene
