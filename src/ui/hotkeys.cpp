#include "ui/hotkeys.h"

#include "platform/engine.h"
#include "platform/node.h"

namespace idlefront {

void Hotkeys::Update() {
    Input& input = engine().input;
    for (const char key : input.HotkeysDown()) {
        if (key == ' ') {
            if (!base || !base->IsShown()) continue;
            const Vec2 at = base->WorldBox().Centre();
            input.PressDown(nextFinger_, at);
            input.PressUp(nextFinger_, at);
            nextFinger_ = nextFinger_ <= -1'000'000 ? -1000 : nextFinger_ - 1;
            continue;
        }
        const auto at = static_cast<std::size_t>(key - '1');
        if (key < '1' || at >= tabs.size() || !tabs[at]) continue;
        // Refused like a finger: a tab under a popup, hidden or disabled stays as it is.
        engine().Click(*tabs[at]);
    }
}

}  // namespace idlefront
