// The cloud record: the writer and the reader hold to the record's token table, token by token
// (the table is spelled out here from the record's own description, not taken from the code),
// the older record of 643 tokens reads, records of no layout and records with a bad token leave
// the save as it was, and a loaded record comes into the running game with its timers at the
// present and its buffs and skills stopped.

#include "persistence/cloud_record.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/factor_set.h"
#include "common/number_format.h"
#include "common/persistent.h"
#include "core/main.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "persistence/cloud_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/prefs_store.h"
#include "test_support.h"
#include "upgrades/premium_item.h"

namespace idlefront {
namespace {

using test::TempDir;
using KeySet = std::map<std::string, PrefsStore::Value, std::less<>>;

// The current record, position by position: the stored name each token is written from and to.
std::vector<std::string> CurrentTable() {
    std::vector<std::string> t(1217);
    const auto n = [](const char* base, int i) { return std::string(base) + std::to_string(i); };
    for (int i = 0; i < 3; ++i) {
        t[7 * i] = n("barrackItemCount", i);
        t[7 * i + 1] = n("heroItemCode", i);
        t[7 * i + 2] = n("heroItemSoldOut", i);
        t[7 * i + 3] = n("factoryItemCount", i);
        t[7 * i + 4] = n("factoryItemLevel", i);
        t[7 * i + 5] = n("factoryWaiting", i);
        t[7 * i + 6] = n("FactoryAddCount", i);
    }
    for (int s = 0; s < 4; ++s) t[21 + s] = n("equipHeroCode", s);
    t[25] = "iubCount0";
    t[26] = "iubCount1";
    for (int i = 0; i <= 12; ++i) t[27 + i] = n("itemUpgradeCount", i);
    for (int i = 0; i <= 7; ++i) t[40 + i] = n("systemUpgradeCount", i);
    for (int i = 0; i <= 24; ++i) t[48 + i] = n("heroLevel", i);
    for (int m = 0; m <= 20; ++m) {
        t[73 + 2 * m] = n("soldierPop", m);
        t[74 + 2 * m] = n("popBefore", m);
    }
    for (int r = 0; r <= 215; ++r) t[115 + r] = n("independence", r);
    for (int k = 0; k <= 863; ++k) t[331 + k] = n("infrastructure", k);
    const char* tail[] = {"fourthCityIndependence",
                          "achieveEconomyCount",
                          "achieveContinentCount",
                          "achieveTrainingCount",
                          "achieveTraining",
                          "achievePromotionCount",
                          "achievePromotion",
                          "achieveFirstPromotionCount",
                          "achieveFirstPromotionFlag",
                          "renewalCount",
                          "achieveIndependenceCityCount",
                          "achieveIndependenceCity",
                          "adjustedAttackerRatio",
                          "warRegion",
                          "constantTimeValue",
                          "warOver",
                          "gold",
                          "medal",
                          "diamond",
                          "storyCount",
                          "facebook",
                          "space"};
    for (int i = 0; i < 22; ++i) t[1195 + i] = tail[i];
    return t;
}

// The older record of 643 tokens.
std::vector<std::string> OlderTable() {
    std::vector<std::string> t(643);
    const auto n = [](const char* base, int i) { return std::string(base) + std::to_string(i); };
    const char* shop[] = {"barrackItemCount", "heroItemCode",     "heroItemSoldOut",
                          "factoryItemCount", "factoryItemLevel", "factoryWaiting"};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 6; ++k) t[6 * i + k] = n(shop[k], i);
    for (int s = 0; s < 4; ++s) t[18 + s] = n("equipHeroCode", s);
    t[22] = "iubCount0";
    t[23] = "iubCount1";
    for (int i = 0; i <= 12; ++i) t[24 + i] = n("itemUpgradeCount", i);
    for (int i = 0; i <= 5; ++i) t[37 + i] = n("systemUpgradeCount", i);
    for (int i = 0; i <= 16; ++i) t[43 + i] = n("heroLevel", i);
    for (int m = 0; m <= 20; ++m) {
        t[60 + 2 * m] = n("soldierPop", m);
        t[61 + 2 * m] = n("popBefore", m);
    }
    for (int r = 0; r <= 103; ++r) t[102 + r] = n("independence", r);
    for (int k = 0; k <= 415; ++k) t[206 + k] = n("infrastructure", k);
    const std::vector<std::string> current = CurrentTable();
    for (int i = 0; i < 12; ++i) t[622 + i] = current[1195 + i];
    for (int i = 0; i < 4; ++i) t[634 + i] = current[1207 + i];
    t[638] = "gold";
    t[639] = "medal";
    t[640] = "diamond";
    t[641] = "storyCount";
    t[642] = "facebook";
    return t;
}

// A token for each position a game can hold as it stands (inside each key's range), different
// from its neighbours, so that two tokens changing places shows.
std::string TokenFor(const std::string& name, std::size_t position) {
    int index = -1;
    const keys::Info* info = keys::Lookup(name, &index);
    if (!info) return "0";
    if (name == "gold") return "1.23456789012346E+17";
    if (name == "medal") return "7.25";
    if (name == "adjustedAttackerRatio") return "1.234567";
    if (name == "constantTimeValue") return "0.0003125";
    if (name == "warOver") return "0";
    if (name.starts_with("equipHeroCode")) return std::to_string(3 + 2 * index);
    if (name.starts_with("heroItemCode")) return std::to_string(10 + index);
    const double least = std::isfinite(info->least) ? info->least : 0.0;
    const double most = std::isfinite(info->most) ? info->most : (info->type == keys::Type::Int ? 1.0e6 : 1.0);
    const bool flag = name.starts_with("independence") || name.starts_with("infrastructure") ||
                      name.starts_with("heroItemSoldOut") || name == "facebook" || name == "achieveFirstPromotionFlag";
    if (flag) return position % 3 == 0 ? "1" : "0";
    const auto span = static_cast<std::size_t>(most - least) + 1;
    return std::to_string(static_cast<long long>(least) + static_cast<long long>((position * 7 + 1) % span));
}

std::string Join(const std::vector<std::string>& tokens) {
    std::string line;
    for (const std::string& t : tokens) line += (line.empty() ? "" : " ") + t;
    return line;
}

std::vector<std::string> Tokens(const std::vector<std::string>& table) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < table.size(); ++i) out.push_back(TokenFor(table[i], i));
    return out;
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

// The save a record's tokens make: every token as its key's own type.
KeySet SaveOf(const std::vector<std::string>& table, const std::vector<std::string>& tokens) {
    KeySet s = {{"FirstGame", 1}, {"season2", 1}, {"timeNow", test::kLoadSecond - 60}};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const keys::Info* info = keys::Lookup(table[i]);
        if (info->type == keys::Type::Text)
            s[table[i]] = tokens[i];
        else if (info->type == keys::Type::Float)
            s[table[i]] = std::stof(tokens[i]);
        else
            s[table[i]] = std::stoi(tokens[i]);
    }
    return s;
}

TEST(CloudRecordTokens, TheWriterPutsEveryKeyAtItsTokenFromTheGamesValues) {
    TempDir dir;
    const std::vector<std::string> table = CurrentTable();
    std::vector<std::string> tokens = Tokens(table);
    tokens[1211] = "123456.5";
    Write(dir.path(), SaveOf(table, tokens));
    auto game = test::MakeGame(dir.path());
    game->Frames(3);
    ASSERT_TRUE(game->scene().slr->Loaded());
    game->scene().main->EarnGold(1000.0);
    const std::string record = game->scene().slr->CloudSave();
    EXPECT_EQ(record.find("  "), std::string::npos);
    EXPECT_NE(record.back(), ' ');
    const std::vector<std::string_view> written = cloud_record::Split(record);
    ASSERT_EQ(written.size(), 1217u);
    const PrefsStore& p = game->prefs();
    for (std::size_t i = 0; i < table.size(); ++i) {
        int index = -1;
        const keys::Info& info = *keys::Lookup(table[i], &index);
        if (table[i] == "gold") {
            EXPECT_EQ(written[i], FormatGeneral15(game->scene().main->gold));
            continue;
        }
        const std::string stored = info.type == keys::Type::Text ? keys::medal.Text(p)
                                   : info.type == keys::Type::Float
                                       ? fmt::format("{:.7g}", p.GetFloat(table[i]))
                                       : std::to_string(p.GetInt(table[i], static_cast<int>(info.missing)));
        EXPECT_EQ(written[i], stored) << "token " << i << " (" << table[i] << ")";
    }
    // What the table gave the game comes back in the record where the load kept it as it was.
    EXPECT_EQ(written[1212], "7.25");
    EXPECT_EQ(written[1207], "1.234567");
    EXPECT_EQ(written[1209], "0.0003125");
}

TEST(CloudRecordTokens, TheReaderWritesEveryTokenToItsKeyByTheKeysRule) {
    struct Case {
        const char* what;
        std::vector<std::string> table;
        std::size_t extra;  // tokens past the layout
    };
    for (const Case& c :
         {Case{"current", CurrentTable(), 0}, Case{"older", OlderTable(), 0}, Case{"longer", CurrentTable(), 83}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> tokens = Tokens(c.table);
        if (c.table.size() == 643) tokens[639] = "321";                   // medals were a whole number then
        for (std::size_t i = 0; i < c.extra; ++i) tokens.push_back("x");  // extra tokens are not read
        std::string why;
        const std::optional<cloud_record::Parsed> parsed = cloud_record::Parse(Join(tokens), why);
        ASSERT_TRUE(parsed) << why;
        EXPECT_EQ(parsed->older, c.table.size() == 643);
        EXPECT_EQ(parsed->exact, tokens.size() == 1217);

        TempDir from, to;
        auto game = test::MakeGame(from.path());
        game->Frames(2);
        PrefsStore other(to.path());
        other.SetInt("space", 2);
        const double now = test::kTestClockStart + 5000.75;
        game->scene().slr->owners.ReadRecord(parsed->values, other, now);
        for (std::size_t i = 0; i < c.table.size(); ++i) {
            const keys::Info& info = *keys::Lookup(c.table[i]);
            const double want = std::stod(tokens[i]);
            EXPECT_EQ(keys::ReadNumber(other, info,
                                       [&] {
                                           int index = -1;
                                           keys::Lookup(c.table[i], &index);
                                           return index;
                                       }()),
                      info.type == keys::Type::Float ? static_cast<double>(static_cast<float>(want)) : want)
                << "token " << i << " (" << c.table[i] << ")";
        }
        for (const char* timer : {"timeNow", "startBattleTime", "renewalStartTime", "factoryStartTrainingTime0",
                                  "factoryStartTrainingTime2"})
            EXPECT_EQ(other.GetInt(timer), test::kTestClockStart + 5000) << timer;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(other.GetInt("premiumItemCount" + std::to_string(i), -1), 0);
            EXPECT_EQ(other.GetInt("premiumItemStartBuffTime" + std::to_string(i), -1), 0);
        }
        if (c.table.size() == 643) {
            // What the older game did not have is none of it; the world stage is left alone.
            for (const char* none :
                 {"FactoryAddCount0", "FactoryAddCount2", "systemUpgradeCount6", "systemUpgradeCount7", "heroLevel17",
                  "heroLevel24", "independence104", "independence215", "infrastructure416", "infrastructure863"})
                EXPECT_EQ(other.GetInt(none, -1), 0) << none;
            EXPECT_EQ(other.GetInt("space"), 2);
        }
    }
}

TEST(CloudRecordTokens, ARecordOfNoLayoutOrWithABadTokenChangesNothing) {
    const std::vector<std::string> good = Tokens(CurrentTable());
    struct Case {
        const char* what;
        std::string record;
    };
    std::vector<Case> cases;
    cases.push_back({"1216 tokens", Join(std::vector<std::string>(good.begin(), good.end() - 1))});
    cases.push_back({"642 tokens", Join(std::vector<std::string>(good.begin(), good.begin() + 642))});
    cases.push_back({"empty", ""});
    auto bad = [&](std::size_t at, const std::string& token) {
        std::vector<std::string> t = good;
        t[at] = token;
        return Join(t);
    };
    cases.push_back({"a level in words", bad(0, "seven")});
    cases.push_back({"a flag that is a fraction", bad(200, "0.5")});
    cases.push_back({"gold with a comma", bad(1211, "1,5")});
    cases.push_back({"gold that is no number", bad(1211, "nan")});
    cases.push_back({"an empty token", bad(700, "")});
    cases.push_back({"a level past 32 bits", bad(27, "4294967296")});
    cases.push_back({"a war value with a sign in front", bad(1207, "+1.5")});
    cases.push_back({"the world stage last and bad", bad(1216, "2x")});

    TempDir dir;
    auto game = test::MakeGame(dir.path());
    game->Frames(3);
    test::SkipTheOpening(*game);
    game->scene().main->EarnGold(5000.0);
    game->Frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(cloud_record::Parse(c.record, why));
        EXPECT_FALSE(why.empty());
        const KeySet before = game->prefs().Entries();
        game->scene().cloud->CloudLoad(c.record);
        EXPECT_EQ(game->scene().cloud->Status(), "Load Fail");
        EXPECT_EQ(game->prefs().Entries(), before);
    }
}

TEST(CloudRecordTokens, ALoadedRecordComesIntoTheRunningGameWithItsTimersAtThePresent) {
    TempDir dir;
    auto game = test::MakeGame(dir.path());
    game->Frames(3);
    test::SkipTheOpening(*game);
    GameScene& s = game->scene();
    // A buff and a hero's skill of this game run when the other game comes in.
    s.main->EarnDiamond(100);
    ASSERT_TRUE(s.premium[1]->Buy());
    game->Frames(2);
    ASSERT_TRUE(s.premium[1]->EffectApplied());
    ASSERT_TRUE(s.main->incomeFactors.Has("buff.income"));

    const std::vector<std::string> table = CurrentTable();
    std::vector<std::string> tokens = Tokens(table);
    const std::string record = Join(tokens);
    s.cloud->CloudLoad(record);
    EXPECT_EQ(s.cloud->Status(), "Load Success");
    game->Frames(3);
    ASSERT_TRUE(s.slr->Loaded());
    const PrefsStore& p = game->prefs();
    const int now = static_cast<int>(game->engine().clock().Now());
    EXPECT_NEAR(p.GetInt("startBattleTime"), now, 1);
    EXPECT_NEAR(p.GetInt("renewalStartTime"), now, 1);
    EXPECT_NEAR(p.GetInt("timeNow"), now, 1);
    EXPECT_EQ(p.GetInt("season2"), 1);
    EXPECT_EQ(keys::medal.Text(p), "7.25");
    EXPECT_EQ(keys::gold.Text(p).substr(0, 6), "1.2345");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.GetInt("premiumItemCount" + std::to_string(i), -1), 0);
    // The buff of the game that was replaced is gone, and its factor with it.
    EXPECT_FALSE(s.premium[1]->EffectApplied());
    EXPECT_FALSE(s.main->incomeFactors.Has("buff.income"));
    EXPECT_EQ(s.main->diamond, std::stoi(tokens[1213]));
}

TEST(CloudRecordTokens, AnOlderRecordLoadsWithItsMedalsAsAWholeNumberAndIsMigrated) {
    TempDir dir;
    auto game = test::MakeGame(dir.path());
    game->Frames(3);
    const std::vector<std::string> table = OlderTable();
    std::vector<std::string> tokens = Tokens(table);
    tokens[639] = "321";
    game->scene().cloud->CloudLoad(Join(tokens));
    EXPECT_EQ(game->scene().cloud->Status(), "Load Success");
    game->Frames(3);
    ASSERT_TRUE(game->scene().slr->Loaded());
    const PrefsStore& p = game->prefs();
    // The load's migration made the medals text and the layout current.
    EXPECT_EQ(keys::medal.Text(p), "321");
    EXPECT_EQ(p.GetInt("season2"), 1);
    EXPECT_EQ(p.GetInt("FactoryAddCount1", -1), 0);
    EXPECT_EQ(p.GetInt("heroLevel20", -1), 0);
}

TEST(CloudRecordTokens, RandomAndMutatedRecordsNeverCrashTheReader) {
    TempDir dir;
    auto game = test::MakeGame(dir.path());
    game->Frames(3);
    const std::vector<std::string> good = Tokens(CurrentTable());
    std::mt19937 rng(2027);
    const std::string alphabet = "0123456789 .-+eE,x\t\n";
    int loaded = 0;
    for (int round = 0; round < 60; ++round) {
        std::string record;
        if (round % 3 == 0) {
            const std::size_t length = rng() % 4000;
            for (std::size_t i = 0; i < length; ++i) record += alphabet[rng() % alphabet.size()];
        } else {
            std::vector<std::string> t = good;
            if (round % 3 == 2) t.resize(rng() % 2 ? 643 : 1217 + rng() % 50, "1");
            for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k) {
                std::string& tok = t[rng() % t.size()];
                switch (rng() % 4) {
                    case 0:
                        tok = std::to_string(static_cast<int>(rng()));
                        break;
                    case 1:
                        tok += alphabet[rng() % alphabet.size()];
                        break;
                    case 2:
                        tok.clear();
                        break;
                    default:
                        tok = "1e308";
                        break;
                }
            }
            record = Join(t);
        }
        game->scene().cloud->CloudLoad(record);
        const std::string status = game->scene().cloud->Status();
        EXPECT_TRUE(status == "Load Fail" || status == "Load Success") << status;
        if (status == "Load Success") ++loaded;
        game->Frames(2);
    }
    EXPECT_TRUE(game->scene().slr->Loaded() || loaded > 0);
}

}  // namespace
}  // namespace idlefront
