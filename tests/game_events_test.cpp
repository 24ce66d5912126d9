// The game's events: who hears a publish, in which order, and what a publish from inside
// another does; and the events a war, a purchase and a tap raise in the real game.

#include "common/game_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/main.h"
#include "production/barrack_item.h"
#include "production/factory.h"
#include "test_support.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

TEST(Signal, RanksThenConnectionOrderAndASubscriptionEndsWithItsOwner) {
    Signal<int> s;
    std::string heard;
    Subscription late = s.Connect([&](int) { heard += "c"; }, 20);
    Subscription first = s.Connect([&](int) { heard += "a"; }, 10);
    Subscription second = s.Connect([&](int) { heard += "b"; }, 10);
    {
        Subscription gone = s.Connect([&](int) { heard += "x"; }, 15);
    }
    s.Publish(1);
    EXPECT_EQ(heard, "abc");
    EXPECT_EQ(s.ListenerCount(), 3u);

    // A signal that goes first leaves its subscriptions harmless.
    auto shortLived = std::make_unique<Signal<>>();
    Subscription orphan = shortLived->Connect([] {});
    shortLived.reset();
    EXPECT_FALSE(orphan.Connected());
    orphan.Reset();

    // A moved subscription still ends the connection once.
    Subscription moved = std::move(first);
    moved.Reset();
    heard.clear();
    s.Publish(2);
    EXPECT_EQ(heard, "bc");
}

// GCC 12 warns falsely of overlapping copies (-Wrestrict) in a literal + std::string at -O3 (the
// Release build): its bug 105329. Nothing here overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(Signal, APublishInsideAnotherIsDeliveredAtOnceToTheListenersOfThatMoment) {
    Signal<int> s;
    std::vector<std::string> heard;
    Subscription added;
    Subscription victim;
    Subscription a = s.Connect([&](int n) {
        heard.push_back("a" + std::to_string(n));
        if (n == 1) {
            // Connected now: hears the inner publish, which begins after, not the outer one.
            added = s.Connect([&](int m) { heard.push_back("new" + std::to_string(m)); }, 5);
            // Disconnected now: not called again by the outer publish.
            victim.Reset();
            s.Publish(2);
        }
    });
    victim = s.Connect([&](int n) { heard.push_back("v" + std::to_string(n)); }, 1);
    s.Publish(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "a2", "new2"}));
}
#pragma GCC diagnostic pop

// Plays the first war with four recruits and records what the events said, in order.
TEST(GameEvents, AWarAPurchaseAndATapSayWhatHappenedInTheGamesOrder) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"soldierPop0", 4}, {"timeNow", static_cast<int>(test::kTestClockStart)}});
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    GameEvents& events = *s.events;
    std::vector<std::string> heard;
    double incomeWhenRelisted = -1;
    std::vector<Subscription> subs;
    subs.push_back(events.warStarted.Connect([&](int r) { heard.push_back("started " + std::to_string(r)); }));
    subs.push_back(events.regionFreed.Connect([&](int r) { heard.push_back("freed " + std::to_string(r)); }));
    subs.push_back(events.warSettled.Connect(
        [&](const WarSettled& w) {
            heard.push_back("settled " + std::to_string(w.region) + (w.victory ? " won" : " lost"));
            incomeWhenRelisted = s.main->autoGold;
        },
        listen::kAchievements));
    subs.push_back(events.purchased.Connect([&](const Purchase& p) {
        heard.push_back("bought " + std::to_string(static_cast<int>(p.shop)) + "/" + std::to_string(p.itemNumber) +
                        " level " + std::to_string(p.level));
    }));
    int taps = 0;
    subs.push_back(events.tapped.Connect([&] { ++taps; }));

    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region0");
    Press(*game, "Canvas/RegionInfo/StartWar");
    while (s.war->Running()) game->Frame();
    // The income listener ran before a later listener of the same settlement.
    EXPECT_DOUBLE_EQ(incomeWhenRelisted, s.map->region[0].economy);
    Press(*game, "Canvas/WarResult/Close");

    s.main->EarnGold(1000);
    Press(*game, "Canvas/BottomPanel/Tabs/Production");
    Press(*game, "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
    EXPECT_EQ(heard, (std::vector<std::string>{"started 0", "freed 0", "settled 0 won", "bought 0/0 level 1"}));

    const Vec2 at = s.playArea->WorldBox().Centre();
    game->engine().input.PressDown(1, at);
    game->engine().input.PressDown(2, at);
    game->Frame();
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

// Every component of the real scene has the collaborators it works with; one left out is named
// with its place.
std::vector<std::string> UnwiredIn(const Node& node) {
    std::vector<std::string> out;
    for (const auto& c : node.Components())
        for (std::string_view name : c->Unwired()) out.push_back(node.Path() + ": " + std::string(name));
    for (const auto& child : node.Children()) {
        const auto more = UnwiredIn(*child);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

TEST(Wiring, EveryComponentHasItsCollaborators) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    EXPECT_EQ(UnwiredIn(game->engine().Root()), std::vector<std::string>{});
    game->scene().factoryAdds[1]->iub = nullptr;
    game->scene().main->income = nullptr;
    const auto missing = UnwiredIn(game->engine().Root());
    EXPECT_EQ(missing, (std::vector<std::string>{"Managers: income",
                                                 "Canvas/BottomPanel/Lists/Production/Content/FactoryAdd1: iub"}));
}

}  // namespace
}  // namespace idlefront
