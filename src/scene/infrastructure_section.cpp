#include "scene/infrastructure_section.h"

#include <string>

#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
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
constexpr float kItemPitch = 160.0f;
constexpr float kItemWidth = 152.0f;
constexpr float kItemHeight = 192.0f;
constexpr float kBuyTop = 96.0f;  // within an item
constexpr Vec2 kBuySize{140.0f, 88.0f};

RectLayout FromTop(Vec2 pos, Vec2 size) { return RectLayout::At({0.0f, 1.0f}, pos, size, {0.0f, 1.0f}); }
RectLayout Centred(float top, Vec2 size) { return RectLayout::At({0.5f, 1.0f}, {0.0f, -top}, size, {0.5f, 1.0f}); }

Node& Header(Node& content, LanguageMng& lang, Build& build, float top) {
    Node& h = Panel(content, "Infrastructure", Centred(top, {kWidth, kHeaderHeight}), palette::Night, 16.0f);
    h.button.emplace().onClick = [&build] { build.ClickForStretch2(); };
    Icon(h, "Icon", RectLayout::At({0.0f, 0.5f}, {52.0f, 0.0f}, {56.0f, 56.0f}), "icon_income");
    Localise(lang,
             Label(h, "Title", RectLayout::At({0.0f, 0.5f}, {96.0f, 0.0f}, {520.0f, 44.0f}, {0.0f, 0.5f}), "", 30, true,
                   palette::White, TextAlign::Left),
             kTextInfrastructure, true);
    return h;
}

void Item(Node& panel, LanguageMng& lang, Infrastructure& inf, int i) {
    const auto at = static_cast<std::size_t>(i);
    const float left = kInset + kItemPitch * static_cast<float>(i);
    Node& cell = Panel(panel, "Item" + std::to_string(i), FromTop({left, -kItemsTop}, {kItemWidth, kItemHeight}),
                       palette::Sand, 14.0f, false);
    Localise(lang, Label(cell, "Name", Centred(8.0f, {kItemWidth - 12.0f, 34.0f}), "", 24, true), kTextItemName + i,
             true);
    Node& effect = Label(cell, "Effect", Centred(44.0f, {kItemWidth - 8.0f, 48.0f}), "", 22, true, palette::Olive);
    effect.text->wrap = true;
    inf.infraEffectText[at] = &*effect.text;

    const float buyLeft = left + (kItemWidth - kBuySize.x) / 2.0f;
    Node& buy = TextButton(
        panel, "Buy" + std::to_string(i), FromTop({buyLeft, -(kItemsTop + kBuyTop)}, kBuySize), "", palette::Olive,
        [&inf, i] { inf.ClickPurchasedInfra(i); }, 24);
    inf.infraCoin[at] =
        &*Icon(buy, "Coin", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {30.0f, 30.0f}), "icon_gold").image;
    Node& price = *buy.Child("Label");
    price.rect = inf.priceBesideCoin;
    inf.infraCostText[at] = &*price.text;
    inf.purchasedButton[at] = &buy;
}

Infrastructure& RegionPanel(Node& content, GameScene& s, int index) {
    LanguageMng& lang = *s.language;
    Node& panel = Panel(content, "Infrastructure" + std::to_string(index), Centred(0.0f, {kWidth, kPanelHeight}),
                        palette::Cream, 16.0f);
    panel.SetActive(false);  // listed by the tab once a region qualifies
    Infrastructure& inf = panel.AddComponent<Infrastructure>();
    inf.cal = s.calculator;
    inf.map = s.map;
    inf.main = s.main;
    inf.build = s.build;
    inf.mngLang = s.language;

    inf.infraCountry = &*Icon(panel, "Picture", FromTop({kInset + 2.0f, -12.0f}, {108.0f, 78.0f}), "").image;
    inf.infraCityText = &*Label(panel, "Region", FromTop({138.0f, -12.0f}, {310.0f, 42.0f}), "", 30, true, palette::Ink,
                                TextAlign::Left)
                              .text;
    inf.infraCountryText =
        &*Label(panel, "Country", FromTop({138.0f, -56.0f}, {310.0f, 32.0f}), "", 22, false, palette::Subtle, TextAlign::Left)
              .text;
    Node& all = TextButton(
        panel, "BuyAll", RectLayout::At({1.0f, 1.0f}, {-kInset, -10.0f}, {184.0f, 88.0f}, {1.0f, 1.0f}), "",
        palette::Gold, [&inf] { inf.PurchasedAllInOne(); }, 26);
    inf.txtAll = &*all.Child("Label")->text;
    inf.priceBesideCoin = RectLayout::At({0.0f, 0.5f}, {40.0f, 0.0f}, {92.0f, 40.0f}, {0.0f, 0.5f});
    for (int i = 0; i < kInfraItems; ++i) Item(panel, lang, inf, i);
    return inf;
}

}  // namespace

void BuildInfrastructureSection(Node& content, GameScene& s, float top) {
    Build& build = *s.build;
    build.map = s.map;
    build.saw = s.saw;
    build.mngLang = s.language;
    build.top = top;
    build.infraHeader = &Header(content, *s.language, build, top);
    Node& note = Label(content, "InfrastructureNote", Centred(top + kHeaderHeight, {kWidth - 40.0f, kNoteHeight}), "",
                       22, false, palette::Subtle);
    note.text->wrap = true;
    build.infraNote = &note;
    for (int i = 0; i < kInfraPanels; ++i) {
        Infrastructure& inf = RegionPanel(content, s, i);
        build.inf[static_cast<std::size_t>(i)] = &inf;
        build.infrastructure[static_cast<std::size_t>(i)] = &inf.node();
    }
    build.Relayout();
}

}  // namespace idlefront::scene
