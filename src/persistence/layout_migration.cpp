#include "persistence/layout_migration.h"

#include <string>
#include <variant>

#include "common/save_keys.h"
#include "platform/prefs_store.h"

namespace idlefront {

namespace {

// The older layout numbered its heroes from the other end.
constexpr int kOlderHeroFlip = 18;
// The polar regions: winning all of them opens the polar stage.
constexpr int kFirstPolarRegion = 96;
constexpr int kLastPolarRegion = 103;

void MigrateMedal(PrefsStore& prefs) {
    const PrefsStore::Value* stored = prefs.Find(keys::medal.info.name);
    // Only an integer medal is of the older layout. A medal already kept as text (a save that
    // lost only its layout flag) stays as it is: reading it as an integer would wipe it.
    if (stored && !std::holds_alternative<std::int32_t>(*stored)) return;
    const std::int32_t medals = stored ? std::get<std::int32_t>(*stored) : 0;
    prefs.DeleteKey(keys::medal.info.name);
    keys::medal.Set(prefs, static_cast<double>(medals));
}

void MigrateHeroCodes(PrefsStore& prefs) {
    for (int i = 0; i < keys::heroItemCode.info.count; ++i) {
        int code = kOlderHeroFlip - keys::heroItemCode.Get(prefs, i);
        if (!IsHeroCode(code)) code = -1;
        keys::heroItemCode.Set(prefs, i, code);
    }
    for (int i = 0; i < keys::equipHeroCode.info.count; ++i) {
        // The older layout wrote 0 for an empty slot, and a missing slot is empty too.
        const std::int32_t stored = prefs.GetInt(keys::equipHeroCode.info.Name(i), 0);
        int code = stored == 0 ? -1 : kOlderHeroFlip - stored;
        if (!IsHeroCode(code)) code = -1;
        keys::equipHeroCode.Set(prefs, i, code);
    }
}

void MigrateItemUpgrades(PrefsStore& prefs) {
    // Items 7 to 9 and 10 to 12 were the second and third parts of items 0 to 2.
    for (int i = 0; i < 3; ++i) {
        const int sum = keys::itemUpgradeCount.Get(prefs, i) + keys::itemUpgradeCount.Get(prefs, i + 7) +
                        keys::itemUpgradeCount.Get(prefs, i + 10);
        keys::itemUpgradeCount.Set(prefs, i, sum);
    }
    for (int i = 7; i < keys::itemUpgradeCount.info.count; ++i) keys::itemUpgradeCount.Set(prefs, i, 0);
}

void MigrateWorldStage(PrefsStore& prefs) {
    for (int r = kFirstPolarRegion; r <= kLastPolarRegion; ++r)
        if (!keys::independence.Get(prefs, r)) return;
    keys::space.Set(prefs, 1);
}

}  // namespace

bool IsOlderLayout(const PrefsStore& prefs) { return keys::season2.Get(prefs) == 0; }

void MigrateOlderLayout(PrefsStore& prefs) {
    MigrateMedal(prefs);
    MigrateHeroCodes(prefs);
    MigrateItemUpgrades(prefs);
    MigrateWorldStage(prefs);
    keys::season2.Set(prefs, 1);
}

}  // namespace idlefront
