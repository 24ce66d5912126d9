#pragma once
// Canvas geometry: the game lays out on a 720 x 1280-unit portrait canvas, origin at the
// centre, y pointing up.

#include <cstdint>

namespace idlefront {

inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend constexpr bool operator==(Color, Color) = default;
    static constexpr Color Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
    }
};

// An axis-aligned box in canvas units: centre-origin, y up. `min` is the lower-left corner.
struct Box {
    Vec2 min;
    Vec2 max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where a node sits inside its parent, in the manner of UI layout rectangles: the anchors
// are fractions of the parent box (0,0 = lower left, 1,1 = upper right). With both anchors
// at one point the node has `size`; with the anchors apart it stretches and `size` is added
// to the stretched span. `pos` moves the pivot away from the anchor point, `pivot` is the
// fraction of the node's own box that sits there.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pos;
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    Box Resolve(const Box& parent) const {
        const float pw = parent.Width(), ph = parent.Height();
        const Vec2 aMin{parent.min.x + anchorMin.x * pw, parent.min.y + anchorMin.y * ph};
        const Vec2 aMax{parent.min.x + anchorMax.x * pw, parent.min.y + anchorMax.y * ph};
        const float w = (aMax.x - aMin.x) + size.x;
        const float h = (aMax.y - aMin.y) + size.y;
        const Vec2 anchorPoint{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
        const Vec2 p = anchorPoint + pos;
        const Vec2 lo{p.x - pivot.x * w, p.y - pivot.y * h};
        return {lo, {lo.x + w, lo.y + h}};
    }

    // Helpers for the scene's layout code.
    static RectLayout Fill(float inset = 0.0f) {
        RectLayout r;
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {-2 * inset, -2 * inset};
        return r;
    }
    static RectLayout At(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        RectLayout r;
        r.anchorMin = anchor;
        r.anchorMax = anchor;
        r.pos = pos;
        r.size = size;
        r.pivot = pivot;
        return r;
    }
    static RectLayout Centre(Vec2 pos, Vec2 size) { return At({0.5f, 0.5f}, pos, size); }
};

}  // namespace idlefront
