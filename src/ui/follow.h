#pragma once
// Two small UI helpers for screens that show what another part already holds.

#include <functional>

#include "platform/component.h"

namespace idlefront {

struct Text;

// Shows, every frame, the text another label shows (the war's time left on two panels).
class TextMirror : public Component {
public:
    const Text* source = nullptr;
    void Update() override;
};

// Keeps its node's button enabled exactly when `can` says the action is possible, at every
// fixed step, as every buy button of the game does.
class ButtonFollows : public Component {
public:
    std::function<bool()> can;
    void FixedUpdate() override;
};

}  // namespace idlefront
