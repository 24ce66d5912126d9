/*
 * Builds authored nodes in layers: each builder adds a child, sets its rect and gives it an image
 * or a text, and the button builders put a click handler on top of a panel or an icon. The
 * returned node belongs to the parent's tree, so callers can go on adjusting it.
 */
#include "ui/ui_kit.h"

namespace idlefront::kit {

Node& Panel(Node& parent, std::string name, const RectLayout& layout, Color color, float radius, bool outline) {
    Node& n = parent.AddChild(std::move(name));
    n.rect = layout;
    PaintPanel(n, color, radius, outline);
    return n;
}

void PaintPanel(Node& node, Color color, float radius, bool outline) {
    Image& img = node.MakeImage();
    img.color = color;
    img.cornerRadius = radius;
    // Without an outline the border fields are left untouched, not reset.
    if (outline) {
        img.border = palette::Ink;
        img.borderWidth = kOutline;
    }
}

Node& Label(Node& parent, std::string name, const RectLayout& layout, std::string content, int size, bool bold,
            Color color, TextAlign align) {
    Node& n = parent.AddChild(std::move(name));
    n.rect = layout;
    Text& t = n.MakeText(std::move(content));
    t.fontSize = size;
    t.bestFit = true;
    t.bestFitMax = size;
    // Text may shrink to half its size but not below 10: size 26 can go down to 13, while size 16
    // stops at 10 instead of 8.
    t.bestFitMin = std::max(10, size / 2);
    t.bold = bold;
    t.color = color;
    t.align = align;
    return n;
}

Node& Icon(Node& parent, std::string name, const RectLayout& layout, std::string picture) {
    Node& n = parent.AddChild(std::move(name));
    n.rect = layout;
    n.MakeImage().picture = std::move(picture);
    return n;
}

Node& TextButton(Node& parent, std::string name, const RectLayout& layout, std::string label, Color color,
                 std::function<void()> onClick, int size) {
    // The outline is left at Panel's default, so a text button gets the ink border.
    Node& n = Panel(parent, std::move(name), layout, color, 22.0f);
    n.button.emplace().onClick = std::move(onClick);
    // A dark rim keeps white labels readable on every button colour, bold face or not.
    Label(n, "Label", RectLayout::Fill(10.0f), std::move(label), size, true, palette::White).text->outline = palette::Ink;
    return n;
}

Node& IconButton(Node& parent, std::string name, const RectLayout& layout, std::string picture,
                 std::function<void()> onClick) {
    Node& n = Icon(parent, std::move(name), layout, std::move(picture));
    n.button.emplace().onClick = std::move(onClick);
    return n;
}

}  // namespace idlefront::kit
