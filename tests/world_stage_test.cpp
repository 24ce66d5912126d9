// The world stage on the real scene: whoever follows it hears every change, the load's and the
// rebirth's included, and the factories work as the stage they heard says.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/game_events.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "production/factory.h"
#include "scene/game_scene.h"
#include "test_support.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::TempDir;

// A game whose first factory is built, at `stage`, with the whole first continent won (so a
// rebirth is on offer), and a listener that records every stage it hears from the first frame.
struct StagedGame {
    TempDir dir;
    std::unique_ptr<Game> game;
    std::vector<int> heard;
    Subscription listener;

    explicit StagedGame(int stage) {
        std::vector<std::pair<std::string, int>> save{
            {"space", stage}, {"factoryItemCount0", 1}, {"timeNow", test::kLoadSecond}};
        for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
        test::SavedGame(dir.path(), save);
        game = MakeGame(dir.path());
        listener = game->scene().events->stageChanged.Connect([this](int s) { heard.push_back(s); });
        game->Frame();
    }
    GameScene& scene() { return game->scene(); }
    const Factory& factory() { return *scene().factories[0]; }
};

TEST(WorldStage, TheLoadSetStageAndTheRebirthEachPublishTheStage) {
    const struct {
        const char* what;
        int saved;
        std::vector<int> heardAtLoad;
        bool automaticAtLoad;
    } cases[] = {
        {"a first season", 0, {0}, false},
        {"the north won", 1, {1}, true},
        {"space", 2, {2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StagedGame g(c.saved);
        EXPECT_EQ(g.heard, c.heardAtLoad) << "the load publishes the stage it read";
        EXPECT_EQ(g.factory().Automatic(), c.automaticAtLoad);
        EXPECT_EQ(g.factory().Quote().why == Offer::Why::Locked, c.automaticAtLoad)
            << "an automatic factory takes no paid orders";

        // The north won, as the war sets it: heard at once, and written.
        g.heard.clear();
        g.scene().main->SetStage(1);
        EXPECT_EQ(g.heard, std::vector<int>{1});
        EXPECT_EQ(keys::space.Get(g.game->prefs()), 1);
        EXPECT_TRUE(g.factory().Automatic());

        // The rebirth sets the first season again and reloads: both are heard, the load last.
        g.heard.clear();
        g.scene().slr->RebirthCheck();
        g.scene().slr->Rebirth();
        EXPECT_EQ(g.heard, (std::vector<int>{0, 0}));
        EXPECT_EQ(g.scene().main->space, 0);
        EXPECT_EQ(keys::space.Get(g.game->prefs()), 0);
        EXPECT_FALSE(g.factory().Automatic());
    }
}

}  // namespace
}  // namespace idlefront
