// The medal tab: eight permanent upgrades, each row with its level, its total effect, what the
// next level adds and the price in medals, below the rebirth button that earns the medals.

#include "scene/medal_tab.h"

#include <string>

#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/floating_gain.h"
#include "ui/section_stack.h"
#include "ui/ui_kit.h"
#include "upgrades/medal_balance.h"
#include "upgrades/system_upgrade.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr ListBuilder::Layout kMedalRows{.rowHeight = kRowHeight, .spacing = kRowGap};
constexpr int kNameText = 206;  // + the item's number
// What each item raises: army attack, army defence, gold income (five items), both.
constexpr int kEffectLabel[kSystemUpgrades] = {214, 215, 216, 216, 216, 216, 216, 217};
constexpr const char* kIcon[kSystemUpgrades] = {"upgrade_0",   "upgrade_3", "icon_income", "icon_gold",
                                                "icon_income", "icon_gold", "icon_income", "icon_power"};

void MakeMedalRow(Node& row, LanguageMng& lang, int index) {
    MakeShopRow(row, kIcon[index]);
    // A medal on the picture tells these apart from the gold upgrades of the war tab.
    Localise(lang, *row.Child("Name"), kNameText + index, true);
    AddUpgradeTexts(row, lang, kEffectLabel[index]);
    // On the picture's upper corner: the level stands under it.
    Icon(*row.Child("Icon"), "Medal", RectLayout::At({1.0f, 1.0f}, {-2.0f, -2.0f}, {32.0f, 32.0f}), "icon_medal");
    row.Find("Buy/Coin")->image->picture = "icon_medal";

    // The income items show their gain in the gold effect of the top bar; the battle items
    // flash over their price.
    if (SystemUpgrade::IsBattleItem(index)) {
        Node& flash = Label(row, "Bought", RectLayout::At({1.0f, 1.0f}, {-92.0f, -20.0f}, {120.0f, 40.0f}), "+1", 30,
                            true, palette::Gold);
        flash.text->outline = palette::Ink;
        flash.AddComponent<FloatingGain>().rise = 40.0f;
        flash.SetActive(false);
    }
    row.AddComponent<SystemUpgrade>();
}

void BindSystemUpgrade(SystemUpgrade& u, GameScene& s, const MedalUpgradeLine& line, int i) {
    const ShopRow row = ShopRowOf(u.node());
    u.war = s.war;
    BindShopItem(u, s, i);
    u.calculator = s.calculator;
    u.mngLang = s.language;
    u.maxCount = line.maxCount;
    u.cost = line.cost;
    u.effect = line.effect;
    u.countText = row.level;
    u.costText = row.price;
    u.effectText = row.effect;
    u.increaseEffectText = row.next;
    u.purchasedButton = row.buy;
    row.buy->button->onClick = [&u] { u.PurchasedItem_Medal(); };
    u.objEffect = u.node().Child("Bought");
    s.systemUpgrades[static_cast<std::size_t>(i)] = &u;
}

}  // namespace

void BuildMedalTab(Node& list, GameScene& s, const MedalBalance& balance) {
    LanguageMng* lang = s.language;
    SectionStack& stack = StackTab(list);
    stack.Add(BuildRebirthButton(*list.Child("Content"), s), {.above = 12.0f});
    auto makeRow = [lang](Node& row, std::size_t i) { MakeMedalRow(row, *lang, static_cast<int>(i)); };
    ListBuilder& rows = stack.AddRows("SystemUpgrade", kMedalRows, makeRow, {.above = 12.0f, .below = 16.0f});
    rows.Resize(kSystemUpgrades);
    for (int i = 0; i < kSystemUpgrades; ++i) {
        const auto at = static_cast<std::size_t>(i);
        BindSystemUpgrade(*rows.Row(at).GetComponent<SystemUpgrade>(), s, balance.items[at], i);
    }
    stack.Relayout();
}

}  // namespace idlefront::scene
