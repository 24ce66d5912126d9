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
}  // namespace palette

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
