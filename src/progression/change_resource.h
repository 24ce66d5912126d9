#pragma once
// The two looks of the world: the earth of the first season and space in the second. The move
// into space, and the rebirth's return to earth, swap every picture that depends on the stage
// (the base's ground, its soldiers, buildings and weapons, the map's sea or space, the battle
// view's weapons and lines, the walkers, the war music) and the continent tabs the map offers.
// The art always follows the stage: it listens to the stage the core publishes.

#include <array>
#include <string>
#include <vector>

#include "common/persistent.h"
#include "common/signal.h"
#include "platform/component.h"
#include "platform/geometry.h"

namespace idlefront {

class Barracks;
class Factory;
class GameEvents;
class Main;
class Map;
class MovingArea;
class Node;
class War;
class WarScene;
struct Image;
struct MusicPlayer;

class ChangeResource : public Component, public Persistent {
public:
    MovingArea* movingArea = nullptr;
    Main* main = nullptr;
    Map* map = nullptr;
    WarScene* warScene = nullptr;
    War* war = nullptr;
    GameEvents* events = nullptr;
    Image* mainBg = nullptr;
    std::array<std::string, 2> mainBgSprite{};
    Image* mapBg = nullptr;  // the map's sea, or space
    std::array<std::string, 2> mapBgSprite{};
    std::array<Image*, 3> barrackSoldierAni{};
    std::array<std::string, 6> soldierAni{};
    // The insignia each barracks' figure wears on its shoulders, and where they sit on it in each
    // look: from the middle of its feet, the left one at (-x, y) and the right one at (x, y).
    std::array<std::array<Node*, 2>, 3> barrackSoldierGrade{};
    std::array<Vec2, 3> barrackGradeEarth{};
    std::array<Vec2, 3> barrackGradeSpace{};
    // The six buildings: the three barracks, then the three factories (their pictures producing
    // and idle, which the factories switch between).
    std::array<Image*, 3> buildingIconImage{};
    std::array<Image*, 3> buildingImage{};
    std::array<Factory*, 3> factory{};
    std::array<std::string, 12> buildingSprite{};
    // Every picture of factory p's weapon: its queue, its delivery, the login reward, the result.
    std::array<std::vector<Image*>, 3> weaponImage{};
    std::array<std::string, 18> weaponSprite{};
    std::array<std::string, 6> warSceneSoldierSprite{};
    std::array<std::string, 2> warSceneEnemy{};
    std::array<std::string, 10> walkingSoldierAni{};
    std::array<std::string, 2> warBGM{};
    std::array<std::string, 2> mainBGM{};
    std::array<Node*, 14> mapContinentToggle{};
    std::array<Node*, 4> warSceneGrade{};  // the insignia of the battle view's soldier places
    Node* earthFigure = nullptr;           // what stands on the earth's base only
    Node* goSpace = nullptr;
    Vec2 vecWarScene1{10.0f, 12.8f};
    Vec2 vecWarScene2{20.0f, 46.0f};

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"movingArea", movingArea}, {"main", main}, {"map", map}, {"warScene", warScene}, {"war", war}});
    }
    void Listen(GameEvents& gameEvents);

    // The player takes the army into space: the stage moves to 2 and the map opens the first
    // world of the second season.
    void ChangeSpace();
    // Back to the earth of the first season, on its first continent.
    void ChangeRebirth();

    void BarrackSoldierResource(int n);
    void BuildingResource(int n);
    void WeaponResource(int n);
    void WarSceneResource(int n);
    void WalkingSoldierResource(int n);
    void WarSceneSoldierResource(int n);
    void WarSceneAnimatorSource(int n);

    // The load's world art: a save in space comes back in space; one at the poles shows the way
    // there again.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::WorldArt, 0}}; }
    void Load(const LoadPass& pass, int& marker) override;
    void Reset(Fresh fresh) override;
    std::vector<keys::Entry> SavedKeys() const override { return {}; }

private:
    // The art and the tabs of a stage.
    void ShowStage(int stage);
    Subscription stageChanged_;
    int shown_ = -1;
};

}  // namespace idlefront
