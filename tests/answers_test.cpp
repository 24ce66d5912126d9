// The answers to a finger: the tap's echo and the barracks' pulse, the word a press that cannot
// act says near its control, the question before a lost war, the skills' time left, the hero
// bought during a war.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "common/save_keys.h"
#include "core/main.h"
#include "core/shop_item.h"
#include "production/barrack_item.h"
#include "production/item_upgrade_barracks.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/system_upgrade.h"
#include "heroes/equip_hero.h"
#include "heroes/hero_item.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "persistence/cloud_store.h"
#include "persistence/save_load_rebirth.h"
#include "production/barracks.h"
#include "production/soldier_and_weapon.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "test_support.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/answers.h"
#include "ui/popup_manager.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;
namespace text_id = scene::text_id;

constexpr const char* kToast = "Canvas/Answers/Toast";
constexpr const char* kProduction = "Canvas/BottomPanel/Lists/Production/Content/";

bool Shown(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->IsShown();
}

std::string TextAt(Game& game, const std::string& path) { return game.engine().Find(path)->text->content; }

// A finger on the point, down for a frame and up: what a player's press does, whether the
// control under it is enabled or not (a script's click refuses a disabled button).
void Touch(Game& game, Vec2 at, int finger = 7) {
    game.engine().input.PressDown(finger, at);
    game.Frame();
    game.engine().input.PressUp(finger, at);
    game.Frames(2);
}

void Touch(Game& game, const std::string& path) {
    test::ScrollTo(game, path);
    game.Frame();
    const Node* n = game.engine().Find(path);
    ASSERT_NE(n, nullptr) << path;
    Touch(game, n->WorldBox().Centre());
}

void Wait(Game& game, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) game.Frame(0.25);
}

// A game a day in: the first region free, a barracks built, soldiers at home, no diamonds.
std::vector<std::pair<std::string, int>> DayIn(std::vector<std::pair<std::string, int>> more = {}) {
    std::vector<std::pair<std::string, int>> ints = {{"independence0", 1},
                                                     {"barrackItemCount0", 1},
                                                     {"soldierPop0", 40},
                                                     {"timeNow", test::kLoadSecond}};
    for (auto& m : more) ints.push_back(std::move(m));
    return ints;
}

void StartAWar(Game& game) {
    Press(game, "Canvas/BottomPanel/Tabs/Map");
    Press(game, "Canvas/MapCanvas/Region1");
    Press(game, "Canvas/RegionInfo/StartWar");
    if (Shown(game, "Canvas/RegionInfo/DefeatConfirm")) Press(game, "Canvas/RegionInfo/DefeatConfirm/Yes");
    ASSERT_TRUE(game.scene().war->Running());
}

TEST(TapAnswers, ATapShowsWhatItGaveAtTheFingerAndLightsTheBarracksBar) {
    TempDir dir;
    test::SavedGame(dir.path(), DayIn());
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const Node& base = *game->engine().Find("Canvas/Base");
    const Vec2 finger = base.WorldBox().Centre() + Vec2{-120.0f, 40.0f};
    const ProgressBar& bar = *game->engine().Find("Canvas/Base/Barracks0/Progress")->bar;
    const Color resting = bar.fill;
    const float before = game->scene().barracks[0]->trainingPoint;
    game->engine().input.PressDown(7, finger);
    game->Frame();
    const Node& echo = *game->engine().Find("Canvas/Base/Taps/Tap0");
    ASSERT_TRUE(echo.IsShown());
    EXPECT_EQ(echo.text->content, game->scene().language->GetText(text_id::TapEcho, {"0.1"}));
    EXPECT_EQ(echo.text->content, "+0.1 s");
    EXPECT_LT(std::abs(echo.WorldBox().Centre().x - finger.x), 1.0f);  // the first of a run at the finger itself
    EXPECT_LT(std::abs(echo.WorldBox().Centre().y - finger.y), 40.0f);  // risen a little from the finger
    EXPECT_NEAR(game->scene().barracks[0]->trainingPoint - before, Barracks::kTapPoints, 0.31f);
    EXPECT_NE(bar.fill, resting);
    game->engine().input.PressUp(7, finger);
    Wait(*game, 1.0);
    EXPECT_FALSE(echo.IsShown());
    EXPECT_EQ(bar.fill, resting);
}

TEST(TapAnswers, ARunOfTapsTakesTheEchoesInTurnAndNeverMoreThanThePool) {
    TempDir dir;
    test::SavedGame(dir.path(), DayIn());
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const Vec2 finger = game->engine().Find("Canvas/Base")->WorldBox().Centre();
    for (int tap = 0; tap < 20; ++tap) Touch(*game, finger, 20 + tap);
    int shown = 0;
    for (std::size_t i = 0; i < TapEcho::kPool; ++i)
        shown += Shown(*game, "Canvas/Base/Taps/Tap" + std::to_string(i)) ? 1 : 0;
    EXPECT_GE(shown, 2);  // a trail, not one label jumping
    EXPECT_LE(shown, static_cast<int>(TapEcho::kPool));
    EXPECT_EQ(game->engine().Find("Canvas/Base/Taps")->Children().size(), TapEcho::kPool);
}

// Each press that cannot act says why near its control, in the player's language.
TEST(PressAnswers, APressThatCannotActSaysWhy) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> save;
        std::function<void(Game&)> before;
        std::string press;
        std::function<std::string(Game&)> says;
    };
    const auto words = [](int id) { return [id](Game& g) { return g.scene().language->GetText(id); }; };
    const auto openTab = [](const char* tab) {
        return [tab](Game& g) { Press(g, std::string("Canvas/BottomPanel/Tabs/") + tab); };
    };
    const Case cases[] = {
        {"a region during a war", DayIn(), [](Game& g) { StartAWar(g); }, "Canvas/MapCanvas/Region2",
         words(text_id::WarUnderWay)},
        {"an extra factory before its factory", DayIn(), openTab("Production"),
         std::string(kProduction) + "FactoryAdd0/Buy", words(text_id::BuildFactoryFirst)},
        {"an extra factory before the north is won", DayIn({{"factoryItemCount0", 1}}), openTab("Production"),
         std::string(kProduction) + "FactoryAdd0/Buy", words(text_id::AfterTheNorth)},
        {"an empty hero slot", DayIn(), nullptr, "Canvas/HeroSlots/Slot0", words(text_id::EmptyHeroSlot)},
        {"a skill cooling down", DayIn({{"heroLevel1", 1}, {"equipHeroCode0", 1}}), nullptr,
         "Canvas/HeroSlots/Slot0/Skill",
         [](Game& g) {
             const int left = g.scene().heroStore->heroSkill[0]->CoolDownLeft();
             return g.scene().language->GetText(text_id::SkillReadyIn,
                                                {std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") +
                                                 std::to_string(left % 60)});
         }},
        {"a premium buff without diamonds", DayIn(), [](Game& g) { Press(g, "Canvas/BottomPanel/Tabs/Shop"); },
         "Canvas/Shop/Premium0/Buy", words(text_id::ShortOf[static_cast<int>(Currency::Diamond)])},
        {"a weapon level without diamonds", DayIn({{"factoryItemCount0", 1}}), openTab("Production"),
         std::string(kProduction) + "FactoryItem0/BuyLevel", words(text_id::ShortOf[static_cast<int>(Currency::Diamond)])},
        {"ending the war without diamonds", DayIn(), [](Game& g) { StartAWar(g); }, "Canvas/MapCanvas/DuringTheWar/EndNow",
         words(text_id::ShortOf[static_cast<int>(Currency::Diamond)])},
        {"a barracks level short of gold", DayIn(), openTab("Production"), std::string(kProduction) + "BarrackItem0/Buy",
         words(text_id::ShortOf[static_cast<int>(Currency::Gold)])},
        {"an infrastructure item short of gold", DayIn(),
         [](Game& g) {
             Press(g, "Canvas/BottomPanel/Tabs/Production");
             // The section folds open with its header, unless it already is.
             if (!Shown(g, std::string(kProduction) + "Infrastructure0")) Press(g, std::string(kProduction) + "Infrastructure");
         },
         std::string(kProduction) + "Infrastructure0/Buy1", words(text_id::ShortOf[static_cast<int>(Currency::Gold)])},
    };
    for (const Case& c : cases) {
        for (const char* language : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
            TempDir dir;
            test::SavedGame(dir.path(), c.save);
            auto game = MakeGame(dir.path(), language);
            game->Frames(2);
            game->scene().main->gold = 0;
            if (c.before) c.before(*game);
            const std::string at = std::string(c.what) + " in " + language;
            ASSERT_FALSE(Shown(*game, kToast)) << at;
            const bool wasRunning = game->scene().war->Running();
            Touch(*game, c.press);
            ASSERT_TRUE(Shown(*game, kToast)) << at;
            EXPECT_EQ(TextAt(*game, std::string(kToast) + "/Text"), c.says(*game)) << at;
            // Near the control: within a toast's height of it, whole on the canvas.
            const Box toast = game->engine().Find(kToast)->WorldBox();
            const Box control = game->engine().Find(c.press)->WorldBox();
            EXPECT_LT(std::abs(toast.Centre().y - control.Centre().y), 200.0f) << at;
            EXPECT_GE(toast.min.x, -kCanvasWidth / 2) << at;
            EXPECT_LE(toast.max.x, kCanvasWidth / 2) << at;
            EXPECT_EQ(game->scene().war->Running(), wasRunning) << at;  // the press changed nothing
            Wait(*game, 2.5);
            EXPECT_FALSE(Shown(*game, kToast)) << at;
        }
    }
}

TEST(PressAnswers, APressThatActsSaysNothing) {
    TempDir dir;
    test::SavedGame(dir.path(), DayIn());
    auto game = MakeGame(dir.path());
    game->Frames(2);
    game->scene().main->gold = 1e6;
    Press(*game, "Canvas/BottomPanel/Tabs/Production");
    const int before = game->scene().saw->soldierPop[0];
    Touch(*game, std::string(kProduction) + "BarrackItem0/Buy");
    EXPECT_FALSE(Shown(*game, kToast));
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Touch(*game, "Canvas/MapCanvas/Region1");
    EXPECT_TRUE(Shown(*game, "Canvas/RegionInfo"));
    EXPECT_FALSE(Shown(*game, kToast));
    EXPECT_EQ(game->scene().saw->soldierPop[0], before);
}

// A war the forecast loses asks first, saying what is at stake; "No" keeps the army home, "Yes"
// sends it as a start always did.
TEST(DefeatConfirm, ALostForecastAsksBeforeTheArmyGoes) {
    TempDir dir;
    test::SavedGame(dir.path(), DayIn({{"soldierPop0", 3}}));
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const GameScene& s = game->scene();
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region15");
    ASSERT_EQ(TextAt(*game, "Canvas/RegionInfo/Forecast"), s.language->GetText(144));
    Press(*game, "Canvas/RegionInfo/StartWar");
    ASSERT_TRUE(Shown(*game, "Canvas/RegionInfo/DefeatConfirm"));
    EXPECT_FALSE(s.war->Running());
    EXPECT_NE(TextAt(*game, "Canvas/RegionInfo/DefeatConfirm/Stake").find(s.calculator->ChangeNumber(s.saw->Power())),
              std::string::npos);
    Press(*game, "Canvas/RegionInfo/DefeatConfirm/No");
    EXPECT_FALSE(Shown(*game, "Canvas/RegionInfo/DefeatConfirm"));
    EXPECT_TRUE(Shown(*game, "Canvas/RegionInfo"));
    EXPECT_FALSE(s.war->Running());
    EXPECT_EQ(keys::soldierPop.Get(game->prefs(), 0), 3);
    // The back key is a "No" too.
    Press(*game, "Canvas/RegionInfo/StartWar");
    game->engine().input.BackKey();
    game->Frames(2);
    EXPECT_FALSE(Shown(*game, "Canvas/RegionInfo/DefeatConfirm"));
    EXPECT_FALSE(s.war->Running());
    Press(*game, "Canvas/RegionInfo/StartWar");
    Press(*game, "Canvas/RegionInfo/DefeatConfirm/Yes");
    EXPECT_TRUE(s.war->Running());
    EXPECT_EQ(s.war->region, 15);
    EXPECT_FALSE(Shown(*game, "Canvas/RegionInfo"));
    EXPECT_EQ(PopupManager::_stackCount(), 0);
}

TEST(SkillTimes, ASlotShowsTheCoolDownLeftAndTheRunningSkillsTimeLeft) {
    TempDir dir;
    // Penny Pocket: a lump of income, its mark shown for the skill's seconds.
    test::SavedGame(dir.path(), DayIn({{"heroLevel1", 1}, {"equipHeroCode0", 1}}));
    auto game = MakeGame(dir.path());
    game->Frames(2);
    HeroSkill& skill = *game->scene().heroStore->heroSkill[0];
    const std::string time = "Canvas/HeroSlots/Slot0/SkillTime/Value";
    const auto clock = [](int s) { return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60); };
    ASSERT_GT(skill.CoolDownLeft(), 0);  // the cool-down starts again at each load
    EXPECT_EQ(TextAt(*game, time), clock(skill.CoolDownLeft()));
    const int first = skill.CoolDownLeft();
    Wait(*game, 10.0);
    game->Frame();  // the text follows the cool-down's step at the next frame
    EXPECT_LT(skill.CoolDownLeft(), first);
    EXPECT_EQ(TextAt(*game, time), clock(skill.CoolDownLeft()));
    Wait(*game, skill.coolTime + 2.0);
    EXPECT_EQ(skill.CoolDownLeft(), 0);
    EXPECT_EQ(TextAt(*game, time), "");
    Press(*game, "Canvas/HeroSlots/Slot0/Skill");
    ASSERT_TRUE(skill.Active());
    EXPECT_EQ(skill.ActiveLeft(), static_cast<int>(skill.buffTime));
    EXPECT_EQ(TextAt(*game, time), clock(skill.ActiveLeft()));
    EXPECT_NE(game->engine().Find(time)->text->color, Color::Hex(0xffffff));  // the running skill's in gold
    Wait(*game, 5.0);
    game->Frame();
    EXPECT_EQ(TextAt(*game, time), clock(skill.ActiveLeft()));
}

// A hero bought while a war locks the slots: the purchase says it waits, and the hero is in a
// slot when the war ends.
TEST(HeroDuringWar, AHeroBoughtDuringAWarJoinsTheSlotsWhenItEnds) {
    TempDir dir;
    // An army for a close win, so that the war lasts through the purchase.
    test::SavedGame(dir.path(),
                    DayIn({{"diamond", 100}, {"heroItemCode0", 4}, {"soldierPop0", test::RecruitsToBeat(1, 1.1)}}));
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const GameScene& s = game->scene();
    HeroStore& store = *s.heroStore;
    StartAWar(*game);
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    Press(*game, "Canvas/HeroShop/Card0/BuyDiamond");
    Press(*game, "Canvas/HeroInfo/Purchase/Confirm");
    ASSERT_EQ(store.hero[4].heroLevel, 1);
    EXPECT_EQ(store.equipHero[0]->heroCode, -1);  // the slots are locked while the war runs
    ASSERT_TRUE(Shown(*game, kToast));
    EXPECT_EQ(TextAt(*game, std::string(kToast) + "/Text"), s.language->GetText(text_id::HeroWaitsForWar));
    EXPECT_EQ(store.WaitingForTheWar(), std::vector<int>{4});
    s.war->Survive();
    game->Frames(2);
    EXPECT_EQ(store.equipHero[0]->heroCode, 4);
    EXPECT_EQ(keys::equipHeroCode.Get(game->prefs(), 0), 4);
    EXPECT_TRUE(store.WaitingForTheWar().empty());
}

std::unique_ptr<Game> GameAt(const std::filesystem::path& dir, double clockStart) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = test::SourceContent();
    c.clockStart = clockStart;
    c.seed = 7;
    c.locale = "en_US.UTF-8";
    return std::make_unique<Game>(c);
}

// A game where card 0 offers hero 4 and a war of a close win is under way.
void BuyDuringAWar(Game& game) {
    game.Frames(2);
    StartAWar(game);
    Press(game, "Canvas/BottomPanel/Tabs/Heroes");
    Press(game, "Canvas/HeroShop/Card0/BuyDiamond");
    Press(game, "Canvas/HeroInfo/Purchase/Confirm");
    ASSERT_EQ(game.scene().heroStore->WaitingForTheWar(), std::vector<int>{4});
}

std::vector<int> StoredWaiting(const PrefsStore& prefs) {
    std::vector<int> out;
    for (int i = 0; i < keys::heroWaiting.info.count; ++i) out.push_back(keys::heroWaiting.Get(prefs, i));
    return out;
}

int SlotsHolding(const HeroStore& store, int code) {
    return static_cast<int>(std::count_if(store.equipHero.begin(), store.equipHero.end(),
                                          [code](const EquipHero* s) { return s->heroCode == code; }));
}

// The promise holds over a quit: the save keeps the hero waiting, and it takes its slot once, when
// the war ends, whether that was while the game was closed or after the restart (the war of a
// close win over the first region lasts a few seconds: the game opens again a second after it began).
TEST(HeroDuringWar, AHeroWaitingForTheWarStillJoinsAfterAQuit) {
    const std::vector<int> none(4, -1);
    const struct {
        const char* name;
        double away;
        bool endsAway;
    } cases[] = {{"the war ended while the game was closed", 30 * 86400.0, true},
                 {"the war still runs at the restart", 1.0, false}};
    for (const auto& c : cases) {
        TempDir dir;
        test::SavedGame(dir.path(),
                        DayIn({{"diamond", 100}, {"heroItemCode0", 4}, {"soldierPop0", test::RecruitsToBeat(1, 1.1)}}));
        {
            auto game = MakeGame(dir.path());
            BuyDuringAWar(*game);
            game->Frames(2);
            EXPECT_EQ(StoredWaiting(game->prefs()), (std::vector<int>{4, -1, -1, -1})) << c.name;
        }
        auto game = GameAt(dir.path(), test::kTestClockStart + c.away);
        game->Frames(3);
        const GameScene& s = game->scene();
        const HeroStore& store = *s.heroStore;
        if (!c.endsAway) {
            ASSERT_TRUE(s.war->Running()) << c.name;
            EXPECT_EQ(store.WaitingForTheWar(), std::vector<int>{4}) << c.name;
            EXPECT_EQ(SlotsHolding(store, 4), 0) << c.name;
            EXPECT_EQ(StoredWaiting(game->prefs()), (std::vector<int>{4, -1, -1, -1})) << c.name;
            s.war->Survive();
            game->Frames(2);
        }
        ASSERT_FALSE(s.war->Running()) << c.name;
        EXPECT_EQ(SlotsHolding(store, 4), 1) << c.name;
        EXPECT_EQ(store.hero[4].nEquipIdx, 0) << c.name;
        EXPECT_EQ(keys::equipHeroCode.Get(game->prefs(), 0), 4) << c.name;
        EXPECT_TRUE(store.WaitingForTheWar().empty()) << c.name;
        EXPECT_EQ(StoredWaiting(game->prefs()), none) << c.name;
    }
}

// A rebirth ends the run the hero waited in, and a game that comes in from the cloud is another
// run: nothing waits in memory or in the save, before or after a restart.
TEST(HeroDuringWar, ARebirthOrAGameFromTheCloudForgetsTheHeroesWaitingForTheWar) {
    const struct {
        const char* name;
        std::function<void(Game&)> end;
    } ways[] = {{"a rebirth",
                 [](Game& g) {
                     g.scene().slr->RebirthCheck();
                     g.Frame();
                     g.scene().slr->Rebirth();
                 }},
                {"a game from the cloud", [](Game& g) {
                     const GameScene& s = g.scene();
                     std::string why;
                     ASSERT_TRUE(LoadRecord(s.slr->CloudSave(), *s.slr, s.heroStore->equipHero, g.prefs(),
                                            g.engine().clock().Now(), why))
                         << why;
                 }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TempDir dir;
        // The first continent won, a war in the second under way, and hero 4 bought during it.
        std::vector<std::pair<std::string, int>> save = {{"heroLevel4", 1},
                                                         {"heroWaiting0", 4},
                                                         {"warOver", 1},
                                                         {"warRegion", 16},
                                                         {"startBattleTime", test::kLoadSecond - 5},
                                                         {"popBefore0", test::RecruitsToBeat(16, 1.2)}};
        for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
        test::SavedGame(dir.path(), DayIn(save));
        {
            auto game = MakeGame(dir.path());
            game->Frames(2);
            const GameScene& s = game->scene();
            ASSERT_TRUE(s.war->Running());
            ASSERT_EQ(s.heroStore->WaitingForTheWar(), std::vector<int>{4});
            way.end(*game);
            game->Frames(2);
            EXPECT_TRUE(s.heroStore->WaitingForTheWar().empty());
            EXPECT_EQ(StoredWaiting(game->prefs()), std::vector<int>(4, -1));
            EXPECT_EQ(SlotsHolding(*s.heroStore, 4), 0);
        }
        auto game = MakeGame(dir.path());
        game->Frames(3);
        const HeroStore& store = *game->scene().heroStore;
        EXPECT_TRUE(store.WaitingForTheWar().empty());
        EXPECT_EQ(SlotsHolding(store, 4), 0);
    }
}

// The keyboard: the digits open the bottom tabs in their order, Space taps the base; a popup over
// them takes the key as it takes a finger.
TEST(Hotkeys, TheDigitsOpenTheTabsAndSpaceTapsTheBase) {
    TempDir dir;
    test::SavedGame(dir.path(), DayIn());
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const auto key = [&](char k) {
        game->engine().input.Hotkey(k);
        game->Frames(3);
    };
    const struct {
        char key;
        const char* opens;
    } cases[] = {{'2', "Canvas/BottomPanel/Lists/War"},       {'3', "Canvas/BottomPanel/Lists/Medals"},
                 {'4', "Canvas/MapCanvas"},                    {'1', "Canvas/BottomPanel/Lists/Production"},
                 {'5', "Canvas/HeroShop"},                     {'6', "Canvas/Achievements"},
                 {'7', "Canvas/Shop"}};
    for (const auto& c : cases) {
        key(c.key);
        EXPECT_TRUE(Shown(*game, c.opens)) << c.key;
        // A popup opened by the key holds the keys: the back key closes it as always.
        if (PopupManager::_stackCount() > 0) {
            key('1');
            EXPECT_TRUE(Shown(*game, c.opens)) << c.key << " then 1";
            game->engine().input.BackKey();
            game->Frames(2);
        }
    }
    const float before = game->scene().barracks[0]->trainingPoint;
    key(' ');
    EXPECT_TRUE(Shown(*game, "Canvas/Base/Taps/Tap0"));
    EXPECT_GT(game->scene().barracks[0]->trainingPoint, before);
    key('9');  // no tab of its own: nothing happens
    EXPECT_TRUE(Shown(*game, "Canvas/BottomPanel/Lists/Production"));
}

// A finger held on a level's button buys as many levels as the purse covers, one purchase each,
// and says how many; its lift buys nothing more, and a quick press still buys one level.
TEST(BuyMax, AHeldLevelButtonBuysWhatThePurseCovers) {
    const struct {
        const char* tab;
        std::string button;
        Currency currency;
        std::function<ShopItem&(const GameScene&)> item;
    } cases[] = {
        {"Production", std::string(kProduction) + "BarrackItem0/Buy", Currency::Gold,
         [](const GameScene& s) -> ShopItem& { return *s.barrackItems[0]; }},
        {"War", "Canvas/BottomPanel/Lists/War/Content/ItemUpgrade0/Buy", Currency::Gold,
         [](const GameScene& s) -> ShopItem& { return *s.itemUpgrades[0]; }},
        {"War", "Canvas/BottomPanel/Lists/War/Content/ItemUpgradeBarracks0/Buy", Currency::Gold,
         [](const GameScene& s) -> ShopItem& { return *s.iub[0]; }},
        {"Medals", "Canvas/BottomPanel/Lists/Medals/Content/SystemUpgrade0/Buy", Currency::Medal,
         [](const GameScene& s) -> ShopItem& { return *s.systemUpgrades[0]; }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        test::SavedGame(dir.path(), DayIn());
        auto game = MakeGame(dir.path());
        game->Frames(2);
        const GameScene& s = game->scene();
        ShopItem& item = c.item(s);
        Press(*game, std::string("Canvas/BottomPanel/Tabs/") + c.tab);
        const double purse = 5e6;
        c.currency == Currency::Gold ? s.main->gold = purse : s.main->medal = purse;
        // What the purse covers, level by level, as the quotes say.
        int expected = 0;
        double left = purse;
        const int before = item.count;
        for (int level = before; level < item.maxCount; ++level) {
            item.count = level;
            const double price = item.Quote().price;
            if (!ShopItem::Pays(left, price, Afford::Reaches)) break;
            left -= price;
            ++expected;
        }
        item.count = before;
        ASSERT_GT(expected, 1) << c.button;
        int heard = 0;
        const Subscription listening = s.events->purchased.Connect([&heard](const Purchase&) { ++heard; });
        test::ScrollTo(*game, c.button);
        game->Frame();
        const Vec2 at = game->engine().Find(c.button)->WorldBox().Centre();
        game->engine().input.PressDown(9, at);
        for (double t = 0; t < Button::kHoldSeconds + 0.2; t += 0.05) game->Frame(0.05);
        EXPECT_EQ(item.count, before + expected) << c.button;
        EXPECT_EQ(heard, expected) << c.button;
        EXPECT_NEAR(s.main->Balance(c.currency), left, 1e-6 * purse) << c.button;
        game->engine().input.PressUp(9, at);
        game->Frames(2);
        EXPECT_EQ(item.count, before + expected) << c.button << ": the lift bought one more";
        ASSERT_TRUE(Shown(*game, kToast)) << c.button;
        EXPECT_EQ(TextAt(*game, std::string(kToast) + "/Text"),
                  s.language->GetText(text_id::LevelsBought, {std::to_string(expected)}))
            << c.button;
        // A quick press buys one level, as always.
        c.currency == Currency::Gold ? s.main->gold = 1e12 : s.main->medal = 1e12;
        const int now = item.count;
        if (now >= item.maxCount) continue;  // bought to its top
        Press(*game, c.button);
        EXPECT_EQ(item.count, now + 1) << c.button;
    }
}

}  // namespace
}  // namespace idlefront
