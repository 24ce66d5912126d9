// The way into space on the map, shown once both polar regions are free, and the world's two
// looks: every picture the stage swaps, handed to the component that swaps them.

#include "core/main.h"
#include "heroes/war_scene.h"
#include "production/factory.h"
#include "production/moving_area.h"
#include "progression/change_resource.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "ui/ui_kit.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr int kTextSpaceFront = 31;
constexpr int kWeaponSlots[3] = {14, 18, 20};

Image* ImageAt(Node& canvas, const std::string& path) {
    Node* n = canvas.Find(path);
    return n && n->image ? &*n->image : nullptr;
}

}  // namespace

void BuildGoSpace(Node& mapCanvas, GameScene& s, LanguageMng& lang) {
    Node& panel = Panel(mapCanvas, "GoSpace", RectLayout::At({0.5f, 0.0f}, {0.0f, 60.0f}, {680.0f, 236.0f}, {0.5f, 0.0f}),
                        palette::Night, 24.0f);
    panel.blocksInput = true;
    Node& picture = Icon(panel, "Picture", RectLayout::At({0.0f, 0.5f}, {166.0f, 0.0f}, {300.0f, 188.0f}), "episode_1");
    picture.image->cornerRadius = 16.0f;
    Node& title = Label(panel, "Title", RectLayout::At({1.0f, 1.0f}, {-176.0f, -24.0f}, {330.0f, 48.0f}, {0.5f, 1.0f}), "",
                        kTitle, true, palette::Gold);
    Localise(lang, title, kTextSpaceFront, true);
    Node& go = TextButton(panel, "Go", RectLayout::At({1.0f, 0.0f}, {-176.0f, 28.0f}, {300.0f, 96.0f}, {0.5f, 0.0f}), "",
                          role::Confirm, {}, 32);
    Localise(lang, *go.Child("Label"), text_id::ToSpace, true);
    panel.SetActive(false);
    s.war->goSpace = &panel;
}

void BuildWorldArt(Node& canvas, GameScene& s) {
    ChangeResource& cr = canvas.AddComponent<ChangeResource>();
    s.changeResource = &cr;
    cr.movingArea = s.movingArea;
    cr.main = s.main;
    cr.map = s.map;
    cr.warScene = s.warScene;
    cr.war = s.war;
    cr.goSpace = s.war->goSpace;
    if (Node* go = s.war->goSpace ? s.war->goSpace->Child("Go") : nullptr) go->button->onClick = [&cr] { cr.ChangeSpace(); };

    cr.mainBg = ImageAt(canvas, "Base/Ground");
    cr.earthFigure = canvas.Find("Base/Tree");
    cr.mainBgSprite = {"bg_base_0", "bg_base_2"};
    cr.mapBg = s.map->background;
    cr.mapBgSprite = {"map_bg_earth", "map_bg_space"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        cr.barrackSoldierAni[i] = ImageAt(canvas, "Base/Barracks" + n + "/Soldier");
        cr.barrackSoldierGrade[i] = {canvas.Find("Base/Barracks" + n + "/Soldier/Grade1"),
                                     canvas.Find("Base/Barracks" + n + "/Soldier/Grade2")};
        // On the uniform's shoulders; on a space suit lower and closer in, on the arms below the
        // glass helmet.
        cr.barrackGradeEarth[i] = {24.0f, 45.0f};
        cr.barrackGradeSpace[i] = {17.0f, 31.0f};
        cr.buildingImage[i] = ImageAt(canvas, "Base/Barracks" + n);
        cr.buildingIconImage[i] = ImageAt(canvas, "BottomPanel/Lists/Production/Content/BarrackItem" + n + "/Icon");
        cr.buildingSprite[i] = "barracks_" + n;
        cr.buildingSprite[6 + i] = "barracks_space_" + n;
        cr.buildingSprite[3 + i] = "factory_" + n;  // each factory its own works
        cr.buildingSprite[9 + i] = "factory_space";
        cr.factory[i] = s.factories[i];
        // The factory's queue and delivery, the welcome back's line and the war result's line.
        std::vector<Image*>& weapons = cr.weaponImage[i];
        for (int w = 0; w < kFactoryQueue; ++w)
            weapons.push_back(ImageAt(canvas, "Base/Factory" + n + "/Building/Queue/Weapon" + std::to_string(w)));
        weapons.push_back(ImageAt(canvas, "Base/Factory" + n + "/Building/Weapon"));
        weapons.push_back(ImageAt(canvas, "ETCCanvas/LoginReward/Row" + std::to_string(11 + i) + "/Icon"));
        weapons.push_back(ImageAt(canvas, "WarResult/Slots/Content/Slot" + std::to_string(kWeaponSlots[i]) + "/Icon"));
        for (std::size_t l = 0; l < 3; ++l) {
            cr.weaponSprite[3 * i + l] = "war_weapon_" + n + "_" + std::to_string(l);
            cr.weaponSprite[9 + 3 * i + l] = "war_weapon_" + n + "_" + std::to_string(l) + "_space";
        }
    }
    for (std::size_t k = 0; k < 6; ++k) {
        cr.soldierAni[k] = k < 3 ? "soldier_" + std::to_string(k) : "soldier_space_" + std::to_string(k - 3);
        cr.warSceneSoldierSprite[k] = "war_soldier_" + std::to_string(k);
    }
    cr.warSceneEnemy = {"war_enemy_0", "war_enemy_1"};
    // The walking groups wear the uniforms of their ranks, on earth and in space suits.
    static constexpr int kGroupLooks[] = {0, 1, 2, 4, 5};
    for (std::size_t g = 0; g < 5; ++g) {
        cr.walkingSoldierAni[g] = "walker_" + std::to_string(kGroupLooks[g]);
        cr.walkingSoldierAni[5 + g] = "walker_space_" + std::to_string(kGroupLooks[g]);
    }
    cr.mainBGM = {"main_earth.mid", "main_space.mid"};
    cr.warBGM = {"war_earth.mid", "war_space.mid"};
    for (std::size_t c = 0; c < cr.mapContinentToggle.size(); ++c)
        cr.mapContinentToggle[c] = canvas.Find("BottomPanel/Lists/Map/Content/Continents/Continent" + std::to_string(c));
    for (std::size_t i = 0; i < 4; ++i)
        cr.warSceneGrade[i] = canvas.Find("WarScene/Field/Soldier" + std::to_string(i) + "/Grade");
    // A space suit's chest sits a little lower than a uniform's, under the glass helmet.
    cr.vecWarScene2 = {12.0f, 4.0f};
}

}  // namespace idlefront::scene
