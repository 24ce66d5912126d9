// The medal upgrades: the authored table and its checks, what each item writes into the battle
// and the income at every level, the row texts, and the purchase with its medals, save and gain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/balance.h"
#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/resources.h"
#include "scene/game_scene.h"
#include "scene/medal_tab.h"
#include "balance_support.h"
#include "test_support.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "upgrades/medal_balance.h"
#include "upgrades/system_upgrade.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::TempDir;
using Json = nlohmann::json;

// Goes into autoGold_Base, so the income reads exactly 1000 while all five factors are 1, and the
// expected incomes below are this number times the factors.
constexpr double kBaseIncome = 1000.0;

// Counts the showings of a floating gain.
class ShowCounter : public Component {
public:
    // Stays 0 until the gain is first shown, because the node it sits on is switched off before
    // the engine is activated.
    int shown = 0;
    void OnEnable() override { ++shown; }
};

// The medal tab on a list of its own, with what it writes into: the main state (medals, the
// income and its factors, the gold gain) and the war's bonuses.
class MedalTab {
public:
    // Builds just enough of a scene for the tab: store, resources and device language first, then
    // the managers and the nodes they write to, then the rows. The order matters, since
    // BuildMedalTab is handed s and the rows work through its main, war, language and calculator
    // pointers. Activation comes last, when the wiring is complete.
    explicit MedalTab(const std::filesystem::path& dir, const std::string& locale = "en_US.UTF-8")
        : prefs_(std::make_unique<PrefsStore>(dir)), res_(test::SourceContent()) {
        // A simulated clock with a fixed start keeps game time in step with the frames a test asks
        // for, not with the machine's own clock.
        engine_ = std::make_unique<Engine>(std::make_unique<SimulatedGameClock>(test::kTestClockStart), 7);
        // The engine gets plain pointers to the store and the resources. Both belong to this class
        // and must outlive it.
        engine_->prefs = prefs_.get();
        engine_->resources = &res_;
        engine_->device.systemLanguage = locale;
        // Keeps log messages out of the test output. They can still be read through Lines(), which
        // the test of levels outside the table depends on.
        engine_->log().SetSink([](const std::string&) {});

        Node& managers = engine_->Root().AddChild("Managers");
        s.language = &managers.AddComponent<LanguageMng>();
        s.language->fontDefault = &res_.GetFont("NanumGothic");
        s.language->fontNanum = &res_.GetFont("NanumBarunGothic");
        s.calculator = &managers.AddComponent<Calculator>();
        s.calculator->mngLang = s.language;
        s.war = &managers.AddComponent<War>();
        s.main = &managers.AddComponent<Main>();
        s.main->calculator = s.calculator;
        s.main->mngLang = s.language;
        s.main->war = s.war;
        // Set before activation, so that the first income worked out already starts from this
        // base.
        s.main->autoGold_Base = kBaseIncome;

        Node& canvas = engine_->Root().AddChild("Canvas");
        canvas.rect = RectLayout::Fill();
        Node& gain = canvas.AddChild("Gain");
        gain.MakeText();
        // Hidden at the start, so an OnEnable counted later stands for a gain that was really
        // shown.
        gain.SetActive(false);
        gains = &gain.AddComponent<ShowCounter>();
        s.main->objEffectGold = &gain;
        s.main->txtEffectGold = &*gain.text;
        medalText = &canvas.AddChild("Medal").MakeText();
        s.main->medalDisplay = medalText;

        Node& list = canvas.AddChild("Medals");
        list.rect = RectLayout::Fill();
        list.scroll.emplace();
        Node& content = list.AddChild("Content");
        // Anchored and pivoted at its top edge, so it grows downwards. It starts at 80 units, far
        // too short for eight rows, and the layout test checks that the built rows lie inside its
        // final box.
        content.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {680.0f, 80.0f}, {0.5f, 1.0f});
        content.AddChild("Title").MakeText("Medal upgrades");
        scene::BuildMedalTab(list, s, LoadMedalBalance(res_.ContentDir()));
        engine_->Activate();
        Frames(1);
    }
    // The engine goes first: its components may still use the store while they are destroyed, and
    // whatever they write then is still covered by the flush.
    ~MedalTab() {
        engine_.reset();
        prefs_->Flush();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60);
    }
    // The frame before the click lets the button react to medals or levels the test has just set,
    // and the two after it let texts and effects follow. A failed ASSERT here leaves only this
    // helper; the calling test runs on and its own checks then fail too.
    void Press(Node& button) {
        Frames(1);
        const PressCheck check = engine_->Click(button);
        ASSERT_TRUE(check.Ok()) << check.Why(button);
        Frames(2);
    }
    Node& Row(int i) const { return *engine_->Find("Canvas/Medals/Content/SystemUpgrade" + std::to_string(i)); }
    // The live component, not a copy. A test may change its table or count directly, but must then
    // call UpdateItemEffect to bring the bonuses, the income and the texts into line.
    SystemUpgrade& Item(int i) const { return *Row(i).GetComponent<SystemUpgrade>(); }
    // A reference into the node, so it changes along with the text. To compare a text before and
    // after a change, copy it first.
    const std::string& TextOf(int i, const std::string& path) const { return Row(i).Find(path)->text->content; }
    bool Enabled(int i) const { return Row(i).Child("Buy")->button->enabled; }
    PrefsStore& prefs() { return *prefs_; }
    Engine& engine() { return *engine_; }
    // The income as the five factors make it of the base.
    double IncomeFromFactors() const {
        // Multiplies in double although the factors are floats. A factor written as 1.05 therefore
        // counts as its nearest float, about 1.04999995, just as the game reads it.
        double product = kBaseIncome;
        for (float f : s.main->systemEconomy) product *= f;
        return product;
    }

    GameScene s;
    ShowCounter* gains = nullptr;
    Text* medalText = nullptr;

private:
    std::unique_ptr<PrefsStore> prefs_;
    Resources res_;
    std::unique_ptr<Engine> engine_;
};

// The worked example of a three-level table: +5 % at level 1, then 7 % more.
void SmallTable(SystemUpgrade& u) {
    // Effects are running totals with one entry more than there are levels, entry 0 being the
    // neutral 1. Costs are indexed by the level already held: cost[0] = 10 leads from level 0 to
    // 1, cost[1] = 25 from 1 to 2. maxCount has to match both lengths, and UpdateItemEffect must
    // follow before the row shows the new table.
    u.effect = {1.00f, 1.05f, 1.12f};
    u.cost = {10.0, 25.0};
    u.maxCount = 2;
}

TEST(MedalBalance, TheShippedTablePricesEveryLevelAndTheFirstRebirthBuysOne) {
    const MedalBalance b = LoadMedalBalance(test::SourceContent());
    double cheapest = b.items[0].cost[0];
    for (std::size_t i = 0; i < b.items.size(); ++i) {
        SCOPED_TRACE(i);
        const MedalUpgradeLine& line = b.items[i];
        ASSERT_EQ(line.cost.size(), static_cast<std::size_t>(line.maxCount));
        ASSERT_EQ(line.effect.size(), static_cast<std::size_t>(line.maxCount) + 1);
        EXPECT_EQ(line.effect[0], 1.0f);
        for (std::size_t level = 1; level < line.effect.size(); ++level)
            EXPECT_GT(line.effect[level], line.effect[level - 1]);
        // Only first levels count here, because with nothing bought yet no later level can be had.
        cheapest = std::min(cheapest, line.cost[0]);
    }
    // The first continent won is the first rebirth: its medals must buy something.
    const balance::World world = balance::LoadWorld(test::SourceContent());
    // Adds up the economy of regions 0 to 15 and turns the sum into medals with the game's own
    // MedalsFor, so a change to either the map or the prices can fail this check.
    double firstContinent = 0.0;
    for (std::size_t r = 0; r < 16; ++r) firstContinent += world.regions[r].economy;
    EXPECT_LE(cheapest, SaveLoadRebirth::MedalsFor(firstContinent));
}

TEST(MedalBalance, ADamagedTableNamesTheFileAndTheField) {
    using Json = nlohmann::json;
    // Each entry breaks one thing in the JSON and gives a piece of the message that must result;
    // the loader under test is the last argument. Two entries look alike but meet different rules:
    // a level 0 effect of 0.5 is below the permitted range, while 1.1 lies inside it and is
    // refused for not being exactly 1.
    test::ExpectDamagedTablesRefused("medal_upgrades.json", {
        {"no items", [](Json& j) { j.erase("items"); }, "\"items\" is missing"},
        {"seven items", [](Json& j) { j["items"].erase(7); }, "\"items\" must be a list of 8 entries"},
        {"no top level", [](Json& j) { j["items"][2].erase("maxCount"); }, "\"items[2].maxCount\" is missing"},
        {"fractional top level", [](Json& j) { j["items"][2]["maxCount"] = 2.5; },
         "\"items[2].maxCount\" must be a whole number"},
        {"a price short", [](Json& j) { j["items"][3]["cost"].erase(0); },
         "\"items[3].cost\" must be a list of 30 entries"},
        {"an effect short", [](Json& j) { j["items"][4]["effect"].erase(0); },
         "\"items[4].effect\" must be a list of 31 entries"},
        {"a free level", [](Json& j) { j["items"][0]["cost"][0] = 0; }, "\"items[0].cost[0]\" is 0, outside 1"},
        {"a price in parts", [](Json& j) { j["items"][0]["cost"][1] = 2.5; },
         "\"items[0].cost[1]\" must be a whole number of medals"},
        {"a cheaper level", [](Json& j) { j["items"][5]["cost"][4] = 1; },
         "\"items[5].cost[4]\" is cheaper than the level before it"},
        {"a price as text", [](Json& j) { j["items"][1]["cost"][2] = "7"; }, "\"items[1].cost[2]\" must be a number"},
        {"a head start", [](Json& j) { j["items"][6]["effect"][0] = 1.1; }, "\"items[6].effect[0]\" must be 1"},
        {"a weakening", [](Json& j) { j["items"][7]["effect"][0] = 0.5; }, "\"items[7].effect[0]\" is 0.5, outside 1"},
        {"a level that adds nothing", [](Json& j) { j["items"][7]["effect"][3] = j["items"][7]["effect"][2]; },
         "\"items[7].effect[3]\" must be more than the level before it"},
    }, [](const std::filesystem::path& dir) { LoadMedalBalance(dir); });
}

TEST(MedalUpgrades, LevelZeroLeavesTheArmyAndTheIncomeAsTheyAre) {
    TempDir dir;
    MedalTab tab(dir.path());
    // Neutral means 0 for the war and 1 for the income: the war holds the part above 1, the income
    // the whole multiplier.
    for (double bonus : tab.s.war->systemInducedPow) EXPECT_EQ(bonus, 0.0);
    ASSERT_EQ(tab.s.main->systemEconomy.size(), 5u);
    for (float factor : tab.s.main->systemEconomy) EXPECT_EQ(factor, 1.0f);
    EXPECT_EQ(tab.s.main->autoGold, kBaseIncome);
    for (int i = 0; i < kSystemUpgrades; ++i) {
        EXPECT_EQ(tab.TextOf(i, "Level"), "Lv.0") << i;
        EXPECT_EQ(tab.TextOf(i, "Effect"), "+0.00%") << i;
    }
}

TEST(MedalUpgrades, EachItemWritesOnlyItsOwnBattleBonusOrIncomeFactor) {
    // Items 0, 1 and 7 feed war bonuses 0, 1 and 2. Items 2 to 6 feed the income factor two below
    // their own number.
    const struct {
        int item;
        int bonus;   // element of the war's bonuses, or -1
        int factor;  // element of the income factors, or -1
    } cases[] = {{0, 0, -1}, {1, 1, -1}, {2, -1, 0}, {3, -1, 1}, {4, -1, 2}, {5, -1, 3}, {6, -1, 4}, {7, 2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TempDir dir;
        MedalTab tab(dir.path());
        SystemUpgrade& u = tab.Item(c.item);
        // Goes up to the top and back down to 1 on purpose. An update that added to the old value
        // instead of replacing it would leave level 1 too high.
        for (int level : {3, u.maxCount, 1}) {
            u.count = level;
            u.UpdateItemEffect();
            const float v = u.effect[static_cast<std::size_t>(level)];
            // A multiplier of 1.05 must arrive as a bonus of about 0.05 in its own slot, and the
            // other slots must stay at 0.
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(tab.s.war->systemInducedPow[static_cast<std::size_t>(k)],
                          k == c.bonus ? static_cast<double>(v) - 1.0 : 0.0)
                    << level;
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(tab.s.main->systemEconomy[static_cast<std::size_t>(k)], k == c.factor ? v : 1.0f) << level;
            EXPECT_DOUBLE_EQ(tab.s.main->autoGold, tab.IncomeFromFactors()) << level;
        }
    }
}

TEST(MedalUpgrades, TheIncomeFactorsMultiplyEachOther) {
    TempDir dir;
    MedalTab tab(dir.path());
    double expected = kBaseIncome;
    for (int i = 2; i <= 6; ++i) {
        SystemUpgrade& u = tab.Item(i);
        // Gives each income item a different level, from 2 to 6, so the five factors come from
        // different places in their tables.
        u.count = i;
        u.UpdateItemEffect();
        expected *= static_cast<double>(u.effect[static_cast<std::size_t>(i)]);
    }
    // The tolerance is relative, one part in 10^12, which leaves room for rounding if the game
    // multiplies in another order, but not for factors that are added up.
    EXPECT_NEAR(tab.s.main->autoGold, expected, expected * 1e-12);
    EXPECT_GT(tab.s.main->autoGold, kBaseIncome);
}

TEST(MedalUpgrades, TextsShowTheTotalAndTheNextLevelWithTwoDecimalsAndMaxAtTheTop) {
    // Next is the difference between two totals, in points of the base value: from level 1 to 2 it
    // is 1.12 - 1.05, so +7.00%, and not the ratio 1.12 / 1.05, which would read +6.67%.
    const struct {
        int level;
        const char* levelText;
        const char* total;
        const char* next;
        bool showsPrice;
    } cases[] = {
        {0, "Lv.0", "+0.00%", "+5.00%", true},
        {1, "Lv.1", "+5.00%", "+7.00%", true},
        {2, " MAX", "+12.00%", " MAX", false},
    };
    // One battle item and one income item, since both kinds must word their rows alike.
    for (int item : {0, 3}) {
        TempDir dir;
        MedalTab tab(dir.path());
        SystemUpgrade& u = tab.Item(item);
        SmallTable(u);
        // Far more medals than any price here, so only the level can disable the button.
        tab.s.main->medal = 1e9;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(item) + " at " + std::to_string(c.level));
            u.count = c.level;
            u.UpdateItemEffect();
            tab.Frames(1);
            EXPECT_EQ(tab.TextOf(item, "Level"), c.levelText);
            EXPECT_EQ(tab.TextOf(item, "Effect"), c.total);
            EXPECT_EQ(tab.TextOf(item, "Next"), c.next);
            // The price shown is cost[level]. At level 2 the table has no such entry, so the
            // condition also keeps the test from reading past its end.
            EXPECT_EQ(
                tab.TextOf(item, "Buy/Label"),
                c.showsPrice ? tab.s.calculator->ChangeNumber(u.cost[static_cast<std::size_t>(c.level)]) : " MAX");
            EXPECT_EQ(tab.Enabled(item), c.showsPrice);
        }
    }
}

TEST(MedalUpgrades, ABuyPaysTheMedalsSavesTheLevelAndRaisesTheEffect) {
    // Item 2 raises the income and item 0 a battle bonus; the two answer a purchase in different
    // ways, checked in the branches below.
    for (int item : {2, 0}) {
        SCOPED_TRACE(item);
        TempDir dir;
        MedalTab tab(dir.path());
        SystemUpgrade& u = tab.Item(item);
        Main& m = *tab.s.main;
        const double price = u.cost[0];
        // Prices are whole medals and 0.5 is exact in binary, so the remainder can be compared
        // without a tolerance.
        m.medal = price + 0.5;
        const double incomeBefore = m.autoGold;
        tab.Press(*tab.Row(item).Child("Buy"));

        EXPECT_EQ(u.count, 1);
        EXPECT_EQ(m.medal, 0.5);
        EXPECT_EQ(keys::medal.Get(tab.prefs()), 0.5);
        EXPECT_EQ(keys::systemUpgradeCount.Get(tab.prefs(), item), 1);
        EXPECT_EQ(tab.medalText->content, tab.s.calculator->ChangeNumber(0.5));
        EXPECT_EQ(tab.TextOf(item, "Level"), "Lv.1");
        if (item == 2) {
            // The gain shown is the rise in the factor times the income before the purchase, cut
            // to a whole number. The subtraction is done in float and only then widened, which
            // matters at the cut: a step from 1 to 1.05 gives 0.04999995, times 1000 is 49.99995,
            // and the text would read "+ 49".
            const double gain = static_cast<double>(u.effect[1] - u.effect[0]);
            EXPECT_EQ(m.systemEconomy[0], u.effect[1]);
            EXPECT_DOUBLE_EQ(m.autoGold, kBaseIncome * static_cast<double>(u.effect[1]));
            EXPECT_EQ(tab.gains->shown, 1);
            EXPECT_EQ(m.txtEffectGold->content, "+ " + FormatGeneral15(std::trunc(incomeBefore * gain)));
            // An income row has no mark of its own, as the floating gain answers the purchase. A
            // battle row does the reverse: it shows its Bought node and leaves the gain hidden.
            EXPECT_EQ(tab.Row(item).Find("Bought"), nullptr);
        } else {
            EXPECT_EQ(tab.s.war->systemInducedPow[0], static_cast<double>(u.effect[1]) - 1.0);
            EXPECT_EQ(m.autoGold, incomeBefore);
            EXPECT_EQ(tab.gains->shown, 0);
            EXPECT_TRUE(tab.Row(item).Find("Bought")->IsShown());
        }
        // Half a medal buys nothing more.
        EXPECT_FALSE(tab.Enabled(item));
    }
}

TEST(MedalUpgrades, NoBuyWithoutTheMedalsOrAboveTheTopLevel) {
    const struct {
        const char* what;
        double medals;
        bool top;
        bool buys;
    } cases[] = {
        {"the exact price", 10.0, false, true},
        {"a hair short", std::nextafter(10.0, 0.0), false, false},
        {"no medals", 0.0, false, false},
        {"at the top level", 1e9, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        MedalTab tab(dir.path());
        SystemUpgrade& u = tab.Item(5);
        SmallTable(u);
        u.count = c.top ? u.maxCount : 0;
        u.UpdateItemEffect();
        tab.s.main->medal = c.medals;
        // Read after UpdateItemEffect, so the case at the top starts from 1.12 and must still hold
        // it after the refused purchase.
        const float factorBefore = tab.s.main->systemEconomy[3];
        tab.Frames(2);
        EXPECT_EQ(tab.Enabled(5), c.buys);
        // The action asks again itself: a click that comes past a stale button pays nothing.
        u.PurchasedItem_Medal();
        EXPECT_EQ(u.count, c.top ? u.maxCount : (c.buys ? 1 : 0));
        EXPECT_EQ(tab.s.main->medal, c.buys ? 0.0 : c.medals);
        // Only a purchase writes the key. At the top level the count was set in memory alone, so
        // the store still answers 0 there.
        EXPECT_EQ(keys::systemUpgradeCount.Get(tab.prefs(), 5), c.buys ? 1 : 0);
        EXPECT_EQ(tab.s.main->systemEconomy[3] != factorBefore, c.buys);
        EXPECT_EQ(tab.gains->shown, c.buys ? 1 : 0);
    }
}

TEST(MedalUpgrades, ALevelOutsideTheTableReadsAsTheNearestAndIsLogged) {
    const struct {
        int stored;
        int read;
    } cases[] = {{99, 30}, {-4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        MedalTab tab(dir.path());
        SystemUpgrade& u = tab.Item(4);
        // Both expected readings rest on this top level: 99 comes down to 30, and -4 goes up to 0.
        ASSERT_EQ(u.maxCount, 30);
        u.count = c.stored;
        u.UpdateItemEffect();
        // The count itself is corrected, so later prices and purchases start from a level the
        // table has.
        EXPECT_EQ(u.count, c.read);
        EXPECT_EQ(tab.s.main->systemEconomy[2], u.effect[static_cast<std::size_t>(c.read)]);
        ASSERT_FALSE(tab.engine().log().Lines().empty());
        // The message must name the level as it was stored, not the corrected one, and must be the
        // last line logged by the update.
        EXPECT_NE(tab.engine().log().Lines().back().find("Medal upgrade 4: level " + std::to_string(c.stored)),
                  std::string::npos);
    }
}

TEST(MedalUpgrades, RowsReadInTheActiveLanguageAndThePriceFollowsAChange) {
    for (const char* locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        TempDir dir;
        MedalTab tab(dir.path(), locale);
        const LanguageMng& lang = *tab.s.language;
        // Text numbers of the effect labels by item. The five income items share 216, while the
        // three battle items have one each.
        const int effectLabel[kSystemUpgrades] = {214, 215, 216, 216, 216, 216, 216, 217};
        for (int i = 0; i < kSystemUpgrades; ++i) {
            EXPECT_EQ(tab.TextOf(i, "Name"), lang.GetText(206 + i)) << i;
            EXPECT_EQ(tab.TextOf(i, "Quantity"), lang.GetText(effectLabel[i])) << i;
            EXPECT_EQ(tab.TextOf(i, "NextTitle"), lang.GetText(138)) << i;
            // Without this, a text missing from the language table could be empty on both sides of
            // the comparison and still pass.
            EXPECT_FALSE(tab.TextOf(i, "Name").empty()) << i;
        }
    }
    // A price large enough for a unit word is written again in the new language's units.
    TempDir dir;
    MedalTab tab(dir.path());
    SystemUpgrade& u = tab.Item(6);
    u.cost[0] = 123456789.0;
    u.UpdateItemEffect();
    // A copy, because TextOf returns a reference that would change with the language.
    const std::string english = tab.TextOf(6, "Buy/Label");
    tab.s.language->SelectLanguage(2);  // Japanese
    // The label is not rewritten by the test; one frame must be enough for the row to notice the
    // new language.
    tab.Frames(1);
    EXPECT_EQ(tab.TextOf(6, "Buy/Label"), tab.s.calculator->ChangeNumber(123456789.0));
    EXPECT_NE(tab.TextOf(6, "Buy/Label"), english);
    EXPECT_EQ(tab.Row(6).Child("Buy")->Child("Label")->text->font, tab.s.language->fontUsed);
}

TEST(MedalUpgrades, RowsStackBelowTheRebirthButtonAndTheListScrollsToTheLast) {
    TempDir dir;
    MedalTab tab(dir.path());
    Node& content = *tab.engine().Find("Canvas/Medals/Content");
    const Box contentBox = content.WorldBox();
    // Holds the lower edge of whatever lies above the next row. World y grows upwards, so each
    // row's top must not exceed it, and its own bottom then becomes the limit for the next.
    float above = contentBox.max.y - 200.0f;  // the title and the rebirth button
    for (int i = 0; i < kSystemUpgrades; ++i) {
        const Box row = tab.Row(i).WorldBox();
        EXPECT_LE(row.max.y, above) << i;
        EXPECT_GE(row.min.y, contentBox.min.y) << i;
        above = row.min.y;
        const Box buy = tab.Row(i).Child("Buy")->WorldBox();
        EXPECT_GE(buy.Height(), 88.0f) << i;
        EXPECT_EQ(tab.Row(i).Find("Buy/Coin")->image->picture, "icon_medal") << i;
    }
    // If the scroll range did not follow the height of the content, the last rows could not be
    // brought into view.
    EXPECT_EQ(tab.engine().Find("Canvas/Medals")->scroll->contentHeight, content.rect.size.y);
}

// The tab in the real game: the levels come back with a saved game, hold through a rebirth,
// and a purchase on the tab raises the income.
TEST(MedalUpgradesInTheGame, ANewGameSavesLevelZeroAndASavedGameBringsItsLevelsBack) {
    {
        TempDir dir;
        auto game = test::MakeGame(dir.path());
        game->Frame();
        for (int j = 0; j <= 5; ++j) EXPECT_EQ(keys::systemUpgradeCount.Get(game->prefs(), j), 0) << j;
        // Has tells a key that was not written from a saved 0. A new game writes levels for items
        // 0 to 5 only.
        EXPECT_FALSE(keys::systemUpgradeCount.Has(game->prefs(), 6));
        EXPECT_EQ(game->scene().main->systemEconomy, std::vector<float>(5, 1.0f));
    }
    TempDir dir;
    // timeNow equals the start of the test clock, so no time lies between the save and the load.
    test::SavedGame(dir.path(), {{"independence0", 1}, {"systemUpgradeCount2", 3}, {"systemUpgradeCount6", 2},
                           {"systemUpgradeCount7", 5}, {"timeNow", static_cast<int>(test::kTestClockStart)}});
    auto game = test::MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    // Checked first, since before loading is done the levels and factors below could still be
    // starting values.
    ASSERT_TRUE(s.slr->Loaded());
    const SystemUpgrade& trade = *s.systemUpgrades[2];
    const SystemUpgrade& fleet = *s.systemUpgrades[6];
    const SystemUpgrade& strategy = *s.systemUpgrades[7];
    EXPECT_EQ(trade.count, 3);
    EXPECT_EQ(s.main->systemEconomy[0], trade.effect[3]);
    EXPECT_EQ(s.main->systemEconomy[4], fleet.effect[2]);
    // Only two income items have a level in this save, so the other three factors are 1 and drop
    // out of the product.
    EXPECT_DOUBLE_EQ(s.main->autoGold, s.main->autoGold_Base * static_cast<double>(trade.effect[3]) *
                                           static_cast<double>(fleet.effect[2]));
    EXPECT_EQ(s.war->systemInducedPow[2], static_cast<double>(strategy.effect[5]) - 1.0);
}

TEST(MedalUpgradesInTheGame, TheLevelsHoldThroughARebirthAndABuyRaisesTheIncome) {
    TempDir dir;
    std::vector<std::pair<std::string, int>> save = {{"systemUpgradeCount0", 2}, {"systemUpgradeCount7", 1},
                                                     {"timeNow", static_cast<int>(test::kTestClockStart)}};
    // Marks all sixteen regions as won, the state from which this test asks for a rebirth.
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    test::SavedGame(dir.path(), save);
    auto game = test::MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    // Has to come before the click, which answers the question it raises.
    s.slr->RebirthCheck();
    game->Frame();
    Node& confirm = *game->engine().Find("Canvas/ETCCanvas/Rebirth/YesOrNo/Confirm");
    const PressCheck rebirth = game->engine().Click(confirm);
    ASSERT_TRUE(rebirth.Ok()) << rebirth.Why(confirm);
    game->Frames(3);
    ASSERT_TRUE(s.slr->Loaded());
    EXPECT_EQ(s.systemUpgrades[0]->count, 2);
    EXPECT_EQ(s.systemUpgrades[7]->count, 1);
    EXPECT_EQ(s.war->systemInducedPow[0], static_cast<double>(s.systemUpgrades[0]->effect[2]) - 1.0);
    EXPECT_EQ(keys::systemUpgradeCount.Get(game->prefs(), 7), 1);

    // The medals of the rebirth buy the first level of the trade routes.
    SystemUpgrade& trade = *s.systemUpgrades[2];
    // The purchase further down is paid from what the rebirth granted; the test adds no medals of
    // its own.
    ASSERT_GE(s.main->medal, trade.cost[0]);
    // A fixed base makes the expected income independent of the state the rebirth leaves. Setting
    // the field does not change autoGold by itself, hence the recalculation that follows.
    s.main->autoGold_Base = 100.0;
    s.main->AutoGoldCalculator_SystemHero();
    game->Frame();
    // The list has to be on show before its button can take a click.
    ASSERT_TRUE(game->engine().Click(*game->engine().Find("Canvas/BottomPanel/Tabs/Medals")).Ok());
    game->Frames(2);
    Node& list = *game->engine().Find("Canvas/BottomPanel/Lists/Medals");
    Node& buy = *list.Find("Content/SystemUpgrade2/Buy");
    // The distance from the button up to the middle of the list becomes the scroll offset: with
    // the list centred at y 500 and the button at 200, an offset of 300 brings the button to the
    // middle. This is assigned, not added, so it counts on the list being unscrolled when the
    // boxes are read. The next frame applies it before the click.
    list.scroll->offset = list.WorldBox().Centre().y - buy.WorldBox().Centre().y;  // dragged into view
    game->Frame();
    const PressCheck check = game->engine().Click(buy);
    ASSERT_TRUE(check.Ok()) << check.Why(buy);
    game->Frames(2);
    EXPECT_EQ(trade.count, 1);
    // The other factors are still 1, so the first level of this one item is the whole difference
    // from the base of 100.
    EXPECT_DOUBLE_EQ(s.main->autoGold, 100.0 * static_cast<double>(trade.effect[1]));
    EXPECT_EQ(keys::systemUpgradeCount.Get(game->prefs(), 2), 1);
}


}  // namespace
}  // namespace idlefront
