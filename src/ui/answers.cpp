#include "ui/answers.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/node.h"
#include "ui/floating_gain.h"

namespace idlefront {

void TapEcho::Show(const std::string& text, Vec2 at) {
    const std::size_t i = next_;
    next_ = (next_ + 1) % kPool;
    if (!echoes[i]) return;
    if (texts[i]) texts[i]->content = text;
    // Side by side in turn: a quick run of taps on one spot reads as a trail, not a smudge.
    constexpr Vec2 kSpread[] = {{0.0f, 0.0f}, {-84.0f, 22.0f}, {84.0f, -22.0f}};
    const Vec2 step = kSpread[i % 3];
    echoes[i]->ShowAt({at.x + step.x, at.y + step.y});
}

void Toast::Say(const std::string& words, Vec2 near) {
    if (text) text->content = words;
    Node& n = node();
    const Vec2 half{n.rect.size.x / 2, n.rect.size.y / 2};
    // Above the finger, where the hand does not cover it; below it at the top of the screen.
    float y = near.y + 70.0f + half.y;
    if (y + half.y > kCanvasHeight / 2 - 120.0f) y = near.y - 70.0f - half.y;
    n.rect.pos = {std::clamp(near.x, -kCanvasWidth / 2 + half.x + 8.0f, kCanvasWidth / 2 - half.x - 8.0f),
                  std::clamp(y, -kCanvasHeight / 2 + half.y + 8.0f, kCanvasHeight / 2 - half.y - 8.0f)};
    n.SetActive(true);
    StopRoutine("Fade");
    if (n.image) n.image->color.a = n.image->border.a = 255;
    if (text) text->color.a = 255;
    StartRoutine("Fade", Fade());
}

std::string Toast::Words() const { return text ? text->content : std::string{}; }

Routine Toast::Fade() {
    const double start = engine().time.time;
    for (;;) {
        const double t = (engine().time.time - start) / seconds;
        if (t >= 1.0) break;
        const double alpha = t < 0.75 ? 1.0 : (1.0 - t) / 0.25;
        if (node().image) node().image->color.a = node().image->border.a = static_cast<std::uint8_t>(255 * alpha);
        if (text) text->color.a = static_cast<std::uint8_t>(255 * alpha);
        co_await NextFrame{};
    }
    node().SetActive(false);
}

}  // namespace idlefront
