#pragma once
// The authored screens, one builder per screen; game_scene.cpp puts them together and wires
// the components. Shared here: the layout sizes, the text ids the screens use, and the few
// helpers every screen builds with.

#include <string>

#include "platform/geometry.h"

namespace idlefront {

class LanguageMng;
class Main;
class Node;
class ShopItem;
class SectionStack;
class UpgradeMenuControll;
struct Image;
struct Text;
struct GameScene;
namespace balance {
struct Production;
struct WarUpgrades;
struct World;
struct Heroes;
}  // namespace balance
struct PremiumBalance;

namespace scene {

inline constexpr float kTopBarHeight = 132.0f;
// The bottom panel low (the whole base in view, and the map) and raised over the base while a
// list tab is open: five rows of a list, with the barracks still in view above it.
inline constexpr float kBottomHeight = 440.0f;
inline constexpr float kSheetRaised = 850.0f;
// The base, from under the top bar to the panel low; the panel overlaps it a little.
inline constexpr float kBaseHeight = 1280.0f - kTopBarHeight - kBottomHeight + 24.0f;

// Entries of the language table that the screens show.
namespace text_id {
inline constexpr int Cancel = 2;
inline constexpr int Close = 3;
inline constexpr int QuitQuestion = 49;
inline constexpr int QuitReassurance = 50;
inline constexpr int Quit = 51;
inline constexpr int TabTitles[] = {52, 53, 54, 55};
inline constexpr int PleaseWait = 573;
inline constexpr int AdvertDouble = 753;  // the welcome back's video button
inline constexpr int LoadErrorTitle = 616;
inline constexpr int Buildings = 59;
inline constexpr int Army = 61;
inline constexpr int Soldiers = 62;
inline constexpr int Weapons = 63;
inline constexpr int BarracksName[] = {64, 65, 66};
inline constexpr int BarracksEffect = 67;
inline constexpr int FactoryBuildEffect = 70;  // + the factory's index
inline constexpr int FactoryLevelEffect = 73;
inline constexpr int PowerEach = 87;
inline constexpr int Units = 88;
inline constexpr int FactoryName = 407;  // + the factory's index
inline constexpr int UpgradeName = 181;  // + the war upgrade's index
inline constexpr int BarracksUpgradeName = 200;  // + the barracks upgrade's index
inline constexpr int BarracksUpgradeLabel = 202;  // + the barracks upgrade's index
inline constexpr int BulkTen = 204;
inline constexpr int BulkTwenty = 205;
inline constexpr int WarUpgrades = 218;
inline constexpr int NextLevel = 138;
inline constexpr int WelcomeBack = 34;
inline constexpr int AwayEarned = 35;
inline constexpr int Collect = 36;
inline constexpr int Rebirth = 221;
inline constexpr int WarInProgress = 48;
inline constexpr int StartWar = 140;
inline constexpr int Forecast = 142;
inline constexpr int EnemyStrength = 145;
inline constexpr int RegionIncome = 146;
inline constexpr int ArmyStrength = 147;
inline constexpr int TechRatio = 148;
inline constexpr int TotalStrength = 149;
inline constexpr int TimeLeft = 150;
inline constexpr int EndNow = 151;
inline constexpr int WarResult = 152;
inline constexpr int LockedContinent = 390;
inline constexpr int Sent = 586;
inline constexpr int Lost = 587;
inline constexpr int Promoted = 588;
inline constexpr int Returned = 589;
inline constexpr int BarracksUpgrades = 219;
inline constexpr int Ok = 1;
inline constexpr int FactoryAddName = 640;  // + the factory's index
inline constexpr int NoArmy = 643;
inline constexpr int RewardCapped = 644;
inline constexpr int ShopTitle = 645;
inline constexpr int PremiumName = 646;    // + the buff's index
inline constexpr int PremiumEffect = 649;  // + the buff's index
inline constexpr int Options = 590;
inline constexpr int Music = 591;
inline constexpr int Language = 592;
inline constexpr int Community = 595;
inline constexpr int RateTheGame = 596;
inline constexpr int SocialReward = 597;
inline constexpr int WatchBattle = 153;
inline constexpr int ToSpace = 154;
inline constexpr int BattleArmy = 561;
inline constexpr int BattleEnemy = 562;
inline constexpr int BattleTitle = 563;
// The answers to a press: the tap's echo, why a press could not act, the defeat's question.
inline constexpr int TapEcho = 850;
inline constexpr int WarUnderWay = 851;
inline constexpr int NotUnlocked = 852;
inline constexpr int BuildFactoryFirst = 853;
inline constexpr int AfterTheNorth = 854;
inline constexpr int ShortOf[] = {855, 856, 857};  // by `Currency`: gold, medals, diamonds
inline constexpr int AtTheTop = 858;
inline constexpr int NotOnOffer = 859;
inline constexpr int EmptyHeroSlot = 860;
inline constexpr int SkillReadyIn = 861;
inline constexpr int DefeatTitle = 862;
inline constexpr int DefeatStake = 863;
inline constexpr int DefeatYes = 864;
inline constexpr int DefeatNo = 865;
inline constexpr int HeroWaitsForWar = 866;
inline constexpr int CloudStillAnswering = 940;
inline constexpr int Notation = 867;
inline constexpr int LevelsBought = 868;
inline constexpr int StatisticsTitle = 869;
inline constexpr int StatisticsRun = 870;
inline constexpr int StatisticsTotal = 871;
inline constexpr int StatisticsRows = 872;  // + the row: play time … diamonds spent
}  // namespace text_id

// Registers a UI text with the language table: it follows every change of language.
void Localise(LanguageMng& lang, Node& node, int id, bool bold = false);
// A popup panel that swallows the touches on it.
Node& Popup(Node& parent, std::string name, Vec2 size);

// The answers to a finger (the tap's echo, the toast that says why a press did nothing) and the
// question before a war the forecast loses; built over every screen, wired once the rest is.
void BuildAnswers(Node& canvas, GameScene& s);
// The statistics page and the component that counts its figures (opened from the options).
void BuildStatistics(Node& canvas, GameScene& s);

// The main screen: top bar, base (the play area), war timer, floating gains.
void BuildTopBar(Node& canvas, Main& main, UpgradeMenuControll& upgradeMenu);
void BuildWarTimer(Node& canvas, Main& main);
Node& BuildBase(Node& canvas, GameScene& s);
void BuildBarracks(Node& base, GameScene& s, int index);
void BuildFactory(Node& base, GameScene& s, int index);
void BuildWalkers(Node& base, GameScene& s);
void BuildEffects(Node& canvas, Main& main);
// The save's notice, shown while the save cannot be written and when it recovers.
void BuildSaveNotice(Node& canvas, GameScene& s);
// The premium buffs: their components and their icons on the main screen, under the top bar.
void BuildBuffs(Node& canvas, GameScene& s, const PremiumBalance& premium);
// The premium shop (opened by the bottom panel's shop button).
void BuildShopScreen(Node& canvas, GameScene& s);
// Once every shop item is built: the new-item badges of the building and upgrade tabs.
void BuildNewIcons(Node& canvas, GameScene& s);
// The bottom panel: the tabs and their lists.
void BuildBottomPanel(Node& canvas, LanguageMng& lang, UpgradeMenuControll*& upgradeMenuOut);
// Once the lists and the save's notice are built: the sheet lays them out when it moves.
void WireBottomSheet(Node& canvas);
// The tabs' lists: rows 660 units wide and 116 tall with 8 between them, sections 8 apart.
inline constexpr float kRowWidth = 660.0f;
inline constexpr float kRowHeight = 116.0f;
inline constexpr float kRowGap = 8.0f;
inline constexpr float kSectionGap = 8.0f;

// Puts a section stack on a tab's list (a scroll view of the bottom panel), with the tab's title
// as its first section.
SectionStack& StackTab(Node& list);
// A title inside a tab ("Buildings", "War upgrades"), 40 units tall.
Node& SectionTitle(Node& content, LanguageMng& lang, const char* name, int textId);

// One shop row: icon, name, level, effect and a buy button that shows the price; an upgrade row
// adds the effect of the next level.
struct ShopRow {
    Node* panel = nullptr;
    Image* icon = nullptr;
    Text* name = nullptr;
    Text* level = nullptr;
    Text* effect = nullptr;
    Text* next = nullptr;
    Node* buy = nullptr;
    Text* price = nullptr;
    Image* coin = nullptr;
};
// Makes a list's row into a shop row.
void MakeShopRow(Node& row, const std::string& icon);
// The parts of a shop row, found by their names, for the row's wiring.
ShopRow ShopRowOf(Node& row);
// What every shop item is wired with: the purse it pays from, the game's events, and which item
// of its kind it is.
void BindShopItem(ShopItem& item, GameScene& s, int itemNumber);
// The lines of an upgrade row under its name: what it raises (text `quantityText`), the total
// effect, and the effect of the next level.
void AddUpgradeTexts(Node& row, LanguageMng& lang, int quantityText);

// The production tab (buildings and the army roster) and the war-upgrade tab.
void BuildProductionTab(Node& list, GameScene& s, const balance::Production& production);
void BuildUpgradeTab(Node& list, GameScene& s, const balance::Production& production,
                     const balance::WarUpgrades& war);
// The world map screen and the war result panel.
void BuildMapScreen(Node& canvas, GameScene& s, const balance::World& world);
// The way into space on the map (shown by the war once the poles are free), and the component
// that swaps the world's looks with the stage, once every picture it swaps is built.
void BuildGoSpace(Node& mapCanvas, GameScene& s, LanguageMng& lang);
void BuildWorldArt(Node& canvas, GameScene& s);
// The battle view, opened from the panel of the war in progress; over the war result.
void BuildWarScene(Node& canvas, GameScene& s);
// The overlay canvas (quit, waiting, advert wait, load error).
void BuildEtcCanvas(Node& canvas, GameScene& s);
// The cloud save panel with its busy overlay and its picker, and the online achievements view.
void BuildCloudPanel(Node& canvas, GameScene& s);
void BuildAchievementsOnline(Node& canvas, GameScene& s);
// The four hero slots with their skills on the base (once the barracks and factories exist), and
// the hero shop with the hero information popup.
void BuildHeroSlots(Node& canvas, GameScene& s, const balance::Heroes& heroes);
void BuildHeroScreens(Node& canvas, GameScene& s);
// The rebirth button at the top of the medal tab's content.
Node& BuildRebirthButton(Node& content, GameScene& s);
// The achievements panel (opened by its menu button, which carries its badge), the story layer
// and the tutorial layer: drawn over the map and the region popup whose controls the tutorial
// points at, and under the overlay canvas, so that a popup opened over them is seen on top. The
// review request is an overlay of that canvas.
void BuildAchievements(Node& canvas, GameScene& s);
void BuildStory(Node& canvas, GameScene& s);
void BuildTutorial(Node& canvas, GameScene& s);
void BuildReview(GameScene& s);
// The options panel behind the top bar's gear, with its language list; drawn over the story and
// the tutorial, under the overlay canvas.
void BuildOptions(Node& canvas, GameScene& s);

// The moving offers' flying objects (over the base, under the screens), then the videos: the
// networks, the clip player over everything, the offers' popups and the no-video notice.
void BuildMovers(Node& canvas, GameScene& s);
void BuildAdverts(Node& canvas, GameScene& s);
// The popup of a reward a notification brought (overlay 15).
void BuildPushReward(GameScene& s);

}  // namespace scene
}  // namespace idlefront
