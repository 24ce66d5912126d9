#pragma once
// The advert networks' settings, authored in content/balance/adverts.json: the ids of the two
// networks' videos, how fast each network loads and how often it fails,
// and the length of the game's own clip.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/rewarded_video.h"

namespace idlefront {

struct AdvertSettings {
    std::string appId;   // the first network's app
    std::string unitId;  // and its rewarded unit
    AdNetworkTuning first;
    std::array<std::string, 4> placements;  // the second network's, by video kind
    AdNetworkTuning second;
    double clipSeconds = 15.0;
};

// Throws std::runtime_error naming the file and the field on anything missing or out of range.
AdvertSettings LoadAdvertSettings(const std::filesystem::path& contentDir);

// "FIRST,SECOND" of the command line: two numbers from `lo` to `hi`; nothing for anything else.
std::optional<std::array<double, 2>> ParseNetworkPair(const std::string& text, double lo, double hi);

}  // namespace idlefront
