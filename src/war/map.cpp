#include "war/map.h"

namespace idlefront {

void Map::SetCoutnry_Region_Name() {
    for (std::size_t i = 0; i < region.size(); ++i) region[i].nIdx = static_cast<int>(i);
}

}  // namespace idlefront
