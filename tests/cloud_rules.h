#pragma once
// What a game loaded from a cloud record (the server's, or a text pasted into the options) holds
// against the save the record was made from, key by key as its cloud column says.

#include <gtest/gtest.h>

#include <string>

#include "common/save_keys.h"
#include "platform/prefs_store.h"

namespace idlefront::test {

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
