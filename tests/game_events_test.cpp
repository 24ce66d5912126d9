// The game's events: who hears a publish, in which order, and what a publish from inside
// another does; the events a war, a purchase and a tap raise in the real game; and the gifts,
// each credited by its owner and heard once.

#include "common/game_events.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/grant.h"
#include "core/main.h"
#include "heroes/hero_store.h"
#include "production/barrack_item.h"
#include "production/factory.h"
#include "test_support.h"
#include "upgrades/premium_item.h"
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

// What a grant may change, read from the game.
struct Holdings {
    double gold = 0, medal = 0;
    int diamond = 0;
    std::array<int, 3> freeUnits{};
    int renewals = 0;
    std::string gain;  // the diamonds' floating gain
    bool operator==(const Holdings&) const = default;
};

Holdings HoldingsOf(Game& game) {
    const GameScene& s = game.scene();
    Holdings h{s.main->gold, s.main->medal, s.main->diamond, {}, s.heroStore->renewalCount,
               s.main->txtEffectDia ? s.main->txtEffectDia->content : ""};
    for (std::size_t b = 0; b < 3; ++b) h.freeUnits[b] = s.premium[b]->countFree;
    return h;
}

TEST(Grants, EveryKindReachesItsOwnerOnceAndIsHeardOnceAndAGiftItCannotHoldIsNeither) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        Grant grant;
        std::function<void(Holdings&)> expect;  // from the holdings before; none: nothing changes
    } cases[] = {
        {"gold", {.kind = GrantKind::Gold, .amount = 1500}, [](Holdings& h) { h.gold += 1500; }},
        {"medals", {.kind = GrantKind::Medals, .amount = 7.5}, [](Holdings& h) { h.medal += 7.5; }},
        {"diamonds with their gain", {.kind = GrantKind::Diamonds, .amount = 5, .showGain = true},
         [](Holdings& h) {
             h.diamond += 5;
             h.gain = "+ 5";
         }},
        {"diamonds quietly", {.kind = GrantKind::Diamonds, .amount = 2}, [](Holdings& h) { h.diamond += 2; }},
        {"a free unit of the income buff", {.kind = GrantKind::PremiumUnit, .amount = 1, .item = 1},
         [](Holdings& h) { h.freeUnits[1] += 1; }},
        {"two free units of the automatic training", {.kind = GrantKind::PremiumUnit, .amount = 2, .item = 2},
         [](Holdings& h) { h.freeUnits[2] += 2; }},
        {"the free renewals", {.kind = GrantKind::HeroRenewal}, [](Holdings& h) { h.renewals = 3; }},
        {"no diamonds", {.kind = GrantKind::Diamonds, .amount = 0, .showGain = true}, nullptr},
        {"half a diamond", {.kind = GrantKind::Diamonds, .amount = 1.5}, nullptr},
        {"diamonds taken away", {.kind = GrantKind::Diamonds, .amount = -2}, nullptr},
        {"more diamonds than a purse counts", {.kind = GrantKind::Diamonds, .amount = 3e9}, nullptr},
        {"gold that is no number", {.kind = GrantKind::Gold, .amount = kNaN}, nullptr},
        {"gold taken away", {.kind = GrantKind::Gold, .amount = -1}, nullptr},
        {"endless medals", {.kind = GrantKind::Medals, .amount = kInf}, nullptr},
        {"a unit of a buff there is not", {.kind = GrantKind::PremiumUnit, .amount = 1, .item = 3}, nullptr},
        {"half a unit", {.kind = GrantKind::PremiumUnit, .amount = 0.5, .item = 0}, nullptr},
    };
    for (const auto& c : cases) {
        TempDir dir;
        test::SavedGame(dir.path(), {{"diamond", 10}, {"renewalCount", 0}, {"renewalStartTime", test::kLoadSecond},
                                     {"timeNow", test::kLoadSecond}});
        auto game = MakeGame(dir.path());
        game->log().SetSink([](const std::string&) {});
        game->Frame();
        const GameScene& s = game->scene();
        std::vector<Grant> heard;
        const Subscription listening = s.events->granted.Connect([&heard](const Grant& g) { heard.push_back(g); });
        Holdings expected = HoldingsOf(*game);
        const std::size_t logged = game->log().Lines().size();
        const bool given = s.grants->Give(c.grant);
        if (c.expect) c.expect(expected);
        EXPECT_EQ(given, c.expect != nullptr) << c.what;
        EXPECT_TRUE(HoldingsOf(*game) == expected) << c.what;
        ASSERT_EQ(heard.size(), given ? 1u : 0u) << c.what;
        EXPECT_EQ(game->log().Lines().size(), logged + (given ? 0 : 1)) << c.what;
        if (!given) continue;
        EXPECT_EQ(heard[0].kind, c.grant.kind) << c.what;
        EXPECT_EQ(heard[0].item, c.grant.item) << c.what;
        EXPECT_EQ(heard[0].amount, c.grant.amount) << c.what;
        // What was credited is in the save at once.
        EXPECT_EQ(keys::diamond.Get(game->prefs()), s.main->diamond) << c.what;
        EXPECT_EQ(keys::renewalCount.Get(game->prefs()), s.heroStore->renewalCount) << c.what;
        EXPECT_DOUBLE_EQ(keys::medal.Get(game->prefs()), s.main->medal) << c.what;
    }
}

TEST(Grants, AFreeUnitRunsItsBuffAndAnOwnerWhoseSubscriptionEndedTakesNoMore) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->log().SetSink([](const std::string&) {});
    game->Frame();
    const GameScene& s = game->scene();
    PremiumItem& income = *s.premium[1];
    ASSERT_TRUE(s.grants->Give({.kind = GrantKind::PremiumUnit, .amount = 1, .item = 1}));
    game->Frames(2);
    EXPECT_TRUE(income.Running());
    EXPECT_TRUE(income.EffectApplied());
    EXPECT_EQ(income.count, 0);  // a free unit is no paid one, and is not saved
    EXPECT_EQ(keys::premiumItemCount.Get(game->prefs(), 1), 0);

    // An owner takes its grants while its subscription lives, and no longer.
    int credited = 0;
    {
        const Subscription owner = s.grants->Receive(GrantKind::PremiumUnit, [&credited](const Grant& g) {
            if (g.item != 7) return false;
            ++credited;
            return true;
        });
        EXPECT_TRUE(s.grants->Give({.kind = GrantKind::PremiumUnit, .amount = 1, .item = 7}));
    }
    EXPECT_FALSE(s.grants->Give({.kind = GrantKind::PremiumUnit, .amount = 1, .item = 7}));
    EXPECT_EQ(credited, 1);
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
