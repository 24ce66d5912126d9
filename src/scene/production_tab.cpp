// The production tab: the buildings (the three barracks, the three factories and their
// additional factories) and the army roster with its two folding sections.

#include "common/balance.h"
#include "core/main.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "production/soldier_and_weapon.h"
#include "scene/game_scene.h"
#include "scene/infrastructure_section.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr float kRowHeight = 124.0f;
constexpr float kRowGap = 10.0f;
constexpr float kSectionTitle = 64.0f;
constexpr float kRosterRow = 64.0f;

// The rank names in rank order (the language table lists the first four after the others).
constexpr int kRankName[18] = {177, 178, 179, 180, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176};
constexpr int kWeaponName[3] = {76, 77, 78};

}  // namespace

ShopRow MakeShopRow(Node& content, const std::string& name, float top, float height, const std::string& icon) {
    ShopRow row;
    Node& panel = Panel(content, name, RectLayout::At({0.5f, 1.0f}, {0.0f, -top}, {660.0f, height}, {0.5f, 1.0f}),
                        palette::Cream, 16.0f);
    row.panel = &panel;
    Node& pic = Icon(panel, "Icon", RectLayout::At({0.0f, 1.0f}, {56.0f, -56.0f}, {84.0f, 84.0f}), icon);
    row.icon = &*pic.image;
    row.name = &*Label(panel, "Name", RectLayout::At({0.0f, 1.0f}, {112.0f, -12.0f}, {300.0f, 36.0f}, {0.0f, 1.0f}), "",
                       28, true, palette::Ink, TextAlign::Left)
                     .text;
    row.level = &*Label(panel, "Level", RectLayout::At({0.0f, 1.0f}, {412.0f, -14.0f}, {80.0f, 32.0f}, {0.0f, 1.0f}), "",
                        24, true, palette::Olive, TextAlign::Left)
                      .text;
    Node& effect = Label(panel, "Effect", RectLayout::At({0.0f, 1.0f}, {112.0f, -52.0f}, {370.0f, 60.0f}, {0.0f, 1.0f}),
                         "", 22, false, palette::Subtle, TextAlign::Left);
    effect.text->wrap = true;
    row.effect = &*effect.text;
    Node& buy = TextButton(panel, "Buy", RectLayout::At({1.0f, 1.0f}, {-12.0f, -16.0f}, {160.0f, 88.0f}, {1.0f, 1.0f}), "",
                           palette::Olive, {}, 26);
    Icon(buy, "Coin", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {34.0f, 34.0f}), "icon_gold");
    Node& price = *buy.Child("Label");
    price.rect = RectLayout::At({0.0f, 0.5f}, {42.0f, 0.0f}, {110.0f, 40.0f}, {0.0f, 0.5f});
    row.buy = &buy;
    row.price = &*price.text;
    row.coin = &*buy.Child("Coin")->image;
    return row;
}

UpgradeTexts AddUpgradeTexts(ShopRow& row, LanguageMng& lang, int quantityText) {
    Node& panel = *row.panel;
    Localise(lang,
             Label(panel, "Quantity", RectLayout::At({0.0f, 1.0f}, {112.0f, -54.0f}, {230.0f, 30.0f}, {0.0f, 1.0f}), "", 22,
                   false, palette::Subtle, TextAlign::Left),
             quantityText);
    Node& effect = *panel.Child("Effect");
    effect.rect = RectLayout::At({0.0f, 1.0f}, {346.0f, -52.0f}, {140.0f, 32.0f}, {0.0f, 1.0f});
    effect.text->wrap = false;
    effect.text->bold = true;
    effect.text->color = palette::Olive;
    effect.text->fontSize = effect.text->bestFitMax = 24;
    Localise(lang,
             Label(panel, "NextTitle", RectLayout::At({0.0f, 1.0f}, {112.0f, -88.0f}, {230.0f, 30.0f}, {0.0f, 1.0f}), "", 22,
                   false, palette::Subtle, TextAlign::Left),
             text_id::NextLevel);
    Node& next = Label(panel, "Next", RectLayout::At({0.0f, 1.0f}, {346.0f, -88.0f}, {140.0f, 30.0f}, {0.0f, 1.0f}), "", 22,
                       true, palette::Ink, TextAlign::Left);
    return {&*effect.text, &*next.text};
}

void BuildProductionTab(Node& list, GameScene& s, const balance::Production& production) {
    LanguageMng& lang = *s.language;
    Node& content = *list.Child("Content");
    float y = 80.0f;
    Localise(lang,
             Label(content, "Buildings", RectLayout::At({0.5f, 1.0f}, {0.0f, -y}, {640.0f, 40.0f}, {0.5f, 1.0f}),
                   "Buildings", 28, true, palette::Subtle),
             text_id::Buildings, true);
    y += 48.0f;

    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const balance::BarracksLine& line = production.barracks[at];
        ShopRow row = MakeShopRow(content, "BarrackItem" + std::to_string(i), y, kRowHeight, "barracks_" + std::to_string(i));
        y += kRowHeight + kRowGap;
        Localise(lang, *row.panel->Child("Name"), text_id::BarracksName[i], true);
        Localise(lang, *row.panel->Child("Effect"), text_id::BarracksEffect);
        BarrackItem& item = row.panel->AddComponent<BarrackItem>();
        item.main = s.main;
        item.cal = s.calculator;
        item.mngLang = s.language;
        item.bar = s.barracks[at];
        item.barracks = &s.barracks[at]->node();
        item.maxCount = line.maxCount;
        item.cost = line.cost;
        item.itemNumber = i;
        item.purchasedButton = row.buy;
        item.costText = row.price;
        item.countText = row.level;
        row.buy->button->onClick = [&item] { item.PurchasedBarracks(); };
        s.barrackItems[at] = &item;

        Barracks& bar = *s.barracks[at];
        bar.saw = s.saw;
        bar.heroStore = s.heroStore;
        bar.baseTrainingPoint = line.baseTrainingPoint;
        bar.baseRate = line.baseRate;
        bar.barrackType = line.barrackType;
    }

    static constexpr const char* kFactoryIcons[] = {"weapon_0", "weapon_2", "weapon_3"};
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const balance::FactoryLine& line = production.factories[at];
        ShopRow row = MakeShopRow(content, "FactoryItem" + std::to_string(i), y, kRowHeight, kFactoryIcons[at]);
        y += kRowHeight + kRowGap;
        Localise(lang, *row.panel->Child("Name"), text_id::FactoryName + i, true);
        // One row, two purchases: the build (gold) and then the weapon levels (diamonds).
        Node& level = TextButton(*row.panel, "BuyLevel", row.buy->rect, "", palette::Sky, {}, 26);
        Icon(level, "Diamond", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {34.0f, 34.0f}), "icon_diamond");
        Node& levelPrice = *level.Child("Label");
        levelPrice.rect = row.buy->Child("Label")->rect;
        level.SetActive(false);

        FactoryItem& item = row.panel->AddComponent<FactoryItem>();
        Factory& f = *s.factories[at];
        item.main = s.main;
        item.saw = s.saw;
        item.cal = s.calculator;
        item.mngLang = s.language;
        item.fac = &f;
        item.count1_Id = text_id::FactoryBuildEffect + i;
        item.count2_Id = text_id::FactoryLevelEffect;
        item.factoryType = line.weaponType;
        item.cost = {line.buildCost, line.levelDiamonds[0], line.levelDiamonds[1]};
        item.itemNumber = i;
        item.basePow = line.basePow;
        item.purchasedButton = row.buy;
        item.levelButton = &level;
        item.costText = row.price;
        item.levelCostText = &*levelPrice.text;
        item.increaseEffectText = row.effect;
        item.factory = f.node().Child("Building");
        row.buy->button->onClick = [&item] { item.PurchasedFactory(); };
        level.button->onClick = [&item] { item.PurchasedFactory(); };
        s.factoryItems[at] = &item;

        f.main = s.main;
        f.saw = s.saw;
        f.cal = s.calculator;
        f.trainingTime = line.trainingTime;
        f.cost = line.cost;
        f.weaponType = line.weaponType;
        f.itemNumber = i;
        f.mngLang = s.language;
    }

    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const balance::FactoryLine& line = production.factories[at];
        ShopRow row = MakeShopRow(content, "FactoryAdd" + std::to_string(i), y, kRowHeight, "icon_factory_add");
        y += kRowHeight + kRowGap;
        FactoryAdd& add = row.panel->AddComponent<FactoryAdd>();
        add.main = s.main;
        add.cal = s.calculator;
        add.mngLang = s.language;
        add.factoryItem = s.factoryItems[at];
        add.factory = s.factories[at];
        add.heroStore = s.heroStore;
        add.factoryNumber = i;
        add.maxCount = line.addMaxCount;
        add.cost = line.addCost;
        add.txtName = row.name;
        add.costText = row.price;
        add.countText = row.level;
        add.effectText = row.effect;
        add.purchasedButton = row.buy;
        row.buy->button->onClick = [&add] { add.BuildAdditionalFactories(); };
        s.factoryAdds[at] = &add;
        s.factories[at]->factoryAdd = &add;
    }

    // The infrastructure of the liberated regions; the roster follows below it.
    y += 8.0f;
    BuildInfrastructureSection(content, s, y);

    // The army roster: soldiers by rank, then the weapons; each section folds under its header.
    SoldierAndWeapon& saw = *s.saw;
    saw.calculator = s.calculator;
    saw.soldierPow = production.soldierPow;
    saw.content = &content;
    auto header = [&](const char* name, int textId, std::function<void()> onClick) -> Node& {
        Node& h = Panel(content, name, RectLayout::At({0.5f, 1.0f}, {0.0f, -y}, {660.0f, kSectionTitle}, {0.5f, 1.0f}),
                        palette::Night, 16.0f);
        h.button.emplace().onClick = std::move(onClick);
        Localise(lang,
                 Label(h, "Title", RectLayout::At({0.0f, 0.5f}, {24.0f, 0.0f}, {420.0f, 40.0f}, {0.0f, 0.5f}), name, 28, true,
                       palette::White, TextAlign::Left),
                 textId, true);
        Localise(lang,
                 Label(h, "Power", RectLayout::At({1.0f, 0.5f}, {-200.0f, 0.0f}, {130.0f, 30.0f}, {1.0f, 0.5f}), "", 20,
                       false, palette::Gold, TextAlign::Right),
                 text_id::PowerEach);
        Localise(lang,
                 Label(h, "Units", RectLayout::At({1.0f, 0.5f}, {-24.0f, 0.0f}, {150.0f, 30.0f}, {1.0f, 0.5f}), "", 20, false,
                       palette::Gold, TextAlign::Right),
                 text_id::Units);
        return h;
    };
    auto grid = [&](const char* name, int rows) -> Node& {
        Node& g = content.AddChild(name);
        g.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -y}, {660.0f, kRosterRow * static_cast<float>(rows) + 8.0f},
                                {0.5f, 1.0f});
        return g;
    };
    auto cell = [&](Node& g, int rowIndex, int slot, const std::string& picture, int nameId) {
        const auto at = static_cast<std::size_t>(slot);
        Node& r = Panel(g, "Slot" + std::to_string(slot),
                        RectLayout::At({0.5f, 1.0f}, {0.0f, -4.0f - kRosterRow * static_cast<float>(rowIndex)},
                                       {660.0f, kRosterRow - 6.0f}, {0.5f, 1.0f}),
                        rowIndex % 2 == 0 ? palette::Cream : palette::White, 12.0f, false);
        Icon(r, "Icon", RectLayout::At({0.0f, 0.5f}, {36.0f, 0.0f}, {48.0f, 48.0f}), picture);
        Localise(lang,
                 Label(r, "Name", RectLayout::At({0.0f, 0.5f}, {72.0f, 0.0f}, {270.0f, 36.0f}, {0.0f, 0.5f}), "", 24, false,
                       palette::Ink, TextAlign::Left),
                 nameId);
        saw.soldierPowText[at] = &*Label(r, "Power", RectLayout::At({1.0f, 0.5f}, {-200.0f, 0.0f}, {130.0f, 36.0f}, {1.0f, 0.5f}),
                                        "0", 24, true, palette::Ink, TextAlign::Right)
                                      .text;
        saw.soldierPopText[at] = &*Label(r, "Units", RectLayout::At({1.0f, 0.5f}, {-24.0f, 0.0f}, {150.0f, 36.0f}, {1.0f, 0.5f}),
                                        "0", 24, true, palette::Olive, TextAlign::Right)
                                      .text;
    };
    saw.soldierHeader = &header("Soldiers", text_id::Soldiers, [&saw] { saw.ClickForStretch(); });
    saw.soldierGrid = &grid("SoldierGrid", 18);
    int rowIndex = 0;
    for (int slot = 0; slot < kPopulationSlots; ++slot) {
        if (IsWeaponSlot(slot)) continue;
        const int rank = RankOfSlot(slot);
        cell(*saw.soldierGrid, rowIndex++, slot, "rank_" + std::to_string(rank), kRankName[rank]);
    }
    saw.weaponHeader = &header("Weapons", text_id::Weapons, [&saw] { saw.ClickForStretch2(); });
    saw.weaponGrid = &grid("WeaponGrid", 3);
    static constexpr int kWeaponSlots[3] = {14, 18, 20};
    static constexpr const char* kWeaponPictures[3] = {"weapon_0", "weapon_2", "weapon_3"};
    for (int w = 0; w < 3; ++w) cell(*saw.weaponGrid, w, kWeaponSlots[w], kWeaponPictures[w], kWeaponName[w]);
    saw.Relayout();
}

}  // namespace idlefront::scene
