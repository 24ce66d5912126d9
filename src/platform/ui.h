#pragma once
// The user-interface element model. Game code only sets these fields; the front end draws
// them. A node can carry several elements (a button with its panel look and a label).

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "platform/geometry.h"

namespace idlefront {

struct Font;
class Node;

enum class TextAlign { Left, Centre, Right };

struct Text {
    std::string content;
    const Font* font = nullptr;  // null: the front end's default face
    int fontSize = 26;
    bool bold = false;
    // Best-fit: shrink from `bestFitMax` down to `bestFitMin` until the text fits its box.
    bool bestFit = false;
    int bestFitMin = 12;
    int bestFitMax = 26;
    bool wrap = false;
    // Wrapped, the text breaks between its words only: with best-fit it shrinks until its
    // longest word fits a line, rather than cutting that word in two.
    bool wholeWords = false;
    TextAlign align = TextAlign::Centre;
    Color color = Color::Hex(0x1d2640);
    Color outline{0, 0, 0, 0};  // alpha 0: no outline
};

// A picture from content/art, or (without a picture) a flat panel of `color`.
struct Image {
    std::string picture;
    Color color = Color::Hex(0xffffff);
    float cornerRadius = 0.0f;
    Color border{0, 0, 0, 0};
    float borderWidth = 0.0f;
    bool preserveAspect = true;
    // The picture fills its whole box without a hole: what lies wholly under it is not drawn.
    bool opaque = false;
};

// The handlers come first in the elements that take input: the hit test reads only whether a
// node has them, and the flag that says so follows the element's last field.
struct Button {
    std::function<void()> onClick;
    // A press of the button while it is disabled: where a press can do nothing, the screen says why.
    std::function<void()> onRefused;
    // A finger held still on the enabled button for `kHoldSeconds`: it acts then, and its lift
    // clicks nothing more. Without it a held press is a click like any other.
    std::function<void()> onHold;
    static constexpr double kHoldSeconds = 0.5;
    bool enabled = true;
    // Set by the front end while a finger holds the button; drawn as the pressed look.
    bool pressed = false;
    void Click() const {
        if (enabled && onClick) onClick();
        else if (!enabled && onRefused) onRefused();
    }
};

// A play-area that reports presses (every touch that begins on it).
struct PressArea {
    std::function<void(Vec2 at)> onPress;  // `at`: where the finger went down, canvas units
};

class ProgressBar {
public:
    float Value() const { return value_; }
    // Clamped to 0..1; a value that is not a number reads as empty.
    void SetValue(float v) { value_ = v != v ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
    Color fill = Color::Hex(0xf2b134);
    Color back = Color::Hex(0x1d2640, 160);

private:
    float value_ = 0.0f;
};

struct Toggle {
    std::function<void(bool)> onValueChanged;
    const Node* group = nullptr;  // toggles that share a group node are exclusive
    bool isOn = false;
};

// A vertical scrolling list. Its first child named "Content" scrolls; `offset` is how far
// it has moved up, clamped by the front end to the content's height.
struct ScrollView {
    float offset = 0.0f;
    float contentHeight = 0.0f;
    std::optional<float> lastDragY;  // where the dragging finger was last frame
};

struct AnimationSet;

// A figure plays one animation set of content/art/animations.json: its pictures in turn,
// with a gentle bob. Switching `animationSet` starts the new set from its first picture.
struct Figure {
    std::string animationSet;
    bool playing = true;
    bool flipX = false;  // mirrored: the art faces right, a walker going left faces left
    // Kept by the engine as the figure plays.
    std::string picture;  // the picture showing now
    float bob = 0.0f;     // vertical offset of the bob, canvas units
    double time = 0.0;    // seconds into the set
    std::string playingSet;
    // The set `playingSet` names, looked up once it starts, and which of its pictures shows.
    const AnimationSet* set = nullptr;
    bool setLooked = false;
    long long frame = -1;
};

}  // namespace idlefront
