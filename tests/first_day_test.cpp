// A first day of play as a player has it, held key by key against the save it left when it
// was first recorded: any change to how the game plays, earns or saves shows up here.
// Set IDLEFRONT_RECORD_FIRST_DAY=1 to record the saves again after a change that is meant.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/prefs_store.h"
#include "production/item_upgrade_barracks.h"
#include "test_support.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

// One line per key in the order Entries() yields. The recordings are written in this form and
// compared by line position, so a change to the format or the order makes them all differ.
std::string Dump(const PrefsStore& p) {
    std::ostringstream out;
    for (const auto& [name, value] : p.Entries()) out << name << '=' << PrefsStore::ToText(value) << '\n';
    return out.str();
}

// Compares a save with its recording, naming every key that differs.
void HoldsTheRecording(const PrefsStore& p, const std::string& name) {
    const auto file = std::filesystem::path(IDLEFRONT_TEST_FIXTURES) / "first_day" / (name + ".txt");
    const std::string now = Dump(p);
    // Only the variable's presence is tested, so even a value of 0 turns recording on. The file is
    // overwritten and nothing is compared, so a recording run says nothing about whether the save
    // still matches.
    if (std::getenv("IDLEFRONT_RECORD_FIRST_DAY")) {
        std::ofstream(file) << now;
        return;
    }
    std::ifstream in(file);
    // A fatal assertion leaves only this function: with a recording missing, the calling test is
    // marked failed but plays on.
    ASSERT_TRUE(in) << file;
    std::ostringstream was;
    was << in.rdbuf();
    auto lines = [](const std::string& s) {
        std::vector<std::string> v;
        std::istringstream ss(s);
        for (std::string l; std::getline(ss, l);) v.push_back(l);
        return v;
    };
    const std::vector<std::string> a = lines(was.str()), b = lines(now);
    // Lines are paired by index, and the shorter side is filled up with "(none)". Recorded a=1,
    // c=3 against a=1, b=2, c=3 gives two failures: c=3 against b=2, then (none) against c=3. One
    // added key can therefore report every line after it, so read the first failure first.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
        if (x != y) ADD_FAILURE() << name << ": recorded " << x << ", now " << y;
    }
}

// Each touch takes two frames, one with the finger down and one with it up, so 30 touches also
// play 60 frames. Changing that count changes how long the recorded game has run.
void Tap(Game& game, int touches) {
    const Vec2 at = game.scene().playArea->WorldBox().Centre();
    for (int i = 0; i < touches; ++i) {
        game.engine().input.PressDown(1, at);
        game.Frame();
        game.engine().input.PressUp(1, at);
        game.Frame();
    }
}

// Plays whole frames until the game clock reaches the end, so it can overshoot by part of a frame.
// It relies on Frame() moving that clock forward; otherwise the loop would not end.
void WaitSeconds(Game& game, double seconds) {
    const double end = game.engine().clock().Now() + seconds;
    while (game.engine().clock().Now() < end) game.Frame();
}

// A new game: the first barracks, taps, the first war, its income, an upgrade, a restart and
// an hour away.
TEST(FirstDay, TheFirstWarAndAnHourAwayLeaveTheRecordedSave) {
    TempDir dir;
    {
        // The inner scope destroys this game before a second one opens the same folder; the folder
        // outlives both.
        auto game = MakeGame(dir.path());
        game->Frames(2);
        HoldsTheRecording(game->prefs(), "new_game");
        Press(*game, "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
        WaitSeconds(*game, 10);
        Tap(*game, 30);
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        Press(*game, "Canvas/MapCanvas/Region0");
        Press(*game, "Canvas/RegionInfo/StartWar");
        ASSERT_TRUE(game->scene().war->Running());
        WaitSeconds(*game, 90);
        // The 90 seconds must outlast the war, since the steps below start from its result panel.
        ASSERT_FALSE(game->scene().war->Running());
        Press(*game, "Canvas/WarResult/Close");
        Press(*game, "Canvas/BottomPanel/Tabs/Production");
        WaitSeconds(*game, 120);
        Press(*game, "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
        Press(*game, "Canvas/BottomPanel/Tabs/War");
        // Enough for the three purchases below at the table's prices.
        const GameScene& s = game->scene();
        // All three prices are quoted before the first purchase and added to the gold already
        // earned, so that gold stays in the recorded save.
        s.main->gold += s.itemUpgrades[0]->Quote().price + s.iub[0]->Quote().price + s.infrastructure[0]->Quote(0).price;
        Press(*game, "Canvas/BottomPanel/Lists/War/Content/ItemUpgrade0/Buy");
        Press(*game, "Canvas/BottomPanel/Lists/War/Content/ItemUpgradeBarracks0/Buy");
        Press(*game, "Canvas/BottomPanel/Tabs/Production");
        Press(*game, "Canvas/BottomPanel/Lists/Production/Content/Infrastructure0/Buy0");
        WaitSeconds(*game, 5);
        HoldsTheRecording(game->prefs(), "after_the_first_war");
    }
    auto game = MakeGame(dir.path());
    game->Frames(2);
    // The clock jumps 3600 seconds between Pause and Resume, so the hour passes without a frame
    // being played.
    game->engine().Pause();
    game->engine().clock().Advance(3600);
    game->engine().Resume();
    game->Frames(2);
    HoldsTheRecording(game->prefs(), "an_hour_away");
}

// A run with the first continent free, traded for medals.
TEST(FirstDay, ARebirthLeavesTheRecordedSave) {
    TempDir dir;
    std::vector<std::pair<std::string, int>> save = {{"barrackItemCount0", 7},
                                                     {"barrackItemCount1", 2},
                                                     {"soldierPop3", 500},
                                                     {"diamond", 42},
                                                     {"factoryItemCount1", 1},
                                                     {"factoryItemLevel1", 2},
                                                     {"itemUpgradeCount2", 9},
                                                     {"iubCount0", 3},
                                                     {"systemUpgradeCount1", 4},
                                                     {"infrastructure2", 1},
                                                     {"FactoryAddCount1", 2},
                                                     {"popBefore4", 8},
                                                     {"achieveContinentCount", 1},
                                                     {"heroLevel3", 5},
                                                     {"timeNow", static_cast<int>(test::kTestClockStart)}};
    // Sets independence0 to independence15. The save has to be written before MakeGame opens the
    // folder.
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    test::SavedGame(dir.path(), save);
    auto game = MakeGame(dir.path());
    game->Frames(2);
    // Set on the running game because the list above holds only whole numbers and could not carry
    // 12.5.
    game->scene().main->medal = 12.5;
    game->scene().slr->RebirthCheck();
    game->Frame();
    Press(*game, "Canvas/ETCCanvas/Rebirth/YesOrNo/Confirm");
    game->Frames(2);
    HoldsTheRecording(game->prefs(), "rebirth");
}

}  // namespace
}  // namespace idlefront
