#pragma once
// A gain that floats up from the resource bar and fades: shown, it rises for a moment and
// hides itself again. Showing it again restarts the rise.

#include "platform/component.h"
#include "platform/geometry.h"

namespace idlefront {

class FloatingGain : public Component {
public:
    float rise = 70.0f;
    double seconds = 0.9;

    void Created() override;
    void OnEnable() override;
    // Floats from `at` (its parent's units) instead of where it was built.
    void ShowAt(Vec2 at);

private:
    Routine Float();
    Vec2 home_;
};

}  // namespace idlefront
