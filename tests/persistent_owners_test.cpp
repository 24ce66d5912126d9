// The owners of the save as one registry: another whole key set loaded into a running game
// leaves it as a fresh start from that key set would, and the cloud record carries every key
// by its rule, each key from the one owner that keeps it.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/script.h"
#include "common/persistent.h"
#include "common/factor_set.h"
#include "core/main.h"
#include "heroes/equip_hero.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/moving_area.h"
#include "platform/prefs_store.h"
#include "platform/rewarded_video.h"
#include "test_support.h"
#include "upgrades/premium_item.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::TempDir;
using KeySet = std::map<std::string, PrefsStore::Value, std::less<>>;

std::unique_ptr<Game> GameAt(const std::filesystem::path& dir, double clockStart) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = test::SourceContent();
    c.clockStart = clockStart;
    c.seed = 7;
    c.locale = "en_US.UTF-8";
    return std::make_unique<Game>(c);
}

// A game well into its run, last played ten hours before `now`: barracks, a factory with a
// queue, upgrades, conquests, a hero in a slot and a war in progress, fought by `army` recruits.
KeySet PlayedSave(double now, int army) {
    const auto second = [now](double ago) { return static_cast<std::int32_t>(now - ago); };
    KeySet s = {{"FirstGame", 1},
                {"season2", 1},
                {"storyCount", 11},
                {"timeNow", second(36000)},
                {"gold", std::string("123456.5")},
                {"medal", std::string("7.25")},
                {"diamond", 42},
                {"barrackItemCount0", 7},
                {"barrackItemCount1", 2},
                {"soldierPop0", 900},
                {"soldierPop3", 500},
                {"factoryItemCount0", 1},
                {"factoryItemLevel0", 1},
                {"factoryWaiting0", 3},
                {"factoryStartTrainingTime0", second(36000)},
                {"itemUpgradeCount2", 9},
                {"iubCount0", 40},
                {"systemUpgradeCount3", 4},
                {"heroLevel3", 5},
                {"equipHeroCode0", 3},
                {"infrastructure2", 1},
                {"warOver", 1},
                {"warRegion", 21},
                {"startBattleTime", second(2)},
                {"adjustedAttackerRatio", 1.5f},
                {"constantTimeValue", 0.002f},
                {"popBefore0", army},
                {"achieveTrainingCount", 2}};
    for (int r = 0; r < 21; ++r) s.emplace("independence" + std::to_string(r), 1);
    return s;
}

void Write(const std::filesystem::path& dir, const KeySet& keySet) {
    PrefsStore p(dir);
    for (const auto& [name, value] : keySet) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) p.SetInt(name, *i);
        if (const auto* f = std::get_if<float>(&value)) p.SetFloat(name, *f);
        if (const auto* t = std::get_if<std::string>(&value)) p.SetString(name, *t);
    }
    p.Flush();
}

// The shown subtree at `path` without the places on screen: how far the bottom panel is
// folded is the player's, not the save's.
std::string Shown(Game& game, const std::string& path) {
    std::ostringstream out;
    ScriptRunner::PrintTree(game.engine(), path, out);
    return std::regex_replace(out.str(), std::regex(" box=[-0-9,]+"), "");
}

// What a player sees of the run: the top bar, the war's timer, the welcome back, the rows of
// the production and upgrade lists, the factories on the base and the hero slots.
std::vector<std::pair<std::string, std::string>> Screens(Game& game) {
    std::vector<std::pair<std::string, std::string>> out;
    auto look = [&](const std::string& path) { out.emplace_back(path, Shown(game, path)); };
    look("Canvas/TopBar");
    look("Canvas/WarTimer");
    look("Canvas/ETCCanvas/LoginReward");
    test::Press(game, "Canvas/ETCCanvas/LoginReward/Close");
    look("Canvas/HeroSlots");
    for (int i = 0; i < 3; ++i) look("Canvas/Base/Factory" + std::to_string(i));
    test::Press(game, "Canvas/BottomPanel/Tabs/Production");
    game.Frames(3);  // the buttons follow their quotes at the fixed steps of the open list
    for (int i = 0; i < 3; ++i) {
        look("Canvas/BottomPanel/Lists/Production/Content/BarrackItem" + std::to_string(i));
        look("Canvas/BottomPanel/Lists/Production/Content/FactoryItem" + std::to_string(i));
    }
    test::Press(game, "Canvas/BottomPanel/Tabs/War");
    game.Frames(3);
    for (int i = 0; i < 13; ++i) look("Canvas/BottomPanel/Lists/War/Content/ItemUpgrade" + std::to_string(i));
    look("Canvas/BottomPanel/Lists/War/Content/ItemUpgradeBarracks0");
    return out;
}

KeySet Keys(const PrefsStore& p) { return {p.Entries().begin(), p.Entries().end()}; }

// What the game holds that no screen above shows: the factories' builds and queues, the war's
// flag and the walkers on the base.
std::vector<int> Held(Game& game) {
    GameScene& s = game.scene();
    std::vector<int> out;
    for (const Factory* f : s.factories) {
        out.push_back(f->count);
        out.push_back(f->waiting);
    }
    for (const FactoryAdd* f : s.factoryAdds) out.push_back(f->count);
    out.push_back(s.war->warOver);
    out.push_back(s.movingArea->x);
    return out;
}

TEST(KeySet, ARunningGameThatLoadsAnotherSaveIsAFreshStartFromIt) {
    const int army = test::RecruitsToBeat(21, 1.2);  // a war of minutes, still running when loaded
    TempDir running, fresh;
    KeySet other, loaded;
    std::vector<std::pair<std::string, std::string>> seen;
    double now = 0.0, reward = 0.0;
    std::vector<int> held;
    {
        // A run of its own first: a new game with a barracks bought and a war on, so that
        // nothing of it may be left over.
        auto game = GameAt(running.path(), test::kTestClockStart);
        game->Frames(2);
        test::SkipTheOpening(*game);
        test::Press(*game, "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
        game->scene().main->EarnGold(1e7);
        test::Press(*game, "Canvas/BottomPanel/Lists/Production/Content/FactoryItem1/Buy");
        test::Press(*game, "Canvas/BottomPanel/Lists/Production/Content/Fold");
        test::Press(*game, "Canvas/Base/Factory1/Building/Order");
        ASSERT_EQ(game->scene().factories[1]->waiting, 1);
        game->Frames(600);
        test::Press(*game, "Canvas/BottomPanel/Tabs/Map");
        test::Press(*game, "Canvas/MapCanvas/Region0");
        test::Press(*game, "Canvas/RegionInfo/StartWar");
        ASSERT_TRUE(game->scene().war->Running());
        game->Frames(30);

        now = game->engine().clock().Now();
        other = PlayedSave(now, army);
        game->scene().slr->LoadKeySet(other);
        game->Frames(2);
        ASSERT_TRUE(game->scene().slr->Loaded());
        loaded = Keys(game->prefs());
        reward = game->scene().slr->douGold;
        held = Held(*game);
        seen = Screens(*game);
    }
    // The same key set opened by a start at the same moment (the popup stack is the process's:
    // one game at a time).
    Write(fresh.path(), other);
    auto start = GameAt(fresh.path(), now);
    // The running game's advert networks had their videos long before: the start's have them at once.
    for (AdNetwork* n : start->scene().adNetworks) n->tuning.loadDelay = 0.0;
    start->Frames(2);
    ASSERT_TRUE(start->scene().slr->Loaded());
    EXPECT_TRUE(start->scene().war->Running());
    const KeySet started = Keys(start->prefs());
    for (const auto& [name, value] : started) {
        const auto it = loaded.find(name);
        if (it == loaded.end())
            ADD_FAILURE() << name << " is missing after the load into the running game";
        else
            EXPECT_EQ(PrefsStore::ToText(it->second), PrefsStore::ToText(value)) << name;
    }
    for (const auto& [name, value] : loaded)
        if (!started.contains(name)) ADD_FAILURE() << name << " = " << PrefsStore::ToText(value) << " was left over";

    const auto shown = Screens(*start);
    ASSERT_EQ(seen.size(), shown.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FALSE(shown[i].second.empty()) << shown[i].first;
        EXPECT_EQ(seen[i].second, shown[i].second) << seen[i].first;
    }
    EXPECT_EQ(held, Held(*start));
    // The welcome back counted the ten hours away at the six-hour cap, in both.
    EXPECT_EQ(reward, start->scene().slr->douGold);
    EXPECT_GT(reward, 0.0);
}

TEST(KeySet, AnotherKeySetEndsThisGamesRunningBuffsAndSkillsWithTheirFactors) {
    TempDir dir;
    // Sgt. Boots in the first slot trains twice as fast while his skill acts.
    test::SavedGame(dir.path(), {{"storyCount", 11}, {"barrackItemCount0", 5}, {"heroLevel0", 1}, {"equipHeroCode0", 0},
                                 {"diamond", 100}, {"timeNow", test::kLoadSecond}});
    auto game = test::MakeGame(dir.path());
    game->Frames(2);
    GameScene& s = game->scene();
    HeroSkill& skill = *s.heroStore->heroSkill[0];
    Barracks& bar = *s.barracks[0];
    const float effect = bar.heroSkillEffect;
    skill.StartSkill();
    ASSERT_TRUE(skill.Active());
    ASSERT_TRUE(bar.trainingSpeed.Has("skill.hero0"));
    ASSERT_TRUE(s.premium[0]->Buy());
    game->Frames(2);
    ASSERT_TRUE(s.premium[0]->EffectApplied());
    ASSERT_LT(bar.heroSkillEffect, effect);

    // The same hero in the same slot in the other key set: his skill still ends, and the buff
    // the other game never bought is gone.
    KeySet other = Keys(game->prefs());
    other["premiumItemCount0"] = 0;
    s.slr->LoadKeySet(other);
    game->Frames(2);
    ASSERT_TRUE(s.slr->Loaded());
    EXPECT_FALSE(skill.Active());
    EXPECT_FALSE(s.premium[0]->EffectApplied());
    EXPECT_FALSE(bar.trainingSpeed.Has("skill.hero0"));
    EXPECT_FALSE(bar.trainingSpeed.Has("buff.training"));
    EXPECT_FLOAT_EQ(bar.heroSkillEffect, effect);
    EXPECT_EQ(s.heroStore->equipHero[0]->heroCode, 0);
}

TEST(CloudRecord, EveryDeclaredKeyHasOneOwnerAndTravelsByItsRule) {
    const int army = test::RecruitsToBeat(21, 1.2);
    TempDir from, to;
    Write(from.path(), PlayedSave(test::kTestClockStart, army));
    auto game = test::MakeGame(from.path());
    game->Frames(2);
    const PersistentRegistry& owners = game->scene().slr->owners;

    // One owner for every stored value the table declares.
    std::map<std::pair<const keys::Info*, int>, int> owned;
    for (const Persistent* owner : owners.Owners())
        for (const keys::Entry& e : owner->SavedKeys()) ++owned[{e.info, e.index}];
    for (const keys::Entry& e : keys::SaveOrder())
        EXPECT_EQ((owned[{e.info, e.index}]), 1) << e.info->Name(e.index < 0 ? 0 : e.index);

    const CloudRecord record = owners.WriteRecord(game->prefs());
    PrefsStore other(to.path());
    other.SetInt("LocalOffReward", 1);  // a setting of this device, which the record leaves alone
    const double later = test::kTestClockStart + 5000.5;
    owners.ReadRecord(record, other, later);
    const PrefsStore& p = game->prefs();
    for (const keys::Entry& e : keys::SaveOrder()) {
        const std::string name = e.info->Name(e.index < 0 ? 0 : e.index);
        switch (e.info->cloud) {
            case keys::Cloud::Carried:
                EXPECT_EQ(keys::ReadNumber(other, *e.info, e.index), keys::ReadNumber(p, *e.info, e.index)) << name;
                break;
            case keys::Cloud::Now: EXPECT_EQ(keys::ReadNumber(other, *e.info, e.index), test::kTestClockStart + 5000) << name;
                break;
            case keys::Cloud::Zero: EXPECT_EQ(keys::ReadNumber(other, *e.info, e.index), 0.0) << name; break;
            case keys::Cloud::Fresh: EXPECT_EQ(keys::ReadNumber(other, *e.info, e.index), e.info->fresh) << name; break;
            case keys::Cloud::Layout:
            case keys::Cloud::Left: EXPECT_EQ(other.HasKey(name), name == "LocalOffReward") << name; break;
        }
    }
    EXPECT_EQ(other.GetInt("LocalOffReward"), 1);
    EXPECT_EQ(keys::medal.Text(other), "7.25");
}

}  // namespace
}  // namespace idlefront
