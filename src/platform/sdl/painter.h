#pragma once
// Draws the shown element tree into an SDL renderer, letterboxed to keep the canvas shape.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/geometry.h"

namespace idlefront {
class Engine;
class Node;
class Resources;
struct Font;
struct Image;
struct Text;
class ProgressBar;
}  // namespace idlefront

namespace idlefront::sdl {

class Painter {
public:
    Painter(SDL_Renderer* renderer, Resources& resources);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Draws a frame into an output of w x h pixels.
    void Draw(Engine& engine, int w, int h);
    // A pixel of the output as a canvas point (for the mouse).
    Vec2 ToCanvas(float px, float py) const;

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    using FontKey = std::tuple<std::string, int, int, bool, int>;  // file, face, px, bold, outline

    SDL_Rect ToPixels(const Box& b) const;
    void DrawNode(Node& node, SDL_Rect clip);
    void DrawPanel(const SDL_Rect& r, const Image& img, Color mod);
    void DrawPicture(const SDL_Rect& r, const Image& img, Color mod);
    void DrawBar(const SDL_Rect& r, const ProgressBar& bar);
    void DrawText(const SDL_Rect& r, const Text& text);
    Cached* Texture(const std::string& key);
    Cached* Store(const std::string& key, SDL_Surface* surface);
    Cached* Svg(const std::string& key, const std::string& svg, int w, int h);
    TTF_Font* OpenFont(const Font& font, int px, bool bold, int outline);
    const Font& FontFor(const Text& text, const std::string& content);
    void Evict();

    SDL_Renderer* renderer_;
    Resources& resources_;
    float scale_ = 1.0f, offX_ = 0.0f, offY_ = 0.0f;
    long long frame_ = 0;
    std::unordered_map<std::string, Cached> textures_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

}  // namespace idlefront::sdl
