#pragma once
// The premium buffs' balance, authored in content/balance/premium.json: for each of the three
// buffs the seconds of a paid unit, the seconds of a free unit and the diamonds of a paid unit.
// Read once when the scene is built; a missing or malformed value stops the start with a
// message naming the file and the field.

#include <array>
#include <filesystem>

namespace idlefront {

inline constexpr int kPremiumBuffs = 3;

struct PremiumLine {
    double buffTime = 0.0;      // seconds of one paid unit
    double buffFreeTime = 0.0;  // seconds of one free unit
    int cost = 0;               // diamonds of one paid unit
};

struct PremiumBalance {
    std::array<PremiumLine, kPremiumBuffs> buffs;
};

// Throws std::runtime_error naming the file and the field on anything missing or malformed.
PremiumBalance LoadPremiumBalance(const std::filesystem::path& contentDir);

}  // namespace idlefront
