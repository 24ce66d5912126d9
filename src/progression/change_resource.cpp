/*
 * Swaps the pictures, music and map tabs that differ between the earth and space looks. ShowStage
 * is the centre: it reduces a stage to one of two looks and hands each helper an offset into its
 * picture table. It runs when the stage signal fires, so Listen has to come before a stage change
 * that should show, and ChangeRebirth also calls it directly. Load and Reset bring the look in
 * line with a loaded save or a fresh start.
 */
#include "progression/change_resource.h"

#include <algorithm>

#include "common/game_events.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/war_scene.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "production/factory.h"
#include "production/moving_area.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {

namespace {

constexpr int kSpace = 2;
// Splits the fourteen map tabs: 0 to 7 belong to the earth, 8 to 13 to space.
constexpr int kFirstSpaceContinent = 8;
constexpr int kLastPolarRegion = 103;

}  // namespace

void ChangeResource::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    stageChanged_ = events->stageChanged.Connect([this](int stage) { ShowStage(stage); }, listen::kWalkers);
}

// Swaps no art itself: that is left to the stage signal, whereas ChangeRebirth calls ShowStage
// directly. Without main or map nothing happens, and goSpace stays as it was.
void ChangeResource::ChangeSpace() {
    if (!main || !map) return;
    if (goSpace) goSpace->SetActive(false);
    main->SetStage(kSpace);
    map->ShowContinent(kFirstSpaceContinent);
}

void ChangeResource::ChangeRebirth() {
    ShowStage(0);
    if (map) map->ShowContinent(0);
}

void ChangeResource::ShowStage(int stage) {
    const bool space = stage == kSpace;
    const int look = space ? 1 : 0;
    // Stages 0 and 1 share the earth look, so moving between them stops here. shown_ starts at -1,
    // which lets the first call through whatever the stage.
    if (look == shown_) return;
    shown_ = look;
    if (earthFigure) earthFigure->SetActive(!space);
    if (mainBg) mainBg->picture = mainBgSprite[static_cast<std::size_t>(look)];
    if (mapBg) mapBg->picture = mapBgSprite[static_cast<std::size_t>(look)];
    // Each table holds its earth entries first and its space entries after them, so the offset for
    // space is half the table's length: 3 of 6, 6 of 12, 9 of 18, 5 of 10.
    BarrackSoldierResource(space ? 3 : 0);
    BuildingResource(space ? 6 : 0);
    WeaponResource(space ? 9 : 0);
    WarSceneResource(space ? 9 : 0);
    WalkingSoldierResource(space ? 5 : 0);
    WarSceneSoldierResource(space ? 3 : 0);
    WarSceneAnimatorSource(space ? 5 : 0);
    if (main && main->BGM2) main->BGM2->clip = warBGM[static_cast<std::size_t>(look)];
    if (main && main->BGM1) main->BGM1->clip = mainBGM[static_cast<std::size_t>(look)];
    // The map offers the continents of the stage; of all fourteen tabs only one is lit.
    for (std::size_t c = 0; c < mapContinentToggle.size(); ++c)
        if (mapContinentToggle[c]) mapContinentToggle[c]->SetActive(space == (c >= kFirstSpaceContinent));
}

void ChangeResource::BarrackSoldierResource(int n) {
    const std::array<Vec2, 3>& places = n == 0 ? barrackGradeEarth : barrackGradeSpace;
    for (std::size_t i = 0; i < 3; ++i) {
        if (barrackSoldierAni[i]) barrackSoldierAni[i]->picture = soldierAni[static_cast<std::size_t>(n) + i];
        for (std::size_t side = 0; side < 2; ++side) {
            Node* badge = barrackSoldierGrade[i][side];
            if (!badge) continue;
            badge->rect.anchorMin = badge->rect.anchorMax = {0.5f, 0.0f};
            badge->rect.pos = {side == 0 ? -places[i].x : places[i].x, places[i].y};
        }
    }
}

// From n on come three barracks pictures, then three factory ones: for space, 6 to 8 and 9 to 11.
void ChangeResource::BuildingResource(int n) {
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& barracks = buildingSprite[static_cast<std::size_t>(n) + i];
        if (buildingImage[i]) buildingImage[i]->picture = barracks;
        if (buildingIconImage[i]) buildingIconImage[i]->picture = barracks;
        Factory* f = factory[i];
        if (!f) continue;
        const std::string& look = buildingSprite[static_cast<std::size_t>(n) + 3 + i];
        const bool producing = f->factoryImage && f->factoryImage->picture == f->factoryOn;
        f->factoryOn = f->factoryOff = look;
        if (f->factoryImage) f->factoryImage->picture = producing ? f->factoryOn : f->factoryOff;
    }
}

void ChangeResource::WeaponResource(int n) {
    const PrefsStore* prefs = engine().prefs;
    for (std::size_t p = 0; p < 3; ++p) {
        // The weapon level the factory reached (the factories' shop items keep it).
        const int level = prefs ? std::clamp(keys::factoryItemLevel.Get(*prefs, static_cast<int>(p)), 0, 2) : 0;
        // Three levels per factory, three factories per look. In space, factory 1 at level 2 takes
        // 9 + 2 + 3 = 14. The clamp on the level keeps the index out of the next factory's
        // pictures and at 17 or below.
        const std::string& picture = weaponSprite[static_cast<std::size_t>(n + level) + 3 * p];
        for (Image* image : weaponImage[p])
            if (image) image->picture = picture;
    }
}

// Reads the same table as WeaponResource but hands over all three levels of each weapon, so the
// saved level plays no part here.
void ChangeResource::WarSceneResource(int n) {
    if (!warScene) return;
    for (std::size_t i = 0; i < 3; ++i) {
        warScene->tank[i] = weaponSprite[static_cast<std::size_t>(n) + i];
        warScene->flight[i] = weaponSprite[static_cast<std::size_t>(n) + 3 + i];
        warScene->battleShip[i] = weaponSprite[static_cast<std::size_t>(n) + 6 + i];
    }
}

void ChangeResource::WalkingSoldierResource(int n) {
    if (!movingArea) return;
    // The table has ten entries and space starts at 5, so ani may hold at most five; a longer one
    // would read past the end.
    for (std::size_t i = 0; i < movingArea->ani.size(); ++i)
        movingArea->ani[i] = walkingSoldierAni[static_cast<std::size_t>(n) + i];
    movingArea->DeleteSoldier();
    movingArea->SelectSoldier();
}

void ChangeResource::WarSceneSoldierResource(int n) {
    if (!warScene) return;
    for (std::size_t i = 0; i < 3; ++i) warScene->soldier[i] = warSceneSoldierSprite[static_cast<std::size_t>(n) + i];
    // The insignia sit on the chest of the uniform, higher on a space suit.
    const Vec2 at = n == 0 ? vecWarScene1 : vecWarScene2;
    for (Node* badge : warSceneGrade)
        if (badge) badge->rect.pos = at;
}

void ChangeResource::WarSceneAnimatorSource(int n) {
    // Here n only tells earth from space: zero picks the first entry, anything else the second.
    if (warScene) warScene->enemy = warSceneEnemy[n == 0 ? 0 : 1];
}

void ChangeResource::Load(const LoadPass& pass, int& marker) {
    if (pass.step != LoadStep::WorldArt) return;
    marker = 0;
    const int stage = keys::space.Get(pass.prefs);
    // Space needs both the saved stage and the independence of the last polar region; a save with
    // stage 2 alone falls through to the last branch.
    if (stage == kSpace && keys::independence.Get(pass.prefs, kLastPolarRegion))
        ChangeSpace();
    else if (stage == 1 && war)
        war->CheckNorthSouthPole();
    else
        WeaponResource(0);
}

// Every kind of fresh start ends on the earth look and the first continent.
void ChangeResource::Reset(Fresh) { ChangeRebirth(); }

}  // namespace idlefront
