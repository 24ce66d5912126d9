// What keeps pictures and panels in place on the real scene: the adjutant's bubble round its
// words in every language, the rank badges on their soldiers and just in front of them, and the
// earth's own figure that the move into space takes away and the rebirth gives back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/war_scene.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/sdl/frontend.h"
#include "platform/text_measure.h"
#include "production/moving_area.h"
#include "progression/change_resource.h"
#include "scene/game_scene.h"
#include "test_support.h"
#include "text/language_mng.h"
#include "war/war.h"
#include "window_support.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

Node& At(Game& game, const std::string& path) {
    Node* n = game.engine().Find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.min.x >= outer.min.x - 0.01f && inner.min.y >= outer.min.y - 0.01f &&
           inner.max.x <= outer.max.x + 0.01f && inner.max.y <= outer.max.y + 0.01f;
}

TEST(WrappedText, TheEstimateCountsTheLinesTheWordsNeedAtAWidth) {
    auto height = [](const std::string& words, float width, bool bold = false) {
        Text t;
        t.content = words;
        t.fontSize = 24;
        t.bold = bold;
        return EstimateWrappedHeight(t, width);
    };
    const float line = height("Go", 300.0f);
    EXPECT_GT(line, 24.0f);
    EXPECT_EQ(height("", 300.0f), 0.0f);
    const std::string english = "Commander! The Gloom Legion has taken over the whole world. Let's set every region free!";
    // Japanese has no spaces: its lines break between any two letters.
    const std::string japanese = "司令官！ドンヨリ軍団が世界中を占領してしまいました。すべての地域を解放しましょう！";
    const struct {
        const char* what;
        float got;
        float lines;
    } cases[] = {
        {"a word on a line", height("Go", 300.0f), 1},
        {"a break of the author's", height("Go\non", 300.0f), 2},
        {"an empty line between two", height("Go\n\non", 300.0f), 3},
        {"a sentence on a wide line", height(english, 4000.0f), 1},
        {"a word too long for its line breaks inside, ten broad letters a line", height(std::string(40, 'm'), 200.0f), 4},
        {"forty ideographs, twelve to a line", height(std::string(japanese, 0, 40 * 3), 12 * 24.0f), 4},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.got, c.lines * line) << c.what;
    // Narrower, the same words take more lines; bold letters stand wider.
    EXPECT_GT(height(english, 150.0f), height(english, 300.0f));
    EXPECT_GT(height(japanese, 150.0f), height(japanese, 300.0f));
    EXPECT_GE(height(english, 300.0f, true), height(english, 300.0f));
}

// The bubble as the player reads it: 626 wide and 40 taller than its text, the text's box as tall
// as its wrapped words (never less than the speaker and the buttons need), whatever it says.
TEST(SpeechBubble, StaysItsWidthAndFortyTallerThanItsTextAsTheTextChanges) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    Node& bubble = At(*game, "Canvas/Story/Bubble");
    Node& text = At(*game, "Canvas/Story/Bubble/Text");
    std::set<float> heights;
    auto expectTheShape = [&](const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(bubble.IsShown());
        ASSERT_FALSE(text.text->content.empty());
        const float words = std::ceil(game->engine().wrappedHeight(*text.text, text.rect.size.x));
        EXPECT_EQ(text.rect.size.y, std::max(words, 160.0f));
        EXPECT_EQ(bubble.rect.size.x, 626.0f);
        EXPECT_EQ(bubble.rect.size.y, text.rect.size.y + 40.0f);
        // Everything the bubble holds stays inside it as it grows and shrinks.
        const Box round = bubble.WorldBox();
        for (const char* part : {"Speaker", "Name", "Text", "Next", "Skip"})
            EXPECT_TRUE(Inside(bubble.Child(part)->WorldBox(), round)) << part;
        heights.insert(bubble.rect.size.y);
    };
    expectTheShape("the first bubble");
    Press(*game, "Canvas/Story/Bubble/Next");
    expectTheShape("the next bubble");
    // A language picked changes the words on screen at once; the intro has two bubbles more.
    const struct {
        int pick;
        bool next;
    } steps[] = {{8, true}, {2, true}, {7, false}, {0, false}, {3, false}, {5, false}};
    for (const auto& step : steps) {
        game->scene().language->SelectLanguage(step.pick);
        game->Frame();
        expectTheShape("language " + std::to_string(step.pick));
        if (!step.next) continue;
        Press(*game, "Canvas/Story/Bubble/Next");
        expectTheShape("the next bubble in language " + std::to_string(step.pick));
    }
    // It followed its words: taller for a long text, back down for a short one.
    EXPECT_GE(heights.size(), 2u);
    EXPECT_GT(*heights.rbegin(), 200.0f);
}

// In the window the bubble is sized by what its fonts draw; the estimate of a run without fonts is
// the same shape, at most a line apart, and comes back when the window closes.
TEST(SpeechBubble, InTheWindowFollowsWhatItsFontsDraw) {
    TempDir dir;
    const test::DriverLeaksIgnored driver;
    auto game = MakeGame(dir.path(), "de_DE.UTF-8");
    Node& bubble = At(*game, "Canvas/Story/Bubble");
    Node& text = At(*game, "Canvas/Story/Bubble/Text");
    {
        sdl::Library sdl(true);
        sdl::Window window(game->engine(), game->resources());
        std::string before;
        for (int bubbles = 0; bubbles < 4; ++bubbles) {
            for (int f = 0; f < 3; ++f) ASSERT_TRUE(window.Frame());
            SCOPED_TRACE(text.text->content);
            EXPECT_NE(text.text->content, before) << "the next bubble did not come";
            before = text.text->content;
            const float drawn = game->engine().wrappedHeight(*text.text, text.rect.size.x);
            const float estimated = EstimateWrappedHeight(*text.text, text.rect.size.x);
            const float line = EstimateWrappedHeight(Text{.content = "Go", .fontSize = text.text->fontSize}, 100.0f);
            EXPECT_GT(drawn, 2 * text.text->fontSize) << "a bubble's words take several lines";
            EXPECT_LE(std::fabs(drawn - estimated), line + 1.0f);
            EXPECT_EQ(text.rect.size.y, std::max(std::ceil(drawn), 160.0f));
            EXPECT_EQ(bubble.rect.size, (Vec2{626.0f, text.rect.size.y + 40.0f}));
            game->engine().Click(*bubble.Child("Next"));
        }
    }
    EXPECT_EQ(game->engine().wrappedHeight(*text.text, 292.0f), EstimateWrappedHeight(*text.text, 292.0f));
}

// Where each node is drawn: the shown tree in drawing order.
std::vector<const Node*> DrawOrder(Game& game) {
    std::vector<const Node*> order;
    Engine::VisitShown(game.engine().Root(), [&order](Node& n) { order.push_back(&n); });
    return order;
}

// Over some frames: each badge shown is drawn right after its soldier, at its own place on the
// figure as the figure stood when the frame began (lifted with its bob). True when some figure
// bobbed meanwhile, so that the place was put to the test.
bool BadgesKeptOn(Game& game, const std::vector<std::pair<const Node*, const Node*>>& soldiers, Vec2 own(const Node&),
                  int frames) {
    bool bobbed = false;
    for (int f = 0; f < frames; ++f) {
        std::vector<float> bob;
        for (const auto& [soldier, badge] : soldiers) bob.push_back(soldier->figure ? soldier->figure->bob : 0.0f);
        game.Frame();
        const std::vector<const Node*> order = DrawOrder(game);
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            const auto [soldier, badge] = soldiers[i];
            if (!soldier->IsShown()) continue;
            const auto at = std::find(order.begin(), order.end(), soldier);
            EXPECT_TRUE(at != order.end() && at + 1 != order.end() && *(at + 1) == badge) << badge->Path();
            EXPECT_EQ(badge->rect.pos.x, own(*badge).x) << badge->Path();
            EXPECT_EQ(badge->rect.pos.y, own(*badge).y + bob[i]) << badge->Path();
            bobbed = bobbed || bob[i] > 1.0f;
        }
    }
    return bobbed;
}

TEST(RankBadges, StayOnTheirWalkingSoldiersJustInFrontAfterEverySwap) {
    TempDir dir;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        test::SkipTheOpening(*game);
        for (int slot : {0, 5, 12}) keys::soldierPop.Set(game->prefs(), slot, 3);
        keys::space.Set(game->prefs(), 1);
        for (int r = 0; r < 120; ++r) keys::independence.Set(game->prefs(), r, true);
        game->Frames(2);
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    std::vector<std::pair<const Node*, const Node*>> walkers;
    for (int w = 0; w < kWalkers; ++w) {
        const Node& walker = At(*game, "Canvas/Base/Walkers/Walker" + std::to_string(w));
        walkers.emplace_back(&walker, walker.Child("Rank"));
    }
    auto onTheChest = [](const Node&) { return Vec2{}; };  // the anchors carry the group's place
    EXPECT_TRUE(BadgesKeptOn(*game, walkers, onTheChest, 240));
    // The move into space dresses them again and places them anew.
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/GoSpace/Go");
    ASSERT_EQ(game->scene().main->space, 2);
    ASSERT_EQ(game->scene().movingArea->x, 3);
    EXPECT_TRUE(BadgesKeptOn(*game, walkers, onTheChest, 240));
    for (int w = 0; w < kWalkers; ++w) EXPECT_TRUE(walkers[static_cast<std::size_t>(w)].first->IsShown());
}

TEST(RankBadges, StayOnTheBattleViewsSoldiersAtTheirPlaceOfTheStage) {
    TempDir dir;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        test::SkipTheOpening(*game);
        keys::soldierPop.Set(game->prefs(), 0, test::RecruitsToBeat(0, 1.3));
        game->Frames(2);
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region0");
    Press(*game, "Canvas/RegionInfo/StartWar");
    ASSERT_TRUE(game->scene().war->Running());
    Press(*game, "Canvas/MapCanvas/DuringTheWar/Watch");
    std::vector<std::pair<const Node*, const Node*>> places;
    for (int i = 0; i < 4; ++i) {
        const Node& soldier = At(*game, "Canvas/WarScene/Field/Soldier" + std::to_string(i));
        places.emplace_back(&soldier, soldier.Child("Grade"));
    }
    static Vec2 chest;
    chest = game->scene().changeResource->vecWarScene1;
    // The lines march in (their walk bobs) and stand; the badges stay on the chest all the while.
    EXPECT_TRUE(BadgesKeptOn(*game, places, [](const Node&) { return chest; }, 120));
}

// The earth's look and the space look on the base: the camp's oak and the barracks' insignia,
// by the move into space, a restart in space and the rebirth.
TEST(WorldLooks, TheEarthFigureAndTheInsigniaFollowTheStage) {
    TempDir dir;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        test::SkipTheOpening(*game);
        keys::space.Set(game->prefs(), 1);
        keys::storyCount.Set(game->prefs(), 8);
        for (int r = 0; r < 120; ++r) keys::independence.Set(game->prefs(), r, true);
        for (int b = 0; b < 3; ++b) keys::barrackItemCount.Set(game->prefs(), b, 1);
        game->Frames(2);
    }
    auto expectTheLook = [](Game& game, bool space) {
        const ChangeResource& cr = *game.scene().changeResource;
        EXPECT_EQ(At(game, "Canvas/Base/Tree").IsShown(), !space);
        for (std::size_t b = 0; b < 3; ++b) {
            const std::string soldier = "Canvas/Base/Barracks" + std::to_string(b) + "/Soldier/";
            ASSERT_TRUE(At(game, soldier + "Grade1").IsShown());
            const Vec2 place = space ? cr.barrackGradeSpace[b] : cr.barrackGradeEarth[b];
            EXPECT_EQ(At(game, soldier + "Grade1").rect.pos, (Vec2{-place.x, place.y})) << b;
            EXPECT_EQ(At(game, soldier + "Grade2").rect.pos, place) << b;
        }
    };
    {
        auto game = MakeGame(dir.path());
        game->Frames(2);
        expectTheLook(*game, false);
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        Press(*game, "Canvas/MapCanvas/GoSpace/Go");
        expectTheLook(*game, true);
    }
    auto game = MakeGame(dir.path());
    game->Frames(2);
    expectTheLook(*game, true);
    const GameScene& s = game->scene();
    s.main->medal = 10;
    s.main->gold = 1e9;
    s.slr->RebirthCheck();
    game->Frame();
    Press(*game, "Canvas/ETCCanvas/Rebirth/YesOrNo/Confirm");
    ASSERT_EQ(s.main->space, 0);
    // The rebirth pulls the barracks down; the first one built again wears the earth's insignia.
    EXPECT_TRUE(At(*game, "Canvas/Base/Tree").IsShown());
    const Vec2 place = s.changeResource->barrackGradeEarth[0];
    EXPECT_EQ(At(*game, "Canvas/Base/Barracks0/Soldier/Grade2").rect.pos, place);
}

}  // namespace
}  // namespace idlefront
