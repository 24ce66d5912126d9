#pragma once
// What a game loaded from a cloud record (the server's, or a text pasted into the options) holds
// against the save the record was made from, key by key as its cloud column says.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/save_keys.h"
#include "platform/prefs_store.h"
#include "test_support.h"

namespace idlefront::test {

// A game well into its run, saved before, with a buff running that a load must stop: the game the
// cloud and the pasted text carry from one folder to another.
inline void PlayedGame(const std::filesystem::path& dir) {
    SavedGame(dir, {{"storyCount", 11},
                    {"diamond", 42},
                    {"barrackItemCount0", 7},
                    {"soldierPop0", 900},
                    {"soldierPop3", 500},
                    {"itemUpgradeCount2", 9},
                    {"iubCount0", 40},
                    {"systemUpgradeCount3", 4},
                    {"heroLevel3", 5},
                    {"independence0", 1},
                    {"independence1", 1},
                    {"infrastructure2", 1},
                    {"renewalCount", 2},
                    {"achieveTrainingCount", 2},
                    {"timeNow", kLoadSecond - 30}});
    PrefsStore p(dir);
    p.SetString("gold", "123456.5");
    p.SetString("medal", "7.25");
    p.SetInt("premiumItemCount1", 1);
    p.SetInt("premiumItemStartBuffTime1", kLoadSecond - 10);
    p.Flush();
}


inline void ExpectLoadedByTheCloudRules(const PrefsStore& loaded, const PrefsStore& madeFrom, double now) {
    for (const keys::Entry& e : keys::SaveOrder()) {
        const std::string name = e.info->Name(e.index < 0 ? 0 : e.index);
        const double got = keys::ReadNumber(loaded, *e.info, e.index);
        switch (e.info->cloud) {
            case keys::Cloud::Carried:
                // The income keeps paying gold after the load; everything else is as it was saved.
                if (name != "gold") {
                    EXPECT_EQ(got, keys::ReadNumber(madeFrom, *e.info, e.index)) << name;
                }
                break;
            case keys::Cloud::Now: EXPECT_NEAR(got, now, 2.0) << name; break;
            case keys::Cloud::Zero: EXPECT_EQ(got, 0.0) << name; break;
            case keys::Cloud::Fresh: EXPECT_EQ(got, e.info->fresh) << name; break;
            case keys::Cloud::Layout: EXPECT_EQ(got, 1.0) << name; break;
            case keys::Cloud::Left: break;
        }
    }
}

}  // namespace idlefront::test
