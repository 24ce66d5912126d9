// The heroes on the real scene with a real save: the shop's draw and renewals, buying and
// equipping, the sums the slots push to the rest of the game, and the skills with their undo.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "common/balance.h"
#include "common/balance_heroes.h"
#include "common/save_keys.h"
#include "core/grant.h"
#include "core/main.h"
#include "heroes/equip_hero.h"
#include "heroes/hero_item.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/soldier_and_weapon.h"
#include "run_game.h"
#include "test_support.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

using test::kLoadSecond;

// Runs the game on for `seconds` of engine time, in quarter seconds.
void Wait(Game& game, double seconds) {
    // The wait is rounded up to a whole quarter: 1.5 seconds are six frames, 1.6 would be seven. A
    // quarter is exact in binary, so the sum does not drift over long waits.
    for (double t = 0; t < seconds; t += 0.25) game.Frame(0.25);
}

// A seed whose first draw from 0 to 9999 is `n`: the shop's next draw after seeding is n.
std::uint64_t SeedDrawing(int n) {
    // Tries one seed after another, each with a fresh source, so that the number compared is the
    // seed's first one. The range leaves out its upper end, hence 10000 to reach 9999.
    for (std::uint64_t seed = 0; seed < 50'000'000; ++seed)
        if (RandomSource(seed).Range(0, 10000) == n) return seed;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a seed still has to
    // be returned.
    ADD_FAILURE() << "no seed draws " << n;
    return 0;
}

HeroStore& Store(Game& game) { return *game.scene().heroStore; }

// The welcome back after an absence closes as a player closes it.
void CloseWelcome(Game& game) {
    // The window is not open after every start, so it is looked at before the press. The node
    // itself has to exist even while hidden, as the result of Find is used at once.
    if (game.engine().Find("Canvas/ETCCanvas/LoginReward")->IsShown()) Press(game, "Canvas/ETCCanvas/LoginReward/Close");
}

// A path that leads to no node gives false, just as a hidden node does. An expectation of false
// therefore says nothing about which of the two it met.
bool Shown(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->IsShown();
}

// Three things have to hold: the node exists, it has a button, and the button is enabled. Whether
// the node is on screen is not asked; use Shown for that.
bool Enabled(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->button && n->button->enabled;
}

// The sums as the slots' heroes make them: (factor - 1) by kind, over the filled slots.
std::array<double, 4> ExpectedSums(const HeroStore& store) {
    // The braces set all four sums to zero, which the additions below rely on.
    std::array<double, 4> sums{};  // attack, training, healing, economy
    for (const EquipHero* slot : store.equipHero) {
        // An empty slot holds -1. It has to be passed over before the cast below, which would turn
        // -1 into a huge index.
        if (slot->heroCode < 0) continue;
        const Hero& h = store.hero[static_cast<std::size_t>(slot->heroCode)];
        // A hero can have more than one ability. The two lists run side by side: at the same index
        // one gives the kind and the other the row of factors.
        for (std::size_t a = 0; a < h.heroAbilityCode.size(); ++a) {
            const int kind = h.heroAbilityCode[a];
            const double row = store.heroAbility[static_cast<std::size_t>(h.heroAbilityDataType[a])]
                                   .abilityData[static_cast<std::size_t>(h.heroLevel)];
            // Kinds 0 to 2 have a sum each and higher kinds go to the economy. A factor of 1.01
            // adds 0.01, which the shop shows as 1.0%.
            sums[static_cast<std::size_t>(kind <= 2 ? kind : 3)] += row - 1.0;
        }
    }
    return sums;
}

// Works the sums out afresh from the slots and compares them with those the store carries along
// through equipping, levelling and loading. A bonus added twice or left behind after a change
// shows up here.
void ExpectSumsOfTheSlots(Game& game) {
    const HeroStore& store = Store(game);
    const auto sums = ExpectedSums(store);
    // The comparison allows a few units in the last place, since the store may have reached its
    // sum by additions in another order.
    EXPECT_DOUBLE_EQ(store.attack, sums[0]);
    EXPECT_DOUBLE_EQ(store.training, sums[1]);
    EXPECT_DOUBLE_EQ(store.healing, sums[2]);
    EXPECT_DOUBLE_EQ(store.economy, sums[3]);
    // ... and everyone who uses them holds them.
    const GameScene& s = game.scene();
    // The income keeps its bonus as a factor with the 1 already in it, while the war, the barracks
    // and the factories hold the bare sum. An economy sum of 0.01 is therefore expected here as
    // 1.01.
    EXPECT_DOUBLE_EQ(s.main->heroEconomy, 1.0 + sums[3]);
    EXPECT_DOUBLE_EQ(s.war->heroAttack, sums[0]);
    EXPECT_DOUBLE_EQ(s.war->heroHealing, sums[2]);
    for (const Barracks* b : s.barracks) EXPECT_DOUBLE_EQ(b->heroTraining, sums[1]);
    for (const FactoryAdd* f : s.factoryAdds) EXPECT_DOUBLE_EQ(f->heroTraining, sums[1]);
}

// The cases mostly come in pairs, the last number of one hero and the first of the next, such as
// 1170 for hero 0 and 1171 for hero 1. Each is tried on the bare function and then through the
// shop's own renewal.
TEST(HeroDraw, TheBoundsHoldAtTheirEdgesThroughTheSeededDraw) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    const struct {
        int n, hero;
    } cases[] = {{0, 0}, {1170, 0}, {1171, 1}, {7020, 5}, {7021, 6}, {9020, 10}, {9021, 11},
                 {9820, 18}, {9821, 19}, {9970, 23}, {9971, 24}, {9999, 24}};
    for (const auto& c : cases) {
        EXPECT_EQ(HeroStore::HeroForDraw(c.n), c.hero) << c.n;
        // Seeding again for each case puts the wanted number next in line. Renewal has to take its
        // number for the choice from the engine's source before anything else does, or the
        // expected hero would not come up.
        game->engine().random.Seed(SeedDrawing(c.n));
        Store(*game).Renewal(1);
        EXPECT_EQ(Store(*game).choiceNumber[1], c.hero) << c.n;
    }
}

// A saved game with the first region's income, diamonds, and a shop with three free renewals.
void ShopSave(const std::filesystem::path& dir, std::vector<std::pair<std::string, int>> more = {}) {
    // The clock of the save stands at the load second, so the game starts without an absence to
    // make up for, and the three renewals are the full stock.
    std::vector<std::pair<std::string, int>> ints = {{"independence0", 1}, {"diamond", 100},
                                                     {"renewalCount", 3}, {"renewalStartTime", kLoadSecond - 10},
                                                     {"timeNow", kLoadSecond}};
    // Extra keys go behind the defaults. Tests that name a default again, such as renewalCount 0,
    // rely on the later entry being the one that counts.
    for (auto& m : more) ints.push_back(std::move(m));
    test::SavedGame(dir, ints);
}

// Follows one hero through the whole chain: a renewal puts it on a card, buying it raises its
// level and fills a slot, the slot changes the sums, and its skill changes the income and gives it
// back. Each step needs the one before it, so their order matters.
TEST(HeroShop, RenewBuyEquipAndPressAnIncomeSkillThatDoublesTheIncomeAndIsUndoneExactly) {
    TempDir dir;
    ShopSave(dir.path());
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    HeroStore& store = Store(*game);
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    ASSERT_TRUE(Shown(*game, "Canvas/HeroShop"));
    // With all three renewals in stock there is nothing to count down to, so a dash stands in
    // place of the time.
    EXPECT_EQ(game->engine().Find("Canvas/HeroShop/RenewalTime")->text->content, "-");

    // The free renewal: Goldie Purse, the economy hero whose skill doubles the income, on card 0.
    game->engine().random.Seed(SeedDrawing(5000));
    // The draw of 5000 belongs to hero 4 and lands on the first card, so that card has to take the
    // first number after the seeding. Using one of three renewals also starts the half hour for
    // the next one.
    Press(*game, "Canvas/HeroShop/FreeRenewal");
    EXPECT_EQ(store.renewalCount, 2);
    EXPECT_EQ(keys::renewalCount.Get(game->prefs()), 2);
    ASSERT_EQ(store.heroItem[0]->heroCode, 4);
    EXPECT_EQ(keys::heroItemCode.Get(game->prefs(), 0), 4);
    EXPECT_EQ(game->engine().Find("Canvas/HeroShop/RenewalTime")->text->content, "30 : 00");

    // Taken before the purchase, because the prices are listed by level and the purchase changes
    // the level.
    const double price = store.hero[4].heroDiaPrice;
    Press(*game, "Canvas/HeroShop/Card0/BuyDiamond");
    ASSERT_TRUE(Shown(*game, "Canvas/HeroInfo/Purchase"));
    Press(*game, "Canvas/HeroInfo/Purchase/Confirm");
    EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo"));
    EXPECT_EQ(s.main->diamond, 100 - static_cast<int>(price));
    EXPECT_EQ(store.hero[4].heroLevel, 1);
    EXPECT_EQ(keys::heroLevel.Get(game->prefs(), 4), 1);
    EXPECT_TRUE(store.heroItem[0]->soldOut);
    EXPECT_TRUE(Shown(*game, "Canvas/HeroShop/Card0/SoldOut"));
    // The first level of a hero is marked as new; a later purchase of the same hero shows the
    // level-up mark instead.
    EXPECT_TRUE(Shown(*game, "Canvas/HeroShop/Card0/New"));
    EXPECT_FALSE(Enabled(*game, "Canvas/HeroShop/Card0/BuyDiamond"));

    // A new hero goes into the first free slot; the sums follow it.
    EXPECT_EQ(store.equipHero[0]->heroCode, 4);
    EXPECT_EQ(keys::equipHeroCode.Get(game->prefs(), 0), 4);
    // Makes sure that the comparison of the sums below is not one of zeros with zeros.
    EXPECT_GT(store.economy, 0.0);
    ExpectSumsOfTheSlots(*game);
    EXPECT_NE(game->engine().Find("Canvas/HeroShop/Abilities/Text")->text->content.find("1.0%"), std::string::npos);

    Press(*game, "Canvas/HeroShop/Close");
    ASSERT_TRUE(Shown(*game, "Canvas/HeroSlots/Slot0/Skill"));
    EXPECT_FALSE(Enabled(*game, "Canvas/HeroSlots/Slot0/Skill"));  // a fresh hero's skill cools down first
    // Two seconds beyond the cool-down leave room for the steps in which it is counted down.
    Wait(*game, store.heroSkill[0]->coolTime + 2);
    ASSERT_TRUE(Enabled(*game, "Canvas/HeroSlots/Slot0/Skill"));

    // The income in force before the press is the measure for both checks that follow. It must not
    // be zero, or doubling it would prove nothing.
    const double income = s.main->autoGold;
    ASSERT_GT(income, 0.0);
    Press(*game, "Canvas/HeroSlots/Slot0/Skill");
    EXPECT_DOUBLE_EQ(s.main->autoGold, 2 * income);
    EXPECT_TRUE(Shown(*game, "Canvas/HeroSlots/Slot0/Active"));
    EXPECT_FALSE(Enabled(*game, "Canvas/HeroSlots/Slot0/Skill"));
    Wait(*game, store.heroSkill[0]->buffTime + 1);
    EXPECT_FALSE(Shown(*game, "Canvas/HeroSlots/Slot0/Active"));
    // Compared exactly, not nearly: going from 1 to 2 and back loses nothing in binary, so the
    // income has to return to the very same number.
    EXPECT_EQ(s.main->heroSkillEffect, 1.0);
    EXPECT_EQ(s.main->autoGold, income);
}

TEST(HeroShop, AScriptBuysAHeroRenewsForFreeAndPressesItsSkill) {
    TempDir dir;
    // Goldie Purse on the first card, the first region's income, a hundred diamonds.
    std::filesystem::create_directories(dir.path() / "save");
    test::SavedGame(dir.path() / "save", {{"independence0", 1}, {"diamond", 100}, {"heroItemCode0", 4}, {"renewalCount", 3}});
    const auto script = dir.path() / "heroes.txt";
    std::ofstream(script) << "frames 2\n"
                             "click Canvas/ETCCanvas/LoginReward/Close\n"
                             "click Canvas/BottomPanel/Tabs/Heroes\n"
                             "click Canvas/HeroShop/Card0/BuyDiamond\n"
                             "click Canvas/HeroInfo/Purchase/Confirm\n"
                             "print Canvas/HeroShop/Abilities/Text\n"
                             "key equipHeroCode0\n"
                             "key heroLevel4\n"
                             "key diamond\n"
                             "click Canvas/HeroShop/FreeRenewal\n"
                             "print Canvas/HeroShop/RenewalCount\n"
                             "key renewalCount\n"
                             "click Canvas/HeroShop/Close\n"
                             "print Canvas/TopBar/Income/Value\n"
                             "wait 592\n"
                             "click Canvas/HeroSlots/Slot0/Skill\n"
                             "print Canvas/TopBar/Income/Value\n"
                             "shown Canvas/HeroSlots/Slot0/Active\n"
                             "wait 64\n"
                             "print Canvas/TopBar/Income/Value\n"
                             "shown Canvas/HeroSlots/Slot0/Active\n"
                             "quit\n";
    const test::Result run = test::RunGame(dir, {"--headless", "--seed", "5", "--data-dir", (dir.path() / "save").string(),
                                                 "--script", script.string(), "--lang", "en"});
    EXPECT_EQ(run.code, 0) << run.err;
    // Goldie Purse's first level as the tables have it: her economy row at level 1 on the first
    // region's income, shown in whole gold.
    const balance::Heroes heroes = balance::LoadHeroes(test::SourceContent());
    const balance::HeroLine& goldie = heroes.heroes[4];
    const double bonus = heroes.heroAbility[static_cast<std::size_t>(goldie.abilityDataType[0])][1] - 1.0;
    const double income = balance::LoadWorld(test::SourceContent()).regions[0].economy * (1.0 + bonus);
    const auto perSecond = [](double gold) { return fmt::format("{}/s", static_cast<long long>(std::trunc(gold))); };
    EXPECT_EQ(run.out,
              fmt::format("Attack : 0.0%   Training : 0.0%\nEconomy : {:.1f}%   Healing : 0.0%\n", 100 * bonus) +
                  "4\n1\n90\n"  // equipped, level 1, ten diamonds paid
                  "2/3\n2\n" +   // a free renewal used
                  perSecond(income) + "\n" + perSecond(2 * income) + "\n1\n" + perSecond(income) +
                  "\n0\n");  // the income doubled, and back
}

// The hero on the first card is not known in advance, so the expected price is looked up from its
// grade, at entry 0 for a hero not owned yet.
TEST(HeroShop, ANewGameSellsItsFirstCardsAtTheirPrices) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroStore& store = Store(*game);
    const HeroItem& card = *store.heroItem[0];
    const Hero& h = store.hero[static_cast<std::size_t>(card.heroCode)];
    EXPECT_EQ(h.heroDiaPrice, store.heroCost[static_cast<std::size_t>(h.heroGrade)].diaPrice[0]);
    EXPECT_GT(h.heroDiaPrice, 0.0);
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    // The expected text comes from the game's own number formatting, so a large price in shortened
    // form is compared correctly too.
    EXPECT_EQ(game->engine().Find("Canvas/HeroShop/Card0/BuyDiamond/Price/Value")->text->content,
              game->scene().calculator->ChangeNumber(h.heroDiaPrice));
    // Without diamonds the card cannot be bought.
    EXPECT_FALSE(Enabled(*game, "Canvas/HeroShop/Card0/BuyDiamond"));
}

// What the game heard bought while a test looks on.
struct Purchases {
    std::vector<Purchase> heard;
    Subscription listening;
    explicit Purchases(GameEvents& events)
        : listening(events.purchased.Connect([this](const Purchase& p) { heard.push_back(p); })) {}
};

TEST(HeroShop, ACardSellsItsHerosNextLevelOnceForEitherPriceAndItsButtonsSaySo) {
    // Goldie Purse on the first card, a hundred diamonds and no medals unless a case gives them.
    // A war on region 3 begun five seconds ago, sized to last minutes.
    const std::vector<std::pair<std::string, int>> war = {
        {"warOver", 1}, {"warRegion", 3}, {"startBattleTime", kLoadSecond - 5}, {"popBefore0", test::RecruitsToBeat(3, 1.2)}};
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int>> save;
        const char* button;
        bool medalsForThePrice;  // the purse holds the medal price exactly
        bool sells;
        int levelAfter;
        bool equipped;  // the new hero goes into the first slot
    } cases[] = {
        {"diamonds", {}, "BuyDiamond", false, true, 1, true},
        {"medals for a level up", {{"heroLevel4", 3}}, "BuyMedal", true, true, 4, true},
        {"no medals", {}, "BuyMedal", false, false, 0, false},
        {"no diamonds", {{"diamond", 0}}, "BuyDiamond", false, false, 0, false},
        {"sold out", {{"heroItemSoldOut0", 1}}, "BuyDiamond", false, false, 0, false},
        {"at the top", {{"heroLevel4", 20}}, "BuyDiamond", false, false, 20, false},
        // A war locks the slots, not the shop: the level is bought and the hero waits for the peace.
        {"during a war", war, "BuyDiamond", false, true, 1, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto save = c.save;
        save.emplace_back("heroItemCode0", 4);
        ShopSave(dir.path(), save);
        auto game = MakeGame(dir.path());
        game->Frame();
        const GameScene& s = game->scene();
        HeroStore& store = Store(*game);
        const Hero& hero = store.hero[4];
        if (c.medalsForThePrice) s.main->medal = hero.heroMedalPrice;
        const bool medals = std::string(c.button) == "BuyMedal";
        const Currency currency = medals ? Currency::Medal : Currency::Diamond;
        const double price = medals ? hero.heroMedalPrice : hero.heroDiaPrice;
        const double purse = s.main->Balance(currency);
        const int levelBefore = hero.heroLevel;
        EXPECT_EQ(s.war->Running(), c.save == war) << c.what;
        Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
        const std::string button = std::string("Canvas/HeroShop/Card0/") + c.button;
        EXPECT_EQ(Enabled(*game, button), c.sells) << c.what;
        if (levelBefore == 20) {
            EXPECT_EQ(game->engine().Find(button + "/Price/Value")->text->content, "MAX");
        }

        Purchases purchases(*s.events);
        // The card opens its question even when pressed by other means than a finger.
        game->engine().Find(button)->button->onClick();
        ASSERT_TRUE(Shown(*game, "Canvas/HeroInfo/Purchase")) << c.what;
        Press(*game, "Canvas/HeroInfo/Purchase/Confirm");
        EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo")) << c.what;
        ASSERT_EQ(purchases.heard.size(), c.sells ? 1u : 0u) << c.what;
        EXPECT_EQ(hero.heroLevel, c.sells ? c.levelAfter : levelBefore) << c.what;
        EXPECT_EQ(keys::heroLevel.Get(game->prefs(), 4), hero.heroLevel) << c.what;
        EXPECT_DOUBLE_EQ(s.main->Balance(currency), c.sells ? purse - price : purse) << c.what;
        EXPECT_EQ(store.equipHero[0]->heroCode, c.equipped ? 4 : -1) << c.what;
        if (!c.sells) continue;
        const Purchase& p = purchases.heard[0];
        EXPECT_EQ(p.shop, Shop::HeroLevel) << c.what;
        EXPECT_EQ(p.itemNumber, 0) << c.what;
        EXPECT_EQ(p.level, c.levelAfter) << c.what;
        EXPECT_EQ(p.currency, currency) << c.what;
        EXPECT_DOUBLE_EQ(p.price, price) << c.what;
        // Sold: both buttons shut, and a second accept of the same question buys nothing more.
        EXPECT_TRUE(store.heroItem[0]->soldOut) << c.what;
        EXPECT_FALSE(Enabled(*game, "Canvas/HeroShop/Card0/BuyDiamond")) << c.what;
        EXPECT_FALSE(Enabled(*game, "Canvas/HeroShop/Card0/BuyMedal")) << c.what;
        store.PurchasedHero();
        EXPECT_EQ(purchases.heard.size(), 1u) << c.what;
        EXPECT_EQ(hero.heroLevel, c.levelAfter) << c.what;
    }
}

TEST(HeroSkills, ALumpOfIncomePaysItsSecondsOfIncomeAtOnce) {
    TempDir dir;
    // Penny Pocket pays 300 seconds of income at level 1.
    ShopSave(dir.path(), {{"heroLevel1", 1}, {"equipHeroCode0", 1}});
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroSkill& skill = *Store(*game).heroSkill[0];
    // These two checks pin the skill and its length, on which the sum of gold further down rests.
    ASSERT_EQ(skill.skillType, skill::IncomeLump);
    ASSERT_EQ(skill.buffTime, 300.0f);
    Main& main = *game->scene().main;
    // A round income is set by hand to give an easy sum. No frame runs between reading the gold
    // and starting the skill, so the ordinary income cannot mix into the difference.
    main.autoGold = 120.0;
    const double before = main.gold;
    skill.StartSkill();
    // 120 gold a second for 300 seconds make 36000.
    EXPECT_DOUBLE_EQ(main.gold - before, 36000.0);
    EXPECT_TRUE(skill.heroSkillOn->IsShown());
}

// The effects multiply: with a training time of T the first skill makes it T/2 and the second T/6.
// When the first ends, its half is taken out again and a third remains, and after the second the
// factor is back at 1.
TEST(HeroSkills, TrainingSkillsDivideTheTimeAndEndWithTheExactInverseInAnyOrder) {
    TempDir dir;
    // Sgt. Boots trains twice as fast for a shorter while, Drillboss Rex three times.
    ShopSave(dir.path(), {{"barrackItemCount0", 5}, {"heroLevel0", 1}, {"heroLevel13", 5},
                          {"equipHeroCode0", 0}, {"equipHeroCode1", 13}});
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroStore& store = Store(*game);
    Barracks& bar = *game->scene().barracks[0];
    HeroSkill& twice = *store.heroSkill[0];
    HeroSkill& thrice = *store.heroSkill[1];
    // Both values are taken before any skill starts, with the two heroes' bonuses already worked
    // in. The last check needs them to work out the time with one hero gone.
    const float time = bar.trainingPoint_Max;
    const double trainingBefore = store.training;
    // Started directly and not through the button, which would still be locked by the cool-down
    // that follows loading.
    twice.StartSkill();
    EXPECT_EQ(bar.heroSkillEffect, 0.5f);
    EXPECT_FLOAT_EQ(bar.trainingPoint_Max, time / 2);
    thrice.StartSkill();
    // A third has no exact form in binary, so this and the later checks allow for rounding, while
    // the half above is compared exactly.
    EXPECT_FLOAT_EQ(bar.trainingPoint_Max, time / 6);
    // The first one ends while the other still acts: only its own factor goes.
    Wait(*game, twice.buffTime + 0.5);
    EXPECT_FALSE(twice.Active());
    // The second skill has to outlast the wait for the first, otherwise the check of a third below
    // would have nothing to look at.
    ASSERT_TRUE(thrice.Active());
    EXPECT_FLOAT_EQ(bar.heroSkillEffect, 1.0f / 3.0f);
    // Taking the hero out ends its skill at once, with its undo.
    store.heroCode = 13;
    // The window works on the hero and the way it was opened, so both are set before it opens.
    // Opened from a slot, it offers to take the hero out.
    store.costType = cost_type::FromSlot;
    store.OpenPurcahsePopUp();
    Press(*game, "Canvas/HeroInfo/Unequip/Confirm");
    EXPECT_EQ(store.equipHero[1]->heroCode, -1);
    EXPECT_FALSE(thrice.Active());
    EXPECT_FALSE(Shown(*game, "Canvas/HeroSlots/Slot1/Skill"));
    EXPECT_FLOAT_EQ(bar.heroSkillEffect, 1.0f);
    // Only Sgt. Boots' training bonus is left.
    EXPECT_NEAR(bar.trainingPoint_Max, time * (1 + trainingBefore) / (1 + store.training), 1e-5);
    ExpectSumsOfTheSlots(*game);
}

// Two presses in a row must leave a factor of 2, not 4, and one ending must bring it back to 1.
// Without the undo at the second start, a factor of 2 would stay on for good.
TEST(HeroSkills, ANewPressWhileTheSkillActsUndoesTheFirstBeforeStartingAgain) {
    TempDir dir;
    ShopSave(dir.path(), {{"heroLevel4", 1}, {"equipHeroCode0", 4}});
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroSkill& skill = *Store(*game).heroSkill[0];
    Main& main = *game->scene().main;
    skill.StartSkill();
    skill.StartSkill();
    EXPECT_EQ(main.heroSkillEffect, 2.0);
    Wait(*game, skill.buffTime + 1);
    EXPECT_EQ(main.heroSkillEffect, 1.0);
}

// With no war to shorten, the press must cost nothing: the button stays enabled, so no cool-down
// began, and no effect is shown.
TEST(HeroSkills, WarSkillsDoNothingWithoutAWarAndLeaveTheButtonReady) {
    TempDir dir;
    ShopSave(dir.path(), {{"heroLevel2", 1}, {"equipHeroCode0", 2}});
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroSkill& skill = *Store(*game).heroSkill[0];
    ASSERT_EQ(skill.skillType, skill::WarSooner);
    // The cool-down from loading has to be over first, or a disabled button would be confused with
    // a refused press.
    Wait(*game, skill.coolTime + 2);
    ASSERT_TRUE(Enabled(*game, "Canvas/HeroSlots/Slot0/Skill"));
    Press(*game, "Canvas/HeroSlots/Slot0/Skill");
    EXPECT_TRUE(Enabled(*game, "Canvas/HeroSlots/Slot0/Skill"));
    EXPECT_FALSE(Shown(*game, "Canvas/HeroSlots/Slot0/Active"));
    // The skill works by moving the start of the war back. Zero here shows that no time was taken
    // off a war that does not exist.
    EXPECT_EQ(keys::startBattleTime.Get(game->prefs()), 0);
}

// The reset does not touch the other buttons at once: each running cool-down notices it at its
// next step and ends. The skill's own cool-down is left out of it.
TEST(HeroSkills, ACoolDownResetEndsTheOthersCoolDownsAtTheirNextStep) {
    TempDir dir;
    // Medic Molly resets the others; Sgt. Boots cools down beside her, slot 2 stays empty.
    ShopSave(dir.path(), {{"heroLevel9", 1}, {"heroLevel0", 1}, {"equipHeroCode0", 9}, {"equipHeroCode1", 0}});
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroStore& store = Store(*game);
    HeroSkill& rally = *store.heroSkill[0];
    ASSERT_EQ(rally.skillType, skill::Rally);
    // The other skill has to be cooling down at this point, or the reset would have nothing to
    // end.
    ASSERT_TRUE(store.heroSkill[1]->coolTimeRoutine);
    rally.StartSkill();
    // Six frames of a quarter second give the other cool-down time to take its next step, and are
    // far too few for it to run out by itself.
    Wait(*game, 1.5);
    EXPECT_FALSE(store.heroSkill[1]->coolTimeRoutine);
    EXPECT_TRUE(Enabled(*game, "Canvas/HeroSlots/Slot1/Skill"));
    EXPECT_FALSE(Enabled(*game, "Canvas/HeroSlots/Slot0/Skill"));  // its own cool-down runs on
}

TEST(HeroSkills, ANightShiftMovesTheQueuesAheadAndLaterFeedsTheAutomaticFactories) {
    TempDir dir;
    // Prof. Gears at level 1, a tank factory with three tanks queued.
    ShopSave(dir.path(), {{"heroLevel8", 1}, {"equipHeroCode0", 8}, {"factoryItemCount0", 1}, {"factoryWaiting0", 3},
                          {"factoryStartTrainingTime0", kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroSkill& skill = *Store(*game).heroSkill[0];
    ASSERT_EQ(skill.skillType, skill::Production);
    Factory& f = *game->scene().factories[0];
    ASSERT_EQ(f.waiting, 3);
    const double start = f.startTrainingTime;
    skill.StartSkill();
    EXPECT_DOUBLE_EQ(f.startTrainingTime, start - skill.buffTime);
    EXPECT_EQ(keys::factoryStartTrainingTime.Get(game->prefs(), 0), static_cast<int>(start - skill.buffTime));
    // Once the factories work by themselves the skill pays training points instead.
    game->scene().main->SetStage(1);
    const double points = f.trainingPoint;
    const double moved = f.startTrainingTime;
    skill.StartSkill();
    EXPECT_DOUBLE_EQ(f.trainingPoint, points + skill.buffTime);
    EXPECT_DOUBLE_EQ(f.startTrainingTime, moved);
}

// Plays the same twelve seconds twice, with and without the skill, and looks at the difference in
// soldiers. What time alone trains falls out of the comparison.
TEST(HeroSkills, ADrumRollTrainsTheBuiltBarracksOnly) {
    // Lives outside the lambda because the size of a batch is read from a running game but needed
    // after that game is gone.
    float batchPoints = 0;
    auto trained = [&batchPoints](bool skill) {
        TempDir dir;
        // Coach Whistle at level 1; the Boot Camp built, the NCO School not.
        ShopSave(dir.path(), {{"heroLevel3", 1}, {"equipHeroCode0", 3}, {"barrackItemCount0", 1}});
        auto game = MakeGame(dir.path());
        game->Frame();
        const GameScene& s = game->scene();
        batchPoints = s.barracks[0]->trainingPoint_Max;
        if (skill) Store(*game).heroSkill[0]->StartSkill();
        const int before = s.saw->soldierPop[0];
        // Long enough for the whole 10.5 seconds of the beats to pass.
        Wait(*game, 12);
        // A barracks that is not built must gather no points, neither from the time nor from the
        // beats.
        EXPECT_EQ(s.barracks[1]->trainingPoint, 0.0f);
        return s.saw->soldierPop[0] - before;
    };
    const int ordinary = trained(false);
    // 52 beats of 0.4 points in 10.5 seconds come on top of the time's own points: that many
    // more batches of one soldier, give or take the one in progress.
    const int extra = trained(true) - ordinary;
    // 52 beats of 0.4 make 20.8 points. If a batch took 2 points that would be 10 full batches,
    // the rest being cut off by the cast.
    const int beats = static_cast<int>(52 * 0.4f / batchPoints);
    // One batch either way is allowed, since the points left over from the ordinary training may
    // complete one more or fall short of one.
    EXPECT_GE(extra, beats - 1);
    EXPECT_LE(extra, beats + 1);
}

TEST(HeroSlots, AWarLocksTheSlotsAndTheListShowsTheWarNotice) {
    TempDir dir;
    // A war in progress on region 3, sized to last minutes, with Sgt. Boots equipped and Pvt.
    // Punch, whose skill ends a war sooner.
    ShopSave(dir.path(), {{"heroLevel0", 2}, {"equipHeroCode0", 0}, {"heroLevel2", 1}, {"equipHeroCode1", 2},
                          {"warOver", 1}, {"warRegion", 3},
                          {"startBattleTime", kLoadSecond - 5}, {"popBefore0", test::RecruitsToBeat(3, 1.2)}});
    auto game = MakeGame(dir.path());
    game->Frame();
    ASSERT_TRUE(game->scene().war->Running());
    EXPECT_FALSE(Enabled(*game, "Canvas/HeroSlots/Slot0"));
    EXPECT_TRUE(Shown(*game, "Canvas/HeroSlots/Slot0/WarLabel"));
    EXPECT_FALSE(Shown(*game, "Canvas/HeroSlots/Slot2/WarLabel"));
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    Press(*game, "Canvas/HeroShop/Heroes/Content/Hero0");
    EXPECT_TRUE(Shown(*game, "Canvas/HeroInfo/DuringWar"));
    EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo/Unequip"));
    Press(*game, "Canvas/HeroInfo/DuringWar/Close");
    EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo"));
    EXPECT_TRUE(Shown(*game, "Canvas/HeroShop"));
    EXPECT_EQ(Store(*game).equipHero[0]->heroCode, 0);
    // The war's own skill brings its end nearer, and the save knows it at once.
    War& war = *game->scene().war;
    HeroSkill& sooner = *Store(*game).heroSkill[1];
    const double start = war.startBattleTime;
    sooner.StartSkill();
    EXPECT_DOUBLE_EQ(war.startBattleTime, start - sooner.buffTime);
    EXPECT_EQ(keys::startBattleTime.Get(game->prefs()), static_cast<int>(start - sooner.buffTime));
}

// Starts the game twice on one save. Slots and levels must survive and effects must not: the
// skills running at the end of the first game may leave no trace in the second one's training time
// or income.
TEST(HeroSlots, AfterARestartTheSumsAreTheSlotsAndEverySkillCoolsDownWithNothingAppliedTwice) {
    TempDir dir;
    ShopSave(dir.path(), {{"barrackItemCount0", 5}, {"heroLevel0", 3}, {"heroLevel9", 7}, {"heroLevel4", 20},
                          {"equipHeroCode0", 0}, {"equipHeroCode2", 9}, {"equipHeroCode3", 4}});
    float time = 0;
    {
        // The first game lives in its own block so that it is closed before the second one opens
        // the same folder.
        auto game = MakeGame(dir.path());
        game->Frame();
        ExpectSumsOfTheSlots(*game);
        // Recorded before the skills start, so it is the training time without any effect. The
        // second game has to show this same value.
        time = game->scene().barracks[0]->trainingPoint_Max;
        // Both skills act when the game quits.
        Store(*game).heroSkill[0]->StartSkill();
        Store(*game).heroSkill[3]->StartSkill();
        game->Frames(3);
    }
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    HeroStore& store = Store(*game);
    ExpectSumsOfTheSlots(*game);
    // The three heroes together give something to each of the four sums. That keeps the comparison
    // with the slots from passing on zeros alone.
    EXPECT_GT(store.training, 0.0);
    EXPECT_GT(store.healing, 0.0);
    EXPECT_GT(store.attack, 0.0);
    EXPECT_GT(store.economy, 0.0);
    // Slots 0, 2 and 3 were filled by the save. Slot 1 was left empty and has no skill button to
    // show.
    for (std::size_t i : {0u, 2u, 3u}) {
        EXPECT_TRUE(store.heroSkill[i]->coolTimeRoutine) << i;
        EXPECT_FALSE(store.heroSkill[i]->Active()) << i;
        EXPECT_FALSE(Enabled(*game, "Canvas/HeroSlots/Slot" + std::to_string(i) + "/Skill")) << i;
    }
    EXPECT_FALSE(Shown(*game, "Canvas/HeroSlots/Slot1/Skill"));
    EXPECT_EQ(s.barracks[0]->heroSkillEffect, 1.0f);
    EXPECT_EQ(s.main->heroSkillEffect, 1.0);
    EXPECT_FLOAT_EQ(s.barracks[0]->trainingPoint_Max, time);
    // A load step run again (a retry) fills the slots again without counting them twice.
    s.slr->DataLoad(7);
    // A load that added to the old sums instead of starting from the slots would give double
    // values here.
    ExpectSumsOfTheSlots(*game);
}

// Three values out of bounds are each brought back: level 99 becomes 20, seven renewals become
// three, and the second slot naming the same hero is emptied.
TEST(HeroSlots, ASaveThatNamesAHeroTwiceOrPastTheTopLevelIsReadAsTheNearestSoundOne) {
    TempDir dir;
    ShopSave(dir.path(), {{"heroLevel0", 99}, {"equipHeroCode0", 0}, {"equipHeroCode1", 0}, {"renewalCount", 7}});
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroStore& store = Store(*game);
    EXPECT_EQ(store.hero[0].heroLevel, 20);
    EXPECT_EQ(store.renewalCount, 3);
    EXPECT_EQ(store.equipHero[0]->heroCode, 0);
    EXPECT_EQ(store.equipHero[1]->heroCode, -1);
    // The correction reaches the save as well, so the next start does not meet the double entry
    // again.
    EXPECT_EQ(keys::equipHeroCode.Get(game->prefs(), 1), -1);
    // Counted once, at the top level.
    const auto& row = store.heroAbility[static_cast<std::size_t>(store.hero[0].heroAbilityDataType[0])].abilityData;
    // Had the hero been counted in both slots, the sum would be twice this value.
    EXPECT_DOUBLE_EQ(store.training, row[20] - 1.0);
    ExpectSumsOfTheSlots(*game);
}

// Going from level 3 to 4 has to replace the bonus of row[3] with that of row[4]. Adding the new
// one on top would give the sum of both.
TEST(HeroSlots, LevellingAnEquippedHeroMovesTheSumsByTheDifference) {
    TempDir dir;
    ShopSave(dir.path(), {{"heroLevel0", 3}, {"equipHeroCode0", 0}, {"heroItemCode1", 0}, {"barrackItemCount0", 5}});
    auto game = MakeGame(dir.path());
    game->Frame();
    HeroStore& store = Store(*game);
    const auto& row = store.heroAbility[static_cast<std::size_t>(store.hero[0].heroAbilityDataType[0])].abilityData;
    ASSERT_DOUBLE_EQ(store.training, row[3] - 1.0);
    // Its skill acts while the level is bought.
    store.heroSkill[0]->StartSkill();
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    // The save put hero 0 on the second card, the same hero that stands in the first slot.
    Press(*game, "Canvas/HeroShop/Card1/BuyDiamond");
    Press(*game, "Canvas/HeroInfo/Purchase/Confirm");
    EXPECT_EQ(store.hero[0].heroLevel, 4);
    // A hero already equipped stays where it is and is not given another free slot.
    EXPECT_EQ(store.equipHero[0]->heroCode, 0);
    EXPECT_EQ(store.hero[0].nEquipIdx, 0);
    EXPECT_DOUBLE_EQ(store.training, row[4] - 1.0);
    EXPECT_TRUE(Shown(*game, "Canvas/HeroShop/Card1/LevelUp"));
    ExpectSumsOfTheSlots(*game);
    // The skill was started at the old level and ends at the new one. Its undo still has to bring
    // the factor back to exactly 1.
    Wait(*game, store.heroSkill[0]->buffTime + 1);
    EXPECT_EQ(game->scene().barracks[0]->heroSkillEffect, 1.0f);
}

// A rebirth resets the game's progress but not the heroes, so slots, levels and sums are compared
// with their values from before. Skills that run across it must be undone once, not once by the
// rebirth and again at their end.
TEST(HeroSlots, ARebirthKeepsTheHeroesAndTheirSumsAndARunningSkillIsUndoneOnce) {
    TempDir dir;
    std::vector<std::pair<std::string, int>> save = {{"barrackItemCount0", 5}, {"heroLevel0", 4}, {"equipHeroCode0", 0},
                                                     {"heroLevel4", 2}, {"equipHeroCode1", 4}};
    // The rebirth is offered here with all sixteen regions marked as freed. Region 0 is already in
    // the shop's save with the same value.
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    ShopSave(dir.path(), save);
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    HeroStore& store = Store(*game);
    const double training = store.training, economy = store.economy;
    store.heroSkill[0]->StartSkill();
    store.heroSkill[1]->StartSkill();
    // The check opens the question, which has to be on screen before the rebirth is carried out.
    s.slr->RebirthCheck();
    game->Frame();
    ASSERT_TRUE(s.slr->yesOrNo->IsShown());
    s.slr->Rebirth();
    game->Frames(3);
    EXPECT_EQ(store.equipHero[0]->heroCode, 0);
    EXPECT_EQ(store.equipHero[1]->heroCode, 4);
    EXPECT_EQ(store.hero[0].nEquipIdx, 0);
    EXPECT_EQ(store.hero[4].heroLevel, 2);
    EXPECT_EQ(keys::heroLevel.Get(game->prefs(), 0), 4);
    EXPECT_EQ(keys::equipHeroCode.Get(game->prefs(), 1), 4);
    EXPECT_DOUBLE_EQ(store.training, training);
    EXPECT_DOUBLE_EQ(store.economy, economy);
    ExpectSumsOfTheSlots(*game);
    // The skills acted through the rebirth and end as they began.
    EXPECT_EQ(s.barracks[0]->heroSkillEffect, 0.5f);
    // The wait is taken from the income skill but has to outlast the training skill as well, since
    // both factors are checked after it.
    Wait(*game, store.heroSkill[1]->buffTime + 1);
    EXPECT_EQ(s.barracks[0]->heroSkillEffect, 1.0f);
    EXPECT_EQ(s.main->heroSkillEffect, 1.0);
}

// The question comes when three things meet: the hero is of grade A or S, is below level 20 and is
// not sold. The last three cases each break one of them.
TEST(HeroShop, AnUnsoldRareHeroBelowTheTopAsksBeforeARenewal) {
    const struct {
        int hero, level, soldOut;
        bool asks;
    } cases[] = {
        {11, 5, 0, true},    // grade A
        {24, 0, 0, true},    // grade S, not owned yet
        {11, 20, 0, false},  // at the top: nothing to lose
        {11, 5, 1, false},   // already bought
        {6, 5, 0, false},    // grade B
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The hero lies on the third card, so the search for a rare one has to look beyond the
        // first.
        ShopSave(dir.path(), {{"heroItemCode2", c.hero}, {"heroItemSoldOut2", c.soldOut},
                              {"heroLevel" + std::to_string(c.hero), c.level}});
        auto game = MakeGame(dir.path());
        game->Frame();
        HeroStore& store = Store(*game);
        Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
        Press(*game, "Canvas/HeroShop/FreeRenewal");
        EXPECT_EQ(Shown(*game, "Canvas/HeroInfo/RenewalConfirm"), c.asks) << c.hero << " " << c.level;
        // Until the player confirms, the renewal must not be used up: three remain while the
        // question is open, two when the shop renewed straight away.
        EXPECT_EQ(store.renewalCount, c.asks ? 3 : 2) << c.hero;
        if (!c.asks) continue;
        EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo/Panel"));
        Press(*game, "Canvas/HeroInfo/RenewalConfirm/Confirm");
        EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo"));
        EXPECT_EQ(store.renewalCount, 2);
        // The paid renewal asks the same way when the new offer holds a rare hero.
        EXPECT_FALSE(store.heroItem[2]->soldOut);
    }
}

// One renewal comes back for each 30 minutes away, up to three. After 31 minutes there is one, and
// the next is due at 60, which leaves 29 minutes less about a second: 28 : 59. After 95 minutes
// the stock is full and a dash is shown.
TEST(HeroShop, FreeRenewalsComeBackEveryHalfHourAndAreCountedOnceOverARestart) {
    const struct {
        int minutesAway, count;
        std::string timeLeft;
    } cases[] = {{29, 0, "00 : 59"}, {31, 1, "28 : 59"}, {61, 2, "28 : 59"}, {95, 3, "-"}, {600, 3, "-"}};
    for (const auto& c : cases) {
        TempDir dir;
        // The last free renewal was used as the game closed; it opens a moment past the whole
        // minutes, so the next renewal is a second short of them.
        test::SavedGame(dir.path(), {{"renewalCount", 0},
                                     {"renewalStartTime", kLoadSecond - 60 * c.minutesAway},
                                     {"timeNow", kLoadSecond - 60 * c.minutesAway}});
        {
            auto game = MakeGame(dir.path());
            game->Frame();
            CloseWelcome(*game);
            Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
            EXPECT_EQ(Store(*game).renewalCount, c.count) << c.minutesAway;
            EXPECT_EQ(game->engine().Find("Canvas/HeroShop/RenewalTime")->text->content, c.timeLeft) << c.minutesAway;
            EXPECT_EQ(game->engine().Find("Canvas/HeroShop/RenewalCount")->text->content, std::to_string(c.count) + "/3");
            // The regained renewals are written to the save, not just shown, which is what the
            // second start depends on.
            EXPECT_EQ(keys::renewalCount.Get(game->prefs()), c.count);
            game->Frames(2);
        }
        auto game = MakeGame(dir.path());
        game->Frame();
        CloseWelcome(*game);
        Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
        // The half hours already paid out must not be counted again when the same save is opened a
        // second time.
        EXPECT_EQ(Store(*game).renewalCount, c.count) << "after a restart, " << c.minutesAway;
    }
}

TEST(HeroShop, ANoFreeRenewalOffersAVideoAndAPaidOneCostsADiamond) {
    TempDir dir;
    ShopSave(dir.path(), {{"renewalCount", 0}, {"renewalStartTime", kLoadSecond}, {"diamond", 1}});
    auto game = MakeGame(dir.path());
    game->Frame();
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    Press(*game, "Canvas/HeroShop/FreeRenewal");
    EXPECT_TRUE(Shown(*game, "Canvas/HeroInfo/RenewalAdvert"));
    EXPECT_TRUE(Enabled(*game, "Canvas/HeroInfo/RenewalAdvert/Watch"));
    Press(*game, "Canvas/HeroInfo/RenewalAdvert/Close");
    EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo"));
    Press(*game, "Canvas/HeroShop/PaidRenewal");
    EXPECT_EQ(game->scene().main->diamond, 0);
    EXPECT_EQ(game->engine().Find("Canvas/HeroShop/Diamonds/Value")->text->content, "0");
    // No diamond left: the button says so, and a press anyway renews nothing.
    game->Frames(2);
    EXPECT_FALSE(Enabled(*game, "Canvas/HeroShop/PaidRenewal"));
    const int before = Store(*game).heroItem[0]->heroCode;
    Store(*game).ClickRenewal(1);
    EXPECT_EQ(Store(*game).heroItem[0]->heroCode, before);
}

TEST(HeroShop, APaidRenewalOverARareHeroAsksFirstAndOnlyTheAcceptPaysItsDiamond) {
    TempDir dir;
    // A grade A hero unsold on the third card, and one diamond.
    ShopSave(dir.path(), {{"heroItemCode2", 11}, {"heroLevel11", 5}, {"diamond", 1}});
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    HeroStore& store = Store(*game);
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    ASSERT_TRUE(Enabled(*game, "Canvas/HeroShop/PaidRenewal"));
    Purchases purchases(*s.events);
    Press(*game, "Canvas/HeroShop/PaidRenewal");
    ASSERT_TRUE(Shown(*game, "Canvas/HeroInfo/RenewalConfirm"));
    EXPECT_EQ(s.main->diamond, 1);
    Press(*game, "Canvas/HeroInfo/RenewalConfirm/Cancel");
    EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo"));
    EXPECT_EQ(s.main->diamond, 1);
    EXPECT_EQ(store.heroItem[2]->heroCode, 11);
    EXPECT_TRUE(purchases.heard.empty());

    game->engine().random.Seed(SeedDrawing(100));  // hero 0 on the first card drawn
    Press(*game, "Canvas/HeroShop/PaidRenewal");
    Press(*game, "Canvas/HeroInfo/RenewalConfirm/Confirm");
    EXPECT_FALSE(Shown(*game, "Canvas/HeroInfo"));
    EXPECT_EQ(s.main->diamond, 0);
    EXPECT_EQ(keys::diamond.Get(game->prefs()), 0);
    EXPECT_EQ(game->engine().Find("Canvas/HeroShop/Diamonds/Value")->text->content, "0");
    EXPECT_EQ(store.heroItem[0]->heroCode, 0);
    EXPECT_EQ(keys::heroItemCode.Get(game->prefs(), 0), 0);
    EXPECT_EQ(store.renewalCount, 3);  // the free renewals are not touched
    ASSERT_EQ(purchases.heard.size(), 1u);
    EXPECT_EQ(purchases.heard[0].shop, Shop::HeroRenewal);
    EXPECT_EQ(purchases.heard[0].currency, Currency::Diamond);
    EXPECT_DOUBLE_EQ(purchases.heard[0].price, 1.0);
    // The question left open over an empty purse renews nothing.
    game->Frame();  // the buttons follow at the next fixed step
    EXPECT_FALSE(Enabled(*game, "Canvas/HeroShop/PaidRenewal"));
    store.nSelect = 1;
    store.ClickRenewalPaidButton();
    EXPECT_EQ(purchases.heard.size(), 1u);
    EXPECT_EQ(store.heroItem[0]->heroCode, 0);
}

TEST(HeroShop, AGiftOfRenewalsFillsTheFreeRenewalsAndStopsTheirTimer) {
    TempDir dir;
    ShopSave(dir.path(), {{"renewalCount", 0}, {"renewalStartTime", kLoadSecond - 600}});
    auto game = MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    HeroStore& store = Store(*game);
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    ASSERT_EQ(store.renewalCount, 0);
    ASSERT_NE(game->engine().Find("Canvas/HeroShop/RenewalTime")->text->content, "-");
    std::vector<Grant> heard;
    const Subscription listening = s.events->granted.Connect([&heard](const Grant& g) { heard.push_back(g); });
    const Grant gift{.kind = GrantKind::HeroRenewal, .source = GrantSource::Achievement};
    ASSERT_TRUE(s.grants->Give(gift));
    EXPECT_EQ(store.renewalCount, 3);
    EXPECT_EQ(keys::renewalCount.Get(game->prefs()), 3);
    EXPECT_EQ(game->engine().Find("Canvas/HeroShop/RenewalCount")->text->content, "3/3");
    EXPECT_EQ(game->engine().Find("Canvas/HeroShop/RenewalTime")->text->content, "-");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, GrantKind::HeroRenewal);
    // Full, the count no longer rises with the clock, and a free renewal starts the half hour anew.
    Wait(*game, 1900);
    EXPECT_EQ(store.renewalCount, 3);
    Press(*game, "Canvas/HeroShop/FreeRenewal");
    EXPECT_EQ(store.renewalCount, 2);
    EXPECT_EQ(game->engine().Find("Canvas/HeroShop/RenewalTime")->text->content, "30 : 00");
}

// Compares the soldiers gained in two absences that differ in whether the skill was started before
// leaving. Its shorter training time must not be applied to the hours away.
TEST(HeroSkills, AThreeHourAbsenceWithTheTrainingSkillRunningPaysTheOrdinaryRate) {
    auto gain = [](bool skill) {
        TempDir dir;
        ShopSave(dir.path(), {{"barrackItemCount0", 5}, {"heroLevel0", 1}, {"equipHeroCode0", 0}});
        auto game = MakeGame(dir.path());
        game->Frame();
        PopupManager::_stackClear();
        if (skill) Store(*game).heroSkill[0]->StartSkill();
        const int before = game->scene().saw->soldierPop[0];
        game->engine().Pause();
        // The clock moves on by 10800 seconds while the engine is paused and no frame runs. The
        // whole gain therefore comes from what resuming makes of the absence.
        game->engine().clock().Advance(3 * 3600);
        game->engine().Resume();
        // The effect neither runs out during the absence nor gets lost: it is still on after
        // resuming, yet the gain is the ordinary one.
        EXPECT_EQ(Store(*game).heroSkill[0]->Active(), skill);
        return game->scene().saw->soldierPop[0] - before;
    };
    const int ordinary = gain(false);
    // A gain of zero in both runs would make them equal without proving anything.
    ASSERT_GT(ordinary, 100);
    EXPECT_EQ(gain(true), ordinary);
}

// A change of language reaches every hero text on the shop, the list of all heroes included.
TEST(HeroShop, AChangeOfLanguageRelabelsTheLevelsOfTheListOfAllHeroes) {
    TempDir dir;
    ShopSave(dir.path(), {{"heroLevel1", 3}});
    auto game = MakeGame(dir.path());
    game->Frame();
    LanguageMng& lang = *game->scene().language;
    const std::string path = "Canvas/HeroShop/Heroes/Content/Hero1/Level";
    // A copy of the text is kept, because the label itself is rewritten when the language changes.
    const std::string english = game->engine().Find(path)->text->content;
    lang.SelectLanguage(7);  // Russian
    const std::string russian = Store(*game).LevelLabel(3);
    // If both languages gave the same words, a label left unchanged would pass the last check.
    ASSERT_NE(english, russian);
    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    EXPECT_EQ(game->engine().Find(path)->text->content, russian);
}

}  // namespace
}  // namespace idlefront
