#pragma once
// Draws the shown element tree into an SDL renderer, letterboxed to keep the canvas shape.
//
// A frame is drawn in two steps. Layout walks the shown tree once, handing each node's box down
// to its children, skips what lies outside its clip, and lists what will be drawn together with
// a fingerprint of everything that decides the picture; when the fingerprint is the one already
// on screen the window need not draw at all. Render then draws that list, looking each texture
// up by a key of plain fields before anything is formatted or rasterised.
//
// On a target that keeps its pixels from one frame to the next (the software renderer's window
// surface, or a picture of its own), RenderChanges draws only the parts of the output where
// something changed: the places an item left and the places it went to, each drawn again from
// the background up with everything that reaches into it, so the result is the same picture as
// a whole redraw, pixel for pixel. A walker crossing the base then costs the few pixels it moves
// over instead of the whole window, both to draw and to hand to the display.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/ui.h"

namespace idlefront {
class Engine;
class Node;
class Resources;
struct Font;
}  // namespace idlefront

namespace idlefront::sdl {

class Painter {
public:
    // `keepsPixels`: what the renderer drew stays in its target until drawn over, so that
    // RenderChanges may draw only what changed. A painter is what first draws text: it resolves
    // the fonts, and throws FontMissing when the built-in face is not installed.
    Painter(SDL_Renderer* renderer, Resources& resources, bool keepsPixels = false);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Lays out the frame for an output of w x h pixels. True when it would look different from
    // the last frame drawn by Render (or nothing was drawn yet).
    bool Layout(Engine& engine, int w, int h);
    // Draws the frame laid out last (the caller presents it).
    void Render();
    // Draws of the frame laid out last only what differs from the frame rendered before, where
    // the target keeps its pixels (else all of it, as Render). Returns the parts of the output
    // drawn, for the caller to present: the whole output when all of it was drawn, none when
    // nothing on screen changed.
    const std::vector<SDL_Rect>& RenderChanges();
    // Both, for a picture that must be drawn whatever the screen shows (screenshots).
    void Draw(Engine& engine, int w, int h) {
        Layout(engine, w, h);
        Render();
    }
    // A pixel of the output as a canvas point (for the mouse).
    Vec2 ToCanvas(float px, float py) const;
    // The height in canvas units `text` takes at its font size wrapped at `width` units, in the
    // face that would draw it.
    float WrappedHeight(const Text& text, float width);

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };

    // Everything but the words that decides how a text looks; the colour's alpha is left out
    // and applied when drawing, so a fading text keeps its texture.
    struct TextLook {
        const Font* font = nullptr;  // as asked for; the face that draws it is chosen on a miss
        int fontSize = 0, bestFitMin = 0, bestFitMax = 0, w = 0, h = 0;
        bool bold = false, bestFit = false, wrap = false, wholeWords = false;
        TextAlign align = TextAlign::Centre;
        std::uint8_t r = 0, g = 0, b = 0;
        Color outline;
        float scale = 0.0f;
        friend bool operator==(const TextLook&, const TextLook&) = default;
    };
    struct TextKey {
        std::string content;
        TextLook look;
    };
    struct TextKeyView {
        std::string_view content;
        TextLook look;
    };
    struct ArtKey {
        std::string picture;
        int w = 0, h = 0;
        bool preserveAspect = true;
    };
    struct ArtKeyView {
        std::string_view picture;
        int w = 0, h = 0;
        bool preserveAspect = true;
    };
    struct PanelKey {
        int w = 0, h = 0;
        float radius = 0.0f, borderWidth = 0.0f;
        Color color, border;
        friend bool operator==(const PanelKey&, const PanelKey&) = default;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const TextKey& k) const { return Of(TextKeyView{k.content, k.look}); }
        std::size_t operator()(const TextKeyView& k) const { return Of(k); }
        std::size_t operator()(const ArtKey& k) const { return Of(ArtKeyView{k.picture, k.w, k.h, k.preserveAspect}); }
        std::size_t operator()(const ArtKeyView& k) const { return Of(k); }
        std::size_t operator()(const PanelKey& k) const;
        static std::size_t Of(const TextKeyView& k);
        static std::size_t Of(const ArtKeyView& k);
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if constexpr (requires { a.look; }) {
                return a.look == b.look && std::string_view(a.content) == std::string_view(b.content);
            } else if constexpr (requires { a.picture; }) {
                return a.w == b.w && a.h == b.h && a.preserveAspect == b.preserveAspect &&
                       std::string_view(a.picture) == std::string_view(b.picture);
            } else {
                return a == b;
            }
        }
    };
    template <class Key>
    using Cache = std::unordered_map<Key, Cached, KeyHash, KeyEqual>;

    // One node to draw, as Layout found it.
    struct Item {
        const Node* node = nullptr;
        SDL_Rect at{};    // its pixels, moved down while its button is held
        SDL_Rect clip{};  // what of the output it may draw into
        Color mod;        // the button's pressed or disabled look
        std::uint64_t look = 0;  // fingerprint of what it draws
    };

    // An item as it stands on screen: what it drew, and every pixel it drew.
    struct Shown {
        const Node* node = nullptr;
        std::uint64_t look = 0;
        SDL_Rect extent{};
        std::size_t item = 0;  // its place in items_ (for the frame laid out last)
        std::ptrdiff_t was = -1;  // its place in onScreen_ when it is there and looks the same
    };

    SDL_Rect ToPixels(const Box& b) const;
    // Every pixel an item paints, inside its clip: its reach and the pictures it draws, whose
    // sizes are known once they are made (so this makes them).
    SDL_Rect Extent(const Item& item);
    void DrawItem(const Item& item);
    // The frame laid out last as it will stand on screen, in draw order; the extents of those
    // items that are on screen already and look the same are taken from `onScreen_`.
    void ListShown(bool reuse);
    // The parts of the output that changed between `onScreen_` and `shown_` into `changed_`;
    // false when the order of what stayed changed, so that only a whole redraw is sure, or
    // when so much changed that a whole redraw costs less.
    bool FindChanges();
    // The pixels an item may paint, inside its clip.
    SDL_Rect Reach(const Item& item) const;
    // What of an opaque panel hides whatever lies under it, inside its clip; nothing for others.
    std::optional<SDL_Rect> OpaqueInside(const Item& item) const;
    void MarkCovered();
    // A square panel without a border: drawn as a filled rectangle.
    static bool Plain(const PanelKey& key);
    // `view` is `clip` in canvas units; `listDepth` how deep inside a list the node is (0: not).
    void Collect(const Node& node, const Box& box, const SDL_Rect& clip, const Box& view, int listDepth);
    void SetClip(const SDL_Rect& clip);
    void DrawPanel(const SDL_Rect& r, const PanelKey& key, Color mod);
    void DrawPicture(const SDL_Rect& r, std::string_view picture, Color color, bool preserveAspect, bool flip,
                     Color mod);
    // The picture's texture at the size the box asks for (made on first use), or null.
    const Cached* ArtTexture(const SDL_Rect& r, std::string_view picture, bool preserveAspect);
    // Where a picture kept in shape is drawn: centred in its box.
    static SDL_Rect Centred(const SDL_Rect& r, const Cached& c);
    const Cached* TextTexture(const SDL_Rect& r, const Text& text);
    static SDL_Rect TextAt(const SDL_Rect& r, const Text& text, const Cached& c);
    void DrawBar(const SDL_Rect& r, const ProgressBar& bar);
    void DrawText(const SDL_Rect& r, const Text& text);
    PanelKey PanelOf(const SDL_Rect& r, const Image& img) const;
    SDL_Surface* MakeText(const std::string& content, const TextLook& look, const Text& text);
    Cached Make(SDL_Surface* surface);
    TTF_Font* OpenFont(const Font& font, int px, bool bold, int outline);
    const Font& FontFor(const Text& text);
    void Report(const std::string& what, const std::string& line);
    void Evict();

    SDL_Renderer* renderer_;
    Resources& resources_;
    const Font& builtin_;  // covers every language: what a text falls back to
    float scale_ = 1.0f, offX_ = 0.0f, offY_ = 0.0f;
    SDL_Rect canvas_{};
    long long frame_ = 0;  // frames rendered
    std::vector<Item> items_;
    // Per item of items_: painted over whole by a later opaque panel, so not drawn.
    std::vector<char> covered_;
    std::vector<SDL_Rect> opaque_;  // the opaque insides found so far, for MarkCovered
    std::uint64_t laidOut_ = 0;  // fingerprint of the frame laid out last
    std::uint64_t drawn_ = 0;    // and of the one last rendered
    bool drewAny_ = false;
    const bool keepsPixels_;
    int laidOutW_ = 0, laidOutH_ = 0;  // the output size of the frame laid out last
    int drawnW_ = 0, drawnH_ = 0;      // and of the one last rendered
    std::vector<Shown> onScreen_;  // the frame last rendered, where the target keeps its pixels
    std::vector<Shown> shown_;     // the frame laid out last, as RenderChanges lists it
    std::unordered_map<const Node*, std::size_t> onScreenAt_;  // node -> place in onScreen_
    std::vector<char> stayed_;       // per place in onScreen_: on screen still, looking the same
    std::vector<SDL_Rect> changed_;  // what RenderChanges drew
    SDL_Rect currentClip_{};
    Cache<TextKey> texts_;
    Cache<ArtKey> art_;
    Cache<PanelKey> panels_;
    using FontKey = std::tuple<std::string, int, int, bool, int>;  // file, face, px, bold, outline
    std::map<FontKey, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

}  // namespace idlefront::sdl
