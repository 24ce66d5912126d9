#pragma once
// The soldiers that walk about the base. `x` counts the walkers on screen.

#include "platform/component.h"

namespace idlefront {

class MovingArea : public Component {
public:
    int x = 0;
    // Picks the next walkers from the highest ranks of the army (none walk yet).
    void SelectSoldier() {}
};

}  // namespace idlefront
