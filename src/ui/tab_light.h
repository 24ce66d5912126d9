#pragma once
// The lit tab: a tab's look comes from what is on screen, never from whoever switched it.

#include <functional>

#include "platform/component.h"
#include "platform/geometry.h"

namespace idlefront {

// Lights its node's tab exactly when what the tab stands for is shown. Whatever opens a list or
// shows a continent (a press, the end of a war, a restart, the rebirth) leaves the tab alone:
// the tab reads it again whenever it shows and at every frame.
class TabLight : public Component {
public:
    // Whether what the tab stands for is on screen (its list open, its continent on the map);
    // the tab's on state follows it. Without it the tab keeps the on state it was given.
    std::function<bool()> shows;
    Color lit;
    Color unlit;

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
};

}  // namespace idlefront
