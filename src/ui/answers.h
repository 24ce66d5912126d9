#pragma once
// The small answers the screen gives a finger: the echo of a tap where it landed, and a short
// word near a control that a press could not move (why it cannot now).

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/geometry.h"

namespace idlefront {

class FloatingGain;
struct Text;

// A few floating labels taken in turn: a fast run of taps shows a short trail of rising numbers
// rather than one label jumping, and never more nodes than the pool holds.
class TapEcho : public Component {
public:
    static constexpr std::size_t kPool = 6;
    std::array<FloatingGain*, kPool> echoes{};
    std::array<Text*, kPool> texts{};

    std::vector<std::string_view> Unwired() const override { return Missing({{"echo", echoes[0]}}); }
    // Shows `text` rising from `at` (canvas units, the canvas's centre the origin).
    void Show(const std::string& text, Vec2 at);
    std::size_t Next() const { return next_; }

private:
    std::size_t next_ = 0;
};

// One toast at a time: a new word replaces the last, so a run of refused presses never stacks.
class Toast : public Component {
public:
    Text* text = nullptr;
    double seconds = 1.8;

    std::vector<std::string_view> Unwired() const override { return Missing({{"text", text}}); }
    // Says `words` just above `near` (canvas units), kept inside the canvas.
    void Say(const std::string& words, Vec2 near);
    std::string Words() const;

private:
    Routine Fade();
};

}  // namespace idlefront
