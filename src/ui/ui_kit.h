#pragma once
// Small builders for the authored screens: one palette, one outline weight, one type scale.

#include <functional>
#include <string>

#include "platform/node.h"

namespace idlefront::kit {

namespace palette {
inline constexpr Color Ink = Color::Hex(0x1d2640);        // outlines and body text
inline constexpr Color Night = Color::Hex(0x26314f);      // top bar
inline constexpr Color Cream = Color::Hex(0xf6efd9);      // panels
inline constexpr Color Sand = Color::Hex(0xe6d8b0);       // panel insets
inline constexpr Color Gold = Color::Hex(0xf2b134);       // gold, highlights
inline constexpr Color Olive = Color::Hex(0x5a8f3c);      // go / confirm
inline constexpr Color Brick = Color::Hex(0xd2553f);      // danger / quit
inline constexpr Color Sky = Color::Hex(0x3b8fd9);        // diamonds, info
inline constexpr Color White = Color::Hex(0xffffff);
inline constexpr Color Dim = Color::Hex(0x0b1022, 150);   // popup backdrop
inline constexpr Color Subtle = Color::Hex(0x5b6480);    // secondary text
inline constexpr Color Steel = Color::Hex(0x55709e);     // a calm way back
inline constexpr Color Ash = Color::Hex(0x9aa0ad);       // what cannot be done now
}  // namespace palette

// What a colour means, the same on every screen: a player who learnt that green goes ahead and
// red warns reads every new button at a glance. Screens pick a role, not a palette colour, for
// their buttons and their outcome texts.
namespace role {
inline constexpr Color Confirm = palette::Olive;   // go ahead: a purchase, a start, an OK
inline constexpr Color Cancel = palette::Steel;    // close, cancel, go back: nothing is lost
inline constexpr Color Danger = palette::Brick;    // a step that cannot be undone, a warning
inline constexpr Color Disabled = palette::Ash;    // not possible now
inline constexpr Color Info = palette::Sky;        // opens more to read: menus, regions
inline constexpr Color Header = palette::Night;    // a section header that folds
// Outcome texts on the light panels, darker than the buttons so that they read as text.
inline constexpr Color SuccessText = Color::Hex(0x3f7a27);
inline constexpr Color WarningText = Color::Hex(0xc0392b);
}  // namespace role

inline constexpr float kOutline = 4.0f;
inline constexpr int kBody = 26;
inline constexpr int kTitle = 36;

Node& Panel(Node& parent, std::string name, const RectLayout& layout, Color color, float radius = 18.0f,
            bool outline = true);
// Gives a node made elsewhere (a list's row) the look of a panel.
void PaintPanel(Node& node, Color color, float radius = 18.0f, bool outline = true);
Node& Label(Node& parent, std::string name, const RectLayout& layout, std::string content, int size = kBody,
            bool bold = false, Color color = palette::Ink, TextAlign align = TextAlign::Centre);
Node& Icon(Node& parent, std::string name, const RectLayout& layout, std::string picture);
// A rounded button with a centred label child named "Label".
Node& TextButton(Node& parent, std::string name, const RectLayout& layout, std::string label, Color color,
                 std::function<void()> onClick, int size = kBody);
// A round picture button.
Node& IconButton(Node& parent, std::string name, const RectLayout& layout, std::string picture,
                 std::function<void()> onClick);

}  // namespace idlefront::kit
