// The achievements, the story and the tutorial, played through the real scene.

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "common/game_events.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "persistence/save_load_rebirth.h"
#include "production/soldier_and_weapon.h"
#include "progression/achieve.h"
#include "progression/story.h"
#include "progression/tutorial.h"
#include "run_game.h"
#include "scene/game_scene.h"
#include "services/game_services.h"
#include "test_support.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "upgrades/infrastructure.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

// Used both for Press in the tests and as the target of the click lines written into the headless
// script, so one change of path reaches both.
const char* const kBubbleNext = "Canvas/Story/Bubble/Next";
const char* const kAchievementsButton = "Canvas/BottomPanel/Tabs/Achievements";

// A path that finds no node counts as not shown. A negative check therefore holds for an absent
// node as well as for a hidden one, and says more when the same path has been seen shown earlier
// in the test.
bool Shown(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->IsShown();
}

// A missing node or one without text gives back a message holding the path, not a crash, so a
// failed comparison prints which path had nothing to read.
std::string TextAt(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->text ? n->text->content : std::string("(no text at " + path + ")");
}

// A saved game left a moment ago, so that no welcome back opens over what a test looks at.
void Saved(const std::filesystem::path& dir, std::vector<std::pair<std::string, int>> ints) {
    // The vector is taken by value, so the time is added to a copy and the caller's list stays as
    // it was. The time saved is the test clock's start; a test that wants the welcome back has to
    // advance the clock itself, as PlayTheFirstContinent does.
    ints.emplace_back("timeNow", static_cast<int>(test::kTestClockStart));
    test::SavedGame(dir, ints);
}

// A saved game with these regions won.
std::vector<std::pair<std::string, int>> Won(int first, int last, std::vector<std::pair<std::string, int>> more = {}) {
    // Both ends are included: Won(0, 95) adds independence0 to independence95, 96 keys, after
    // whatever extra keys were passed in.
    for (int r = first; r <= last; ++r) more.emplace_back("independence" + std::to_string(r), 1);
    return more;
}

// The path of the control a finger on the tutorial's ring would press.
std::string UnderTheRing(Game& game) {
    const Node* ring = game.engine().Find("Canvas/Tutorial/Highlight");
    if (!ring || !ring->IsShown()) return "(no ring)";
    // The hit test is made at the ring's centre and gives the control that would really receive
    // the finger. Something lying over the intended button is reported instead of it, and the two
    // bracketed answers can never equal a control's path.
    const Node* hit = game.engine().HitTest(ring->WorldBox().Centre());
    return hit ? hit->Path() : "(nothing)";
}

// The opening: the adjutant's four bubbles, then the tutorial's steps, each the control the
// ring is on, and how long the player then watches.
struct TutorialStep {
    // Serves twice: the path the ring must be on when the step begins, and the path that is then
    // pressed.
    const char* press;
    // Game time, turned into frames at 60 a second by the scene test and written as a wait by the
    // script test. 0.1 gives 6 frames.
    double seconds;
};
constexpr const char* kTutorialEnd = "Canvas/Tutorial/Speech/End";
// The order is the tutorial's own, since each press brings the ring to the next row. The two long
// waits are built from the tutorial's own delays, so they follow when those are changed; the
// minute added after StartWar leaves time for the war itself before the ring must be on the End
// button.
constexpr TutorialStep kTutorialSteps[] = {
    {"Canvas/BottomPanel/Tabs/Production", 0.1},
    {"Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy", Tutorial::kWarTabDelay + 0.5},
    {"Canvas/BottomPanel/Tabs/Map", 0.1},
    {"Canvas/MapCanvas/Region0", 0.1},
    {"Canvas/RegionInfo/StartWar", Tutorial::kFirstWarDelay + 60.0},
    {"Canvas/Tutorial/Speech/End", 0.1},
};

void ReadTheOpeningStory(Game& game) {
    // Four presses go through bubbles 0 to 3 and leave the saved storyCount at 4, which the
    // headless test reads back.
    for (int bubble = 0; bubble < 4; ++bubble) Press(game, kBubbleNext);
}

// A new game through its opening story and the tutorial's first two steps: the first barracks built.
void ToTheFirstBarracks(Game& game) {
    game.Frame();
    ReadTheOpeningStory(game);
    Press(game, "Canvas/BottomPanel/Tabs/Production");
    // Returns without waiting out kWarTabDelay, so the callers open the map before the tutorial
    // has pointed at its tab.
    Press(game, "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
}

TEST(Tutorial, ANewGameFollowsTheRingFromTheFirstTabToTheFirstWonRegion) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    ReadTheOpeningStory(*game);
    EXPECT_FALSE(Shown(*game, "Canvas/Story"));
    ASSERT_TRUE(Shown(*game, "Canvas/Tutorial"));
    for (const TutorialStep& step : kTutorialSteps) {
        // An assertion that stops the test, because once the ring is on the wrong control the
        // later presses would no longer follow the lesson and their failures would tell nothing.
        ASSERT_EQ(UnderTheRing(*game), step.press);
        Press(*game, step.press);
        game->Frames(static_cast<int>(step.seconds * 60.0));
    }
    EXPECT_FALSE(Shown(*game, "Canvas/Tutorial"));
    EXPECT_TRUE(keys::independence.Get(game->prefs(), 0));
    EXPECT_FALSE(Shown(*game, "Canvas/WarResult"));
    EXPECT_FALSE(Shown(*game, "Canvas/MapCanvas"));
    EXPECT_GT(game->scene().main->autoGold, 0.0);
    // The count is static, not part of this game object. Zero means that no popup opened on the
    // way was left on the stack.
    EXPECT_EQ(PopupManager::_stackCount(), 0);
}

// A player who tapped hard wins the first war at once: its result is read on its own, the
// adjutant waiting under it, and the lesson goes on when the tutorial puts the result away.
TEST(Tutorial, AQuicklyWonFirstWarsResultIsNotCoveredByTheAdjutant) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    ToTheFirstBarracks(*game);
    // Five hundred more soldiers of index 0 make the first war short, so its result comes up well
    // before kFirstWarDelay has passed.
    game->scene().saw->Add(0, 500);
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region0");
    Press(*game, "Canvas/RegionInfo/StartWar");
    // Counts the frames in which the war's result is on screen. The loop ends when the tutorial's
    // End button appears, or after kFirstWarDelay seconds at the latest, so a lesson that never
    // goes on cannot hang the test.
    int read = 0;
    for (int f = 0; f < static_cast<int>(Tutorial::kFirstWarDelay * 60.0) && !Shown(*game, kTutorialEnd); ++f) {
        game->Frame();
        if (!Shown(*game, "Canvas/WarResult")) continue;
        ++read;
        ASSERT_FALSE(Shown(*game, "Canvas/Tutorial/Speech")) << "the adjutant's words cover the war's result, frame " << read;
        ASSERT_FALSE(Shown(*game, "Canvas/Tutorial/Highlight"));
    }
    // More than 60 frames is over a second of reading time. It also keeps the checks in the loop
    // from passing only because the result was never shown.
    EXPECT_GT(read, 60) << "the war was not over quickly";
    // Two more seconds, since the loop may have stopped at its time limit just before the tutorial
    // put the result away.
    game->Frames(120);
    EXPECT_FALSE(Shown(*game, "Canvas/WarResult"));
    EXPECT_TRUE(Shown(*game, kTutorialEnd));
    EXPECT_EQ(UnderTheRing(*game), kTutorialEnd);
}

TEST(Tutorial, AHeadlessScriptPlaysTheOpeningPressingWhatTheRingShows) {
    TempDir dir;
    const auto script = dir.path() / "opening.txt";
    {
        std::ofstream out(script);
        out << "frames 2\n";
        for (int bubble = 0; bubble < 4; ++bubble) out << "click " << kBubbleNext << "\n";
        // Written from the same table the scene test walks, so both play the same presses and
        // waits. The script presses blindly, without asking where the ring is; only the state at
        // the end is compared.
        for (const TutorialStep& step : kTutorialSteps) out << "click " << step.press << "\nwait " << step.seconds << "\n";
        // Each of the three questions prints one line: 0 for the hidden tutorial, 1 for region 0
        // won, 4 for the story count after four bubbles. Together they make the expected output.
        out << "shown Canvas/Tutorial\nkey independence0\nkey storyCount\nquit\n";
    }
    // The save goes into its own folder beside the script, so the run starts as a new game with
    // nothing else in its data folder.
    const test::Result run = test::RunGame(
        dir, {"--headless", "--data-dir", (dir.path() / "save").string(), "--script", script.string(), "--lang", "en"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "0\n1\n4\n");
}

TEST(Tutorial, APlayerWhoWandersOffIsLedBackAndFourRecruitsJoinOnce) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    ReadTheOpeningStory(*game);
    Press(*game, "Canvas/BottomPanel/Tabs/Production");
    // The barracks row is out of sight on another tab: the ring shows the way back.
    Press(*game, "Canvas/BottomPanel/Tabs/Medals");
    EXPECT_EQ(UnderTheRing(*game), "Canvas/BottomPanel/Tabs/Production");
    // The quit question comes and goes; the tutorial waits under it.
    game->engine().input.BackKey();
    game->Frames(2);
    ASSERT_TRUE(Shown(*game, "Canvas/ETCCanvas/Quit"));
    EXPECT_FALSE(Shown(*game, "Canvas/Tutorial/Speech"));
    EXPECT_FALSE(Shown(*game, "Canvas/Tutorial/Highlight"));
    game->engine().input.BackKey();
    game->Frames(2);
    EXPECT_TRUE(Shown(*game, "Canvas/Tutorial/Speech"));
    Press(*game, "Canvas/BottomPanel/Tabs/Production");
    Press(*game, "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
    // The map tab may be pressed before the tutorial points at it.
    const int before = game->scene().saw->soldierPop[0];
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    EXPECT_EQ(game->scene().saw->soldierPop[0], before + Tutorial::kRecruits);
    // The saved number has to match at once, so that leaving the game right after the recruits
    // join does not lose them.
    EXPECT_EQ(keys::soldierPop.Get(game->prefs(), 0), before + Tutorial::kRecruits);
    EXPECT_EQ(UnderTheRing(*game), "Canvas/MapCanvas/Region0");
    // Leaving the map, the ring waits on its tab; the recruits come once.
    Press(*game, "Canvas/BottomPanel/Tabs/Production");
    EXPECT_EQ(UnderTheRing(*game), "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    // The second opening of the map must leave the number at before plus kRecruits, not before
    // plus twice kRecruits.
    EXPECT_EQ(game->scene().saw->soldierPop[0], before + Tutorial::kRecruits);
    Press(*game, "Canvas/Tutorial/Speech/Skip");
    EXPECT_FALSE(Shown(*game, "Canvas/Tutorial"));
    // Pressed after the skip to show that the hidden tutorial no longer stands between the finger
    // and the map.
    Press(*game, "Canvas/MapCanvas/Region0");
    EXPECT_TRUE(Shown(*game, "Canvas/RegionInfo"));
}

TEST(Tutorial, ABarracksRowScrolledAwayIsShownTheWayBackTo) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    ReadTheOpeningStory(*game);
    const std::string buy = "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy";
    // Both passes run in one game. Nothing is bought in the first, so the tutorial is still at the
    // barracks step when the second begins. In the first, opening the tab has to bring the row
    // back into view; in the second, the row is scrolled away with the tab already open, and
    // pressing that tab again has to do it.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "scrolled before the tab is pressed" : "scrolled at the barracks step");
        if (before) test::ScrollTo(*game, "Canvas/BottomPanel/Lists/Production/Content/Weapons");
        Press(*game, "Canvas/BottomPanel/Tabs/Production");
        if (!before) {
            test::ScrollTo(*game, "Canvas/BottomPanel/Lists/Production/Content/Weapons");
            game->Frames(2);
            // Makes sure that the scrolling really put the Buy button out of a finger's reach
            // before the ring is asked about it.
            ASSERT_NE(game->engine().CheckPress(*game->engine().Find(buy)).outcome, PressCheck::Outcome::Reaches);
            EXPECT_EQ(UnderTheRing(*game), "Canvas/BottomPanel/Tabs/Production");
            Press(*game, "Canvas/BottomPanel/Tabs/Production");
        }
        EXPECT_EQ(UnderTheRing(*game), buy);
    }
}

TEST(Tutorial, OnAnotherContinentTheRingLeadsBackToTheFirstCity) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    ToTheFirstBarracks(*game);
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    const std::string continents = "Canvas/BottomPanel/Lists/Map/Content/Continents/";
    Press(*game, continents + "Continent1");
    // The first button there is another continent's region.
    EXPECT_EQ(UnderTheRing(*game), continents + "Continent0");
    Press(*game, continents + "Continent0");
    EXPECT_EQ(UnderTheRing(*game), "Canvas/MapCanvas/Region0");
    Press(*game, "Canvas/MapCanvas/Region0");
    EXPECT_EQ(UnderTheRing(*game), "Canvas/RegionInfo/StartWar");
}

// The tab's title must stand letter for letter inside the step's words. Changing a title in one
// language therefore means changing the tutorial's line in that language too.
TEST(Tutorial, ItsWordsNameTheTabsAsTheTabsThemselvesReadInEveryLanguage) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    LanguageMng& lang = *game->scene().language;
    const struct {
        int line;  // the step's words
        int tab;   // the title of the tab they send the player to
    } steps[] = {{7, 52}, {10, 55}};
    for (int c = 0; c < kLanguageCount; ++c) {
        lang.SelectLanguage(c);
        for (const auto& s : steps)
            EXPECT_NE(lang.GetText(s.line).find(lang.GetText(s.tab)), std::string::npos)
                << "language " << c << ": \"" << lang.GetText(s.line) << "\" does not name \"" << lang.GetText(s.tab) << "\"";
    }
}

TEST(Story, WinningRegion103EndsTheFirstSeasonOnce) {
    TempDir dir;
    // Six whole continents of 16 regions are won, 0 to 95, and the count is 6, just before the
    // first ending. The army of two billion makes the win certain enough to test and still fits a
    // 32-bit int, whose largest value is 2147483647.
    Saved(dir.path(), Won(0, 95, {{"storyCount", 6}, {"soldierPop19", 2000000000}, {"diamond", 1000}}));
    auto game = MakeGame(dir.path());
    game->Frame();
    Story& story = *game->scene().story;
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent6");
    // The number in the path is the place within the continent on show, not the region's own
    // number. Place 7 on Continent6 is region 6 * 16 + 7 = 103.
    Press(*game, "Canvas/MapCanvas/Region7");
    Press(*game, "Canvas/RegionInfo/StartWar");
    Press(*game, "Canvas/MapCanvas/DuringTheWar/EndNow");
    ASSERT_TRUE(keys::independence.Get(game->prefs(), 103));
    EXPECT_TRUE(Shown(*game, "Canvas/Story/Ending0"));
    // The count goes to 7 as soon as the first ending is shown, not when it is finished. This is
    // what keeps the same win from showing it again further down.
    EXPECT_EQ(keys::storyCount.Get(game->prefs()), 7);
    EXPECT_FALSE(Shown(*game, "Canvas/Story/Ending0/Continue"));
    // A tap on the rolling ending brings it to its end and shows the way on (the ten seconds
    // would have done it too); the next tap moves on to the adjutant.
    const Vec2 middle = game->engine().Find("Canvas/Story/Ending0")->WorldBox().Centre();
    // A raw finger at the ending's centre, not a press on a named button. A frame runs between
    // down and up so that the game sees them as separate moments, and each tap has its own finger
    // number.
    const auto tap = [&](int finger) {
        game->engine().input.PressDown(finger, middle);
        game->Frame();
        game->engine().input.PressUp(finger, middle);
        game->Frames(2);
    };
    tap(101);
    EXPECT_TRUE(Shown(*game, "Canvas/Story/Ending0/Continue"));
    // The roll has come to its end when its height is 0; the tap must put it exactly there.
    EXPECT_EQ(game->engine().Find("Canvas/Story/Ending0/Roll")->rect.pos.y, 0.0f);
    tap(102);
    EXPECT_FALSE(Shown(*game, "Canvas/Story/Ending0"));
    EXPECT_EQ(TextAt(*game, "Canvas/Story/Bubble/Text"), game->scene().language->GetText(22));
    Press(*game, kBubbleNext);
    Press(*game, kBubbleNext);
    EXPECT_TRUE(Shown(*game, "Canvas/Story/Ending1"));
    // This ending is left to roll out by itself, with half a second to spare, so that Continue is
    // also seen to come without a tap.
    game->Frames(static_cast<int>((Story::kRollSeconds + 0.5) * 60));
    Press(*game, "Canvas/Story/Ending1/Continue");
    EXPECT_FALSE(Shown(*game, "Canvas/Story"));
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    EXPECT_TRUE(Shown(*game, "Canvas/WarResult"));  // under it all along
    // The same win told again (after a rebirth, say) shows nothing more.
    game->scene().events->warSettled.Publish(WarSettled{103, true});
    game->Frames(2);
    EXPECT_FALSE(Shown(*game, "Canvas/Story"));
    EXPECT_EQ(story.storyCount, 7);
}

TEST(Story, TheNorthPoleWonBeforeItsContinentBubbleStillEndsTheSeason) {
    TempDir dir;
    // Six continents free, none of their steps claimed: the North Pole's bubble has not come.
    Saved(dir.path(), Won(0, 95, {{"storyCount", 5}, {"soldierPop19", 2000000000}, {"diamond", 1000}}));
    auto game = MakeGame(dir.path());
    game->Frame();
    ASSERT_FALSE(Shown(*game, "Canvas/Story"));
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent6");
    Press(*game, "Canvas/MapCanvas/Region7");
    Press(*game, "Canvas/RegionInfo/StartWar");
    Press(*game, "Canvas/MapCanvas/DuringTheWar/EndNow");
    ASSERT_TRUE(keys::independence.Get(game->prefs(), 103));
    EXPECT_TRUE(Shown(*game, "Canvas/Story/Ending0"));
    // The count jumps from 5 to 7. The step in between, which belongs to the bubble that never
    // came, is passed over and must not come up later.
    EXPECT_EQ(keys::storyCount.Get(game->prefs()), 7);
    // Claiming the sixth continent afterwards brings no bubble from before the ending: the
    // adjutant's words after it stay.
    game->engine().input.BackKey();
    game->Frames(2);
    // Set directly instead of claiming five steps one by one. With regions 0 to 95 won and five
    // steps claimed, the sixth continent is claimable, which at a story count of 5 would bring
    // bubble 5; at 7 it must bring nothing.
    game->scene().achieve->continentCount = 5;
    game->scene().achieve->UpdateLine(achieve_line::kContinent);
    game->Frames(2);
    EXPECT_EQ(TextAt(*game, "Canvas/Story/Bubble/Text"), game->scene().language->GetText(22));
    EXPECT_EQ(game->scene().story->storyCount, 7);
}

// The back key leaves an ending as its Skip would: after the first the adjutant's two bubbles and
// the second ending still come; after the second nothing stays behind.
TEST(Story, TheBackKeyLeavesAnEndingAsItsSkipWould) {
    TempDir dir;
    Saved(dir.path(), {{"storyCount", 6}});
    auto game = MakeGame(dir.path());
    game->Frame();
    // Called directly, so the save needs no regions and no war; only the story count has to be 6.
    game->scene().story->Story6();
    game->Frames(2);
    ASSERT_TRUE(Shown(*game, "Canvas/Story/Ending0"));
    game->engine().input.BackKey();
    game->Frames(2);
    EXPECT_FALSE(Shown(*game, "Canvas/Story/Ending0"));
    // The stack is empty while the adjutant's bubble is on screen: the bubble is not counted as a
    // popup, the ending is.
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    EXPECT_EQ(TextAt(*game, "Canvas/Story/Bubble/Text"), game->scene().language->GetText(22));
    Press(*game, kBubbleNext);
    Press(*game, kBubbleNext);
    ASSERT_TRUE(Shown(*game, "Canvas/Story/Ending1"));
    // The second ending is still to come, as the saved count says.
    EXPECT_EQ(keys::storyCount.Get(game->prefs()), 7);
    game->engine().input.BackKey();
    game->Frames(2);
    EXPECT_FALSE(Shown(*game, "Canvas/Story"));
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    Press(*game, kAchievementsButton);  // the game takes presses again
    EXPECT_TRUE(Shown(*game, "Canvas/Achievements"));
}

TEST(Story, OpeningTheSpaceContinentsShowsTheirEpisodesOnce) {
    TempDir dir;
    Saved(dir.path(), Won(0, 167, {{"storyCount", 7}, {"space", 2}}));
    auto game = MakeGame(dir.path());
    game->Frame();
    const struct {
        int continent;
        int episode;  // −1: none
        // The count expected after the continent is opened. The rows share one game and depend on
        // their order: continents 7, 8 and 9 each move the count on by one, from 7 to 10.
        // Continents 10 and 11 have no episode, and the last row opens 7 again to show that its
        // episode does not return.
        int storyCount;
    } cases[] = {{7, 0, 8}, {8, 1, 9}, {9, 2, 10}, {10, -1, 10}, {11, -1, 10}, {7, -1, 10}};
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.continent);
        // In space the map offers the space continents' tabs; the South Pole's tab belongs to
        // the earth's, so the map is asked to show it as its tab would.
        if (c.continent >= 8)
            Press(*game, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent" + std::to_string(c.continent));
        else
            game->scene().map->ShowContinent(c.continent);
        game->Frame();
        EXPECT_EQ(Shown(*game, "Canvas/Story/Episode"), c.episode >= 0);
        EXPECT_EQ(keys::storyCount.Get(game->prefs()), c.storyCount);
        if (c.episode < 0) continue;
        EXPECT_EQ(game->engine().Find("Canvas/Story/Episode/Frame/Picture")->image->picture, "episode_" + std::to_string(c.episode));
        EXPECT_EQ(TextAt(*game, "Canvas/Story/Episode/Text"), game->scene().language->GetText(564 + c.episode));
        Press(*game, "Canvas/Story/Episode/Close");
        EXPECT_FALSE(Shown(*game, "Canvas/Story"));
    }
}

TEST(Achievements, TrainingProgressReadsAsAFractionAndAClaimPaysOnceAndMovesOn) {
    TempDir dir;
    // 150 trained against a first step of 200 gives the 0.75 on the bar. The assertion on the
    // balance below guards these numbers.
    Saved(dir.path(), {{"achieveTraining", 150}});
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    ASSERT_EQ(s.achieve->balance.trainingAchieve[0], 200);
    Press(*game, kAchievementsButton);
    const std::string line = "Canvas/Achievements/Line2";
    EXPECT_FLOAT_EQ(game->engine().Find(line + "/Slider")->bar->Value(), 0.75f);
    EXPECT_EQ(TextAt(*game, line + "/Slider/Progress"), "150 / 200");
    EXPECT_FALSE(game->engine().Find(line + "/Claim")->button->enabled);
    EXPECT_FALSE(Shown(*game, "Canvas/BottomPanel/Tabs/Achievements/NewIcon"));

    // Fifty more trained: the line lights, and the badge with it.
    s.events->batchTrained.Publish(BatchTrained{0, 0, 50});
    game->Frame();
    EXPECT_TRUE(game->engine().Find(line + "/Claim")->button->enabled);
    EXPECT_TRUE(Shown(*game, "Canvas/BottomPanel/Tabs/Achievements/NewIcon"));
    const int diamonds = s.main->diamond;
    std::vector<Grant> heard;
    // Kept in a named variable so that the listener lasts to the end of the test. It is declared
    // after heard and so destroyed before it, and cannot write to a vector that is gone.
    const Subscription listening = s.events->granted.Connect([&heard](const Grant& g) { heard.push_back(g); });
    Press(*game, line + "/Claim");
    EXPECT_EQ(s.main->diamond, diamonds + s.achieve->balance.trainingReward[0]);
    EXPECT_EQ(keys::diamond.Get(game->prefs()), s.main->diamond);
    EXPECT_EQ(TextAt(*game, "Canvas/Effects/Diamond"), "+ " + std::to_string(s.achieve->balance.trainingReward[0]));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, GrantKind::Diamonds);
    EXPECT_EQ(heard[0].source, GrantSource::Achievement);
    EXPECT_EQ(heard[0].amount, s.achieve->balance.trainingReward[0]);
    EXPECT_EQ(keys::achieveTrainingCount.Get(game->prefs()), 1);
    // Claiming does not use up the soldiers counted: the same 200 now stand against the next step,
    // which is 1000 and reads as 1 K.
    EXPECT_EQ(TextAt(*game, line + "/Slider/Progress"), "200 / 1 K");
    EXPECT_FALSE(game->engine().Find(line + "/Claim")->button->enabled);
    EXPECT_FALSE(Shown(*game, "Canvas/BottomPanel/Tabs/Achievements/NewIcon"));
    // Asked again without the button, the claim pays nothing.
    s.achieve->Claim(achieve_line::kTraining);
    EXPECT_EQ(s.main->diamond, diamonds + s.achieve->balance.trainingReward[0]);
    EXPECT_EQ(s.achieve->trainingCount, 1);
    EXPECT_EQ(heard.size(), 1u);
    // The online view of the achievements, from the panel's corner: signed out, it says so.
    Press(*game, "Canvas/Achievements/Online");
    EXPECT_TRUE(Shown(*game, "Canvas/AchievementsOnline"));
    EXPECT_EQ(TextAt(*game, "Canvas/AchievementsOnline/Status"), s.language->GetText(822));
    EXPECT_FALSE(Shown(*game, "Canvas/AchievementsOnline/Line0"));
}

TEST(Achievements, TheFourthCityLinePaysItsGoldOnceThroughItsButton) {
    TempDir dir;
    Saved(dir.path(), Won(0, 3));
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    Press(*game, kAchievementsButton);
    const std::string claim = "Canvas/Achievements/Line0/Claim";
    ASSERT_TRUE(game->engine().Find(claim)->button->enabled);
    const double gold = s.main->gold;
    // Read before the press, while the first step is still the one to be claimed. This line pays
    // gold, where the training line pays diamonds, so the kind of the grant is checked as well as
    // its amount.
    const double reward = s.achieve->balance.fourthCityIndependenceReward[0];
    std::vector<Grant> heard;
    const Subscription listening = s.events->granted.Connect([&heard](const Grant& g) { heard.push_back(g); });
    Press(*game, claim);
    EXPECT_DOUBLE_EQ(s.main->gold, gold + reward);
    EXPECT_DOUBLE_EQ(keys::gold.Get(game->prefs()), s.main->gold);
    EXPECT_EQ(keys::fourthCityIndependence.Get(game->prefs()), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, GrantKind::Gold);
    EXPECT_EQ(heard[0].source, GrantSource::Achievement);
    EXPECT_DOUBLE_EQ(heard[0].amount, reward);
    // The next city is not free yet: asked again, the line pays nothing.
    s.achieve->Claim(achieve_line::kFourthCity);
    EXPECT_DOUBLE_EQ(s.main->gold, gold + reward);
    EXPECT_EQ(heard.size(), 1u);
}

TEST(Achievements, TheFirstPromotionLineReadsWithEachLanguagesOwnPunctuation) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    LanguageMng& lang = *game->scene().language;
    const int rank = game->scene().achieve->balance.firstPromotionAchieve[0];
    for (int c = 0; c < kLanguageCount; ++c) {
        SCOPED_TRACE(c);
        lang.SelectLanguage(c);
        game->Frame();
        // The same "name: value" pattern as the income and wars lines (a full-width colon in
        // Japanese and Chinese, a spaced one in French).
        EXPECT_EQ(TextAt(*game, "Canvas/Achievements/Line4/Name"), lang.GetText(161, {lang.GetText(160), lang.GetText(163 + rank - 4)}));
    }
}

TEST(Achievements, TheIncomeLineFollowsTheIncomeDownAsWellAsUp) {
    TempDir dir;
    // Ten regions give income enough for the first income step, as the assertion below makes sure.
    // The first fourth-city step is saved as already claimed; a claimable one would keep the badge
    // lit after the income falls.
    Saved(dir.path(), Won(0, 9, {{"fourthCityIndependence", 1}}));
    auto game = MakeGame(dir.path());
    game->Frames(2);
    Main& m = *game->scene().main;
    ASSERT_GE(m.autoGold, game->scene().achieve->balance.economyAchieve[0]);
    const Node& claim = *game->engine().Find("Canvas/Achievements/Line1/Claim");
    EXPECT_TRUE(claim.button->enabled);
    EXPECT_TRUE(Shown(*game, "Canvas/BottomPanel/Tabs/Achievements/NewIcon"));
    // A skill that cut the income (as one running out would) takes the claim away with it.
    m.heroSkillEffect = 0.01;
    // No frame runs between this call and the checks, so recalculating the income must itself
    // bring the claim button and the badge up to date.
    m.AutoGoldCalculator_SystemHero();
    EXPECT_FALSE(claim.button->enabled);
    EXPECT_FALSE(Shown(*game, "Canvas/BottomPanel/Tabs/Achievements/NewIcon"));
    m.heroSkillEffect = 1.0;
    m.AutoGoldCalculator_SystemHero();
    EXPECT_TRUE(claim.button->enabled);
}

TEST(Achievements, ALostWarStillCountsForTheWarsFought) {
    TempDir dir;
    Saved(dir.path(), {{"soldierPop0", 1}});
    auto game = MakeGame(dir.path());
    game->Frame();
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region15");
    Press(*game, "Canvas/RegionInfo/StartWar");
    Press(*game, "Canvas/RegionInfo/DefeatConfirm/Yes");  // one soldier against the region: a loss
    const War& war = *game->scene().war;
    while (war.Running()) game->Frame();
    EXPECT_FALSE(keys::independence.Get(game->prefs(), 15));
    // Despite its name this counter goes up with wars fought, won or lost: region 15 is still not
    // free, and the count is 1.
    EXPECT_EQ(game->scene().achieve->independenceCity, 1);
    EXPECT_EQ(keys::achieveIndependenceCity.Get(game->prefs()), 1);
    Press(*game, "Canvas/WarResult/Close");
    Press(*game, kAchievementsButton);
    EXPECT_EQ(TextAt(*game, "Canvas/Achievements/Line5/Slider/Progress"), "1 / 5");
}

TEST(Achievements, ARestartKeepsEveryCounterAndClaimedStep) {
    TempDir dir;
    // The numbers are high enough for the claims made below: 1200 trained passes the training
    // steps of 200 and 1000, and 60 promotions pass the first step of 50.
    Saved(dir.path(), Won(0, 3, {{"achieveTraining", 1200}, {"achievePromotion", 60}, {"achieveIndependenceCity", 12},
                                            {"achieveFirstPromotionFlag", 1}}));
    std::vector<std::string> texts;
    std::vector<int> counters;
    // Reads what the panel shows and what the counters hold, so the two games can be compared as a
    // whole. The order of the counters matters: the checks below take 0 as the fourth-city step, 2
    // as the training step and 8 as the wars step.
    const auto read = [&](Game& game) {
        const Achieve& a = *game.scene().achieve;
        std::vector<std::string> t;
        for (int line = 0; line < kAchieveLines; ++line)
            for (const char* part : {"/Name", "/Slider/Progress", "/Claim/Reward"})
                t.push_back(TextAt(game, "Canvas/Achievements/Line" + std::to_string(line) + part));
        return std::make_pair(t, std::vector<int>{a.fourthCityIndependence, a.economyCount, a.trainingCount, a.training,
                                                  a.promotionCount, a.promotion, a.firstPromotionCount,
                                                  a.firstPromotionFlag ? 1 : 0, a.independenceCityCount, a.independenceCity,
                                                  a.continentCount, game.scene().main->diamond});
    };
    {
        // The inner block destroys the first game before the second one opens the same folder, as
        // leaving and starting again would.
        auto game = MakeGame(dir.path());
        game->Frames(90);  // the fourth-city watcher looks once a second
        Press(*game, kAchievementsButton);
        for (const int line : {0, 2, 2, 3, 4, 5, 5}) Press(*game, "Canvas/Achievements/Line" + std::to_string(line) + "/Claim");
        std::tie(texts, counters) = read(*game);
        EXPECT_EQ(counters[0], 1);
        EXPECT_EQ(counters[2], 2);
        EXPECT_EQ(counters[8], 2);
        game->Frames(2);
    }
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const auto [textsAfter, countersAfter] = read(*game);
    EXPECT_EQ(countersAfter, counters);
    EXPECT_EQ(textsAfter, texts);
}

TEST(Achievements, AfterTwentyOneWarsTheContinentButtonAsksForAReviewUntilOneIsGiven) {
    TempDir dir;
    Saved(dir.path(), {{"achieveIndependenceCity", 21}, {"diamond", 3}});
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    // The continent is not won: the press claims nothing, and still asks.
    s.achieve->Claim(achieve_line::kContinent);
    game->Frame();
    ASSERT_TRUE(Shown(*game, "Canvas/ETCCanvas/Review"));
    EXPECT_EQ(s.achieve->continentCount, 0);
    Press(*game, "Canvas/ETCCanvas/Review/Later");
    EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas"));
    // Later must leave nothing recorded, so the next press on the continent line asks again.
    s.achieve->Claim(achieve_line::kContinent);
    game->Frame();
    Press(*game, "Canvas/ETCCanvas/Review/Accept");
    EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas"));
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    // Accepting adds one diamond to the three saved, in memory and in the save, and opens the
    // store page once.
    EXPECT_EQ(s.main->diamond, 4);
    EXPECT_EQ(keys::diamond.Get(game->prefs()), 4);
    EXPECT_EQ(keys::Review.Get(game->prefs()), 1);
    ASSERT_EQ(game->engine().device.openedLinks.size(), 1u);
    EXPECT_EQ(game->engine().device.openedLinks.back(), s.achieve->balance.storePage);
    // Given once, never asked again, and a second accept pays nothing.
    s.achieve->Claim(achieve_line::kContinent);
    game->Frame();
    EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/Review"));
    s.achieve->Review();
    EXPECT_EQ(s.main->diamond, 4);
}

TEST(Achievements, TheSecondStoryBubblesComeWithTheClaimableContinents) {
    const struct {
        int storyCount;
        int lastWon;  // regions 0 to this are won
        int continentCount;
        // The bubble expected. Bubble 4 belongs to the first claimable continent and bubble 5 to
        // the sixth; each comes only while the story count has not passed it. With a count of 4
        // and the sixth continent claimable, bubble 4 still comes first.
        int bubble;  // −1: none
    } cases[] = {{4, 15, 0, 4}, {5, 15, 0, -1}, {5, 95, 5, 5}, {6, 95, 5, -1}, {4, 95, 5, 4},
                   // the opening left before its last bubble
                   {2, 15, 0, 4}};
    for (const auto& c : cases) {
        // Puts both numbers into one label: a count of 5 with five steps claimed reads 5005. Each
        // row has its own label.
        SCOPED_TRACE(c.storyCount * 1000 + c.continentCount);
        TempDir dir;
        Saved(dir.path(), Won(0, c.lastWon, {{"storyCount", c.storyCount}, {"achieveContinentCount", c.continentCount}}));
        auto game = MakeGame(dir.path());
        game->Frames(2);
        EXPECT_EQ(game->scene().story->bubble, c.bubble);
        EXPECT_EQ(Shown(*game, "Canvas/Story/Bubble"), c.bubble >= 0);
        if (c.bubble < 0) continue;
        // The count is set from the bubble shown, not raised by one: the game that was left at 2
        // saves 5 after bubble 4.
        EXPECT_EQ(keys::storyCount.Get(game->prefs()), c.bubble + 1);
        Press(*game, kBubbleNext);
        EXPECT_FALSE(Shown(*game, "Canvas/Story"));
    }
}

TEST(Achievements, ARebirthStartsTheContinentAndFourthCityLinesAgainAndKeepsTheRest) {
    TempDir dir;
    Saved(dir.path(), Won(0, 15, {{"achieveContinentCount", 1}, {"fourthCityIndependence", 1}, {"achieveTraining", 300},
                                  {"achieveTrainingCount", 1}, {"storyCount", 5}}));
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    // The main object holds its own number of claimed continents, which the income uses. It must
    // follow the achievement's counter on loading and again after the rebirth.
    ASSERT_EQ(s.main->continentAchieve, 1);
    s.slr->RebirthCheck();
    game->Frame();
    Press(*game, "Canvas/ETCCanvas/Rebirth/YesOrNo/Confirm");
    game->Frames(2);
    ASSERT_TRUE(s.slr->Loaded());
    EXPECT_EQ(s.achieve->continentCount, 0);
    EXPECT_EQ(s.main->continentAchieve, 0);
    EXPECT_EQ(s.achieve->fourthCityIndependence, 0);
    EXPECT_EQ(keys::achieveContinentCount.Get(game->prefs()), 0);
    EXPECT_EQ(s.achieve->training, 300);
    EXPECT_EQ(s.achieve->trainingCount, 1);
    EXPECT_EQ(s.story->storyCount, 5);
    Press(*game, kAchievementsButton);
    // The first continent's 16 regions are the goal again, and none of them is won after the
    // rebirth.
    EXPECT_EQ(TextAt(*game, "Canvas/Achievements/Line6/Slider/Progress"), "0 / 16");
}

TEST(Achievements, CountersOutsideTheirLaddersLoadAsTheNearestStepAndAreTold) {
    TempDir dir;
    Saved(dir.path(), {{"achieveTrainingCount", 99}, {"achievePromotion", -5}, {"achieveContinentCount", -1}});
    auto game = MakeGame(dir.path());
    game->Frames(2);
    const Achieve& a = *game->scene().achieve;
    // 8 is the top of the training ladder, with every step claimed, which is why its line reads
    // MAX. Numbers below the ladder go to 0.
    EXPECT_EQ(a.trainingCount, 8);
    EXPECT_EQ(a.promotion, 0);
    EXPECT_EQ(a.continentCount, 0);
    // The corrected number is also written back, so the save no longer holds 99.
    EXPECT_EQ(keys::achieveTrainingCount.Get(game->prefs()), 8);
    EXPECT_EQ(TextAt(*game, "Canvas/Achievements/Line2/Slider/Progress"), "MAX");
    EXPECT_EQ(TextAt(*game, "Canvas/Achievements/Line3/Slider/Progress"), "0 / 50");
    bool told = false;
    for (const std::string& line : game->log().Lines()) told = told || line.find("achieveTrainingCount") != std::string::npos;
    EXPECT_TRUE(told);
}

// Income, an infrastructure item's gain and a ten-hour welcome back, in a game with the first
// continent won, with or without its step claimed.
struct ContinentGains {
    double income = 0, infrastructure = 0, loginReward = 0;
};

// Plays two sessions on one save. The first measures the income and the gain of one purchase, the
// second the welcome back after ten hours. The claim is made before anything is measured, so the
// two runs can be set against each other.
ContinentGains PlayTheFirstContinent(bool claim) {
    TempDir dir;
    Saved(dir.path(), Won(0, 15));
    ContinentGains g;
    {
        auto game = MakeGame(dir.path());
        game->Frames(2);
        const GameScene& s = game->scene();
        if (claim) {
            Press(*game, kAchievementsButton);
            EXPECT_TRUE(game->engine().Find("Canvas/Achievements/Line6/Claim")->button->enabled);
            Press(*game, "Canvas/Achievements/Line6/Claim");
            EXPECT_EQ(s.main->continentAchieve, 1);
            EXPECT_EQ(keys::achieveContinentCount.Get(game->prefs()), 1);
        }
        // Taken before the purchase below, which raises the income.
        g.income = s.main->autoGold;
        const double before = s.main->autoGold_Base;
        s.main->EarnGold(1e12);
        // The item has to belong to a region of the first continent, 0 to 15, or that continent's
        // claim would not bear on its gain.
        EXPECT_LE(s.infrastructure[0]->region, 15);
        // Already owned, it would add nothing and the gain measured would be 0.
        EXPECT_FALSE(s.infrastructure[0]->Bought(1));
        s.infrastructure[0]->ClickPurchasedInfra(1);
        EXPECT_TRUE(s.infrastructure[0]->Bought(1));
        g.infrastructure = s.main->autoGold_Base - before;
        game->Frames(2);
    }
    auto game = MakeGame(dir.path());
    // The clock is moved after the game is made but before its first frame, which is where the
    // welcome back is paid. The saved gold read next is therefore still the sum without the
    // reward.
    game->engine().clock().Advance(10 * 3600.0);
    const double gold = keys::gold.Get(game->prefs());
    game->Frame();
    EXPECT_TRUE(game->engine().Find("Canvas/ETCCanvas/LoginReward")->IsShown());
    g.loginReward = game->scene().main->gold - gold;
    return g;
}

TEST(Achievements, AClaimedContinentPaysFiveTimesInIncomeInfrastructureAndTheWelcomeBack) {
    const ContinentGains plain = PlayTheFirstContinent(false);
    const ContinentGains claimed = PlayTheFirstContinent(true);
    // Without these, zeros would pass the first comparison, as 5 times 0 is 0, and the two ratios
    // would divide by zero.
    ASSERT_GT(plain.income, 0.0);
    ASSERT_GT(plain.infrastructure, 0.0);
    ASSERT_GT(plain.loginReward, 0.0);
    EXPECT_DOUBLE_EQ(claimed.income, 5.0 * plain.income);
    // A gain is the difference of two sums of the income: it agrees to the rounding of those.
    EXPECT_NEAR(claimed.infrastructure / plain.infrastructure, 5.0, 1e-9);
    // The reward is measured as the gold after a frame less the gold saved, so the ratio is held
    // only to between 4.999 and 5.001.
    EXPECT_NEAR(claimed.loginReward / plain.loginReward, 5.0, 1e-3);
}

}  // namespace
}  // namespace idlefront
