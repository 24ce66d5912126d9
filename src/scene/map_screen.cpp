// The world map: the continent tabs in the map tab's list, the map over the base (eight country
// slots and sixteen region buttons, the lock of a closed continent, the panel of the war in
// progress), the region information popup with the forecast, and the war result panel.

#include "common/balance.h"
#include "core/main.h"
#include "production/factory.h"
#include "production/soldier_and_weapon.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/follow.h"
#include "ui/popup_manager.h"
#include "ui/tab_light.h"
#include "ui/ui_kit.h"
#include "heroes/war_scene.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront::scene {

using namespace kit;

namespace {

// The same height sizes the map canvas and, less 96 units, the lock picture of a closed continent,
// so both follow a change of the base's height.
constexpr float kMapHeight = kBaseHeight;
// The two columns stand at 178 units left and right of the centre, so a slot spans 4 to 352 on its
// side: the gap between the columns is 8 and the pair takes 704 of the canvas's 720 units. A wider
// slot needs new column positions in BuildSlots.
constexpr float kSlotWidth = 348.0f;
// Leaves room for the two region buttons of a country: they start 12 units below the slot's top,
// each 60 high and 66 apart, so the second ends at 138 of 150.
constexpr float kSlotHeight = 150.0f;
// Text ids of the rank names, indexed by rank and not in numeric order: rank 0 is 177, rank 3 is
// 180, rank 4 falls back to 163 and rank 17 is 176. RankOfSlot is used as the index unchecked, so
// it has to stay within 0 to 17.
constexpr int kRankName[18] = {177, 178, 179, 180, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176};

// A line of the information popup: a name on the left, a value on the right.
Text& InfoLine(Node& popup, LanguageMng& lang, const std::string& name, int textId, float y) {
    // The left text gets the line's name with "Name" appended. BuildRegionInfo finds the
    // forecast's two halves again by these names, so the suffix must stay the same in both places.
    Localise(lang,
             Label(popup, name + "Name", RectLayout::At({0.5f, 1.0f}, {-130.0f, y}, {300.0f, 40.0f}, {0.5f, 1.0f}), "", 26,
                   false, palette::Subtle, TextAlign::Left),
             textId);
    // Only the value is handed back, empty and without a text id; the caller keeps it in the map,
    // to be filled for the chosen region. y counts from the popup's top, so lower lines have more
    // negative values.
    return *Label(popup, name, RectLayout::At({0.5f, 1.0f}, {150.0f, y}, {240.0f, 40.0f}, {0.5f, 1.0f}), "", 28, true,
                  palette::Ink, TextAlign::Right)
                .text;
}

// Builds the country slots in two columns and stores the parts of slot i at index i of the map's
// parallel arrays. The region buttons are children of the canvas, not of their slot, so hiding a
// slot panel would leave its two buttons on the screen.
void BuildSlots(Node& mapCanvas, Map& map, War& war) {
    for (int i = 0; i < kCountrySlots; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Even slots go left and odd ones right, while i / 2 gives the row. Slot 5 stands at x =
        // 178 in row 2, with its top at -100 - 156 * 2 = -412.
        const float x = i % 2 == 0 ? -178.0f : 178.0f;
        const float top = -100.0f - (kSlotHeight + 6.0f) * static_cast<float>(i / 2);
        Node& slot = Panel(mapCanvas, "Country" + std::to_string(i),
                           RectLayout::At({0.5f, 1.0f}, {x, top}, {kSlotWidth, kSlotHeight}, {0.5f, 1.0f}),
                           Color::Hex(0xf6efd9, 215), 18.0f, false);
        Node& landNode = Icon(slot, "Land", RectLayout::At({0.0f, 0.5f}, {70.0f, -8.0f}, {124.0f, 93.0f}), "");
        Node& flagNode = Icon(slot, "Flag", RectLayout::At({0.0f, 1.0f}, {30.0f, -24.0f}, {48.0f, 32.0f}), "");
        Node& name = Label(slot, "Name", RectLayout::At({0.0f, 0.0f}, {10.0f, 6.0f}, {130.0f, 28.0f}, {0.0f, 0.0f}), "", 20,
                           true, palette::Ink, TextAlign::Centre);
        // The frame fills the whole slot, so its proportions are given up on the next line to let
        // it stretch to 348 by 150.
        Node& frame = Icon(slot, "Frame", RectLayout::Fill(), "map_frame_0");
        frame.image->preserveAspect = false;
        map.land[at] = &*landNode.image;
        map.flag[at] = &*flagNode.image;
        map.countryNameText[at] = &*name.text;
        map.selectCityMapFrame[at] = &*frame.image;
        for (int k = 0; k < 2; ++k) {
            // Slot i owns regions 2i and 2i + 1: slot 3 holds buttons 6 and 7. The number goes
            // into the node's name, the WarButton and the map's arrays, so all of them must use
            // the same formula.
            const int b = 2 * i + k;
            // The centre lies 72 units right of the slot's centre, so the button runs from -23 to
            // 167 of a slot that ends at 174, which keeps it off the land picture on the left.
            Node& button = TextButton(mapCanvas, "Region" + std::to_string(b),
                                      RectLayout::At({0.5f, 1.0f}, {x + 72.0f, top - 12.0f - 66.0f * static_cast<float>(k)},
                                                     {190.0f, 60.0f}, {0.5f, 1.0f}),
                                      "", role::Info, {}, 22);
            WarButton& w = button.AddComponent<WarButton>();
            w.map = &map;
            w.war = &war;
            w.region = b;
            // The button is made with an empty handler because the handler needs the component,
            // which can only be added once the node exists. It keeps a reference, so the component
            // must live as long as the button.
            button.button->onClick = [&w] { w.SelectCity(); };
            map.warButton[static_cast<std::size_t>(b)] = &button;
            map.regionNameText[static_cast<std::size_t>(b)] = &*button.Child("Label")->text;
        }
    }
    // The names of the three frame pictures, kept for swapping a slot's frame; the slots above
    // start with the first of them.
    for (std::size_t f = 0; f < 3; ++f) map.mapFrame[f] = "map_frame_" + std::to_string(f);
}

// Builds the strip with the land, flag, time left and the two buttons for a running war, and
// leaves it hidden. It reads the scene's map, war and main objects straight away, so those must be
// set before it is called.
void BuildDuringTheWar(Node& mapCanvas, GameScene& s, LanguageMng& lang) {
    Map& map = *s.map;
    Node& panel = Panel(mapCanvas, "DuringTheWar", RectLayout::At({0.5f, 1.0f}, {0.0f, -8.0f}, {690.0f, 100.0f}, {0.5f, 1.0f}),
                        role::Header, 20.0f);
    // The strip reaches from 8 to 108 units below the canvas's top, over the title and the upper
    // edge of the first slots, and taps on it must not fall through to what lies there.
    panel.blocksInput = true;
    map.duringCityLand = &*Icon(panel, "Land", RectLayout::At({0.0f, 0.5f}, {50.0f, 0.0f}, {80.0f, 60.0f}), "").image;
    map.duringCityFlag = &*Icon(panel, "Flag", RectLayout::At({0.0f, 0.5f}, {116.0f, 0.0f}, {42.0f, 28.0f}), "").image;
    Node& title = Label(panel, "Title", RectLayout::At({0.0f, 0.5f}, {150.0f, 16.0f}, {180.0f, 30.0f}, {0.0f, 0.5f}), "", 22,
                        false, palette::Gold, TextAlign::Left);
    Localise(lang, title, text_id::WarInProgress);
    Localise(lang,
             Label(panel, "TimeTitle", RectLayout::At({0.0f, 0.5f}, {150.0f, -16.0f}, {100.0f, 30.0f}, {0.0f, 0.5f}), "", 22,
                   false, palette::White, TextAlign::Left),
             text_id::TimeLeft);
    // The time left shows the same text as the timer over the base.
    Node& left = Label(panel, "TimeLeft", RectLayout::At({0.0f, 0.5f}, {252.0f, -16.0f}, {80.0f, 30.0f}, {0.0f, 0.5f}), "", 24,
                       true, palette::White, TextAlign::Left);
    // The source is read once, here, so the timer over the base must already have put its text
    // into main; a text set there later would not be followed.
    left.AddComponent<TextMirror>().source = s.main->leftTimeText;
    // Opens the battle view (wired once the view is built).
    Node& watch = TextButton(panel, "Watch", RectLayout::At({0.0f, 0.5f}, {338.0f, 0.0f}, {136.0f, 88.0f}, {0.0f, 0.5f}), "",
                             role::Info, {}, 22);
    Localise(lang, *watch.Child("Label"), text_id::WatchBattle, true);
    Node& endNow =
        TextButton(panel, "EndNow", RectLayout::At({1.0f, 0.5f}, {-8.0f, 0.0f}, {200.0f, 88.0f}, {1.0f, 0.5f}), "",
                   role::Confirm, {}, 22);
    EndWarNow& item = endNow.AddComponent<EndWarNow>();
    // The item is bound to the scene before its own war link is set and before its click handler
    // is attached, so a press cannot reach a half-wired item.
    BindShopItem(item, s, 0);
    item.war = s.war;
    endNow.button->onClick = [&item] { item.Buy(); };
    map.endWarNow = &item;
    Node& endLabel = *endNow.Child("Label");
    // Moves the label from the button's middle to its left part, 10 to 110 of 200 units. The
    // diamond then takes 119 to 149 and the price 150 to 192, so a longer price or a wider label
    // would run into its neighbour.
    endLabel.rect = RectLayout::At({0.0f, 0.5f}, {10.0f, 0.0f}, {100.0f, 40.0f}, {0.0f, 0.5f});
    Localise(lang, endLabel, text_id::EndNow, true);
    Icon(endNow, "Diamond", RectLayout::At({1.0f, 0.5f}, {-66.0f, 0.0f}, {30.0f, 30.0f}), "icon_diamond");
    Node& cost = Label(endNow, "Cost", RectLayout::At({1.0f, 0.5f}, {-8.0f, 0.0f}, {42.0f, 36.0f}, {1.0f, 0.5f}), "1", 26,
                       true, palette::White, TextAlign::Left);
    cost.text->outline = palette::Ink;
    item.costText = &*cost.text;
    panel.SetActive(false);
    map.duringTheWar = &panel;
}

void BuildRegionInfo(Node& canvas, GameScene& s, LanguageMng& lang) {
    Map& map = *s.map;
    War& war = *s.war;
    Node& info = Popup(canvas, "RegionInfo", {620.0f, 760.0f});
    Node& name = Label(info, "Name", RectLayout::At({0.5f, 1.0f}, {0.0f, -24.0f}, {560.0f, 52.0f}, {0.5f, 1.0f}), "", kTitle,
                       true);
    map.selectCountryNameText = &*name.text;
    map.selectCityLand = &*Icon(info, "Land", RectLayout::At({0.5f, 1.0f}, {0.0f, -88.0f}, {200.0f, 150.0f}, {0.5f, 1.0f}), "").image;
    map.selectCityFlag = &*Icon(info, "Flag", RectLayout::At({0.5f, 1.0f}, {-150.0f, -96.0f}, {72.0f, 48.0f}, {0.5f, 1.0f}), "").image;
    // The running offset of the next line: the five values stand at -256, -306, -356, -406 and
    // -456, and the forecast at -512 after a slightly larger step. Each call lowers y before using
    // it, so a new line can be put in between without renumbering the others.
    float y = -256.0f;
    map.selectCityPowText = &InfoLine(info, lang, "Enemy", text_id::EnemyStrength, y);
    map.economyText = &InfoLine(info, lang, "Income", text_id::RegionIncome, y -= 50.0f);
    map.soldierPowerText = &InfoLine(info, lang, "Army", text_id::ArmyStrength, y -= 50.0f);
    map.technicalPowerText = &InfoLine(info, lang, "Ratio", text_id::TechRatio, y -= 50.0f);
    map.sumPowerText = &InfoLine(info, lang, "Total", text_id::TotalStrength, y -= 50.0f);
    y -= 56.0f;
    Text& forecast = InfoLine(info, lang, "Forecast", text_id::Forecast, y);
    // InfoLine makes its values 28 high; the size and the upper limit of the fitting are raised
    // together so that they agree.
    forecast.fontSize = forecast.bestFitMax = 32;
    forecast.color = role::SuccessText;  // the forecast sets it with the outcome
    map.deciderText = &forecast;
    // Both halves are kept as nodes so that the whole line can be switched off when the army
    // notice takes its place at the same height.
    map.forecastLine = {info.Child("ForecastName"), info.Child("Forecast")};
    // Where the forecast stands, the reason a war cannot start: there is nobody to send.
    Node& noArmy = Label(info, "NoArmy", RectLayout::At({0.5f, 1.0f}, {0.0f, y}, {560.0f, 40.0f}, {0.5f, 1.0f}), "", kBody,
                         true, role::WarningText);
    Localise(lang, noArmy, text_id::NoArmy, true);
    noArmy.SetActive(false);
    map.noArmyLine = &noArmy;
    Node& start = TextButton(info, "StartWar", RectLayout::At({0.5f, 0.0f}, {-130.0f, 36.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}),
                             "", role::Confirm, [&war] { war.StartWar(); });
    Localise(lang, *start.Child("Label"), text_id::StartWar, true);
    map.startWarButton = &start;
    // This button takes the top entry off the popup stack instead of hiding this node itself,
    // unlike the one of the result panel. The popup therefore has to be opened through the same
    // stack.
    Node& close = TextButton(info, "Close", RectLayout::At({0.5f, 0.0f}, {130.0f, 36.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    info.SetActive(false);
    map.regionInformation = &info;
}

// Builds the war result: four tabs that choose a page and one shared list of counts. The pages
// have no nodes of their own; a tab calls a Map method, and the texts stored in map.afterPop are
// what there is to rewrite.
void BuildResult(Node& canvas, GameScene& s, LanguageMng& lang) {
    Map& map = *s.map;
    Node& result = Popup(canvas, "WarResult", {640.0f, 1040.0f});
    Localise(lang,
             Label(result, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -20.0f}, {560.0f, 48.0f}, {0.5f, 1.0f}), "", kTitle, true),
             text_id::WarResult, true);
    map.resultCityLand = &*Icon(result, "Land", RectLayout::At({0.5f, 1.0f}, {-190.0f, -76.0f}, {160.0f, 120.0f}, {0.5f, 1.0f}), "").image;
    map.resultCityFlag = &*Icon(result, "Flag", RectLayout::At({0.5f, 1.0f}, {-270.0f, -80.0f}, {60.0f, 40.0f}, {0.5f, 1.0f}), "").image;
    map.resultCityNameText = &*Label(result, "Name", RectLayout::At({0.5f, 1.0f}, {90.0f, -90.0f}, {380.0f, 44.0f}, {0.5f, 1.0f}),
                                     "", 30, true)
                                   .text;
    // Its colour follows the outcome (the map sets it with the text).
    Node& victory = Label(result, "Victory", RectLayout::At({0.5f, 1.0f}, {90.0f, -140.0f}, {380.0f, 50.0f}, {0.5f, 1.0f}), "",
                          40, true, role::SuccessText);
    map.victoryText = &*victory.text;

    Node& tabs = result.AddChild("Tabs");
    tabs.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -212.0f}, {600.0f, 72.0f}, {0.5f, 1.0f});
    // The order matters: the first three entries go to map.etcToggle by position, and the last one
    // is both the page lit at the start and map.afterPopToggle.
    const struct {
        const char* name;
        int text;
        void (Map::*show)();
    } kTabs[] = {{"Sent", text_id::Sent, &Map::ResultBefore},
                 {"Losses", text_id::Lost, &Map::ResultDeath},
                 {"Promotions", text_id::Promoted, &Map::ResultUpgrade},
                 {"Survivors", text_id::Returned, &Map::ResultAfter}};
    for (int i = 0; i < 4; ++i) {
        Node& tab = Panel(tabs, kTabs[i].name, RectLayout::At({0.0f, 0.5f}, {75.0f + 150.0f * i, 0.0f}, {144.0f, 72.0f}),
                          palette::White, 16.0f);
        Localise(lang, Label(tab, "Label", RectLayout::Fill(8.0f), "", 22, true), kTabs[i].text, true);
        Toggle& t = tab.toggle.emplace();
        t.group = &tabs;
        // Set before the handler is attached, so building the panel does not run a page method
        // while the list below has no rows yet.
        t.isOn = i == 3;
        // Copied out of the table because kTabs is a local array that is gone when this function
        // returns, while the handler lives on with the tab.
        auto show = kTabs[i].show;
        // A change of tab can report one toggle going off as well as another going on; acting on
        // the second alone fills the list once.
        t.onValueChanged = [&map, show](bool on) {
            if (on) (map.*show)();
        };
        // The map switches the result to the survivors by itself: the tab lit is the page shown.
        TabLight& light = tab.AddComponent<TabLight>();
        light.lit = palette::Gold;
        light.unlit = palette::White;
        if (i < 3)
            map.etcToggle[static_cast<std::size_t>(i)] = &t;
        else
            map.afterPopToggle = &t;
    }

    Node& list = Panel(result, "Slots", RectLayout::At({0.5f, 1.0f}, {0.0f, -296.0f}, {600.0f, 600.0f}, {0.5f, 1.0f}),
                       palette::Sand, 14.0f);
    list.scroll.emplace();
    Node& content = list.AddChild("Content");
    // Room for 21 rows, 18 ranks and 3 weapons: 21 * 46 + 8 = 974 units in a window of 600, so the
    // list scrolls. The last row starts at 924 and ends at 966. The count is written out here and
    // must be changed together with the rows.
    content.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {580.0f, 21 * 46.0f + 8.0f}, {0.5f, 1.0f});
    list.scroll->contentHeight = content.rect.size.y;
    // Names and pictures are indexed by the order in which weapon slots turn up, not by slot
    // number, so both tables need an entry for each weapon slot.
    static constexpr int kWeaponName[3] = {76, 77, 78};
    static constexpr const char* kWeaponPicture[3] = {"weapon_0", "weapon_2", "weapon_3"};
    int row = 0;
    // Adds one row. The slot says whose count it shows, while the shared row counter says where it
    // stands; the counter runs on through both loops, so the weapons continue right below the
    // ranks. With row at 5 the top is at -4 - 46 * 5 = -234.
    auto line = [&](int slot, const std::string& picture, int nameText) {
        Node& r = Panel(content, "Slot" + std::to_string(slot),
                        RectLayout::At({0.5f, 1.0f}, {0.0f, -4.0f - 46.0f * static_cast<float>(row)}, {580.0f, 42.0f}, {0.5f, 1.0f}),
                        row % 2 == 0 ? palette::Cream : palette::White, 10.0f, false);
        Icon(r, "Icon", RectLayout::At({0.0f, 0.5f}, {26.0f, 0.0f}, {34.0f, 34.0f}), picture);
        Localise(lang,
                 Label(r, "Name", RectLayout::At({0.0f, 0.5f}, {54.0f, 0.0f}, {300.0f, 32.0f}, {0.0f, 0.5f}), "", 22, false,
                       palette::Ink, TextAlign::Left),
                 nameText);
        // Stored by army slot rather than by row, so the counts can be filled straight from the
        // army's numbering, whatever order the list shows.
        map.afterPop[static_cast<std::size_t>(slot)] =
            &*Label(r, "Count", RectLayout::At({1.0f, 0.5f}, {-16.0f, 0.0f}, {200.0f, 32.0f}, {1.0f, 0.5f}), "0", 24,
                    true, palette::Ink, TextAlign::Right)
                  .text;
        ++row;
    };
    // The ranks from the lowest up, as the army list shows them, then the weapons: the slots of
    // the army interleave the two.
    for (int slot = 0; slot < kPopulationSlots; ++slot)
        if (!IsWeaponSlot(slot)) line(slot, "rank_" + std::to_string(RankOfSlot(slot)), kRankName[RankOfSlot(slot)]);
    // A second pass over the same slots, now taking the weapons; w moves on only when a weapon
    // slot is found.
    for (int w = 0, slot = 0; slot < kPopulationSlots; ++slot)
        if (IsWeaponSlot(slot)) {
            line(slot, kWeaponPicture[w], kWeaponName[w]);
            ++w;
        }
    Node& close = TextButton(result, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 30.0f}, {260.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [&result] { result.SetActive(false); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    result.SetActive(false);
    map.objResult = &result;
}

}  // namespace

// Wires the map and the war to each other and to the scene, loads the balance, then builds the
// nodes. The canvas must already hold the war timer and the bottom panel with its map list and map
// tab, since they are looked up by name here.
void BuildMapScreen(Node& canvas, GameScene& s, const balance::World& world) {
    LanguageMng& lang = *s.language;
    Map& map = *s.map;
    War& war = *s.war;
    map.cal = s.calculator;
    map.main = s.main;
    map.war = &war;
    map.saw = s.saw;
    war.saw = s.saw;
    war.main = s.main;
    war.map = &map;
    war.factory = s.factories;
    war.pow = world.combat.pow;
    war.def = world.combat.def;
    war.accuracy = world.combat.accuracy;
    war.attackSpeed = world.combat.attackSpeed;
    war.stamina = world.combat.stamina;
    for (std::size_t r = 0; r < kRegionCount; ++r) {
        map.region[r].economy = world.regions[r].economy;
        map.region[r].enemyDefensivePow = world.regions[r].enemyDefensivePow;
        map.infraCost[r] = world.regions[r].infraCost;
    }
    for (std::size_t c = 0; c < kCountryCount; ++c) {
        map.country[c].land = "land_" + std::to_string(c);
        // Only countries 0 to 51 have a flag picture: country 51 gets flag_51, and from 52 on the
        // name stays empty while the land picture is still set.
        map.country[c].flag = c < 52 ? "flag_" + std::to_string(c) : std::string();
    }

    // The map covers the base while the map tab is open.
    Node& mapCanvas = canvas.AddChild("MapCanvas", false);
    mapCanvas.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -kTopBarHeight + 12.0f}, {720.0f, kMapHeight}, {0.5f, 1.0f});
    Image& bg = mapCanvas.MakeImage();
    bg.picture = "map_bg_earth";
    bg.preserveAspect = false;
    bg.opaque = true;  // the base under the map is not drawn
    // The base stays in place under the map, so without this a tap between the slots could reach
    // it.
    mapCanvas.blocksInput = true;
    map.background = &bg;
    s.main->objMapCanvas = &mapCanvas;
    Node& title = Label(mapCanvas, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -26.0f}, {600.0f, 48.0f}, {0.5f, 1.0f}), "",
                        kTitle, true, palette::White);
    title.text->outline = palette::Ink;
    map.titleText = &*title.text;
    BuildSlots(mapCanvas, map, war);
    // Anchored at the bottom and 96 units shorter than the map, so the title, which ends 74 units
    // below the top, stays readable while the slots, which start at 100, are covered.
    Node& lock = Icon(mapCanvas, "Lock", RectLayout::At({0.5f, 0.0f}, {0.0f, 0.0f}, {720.0f, kMapHeight - 96.0f}, {0.5f, 0.0f}),
                      "map_lock");
    lock.image->preserveAspect = false;
    // Keeps the region buttons under the lock from being pressed while the continent is closed.
    lock.blocksInput = true;
    Node& lockText = Label(lock, "Text", RectLayout::At({0.5f, 0.5f}, {0.0f, -170.0f}, {560.0f, 100.0f}), "", 28, true,
                           palette::White);
    lockText.text->wrap = true;
    lockText.text->outline = palette::Ink;
    Localise(lang, lockText, text_id::LockedContinent, true);
    lock.SetActive(false);
    map.lockImage = &lock;
    BuildDuringTheWar(mapCanvas, s, lang);
    BuildGoSpace(mapCanvas, s, lang);
    map.warTimer = canvas.Child("WarTimer");

    // The continent tabs stand in the map tab's list; the map opens and closes with the tab.
    Node& list = *canvas.Find("BottomPanel/Lists/Map");
    Node& content = *list.Child("Content");
    Node& tabs = content.AddChild("Continents");
    tabs.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -76.0f}, {680.0f, 2 * 96.0f}, {0.5f, 1.0f});
    for (int c = 0; c < kContinentCount; ++c) {
        // Two rows of four, and continents 8 and up reuse the places of the first eight: continent
        // 13 gives 13 % 8 = 5, so row 1 and column 1, exactly where continent 5 stands. Tabs that
        // share a place must not be active together.
        const int row = (c % 8) / 4, col = c % 4;
        Node& tab = Panel(tabs, "Continent" + std::to_string(c),
                          RectLayout::At({0.0f, 1.0f}, {85.0f + 170.0f * col, -46.0f - 96.0f * row}, {160.0f, 88.0f}),
                          palette::White, 18.0f);
        Localise(lang, Label(tab, "Label", RectLayout::Fill(8.0f), "", 24, true), Map::ContinentNameText(c), true);
        Toggle& t = tab.toggle.emplace();
        t.group = &tabs;
        ContinentToggle& ct = tab.AddComponent<ContinentToggle>();
        ct.map = &map;
        ct.continent = c;
        // Passes on both switching on and switching off; it is left to the component to tell them
        // apart.
        t.onValueChanged = [&ct](bool on) { ct.ClickContinentToggle(on); };
        // The continent on the map is the one truth, however it got there (a tab, a war restored
        // at the start, the rebirth).
        TabLight& light = tab.AddComponent<TabLight>();
        light.shows = [&map, c] { return map.continent == c; };
        light.lit = palette::Gold;
        light.unlit = palette::White;
        map.continentToggle[static_cast<std::size_t>(c)] = &t;
        // The space continents open with the second season.
        if (c >= 8) tab.SetActive(false);
    }
    // 76 units above the tabs, two rows of 96 and 16 below make 284. The first two numbers repeat
    // the position and size of the tabs node and have to change with it.
    content.rect.size.y = 76.0f + 2 * 96.0f + 16.0f;
    list.scroll->contentHeight = content.rect.size.y;
    Node& mapTab = *canvas.Find("BottomPanel/Tabs/Map");
    // The tab's earlier handler is captured before it is replaced and runs first, so what the tab
    // already did still happens; the check covers a tab that had none.
    mapTab.toggle->onValueChanged = [previous = mapTab.toggle->onValueChanged, &mapCanvas](bool on) {
        if (previous) previous(on);
        mapCanvas.SetActive(on);
    };

    // The popup and the result panel hang on the main canvas, not on the map's, so closing the map
    // tab does not hide them.
    BuildRegionInfo(canvas, s, lang);
    BuildResult(canvas, s, lang);
    BuildWarScene(canvas, s);
    Node& watch = *mapCanvas.Find("DuringTheWar/Watch");
    // The war scene is dereferenced when this handler is made, not when the button is pressed, so
    // this must stay after BuildWarScene.
    watch.button->onClick = [&ws = *s.warScene] { ws.StartWar(); };
}

}  // namespace idlefront::scene
