#pragma once
// The world: 216 regions in 62 countries on 14 continents.

#include <string>
#include <vector>

#include "platform/component.h"

namespace idlefront {

inline constexpr int kRegionCount = 216;
inline constexpr int kCountryCount = 62;
inline constexpr int kInfrastructurePerRegion = 4;

struct Region {
    std::string regionName;
    double economy = 0.0;
    double enemyDefensivePow = 0.0;
    bool independence = false;
    int nIdx = 0;
};

struct Country {
    std::string countryName;
    std::string land;
    std::string flag;
};

class LanguageMng;
class PrefsStore;

class Map : public Component {
public:
    LanguageMng* mngLang = nullptr;
    std::vector<Country> country = std::vector<Country>(kCountryCount);
    std::vector<Region> region = std::vector<Region>(kRegionCount);
    std::vector<bool> infrastructure = std::vector<bool>(kRegionCount * kInfrastructurePerRegion);
    int continent = 0;

    // The names follow the language from the start.
    void Created() override;
    // Takes every country and region name from the active language.
    void SetCoutnry_Region_Name();

    // Restoring the conquests from the save (the load); `marker` follows the region being read.
    void LoadIndependence(const PrefsStore& prefs, int& marker);
    void LoadInfrastructure(const PrefsStore& prefs, int& marker);
};

}  // namespace idlefront
