#pragma once
// The keyboard's shortcuts: the digits press the bottom panel's tabs in their order, Space taps
// the base. Each goes through the same hit test as a finger, so a popup over a tab or over the
// base takes the key as it would take the press.

#include <vector>

#include "platform/component.h"

namespace idlefront {

class Node;

class Hotkeys : public Component {
public:
    std::vector<Node*> tabs;  // '1' presses the first
    Node* base = nullptr;     // Space taps the middle of its part in view

    std::vector<std::string_view> Unwired() const override { return Missing({{"base", base}}); }
    void Update() override;

private:
    int nextFinger_ = -1000;  // clear of the mouse (0) and of the script's fingers
};

}  // namespace idlefront
