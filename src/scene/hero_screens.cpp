// The heroes' screens: the hero shop with its cards and the list of all heroes, the hero
// information popup with its small popups, and the four slots with their skills on the base.

#include <string>

#include <fmt/format.h>

#include "common/balance_heroes.h"
#include "core/main.h"
#include "heroes/equip_hero.h"
#include "heroes/hero_item.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"
#include "war/war.h"

namespace idlefront::scene {

using namespace kit;

namespace {

namespace hero_text {
// The numbers are text ids, not words: Localise takes one together with the language manager and a
// label. Changing a number changes which text the label shows, so it has to agree with the
// language tables.
constexpr int ShopTitle = 101;
constexpr int FreeRenewal = 102;
constexpr int Renew = 103;
constexpr int SoldOut = 104;
constexpr int AllHeroes = 105;
constexpr int CoolDown = 136;
constexpr int Duration = 137;
constexpr int NextLevel = 138;
constexpr int Equip = 412;
constexpr int Unequip = 413;
constexpr int SlotsFull = 414;
constexpr int NoChangeAtWar = 415;
constexpr int AtWar = 416;
constexpr int NotOwned = 417;
constexpr int BuyQuestion = 436;
constexpr int Buy = 6;
constexpr int WatchVideo = 571;
constexpr int RenewalsGone = 574;
constexpr int NextFreeRenewal = 579;
constexpr int HighGradeOnOffer = 580;
constexpr int Abilities = 581;
constexpr int EquippedBonus = 582;
constexpr int NewHero = 584;
constexpr int LevelUp = 585;
}  // namespace hero_text

// Three cards and the two gaps of 12 between them take 3 * 212 + 2 * 12 = 660, which leaves 20 on
// either side of the 700 wide shop.
constexpr float kCardWidth = 212.0f;
// A card starts 346 below the shop's top and so ends at 822, just above the caption of the hero
// list at 830. A taller card would run into it.
constexpr float kCardHeight = 476.0f;

// Hangs a box from the middle of its parent's top edge, with y counted upwards, so positions
// inside the parent are negative. Top(-12, {188, 136}) covers 12 to 148 below that edge. The
// columns of stacked labels here rely on this: one box's y less its height is the first free y for
// the next.
RectLayout Top(float y, Vec2 size, float x = 0.0f) { return RectLayout::At({0.5f, 1.0f}, {x, y}, size, {0.5f, 1.0f}); }

// A price button: the currency's icon and the price, or "Sold Out" in its place.
Node& PriceButton(Node& card, LanguageMng& lang, const std::string& name, float y, const std::string& icon,
                  Color color, std::function<void()> onClick) {
    Node& b = Panel(card, name, Top(y, {kCardWidth - 24.0f, 88.0f}), color, 20.0f);
    b.button.emplace().onClick = std::move(onClick);
    // The icon and the value share a parent of their own, apart from the "SoldOut" label.
    // BuildCard looks these nodes up by the names "Price/Value" and "SoldOut" and dereferences the
    // value it finds, so the names must change in both places together.
    Node& price = b.AddChild("Price");
    price.rect = RectLayout::Fill();
    Icon(price, "Icon", RectLayout::At({0.0f, 0.5f}, {34.0f, 0.0f}, {48.0f, 48.0f}), icon);
    Node& value = Label(price, "Value", RectLayout::At({0.0f, 0.5f}, {64.0f, 0.0f}, {110.0f, 44.0f}, {0.0f, 0.5f}), "", 28,
                        true, palette::White, TextAlign::Left);
    value.text->outline = palette::Ink;
    Node& sold = Label(b, "SoldOut", RectLayout::Fill(8.0f), "", 24, true, palette::White);
    sold.text->outline = palette::Ink;
    Localise(lang, sold, hero_text::SoldOut, true);
    // Both states of the button exist from the start, with the price showing. Whoever marks the
    // card as sold has to switch between them.
    sold.SetActive(false);
    return b;
}

// Builds one offer card and hands its parts to a HeroItem, which the store then finds at
// heroItem[i]. The index runs from 0 to 2 and also sets the place: i - 1 puts the cards at x =
// -224, 0 and 224, so another number of cards needs another centre.
void BuildCard(Node& shop, GameScene& s, int i) {
    LanguageMng& lang = *s.language;
    HeroStore& store = *s.heroStore;
    Node& card = Panel(shop, "Card" + std::to_string(i),
                       RectLayout::At({0.5f, 1.0f}, {(kCardWidth + 12.0f) * static_cast<float>(i - 1), -346.0f},
                                      {kCardWidth, kCardHeight}, {0.5f, 1.0f}),
                       palette::White, 20.0f);
    // The store, the two price buttons and the item's own fields all work through addresses taken
    // here. The component must therefore stay where it is for as long as the card can be pressed.
    HeroItem& item = card.AddComponent<HeroItem>();
    BindShopItem(item, s, i);
    item.heroStore = &store;
    item.cal = s.calculator;
    store.heroItem[static_cast<std::size_t>(i)] = &item;

    // The box is kept in a variable because the two purchase effects below reuse it and must cover
    // exactly the same area as the stage.
    const RectLayout stageBox = Top(-12.0f, {kCardWidth - 24.0f, 136.0f});
    Panel(card, "Stage", stageBox, palette::Sand, 16.0f, false);
    Node& figure = card.AddChild("Figure");
    // 124 high from 18 down ends at 142, inside the stage's 12 to 148, so the figure keeps a
    // margin of 6 above and below.
    figure.rect = Top(-18.0f, {124.0f, 124.0f});
    item.aniHero = &figure.figure.emplace();
    Node& grade = Icon(card, "Grade", RectLayout::At({0.0f, 1.0f}, {38.0f, -38.0f}, {44.0f, 44.0f}), "hero_grade_0");
    // This points at the image held inside the node, not at a copy. Resetting the node's image
    // later would leave the item with a dangling pointer; the same goes for the text and figure
    // pointers collected in these builders.
    item.heroGrade = &*grade.image;
    // The A and S marks share one corner and both start visible, unlike the effects below. The
    // item receives both nodes because at most one can sensibly be shown at a time.
    item.objGradeA = &Icon(card, "MarkA", RectLayout::At({1.0f, 1.0f}, {-38.0f, -38.0f}, {44.0f, 44.0f}), "hero_mark_a");
    item.objGradeS = &Icon(card, "MarkS", RectLayout::At({1.0f, 1.0f}, {-38.0f, -38.0f}, {44.0f, 44.0f}), "hero_mark_s");
    // The effects of a purchase, over the figure, until the next renewal or the shop closes.
    Node& got = Icon(card, "New", stageBox, "hero_new");
    // Above the sold card's stamp at the stage's foot.
    Node& gotText = Label(got, "Text", RectLayout::At({0.5f, 0.0f}, {0.0f, 58.0f}, {180.0f, 32.0f}), "", 24, true,
                          palette::Gold);
    // The caption's centre lies 58 above the stage's foot, so it covers 74 to 106 below the card's
    // top. The sold stamp begins at 108, which leaves both readable on a card that has just been
    // bought.
    gotText.text->outline = palette::Ink;
    Localise(lang, gotText, hero_text::NewHero, true);
    got.SetActive(false);
    item.objGet = &got;
    Node& up = Icon(card, "LevelUp", stageBox, "hero_levelup");
    Node& upText = Label(up, "Text", RectLayout::At({0.5f, 0.0f}, {0.0f, 58.0f}, {180.0f, 32.0f}), "", 24, true,
                         palette::Gold);
    upText.text->outline = palette::Ink;
    Localise(lang, upText, hero_text::LevelUp, true);
    up.SetActive(false);
    item.objLvUP = &up;

    // From here down the boxes are stacked by hand: name 154 to 188, level 188 to 216, description
    // 218 to 284, diamond button 286 to 374, medal button 380 to 468, in a card 476 high. Making
    // one of them taller means moving those below it.
    item.heroNameText = &*Label(card, "Name", Top(-154.0f, {kCardWidth - 16.0f, 34.0f}), "", 24, true).text;
    item.heroLevelText = &*Label(card, "Level", Top(-188.0f, {kCardWidth - 16.0f, 28.0f}), "", 22, true, palette::Olive).text;
    Node& desc = Label(card, "Description", Top(-218.0f, {kCardWidth - 16.0f, 66.0f}), "", 19, false, palette::Subtle);
    desc.text->wrap = true;
    item.heroDescriptionText = &*desc.text;

    // A press goes to this card's item, which knows which hero is on offer. The later confirmation
    // in the purchase popup goes to the store instead.
    Node& dia = PriceButton(card, lang, "BuyDiamond", -286.0f, "icon_diamond", role::Info, [&item] { item.PurchasedHero_Dia(); });
    Node& medal = PriceButton(card, lang, "BuyMedal", -380.0f, "icon_medal", role::Confirm, [&item] { item.PurchasedHero_Medal(); });
    item.purchasedHero_DiaButton = &dia;
    item.purchasedHero_MedalButton = &medal;
    // The price labels were created empty; the item writes the amounts through these pointers.
    item.heroPrice_Dia = &*dia.Find("Price/Value")->text;
    item.heroPrice_Medal = &*medal.Find("Price/Value")->text;
    // These are the labels inside the two buttons. The card also gets a direct child named
    // "SoldOut", the stamp below, so the lookup has to start from the button and not from the
    // card.
    item.DiaSoldOutText = dia.Child("SoldOut");
    item.MedalSoldOutText = medal.Child("SoldOut");
    // The stamp across the foot of a sold card's stage: the hero's face stays in view.
    Node& stamp = Panel(card, "SoldOut", RectLayout::At({0.5f, 1.0f}, {0.0f, -128.0f}, {kCardWidth - 30.0f, 40.0f}),
                        Color::Hex(0xd2553f, 220), 12.0f);
    Node& stampText = Label(stamp, "Text", RectLayout::Fill(4.0f), "", 24, true, palette::White);
    stampText.text->outline = palette::Ink;
    Localise(lang, stampText, hero_text::SoldOut, true);
    stamp.SetActive(false);
    // With its centre 128 below the card's top and a height of 40, the stamp ends at 148, exactly
    // on the stage's lower edge.
    item.soldOutMark = &stamp;
}

// Lays out one cell per hero in a scrolling grid and registers its level label and its cover with
// the store under the hero's number. The window is 216 high and a row takes 128, so the second row
// is cut off and shows that the list goes on.
void BuildHeroList(Node& shop, GameScene& s) {
    LanguageMng& lang = *s.language;
    HeroStore& store = *s.heroStore;
    Localise(lang, Label(shop, "AllHeroes", Top(-830.0f, {640.0f, 34.0f}), "", 26, true), hero_text::AllHeroes, true);
    Node& list = Panel(shop, "Heroes", Top(-868.0f, {660.0f, 216.0f}), palette::Sand, 16.0f, false);
    list.scroll.emplace();
    // The column count is tied to the "column - 2" below, which centres five columns: they stand
    // at x = -256, -128, 0, 128 and 256. Another count needs another middle column.
    constexpr int kColumns = 5;
    constexpr float kCell = 128.0f;
    // Rounds up so that a last, partly filled row still gets its space: 11 heroes would give (11 +
    // 4) / 5 = 3 rows, and 10 would give 2.
    const int rows = (balance::kHeroCount + kColumns - 1) / kColumns;
    Node& content = list.AddChild("Content");
    // The extra 8 is the gap above the first row. Without it the scroll range would end short of
    // the last row's place.
    content.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {660.0f, rows * kCell + 8.0f}, {0.5f, 1.0f});
    // The scroll view is told the height separately from the node's own size, so the two must be
    // set from the same value.
    list.scroll->contentHeight = content.rect.size.y;
    // The loop index is the hero's code throughout: it names the icon, picks the place in the
    // store's two arrays and becomes OwnHero's heroCode. Those arrays need at least kHeroCount
    // places.
    for (int h = 0; h < balance::kHeroCount; ++h) {
        // Cells fill from left to right, then downwards. Hero 7 gets column 2 and row 1, which
        // puts it at x = 0 and y = -8 - 128 = -136.
        const int column = h % kColumns, row = h / kColumns;
        Node& entry = Panel(content, "Hero" + std::to_string(h),
                            RectLayout::At({0.5f, 1.0f}, {(column - 2) * kCell, -8.0f - row * kCell}, {118.0f, 118.0f},
                                           {0.5f, 1.0f}),
                            palette::White, 16.0f);
        Icon(entry, "Icon", RectLayout::At({0.5f, 1.0f}, {0.0f, -8.0f}, {76.0f, 76.0f}, {0.5f, 1.0f}),
             fmt::format("hero_icon_{}", h));
        Node& level = Label(entry, "Level", RectLayout::At({0.5f, 0.0f}, {0.0f, 6.0f}, {108.0f, 28.0f}, {0.5f, 0.0f}), "",
                            20, true, palette::Olive);
        Node& cover = Panel(entry, "Cover", RectLayout::Fill(), Color::Hex(0x1d2640, 150), 16.0f, false);
        // Over the whole darkened cell, on up to two lines: read as body text even on the smallest window.
        Node& coverText = Label(cover, "Text", RectLayout::Centre({0.0f, 0.0f}, {110.0f, 104.0f}), "", 24, true,
                                palette::White);
        coverText.text->wrap = true;
        coverText.text->wholeWords = true;
        coverText.text->bestFit = true;
        coverText.text->bestFitMin = 18;
        coverText.text->bestFitMax = 24;
        Localise(lang, coverText, hero_text::NotOwned, true);
        store.heroLevelText[static_cast<std::size_t>(h)] = &level;
        // Going by what is stored, this is the dark "not owned" cover and not the cell itself: it
        // is active when the hero is missing. It is left active here, so a hero looks unowned
        // until the store hides its cover.
        store.heroEnable[static_cast<std::size_t>(h)] = &cover;
        OwnHero& own = entry.AddComponent<OwnHero>();
        own.heroStore = &store;
        own.heroCode = h;
        own.ownHeroButton = &entry;
        entry.button.emplace().onClick = [&own] { own.ClickOnButton(); };
    }
}

// Builds the shop from top to bottom: title, purses, renewal row, abilities, three cards, hero
// list and close button. The heights are fixed and fill the 1196 almost completely: the list ends
// 1084 below the top and the close button begins at 1090, so a new row has to take its space from
// another.
void BuildShop(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    HeroStore& store = *s.heroStore;
    Node& shop = Panel(canvas, "HeroShop", RectLayout::At({0.5f, 0.5f}, {0.0f, -40.0f}, {700.0f, 1196.0f}),
                       palette::Cream, 28.0f);
    // Keeps a press on the bare parts of the shop from reaching the base behind it.
    shop.blocksInput = true;
    shop.SetActive(false);
    store.shop = &shop;
    Localise(lang, Label(shop, "Title", Top(-18.0f, {600.0f, 50.0f}), "", kTitle, true), hero_text::ShopTitle, true);

    // Makes one currency pill and returns its number by reference. The store keeps the address, so
    // the result must be bound as a reference and not copied into a local Text.
    auto purse = [&](const char* name, float x, const char* icon) -> Text& {
        Node& pill = Panel(shop, name, Top(-74.0f, {300.0f, 56.0f}, x), palette::Night, 28.0f, false);
        Icon(pill, "Icon", RectLayout::At({0.0f, 0.5f}, {32.0f, 0.0f}, {48.0f, 48.0f}), icon);
        return *Label(pill, "Value", RectLayout::At({0.0f, 0.5f}, {66.0f, 0.0f}, {220.0f, 44.0f}, {0.0f, 0.5f}), "0", 28,
                      true, palette::White, TextAlign::Left)
                    .text;
    };
    store.diamondText = &purse("Diamonds", -160.0f, "icon_diamond");
    store.medalText = &purse("Medals", 160.0f, "icon_medal");

    // The argument tells the renewals apart: 0 is the free one here and 1 the paid one below. Both
    // go through the same store method, so the values must match what it expects.
    Node& free = TextButton(shop, "FreeRenewal", RectLayout::At({0.0f, 1.0f}, {24.0f, -142.0f}, {210.0f, 92.0f}, {0.0f, 1.0f}),
                            "", role::Confirm, [&store] { store.ClickRenewal(0); }, 24);
    // TextButton names its caption node "Label". The button is created with an empty caption and
    // filled here, so that the text follows the player's language.
    Localise(lang, *free.Child("Label"), hero_text::FreeRenewal, true);
    Node& paid = Panel(shop, "PaidRenewal", RectLayout::At({1.0f, 1.0f}, {-24.0f, -142.0f}, {210.0f, 92.0f}, {1.0f, 1.0f}),
                       role::Info, 22.0f);
    // This button is put together by hand because it carries two lines, the caption above and the
    // diamond with its price below.
    paid.button.emplace().onClick = [&store] { store.ClickRenewal(1); };
    PaidRenewal& renewal = paid.AddComponent<PaidRenewal>();
    // The paid renewal is bound like a card's item, with index 0, but it is kept in the store's
    // paidRenewal and takes no place among the heroItem entries.
    BindShopItem(renewal, s, 0);
    renewal.heroStore = &store;
    renewal.button = &paid;
    store.paidRenewal = &renewal;
    Node& paidLabel = Label(paid, "Label", RectLayout::At({0.5f, 1.0f}, {0.0f, -8.0f}, {190.0f, 36.0f}, {0.5f, 1.0f}), "", 24,
                            true, palette::White);
    paidLabel.text->outline = palette::Ink;
    Localise(lang, paidLabel, hero_text::Renew, true);
    Icon(paid, "Icon", RectLayout::At({0.5f, 0.0f}, {-20.0f, 26.0f}, {36.0f, 36.0f}), "icon_diamond");
    // The price is written as a literal and its label is not handed to the store or to
    // PaidRenewal. A change of the price has to be made here as well.
    Node& one = Label(paid, "Price", RectLayout::At({0.5f, 0.0f}, {18.0f, 26.0f}, {40.0f, 34.0f}), "1", 26, true,
                      palette::White);
    one.text->outline = palette::Ink;

    // The last argument of Localise goes with the label's bold flag: plain captions like this one
    // leave it out and bold ones pass true. The width of 226 fits the 232 left between the two
    // renewal buttons, 700 - 2 * (24 + 210).
    Localise(lang, Label(shop, "RenewalCaption", Top(-142.0f, {226.0f, 28.0f}), "", 20, false, palette::Subtle),
             hero_text::NextFreeRenewal);
    // The dash stands in until the store writes the first time.
    store.renewalTimeText = &*Label(shop, "RenewalTime", Top(-170.0f, {226.0f, 34.0f}), "-", 30, true).text;
    store.renewalCountText = &*Label(shop, "RenewalCount", Top(-204.0f, {226.0f, 28.0f}), "", 24, true, palette::Olive).text;

    Node& abilities = Panel(shop, "Abilities", Top(-246.0f, {652.0f, 96.0f}), palette::Sand, 16.0f, false);
    Localise(lang, Label(abilities, "Caption", RectLayout::At({0.0f, 1.0f}, {18.0f, -6.0f}, {600.0f, 26.0f}, {0.0f, 1.0f}), "",
                         20, false, palette::Subtle, TextAlign::Left),
             hero_text::EquippedBonus);
    store.abilityText = &*Label(abilities, "Text", RectLayout::At({0.5f, 0.0f}, {0.0f, 6.0f}, {620.0f, 56.0f}, {0.5f, 0.0f}),
                                "", 22, true)
                              .text;
    store.abilityText->wrap = true;

    for (int i = 0; i < 3; ++i) BuildCard(shop, s, i);
    BuildHeroList(shop, s);

    // Closing takes the top entry off the popup stack and does not hide the shop directly. The
    // shop must therefore have been opened through that stack, or the press would act on some
    // other popup.
    Node& close = TextButton(shop, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 18.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
}

// A small popup under the information: a question or a notice (none for a bare choice), and
// its buttons.
Node& SmallPopup(Node& layer, LanguageMng& lang, const std::string& name, int textId, float height = 300.0f) {
    // Half the height is subtracted so that the top edge stays at 302 below the middle whatever
    // the height: 300 reaches down to 602 and 150 to 452. The information card ends at 260, so a
    // popup of either height stands clear of it.
    Node& p = Panel(layer, name, RectLayout::At({0.5f, 0.5f}, {0.0f, -302.0f - height / 2}, {620.0f, height}),
                    palette::Cream, 24.0f);
    p.blocksInput = true;
    // A negative id means no text node at all. Callers that fetch Child("Text") afterwards, as the
    // purchase and the advert do, must therefore pass a real id.
    if (textId >= 0) {
        Node& text = Label(p, "Text", Top(-24.0f, {560.0f, 110.0f}), "", 26, true);
        text.text->wrap = true;
        Localise(lang, text, textId, true);
    }
    p.SetActive(false);
    return p;
}

// Adds the pair that ends a question and returns the confirm button, so that a caller can keep it;
// the equip popup does so to let the store control it. At 140 either side of the middle and 250
// wide, the buttons leave a gap of 30.
Node& TwoButtons(Node& popup, LanguageMng& lang, int confirmText, std::function<void()> onConfirm, Color confirmColor) {
    Node& confirm = TextButton(popup, "Confirm", RectLayout::At({0.5f, 0.0f}, {-140.0f, 28.0f}, {250.0f, 88.0f}, {0.5f, 0.0f}),
                               "", confirmColor, std::move(onConfirm));
    Localise(lang, *confirm.Child("Label"), confirmText, true);
    // Cancel calls nothing on the store; it just takes the popup off the stack. A choice the store
    // remembered for the question is not cleared from here.
    Node& cancel = TextButton(popup, "Cancel", RectLayout::At({0.5f, 0.0f}, {140.0f, 28.0f}, {250.0f, 88.0f}, {0.5f, 0.0f}), "",
                              role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *cancel.Child("Label"), text_id::Cancel, true);
    return confirm;
}

// For notices with nothing to decide: one centred button that takes the popup off the stack.
Node& CloseButton(Node& popup, LanguageMng& lang) {
    Node& close = TextButton(popup, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {280.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    return close;
}

// Builds the full-screen layer and, as its children, the information card and the small popups. To
// be seen, a popup needs both itself and the layer active, and the store gets pointers to each for
// that.
void BuildInfo(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    HeroStore& store = *s.heroStore;
    // The layer that holds the information and the small popups opened with it or from the
    // shop; the information itself hides while only a renewal question shows.
    Node& layer = canvas.AddChild("HeroInfo");
    layer.rect = RectLayout::Fill();
    // The layer fills the canvas and takes the presses, so neither the shop nor the base reacts
    // while a question is open.
    layer.blocksInput = true;
    Panel(layer, "Backdrop", RectLayout::Fill(), palette::Dim, 0.0f, false);
    layer.SetActive(false);
    store.popUp = &layer;

    Node& card = Panel(layer, "Panel", RectLayout::At({0.5f, 0.5f}, {0.0f, 150.0f}, {640.0f, 820.0f}), palette::Cream, 28.0f);
    card.blocksInput = true;
    // The small popups are siblings of this card, not its children. That is what lets the store
    // hide the card and still show a renewal question.
    store.popUpCard = &card;
    Node& grade = Icon(card, "Grade", RectLayout::At({0.0f, 1.0f}, {58.0f, -52.0f}, {72.0f, 72.0f}), "hero_grade_0");
    store.popUpHeroGrade = &*grade.image;
    store.objGradeA = &Icon(card, "MarkA", RectLayout::At({1.0f, 1.0f}, {-58.0f, -52.0f}, {60.0f, 60.0f}), "hero_mark_a");
    store.objGradeS = &Icon(card, "MarkS", RectLayout::At({1.0f, 1.0f}, {-58.0f, -52.0f}, {60.0f, 60.0f}), "hero_mark_s");
    store.popUpHeroNameText = &*Label(card, "Name", Top(-22.0f, {420.0f, 48.0f}), "", kTitle, true).text;
    store.popUpHeroLevelText = &*Label(card, "Level", Top(-72.0f, {420.0f, 32.0f}), "", 26, true, palette::Olive).text;

    Node& stage = Panel(card, "Stage", RectLayout::At({0.0f, 1.0f}, {24.0f, -118.0f}, {230.0f, 230.0f}, {0.0f, 1.0f}),
                        palette::Sand, 20.0f, false);
    Node& figure = stage.AddChild("Figure");
    figure.rect = RectLayout::Fill(10.0f);
    store.aniPopupHero = &figure.figure.emplace();
    Node& skill = Panel(card, "Skill", RectLayout::At({1.0f, 1.0f}, {-24.0f, -118.0f}, {350.0f, 230.0f}, {1.0f, 1.0f}),
                        palette::White, 20.0f, false);
    store.popUpHeroSkillNameText = &*Label(skill, "SkillName", Top(-14.0f, {320.0f, 38.0f}), "", 28, true, palette::Sky).text;
    Node& desc = Label(skill, "SkillDescription", Top(-60.0f, {320.0f, 156.0f}), "", 22);
    desc.text->wrap = true;
    store.popUpHeroSkillDescriptionText = &*desc.text;

    // The table: this level and the next, for the abilities, the cool-down and the duration.
    Node& table = Panel(card, "Columns", Top(-368.0f, {592.0f, 300.0f}), palette::White, 18.0f, false);
    // The two column positions are centres, since those boxes are pinned by their top middle. With
    // a width of 150 they cover 225 to 375 and 385 to 535, clear of the names, which run from 20
    // to 220.
    constexpr float kNameX = 20.0f, kColX[2] = {300.0f, 460.0f};
    // Top edges of the four rows: the headings, the abilities, the cool-down and the duration. The
    // ability row is 96 high to hold two lines, so it ends at 160, before the cool-down starts at
    // 170.
    const float rowsY[4] = {-10.0f, -64.0f, -170.0f, -232.0f};
    // This heading is filled by the store, whereas its neighbour is a fixed caption and is
    // localised on the spot.
    store.popUpThisLevelText = &*Label(table, "ThisLevel",
                                       RectLayout::At({0.0f, 1.0f}, {kColX[0], rowsY[0]}, {150.0f, 44.0f}, {0.5f, 1.0f}), "",
                                       22, true, palette::Subtle)
                                     .text;
    Localise(lang, Label(table, "NextLevel", RectLayout::At({0.0f, 1.0f}, {kColX[1], rowsY[0]}, {150.0f, 44.0f}, {0.5f, 1.0f}),
                         "", 22, true, palette::Subtle),
             hero_text::NextLevel, true);
    store.popUpHeroAbilityNameText = &*Label(table, "AbilityName",
                                             RectLayout::At({0.0f, 1.0f}, {kNameX, rowsY[1]}, {200.0f, 96.0f}, {0.0f, 1.0f}), "",
                                             24, true, palette::Ink, TextAlign::Left)
                                           .text;
    store.popUpHeroAbilityNameText->wrap = true;  // a second ability takes a line of its own
    Localise(lang, Label(table, "CoolTimeName", RectLayout::At({0.0f, 1.0f}, {kNameX, rowsY[2]}, {200.0f, 56.0f}, {0.0f, 1.0f}),
                         "", 24, true, palette::Ink, TextAlign::Left),
             hero_text::CoolDown, true);
    Localise(lang, Label(table, "BuffTimeName", RectLayout::At({0.0f, 1.0f}, {kNameX, rowsY[3]}, {200.0f, 56.0f}, {0.0f, 1.0f}),
                         "", 24, true, palette::Ink, TextAlign::Left),
             hero_text::Duration, true);
    // Column 0 holds the values of the present level and column 1 those of the next. The same
    // index is used in the store's three arrays, so swapping the columns here would swap the
    // numbers under the headings.
    for (int c = 0; c < 2; ++c) {
        const auto col = static_cast<std::size_t>(c);
        const std::string n = std::to_string(c);
        const Color color = c == 0 ? palette::Ink : palette::Olive;
        store.popUpHeroAbilityText[col] =
            &*Label(table, fmt::format("Ability{}", n), RectLayout::At({0.0f, 1.0f}, {kColX[col], rowsY[1]}, {150.0f, 96.0f}, {0.5f, 1.0f}),
                    "", 24, true, color)
                  .text;
        store.popUpHeroAbilityText[col]->wrap = true;
        store.popUpHeroCoolTimeText[col] =
            &*Label(table, fmt::format("CoolTime{}", n), RectLayout::At({0.0f, 1.0f}, {kColX[col], rowsY[2]}, {150.0f, 56.0f}, {0.5f, 1.0f}),
                    "", 22, true, color)
                  .text;
        store.popUpHeroBuffTimeText[col] =
            &*Label(table, fmt::format("BuffTime{}", n), RectLayout::At({0.0f, 1.0f}, {kColX[col], rowsY[3]}, {150.0f, 56.0f}, {0.5f, 1.0f}),
                    "", 22, true, color)
                  .text;
        store.popUpHeroCoolTimeText[col]->wrap = true;  // a unit longer than a letter takes a line of its own
        store.popUpHeroBuffTimeText[col]->wrap = true;
    }
    Node& close = TextButton(card, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 24.0f}, {280.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    // The store also receives this button, so it can change it along with the rest of the popup;
    // the shop's own close button is not handed over.
    store.popUpClose = &close;

    Node& purchase = SmallPopup(layer, lang, "Purchase", hero_text::BuyQuestion);
    // Raises and shortens the question to make room for the price: it now ends at 78, the price
    // box covers 88 to 158, and the buttons start at 184. The usual text box would reach down to
    // 134, into the price.
    purchase.Child("Text")->rect = Top(-18.0f, {560.0f, 60.0f});
    Node& price = Panel(purchase, "Price", Top(-88.0f, {300.0f, 70.0f}), palette::Sand, 16.0f, false);
    // The diamond is just the starting picture. The store holds the image and the amount, so one
    // popup can serve both currencies.
    store.diaOrMedal = &*Icon(price, "Icon", RectLayout::At({0.0f, 0.5f}, {44.0f, 0.0f}, {52.0f, 52.0f}), "icon_diamond").image;
    store.diaOrMedalText = &*Label(price, "Value", RectLayout::At({0.0f, 0.5f}, {84.0f, 0.0f}, {200.0f, 50.0f}, {0.0f, 0.5f}),
                                   "", 34, true, palette::Ink, TextAlign::Left)
                                 .text;
    // The callback passes nothing, so the store must already know which hero and which currency
    // were chosen when this popup opens. The equip, unequip and renewal confirmations below depend
    // on remembered state in the same way.
    TwoButtons(purchase, lang, hero_text::Buy, [&store] { store.PurchasedHero(); }, role::Confirm);
    store.purchasePopUp = &purchase;

    // The id of -1 leaves out the text, and 150 is enough for the buttons alone, which reach 28 +
    // 88 = 116 from the foot.
    Node& equip = SmallPopup(layer, lang, "Equip", -1, 150.0f);
    store.btnEquip = &TwoButtons(equip, lang, hero_text::Equip, [&store] { store.EquipHeroConfirm(); }, role::Confirm);
    // With every slot taken, a tag on the popup's edge says why the button cannot be pressed.
    Node& full = Panel(equip, "Full", RectLayout::At({0.5f, 1.0f}, {0.0f, 22.0f}, {460.0f, 44.0f}, {0.5f, 1.0f}), role::Danger,
                       14.0f);
    Node& fullText = Label(full, "Text", RectLayout::Fill(4.0f), "", 22, true, palette::White);
    fullText.text->outline = palette::Ink;
    Localise(lang, fullText, hero_text::SlotsFull, true);
    // The tag is not hidden here, so whether it appears with the popup depends on the store
    // setting it beforehand.
    store.equipFull = &full;
    store.equipHeroPopUp = &equip;
    Node& unequip = SmallPopup(layer, lang, "Unequip", -1, 150.0f);
    TwoButtons(unequip, lang, hero_text::Unequip, [&store] { store.UnequipHeroConfirm(); }, role::Danger);
    store.unequipHeroPopUp = &unequip;
    Node& war = SmallPopup(layer, lang, "DuringWar", hero_text::NoChangeAtWar);
    CloseButton(war, lang);
    store.warHeroPopUp = &war;
    Node& confirm = SmallPopup(layer, lang, "RenewalConfirm", hero_text::HighGradeOnOffer);
    TwoButtons(confirm, lang, hero_text::Renew, [&store] { store.ClickRenewalOk(); }, role::Danger);
    store.confirmPopUp = &confirm;
    // The offer of a video that refills the free renewals; its press is the advert's, wired with
    // the networks.
    Node& advert = SmallPopup(layer, lang, "RenewalAdvert", hero_text::RenewalsGone);
    advert.Child("Text")->rect = Top(-18.0f, {560.0f, 80.0f});
    Node& watch = TextButton(advert, "Watch", Top(-100.0f, {400.0f, 88.0f}), "", role::Info, nullptr);
    Localise(lang, *watch.Child("Label"), hero_text::WatchVideo, true);
    CloseButton(advert, lang);
    store.adPopUp = &advert;
    // The popup manager and the store's popUp refer to the same node, so hiding the layer through
    // one is seen by the other.
    s.popups->_objHero = &layer;
}

// Joins two components that live on different nodes: EquipHero sits on the slot and answers the
// press on the frame, while the skill comes from the caller and is given pointers to the widgets
// built here. The widgets must outlast the skill's use of them.
void BuildSlot(Node& slots, GameScene& s, int i, HeroSkill& skill) {
    HeroStore& store = *s.heroStore;
    // Four slots fill the sky left of the running buffs' column at the right edge.
    constexpr float kFrame = 64.0f, kSkill = 80.0f, kStride = 143.0f;
    // The slot is its frame, which opens the hero's popup; its skill stands right of it.
    Node& slot = Panel(slots, "Slot" + std::to_string(i),
                       RectLayout::At({0.0f, 0.5f}, {4.0f + kFrame / 2 + kStride * static_cast<float>(i), 0.0f}, {kFrame, kFrame}),
                       Color::Hex(0xf6efd9, 200), 18.0f);
    Icon(slot, "Frame", RectLayout::Fill(), "hero_slot");
    EquipHero& equip = slot.AddComponent<EquipHero>();
    // The number must equal the slot's place in the store's equipHero array, set further down, and
    // that of its skill in heroSkill, set by BuildHeroSlots.
    equip.itemNumber = i;
    equip.heroStore = &store;
    equip.heroSkill = &skill;
    equip.equipHeroButton = &slot;
    slot.button.emplace().onClick = [&equip] { equip.ClickButton(); };
    equip.equipHeroImage = &Icon(slot, "Icon", RectLayout::Fill(10.0f), "hero_icon_0");
    Node& war = Panel(slot, "WarLabel", RectLayout::At({0.5f, 0.0f}, {0.0f, -10.0f}, {72.0f, 24.0f}, {0.5f, 0.0f}),
                      Color::Hex(0xd2553f, 235), 10.0f, false);
    Node& warText = Label(war, "Text", RectLayout::Fill(2.0f), "", 16, true, palette::White);
    Localise(*s.language, warText, hero_text::AtWar, true);
    war.SetActive(false);
    equip.equipHeroText = &war;
    store.equipHero[static_cast<std::size_t>(i)] = &equip;

    // The skill, shown while the slot holds a hero: its button, the cool-down over its foot,
    // and the mark while it acts.
    const RectLayout skillBox = RectLayout::At({1.0f, 0.5f}, {4.0f, 0.0f}, {kSkill, 88.0f}, {0.0f, 0.5f});
    // The skill is a child of the slot but hangs outside its right edge and has a button of its
    // own, so a press on it starts the skill and does not open the hero's popup.
    Node& control = Panel(slot, "Skill", skillBox, role::Info, 18.0f);
    control.button.emplace().onClick = [&skill] { skill.StartSkill(); };
    // Both fields get the same node, one for the press and one for showing the skill. Hiding it
    // through either takes the button away too.
    skill.skillButton = &control;
    skill.heroSkill = &control;
    skill.heroIcon = &*Icon(control, "Icon", RectLayout::At({0.5f, 1.0f}, {0.0f, -4.0f}, {44.0f, 44.0f}, {0.5f, 1.0f}),
                            "hero_icon_0")
                          .image;
    // A long name takes two short lines under the icon, with room for both on the smallest window.
    Node& name = Label(control, "Name", RectLayout::At({0.5f, 0.0f}, {0.0f, 2.0f}, {kSkill - 4.0f, 38.0f}, {0.5f, 0.0f}), "", 15, true,
                       palette::White);
    name.text->outline = palette::Ink;
    name.text->wrap = true;
    name.text->wholeWords = true;  // "Trommelwirbel" shrinks onto its line rather than breaking
    skill.heroSkillText = &*name.text;
    // The bar, the active mark and the time hang on the slot and not on the skill's button, so
    // hiding the button does not hide them; each has to be switched off or emptied by itself.
    Node& cool = slot.AddChild("CoolDown");
    cool.rect = RectLayout::At({1.0f, 0.0f}, {4.0f + kSkill / 2, -18.0f}, {kSkill - 8.0f, 12.0f}, {0.5f, 0.5f});
    ProgressBar& bar = cool.bar.emplace();
    bar.fill = palette::Gold;
    skill.coolTimeSlider = &bar;
    // The bar and its node are kept apart: the first takes the progress, the second is shown and
    // hidden.
    skill.coolTimeNode = &cool;
    cool.SetActive(false);
    // Over the icon only: the skill's name stays readable while it acts.
    Node& active = Icon(slot, "Active", RectLayout::At({1.0f, 0.5f}, {4.0f + kSkill / 2, 14.0f}, {62.0f, 62.0f}), "skill_active");
    Node& figure = active.AddChild("Figure");
    figure.rect = RectLayout::Fill(7.0f);
    skill.heroAni = &figure.figure.emplace();
    active.SetActive(false);
    skill.heroSkillOn = &active;
    // Over the skill and its mark: the cool-down's time left, or the running skill's in gold.
    Node& time = slot.AddChild("SkillTime");
    time.rect = skillBox;
    Node& left = Label(time, "Value", RectLayout::At({0.5f, 1.0f}, {0.0f, -6.0f}, {kSkill - 4.0f, 28.0f}, {0.5f, 1.0f}), "", 22,
                       true, palette::White);
    left.text->outline = palette::Ink;
    // The skill gets the text but not its node, so an empty string is how the time disappears.
    skill.timeText = &*left.text;
    // A slot starts without a skill on view; the button appears once a hero is put in.
    control.SetActive(false);
}

}  // namespace

// Creates the four skills, builds a slot for each and then links the skills to one another. The
// hero store is dereferenced here, so it must have been set in the scene before this call.
void BuildHeroSlots(Node& canvas, GameScene& s, const balance::Heroes& heroes) {
    Node& slots = canvas.AddChild("HeroSlots");
    // Along the sky of the base, above the barracks' roofs, clear of the top bar.
    slots.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -kTopBarHeight + 4.0f}, {720.0f, 88.0f}, {0.5f, 1.0f});
    // The managers' node is looked up beside the canvas, under the same parent, and dereferenced
    // at once. It has to exist before the slots are built.
    Node& managers = *canvas.Parent()->Child("Managers");
    // The addresses collected here go to the slots, the store and the other skills, so adding a
    // further component to the managers must not move the earlier ones.
    std::array<HeroSkill*, 4> skills{};
    for (std::size_t i = 0; i < skills.size(); ++i) {
        // The skills live with the managers: their effects must end with their own routines,
        // whatever the screen shows.
        HeroSkill& skill = managers.AddComponent<HeroSkill>();
        skill.heroStore = s.heroStore;
        skill.bar = s.barracks;
        skill.main = s.main;
        skill.war = s.war;
        skill.factoryAdd = s.factoryAdds;
        skill.factory = s.factories;
        skill.mngLang = s.language;
        skills[i] = &skill;
        s.heroStore->heroSkill[i] = &skill;
        BuildSlot(slots, s, static_cast<int>(i), skill);
    }
    // The links need a second pass because a skill may refer to one with a higher index: an entry
    // of 3 in row 0 would still be null during the first loop. The entries are used as indices
    // without a check, so the balance data must keep them between 0 and 3.
    for (std::size_t i = 0; i < skills.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            skills[i]->heroSkillScp[k] = skills[static_cast<std::size_t>(heroes.heroSkillScp[i][k])];
}

// Gives the store its partners, then builds the shop and the information layer. The layer is added
// to the canvas after the shop, so that the questions asked from the shop appear in front of it.
void BuildHeroScreens(Node& canvas, GameScene& s) {
    HeroStore& store = *s.heroStore;
    store.war = s.war;
    store.main = s.main;
    store.cal = s.calculator;
    store.bar = s.barracks;
    store.factoryAdd = s.factoryAdds;
    BuildShop(canvas, s);
    BuildInfo(canvas, s);
    // Replaces whatever press the tab had with opening the shop. The bottom panel must already be
    // built under these names: if the node or its button is absent, the wiring is skipped silently
    // and the tab does not open the shop.
    if (Node* heroes = canvas.Find("BottomPanel/Tabs/Heroes"))
        if (heroes->button) heroes->button->onClick = [&store] { store.OpenShop(); };
}

}  // namespace idlefront::scene
