#include "war/map.h"

#include "common/save_keys.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {
// Where the names stand in the language table: the later countries and regions were added
// after other texts, so they continue further down.
int CountryText(int c) { return c < 52 ? 225 + c : 385 + c; }
int RegionText(int r) { return r < 104 ? 277 + r : 345 + r; }
}  // namespace

void Map::Created() {
    if (!mngLang) return;
    mngLang->AddObserver(this, [this] { SetCoutnry_Region_Name(); });
    SetCoutnry_Region_Name();
}

void Map::SetCoutnry_Region_Name() {
    if (!mngLang) return;
    for (std::size_t c = 0; c < country.size(); ++c) country[c].countryName = mngLang->GetText(CountryText(static_cast<int>(c)));
    for (std::size_t r = 0; r < region.size(); ++r) {
        region[r].regionName = mngLang->GetText(RegionText(static_cast<int>(r)));
        region[r].nIdx = static_cast<int>(r);
    }
}

void Map::LoadIndependence(const PrefsStore& prefs, int& marker) {
    for (std::size_t i = 0; i < region.size(); ++i) {
        marker = static_cast<int>(i);
        region[i].independence = keys::independence.Get(prefs, static_cast<int>(i));
    }
}

void Map::LoadInfrastructure(const PrefsStore& prefs, int& marker) {
    for (std::size_t k = 0; k < infrastructure.size(); ++k) {
        marker = static_cast<int>(k);
        infrastructure[k] = keys::infrastructure.Get(prefs, static_cast<int>(k));
    }
}

}  // namespace idlefront
