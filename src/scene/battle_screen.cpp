// The battle view over the map: the battlefield with both lines, the heroes who lead the army,
// the two strengths with the tug-of-war bar between them, and the result with its close button.

#include "heroes/hero_store.h"
#include "heroes/war_scene.h"
#include "core/main.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/follow.h"
#include "ui/keep_in_place.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"
#include "war/war.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr Vec2 kFieldSize{640.0f, 400.0f};
constexpr Vec2 kFigureSize{80.0f, 96.0f};
// The four places of each line, front rank first: ours from the left, the defenders' mirrored.
constexpr Vec2 kPlaces[4] = {{280.0f, 84.0f}, {225.0f, 128.0f}, {165.0f, 76.0f}, {110.0f, 122.0f}};

Node& Place(Node& field, const std::string& name, Vec2 at, bool mirrored) {
    Node& place = field.AddChild(name);
    const float x = mirrored ? kFieldSize.x - at.x : at.x;
    place.rect = RectLayout::At({0.0f, 0.0f}, {x, at.y}, kFigureSize, {0.5f, 0.0f});
    Figure& f = place.figure.emplace();
    f.flipX = mirrored;
    return place;
}

}  // namespace

void BuildWarScene(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    Node& view = Popup(canvas, "WarScene", {680.0f, 1040.0f});
    WarScene& ws = view.AddComponent<WarScene>();
    s.warScene = &ws;
    ws.warCanvas = &view;
    ws.war = s.war;
    ws.main = s.main;
    ws.cal = s.calculator;
    ws.mngLang = &lang;
    ws.heroStore = s.heroStore;
    ws.equipHero = s.heroStore->equipHero;
    ws.factoryItem = s.factoryItems;

    Localise(lang,
             Label(view, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -22.0f}, {520.0f, 52.0f}, {0.5f, 1.0f}), "", kTitle, true),
             text_id::BattleTitle, true);
    // Out of the view at any time; the war goes on on the map.
    Node& back = IconButton(view, "Back", RectLayout::At({1.0f, 1.0f}, {-14.0f, -14.0f}, {88.0f, 88.0f}, {1.0f, 1.0f}),
                            "icon_close", [] { PopupManager::_stackPop(); });
    (void)back;

    Node& field = Panel(view, "Field", RectLayout::At({0.5f, 1.0f}, {0.0f, -92.0f}, kFieldSize, {0.5f, 1.0f}),
                        palette::Night, 20.0f);
    Node& bg = Icon(field, "Background", RectLayout::Fill(4.0f), "war_bg_0");
    bg.image->preserveAspect = false;
    ws.background = &*bg.image;
    for (std::size_t k = 0; k < ws.bg.size(); ++k) ws.bg[k] = "war_bg_" + std::to_string(k);

    // The weapons behind the lines: the aircraft over them, the tank and the battleship at the back.
    struct WeaponPlace {
        const char* name;
        Vec2 at;
        Vec2 size;
    };
    const WeaponPlace weapons[3] = {{"Tank", {120.0f, 180.0f}, {144.0f, 96.0f}},
                                    {"Flight", {200.0f, 320.0f}, {120.0f, 80.0f}},
                                    {"BattleShip", {300.0f, 190.0f}, {144.0f, 96.0f}}};
    std::array<Node*, 3> weaponNodes{};
    for (std::size_t w = 0; w < 3; ++w) {
        weaponNodes[w] = &Icon(field, weapons[w].name, RectLayout::At({0.0f, 0.0f}, weapons[w].at, weapons[w].size, {0.5f, 0.0f}), "");
    }
    ws.tank_obj = weaponNodes[0];
    ws.flight_obj = weaponNodes[1];
    ws.battleShip_obj = weaponNodes[2];
    ws.tank_img = &*weaponNodes[0]->image;
    ws.flight_img = &*weaponNodes[1]->image;
    ws.battleShip_img = &*weaponNodes[2]->image;
    for (std::size_t l = 0; l < 3; ++l) {
        ws.tank[l] = "war_weapon_0_" + std::to_string(l);
        ws.flight[l] = "war_weapon_1_" + std::to_string(l);
        ws.battleShip[l] = "war_weapon_2_" + std::to_string(l);
    }

    for (std::size_t i = 0; i < 4; ++i) {
        Node& soldier = Place(field, "Soldier" + std::to_string(i), kPlaces[i], false);
        soldier.AddComponent<WarSoldier>();
        // On the chest, from the figure's middle; the world's looks move it for the space suits.
        Node& grade = Icon(soldier, "Grade", RectLayout::At({0.5f, 0.5f}, {10.0f, 12.8f}, {26.0f, 26.0f}), "rank_0");
        ws.soldier_obj[i] = &soldier;
        ws.soldier_img[i] = &*soldier.figure;
        ws.grade_img[i] = &*grade.image;
        SoldierGrade& keep = soldier.AddComponent<SoldierGrade>();
        keep.rectParent = &soldier;
        keep.rectGrade = &grade;
        Node& enemy = Place(field, "Enemy" + std::to_string(i), kPlaces[i], true);
        ws.enemy_obj[i] = &enemy;
        ws.enemy_img[i] = &*enemy.figure;
    }
    for (std::size_t k = 0; k < 3; ++k) ws.soldier[k] = "war_soldier_" + std::to_string(k);
    ws.enemy = "war_enemy_0";
    for (std::size_t g = 0; g < ws.grade.size(); ++g) ws.grade[g] = "rank_" + std::to_string(g);

    // The heroes who lead the army, in the order of their slots.
    Node& heroes = Panel(view, "Heroes", RectLayout::At({0.5f, 1.0f}, {0.0f, -504.0f}, {640.0f, 120.0f}, {0.5f, 1.0f}),
                         palette::Sand, 18.0f);
    for (std::size_t i = 0; i < 4; ++i) {
        // An empty slot shows its frame; a hero stands in it.
        Icon(heroes, "Slot" + std::to_string(i),
             RectLayout::At({0.0f, 0.5f}, {80.0f + 160.0f * static_cast<float>(i), 0.0f}, {104.0f, 104.0f}), "hero_slot");
        Node& h = heroes.AddChild("Hero" + std::to_string(i));
        h.rect = RectLayout::At({0.0f, 0.5f}, {80.0f + 160.0f * static_cast<float>(i), 0.0f}, {100.0f, 100.0f});
        h.figure.emplace();
        ws.hero_obj[i] = &h;
        ws.hero[i] = &*h.figure;
    }

    // Our strength on the left, the defenders' on the right, the crest between them.
    auto side = [&](const char* name, float x, int textId, Color banner) -> Node& {
        Node& plate = Panel(view, name, RectLayout::At({0.5f, 1.0f}, {x, -636.0f}, {270.0f, 160.0f}, {0.5f, 1.0f}), banner,
                            18.0f);
        Node& label = Label(plate, "Label", RectLayout::At({0.5f, 1.0f}, {0.0f, -8.0f}, {250.0f, 36.0f}, {0.5f, 1.0f}), "",
                            kBody, true, palette::White);
        Localise(lang, label, textId, true);
        ws.imgIOSGls.push_back(&plate);
        return plate;
    };
    Node& ours = side("Army", -190.0f, text_id::BattleArmy, palette::Olive);
    Node& theirs = side("Enemy", 190.0f, text_id::BattleEnemy, palette::Brick);
    Node& adj = Label(ours, "AttackerAdjPow", RectLayout::At({0.5f, 0.5f}, {0.0f, -4.0f}, {250.0f, 48.0f}), "", 40, true,
                      palette::White);
    adj.text->outline = palette::Ink;
    ws.attackerAdjPowText = &*adj.text;
    ws.attackerPowText = &*Label(ours, "AttackerPow", RectLayout::At({0.5f, 0.0f}, {0.0f, 10.0f}, {250.0f, 36.0f}, {0.5f, 0.0f}),
                                  "", kBody, false, palette::Cream)
                               .text;
    Node& def = Label(theirs, "DefenderPow", RectLayout::At({0.5f, 0.5f}, {0.0f, -4.0f}, {250.0f, 48.0f}), "", 40, true,
                      palette::White);
    def.text->outline = palette::Ink;
    ws.defenderPowText = &*def.text;

    Node& bar = Panel(view, "Progress", RectLayout::At({0.5f, 1.0f}, {0.0f, -816.0f}, {640.0f, 40.0f}, {0.5f, 1.0f}),
                      palette::Brick, 20.0f);
    bar.image.reset();
    ProgressBar& progress = bar.bar.emplace();
    progress.fill = palette::Olive;
    progress.back = palette::Brick;
    progress.SetValue(0.5f);
    ws.warProgress = &progress;
    ws.imgIOSGls.push_back(&bar);
    ws.imgIOSGls.push_back(&field);
    // The crest where the two strengths meet; the opening gives it its height.
    Node& crest = Icon(view, "Crest", RectLayout::At({0.5f, 1.0f}, {0.0f, -616.0f}, {104.0f, 104.0f}, {0.5f, 1.0f}), "icon_power");
    ws.imgIOSGls.push_back(&crest);

    // How long the war has to go, the same text as the timer over the base.
    Node& time = view.AddChild("Time");
    time.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -870.0f}, {600.0f, 40.0f}, {0.5f, 1.0f});
    Localise(lang,
             Label(time, "Title", RectLayout::At({0.5f, 0.5f}, {-8.0f, 0.0f}, {290.0f, 40.0f}, {1.0f, 0.5f}), "", kBody,
                   false, palette::Subtle, TextAlign::Right),
             text_id::TimeLeft);
    Node& left = Label(time, "Value", RectLayout::At({0.5f, 0.5f}, {8.0f, 0.0f}, {290.0f, 40.0f}, {0.0f, 0.5f}), "", kBody,
                       true, palette::Ink, TextAlign::Left);
    left.AddComponent<TextMirror>().source = s.main->leftTimeText;

    Node& result = Label(view, "Result", RectLayout::At({0.5f, 1.0f}, {0.0f, -246.0f}, {520.0f, 96.0f}, {0.5f, 1.0f}), "", 56,
                         true, palette::White);
    PaintPanel(result, Color::Hex(0x1d2640, 215), 24.0f);
    result.text->outline = palette::Ink;
    ws.resultText = &*result.text;
    ws.resultBanner = &result;
    result.SetActive(false);
    Node& close = TextButton(view, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {280.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [&ws] { ws.CloseWarScene(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    ws.resultButton = &close;
    close.SetActive(false);
    view.SetActive(false);
}

}  // namespace idlefront::scene
