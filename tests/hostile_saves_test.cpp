// Saves edited by hand or damaged on the way, played by the real program: none may crash it or
// hang it, every value it cannot use as it stands is reported with its key, and the save it
// leaves behind holds only values the game can use.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/game.h"
#include "common/save_keys.h"
#include "platform/prefs_store.h"
#include "run_game.h"
#include "store_support.h"
#include "test_support.h"

namespace idlefront {
namespace {

using test::TempDir;
using Value = PrefsStore::Value;

// The two ends of the 32-bit integer range, so the most extreme whole numbers that SetInt can be
// handed by a row of the table.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// One damaged save. The keys are written over those of Played(), so a key named in both ends up
// with the row's value. An empty reported list demands no message, but it does not demand silence
// either: the test only looks for the keys that are listed.
struct Hostile {
    const char* what;
    std::vector<std::pair<std::string, Value>> keys;
    std::vector<std::string> reported;  // keys the run must name on standard error
};

// A played game to damage: the first barracks, a factory, a region, some gold.
std::vector<std::pair<std::string, Value>> Played() {
    // The type of each literal picks the type in the store: 5 goes in as an integer, while "1500"
    // goes in as text. The cast keeps timeNow an integer of the 32 bits that Value can hold.
    return {
        {"FirstGame", 1},         {"season2", 1},       {"barrackItemCount0", 5},
        {"factoryItemCount0", 1}, {"independence0", 1}, {"gold", "1500"},
        {"diamond", 20},          {"soldierPop0", 40},  {"timeNow", static_cast<std::int32_t>(test::kTestClockStart)}};
}

// Each row changes as little as it can, so a failure points to one cause. Some rows add a sound
// key that sets the scene, such as warOver 1 beside warRegion -5, and then only the odd key has to
// be reported. The type of a literal matters as much as its value: barrackItemCount2 is damaged by
// being the text "30", not by the number.
const std::vector<Hostile>& Table() {
    // Built on the first call and kept until the program ends, which is what makes it valid to
    // return a reference.
    static const std::vector<Hostile> table = {
        {"a weapon level far below the table", {{"factoryItemLevel0", kMin}}, {"factoryItemLevel0"}},
        {"an endless queue started before time began",
         {{"factoryWaiting0", kMax}, {"factoryStartTrainingTime0", kMin}},
         {"factoryWaiting0"}},
        {"a weapon level a little below", {{"factoryItemLevel0", -5}}, {"factoryItemLevel0"}},
        {"a weapon level past the top", {{"factoryItemLevel0", 3}}, {"factoryItemLevel0"}},
        {"a queue of seven", {{"factoryWaiting0", 7}}, {"factoryWaiting0"}},
        {"a queue below nothing", {{"factoryWaiting0", -1}}, {"factoryWaiting0"}},
        {"a factory built twice", {{"factoryItemCount1", 2}}, {"factoryItemCount1"}},
        {"a factory built minus once", {{"factoryItemCount2", kMin}}, {"factoryItemCount2"}},
        {"a barracks below level 0", {{"barrackItemCount0", -1}}, {"barrackItemCount0"}},
        {"a barracks past its top level", {{"barrackItemCount1", kMax}}, {"barrackItemCount1"}},
        {"a barracks level as a text", {{"barrackItemCount2", "30"}}, {"barrackItemCount2"}},
        {"a war upgrade below 0", {{"itemUpgradeCount3", -7}}, {"itemUpgradeCount3"}},
        {"a war upgrade past its top", {{"itemUpgradeCount12", kMax}}, {"itemUpgradeCount12"}},
        {"a barracks upgrade below 0", {{"iubCount0", -1}}, {"iubCount0"}},
        {"a barracks upgrade past its top", {{"iubCount1", kMax}}, {"iubCount1"}},
        {"a medal upgrade below 0", {{"systemUpgradeCount0", -3}}, {"systemUpgradeCount0"}},
        {"a medal upgrade past its top", {{"systemUpgradeCount6", kMax}}, {"systemUpgradeCount6"}},
        {"additional factories below 0", {{"FactoryAddCount0", -1}, {"space", 1}}, {"FactoryAddCount0"}},
        {"additional factories past the top", {{"FactoryAddCount0", kMax}, {"space", 1}}, {"FactoryAddCount0"}},
        {"an army below nothing", {{"soldierPop0", -2147483646}}, {"soldierPop0"}},
        {"a full weapon slot", {{"soldierPop20", kMax}, {"soldierPop14", kMax}}, {}},
        {"a sent army below nothing", {{"popBefore3", -9}, {"warOver", 1}}, {"popBefore3"}},
        {"a war in a region before the first", {{"warOver", 1}, {"warRegion", -5}}, {"warRegion"}},
        {"a war in a region past the last", {{"warOver", 1}, {"warRegion", kMax}}, {"warRegion"}},
        {"a war flag of 7", {{"warOver", 7}}, {"warOver"}},
        {"a war that began in the future", {{"warOver", 1}, {"startBattleTime", kMax}}, {}},
        {"a war without its ratio", {{"warOver", 1}, {"adjustedAttackerRatio", "x"}}, {"adjustedAttackerRatio"}},
        {"a war with a rate of a whole 0", {{"warOver", 1}, {"constantTimeValue", 0}}, {"constantTimeValue"}},
        {"a stage before the first", {{"space", -1}}, {"space"}},
        {"a stage past space", {{"space", 99}}, {"space"}},
        {"a debt of gold", {{"gold", "-1E+300"}}, {"gold"}},
        {"gold that is no number", {{"gold", "abc"}}, {"gold"}},
        {"gold as a whole number", {{"gold", 500}}, {"gold"}},
        {"medals that are not a number", {{"medal", "nan"}}, {"medal"}},
        {"medals as a decimal", {{"medal", 2.5f}}, {"medal"}},
        {"diamonds as a text", {{"diamond", "12"}}, {"diamond"}},
        {"diamonds as a decimal", {{"diamond", 3.5f}}, {"diamond"}},
        {"a diamond debt", {{"diamond", -50}}, {"diamond"}},
        {"a shop hero past the last code", {{"heroItemCode0", 30}}, {}},
        {"an equipped hero far below", {{"equipHeroCode2", -999}}, {}},
        {"a hero level below 0", {{"heroLevel5", -1}}, {"heroLevel5"}},
        {"a story before its start", {{"storyCount", -3}}, {"storyCount"}},
        {"a region freed by a word", {{"independence5", "yes"}}, {"independence5"}},
        {"an infrastructure item as a decimal", {{"infrastructure10", 1.0f}}, {"infrastructure10"}},
        {"a last frame long before", {{"timeNow", kMin}}, {}},
        {"a last frame in the future", {{"timeNow", kMax}}, {}},
        {"renewals below 0", {{"renewalCount", -4}}, {"renewalCount"}},
        {"a premium buff state below 0", {{"premiumItemCount1", -2}}, {"premiumItemCount1"}},
        {"a premium buff begun at the end of time", {{"premiumItemCount0", 3}, {"premiumItemStartBuffTime0", kMax}}, {}},
        {"a premium buff begun before time", {{"premiumItemCount2", kMax}, {"premiumItemStartBuffTime2", kMin}}, {}},
        {"a hero level past the top", {{"heroLevel3", 99}}, {"heroLevel3"}},
        {"renewals past three", {{"renewalCount", 50}}, {"renewalCount"}},
        {"one hero in two slots", {{"heroLevel2", 4}, {"equipHeroCode0", 2}, {"equipHeroCode1", 2}}, {}},
        {"an achievement step past its ladder", {{"achieveTrainingCount", 99}}, {"achieveTrainingCount"}},
        {"a training tally below nothing", {{"achieveTraining", kMin}}, {"achieveTraining"}},
        {"a continent step past the last", {{"achieveContinentCount", kMax}}, {"achieveContinentCount"}},
        {"a story past its end", {{"storyCount", kMax}}, {}},
        {"every count at the bottom at once",
         {{"barrackItemCount0", kMin}, {"factoryItemLevel1", kMin}, {"soldierPop4", kMin}, {"diamond", kMin}},
         {"barrackItemCount0", "factoryItemLevel1", "soldierPop4", "diamond"}},
    };
    return table;
}

// Stores the value under the type it holds, with no conversion, because the wrong-type rows depend
// on that: "12" for diamond must reach the store as text. A variant holds one alternative at a
// time, so at most one of the three branches writes. A new alternative in Value would need a
// branch here, or its rows would silently write nothing.
void Write(PrefsStore& p, const std::string& key, const Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) p.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&v)) p.SetFloat(key, *f);
    if (const auto* t = std::get_if<std::string>(&v)) p.SetString(key, *t);
}

// Each row goes through the same path: build the save, close it, let the real program play it as a
// run of its own, then open the store again and judge what was left on disk. The checks inside the
// loop are EXPECT or ADD_FAILURE, so one bad row does not hide the rows after it.
TEST(HostileSaves, NoneCrashesEverySubstitutionIsReportedAndTheSaveLeftIsSound) {
    for (const Hostile& h : Table()) {
        // A fresh directory for each row, so neither the damage nor the repairs of one row reach
        // the next.
        TempDir dir;
        const auto save = dir.path() / "save";
        std::filesystem::create_directories(save);
        {
            // The inner block destroys this store before the game starts, so the test holds no
            // open handle on the save while the program uses it.
            PrefsStore p(save);
            for (const auto& [k, v] : Played()) Write(p, k, v);
            // Must come after the Played() loop, since the later write wins: barrackItemCount0 is
            // 5 first and then becomes -1 in the row that damages it.
            for (const auto& [k, v] : h.keys) Write(p, k, v);
            p.Flush();
        }
        // Kept beside the save directory, not inside it, so the save holds nothing but what the
        // store and the game put there.
        const auto script = dir.path() / "play.txt";
        // A start (with the catch-up of the time since the save's last frame), an hour away (the
        // catch-up reads the factories and the war again) and a minute of play.
        std::ofstream(script) << "frames 5\naway 3600\nwait 60\nquit\n";
        // The script is complete on disk by now, because the temporary stream that wrote it was
        // closed at the end of its statement.
        const test::Result run = test::RunGame(
            dir, {"--headless", "--data-dir", save.string(), "--script", script.string(), "--lang", "en"});
        EXPECT_EQ(run.code, 0) << h.what << "\n" << run.err;
        // The key is searched for with its quotes, so a longer key cannot stand in for a shorter
        // one: a message about "itemUpgradeCount12" would not count as one about
        // "itemUpgradeCount1".
        for (const std::string& key : h.reported)
            EXPECT_NE(run.err.find("\"" + key + "\""), std::string::npos) << h.what << ": " << key << " not reported\n"
                                                                          << run.err;
        // Check lists the values that would still have to be replaced, so a sound save gives an
        // empty list and each entry becomes a failure of its own.
        PrefsStore after(save);
        for (const keys::Fix& f : keys::Check(after)) ADD_FAILURE() << h.what << ": the save left " << f.Line();
        EXPECT_EQ(keys::FirstGame.Get(after), 1) << h.what;
        // Asked apart from Check, so it does not lean on the same rules: some rows start this
        // level at -1 or at the lowest integer.
        EXPECT_GE(keys::barrackItemCount.Get(after, 0), 0) << h.what;
    }
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

// An absence beyond any clock reads as the most minutes there are, not as a negative.
TEST(HostileSaves, AnAbsenceOfAgesSaysTheMostMinutes) {
    // This test drives a game object inside the test process instead of running the program,
    // because it has to move the clock and read a label.
    TempDir dir;
    test::SavedGame(dir.path(), {{"barrackItemCount0", 1}, {"timeNow", static_cast<int>(test::kTestClockStart)}});
    auto game = test::MakeGame(dir.path());
    game->Frames(2);
    // The clock is advanced between Pause and Resume so that the jump counts as time away and not
    // as one enormous frame.
    game->engine().Pause();
    // Still a finite double, whose limit is about 1.8e308. Even divided by 60 it is far beyond the
    // 9.2e18 or so that a signed 64-bit integer can hold, so a plain conversion to whole minutes
    // would have no defined result.
    game->engine().clock().Advance(1e308);
    game->engine().Resume();
    game->Frames(2);
    const std::string away = game->engine().Find("Canvas/ETCCanvas/LoginReward/Away")->text->content;
    // The expected ceiling is 9e18, a round number just under the largest signed 64-bit value,
    // 9223372036854775807.
    EXPECT_NE(away.find("9000000000000000000"), std::string::npos) << away;
    // Looks for a hyphen anywhere in the label, so a wording that contained one would fail here
    // too.
    EXPECT_EQ(away.find('-'), std::string::npos) << away;
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

// Returns the copies in whatever order the directory gives them, so callers check that there is
// exactly one before they use the first.
std::vector<std::filesystem::path> CopiesIn(const std::filesystem::path& dir, const std::string& word) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // SQLite may keep -wal and -shm files next to a database. They belong to a copy and are
        // not copies themselves; counting them could turn one copy into three.
        if (name.starts_with("prefs.sqlite." + word + "-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(e.path());
    }
    return found;
}

// Runs a short session without an absence. The script is written anew on each call, so the same
// directory can be played more than once.
test::Result Play(const TempDir& dir, const std::filesystem::path& save) {
    const auto script = dir.path() / "play.txt";
    std::ofstream(script) << "frames 5\nwait 5\nquit\n";
    return test::RunGame(dir, {"--headless", "--data-dir", save.string(), "--script", script.string(), "--lang", "en"});
}

// A damaged start-up flag never starts a new game over a played one.
TEST(HostileSaves, AGameInProgressIsLoadedWhateverItsFirstGameFlagSays) {
    // nullopt stands for no key at all. The last case holds the right digit under the wrong type,
    // so it is the type alone that makes it unusable.
    const std::vector<std::pair<const char*, std::optional<Value>>> flags = {
        {"missing", std::nullopt}, {"2", Value{2}}, {"0", Value{0}}, {"a text", Value{std::string("1")}}};
    for (const auto& [what, flag] : flags) {
        TempDir dir;
        const auto save = dir.path() / "save";
        std::filesystem::create_directories(save);
        {
            PrefsStore p(save);
            for (const auto& [k, v] : Played()) Write(p, k, v);
            // Differs from the 5 that Played() writes, which makes it a marker: finding 30 after
            // the run shows that this very game was carried on.
            p.SetInt("barrackItemCount0", 30);
            // Played() has already written a sound flag, so it has to go first, or the missing
            // case would test an ordinary save.
            p.DeleteKey("FirstGame");
            if (flag) Write(p, "FirstGame", *flag);
            p.Flush();
        }
        const test::Result run = Play(dir, save);
        EXPECT_EQ(run.code, 0) << what << run.err;
        EXPECT_NE(run.err.find("\"FirstGame\""), std::string::npos) << what << run.err;
        PrefsStore after(save);
        EXPECT_EQ(keys::barrackItemCount.Get(after, 0), 30) << what;
        EXPECT_TRUE(keys::independence.Get(after, 0)) << what;
        EXPECT_EQ(keys::FirstGame.Get(after), 1) << what;
    }
}

// A new game over a store that holds no game keeps what was there aside first; a save whose
// values had to be replaced is kept aside as it was, once.
TEST(HostileSaves, NothingIsWrittenOverWithoutACopyKeptAside) {
    {
        TempDir dir;
        const auto save = dir.path() / "save";
        std::filesystem::create_directories(save);
        {
            PrefsStore p(save);
            // The store is not empty, yet nothing in it belongs to a game, so the program starts a
            // new one over it.
            p.SetString("notes", "not a game");
            p.Flush();
        }
        const test::Result run = Play(dir, save);
        EXPECT_EQ(run.code, 0) << run.err;
        const auto copies = CopiesIn(save, "replaced");
        // ASSERT, because the next lines index the first copy. A failure here leaves the whole
        // test, so the second block would not run.
        ASSERT_EQ(copies.size(), 1u) << run.err;
        EXPECT_NE(run.err.find(copies[0].string()), std::string::npos) << run.err;
        EXPECT_EQ(test::FileRows(copies[0])["notes"], "not a game");
        PrefsStore after(save);
        // The foreign key now lives only in the copy; the new game's store starts without it.
        EXPECT_FALSE(after.HasKey("notes"));
        EXPECT_EQ(keys::FirstGame.Get(after), 1);
    }
    {
        TempDir dir;
        const auto save = dir.path() / "save";
        std::filesystem::create_directories(save);
        {
            PrefsStore p(save);
            for (const auto& [k, v] : Played()) Write(p, k, v);
            p.SetInt("factoryItemLevel0", -5);
            p.Flush();
        }
        EXPECT_EQ(Play(dir, save).code, 0);
        // Plays the save that the first run has already repaired, so a second copy would mean that
        // sound values were taken for damaged ones.
        EXPECT_EQ(Play(dir, save).code, 0);  // a sound save needs no second copy
        const auto copies = CopiesIn(save, "repaired");
        ASSERT_EQ(copies.size(), 1u);
        // The copy must hold the value from before the repair. FileRows gives values as text,
        // hence "-5" for what was stored as an integer.
        EXPECT_EQ(test::FileRows(copies[0])["factoryItemLevel0"], "-5");
        // In the live save the -5 has become 0, while the copy above still shows the original.
        EXPECT_EQ(keys::factoryItemLevel.Get(PrefsStore(save), 0), 0);
    }
}

}  // namespace
}  // namespace idlefront
