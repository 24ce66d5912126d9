// The factor set the training speeds, the income and the battle read: sources that come and go
// in any order, and what the welcome back asks of it.

#include "common/factor_set.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace idlefront {
namespace {

TEST(FactorSet, EachSourceReplacesAndRemovesOnlyItsOwnFactorAndEveryWriteIsTold) {
    FactorSet set;
    int told = 0;
    set.OnChange([&told] { ++told; });
    EXPECT_EQ(set.Value("heroes"), 1.0) << "a factor not there reads as 1";
    EXPECT_EQ(set.Running(), 1.0);

    set.Set(factor::kHeroes, 1.25);
    set.Run("buff.training", 2.0, {.endsAt = 600.0});
    set.Run("skill.hero0", 3.0, {.counted = false});
    EXPECT_EQ(told, 3);
    EXPECT_EQ(set.Value(factor::kHeroes), 1.25);
    EXPECT_EQ(set.Running(), 6.0) << "the lasting factor is not a running one";

    // The buff ends before the skill it started with: the skill's part stays whole.
    set.Remove("buff.training");
    EXPECT_EQ(set.Running(), 3.0);
    EXPECT_FALSE(set.Has("buff.training"));
    // A source writing its factor again replaces it instead of adding a second one.
    set.Set(factor::kHeroes, 1.5);
    set.Set(factor::kHeroes, 1.5);
    EXPECT_EQ(set.Value(factor::kHeroes), 1.5);
    EXPECT_EQ(told, 6) << "also a write that changes nothing is told: the owner's texts follow it";
    // Removing what is not there, or moving the end of a factor, changes no rate.
    set.Remove("buff.income");
    set.Until("skill.hero0", 100.0);
    EXPECT_EQ(told, 6);
    set.Remove("skill.hero0");
    EXPECT_EQ(set.Running(), 1.0);
    EXPECT_EQ(set.Value(factor::kHeroes), 1.5);
    EXPECT_EQ(told, 7);
}

TEST(FactorSet, TheAbsenceIsPaidEachRunningFactorForTheShareOfTheCountedSecondsItRan) {
    constexpr double kFrom = 1000.0, kForever = std::numeric_limits<double>::infinity();
    struct Running {
        double value;
        FactorSet::Away away;
    };
    const struct {
        const char* what;
        std::vector<Running> factors;
        double seconds;
        double excess;  // the rates now, over what the counted seconds earned
    } cases[] = {
        {"nothing running", {}, 3600.0, 1.0},
        {"a buff through the whole window", {{2.0, {.endsAt = kFrom + 7200.0}}}, 3600.0, 1.0},
        {"a buff that never ends", {{2.0, {.endsAt = kForever}}}, 3600.0, 1.0},
        {"a buff for a quarter of the window", {{2.0, {.endsAt = kFrom + 900.0}}}, 3600.0, 2.0 / 1.25},
        {"a buff that ended before the window", {{2.0, {.endsAt = kFrom - 5.0}}}, 3600.0, 2.0},
        {"a skill not counted away", {{3.0, {.counted = false}}}, 3600.0, 3.0},
        {"a skill and a buff for half",
         {{3.0, {.counted = false}}, {2.0, {.endsAt = kFrom + 1800.0}}},
         3600.0,
         3.0 * (2.0 / 1.5)},
        // 6 for the first quarter, 3 up to three quarters, then 1: a mean of 3.25.
        {"two ends", {{2.0, {.endsAt = kFrom + 900.0}}, {3.0, {.endsAt = kFrom + 2700.0}}}, 3600.0, 6.0 / 3.25},
    };
    for (const auto& c : cases) {
        FactorSet set;
        set.Set(factor::kHeroes, 1.4);  // lasting: in the rates and in the absence alike
        for (std::size_t i = 0; i < c.factors.size(); ++i)
            set.Run("source" + std::to_string(i), c.factors[i].value, c.factors[i].away);
        EXPECT_DOUBLE_EQ(set.AwayExcess(kFrom, c.seconds), c.excess) << c.what;
    }
}

}  // namespace
}  // namespace idlefront
