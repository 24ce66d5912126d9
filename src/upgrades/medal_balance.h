#pragma once
// The medal upgrades' balance, authored in content/balance/medal_upgrades.json: for each of the
// eight items its top level, the medals each level costs and the effect at every level. Read
// once when the scene is built; a missing or malformed value stops the start with a message
// naming the file and the field.

#include <array>
#include <filesystem>
#include <vector>

#include "upgrades/system_upgrade.h"

namespace idlefront {

struct MedalUpgradeLine {
    int maxCount = 0;
    std::vector<double> cost;   // medals for levels 1 .. maxCount, by the level held before
    std::vector<float> effect;  // the effect at levels 0 .. maxCount: 1 at level 0, then growing
};

struct MedalBalance {
    std::array<MedalUpgradeLine, kSystemUpgrades> items;
};

// Throws std::runtime_error naming the file and the field on anything missing or malformed.
MedalBalance LoadMedalBalance(const std::filesystem::path& contentDir);

}  // namespace idlefront
