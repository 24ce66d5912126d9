/*
 * Builds the foldable infrastructure block of the production list and connects it to the game
 * objects that run it. Work goes in two passes: the first makes bare nodes with named children,
 * the second looks those children up by name and hands pointers and click handlers to each
 * Infrastructure and to the Build. The names are therefore the contract between the passes, and a
 * rename has to be made in both. Panels must exist before they are bound, so the list is filled,
 * bound and then emptied.
 */
#include "scene/infrastructure_section.h"

#include <string>

#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/section_stack.h"
#include "ui/ui_kit.h"
#include "upgrades/build.h"
#include "upgrades/infrastructure.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr int kTextInfrastructure = 60;
constexpr int kTextItemName = 81;  // + the item's index: roads, market, power plant, railway

constexpr float kWidth = 660.0f;
constexpr float kHeaderHeight = 88.0f;
constexpr float kNoteHeight = 60.0f;
constexpr float kPanelHeight = 310.0f;
constexpr float kInset = 14.0f;
constexpr float kItemsTop = 104.0f;
// With the inset of 14 and a width of 152, the item at index 3 runs from 14 + 3 * 160 = 494 to
// 646, which leaves the same 14 on the right of the 660 panel.
constexpr float kItemPitch = 160.0f;
constexpr float kItemWidth = 152.0f;
constexpr float kItemHeight = 192.0f;
constexpr float kBuyTop = 96.0f;  // within an item
constexpr Vec2 kBuySize{140.0f, 88.0f};

// Offsets are from the parent's top left corner with y pointing up, so callers pass a negative y
// to go down. Centred takes a positive distance and negates it itself.
RectLayout FromTop(Vec2 pos, Vec2 size) { return RectLayout::At({0.0f, 1.0f}, pos, size, {0.0f, 1.0f}); }
RectLayout Centred(float top, Vec2 size) { return RectLayout::At({0.5f, 1.0f}, {0.0f, -top}, size, {0.5f, 1.0f}); }

// The coin and the price of an item's button share it; the price moves when the coin goes.
const RectLayout kPriceBesideCoin = RectLayout::At({0.0f, 0.5f}, {40.0f, 0.0f}, {92.0f, 40.0f}, {0.0f, 0.5f});

Node& Header(Node& content, LanguageMng& lang) {
    Node& h = Panel(content, "Infrastructure", Centred(0.0f, {kWidth, kHeaderHeight}), role::Header, 16.0f);
    // The button has no handler yet; BindBuild sets it once the Build is at hand.
    h.button.emplace();
    Icon(h, "Icon", RectLayout::At({0.0f, 0.5f}, {52.0f, 0.0f}, {56.0f, 56.0f}), "icon_income");
    Localise(lang,
             Label(h, "Title", RectLayout::At({0.0f, 0.5f}, {96.0f, 0.0f}, {520.0f, 44.0f}, {0.0f, 0.5f}), "", 30, true,
                   palette::White, TextAlign::Left),
             kTextInfrastructure, true);
    return h;
}

void MakeItem(Node& panel, LanguageMng& lang, int i) {
    const float left = kInset + kItemPitch * static_cast<float>(i);
    Node& cell = Panel(panel, "Item" + std::to_string(i), FromTop({left, -kItemsTop}, {kItemWidth, kItemHeight}),
                       palette::Sand, 14.0f, false);
    Localise(lang, Label(cell, "Name", Centred(8.0f, {kItemWidth - 12.0f, 34.0f}), "", 24, true), kTextItemName + i,
             true);
    Label(cell, "Effect", Centred(44.0f, {kItemWidth - 8.0f, 48.0f}), "", 22, true, palette::Olive).text->wrap = true;

    const float buyLeft = left + (kItemWidth - kBuySize.x) / 2.0f;
    // The button hangs on the panel, not on the cell, so its position repeats the cell's offsets.
    // For i = 1 the cell starts at 174 and the button at 174 + (152 - 140) / 2 = 180.
    Node& buy = TextButton(panel, "Buy" + std::to_string(i), FromTop({buyLeft, -(kItemsTop + kBuyTop)}, kBuySize), "",
                           role::Confirm, {}, 24);
    Icon(buy, "Coin", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {30.0f, 30.0f}), "icon_gold");
    // Replaces the label's own layout: the price now runs from 40 to 132 on the 140 wide button,
    // clear of the coin.
    buy.Child("Label")->rect = kPriceBesideCoin;
}

// A region panel, the template of the section's rows.
void MakeRegionPanel(Node& panel, LanguageMng& lang) {
    // Only the horizontal placement is set here; the vertical one is left as it came.
    panel.rect.anchorMin.x = panel.rect.anchorMax.x = 0.5f;
    panel.rect.size.x = kWidth;
    PaintPanel(panel, palette::Cream, 16.0f);
    Icon(panel, "Picture", FromTop({kInset + 2.0f, -12.0f}, {108.0f, 78.0f}), "");
    Label(panel, "Region", FromTop({138.0f, -12.0f}, {310.0f, 42.0f}), "", 30, true, palette::Ink, TextAlign::Left);
    Label(panel, "Country", FromTop({138.0f, -56.0f}, {310.0f, 32.0f}), "", 22, false, palette::Subtle,
          TextAlign::Left);
    // Spans 462 to 646, just right of the region and country texts, which end at 448.
    TextButton(panel, "BuyAll", RectLayout::At({1.0f, 1.0f}, {-kInset, -10.0f}, {184.0f, 88.0f}, {1.0f, 1.0f}), "",
               role::Confirm, {}, 26);
    for (int i = 0; i < kInfraItems; ++i) MakeItem(panel, lang, i);
    panel.AddComponent<Infrastructure>();
}

void BindInfrastructure(Infrastructure& inf, GameScene& s, int index) {
    Node& panel = inf.node();
    inf.cal = s.calculator;
    inf.map = s.map;
    BindShopItem(inf, s, index);
    inf.build = s.build;
    inf.mngLang = s.language;
    // These pointers aim at the value inside the node's optional, so resetting that image or text
    // later would leave them dangling.
    inf.infraCountry = &*panel.Child("Picture")->image;
    inf.infraCityText = &*panel.Child("Region")->text;
    inf.infraCountryText = &*panel.Child("Country")->text;
    Node& all = *panel.Child("BuyAll");
    all.button->onClick = [&inf] { inf.PurchasedAllInOne(); };
    inf.txtAll = &*all.Child("Label")->text;
    inf.priceBesideCoin = kPriceBesideCoin;
    for (int i = 0; i < kInfraItems; ++i) {
        const auto at = static_cast<std::size_t>(i);
        inf.infraEffectText[at] = &*panel.Find("Item" + std::to_string(i) + "/Effect")->text;
        Node& buy = *panel.Child("Buy" + std::to_string(i));
        // The index is captured by value because the loop variable is gone by the time of a press.
        buy.button->onClick = [&inf, i] { inf.ClickPurchasedInfra(i); };
        inf.infraCoin[at] = &*buy.Child("Coin")->image;
        inf.infraCostText[at] = &*buy.Child("Label")->text;
        inf.purchasedButton[at] = &buy;
    }
}

void BindBuild(Build& build, GameScene& s, SectionStack& stack, ListBuilder& panels, Node& header, Node& note) {
    build.map = s.map;
    build.mngLang = s.language;
    build.stack = &stack;
    build.panels = &panels;
    build.infraHeader = &header;
    build.infraNote = &note;
    header.button->onClick = [&build] { build.ClickForStretch2(); };
    for (int i = 0; i < kInfraPanels; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Relies on MakeRegionPanel having put an Infrastructure on the row, as the result is
        // dereferenced without a check.
        build.inf[at] = panels.Row(at).GetComponent<Infrastructure>();
        BindInfrastructure(*build.inf[at], s, static_cast<int>(at));
    }
}

}  // namespace

void BuildInfrastructureSection(SectionStack& stack, GameScene& s) {
    LanguageMng* lang = s.language;
    Node& content = *stack.node().Child("Content");
    Node& header = Header(content, *lang);
    Node& note = Label(content, "InfrastructureNote", Centred(0.0f, {kWidth - 40.0f, kNoteHeight}), "", 22, false,
                       palette::Subtle);
    note.text->wrap = true;
    Build& build = *s.build;
    // What is added from here to EndFold belongs to the fold, and its open state is read from the
    // Build through this callback.
    stack.BeginFold(header, [&build] { return build.infraGridOpen; }, {.above = kSectionGap});
    stack.Add(note);
    // The pointer is copied into the lambda, so a list that calls it after this function returns
    // does not touch a dead local.
    auto makePanel = [lang](Node& panel, std::size_t) { MakeRegionPanel(panel, *lang); };
    ListBuilder& panels =
        stack.AddRows("Infrastructure", {.rowHeight = kPanelHeight, .spacing = kRowGap}, makePanel, {.below = kRowGap});
    stack.EndFold();
    // Every panel is made now so the build can wire them; the regions list them as they qualify.
    panels.Resize(static_cast<std::size_t>(kInfraPanels));
    BindBuild(build, s, stack, panels, header, note);
    // The Build still holds pointers to the panels' components, so this depends on shrinking the
    // list without destroying its rows.
    panels.Resize(0);
}

}  // namespace idlefront::scene
