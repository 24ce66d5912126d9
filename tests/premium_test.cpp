// The premium buffs on the real scene with a real save: paid units that queue up and count down,
// the units that ran out while the game was closed, the effects applied exactly once across a
// restart, a rebirth and a hero skill on the same factor, the automatic training against taps,
// the price in diamonds and the blink of the last seconds.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/soldier_and_weapon.h"
#include "balance_support.h"
#include "test_support.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "upgrades/premium_balance.h"
#include "upgrades/premium_item.h"
#include "war/map.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

using test::kLoadSecond;
constexpr int kSecondText = 223;
constexpr int kMinuteText = 224;

// The same save opened again `later` seconds after the first start: a quit and a restart.
std::unique_ptr<Game> GameAt(const std::filesystem::path& dir, double later) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = test::SourceContent();
    c.clockStart = test::kTestClockStart + later;
    c.seed = 7;
    c.locale = "en_US.UTF-8";
    return std::make_unique<Game>(c);
}

// Runs the game for `seconds` of game time in frames of a tenth of a second (the buffs step
// every half and fifth of a second, so no step is skipped).
void RunFor(Game& game, double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 10.0)); i < n; ++i) game.Frame(0.1);
}

std::string Minutes(const Game& game, int minutes) {
    return std::to_string(minutes) + const_cast<Game&>(game).scene().language->GetText(kMinuteText);
}

std::string Content(Game& game, const std::string& path) { return game.engine().Find(path)->text->content; }

void OpenShop(Game& game) { Press(game, "Canvas/BottomPanel/Tabs/Shop"); }

TEST(PremiumBuffs, TheTimeReadsInWholeSecondsUnderAMinuteAndWholeMinutesAbove) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    const PremiumItem& p = *game->scene().premium[0];
    LanguageMng& lang = *game->scene().language;
    const std::string s = lang.GetText(kSecondText), m = lang.GetText(kMinuteText);
    const struct {
        double seconds;
        std::string text;
    } cases[] = {{1200.0, "20" + m}, {1199.9, "19" + m}, {60.0, "1" + m}, {59.99, "59" + s}, {0.4, "0" + s}, {-3.0, "0" + s}};
    for (const auto& c : cases) EXPECT_EQ(p.TimeText(c.seconds), c.text) << c.seconds;
}

// A unit word longer than three letters breaks after its third letter (letters, not bytes).
TEST(PremiumBuffs, ALongUnitWordBreaksAfterItsThirdLetter) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    PremiumItem& p = *game->scene().premium[0];
    LanguageMng& lang = *game->scene().language;
    const struct {
        std::string word, shown;
    } cases[] = {{"минуты", "мин\nуты"}, {"mins", "min\ns"}, {"min", "min"}, {"分钟", "分钟"}};
    for (const auto& c : cases) {
        for (Language& l : *lang.SetLanguageList)
            if (l.Id == kMinuteText) l.Content = c.word;
        p.LangInit();
        EXPECT_EQ(p.strMin, c.shown) << c.word;
        EXPECT_EQ(p.TimeText(180.0), "3" + c.shown) << c.word;
    }
}

TEST(PremiumBuffs, TwoPaidUnitsShowTheirSumAndTheSecondStartsWhenTheFirstEnds) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"diamond", 100}, {"barrackItemCount0", 1}, {"timeNow", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frame();
    GameScene& s = *&game->scene();
    PremiumItem& p = *s.premium[0];
    OpenShop(*game);
    game->Frame();
    // Two units bought at once, in the same moment.
    const Button& buy = *game->engine().Find("Canvas/Shop/Premium0/Buy")->button;
    ASSERT_TRUE(buy.enabled);
    buy.Click();
    buy.Click();
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(s.main->diamond, 100 - 2 * p.cost);
    EXPECT_EQ(keys::diamond.Get(game->prefs()), 100 - 2 * p.cost);
    EXPECT_EQ(keys::premiumItemCount.Get(game->prefs(), 0), 2);
    const double firstStart = p.startBuffTime;
    EXPECT_EQ(keys::premiumItemStartBuffTime.Get(game->prefs(), 0), ClockSecond(firstStart));

    // Both units from the first one's start: twice a unit, read in whole minutes as it counts down.
    const int total = static_cast<int>(2 * p.buffTime);
    EXPECT_EQ(Content(*game, "Canvas/Buffs/Buff0/TimeLeft"), Minutes(*game, total / 60));
    EXPECT_TRUE(game->engine().Find("Canvas/Buffs/Buff0")->IsShown());
    RunFor(*game, 90.0);
    const double left = firstStart + 2 * p.buffTime - game->engine().clock().Now();
    EXPECT_EQ(Content(*game, "Canvas/Buffs/Buff0/TimeLeft"), Minutes(*game, static_cast<int>(left) / 60));
    EXPECT_EQ(Content(*game, "Canvas/Shop/Premium0/TimeLeft"), Minutes(*game, static_cast<int>(left) / 60) + " left");

    RunFor(*game, firstStart + p.buffTime + 1.0 - game->engine().clock().Now());
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.startBuffTime, firstStart + p.buffTime);
    EXPECT_EQ(keys::premiumItemCount.Get(game->prefs(), 0), 1);
    EXPECT_EQ(keys::premiumItemStartBuffTime.Get(game->prefs(), 0), ClockSecond(firstStart + p.buffTime));
    EXPECT_EQ(s.barracks[0]->heroSkillEffect, 0.5f);

    RunFor(*game, p.buffTime);
    EXPECT_EQ(p.count, 0);
    EXPECT_FALSE(p.EffectApplied());
    EXPECT_FALSE(game->engine().Find("Canvas/Buffs/Buff0")->IsShown());
    for (const Barracks* b : s.barracks) EXPECT_EQ(b->heroSkillEffect, 1.0f);
    for (const FactoryAdd* f : s.factoryAdds) EXPECT_EQ(f->heroSkillEffect, 1.0f);
}

TEST(PremiumBuffs, AnAbsenceWorksOffTheUnitsThatRanOutOnePerStep) {
    TempDir dir;
    const int away = 1500;
    test::SavedGame(dir.path(), {{"premiumItemCount1", 3},
                                 {"premiumItemStartBuffTime1", kLoadSecond - away},
                                 {"independence0", 1},
                                 {"timeNow", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frame();     // the load resumes the buff: its first step
    game->Frame(0.5);  // the second step
    PremiumItem& p = *game->scene().premium[1];
    ASSERT_EQ(p.buffTime * 3, 1800.0) << "three units of 600 seconds";
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.startBuffTime, kLoadSecond - away + 2 * p.buffTime);
    game->Frame(0.5);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(keys::premiumItemCount.Get(game->prefs(), 1), 1);
    EXPECT_EQ(keys::premiumItemStartBuffTime.Get(game->prefs(), 1), kLoadSecond - away + 2 * 600);
    const double left = p.startBuffTime + p.buffTime - game->engine().clock().Now();
    EXPECT_EQ(Content(*game, "Canvas/Buffs/Buff1/TimeLeft"), Minutes(*game, static_cast<int>(left) / 60));
    EXPECT_TRUE(p.EffectApplied());
    EXPECT_EQ(game->scene().main->heroSkillEffect, 2.0);
}

TEST(PremiumBuffs, TheIncomeDoublesExactlyWhileTheBuffRunsAcrossAQuitAndARestart) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"diamond", 100}, {"independence0", 1}, {"independence1", 1}, {"timeNow", kLoadSecond}});
    double income = 0.0, start = 0.0, buffTime = 0.0;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        Main& m = *game->scene().main;
        income = m.autoGold;
        ASSERT_GT(income, 0.0);
        OpenShop(*game);
        Press(*game, "Canvas/Shop/Premium1/Buy");
        EXPECT_EQ(m.autoGold, 2 * income);
        start = game->scene().premium[1]->startBuffTime;
        buffTime = game->scene().premium[1]->buffTime;
        RunFor(*game, 60.0);
        EXPECT_EQ(m.autoGold, 2 * income);
    }
    // Back in the middle of the unit: the effect is applied once more, from the save.
    auto game = GameAt(dir.path(), buffTime / 2);
    game->Frame();
    Main& m = *game->scene().main;
    const PremiumItem& p = *game->scene().premium[1];
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.startBuffTime, static_cast<double>(ClockSecond(start)));
    EXPECT_EQ(m.heroSkillEffect, 2.0);
    EXPECT_EQ(m.autoGold, 2 * income);
    PopupManager::_stackClear();
    RunFor(*game, p.startBuffTime + buffTime + 1.0 - game->engine().clock().Now());
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(m.heroSkillEffect, 1.0);
    EXPECT_EQ(m.autoGold, income);
    EXPECT_EQ(keys::premiumItemCount.Get(game->prefs(), 1), 0);
}

// Another effect scaling the same factors meanwhile (a hero skill) finds its own value again when
// the buff ends, and the buff leaves nothing behind when the other one ends after it.
TEST(PremiumBuffs, AHeroSkillOnTheSameFactorsComesAndGoesExactlyWhicheverEndsFirst) {
    TempDir dir;
    // Sgt. Boots trains twice as fast for a while, hero 4 doubles the income for a while.
    test::SavedGame(dir.path(), {{"diamond", 100},
                                 {"barrackItemCount0", 1},
                                 {"independence0", 1},
                                 {"heroLevel0", 1},
                                 {"heroLevel4", 1},
                                 {"equipHeroCode0", 0},
                                 {"equipHeroCode1", 4},
                                 {"timeNow", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frame();
    GameScene& s = game->scene();
    HeroSkill& training = *s.heroStore->heroSkill[0];
    HeroSkill& income = *s.heroStore->heroSkill[1];
    ASSERT_EQ(training.skillType, skill::Training2);
    ASSERT_EQ(income.skillType, skill::Income2);
    const auto expect = [&](float barracks, double gold, int line = __builtin_LINE()) {
        SCOPED_TRACE(line);
        for (const Barracks* b : s.barracks) EXPECT_EQ(b->heroSkillEffect, barracks);
        for (const FactoryAdd* f : s.factoryAdds) EXPECT_EQ(f->heroSkillEffect, barracks);
        EXPECT_EQ(s.main->heroSkillEffect, gold);
    };
    // The skills and the buffs start together; the skills end first and the buffs' halves stay.
    RunFor(*game, std::max(training.coolTime, income.coolTime) + 2.0);
    Press(*game, "Canvas/HeroSlots/Slot0/Skill");
    Press(*game, "Canvas/HeroSlots/Slot1/Skill");
    ASSERT_TRUE(training.Active() && income.Active());
    const double buffStart = game->engine().clock().Now();
    s.premium[0]->StartSkill();
    s.premium[1]->StartSkill();
    game->Frame();
    expect(0.25f, 4.0);
    RunFor(*game, std::max(training.buffTime, income.buffTime) + 1.0);
    expect(0.5f, 2.0);

    // The buffs end first: the skills' halves stay, and go when the skills end.
    const double pressAt = buffStart + s.premium[0]->buffTime - 5.0;
    RunFor(*game, pressAt - game->engine().clock().Now());
    ASSERT_FALSE(training.coolTimeRoutine || income.coolTimeRoutine) << "a skill is still cooling down";
    Press(*game, "Canvas/HeroSlots/Slot0/Skill");
    Press(*game, "Canvas/HeroSlots/Slot1/Skill");
    expect(0.25f, 4.0);
    RunFor(*game, 6.0);
    ASSERT_EQ(s.premium[0]->count, 0);
    ASSERT_TRUE(training.Active() && income.Active());
    expect(0.5f, 2.0);
    RunFor(*game, std::max(training.buffTime, income.buffTime));
    expect(1.0f, 1.0);
}

TEST(PremiumBuffs, ARebirthLeavesTheBuffRunningWithItsEffectOnce) {
    TempDir dir;
    std::vector<std::pair<std::string, int>> save{{"diamond", 100}, {"timeNow", kLoadSecond}};
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    test::SavedGame(dir.path(), save);
    auto game = MakeGame(dir.path());
    game->Frame();
    GameScene& s = game->scene();
    PremiumItem& p = *s.premium[1];
    p.StartSkill();
    game->Frame();
    const double start = p.startBuffTime;
    s.slr->RebirthCheck();
    s.slr->Rebirth();
    RunFor(*game, 2.0);
    ASSERT_EQ(s.main->autoGold, 0.0) << "the rebirth gave the regions up";
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.startBuffTime, start);
    EXPECT_EQ(s.main->heroSkillEffect, 2.0);
    EXPECT_EQ(keys::premiumItemCount.Get(game->prefs(), 1), 1);
    PopupManager::_stackClear();
    RunFor(*game, start + p.buffTime + 1.0 - game->engine().clock().Now());
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(s.main->heroSkillEffect, 1.0);
}

// The automatic training gives every built barracks what twenty touches a second give: four taps
// at every step of a fifth of a second.
TEST(PremiumBuffs, AutomaticTrainingGainsWhatTwentyTapsASecondGain) {
    const auto trained = [](int mode) {  // 0 time only, 1 the buff, 2 four taps every 0.2 s
        TempDir dir;
        test::SavedGame(dir.path(), {{"diamond", 100}, {"barrackItemCount0", 1}, {"timeNow", kLoadSecond}});
        auto game = MakeGame(dir.path());
        game->Frames(3);
        const SoldierAndWeapon& saw = *game->scene().saw;
        long long before = 0;
        for (int slot = 0; slot < 4; ++slot) before += saw.soldierPop[static_cast<std::size_t>(slot)];
        if (mode == 1) game->scene().premium[2]->StartSkill();
        // Sixty seconds less half a step: the buff's 300 steps and the 300 rounds of taps.
        for (int frame = 0; frame < 60 * 60 - 6; ++frame) {
            if (mode == 2 && frame % 12 == 0)
                for (int t = 0; t < 4; ++t) game->scene().main->CheckFinger();
            game->Frame();
        }
        long long after = 0;
        for (int slot = 0; slot < 4; ++slot) after += saw.soldierPop[static_cast<std::size_t>(slot)];
        return after - before;
    };
    const long long byTime = trained(0), byBuff = trained(1), byTaps = trained(2);
    EXPECT_GT(byBuff, byTime);
    EXPECT_EQ(byBuff, byTaps);
}

TEST(PremiumBuffs, APurchaseWithoutTheDiamondsChangesNothing) {
    for (const int short_by : {1, 0}) {
        TempDir dir;
        test::SavedGame(dir.path(), {{"timeNow", kLoadSecond}});
        auto game = MakeGame(dir.path());
        game->Frame();
        GameScene& s = game->scene();
        PremiumItem& p = *s.premium[0];
        s.main->EarnDiamond(p.cost - short_by);
        game->Frames(2);
        OpenShop(*game);
        const Node& buy = *game->engine().Find("Canvas/Shop/Premium0/Buy");
        EXPECT_EQ(buy.button->enabled, short_by == 0) << short_by;
        p.StartSkill();
        game->Frame();
        if (short_by > 0) {
            EXPECT_EQ(s.main->diamond, p.cost - short_by);
            EXPECT_EQ(p.count, 0);
            EXPECT_FALSE(p.EffectApplied());
            EXPECT_FALSE(game->engine().Find("Canvas/Buffs/Buff0")->IsShown());
            EXPECT_EQ(keys::premiumItemCount.Get(game->prefs(), 0), 0);
            EXPECT_EQ(s.barracks[0]->heroSkillEffect, 1.0f);
        } else {
            EXPECT_EQ(s.main->diamond, 0);
            EXPECT_EQ(p.count, 1);
            EXPECT_TRUE(p.EffectApplied());
        }
    }
}

// A save can hold the largest count there is: one more is not for sale, and nothing is paid.
TEST(PremiumBuffs, NoUnitIsSoldPastTheLargestCount) {
    TempDir dir;
    const int most = std::numeric_limits<int>::max();
    test::SavedGame(dir.path(), {{"diamond", 100}, {"premiumItemCount2", most}, {"premiumItemStartBuffTime2", kLoadSecond},
                                 {"timeNow", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frames(2);
    PremiumItem& p = *game->scene().premium[2];
    ASSERT_EQ(p.count, most);
    EXPECT_FALSE(p.CanBuy());
    p.StartSkill();
    EXPECT_EQ(p.count, most);
    EXPECT_EQ(game->scene().main->diamond, 100);
    EXPECT_TRUE(game->engine().Find("Canvas/Buffs/Buff2")->IsShown());
}

TEST(PremiumBuffs, APaidUnitOnAFreeOneLengthensItWithoutStartingItAgain) {
    TempDir dir;
    test::SavedGame(dir.path(), {{"diamond", 100}, {"independence0", 1}, {"timeNow", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frame();
    GameScene& s = game->scene();
    PremiumItem& p = *s.premium[1];
    p.StartSkill1Min();
    const double start = p.startBuffTime;
    RunFor(*game, 10.0);
    EXPECT_EQ(s.main->heroSkillEffect, 2.0);
    p.StartSkill();
    RunFor(*game, 1.0);
    EXPECT_EQ(p.startBuffTime, start);
    EXPECT_EQ(s.main->heroSkillEffect, 2.0);
    EXPECT_EQ(keys::premiumItemCount.Get(game->prefs(), 1), 1);
    // The free unit is not saved: the save holds the paid one only.
    const double left = start + p.buffTime + p.buffFreeTime - game->engine().clock().Now();
    EXPECT_NEAR(p.buffCountTime, left, 0.51);
    RunFor(*game, left + 1.0);
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.countFree, 0);
    EXPECT_EQ(s.main->heroSkillEffect, 1.0);
}

// Through the last thirty seconds the icon blinks: every step for the half-second buffs, every
// second step from the third on for the fifth-of-a-second one; before that it stays.
TEST(PremiumBuffs, TheIconBlinksThroughTheLastThirtySeconds) {
    const struct {
        int buff;
        double period;      // between two toggles
        double firstAfter;  // the first toggle after the time left fell under 30 s, at the latest
        double firstFrom;   // and at the earliest
    } cases[] = {{0, 0.5, 0.5, 0.0}, {1, 0.5, 0.5, 0.0}, {2, 0.4, 0.6, 0.4}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string n = std::to_string(c.buff);
        test::SavedGame(dir.path(),
                        {{"premiumItemCount" + n, 1}, {"premiumItemStartBuffTime" + n, kLoadSecond - 560}, {"timeNow", kLoadSecond}});
        auto game = MakeGame(dir.path());
        game->Frame();
        const PremiumItem& p = *game->scene().premium[static_cast<std::size_t>(c.buff)];
        ASSERT_EQ(p.buffTime, 600.0);
        const double under30 = kLoadSecond - 560 + p.buffTime - 30.0;
        const Node& icon = *game->engine().Find("Canvas/Buffs/Buff" + n + "/Icon");
        EXPECT_EQ(Content(*game, "Canvas/Buffs/Buff" + n + "/TimeLeft").back(), 's') << "under a minute: seconds";
        std::vector<double> toggles;
        bool shown = icon.IsShown();
        EXPECT_TRUE(shown);
        while (game->engine().clock().Now() < under30 + 10.0) {
            game->Frame();
            if (icon.IsShown() != shown) {
                shown = icon.IsShown();
                toggles.push_back(game->engine().clock().Now());
            }
        }
        ASSERT_GE(toggles.size(), 10u) << c.buff;
        EXPECT_GE(toggles[0], under30 + c.firstFrom - 1.0 / 60) << c.buff;
        EXPECT_LE(toggles[0], under30 + c.firstAfter + 1.0 / 60) << c.buff;
        for (std::size_t i = 1; i < toggles.size(); ++i)
            EXPECT_NEAR(toggles[i] - toggles[i - 1], c.period, 1.5 / 60) << c.buff << " toggle " << i;
    }
}

TEST(PremiumBuffs, ADamagedTableNamesTheFileAndTheField) {
    using Json = nlohmann::json;
    test::ExpectDamagedTablesRefused("premium.json", {
        {"no buffs", [](Json& j) { j.erase("buffs"); }, "\"buffs\" is missing"},
        {"two buffs", [](Json& j) { j["buffs"].erase(2); }, "\"buffs\" must be a list of 3 entries"},
        {"no unit length", [](Json& j) { j["buffs"][1].erase("buffTime"); }, "\"buffs[1].buffTime\" is missing"},
        {"a unit of no time", [](Json& j) { j["buffs"][0]["buffFreeTime"] = 0; }, "\"buffs[0].buffFreeTime\" is 0, outside 1"},
        {"a free paid unit", [](Json& j) { j["buffs"][2]["cost"] = 0; }, "\"buffs[2].cost\" is 0, outside 1"},
        {"a price in parts", [](Json& j) { j["buffs"][2]["cost"] = 1.5; }, "\"buffs[2].cost\" must be a whole number"},
        {"a length as text", [](Json& j) { j["buffs"][1]["buffTime"] = "600"; }, "\"buffs[1].buffTime\" must be a number"},
    }, [](const std::filesystem::path& dir) { LoadPremiumBalance(dir); });
}

// A unit of doubled income bought before a long absence doubles the absence's gold for the
// unit's ten minutes only, whether the game was in the background or closed and started again.
TEST(PremiumBuffs, AnAbsenceLongerThanTheBuffPaysTheDoubledIncomeOnlyWhileTheBuffRan) {
    constexpr double kAway = 3 * 3600;
    // The gold of the absence with or without the buff, and the buff's seconds.
    auto reward = [](bool buff, bool restart) {
        TempDir dir;
        test::SavedGame(dir.path(),
                        {{"diamond", 100}, {"independence0", 1}, {"independence1", 1}, {"timeNow", kLoadSecond}});
        auto game = MakeGame(dir.path());
        game->Frame();
        PopupManager::_stackClear();
        if (buff) {
            OpenShop(*game);
            Press(*game, "Canvas/Shop/Premium1/Buy");
            PopupManager::_stackClear();
        }
        const double left = game->scene().premium[1]->buffTime;
        if (restart) {
            const double later = game->engine().clock().Now() - test::kTestClockStart + kAway;
            game.reset();
            game = GameAt(dir.path(), later);
            game->Frames(3);
        } else {
            game->engine().Pause();
            game->engine().clock().Advance(kAway);
            game->engine().Resume();
            game->Frame();
        }
        return std::pair{game->scene().slr->douGold, left};
    };
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "closed and started again" : "in the background");
        const double ordinary = reward(false, restart).first;
        ASSERT_GT(ordinary, 0.0);
        const auto [withBuff, buffTime] = reward(true, restart);
        ASSERT_LT(buffTime, kAway);
        EXPECT_NEAR(withBuff, ordinary * (kAway + buffTime) / kAway, ordinary * 1e-3);
    }
}

// What the welcome back pays with a buff bought just before leaving: it counts all of a short
// absence and the first six hours of a long one, and the buff pays doubled for the share of
// those seconds it ran, whether the game was in the background or closed and started again.
TEST(PremiumBuffs, TheWelcomeBackPaysABuffForTheShareOfTheCountedSecondsItRan) {
    constexpr double kHour = 3600.0, kSixHours = 21600.0;
    constexpr int kLevel = 5;  // the first barracks: five recruits a batch of three seconds
    const struct {
        double away;
        int units;  // of 600 seconds
        const char* what;
    } cases[] = {
        {3 * kHour, 1, "one unit"},           {3 * kHour, 37, "six hours and ten minutes"},
        {3 * kHour, 70, "still running"},     {10 * kHour, 1, "one unit"},
        {10 * kHour, 37, "six hours and ten minutes"}, {10 * kHour, 70, "still running"},
    };
    for (const auto& c : cases)
        for (const bool restart : {false, true})
            for (const int item : {0, 1}) {
                SCOPED_TRACE(fmt::format("{} h away, {}, {}, {}", c.away / kHour, c.what,
                                         restart ? "closed and started again" : "in the background",
                                         item == 0 ? "training buff" : "income buff"));
                TempDir dir;
                test::SavedGame(dir.path(), {{"diamond", 100000},
                                             {"independence0", 1},
                                             {"barrackItemCount0", kLevel},
                                             {"timeNow", kLoadSecond}});
                auto game = MakeGame(dir.path());
                game->Frame();
                PopupManager::_stackClear();
                const double income = game->scene().map->region[0].economy;  // the first region's
                ASSERT_EQ(game->scene().main->autoGold, income);
                ASSERT_EQ(game->scene().barracks[0]->trainingPoint_Max, 3.0f);
                for (int u = 0; u < c.units; ++u) game->scene().premium[static_cast<std::size_t>(item)]->StartSkill();
                const PremiumItem& bought = *game->scene().premium[static_cast<std::size_t>(item)];
                ASSERT_EQ(bought.count, c.units);
                ASSERT_EQ(bought.buffTime, 600.0);
                // The save holds the start in whole seconds: a restart counts from there.
                const double endsAt = restart ? static_cast<double>(ClockSecond(bought.startBuffTime)) + 600.0 * c.units
                                              : bought.EndsAt();
                if (restart) {
                    const double later = game->engine().clock().Now() - test::kTestClockStart + c.away;
                    game.reset();
                    game = GameAt(dir.path(), later);
                    game->Frame();
                } else {
                    game->engine().Pause();
                    game->engine().clock().Advance(c.away);
                    game->engine().Resume();
                }
                const SaveLoadRebirth& slr = *game->scene().slr;
                const double d = slr.timeNow - slr.time;
                ASSERT_NEAR(d, c.away, 1.0);
                const double counted = std::min(d, kSixHours);
                const double ran = std::clamp((endsAt - slr.time) / counted, 0.0, 1.0);
                // At the ordinary rates: a third of the income and five recruits every nine seconds.
                const double gold = counted / 3.0 * income * (item == 1 ? 1.0 + ran : 1.0);
                const double recruits = kLevel * std::trunc(counted / 9.0) * (item == 0 ? 1.0 + ran : 1.0);
                EXPECT_NEAR(slr.douGold, gold, gold * 1e-12);
                // Whole batches at either rate: at most one batch apart.
                EXPECT_NEAR(game->scene().saw->soldierPop[0], recruits, 2.0 * kLevel);
                if (c.units == 37 && c.away > kSixHours) {
                    // The six counted hours all had the buff.
                    EXPECT_EQ(ran, 1.0);
                    if (item == 1) {
                        EXPECT_NEAR(slr.douGold, 7200.0 * income * 2, 1e-9 * slr.douGold);
                    }
                }
            }
}

}  // namespace
}  // namespace idlefront
