/*
 * Raises and fades a label through a frame routine, started on enable from the remembered home
 * place.
 */
#include "ui/floating_gain.h"

#include "platform/engine.h"

namespace idlefront {

void FloatingGain::Created() { home_ = node().rect.pos; }

void FloatingGain::ShowAt(Vec2 at) {
    node().rect.pos = home_ = at;
    // Off, then on, so OnEnable restarts a label already showing.
    node().SetActive(false);
    node().SetActive(true);
}

void FloatingGain::OnEnable() {
    node().rect.pos = home_;
    if (node().text) node().text->color.a = 255;
    StartRoutine("Float", Float());
}

Routine FloatingGain::Float() {
    const double start = engine().time.time;
    for (;;) {
        const double t = (engine().time.time - start) / seconds;
        if (t >= 1.0) break;
        node().rect.pos = {home_.x, home_.y + rise * static_cast<float>(t)};
        // Opaque until t = 0.6, then linear: t = 0.8 gives about 127.
        if (node().text) node().text->color.a = static_cast<std::uint8_t>(255 * (t < 0.6 ? 1.0 : (1.0 - t) / 0.4));
        co_await NextFrame{};
    }
    node().SetActive(false);
}

}  // namespace idlefront
