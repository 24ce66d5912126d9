/*
 * Gathers pointers to the scene's parts in one struct, which `BuildGameScene` fills step by step
 * and returns by value. The screen builders take it by reference, use the slots set before them
 * and fill their own, so the order of the build matters: a slot is null until its builder has run.
 * The components themselves sit on nodes in the engine's tree. Copying or dropping the struct
 * neither copies nor frees them, and its pointers are good only while those nodes live.
 */
#pragma once
// The authored scene: every screen object and component of the game, laid out and wired.

#include <array>

#include "platform/engine.h"

namespace idlefront {

// Names are enough here, as the struct holds only pointers. A file that uses a member includes
// that class's own header.
class Main;
class Calculator;
class LanguageMng;
class PopupManager;
class ETCCanvas;
class UpgradeMenuControll;
class SaveLoadRebirth;
class SoldierAndWeapon;
class Barracks;
class MovingArea;
class Map;
class War;
class Build;
class Tutorial;
class Achieve;
class Story;
class GameServices;
class CloudStore;
class HeroStore;
class BarrackItem;
class ItemUpgradeBarracks;
class ItemUpgrade;
class Factory;
class FactoryItem;
class FactoryAdd;
class SystemUpgrade;
class GameEvents;
class Grants;
class Infrastructure;
class PremiumItem;
class NewIconHandle;
class Option;
class AdMob;
class AdMove;
class AdNetwork;
class FacebookAd;
class VideoPlayer;
class NotificationManager;
class WarScene;
class ChangeResource;
class Statistics;

struct GameScene {
    LanguageMng* language = nullptr;
    GameEvents* events = nullptr;
    Grants* grants = nullptr;
    Calculator* calculator = nullptr;
    Main* main = nullptr;
    SaveLoadRebirth* slr = nullptr;
    PopupManager* popups = nullptr;
    ETCCanvas* etc = nullptr;
    UpgradeMenuControll* upgradeMenu = nullptr;
    SoldierAndWeapon* saw = nullptr;
    // Index order matters in these arrays: `JoinTheSave` walks them from 0 up, and owners of the
    // same rank load and reset in the order they joined.
    std::array<Barracks*, 3> barracks{};
    std::array<BarrackItem*, 3> barrackItems{};
    std::array<ItemUpgradeBarracks*, 2> iub{};
    std::array<ItemUpgrade*, 13> itemUpgrades{};
    std::array<Factory*, 3> factories{};
    std::array<FactoryItem*, 3> factoryItems{};
    std::array<FactoryAdd*, 3> factoryAdds{};
    std::array<SystemUpgrade*, 8> systemUpgrades{};
    MovingArea* movingArea = nullptr;
    Map* map = nullptr;
    War* war = nullptr;
    Build* build = nullptr;
    // The same objects as `build->inf`, copied over near the end of `BuildGameScene`, once the
    // screens are built.
    std::array<Infrastructure*, 4> infrastructure{};
    Tutorial* tutorial = nullptr;
    Achieve* achieve = nullptr;
    Story* story = nullptr;
    GameServices* services = nullptr;
    CloudStore* cloud = nullptr;
    HeroStore* heroStore = nullptr;
    Node* playArea = nullptr;
    std::array<PremiumItem*, 3> premium{};
    NewIconHandle* nih = nullptr;   // the upgrade tab's badge
    NewIconHandle* nih2 = nullptr;  // the building tab's badge
    Option* option = nullptr;
    std::array<AdNetwork*, 2> adNetworks{};  // the first and the second advert network
    AdMob* adMob = nullptr;
    FacebookAd* facebookAd = nullptr;
    VideoPlayer* video = nullptr;
    AdMove* adMove = nullptr;     // the item mover
    AdMove* adMoveDia = nullptr;  // the diamond mover
    NotificationManager* notifications = nullptr;
    WarScene* warScene = nullptr;
    ChangeResource* changeResource = nullptr;
    Statistics* statistics = nullptr;
};

// Builds the whole scene into the engine (not yet activated).
GameScene BuildGameScene(Engine& engine);

}  // namespace idlefront
