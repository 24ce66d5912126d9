// The opening of the authored balance, played: the first four game hours of the active player
// (the designers' autoplay on the real game), so a change of a table that spoils the first
// continent is caught here rather than by a player. And the whole authored enemy curve, read from
// the content: no region a wall after the one before.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "autoplay/autoplay.h"
#include "common/balance.h"
#include "test_support.h"

namespace idlefront {
namespace {

// Regions 1 to 3 carry the army from the four recruits to the first continent's thousands: the
// curve proper begins at region 4.
constexpr int kRampRegions = 4;

TEST(BalanceCurve, TheFirstContinentOfTheActivePlayer) {
    test::TempDir dir;
    autoplay::Plan plan;
    plan.style = autoplay::Style::Active;
    plan.hours = 4;
    plan.dataDir = dir.path();
    plan.contentDir = test::SourceContent();
    plan.clockStart = test::kTestClockStart;
    const autoplay::Record r = autoplay::Play(plan);

    // The first war within two minutes of the new game, won by the recruits it starts with.
    ASSERT_FALSE(r.chances.empty());
    const autoplay::FirstChance& first = r.chances.front();
    EXPECT_EQ(first.region, 0);
    EXPECT_GE(first.warStart, 0.0);
    EXPECT_LE(first.warStart, 120.0);
    EXPECT_TRUE(first.won);

    // The first continent (sixteen regions) falls after two to four hours, not sooner.
    double continent = -1;
    for (const autoplay::Sample& s : r.samples)
        if (s.regions >= 16) {
            continent = s.t;
            break;
        }
    EXPECT_GE(continent, 2 * 3600.0) << "the first continent fell too soon";
    EXPECT_GT(continent, 0.0) << "the first continent did not fall within four hours";

    // At every region's first chance the fight is close: once the opening ramp is past (regions 1
    // to 3, where the new army multiplies faster than any war can follow) the army is 0.8 to 1.5
    // times the enemy, so that fighting costs a real share of it and waiting costs time.
    int judged = 0;
    for (const autoplay::FirstChance& c : r.chances) {
        if (c.region == 0) continue;
        SCOPED_TRACE("region " + std::to_string(c.region) + " at " + std::to_string(c.t) + " s");
        EXPECT_LE(c.ratio, 1.5);
        if (c.region < kRampRegions) continue;
        EXPECT_GE(c.ratio, 0.8);
        ++judged;
    }
    EXPECT_GE(judged, 12) << "the four hours opened too few regions past the ramp to judge the curve";

    // Something to do all along: no ten minutes without a war, a win, a claim or a hero.
    double last = 0, longest = 0, at = 0;
    for (const autoplay::Decision& d : r.decisions) {
        if (d.what.rfind("buy ", 0) == 0) continue;
        if (d.t - last > longest) longest = d.t - last, at = last;
        last = d.t;
    }
    EXPECT_LE(longest, 600.0) << "the longest wait began at " << at << " s";
}

// Past the ramp each region's defenders are at most half again the previous region's, on every
// continent and across the join of the active player's fit with the idle player's: a player who
// keeps going climbs, and never meets a region many times the last.
TEST(BalanceCurve, NoRegionIsAWallAfterTheOneBefore) {
    constexpr double kMaxStep = 1.5;
    const balance::World world = balance::LoadWorld(test::SourceContent());
    ASSERT_GT(world.regions.size(), static_cast<size_t>(kRampRegions));
    for (size_t r = kRampRegions; r < world.regions.size(); ++r) {
        const double step = world.regions[r].enemyDefensivePow / world.regions[r - 1].enemyDefensivePow;
        EXPECT_GT(step, 1.0) << "region " << r << " is no stronger than the one before";
        EXPECT_LE(step, kMaxStep) << "region " << r << " is " << step << " times the one before";
    }
}

}  // namespace
}  // namespace idlefront
