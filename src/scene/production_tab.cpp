// The production tab: the buildings (the three barracks, the three factories and their
// additional factories), the infrastructure, and the army roster with its two folding sections.
// Each row is made from its template first; the Bind… functions then wire its component.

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
#include "ui/section_stack.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr ListBuilder::Layout kBuildingRows{.rowHeight = kRowHeight, .spacing = kRowGap};
// Height of the headers that fold the roster, not of the plain titles made by SectionTitle.
constexpr float kSectionTitle = 64.0f;
// The distance from one roster line to the next. The cell itself is 6 lower, which leaves the gap
// between lines.
constexpr float kRosterRow = 64.0f;

// The rank names in rank order (the language table lists the first four after the others).
constexpr int kRankName[18] = {177, 178, 179, 180, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176};
// This table, kFactoryIcons and kWeaponSlots run in parallel: index 1 is text 77, picture weapon_2
// and population slot 18. Reordering one means reordering all three.
constexpr int kWeaponName[3] = {76, 77, 78};
constexpr const char* kFactoryIcons[3] = {"weapon_0", "weapon_2", "weapon_3"};
// These must be the slots for which IsWeaponSlot is true, because BindRoster looks for each weapon
// slot's cell in the weapon grid and dereferences what it finds.
constexpr int kWeaponSlots[3] = {14, 18, 20};

// --- The rows' templates ---

void MakeBarrackRow(Node& row, LanguageMng& lang, int i) {
    MakeShopRow(row, "barracks_" + std::to_string(i));
    Localise(lang, *row.Child("Name"), text_id::BarracksName[i], true);
    Localise(lang, *row.Child("Effect"), text_id::BarracksEffect);
    // The component is added bare. BindBarrackItem fetches it from the row afterwards and fills in
    // its fields.
    row.AddComponent<BarrackItem>();
}

// One row, two purchases: the build (gold) and then the weapon levels (diamonds).
void MakeFactoryRow(Node& row, LanguageMng& lang, int i) {
    MakeShopRow(row, kFactoryIcons[i]);
    Localise(lang, *row.Child("Name"), text_id::FactoryName + i, true);
    Node& buy = *row.Child("Buy");
    // Takes the very rectangle of the Buy button, so the two stand on the same spot and only one
    // should show at a time. The empty handler is replaced in BindFactoryItem.
    Node& level = TextButton(row, "BuyLevel", buy.rect, "", role::Confirm, {}, 26);
    Icon(level, "Diamond", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {34.0f, 34.0f}), "icon_diamond");
    // Copies the shifted label box, which starts at 42 and so clears the picture that ends at 39.
    level.Child("Label")->rect = buy.Child("Label")->rect;
    // A new row starts with the build offer, so the level button waits hidden.
    level.SetActive(false);
    row.AddComponent<FactoryItem>();
}

// Named apart from its factory's row: "Extra Tank Factories" below "Tank Factory".
void MakeFactoryAddRow(Node& row, LanguageMng& lang, int i) {
    MakeShopRow(row, "icon_factory_add");
    Localise(lang, *row.Child("Name"), text_id::FactoryAddName + i, true);
    row.AddComponent<FactoryAdd>();
}

// A roster header: the section's name and the columns' titles; a press folds the section.
Node& RosterHeader(Node& content, LanguageMng& lang, const char* name, int textId) {
    Node& h = Panel(content, name, RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, kSectionTitle}, {0.5f, 1.0f}),
                    role::Header, 16.0f);
    // The button has to exist before BindRoster runs, since that function assigns onClick through
    // it without a check.
    h.button.emplace();
    Localise(lang,
             Label(h, "Title", RectLayout::At({0.0f, 0.5f}, {24.0f, 0.0f}, {300.0f, 40.0f}, {0.0f, 0.5f}), name, 28,
                   true, palette::White, TextAlign::Left),
             textId, true);
    // The offsets and widths of this title and the next are those of the figures in RosterCell
    // (-200 and 130, -24 and 150). Change them together or the titles no longer stand over their
    // columns.
    Localise(lang,
             Label(h, "Power", RectLayout::At({1.0f, 0.5f}, {-200.0f, 0.0f}, {130.0f, 30.0f}, {1.0f, 0.5f}), "", 20,
                   false, palette::Gold, TextAlign::Right),
             text_id::PowerEach);
    Localise(lang,
             Label(h, "Units", RectLayout::At({1.0f, 0.5f}, {-24.0f, 0.0f}, {150.0f, 30.0f}, {1.0f, 0.5f}), "", 20,
                   false, palette::Gold, TextAlign::Right),
             text_id::Units);
    return h;
}

Node& RosterGrid(Node& content, const char* name, int rows) {
    Node& g = content.AddChild(name);
    // The grid gets its full height at once, as its cells are placed by hand: 18 rows give 18 × 64
    // + 8 = 1160 and 3 rows give 200. The extra 8 covers the 4 by which the first cell is moved
    // down.
    g.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, kRosterRow * static_cast<float>(rows) + 8.0f},
                            {0.5f, 1.0f});
    return g;
}

// A roster line: the picture, the name, the power of one unit and how many there are.
void RosterCell(Node& grid, LanguageMng& lang, int rowIndex, int slot, const std::string& picture, int nameId) {
    // The name comes from the population slot and the position from rowIndex. The two differ as
    // soon as a slot is left out, and BindRoster finds the cell by its name, so the name must keep
    // the slot number.
    Node& r = Panel(grid, "Slot" + std::to_string(slot),
                    RectLayout::At({0.5f, 1.0f}, {0.0f, -4.0f - kRosterRow * static_cast<float>(rowIndex)},
                                   {kRowWidth, kRosterRow - 6.0f}, {0.5f, 1.0f}),
                    rowIndex % 2 == 0 ? palette::Cream : palette::White, 12.0f, false);
    Icon(r, "Icon", RectLayout::At({0.0f, 0.5f}, {36.0f, 0.0f}, {48.0f, 48.0f}), picture);
    Localise(lang,
             Label(r, "Name", RectLayout::At({0.0f, 0.5f}, {72.0f, 0.0f}, {250.0f, 36.0f}, {0.0f, 0.5f}), "", 24, false,
                   palette::Ink, TextAlign::Left),
             nameId);
    // Power and Units are looked up by these names in BindRoster. Each shows 0 until
    // SoldierAndWeapon writes to it.
    Label(r, "Power", RectLayout::At({1.0f, 0.5f}, {-200.0f, 0.0f}, {130.0f, 36.0f}, {1.0f, 0.5f}), "0", 24, true,
          palette::Ink, TextAlign::Right);
    Label(r, "Units", RectLayout::At({1.0f, 0.5f}, {-24.0f, 0.0f}, {150.0f, 36.0f}, {1.0f, 0.5f}), "0", 24, true,
          palette::Olive, TextAlign::Right);
}

// --- The wiring ---

void BindBarrackItem(BarrackItem& item, GameScene& s, const balance::BarracksLine& line, int i) {
    const auto at = static_cast<std::size_t>(i);
    const ShopRow row = ShopRowOf(item.node());
    BindShopItem(item, s, i);
    item.cal = s.calculator;
    item.mngLang = s.language;
    // The item gets the barracks twice, as the component and as the node that carries it, so
    // s.barracks must be filled before the tab is built.
    item.bar = s.barracks[at];
    item.barracks = &s.barracks[at]->node();
    item.maxCount = line.maxCount;
    item.cost = line.cost;
    item.purchasedButton = row.buy;
    item.costText = row.price;
    item.countText = row.level;
    // The lambda holds a reference to the component, so the component must live as long as the
    // button can be pressed.
    row.buy->button->onClick = [&item] { item.PurchasedBarracks(); };
    s.barrackItems[at] = &item;
}

// The barracks on the base, which its row buys.
void BindBarracks(Barracks& bar, GameScene& s, const balance::BarracksLine& line) {
    // Reads the same balance line as BindBarrackItem: that one takes the price and the limit, this
    // one the training figures.
    bar.saw = s.saw;
    bar.baseTrainingPoint = line.baseTrainingPoint;
    bar.baseRate = line.baseRate;
    bar.barrackType = line.barrackType;
}

void BindFactoryItem(FactoryItem& item, GameScene& s, const balance::FactoryLine& line, int i) {
    const auto at = static_cast<std::size_t>(i);
    const ShopRow row = ShopRowOf(item.node());
    // Only rows from MakeFactoryRow have this child, and it is dereferenced unchecked.
    Node& level = *item.node().Child("BuyLevel");
    Factory& f = *s.factories[at];
    BindShopItem(item, s, i);
    item.saw = s.saw;
    item.cal = s.calculator;
    item.mngLang = s.language;
    item.fac = &f;
    // The build effect has one text per factory, with consecutive ids, while the level effect
    // shares one text among all three.
    item.count1_Id = text_id::FactoryBuildEffect + i;
    item.count2_Id = text_id::FactoryLevelEffect;
    item.factoryType = line.weaponType;
    // One list for both currencies: entry 0 is the build price in gold, entries 1 and 2 are the
    // weapon levels in diamonds. The order has to match the order of purchase.
    item.cost = {line.buildCost, line.levelDiamonds[0], line.levelDiamonds[1]};
    item.basePow = line.basePow;
    item.purchasedButton = row.buy;
    item.levelButton = &level;
    item.costText = row.price;
    item.levelCostText = &*level.Child("Label")->text;
    item.increaseEffectText = row.effect;
    item.factory = f.node().Child("Building");
    // Both buttons call the same method, so the item itself must tell from its own state which
    // purchase is due.
    row.buy->button->onClick = [&item] { item.PurchasedFactory(); };
    level.button->onClick = [&item] { item.PurchasedFactory(); };
    // BindFactoryAdd reads this entry, so it has to be written first.
    s.factoryItems[at] = &item;
}

// The factory on the base, which its row builds.
void BindFactory(Factory& f, GameScene& s, const balance::FactoryLine& line, int i) {
    // The factory on the base is itself a ShopItem and carries the same number i as its row in the
    // list.
    BindShopItem(f, s, i);
    f.saw = s.saw;
    f.cal = s.calculator;
    f.trainingTime = line.trainingTime;
    // This is the line's own cost, separate from the buildCost that FactoryItem charges for
    // putting the factory up.
    f.cost = line.cost;
    f.weaponType = line.weaponType;
    f.mngLang = s.language;
}

void BindFactoryAdd(FactoryAdd& add, GameScene& s, const balance::FactoryLine& line, int i) {
    const auto at = static_cast<std::size_t>(i);
    const ShopRow row = ShopRowOf(add.node());
    BindShopItem(add, s, i);
    add.cal = s.calculator;
    add.mngLang = s.language;
    // Copied as it stands at this moment. If BindFactoryItem had not yet run for this index, the
    // row would keep whatever the entry held before.
    add.factoryItem = s.factoryItems[at];
    add.factory = s.factories[at];
    add.factoryNumber = i;
    add.maxCount = line.addMaxCount;
    add.cost = line.addCost;
    add.costText = row.price;
    add.countText = row.level;
    add.effectText = row.effect;
    add.purchasedButton = row.buy;
    row.buy->button->onClick = [&add] { add.BuildAdditionalFactories(); };
    s.factoryAdds[at] = &add;
    // Closes the circle: the addition knows its factory, and the factory knows its addition.
    s.factories[at]->factoryAdd = &add;
}

void BindRoster(SoldierAndWeapon& saw, GameScene& s, SectionStack& stack, const balance::Production& production) {
    // The headers, grids and cells must already exist under Content, because they are found by
    // name here. Renaming one in BuildProductionTab means renaming it here too.
    Node& content = *stack.node().Child("Content");
    saw.calculator = s.calculator;
    saw.soldierPow = production.soldierPow;
    saw.stack = &stack;
    saw.soldierHeader = content.Child("Soldiers");
    saw.soldierGrid = content.Child("SoldierGrid");
    saw.weaponHeader = content.Child("Weapons");
    saw.weaponGrid = content.Child("WeaponGrid");
    for (int slot = 0; slot < kPopulationSlots; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        // The slot decides the grid: slot 14 is looked up as Slot14 in the weapon grid, slot 13 as
        // Slot13 in the soldier grid. Each slot below kPopulationSlots needs its cell, since the
        // result is dereferenced at once.
        Node& cell = *(IsWeaponSlot(slot) ? saw.weaponGrid : saw.soldierGrid)->Child("Slot" + std::to_string(slot));
        saw.soldierPowText[at] = &*cell.Child("Power")->text;
        saw.soldierPopText[at] = &*cell.Child("Units")->text;
    }
    // The press goes to SoldierAndWeapon, which owns the open flags. The stack reads those flags
    // through the functions given to AddFold.
    saw.soldierHeader->button->onClick = [&saw] { saw.ClickForStretch(); };
    saw.weaponHeader->button->onClick = [&saw] { saw.ClickForStretch2(); };
}

}  // namespace

// Sets just the fields that all shop items share. Handlers, prices and texts are left to the Bind
// function of each kind.
void BindShopItem(ShopItem& item, GameScene& s, int itemNumber) {
    item.main = s.main;
    item.events = s.events;
    item.itemNumber = itemNumber;
}

// Gives the list its stack and enters the tab's title as the first section, so sections added
// later follow below it. Content/Title must exist already. Call this once per list, since each
// call adds another SectionStack.
SectionStack& StackTab(Node& list) {
    SectionStack& stack = list.AddComponent<SectionStack>();
    stack.Add(*list.Find("Content/Title"), {.above = 8.0f});
    return stack;
}

Node& SectionTitle(Node& content, LanguageMng& lang, const char* name, int textId) {
    // As narrow as the tab's title, clear of the fold button in the corner.
    Node& title = Label(content, name, RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {480.0f, 40.0f}, {0.5f, 1.0f}), name,
                        28, true, palette::Subtle);
    // The name passed to Label above is both the node's name and its first wording; from here on
    // the text id governs what is shown.
    Localise(lang, title, textId, true);
    return title;
}

void MakeShopRow(Node& row, const std::string& icon) {
    row.rect.anchorMin.x = row.rect.anchorMax.x = 0.5f;
    row.rect.size.x = kRowWidth;
    PaintPanel(row, palette::Cream, 16.0f);
    Icon(row, "Icon", RectLayout::At({0.0f, 1.0f}, {56.0f, -56.0f}, {84.0f, 84.0f}), icon);
    // The name and the level share the line left of the price button; a level of three digits
    // ("Lv. 100", "Niv. 100") ends short of the button, and a long name shrinks before it reaches it.
    Text& name = *Label(row, "Name", RectLayout::At({0.0f, 1.0f}, {112.0f, -12.0f}, {274.0f, 36.0f}, {0.0f, 1.0f}), "", 28,
                        true, palette::Ink, TextAlign::Left)
                      .text;
    name.bestFit = true;
    name.bestFitMin = 20;
    name.bestFitMax = 28;
    Text& level = *Label(row, "Level", RectLayout::At({0.0f, 1.0f}, {390.0f, -14.0f}, {90.0f, 32.0f}, {0.0f, 1.0f}), "", 24,
                         true, palette::Olive, TextAlign::Right)
                       .text;
    level.bestFit = true;
    level.bestFitMin = 18;
    level.bestFitMax = 24;
    Label(row, "Effect", RectLayout::At({0.0f, 1.0f}, {112.0f, -50.0f}, {370.0f, 56.0f}, {0.0f, 1.0f}), "", 22, false,
          palette::Subtle, TextAlign::Left)
        .text->wrap = true;
    Node& buy = TextButton(row, "Buy", RectLayout::At({1.0f, 1.0f}, {-12.0f, -16.0f}, {160.0f, 88.0f}, {1.0f, 1.0f}),
                           "", role::Confirm, {}, 26);
    Icon(buy, "Coin", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {34.0f, 34.0f}), "icon_gold");
    buy.Child("Label")->rect = RectLayout::At({0.0f, 0.5f}, {42.0f, 0.0f}, {110.0f, 40.0f}, {0.0f, 0.5f});
}

// Collects the parts by the names MakeShopRow gave them, so it works only on rows made there. The
// result holds plain pointers into the row and is no longer valid once the row or one of its parts
// is gone.
ShopRow ShopRowOf(Node& row) {
    ShopRow parts;
    parts.panel = &row;
    parts.icon = &*row.Child("Icon")->image;
    parts.name = &*row.Child("Name")->text;
    parts.level = &*row.Child("Level")->text;
    parts.effect = &*row.Child("Effect")->text;
    // Next is the one optional part: AddUpgradeTexts adds it, and a plain shop row does not have
    // it. Call ShopRowOf after AddUpgradeTexts, or the pointer is not picked up.
    if (Node* next = row.Child("Next")) parts.next = &*next->text;
    parts.buy = row.Child("Buy");
    parts.price = &*parts.buy->Child("Label")->text;
    parts.coin = &*parts.buy->Child("Coin")->image;
    return parts;
}

void AddUpgradeTexts(Node& row, LanguageMng& lang, int quantityText) {
    // Three lines beside the picture (the name, what the upgrade raises so far, what the next
    // level adds), ending where the ×10 and ×20 offers of a war upgrade stand; the level sits
    // under the picture.
    Node& icon = *row.Child("Icon");
    // Shrunk from 84 to 68, so it now ends at 78 below the row's top and leaves room for the
    // level, whose box starts at 83.
    icon.rect = RectLayout::At({0.0f, 1.0f}, {50.0f, -44.0f}, {68.0f, 68.0f});
    Node& level = *row.Child("Level");
    level.rect = RectLayout::At({0.0f, 1.0f}, {50.0f, -96.0f}, {92.0f, 26.0f});
    level.text->align = TextAlign::Centre;
    // Both sizes change together, so that fitting the text to its box cannot bring back the larger
    // size given to Label.
    level.text->fontSize = level.text->bestFitMax = 22;
    row.Child("Name")->rect = RectLayout::At({0.0f, 1.0f}, {100.0f, -10.0f}, {272.0f, 36.0f}, {0.0f, 1.0f});
    Localise(lang,
             Label(row, "Quantity", RectLayout::At({0.0f, 1.0f}, {100.0f, -50.0f}, {166.0f, 28.0f}, {0.0f, 1.0f}), "",
                   22, false, palette::Subtle, TextAlign::Left),
             quantityText);
    // The effect label is reused as the short value beside Quantity. Quantity ends at 100 + 166 =
    // 266, this box starts at 270 and ends at 372, the same right edge as the name. It is one line
    // high, hence no wrapping.
    Node& effect = *row.Child("Effect");
    effect.rect = RectLayout::At({0.0f, 1.0f}, {270.0f, -50.0f}, {102.0f, 28.0f}, {0.0f, 1.0f});
    effect.text->wrap = false;
    effect.text->bold = true;
    effect.text->color = palette::Olive;
    effect.text->fontSize = effect.text->bestFitMax = 24;
    Localise(lang,
             Label(row, "NextTitle", RectLayout::At({0.0f, 1.0f}, {100.0f, -82.0f}, {166.0f, 28.0f}, {0.0f, 1.0f}), "",
                   22, false, palette::Subtle, TextAlign::Left),
             text_id::NextLevel);
    // Has no text id, as the figure is written by whoever gets it through ShopRowOf.
    Label(row, "Next", RectLayout::At({0.0f, 1.0f}, {270.0f, -82.0f}, {102.0f, 28.0f}, {0.0f, 1.0f}), "", 22, true,
          palette::Ink, TextAlign::Left);
}

// Builds from the top down, because sections appear in the order in which they enter the stack.
// The barracks, factories and SoldierAndWeapon in s must exist beforehand; the rows for them are
// made here and then tied to them.
void BuildProductionTab(Node& list, GameScene& s, const balance::Production& production) {
    // Kept as a pointer so that the row makers below can copy it. A reference captured from this
    // local could outlive the function if a list builder keeps its maker.
    LanguageMng* lang = s.language;
    Node& content = *list.Child("Content");
    SectionStack& stack = StackTab(list);
    stack.Add(SectionTitle(content, *lang, "Buildings", text_id::Buildings), {.above = 4.0f, .below = kSectionGap});

    auto makeBarracks = [lang](Node& row, std::size_t i) { MakeBarrackRow(row, *lang, static_cast<int>(i)); };
    auto makeFactory = [lang](Node& row, std::size_t i) { MakeFactoryRow(row, *lang, static_cast<int>(i)); };
    auto makeAddition = [lang](Node& row, std::size_t i) { MakeFactoryAddRow(row, *lang, static_cast<int>(i)); };
    ListBuilder& barracks = stack.AddRows("BarrackItem", kBuildingRows, makeBarracks, {.below = kRowGap});
    ListBuilder& factories = stack.AddRows("FactoryItem", kBuildingRows, makeFactory, {.below = kRowGap});
    ListBuilder& additions = stack.AddRows("FactoryAdd", kBuildingRows, makeAddition, {.below = kRowGap});
    // Creates the rows right now. The loops below fetch each row and its component, which would
    // not be there before this.
    barracks.Resize(3);
    factories.Resize(3);
    additions.Resize(3);
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const balance::BarracksLine& barracksLine = production.barracks[at];
        BindBarrackItem(*barracks.Row(at).GetComponent<BarrackItem>(), s, barracksLine, i);
        BindBarracks(*s.barracks[at], s, barracksLine);
    }
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        BindFactoryItem(*factories.Row(at).GetComponent<FactoryItem>(), s, production.factories[at], i);
        BindFactory(*s.factories[at], s, production.factories[at], i);
    }
    // A loop of its own after the factories, because each addition takes its FactoryItem from
    // s.factoryItems, which the loop above fills.
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        BindFactoryAdd(*additions.Row(at).GetComponent<FactoryAdd>(), s, production.factories[at], i);
    }

    BuildInfrastructureSection(stack, s);

    // The army roster: soldiers by rank, then the weapons; each section folds under its header.
    Node& soldiers = RosterHeader(content, *lang, "Soldiers", text_id::Soldiers);
    Node& soldierGrid = RosterGrid(content, "SoldierGrid", 18);
    // Counts the soldier lines only, so that the weapon slots leave no holes: with slot 14
    // skipped, slot 15 lands on row 14, and with slot 18 skipped as well, slot 19 lands on row 17,
    // the last of the 18.
    int rowIndex = 0;
    for (int slot = 0; slot < kPopulationSlots; ++slot) {
        if (IsWeaponSlot(slot)) continue;
        const int rank = RankOfSlot(slot);
        RosterCell(soldierGrid, *lang, rowIndex++, slot, "rank_" + std::to_string(rank), kRankName[rank]);
    }
    Node& weapons = RosterHeader(content, *lang, "Weapons", text_id::Weapons);
    Node& weaponGrid = RosterGrid(content, "WeaponGrid", 3);
    for (int w = 0; w < 3; ++w) RosterCell(weaponGrid, *lang, w, kWeaponSlots[w], kFactoryIcons[w], kWeaponName[w]);
    SoldierAndWeapon& saw = *s.saw;
    // The stack asks this function for the state and does not store a copy, so SoldierAndWeapon
    // remains the one place where open and closed is kept. The reference means saw must outlive
    // the stack.
    stack.AddFold(soldiers, soldierGrid, [&saw] { return saw.soldierGridOpen; }, {.above = kSectionGap});
    stack.AddFold(weapons, weaponGrid, [&saw] { return saw.weaponGridOpen; });
    // Comes after both grids are filled, since it looks up every cell, and gives saw the stack so
    // that it can work with the folds.
    BindRoster(saw, s, stack, production);
    // Done last, when all sections are entered and the fold functions have their final source, so
    // the tab is laid out as a whole.
    stack.Relayout();
}

}  // namespace idlefront::scene
