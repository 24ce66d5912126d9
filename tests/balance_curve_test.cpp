// The opening of the authored balance, played: the first thirty game minutes of the active
// player (the designers' autoplay on the real game), so a change of a table that spoils the
// opening is caught here rather than by a player.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "autoplay/autoplay.h"
#include "test_support.h"

namespace idlefront {
namespace {

TEST(BalanceCurve, TheFirstHalfHourOfTheActivePlayer) {
    test::TempDir dir;
    autoplay::Plan plan;
    plan.style = autoplay::Style::Active;
    plan.hours = 0.5;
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

    // No region the half hour opened is overwhelmed at its first chance; once the opening ramp
    // is past (regions 1 to 3, where the new army multiplies faster than any war can follow), none
    // is hopeless either: the player waits or builds a little before each war, as the design note
    // says.
    constexpr int kRampRegions = 4;
    int judged = 0;
    for (const autoplay::FirstChance& c : r.chances) {
        if (c.region == 0) continue;
        SCOPED_TRACE("region " + std::to_string(c.region) + " at " + std::to_string(c.t) + " s");
        EXPECT_LE(c.ratio, 1.5);
        if (c.region < kRampRegions) continue;
        EXPECT_GE(c.ratio, 0.6);
        ++judged;
    }
    EXPECT_GE(judged, 2) << "the half hour opened too few regions past the ramp to judge the curve";

    // The half hour is full of things to do: no wait of ten minutes without a war, a claim or a hero.
    double last = 0, longest = 0;
    for (const autoplay::Decision& d : r.decisions) {
        if (d.what.rfind("buy ", 0) == 0) continue;
        longest = std::max(longest, d.t - last);
        last = d.t;
    }
    EXPECT_LE(longest, 600.0);
}

}  // namespace
}  // namespace idlefront
