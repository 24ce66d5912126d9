/*
 * Turns the element tree into SDL draw calls while redrawing as little as it can. Layout flattens
 * the tree into items_ in paint order, gives each item a fingerprint of its look, marks those
 * hidden behind opaque surfaces and tells whether the picture differs from the last one drawn.
 * Render then draws everything, or RenderChanges only the rectangles that differ; both use the
 * items of the latest Layout, whose nodes must still be alive. Text, pictures and panels are
 * rasterised into texture caches keyed by pixel size and look, stamped with frame_, and dropped by
 * Evict when long unused.
 */
#include "platform/sdl/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/text_measure.h"

namespace idlefront::sdl {

namespace {

// Painted under everything, so it shows in the margins around the canvas and wherever no item
// draws.
constexpr Color kLetterbox = Color::Hex(0x0b1022);
// Counted in drawn frames: frame_ advances only in Render and RenderChanges, so a screen that
// stands still ages nothing.
constexpr long long kEvictAfterFrames = 600;
// A child may reach beyond its parent's box. A list's row further from the list's view than its
// own size, and at least this share of the canvas's height, is skipped with all it holds.
constexpr float kListReach = 0.25f;
// How deep inside a list a node sits: the list's content is 1, its rows 2.
constexpr int kRowDepth = 2;
// More changed items than this in one frame and the frame is drawn whole.
constexpr std::size_t kMostParts = 48;

// Alpha is left out; the SVG text carries it separately as an opacity.
std::string Hex(Color c) { return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b); }

// Decodes UTF-8 for the glyph check in FontFor. A byte that cannot start a sequence counts as one
// character, and a sequence cut short by the end of the string yields the bits it had, so the loop
// always moves on and stays inside the string.
std::vector<char32_t> Codepoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length, and the rest of it the top bits of the
        // character. For the bytes C3 A9, 0xC3 >> 5 is 6, so the length is 2; 0xC3 & 0x1F is 3,
        // and 3 << 6 | 0x29 gives U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Rasterises an SVG at the given pixel size (0: from the other side's aspect) and closes `rw`.
SDL_Surface* LoadSvg(SDL_RWops* rw, int w, int h) {
    // Lets a caller pass the result of opening a file straight in, without testing it first.
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// Right and bottom edges are exclusive: a rectangle ending at x = 10 does not overlap one starting
// there.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A miss gives one fixed empty rectangle, so callers need only test for a width or height of zero.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Shared edges count as inside: a rectangle contains itself.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The frame's fingerprint, FNV-1a over 64-bit words: every step is a one-to-one map of the
// running value, so any single field that changes changes the result.
void Mix(std::uint64_t& h, std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; }
// Mixes the bits of the float, not its rounded value, so even a change in the fraction counts.
void Mix(std::uint64_t& h, float v) { Mix(h, std::uint64_t{std::bit_cast<std::uint32_t>(v)}); }
// Goes through 32 unsigned bits so that a negative number does not spread ones over the upper
// half: -1 is mixed as 0xffffffff.
void Mix(std::uint64_t& h, int v) { Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
void Mix(std::uint64_t& h, bool v) { Mix(h, std::uint64_t{v ? 1U : 0U}); }
// Each channel has its own byte of the word, so no two colours give the same one.
void Mix(std::uint64_t& h, Color c) {
    Mix(h, std::uint64_t{c.r} << 24 | std::uint64_t{c.g} << 16 | std::uint64_t{c.b} << 8 | std::uint64_t{c.a});
}
void Mix(std::uint64_t& h, std::string_view s) { Mix(h, std::uint64_t{std::hash<std::string_view>{}(s)}); }
void Mix(std::uint64_t& h, const SDL_Rect& r) {
    Mix(h, r.x);
    Mix(h, r.y);
    Mix(h, r.w);
    Mix(h, r.h);
}
constexpr std::uint64_t kFingerprintStart = 0xcbf29ce484222325ULL;

// Folds one more field into a hash. The result depends on the order of the fields, so width and
// height swapped do not simply cancel out.
std::size_t Combine(std::size_t seed, std::size_t v) {
    return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

// Works on a view, so a lookup needs no copy of the text. The style flags, the alignment, the
// outline and bestFitMin are left out: looks differing only there share a hash and are left to the
// map's equality test. A field added here must be part of that equality too.
std::size_t Painter::KeyHash::Of(const TextKeyView& k) {
    std::size_t h = std::hash<std::string_view>{}(k.content);
    const TextLook& l = k.look;
    h = Combine(h, std::hash<const void*>{}(l.font));
    // Two ints share one word. The lower one goes through 32 unsigned bits, or a negative value
    // would overwrite the upper one.
    h = Combine(h, static_cast<std::size_t>(l.fontSize) << 32 | static_cast<std::uint32_t>(l.bestFitMax));
    h = Combine(h, static_cast<std::size_t>(l.w) << 32 | static_cast<std::uint32_t>(l.h));
    h = Combine(h, static_cast<std::size_t>(l.r) << 16 | static_cast<std::size_t>(l.g) << 8 | l.b);
    return Combine(h, std::bit_cast<std::uint32_t>(l.scale));
}

std::size_t Painter::KeyHash::Of(const ArtKeyView& k) {
    std::size_t h = std::hash<std::string_view>{}(k.picture);
    // The lowest bit holds the flag and the height sits above it: for a height of 50 kept in
    // shape, the lower half is 50 * 2 + 1 = 101.
    return Combine(h, static_cast<std::size_t>(k.w) << 32 | static_cast<std::uint32_t>(k.h) << 1 | k.preserveAspect);
}

// The radius and border width in the key are already in pixels, as PanelOf makes them, so the same
// panel at another scale is another entry.
std::size_t Painter::KeyHash::operator()(const PanelKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.w) << 32 | static_cast<std::uint32_t>(k.h);
    h = Combine(h, std::bit_cast<std::uint32_t>(k.radius));
    h = Combine(h, std::bit_cast<std::uint32_t>(k.borderWidth));
    h = Combine(h,
                std::size_t{k.color.r} << 24 | std::size_t{k.color.g} << 16 | std::size_t{k.color.b} << 8 | k.color.a);
    return Combine(h, std::size_t{k.border.r} << 24 | std::size_t{k.border.g} << 16 | std::size_t{k.border.b} << 8 |
                          k.border.a);
}

// The renderer is borrowed, not owned. `keepsPixels` says whether the output still holds the last
// frame when the next is drawn; without it RenderChanges falls back to whole frames.
Painter::Painter(SDL_Renderer* renderer, Resources& resources, bool keepsPixels)
    : renderer_(renderer), resources_(resources), builtin_(resources.GetFont("Arial.ttf")), keepsPixels_(keepsPixels) {}

// Must run while the renderer and SDL_ttf are still up: destroying the renderer frees its
// textures, and fonts cannot be closed after TTF_Quit.
Painter::~Painter() {
    for (auto& [k, c] : texts_) SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : art_) SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : panels_) SDL_DestroyTexture(c.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

// The inverse of ToPixels, apart from its rounding. Canvas coordinates start in the middle with y
// upwards, pixels at the top left with y downwards: pixel (offX_, offY_) is the canvas's upper
// left corner, (-kCanvasWidth / 2, kCanvasHeight / 2).
Vec2 Painter::ToCanvas(float px, float py) const {
    return {(px - offX_) / scale_ - kCanvasWidth / 2, kCanvasHeight / 2 - (py - offY_) / scale_};
}

// Rounds the edges, not the size, so boxes that share an edge share it in pixels too. Edges at
// 10.4 and 20.6 give x = 10 and a width of 11, and a neighbour starting at 20.6 begins at 21, with
// no gap or overlap.
SDL_Rect Painter::ToPixels(const Box& b) const {
    const float x0 = offX_ + (b.min.x + kCanvasWidth / 2) * scale_;
    const float x1 = offX_ + (b.max.x + kCanvasWidth / 2) * scale_;
    const float y0 = offY_ + (kCanvasHeight / 2 - b.max.y) * scale_;
    const float y1 = offY_ + (kCanvasHeight / 2 - b.min.y) * scale_;
    const int ix = static_cast<int>(std::lround(x0)), iy = static_cast<int>(std::lround(y0));
    return {ix, iy, static_cast<int>(std::lround(x1)) - ix, static_cast<int>(std::lround(y1)) - iy};
}

// Must run before each Render or RenderChanges, which take their items from it. True means the
// picture has to be drawn: nothing was drawn yet, or the fingerprint of size and visible items
// differs from the drawn one.
bool Painter::Layout(Engine& engine, int w, int h) {
    // The smaller ratio lets the whole canvas fit; what is left over on the other axis is split
    // evenly between two margins.
    scale_ = std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    offX_ = (static_cast<float>(w) - kCanvasWidth * scale_) * 0.5f;
    offY_ = (static_cast<float>(h) - kCanvasHeight * scale_) * 0.5f;
    const Node& root = engine.Root();
    const Box rootBox = root.WorldBox();
    canvas_ = ToPixels(rootBox);
    items_.clear();
    laidOutW_ = w;
    laidOutH_ = h;
    laidOut_ = kFingerprintStart;
    Mix(laidOut_, w);
    Mix(laidOut_, h);
    for (const auto& top : root.Children()) Collect(*top, top->WorldBoxIn(rootBox), canvas_, rootBox, 0);
    // What lies wholly under an opaque panel or picture is neither drawn nor looked at: the base's
    // walkers under the map change nothing on the screen.
    MarkCovered();
    // The looks are mixed in paint order, so two items changing places counts as a change even
    // when neither changed itself.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!covered_[i]) Mix(laidOut_, items_[i].look);
    return !drewAny_ || laidOut_ != drawn_;
}

// Walks depth first, parent before children and siblings in order, which is the order of painting.
// `clip` is in pixels and `view` is the visible area of the nearest list in canvas units;
// `listDepth` is 0 outside a list. An inactive node hides its whole subtree.
void Painter::Collect(const Node& node, const Box& box, const SDL_Rect& clip, const Box& view, int listDepth) {
    if (!node.ActiveSelf()) return;
    if (listDepth == kRowDepth) {
        // The rows far out of the list's view are not even laid out, so a long list costs what
        // its visible rows cost.
        const float reach = std::max({box.Width(), box.Height(), kListReach * kCanvasHeight});
        // On a canvas 1280 units high the reach is at least 320: a row whose near edge is 321
        // units past the view is skipped with its children, one at 320 is still walked.
        if (box.max.x < view.min.x - reach || box.min.x > view.max.x + reach || box.max.y < view.min.y - reach ||
            box.min.y > view.max.y + reach)
            return;
    }
    const SDL_Rect r = ToPixels(box);
    // Decides only about the node's own item. The children are walked either way, since they may
    // reach into the clip when their parent does not.
    const bool inClip = Overlap(r, clip);
    const bool hasPicture = node.image || (node.figure && !node.figure->picture.empty()) || node.bar ||
                            (node.text && !node.text->content.empty());
    if (inClip && hasPicture) {
        Item item{&node, r, clip, {255, 255, 255, 255}};
        // The lowered alpha also makes OpaqueInside refuse the item, so what lies under a disabled
        // button is still painted.
        if (node.button && !node.button->enabled) item.mod = {150, 150, 150, 200};
        // Comes after the disabled look and replaces its tint. The button sinks by 3 canvas units
        // but by at least one pixel: at scale 0.5 that is 1.5, cut to 1, and at scale 0.2 it is
        // raised from 0 to 1.
        if (node.button && node.button->pressed) {
            item.mod = {205, 205, 205, 255};
            item.at.y += std::max(1, static_cast<int>(3 * scale_));
        }
        // Whatever DrawItem reads from the node must be mixed in below. A field left out could
        // change without a redraw, leaving the old picture on the screen.
        std::uint64_t& p = item.look;
        p = kFingerprintStart;
        Mix(p, item.at);
        Mix(p, item.clip);
        Mix(p, item.mod);
        if (const auto& img = node.image) {
            Mix(p, std::string_view(img->picture));
            Mix(p, img->color);
            Mix(p, img->cornerRadius);
            Mix(p, img->border);
            Mix(p, img->borderWidth);
            Mix(p, img->preserveAspect);
        }
        if (const auto& fig = node.figure) {
            Mix(p, std::string_view(fig->picture));
            // Rounded just as DrawItem rounds it, so a bob within the same pixel costs no redraw:
            // at scale 0.5, bobs of 2.0 and 2.8 both give 1, while 3.2 gives 2.
            Mix(p, static_cast<int>(std::lround(fig->bob * scale_)));
            Mix(p, fig->flipX);
        }
        if (const auto& bar = node.bar) {
            // A bar looks different only once its fill moved by a pixel.
            Mix(p, static_cast<int>(std::lround(bar->Value() * static_cast<float>(item.at.w))));
            Mix(p, bar->fill);
            Mix(p, bar->back);
        }
        if (const auto& t = node.text) {
            Mix(p, std::string_view(t->content));
            // A font is told apart by its address, not by its contents.
            Mix(p, std::uint64_t{reinterpret_cast<std::uintptr_t>(t->font)});
            Mix(p, t->fontSize);
            Mix(p, t->bestFitMin);
            Mix(p, t->bestFitMax);
            // The flags take bits 0, 1, 2 and 4 and the alignment starts at bit 8, so none
            // overlaps another.
            Mix(p, std::uint64_t{(t->bold ? 1U : 0U) | (t->bestFit ? 2U : 0U) | (t->wrap ? 4U : 0U) |
                                 (t->wholeWords ? 16U : 0U)} |
                       static_cast<std::uint64_t>(t->align) << 8);
            Mix(p, t->color);
            Mix(p, t->outline);
        }
        // Records which parts were present, so that an equal run of values from different parts
        // does not pass for the same look.
        Mix(p, std::uint64_t{(node.image ? 1U : 0U) | (node.figure ? 2U : 0U) | (node.bar ? 4U : 0U) |
                             (node.text ? 8U : 0U)});
        items_.push_back(item);
    }
    if (!node.scroll) {
        // Counts levels only below a list; outside one it stays 0, so the row test never applies
        // there.
        const int childDepth = listDepth > 0 ? listDepth + 1 : 0;
        for (const auto& c : node.Children()) Collect(*c, c->WorldBoxIn(box), clip, view, childDepth);
        return;
    }
    // Cut with the outer clip, so a list within a list cannot show outside either of them.
    const SDL_Rect inner = Intersect(clip, r);
    if (inner.w <= 0 || inner.h <= 0) return;  // a list shows nothing outside its box
    // The view is taken from the visible pixels rather than from the list's box, so a list partly
    // off the screen skips rows by what really shows. Pixel y grows downwards, so y + h is the
    // lower edge.
    const Vec2 lowerLeft = ToCanvas(static_cast<float>(inner.x), static_cast<float>(inner.y + inner.h));
    const Vec2 upperRight = ToCanvas(static_cast<float>(inner.x + inner.w), static_cast<float>(inner.y));
    const Box innerView{lowerLeft, upperRight};
    for (const auto& c : node.Children()) Collect(*c, c->WorldBoxIn(box), inner, innerView, 1);
}

// Skips the call when the clip is already set. Code that sets SDL's clip directly must also reset
// currentClip_, or a later call may be skipped wrongly.
void Painter::SetClip(const SDL_Rect& clip) {
    if (SameRect(clip, currentClip_)) return;
    currentClip_ = clip;
    SDL_RenderSetClipRect(renderer_, &clip);
}

// Paints back to front: image, figure, bar, text. The caller sets the clip first. The button's
// tint reaches only the image and the figure; bar and text keep their own colours.
void Painter::DrawItem(const Item& item) {
    const Node& node = *item.node;
    if (const auto& img = node.image) {
        if (img->picture.empty())
            DrawPanel(item.at, PanelOf(item.at, *img), item.mod);
        else
            DrawPicture(item.at, img->picture, img->color, img->preserveAspect, false, item.mod);
    }
    if (const auto& fig = node.figure; fig && !fig->picture.empty()) {
        SDL_Rect at = item.at;
        // Subtracted because pixel y grows downwards: a positive bob lifts the figure. Extent
        // repeats this shift and must match it.
        at.y -= static_cast<int>(std::lround(fig->bob * scale_));
        DrawPicture(at, fig->picture, Color{}, true, fig->flipX, item.mod);
    }
    if (node.bar) DrawBar(item.at, *node.bar);
    if (node.text) DrawText(item.at, *node.text);
}

// Draws the whole frame from the latest Layout, whether or not anything changed, and lists the
// full output as changed.
void Painter::Render() {
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
    SDL_RenderClear(renderer_);
    // A rectangle no real clip equals, so the first SetClip does reach SDL after the clip was
    // lifted above.
    currentClip_ = {0, 0, -1, -1};
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (covered_[i]) continue;
        SetClip(items_[i].clip);
        DrawItem(items_[i]);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Remembers what now stands where, for the next RenderChanges to compare with. The textures
    // were just used for drawing, so measuring them here is mostly a cache lookup.
    if (keepsPixels_) {
        ListShown(false);
        onScreen_.swap(shown_);
    }
    drawn_ = laidOut_;
    drawnW_ = laidOutW_;
    drawnH_ = laidOutH_;
    drewAny_ = true;
    changed_.assign(1, SDL_Rect{0, 0, laidOutW_, laidOutH_});
    if (frame_ % 120 == 0) Evict();
}

namespace {

// Widened before multiplying, so large sides cannot overflow an int.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u{};
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Two parts drawn as one where the one costs little more than the two: fewer passes over the
// items, fewer pieces handed to the display.
void Coalesce(std::vector<SDL_Rect>& parts) {
    // Two 100 x 20 strips with a gap of 10 between them join into 100 x 50: 5000 is within 4000 +
    // 2304. Two 20 x 20 squares at opposite ends of a 540 pixel row stay apart: 10800 is above 800
    // + 2304.
    constexpr long long kSlack = 48 * 48;
    // Starts over after each merge, since the larger rectangle may now take in one it was too far
    // from before. Each merge removes a part, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < parts.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const SDL_Rect u = Union(parts[i], parts[j]);
                if (Area(u) > Area(parts[i]) + Area(parts[j]) + kSlack) continue;
                parts[i] = u;
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

}  // namespace

// Fills shown_ with the uncovered items in paint order and the pixels each one touches. With
// `reuse`, an item whose look is unchanged takes its extent over from onScreen_ and is marked in
// stayed_; without it every extent is measured anew.
void Painter::ListShown(bool reuse) {
    shown_.clear();
    if (reuse) stayed_.assign(onScreen_.size(), 0);
    // Frame after frame the items mostly stand in the same order: each is looked for first
    // where the last one found was followed, and only then by the node.
    std::size_t next = 0;
    bool mapped = false;
    // Gives the item's place in onScreen_, or -1. The map is built at most once per call, on the
    // first miss; a hit through it moves `next` along, so the run of items after it matches
    // directly again.
    const auto find = [&](const Node* n) -> std::ptrdiff_t {
        if (next < onScreen_.size() && onScreen_[next].node == n) return static_cast<std::ptrdiff_t>(next++);
        if (!mapped) {
            onScreenAt_.clear();
            for (std::size_t j = 0; j < onScreen_.size(); ++j) onScreenAt_.emplace(onScreen_[j].node, j);
            mapped = true;
        }
        const auto it = onScreenAt_.find(n);
        if (it == onScreenAt_.end()) return -1;
        next = it->second + 1;
        return static_cast<std::ptrdiff_t>(it->second);
    };
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (covered_[i]) continue;
        const Item& item = items_[i];
        Shown s{item.node, item.look, {}, i, -1};
        const std::ptrdiff_t was = reuse ? find(item.node) : -1;
        // Equal looks have equal extents only at the same scale. That holds because RenderChanges
        // asks for reuse only when the output size is the one last drawn.
        if (was >= 0 && onScreen_[static_cast<std::size_t>(was)].look == item.look) {
            s.extent = onScreen_[static_cast<std::size_t>(was)].extent;
            s.was = was;
            stayed_[static_cast<std::size_t>(was)] = 1;
        } else {
            s.extent = Extent(item);
        }
        shown_.push_back(s);
    }
}

// Collects where new and changed items now lie and where changed and vanished ones stood, since
// the old place must be painted over too. An item that moved thus adds two rectangles. False means
// the frame has to be drawn whole, and changed_ is then not to be used.
bool Painter::FindChanges() {
    changed_.clear();
    ListShown(true);
    const auto add = [this](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) changed_.push_back(r);
    };
    // Places in onScreen_ must rise along shown_. 0, 2, 3 passes, item 1 having changed or gone;
    // 0, 3, 2 does not, because two kept items swapped order.
    std::ptrdiff_t lastStayed = -1;
    for (const Shown& s : shown_) {
        if (s.was < 0) {
            add(s.extent);
            continue;
        }
        // What stayed must keep its order: one drawn over another before is drawn over it still.
        if (s.was < lastStayed) return false;
        lastStayed = s.was;
    }
    for (std::size_t j = 0; j < onScreen_.size(); ++j)
        if (!stayed_[j]) add(onScreen_[j].extent);
    // A frame where much changed at once (a list scrolled, a screen opened) is drawn whole.
    if (changed_.size() > kMostParts) return false;
    Coalesce(changed_);
    return true;
}

// Draws only what changed where it can and returns the rectangles touched; the list is overwritten
// by the next drawing. FindChanges is tested last, as its results mean something only when the
// output still holds a frame of the same size.
const std::vector<SDL_Rect>& Painter::RenderChanges() {
    if (!keepsPixels_ || !drewAny_ || laidOutW_ != drawnW_ || laidOutH_ != drawnH_ || !FindChanges()) {
        Render();
        return changed_;
    }
    // Past about half of the output, drawing it whole costs less than drawing it in parts.
    long long area = 0;
    for (const SDL_Rect& r : changed_) area += Area(r);
    // At 720 x 1280 the output has 921600 pixels, so parts adding up to more than 460800 lead to a
    // whole frame. Overlaps between parts are counted twice, as they would be drawn twice.
    if (2 * area > static_cast<long long>(laidOutW_) * laidOutH_) {
        Render();
        return changed_;
    }
    ++frame_;
    for (const SDL_Rect& part : changed_) {
        // Each part is drawn again from the background up, with everything that reaches into it.
        SetClip(part);
        // The background must replace the old pixels. DrawPanel may have left blending switched on
        // in the renderer.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
        SDL_RenderFillRect(renderer_, &part);
        // Unchanged items are drawn again too wherever they touch the part, because the background
        // has just wiped them there.
        for (const Shown& s : shown_) {
            if (!Overlap(s.extent, part)) continue;
            const Item& item = items_[s.item];
            // Keeps the drawing inside the part. A translucent item spilling over would be blended
            // a second time onto pixels that were kept.
            SetClip(Intersect(item.clip, part));
            DrawItem(item);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    currentClip_ = {0, 0, -1, -1};
    // The drawn size is not stored again: this path runs only when it equals the last one.
    onScreen_.swap(shown_);
    drawn_ = laidOut_;
    drewAny_ = true;
    if (frame_ % 120 == 0) Evict();
    return changed_;
}

// The pixels an item really touches: Reach widened by the true size of its text and of pictures
// kept in shape, all cut to the clip. It may create textures, so it is used when drawing and not
// in Layout.
SDL_Rect Painter::Extent(const Item& item) {
    SDL_Rect e = Reach(item);
    const auto add = [&e, &item](const SDL_Rect& r) {
        const SDL_Rect in = Intersect(r, item.clip);
        if (in.w <= 0 || in.h <= 0) return;
        e = e.w > 0 && e.h > 0 ? Union(e, in) : in;
    };
    const Node& node = *item.node;
    // A stretched picture fills exactly its box, which Reach already holds, so only one kept in
    // shape is measured.
    if (const auto& img = node.image; img && !img->picture.empty() && img->preserveAspect)
        if (const Cached* c = ArtTexture(item.at, img->picture, true)) add(Centred(item.at, *c));
    if (const auto& fig = node.figure; fig && !fig->picture.empty()) {
        SDL_Rect at = item.at;
        at.y -= static_cast<int>(std::lround(fig->bob * scale_));
        if (const Cached* c = ArtTexture(at, fig->picture, true)) add(Centred(at, *c));
    }
    if (node.text)
        if (const Cached* c = TextTexture(item.at, *node.text)) add(TextAt(item.at, *node.text, *c));
    return e;
}

// An estimate from the box alone, needing no texture. A label of 200 x 40 at (100, 100) gets a
// margin of 40 on each side, giving 280 x 120 at (60, 60) before clipping. MarkCovered hides items
// by this, so too small a margin could drop visible pixels.
SDL_Rect Painter::Reach(const Item& item) const {
    SDL_Rect r = item.at;
    const Node& node = *item.node;
    // A label may run a little past its box, an outline too, and a figure bobs above its box.
    int margin = 0;
    if (node.text) margin = std::max(margin, r.h);
    if (node.figure) margin = std::max(margin, static_cast<int>(std::ceil(std::fabs(node.figure->bob) * scale_)) + 1);
    r = {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
    return Intersect(r, item.clip);
}

// The area the item surely paints at full alpha, or nothing when in doubt. Claiming too little
// only costs extra painting; claiming too much would leave holes. Figures, bars and text are not
// considered.
std::optional<SDL_Rect> Painter::OpaqueInside(const Item& item) const {
    const Node& node = *item.node;
    const auto& img = node.image;
    if (!img || img->color.a != 255 || item.mod.a != 255) return std::nullopt;
    // A picture drawn to fill its box whose art has no hole (the base's ground, the map's sea).
    if (!img->picture.empty()) {
        if (!img->opaque || img->preserveAspect) return std::nullopt;
        const SDL_Rect shown = Intersect(item.at, item.clip);
        if (shown.w <= 0 || shown.h <= 0) return std::nullopt;
        return shown;
    }
    // Clear of the rounded corners and of a border that may let the picture below show through.
    const PanelKey key = PanelOf(item.at, *img);
    // Only a panel already made is sure to be drawn: one whose picture cannot be made hides nothing.
    if (!Plain(key) && panels_.find(key) == panels_.end()) return std::nullopt;
    // With a radius of 12 and a border of 2.5 pixels the inset is 15 + 1 = 16, so a 100 x 60 panel
    // vouches for its inner 68 x 28.
    const int inset = static_cast<int>(std::ceil(key.radius + key.borderWidth)) + 1;
    const SDL_Rect inside{item.at.x + inset, item.at.y + inset, item.at.w - 2 * inset, item.at.h - 2 * inset};
    if (inside.w <= 0 || inside.h <= 0) return std::nullopt;
    const SDL_Rect shown = Intersect(inside, item.clip);
    if (shown.w <= 0 || shown.h <= 0) return std::nullopt;
    return shown;
}

// Fills covered_, which runs parallel to items_ and is read by Layout, Render and ListShown.
void Painter::MarkCovered() {
    // Drawn last to first: an item whose every pixel lies inside one opaque panel drawn after it
    // would be painted over, so it is not painted at all (a popup's rows over the lists below).
    covered_.assign(items_.size(), 0);
    opaque_.clear();
    // Tests before it decrements, so the unsigned index ends at 0 without wrapping and an empty
    // list is skipped.
    for (std::size_t i = items_.size(); i-- > 0;) {
        const SDL_Rect reach = Reach(items_[i]);
        // Clipped away entirely, so there is nothing to paint.
        if (reach.w <= 0 || reach.h <= 0) {
            covered_[i] = 1;
            continue;
        }
        for (const SDL_Rect& o : opaque_) {
            if (Contains(o, reach)) {
                covered_[i] = 1;
                break;
            }
        }
        // A covered item is not added to opaque_: its area lies within the one that covers it, so
        // it could hide nothing more.
        if (covered_[i]) continue;
        if (const auto inside = OpaqueInside(items_[i])) opaque_.push_back(*inside);
    }
}

// Takes ownership of the surface and frees it, whether or not the texture could be made. Null in,
// or a failure, gives an entry without a texture, which callers check for before caching.
Painter::Cached Painter::Make(SDL_Surface* surface) {
    if (!surface) return {};
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    const Cached c{t, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return c;
}

// A border of zero width or zero alpha counts as none.
bool Painter::Plain(const PanelKey& key) { return key.radius <= 0.0f && (key.borderWidth <= 0.0f || key.border.a == 0); }

// Converts to pixels and caps the radius at half the shorter side: a panel of 100 x 20 asking for
// 30 pixels gets 10.
Painter::PanelKey Painter::PanelOf(const SDL_Rect& r, const Image& img) const {
    return {r.w, r.h, std::min(img.cornerRadius * scale_, std::min(r.w, r.h) * 0.5f), img.borderWidth * scale_,
            img.color, img.border};
}

// Draws a plain panel as a filled rectangle and any other from a cached texture, made from a small
// SVG on first use.
void Painter::DrawPanel(const SDL_Rect& r, const PanelKey& key, Color mod) {
    if (r.w <= 0 || r.h <= 0 || key.color.a == 0) return;
    if (Plain(key)) {
        // A square panel without a border (a popup's backdrop, a background) is a filled
        // rectangle: the renderer fills it at a fraction of what blending a picture costs.
        const auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
        const Uint8 alpha = times(key.color.a, mod.a);
        // At full alpha blending would give the same pixels, so it is switched off.
        SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, times(key.color.r, mod.r), times(key.color.g, mod.g),
                               times(key.color.b, mod.b), alpha);
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    auto it = panels_.find(key);
    if (it == panels_.end()) {
        // An SVG stroke lies half on each side of its path, so the path is moved in by half the
        // border. A 100 x 40 panel with border 4 and radius 10 has its path at (2, 2), 96 x 36
        // with radius 8, and the stroke's outer edge meets the panel's edge.
        const float bw = key.borderWidth;
        std::string svg = fmt::format(
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)"
            R"(<rect x="{2}" y="{2}" width="{3}" height="{4}" rx="{5}" ry="{5}" fill="{6}" fill-opacity="{7}")",
            r.w, r.h, bw * 0.5f, r.w - bw, r.h - bw, std::max(0.0f, key.radius - bw * 0.5f), Hex(key.color),
            key.color.a / 255.0f);
        if (bw > 0 && key.border.a > 0)
            svg += fmt::format(R"( stroke="{}" stroke-opacity="{}" stroke-width="{}")", Hex(key.border),
                               key.border.a / 255.0f, bw);
        svg += "/></svg>";
        // The SVG is read from `svg` in place, without a copy, so the string must live until
        // LoadSvg returns.
        const Cached made = Make(LoadSvg(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), r.w, r.h));
        // A failure is not cached, so the panel is tried again the next time it is drawn.
        if (!made.texture) return;
        it = panels_.emplace(key, made).first;
    }
    Cached& c = it->second;
    c.lastUsed = frame_;
    // The tint stays with the texture, and items of the same size and look share one, so it is set
    // before each copy.
    SDL_SetTextureColorMod(c.texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(c.texture, mod.a);
    SDL_RenderCopy(renderer_, c.texture, nullptr, &r);
}

// Prints only once per `what`, a picture name or a font file, or a failure would repeat with each
// drawing.
void Painter::Report(const std::string& what, const std::string& line) {
    if (reported_.insert(what).second) std::cerr << line << '\n';
}

// Returns the picture rasterised for this exact box size, or null when the box is empty or the
// picture cannot be had. The result belongs to the cache and is marked as used in the current
// frame.
const Painter::Cached* Painter::ArtTexture(const SDL_Rect& r, std::string_view picture, bool preserveAspect) {
    if (r.w <= 0 || r.h <= 0) return nullptr;
    auto it = art_.find(ArtKeyView{picture, r.w, r.h, preserveAspect});
    if (it == art_.end()) {
        const auto path = resources_.ArtPath(picture);
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) {
            Report(std::string(picture), "Missing picture " + path.string());
            return nullptr;
        }
        // Kept in shape, the picture fits inside the box; stretched, it is rasterised to cover
        // the box and then drawn over all of it, so it fills the box edge to edge and stays sharp.
        SDL_Surface* s = LoadSvg(rw, r.w, 0);
        // The first try fits the width. For square art in a 100 x 50 box it is 100 x 100: too tall
        // when kept in shape, so it is made again as 50 x 50, but kept when it is to be stretched.
        // A 50 x 100 box with stretching first gets 50 x 50, too short, and then 100 x 100.
        if (s && (preserveAspect ? s->h > r.h : s->h < r.h)) {
            SDL_FreeSurface(s);
            s = LoadSvg(SDL_RWFromFile(path.c_str(), "rb"), 0, r.h);
        }
        if (!s) Report(std::string(picture), "Cannot draw picture " + path.string() + ": " + IMG_GetError());
        // Stretched once here to the box's own size, the picture is drawn pixel for pixel: a
        // stretch at every drawing would sample it differently where only a part of it is drawn.
        if (s && !preserveAspect && (s->w != r.w || s->h != r.h)) {
            // Made in the source's own format for the stretch. If this fails, the unfitted picture
            // is kept and is stretched at drawing instead.
            SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, s->format->format);
            if (fitted && SDL_SoftStretchLinear(s, nullptr, fitted, nullptr) == 0) {
                SDL_FreeSurface(s);
                s = fitted;
            } else if (fitted) {
                SDL_FreeSurface(fitted);
            }
        }
        const Cached made = Make(s);
        if (!made.texture) return nullptr;
        it = art_.emplace(ArtKey{std::string(picture), r.w, r.h, preserveAspect}, made).first;
    }
    Cached& c = it->second;
    c.lastUsed = frame_;
    return &c;
}

// Keeps the picture's own size, so it is copied without resampling.
SDL_Rect Painter::Centred(const SDL_Rect& r, const Cached& c) {
    return {r.x + (r.w - c.w) / 2, r.y + (r.h - c.h) / 2, c.w, c.h};
}

void Painter::DrawPicture(const SDL_Rect& r, std::string_view picture, Color color, bool preserveAspect, bool flip,
                          Color mod) {
    const Cached* found = ArtTexture(r, picture, preserveAspect);
    if (!found) return;
    const Cached& c = *found;
    const SDL_Rect dst = preserveAspect ? Centred(r, c) : r;
    // The picture's colour and the button's tint multiply, with 255 leaving a channel as it is.
    SDL_SetTextureColorMod(c.texture, static_cast<Uint8>(color.r * mod.r / 255),
                           static_cast<Uint8>(color.g * mod.g / 255), static_cast<Uint8>(color.b * mod.b / 255));
    SDL_SetTextureAlphaMod(c.texture, static_cast<Uint8>(color.a * mod.a / 255));
    if (flip)
        SDL_RenderCopyEx(renderer_, c.texture, nullptr, &dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopy(renderer_, c.texture, nullptr, &dst);
}

// Draws the track as a full panel and the fill as a second one over it, cut to the bar's value by
// the clip.
void Painter::DrawBar(const SDL_Rect& r, const ProgressBar& bar) {
    Image back;
    back.color = bar.back;
    // Half the height in pixels, divided by the scale because PanelOf multiplies by it again.
    back.cornerRadius = r.h * 0.5f / scale_;
    DrawPanel(r, PanelOf(r, back), {255, 255, 255, 255});
    const int fillW = static_cast<int>(std::lround(r.w * bar.Value()));
    if (fillW <= 0) return;
    Image fill;
    fill.color = bar.fill;
    fill.cornerRadius = back.cornerRadius;
    // The fill is never made narrower than the bar is high (or than the bar itself), so its
    // rounded end keeps its shape. At 4% of a 200 x 20 bar fillW is 8: a panel 20 wide is drawn
    // and the clip shows its left 8 pixels.
    const SDL_Rect f{r.x, r.y, std::max(fillW, std::min(r.h, r.w)), r.h};
    const SDL_Rect outer = currentClip_;
    SetClip(Intersect(outer, SDL_Rect{r.x, r.y, fillW, r.h}));
    if (currentClip_.w > 0 && currentClip_.h > 0) DrawPanel(f, PanelOf(f, fill), {255, 255, 255, 255});
    // The item's text is drawn next and needs the whole clip back.
    SetClip(outer);
}

// The painter owns the fonts and keeps them until it is destroyed; Evict does not touch them. Null
// means the file could not be opened.
TTF_Font* Painter::OpenFont(const Font& font, int px, bool bold, int outline) {
    const bool boldFile = bold && !font.boldFile.empty();
    // Bold and outline are part of the key because they are settings of the opened font: the same
    // file in regular and in synthetic bold needs two.
    const FontKey key{(boldFile ? font.boldFile : font.file).string(), font.faceIndex, px, bold, outline};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(std::get<0>(key).c_str(), px, font.faceIndex);
    if (!f) {
        Report(std::get<0>(key), "Cannot open font " + std::get<0>(key) + ": " + TTF_GetError());
        return nullptr;
    }
    if (bold && !boldFile) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // The caches hold outlined fonts apart from plain ones, so this never alters a font used for
    // ordinary text.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

// Picks the wanted face only if it is known to the resources, opens, and has all the glyphs
// needed. One small size is enough for the test, as the glyphs a face has do not depend on size.
const Font& Painter::FontFor(const Text& text) {
    const Font& builtin = builtin_;
    const Font& wanted = text.font ? *text.font : builtin;
    if (&wanted == &builtin || !resources_.FindFont(wanted.name)) return builtin;
    // No font fallback in the renderer: a face that lacks a glyph hands the whole text to
    // the built-in face, which covers every language of the game. Checked only when the
    // text's picture is made, never per frame.
    TTF_Font* f = OpenFont(wanted, 16, false, 0);
    if (!f) return builtin;
    // Spaces and control characters such as line breaks need no glyph.
    for (char32_t cp : Codepoints(text.content))
        if (cp > 0x20 && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return builtin;
    return wanted;
}

namespace {

// The width of the widest word of a text in a face, words being parted by spaces and line breaks.
int WidestWord(TTF_Font* f, const std::string& content) {
    int widest = 0;
    std::size_t from = 0;
    while (from < content.size()) {
        // With no separator left, the word runs to the end of the string. Two spaces in a row give
        // an empty word, which is skipped.
        const std::size_t end = std::min(content.find_first_of(" \n", from), content.size());
        if (end > from) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, content.substr(from, end - from).c_str(), &w, &h) == 0) widest = std::max(widest, w);
        }
        from = end + 1;
    }
    return widest;
}

}  // namespace

// Renders at the largest allowed size and steps down by one until the text fits the box; at the
// smallest size it is taken even if it does not. The caller owns the surface, which is null when
// nothing could be rendered.
SDL_Surface* Painter::MakeText(const std::string& content, const TextLook& look, const Text& text) {
    const Font& font = FontFor(text);
    // Two canvas units but at least one pixel: at scale 0.75 that is 1.5, rounded to 2.
    const int outlinePx = text.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(2 * look.scale))) : 0;
    const SDL_Color fg{look.r, look.g, look.b, 255};
    int size = look.bestFit ? std::max(look.bestFitMax, 1) : std::max(look.fontSize, 1);
    // Held to at most the starting size. Without best fit the two are equal, so the loop ends
    // after one pass.
    const int minSize = look.bestFit ? std::max(1, std::min(look.bestFitMin, size)) : size;
    SDL_Surface* surface = nullptr;
    for (;; --size) {
        const int px = std::max(1, static_cast<int>(std::lround(size * look.scale)));
        TTF_Font* f = OpenFont(font, px, look.bold, 0);
        if (!f) break;
        // The previous try is let go only once the next font is open, so if a smaller size cannot
        // be opened the last rendering is still returned.
        if (surface) SDL_FreeSurface(surface);
        TTF_SetFontWrappedAlign(f, look.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : look.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
        surface = look.wrap ? TTF_RenderUTF8_Blended_Wrapped(f, content.c_str(), fg, static_cast<Uint32>(look.w))
                            : TTF_RenderUTF8_Blended(f, content.c_str(), fg);
        if (!surface) break;
        // When whole words are asked for, the widest must fit on one line, even if the wrapped
        // text as a whole already fits the box.
        const bool wordsFit = !(look.wrap && look.wholeWords) || WidestWord(f, content) <= look.w;
        if (size <= minSize || (surface->w <= look.w && surface->h <= look.h && wordsFit)) {
            if (outlinePx > 0 && !look.wrap) {
                // Outline: the text drawn fat in the outline colour, the text on top.
                TTF_Font* of = OpenFont(font, px, look.bold, outlinePx);
                const SDL_Color oc{look.outline.r, look.outline.g, look.outline.b, 255};
                SDL_Surface* back = of ? TTF_RenderUTF8_Blended(of, content.c_str(), oc) : nullptr;
                if (back) {
                    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
                    // The outlined text is larger by the outline on every side, so the plain text
                    // is shifted by that much to sit in its middle.
                    SDL_Rect dst{outlinePx, outlinePx, surface->w, surface->h};
                    SDL_BlitSurface(surface, nullptr, back, &dst);
                    SDL_FreeSurface(surface);
                    surface = back;
                }
            }
            break;
        }
    }
    return surface;
}

// Measures at scale 1, with the font size taken as pixels, so the height is in canvas units and
// does not depend on the window's size. Empty text or no width gives 0; when the font or the
// rendering fails, an estimate takes its place.
float Painter::WrappedHeight(const Text& text, float width) {
    if (text.content.empty() || width <= 0.0f) return 0.0f;
    TTF_Font* f = OpenFont(FontFor(text), std::max(text.fontSize, 1), text.bold, 0);
    if (!f) return EstimateWrappedHeight(text, width);
    // The renderer's own wrapping, at the canvas's scale: what it would draw is what is measured.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, text.content.c_str(), SDL_Color{0, 0, 0, 255}, static_cast<Uint32>(width));
    if (!surface) return EstimateWrappedHeight(text, width);
    const int h = surface->h;
    SDL_FreeSurface(surface);
    return static_cast<float>(h);
}

const Painter::Cached* Painter::TextTexture(const SDL_Rect& r, const Text& text) {
    if (text.content.empty() || r.w <= 0 || r.h <= 0 || text.color.a == 0) return nullptr;
    // The alpha is not part of the look, so a fading text keeps its texture; DrawText applies it.
    // The scale is, so a resized window gets text rendered afresh.
    const TextLook look{text.font,    text.fontSize, text.bestFitMin, text.bestFitMax, r.w,        r.h,
                        text.bold,    text.bestFit,  text.wrap,       text.wholeWords, text.align, text.color.r,
                        text.color.g, text.color.b,  text.outline,    scale_};
    auto it = texts_.find(TextKeyView{text.content, look});
    if (it == texts_.end()) {
        const Cached made = Make(MakeText(text.content, look, text));
        if (!made.texture) return nullptr;
        it = texts_.emplace(TextKey{text.content, look}, made).first;
    }
    Cached& c = it->second;
    c.lastUsed = frame_;
    return &c;
}

// The text is not scaled to the box and may spill over it: centred in a box 100 wide at x = 10, a
// text 120 wide starts at x = 0. Extent counts on this to find the pixels touched.
SDL_Rect Painter::TextAt(const SDL_Rect& r, const Text& text, const Cached& c) {
    int x = r.x + (r.w - c.w) / 2;
    if (text.align == TextAlign::Left) x = r.x;
    if (text.align == TextAlign::Right) x = r.x + r.w - c.w;
    return {x, r.y + (r.h - c.h) / 2, c.w, c.h};
}

void Painter::DrawText(const SDL_Rect& r, const Text& text) {
    const Cached* found = TextTexture(r, text);
    if (!found) return;
    const Cached& c = *found;
    const SDL_Rect dst = TextAt(r, text, c);
    // The colour is already in the texture; only the alpha is applied here.
    SDL_SetTextureAlphaMod(c.texture, text.color.a);
    SDL_RenderCopy(renderer_, c.texture, nullptr, &dst);
}

// Runs every 120th drawn frame, after the drawing. A texture last used in frame 100 survives the
// check at 600 and goes at 720, being 620 frames old. An item standing unchanged may lose its
// texture this way, as partial drawing does not touch it; it is made again when next needed.
void Painter::Evict() {
    const auto evict = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    evict(texts_);
    evict(art_);
    evict(panels_);
}

}  // namespace idlefront::sdl
