#pragma once
// Saves of the older layout (no "season2", or 0) are brought to the current layout in one go,
// before any load step reads them: the medal becomes text, the hero codes count the other way
// round, an empty equipment slot is −1 instead of 0, the three item upgrades that were split
// in three are one again, and a world whose polar regions are all won opens the polar stage.
// The layout flag is set in the same breath, so the next frame's flush writes the migrated keys
// and the flag in one transaction and no retry, restart or crash can migrate a save twice.

namespace idlefront {

class PrefsStore;

// True when the save is of the older layout (and so needs MigrateOlderLayout).
bool IsOlderLayout(const PrefsStore& prefs);
void MigrateOlderLayout(PrefsStore& prefs);

// Hero codes are 0 to 24, −1 for none; anything else is read as none.
inline constexpr int kLastHeroCode = 24;
inline bool IsHeroCode(int code) { return code >= -1 && code <= kLastHeroCode; }

}  // namespace idlefront
