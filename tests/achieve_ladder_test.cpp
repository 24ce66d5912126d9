// The seven achievement ladders through the real panel: each line's first step within reach
// reads its progress, lights its button, pays its own reward once at the claim and moves on; and
// the story and the tutorial follow the achievements and the story in the game's order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/game_events.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "progression/achieve.h"
#include "progression/story.h"
#include "progression/tutorial.h"
#include "scene/game_scene.h"
#include "test_support.h"
#include "text/calculator.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

using Ints = std::vector<std::pair<std::string, int>>;

const std::string kPanel = "Canvas/Achievements/Line";
const char* const kBadge = "Canvas/BottomPanel/Tabs/Achievements/NewIcon";

// A saved game left a moment ago (no welcome back over the panel), with regions first..last won.
void Saved(const std::filesystem::path& dir, Ints ints, int first = 0, int last = -1) {
    for (int r = first; r <= last; ++r) ints.emplace_back("independence" + std::to_string(r), 1);
    // The story is past its milestones: no bubble comes over the panel.
    ints.emplace_back("storyCount", 7);
    ints.emplace_back("timeNow", static_cast<int>(test::kTestClockStart));
    test::SavedGame(dir, ints);
}

std::string TextAt(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->text ? n->text->content : "(no text at " + path + ")";
}

bool Enabled(Game& game, int line) {
    const Node* n = game.engine().Find(kPanel + std::to_string(line) + "/Claim");
    return n && n->button && n->button->enabled;
}

struct LadderCase {
    const char* what;
    int line;
    Ints save;
    int firstWon, lastWon;
    const keys::IntKey* stepKey;
    bool paysGold;                                          // else diamonds
    std::function<double(const AchieveBalance&)> reward;    // what the first step pays
    std::function<std::string(const GameScene&)> progress;  // the slider's text before the claim
};

std::string Fraction(const GameScene& s, double counter, double target) {
    return s.calculator->ChangeNumber(counter) + " / " + s.calculator->ChangeNumber(target);
}

TEST(AchievementLadders, EachLinesFirstStepReadsLightsPaysOnceAndMovesOn) {
    const LadderCase cases[] = {
        {"the fourth city", achieve_line::kFourthCity, {}, 3, 3, &keys::fourthCityIndependence, true,
         [](const AchieveBalance& b) { return b.fourthCityIndependenceReward[0]; },
         [](const GameScene&) { return std::string("1 / 1"); }},
        {"the income", achieve_line::kEconomy, {{"fourthCityIndependence", 1}}, 0, 9, &keys::achieveEconomyCount, false,
         [](const AchieveBalance& b) { return double(b.economyReward[0]); },
         [](const GameScene& s) { return Fraction(s, s.main->autoGold, s.achieve->balance.economyAchieve[0]); }},
        {"the soldiers trained", achieve_line::kTraining, {{"achieveTraining", 200}}, 0, -1,
         &keys::achieveTrainingCount, false, [](const AchieveBalance& b) { return double(b.trainingReward[0]); },
         [](const GameScene& s) { return Fraction(s, 200, s.achieve->balance.trainingAchieve[0]); }},
        {"the soldiers promoted", achieve_line::kPromotion, {{"achievePromotion", 60}}, 0, -1,
         &keys::achievePromotionCount, false, [](const AchieveBalance& b) { return double(b.promotionReward[0]); },
         [](const GameScene& s) { return Fraction(s, 60, s.achieve->balance.promotionAchieve[0]); }},
        {"the first promotion", achieve_line::kFirstPromotion, {{"achieveFirstPromotionFlag", 1}}, 0, -1,
         &keys::achieveFirstPromotionCount, false,
         [](const AchieveBalance& b) { return double(b.firstPromotionReward[0]); },
         [](const GameScene&) { return std::string("1 / 1"); }},
        {"the wars fought", achieve_line::kIndependence, {{"achieveIndependenceCity", 7}}, 0, -1,
         &keys::achieveIndependenceCityCount, false,
         [](const AchieveBalance& b) { return double(b.independenceCityReward[0]); },
         [](const GameScene& s) { return Fraction(s, 7, s.achieve->balance.independenceCityAchieve[0]); }},
        {"the first continent", achieve_line::kContinent, {{"fourthCityIndependence", 6}}, 0, 15,
         &keys::achieveContinentCount, false, [](const AchieveBalance&) { return 0.0; },
         [](const GameScene&) { return std::string("16 / 16"); }},
    };
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Saved(dir.path(), c.save, c.firstWon, c.lastWon);
        auto game = MakeGame(dir.path());
        // The fourth city's watcher looks once a second.
        game->Frames(90);
        const GameScene& s = game->scene();
        Press(*game, "Canvas/BottomPanel/Tabs/Achievements");
        const std::string line = kPanel + std::to_string(c.line);
        EXPECT_EQ(TextAt(*game, line + "/Slider/Progress"), c.progress(s));
        EXPECT_FLOAT_EQ(game->engine().Find(line + "/Slider")->bar->Value(), 1.0f);
        ASSERT_TRUE(Enabled(*game, c.line));
        EXPECT_TRUE(game->engine().Find(kBadge)->IsShown());

        // The claim, as the button gives it. The frames it takes may bring one second of income
        // into the gold, never more.
        const std::string claim = line + "/Claim";
        test::ScrollTo(*game, claim);
        game->Frame();
        const double gold = s.main->gold;
        const int diamonds = s.main->diamond;
        ASSERT_TRUE(game->engine().Click(*game->engine().Find(claim)).Ok());
        game->Frames(2);
        const double reward = c.reward(s.achieve->balance);
        EXPECT_GE(s.main->gold, gold + (c.paysGold ? reward : 0.0));
        EXPECT_LE(s.main->gold, gold + (c.paysGold ? reward : 0.0) + s.main->autoGold);
        EXPECT_EQ(s.main->diamond, diamonds + (c.paysGold ? 0 : static_cast<int>(reward)));
        EXPECT_EQ(c.stepKey->Get(game->prefs()), 1);
        EXPECT_EQ(s.achieve->StandingOf(c.line).step, 1);
        EXPECT_FALSE(Enabled(*game, c.line));
        EXPECT_NE(TextAt(*game, line + "/Slider/Progress"), c.progress(s)) << "the line shows its next step";

        // Asked again, with nothing reached, the claim pays nothing and stays where it is.
        const double after = s.main->gold;
        const int afterDiamonds = s.main->diamond;
        s.achieve->Claim(c.line);
        EXPECT_EQ(s.main->diamond, afterDiamonds);
        EXPECT_DOUBLE_EQ(s.main->gold, after);
        EXPECT_EQ(s.achieve->StandingOf(c.line).step, 1);
    }
}

// The story hears the achievements' continent milestone after the line has lit, and its bubble is
// the one the milestone brings; the tutorial begins when the opening story has closed and saved.
TEST(AchievementLadders, TheStoryFollowsTheContinentLineAndTheTutorialTheOpeningInTheGamesOrder) {
    {
        TempDir dir;
        Ints save{{"storyCount", 4}, {"timeNow", static_cast<int>(test::kTestClockStart)}};
        for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
        test::SavedGame(dir.path(), save);
        auto game = MakeGame(dir.path());
        const GameScene& s = game->scene();
        std::vector<std::string> heard;
        // A listener of every stage of the chain, after the story's own.
        const Subscription milestone = s.events->continentClaimable.Connect(
            [&](int continent) {
                heard.push_back("continent " + std::to_string(continent) + (Enabled(*game, 6) ? " lit" : " dark") +
                                " bubble " + std::to_string(s.story->bubble));
            },
            listen::kNotifications);
        game->Frames(2);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), "continent 0 lit bubble 4");
        EXPECT_EQ(keys::storyCount.Get(game->prefs()), 5);
    }
    {
        TempDir dir;
        auto game = MakeGame(dir.path());
        const GameScene& s = game->scene();
        std::vector<std::string> heard;
        const Subscription ended = s.events->introEnded.Connect(
            [&] {
                const bool begun = s.tutorial->step == Tutorial::Step::Tab;
                heard.push_back("story " + std::to_string(keys::storyCount.Get(game->prefs())) + " bubble " +
                                std::to_string(s.story->bubble) +
                                (begun ? " tutorial at its first tab" : " no tutorial"));
            },
            listen::kNotifications);
        game->Frame();
        for (int bubble = 0; bubble < 3; ++bubble) Press(*game, "Canvas/Story/Bubble/Next");
        EXPECT_TRUE(heard.empty()) << "the opening is not over yet";
        EXPECT_EQ(s.tutorial->step, Tutorial::Step::Off);
        Press(*game, "Canvas/Story/Bubble/Next");
        EXPECT_EQ(heard, std::vector<std::string>{"story 4 bubble -1 tutorial at its first tab"});
        EXPECT_TRUE(game->engine().Find("Canvas/Tutorial/Speech")->IsShown());
    }
}

}  // namespace
}  // namespace idlefront
