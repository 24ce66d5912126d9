#include "platform/sdl/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/resources.h"

namespace idlefront::sdl {

namespace {

constexpr Color kLetterbox = Color::Hex(0x0b1022);
constexpr long long kEvictAfterFrames = 600;

std::string Hex(Color c) { return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b); }

std::vector<char32_t> Codepoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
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
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, Resources& resources) : renderer_(renderer), resources_(resources) {}

Painter::~Painter() {
    for (auto& [k, c] : textures_) SDL_DestroyTexture(c.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

Vec2 Painter::ToCanvas(float px, float py) const {
    return {(px - offX_) / scale_ - kCanvasWidth / 2, kCanvasHeight / 2 - (py - offY_) / scale_};
}

SDL_Rect Painter::ToPixels(const Box& b) const {
    const float x0 = offX_ + (b.min.x + kCanvasWidth / 2) * scale_;
    const float x1 = offX_ + (b.max.x + kCanvasWidth / 2) * scale_;
    const float y0 = offY_ + (kCanvasHeight / 2 - b.max.y) * scale_;
    const float y1 = offY_ + (kCanvasHeight / 2 - b.min.y) * scale_;
    const int ix = static_cast<int>(std::lround(x0)), iy = static_cast<int>(std::lround(y0));
    return {ix, iy, static_cast<int>(std::lround(x1)) - ix, static_cast<int>(std::lround(y1)) - iy};
}

void Painter::Draw(Engine& engine, int w, int h) {
    ++frame_;
    scale_ = std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    offX_ = (static_cast<float>(w) - kCanvasWidth * scale_) * 0.5f;
    offY_ = (static_cast<float>(h) - kCanvasHeight * scale_) * 0.5f;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect canvas = ToPixels(engine.Root().WorldBox());
    for (const auto& top : engine.Root().Children()) DrawNode(*top, canvas);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 120 == 0) Evict();
}

void Painter::DrawNode(Node& node, SDL_Rect clip) {
    if (!node.ActiveSelf()) return;
    const SDL_Rect r = ToPixels(node.WorldBox());
    SDL_RenderSetClipRect(renderer_, &clip);
    Color mod{255, 255, 255, 255};
    SDL_Rect at = r;
    if (node.button && !node.button->enabled) mod = {150, 150, 150, 200};
    if (node.button && node.button->pressed) {
        mod = {205, 205, 205, 255};
        at.y += std::max(1, static_cast<int>(3 * scale_));
    }
    if (node.image) {
        if (node.image->picture.empty())
            DrawPanel(at, *node.image, mod);
        else
            DrawPicture(at, *node.image, mod);
    }
    if (node.figure && !node.figure->picture.empty()) {
        Image look;
        look.picture = node.figure->picture;
        SDL_Rect fig = at;
        fig.y -= static_cast<int>(std::lround(node.figure->bob * scale_));
        DrawPicture(fig, look, mod);
    }
    if (node.bar) DrawBar(at, *node.bar);
    if (node.text) DrawText(at, *node.text);
    const SDL_Rect inner = node.scroll ? Intersect(clip, r) : clip;
    for (const auto& c : node.Children()) DrawNode(*c, inner);
}

Painter::Cached* Painter::Texture(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second;
}

Painter::Cached* Painter::Store(const std::string& key, SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    Cached c{t, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return &(textures_[key] = c);
}

Painter::Cached* Painter::Svg(const std::string& key, const std::string& svg, int w, int h) {
    if (Cached* c = Texture(key)) return c;
    return Store(key, LoadSvg(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), w, h));
}

void Painter::DrawPanel(const SDL_Rect& r, const Image& img, Color mod) {
    if (r.w <= 0 || r.h <= 0 || img.color.a == 0) return;
    const float bw = img.borderWidth * scale_;
    const float radius = std::min(img.cornerRadius * scale_, std::min(r.w, r.h) * 0.5f);
    const std::string key = fmt::format("panel|{}|{}|{}|{}{}|{}{}|{}", r.w, r.h, radius, Hex(img.color), img.color.a,
                                        Hex(img.border), img.border.a, bw);
    std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)"
        R"(<rect x="{2}" y="{2}" width="{3}" height="{4}" rx="{5}" ry="{5}" fill="{6}" fill-opacity="{7}")",
        r.w, r.h, bw * 0.5f, r.w - bw, r.h - bw, std::max(0.0f, radius - bw * 0.5f), Hex(img.color), img.color.a / 255.0f);
    if (bw > 0 && img.border.a > 0)
        svg += fmt::format(R"( stroke="{}" stroke-opacity="{}" stroke-width="{}")", Hex(img.border), img.border.a / 255.0f, bw);
    svg += "/></svg>";
    if (Cached* c = Svg(key, svg, r.w, r.h)) {
        SDL_SetTextureColorMod(c->texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(c->texture, mod.a);
        SDL_RenderCopy(renderer_, c->texture, nullptr, &r);
    }
}

void Painter::DrawPicture(const SDL_Rect& r, const Image& img, Color mod) {
    if (r.w <= 0 || r.h <= 0) return;
    const std::string key = fmt::format("art|{}|{}|{}|{}", img.picture, r.w, r.h, img.preserveAspect);
    Cached* c = Texture(key);
    if (!c) {
        const auto path = resources_.ArtPath(img.picture);
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) {
            if (reported_.insert(img.picture).second) std::cerr << "Missing picture " << path << '\n';
            return;
        }
        // Fit inside the box, keeping the picture's shape unless told to stretch.
        SDL_Surface* s = LoadSvg(rw, r.w, img.preserveAspect ? 0 : r.h);
        if (s && img.preserveAspect && s->h > r.h) {
            SDL_FreeSurface(s);
            s = LoadSvg(SDL_RWFromFile(path.c_str(), "rb"), 0, r.h);
        }
        if (!s && reported_.insert(img.picture).second) std::cerr << "Cannot draw picture " << path << ": " << IMG_GetError() << '\n';
        c = Store(key, s);
        if (!c) return;
    }
    SDL_Rect dst{r.x + (r.w - c->w) / 2, r.y + (r.h - c->h) / 2, c->w, c->h};
    SDL_SetTextureColorMod(c->texture, static_cast<Uint8>(img.color.r * mod.r / 255),
                           static_cast<Uint8>(img.color.g * mod.g / 255), static_cast<Uint8>(img.color.b * mod.b / 255));
    SDL_SetTextureAlphaMod(c->texture, static_cast<Uint8>(img.color.a * mod.a / 255));
    SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
}

void Painter::DrawBar(const SDL_Rect& r, const ProgressBar& bar) {
    Image back;
    back.color = bar.back;
    back.cornerRadius = r.h * 0.5f / scale_;
    DrawPanel(r, back, {255, 255, 255, 255});
    const int fillW = static_cast<int>(std::lround(r.w * bar.Value()));
    if (fillW <= 0) return;
    Image fill;
    fill.color = bar.fill;
    fill.cornerRadius = back.cornerRadius;
    const SDL_Rect f{r.x, r.y, std::max(fillW, std::min(r.h, r.w)), r.h};
    SDL_Rect clip{r.x, r.y, fillW, r.h};
    SDL_Rect old;
    SDL_RenderGetClipRect(renderer_, &old);
    const bool hadClip = SDL_RenderIsClipEnabled(renderer_);
    SDL_Rect both = hadClip ? Intersect(old, clip) : clip;
    SDL_RenderSetClipRect(renderer_, &both);
    DrawPanel(f, fill, {255, 255, 255, 255});
    SDL_RenderSetClipRect(renderer_, hadClip ? &old : nullptr);
}

TTF_Font* Painter::OpenFont(const Font& font, int px, bool bold, int outline) {
    const bool boldFile = bold && !font.boldFile.empty();
    const FontKey key{(boldFile ? font.boldFile : font.file).string(), font.faceIndex, px, bold, outline};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(std::get<0>(key).c_str(), px, font.faceIndex);
    if (!f) {
        if (reported_.insert(std::get<0>(key)).second)
            std::cerr << "Cannot open font " << std::get<0>(key) << ": " << TTF_GetError() << '\n';
        return nullptr;
    }
    if (bold && !boldFile) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

const Font& Painter::FontFor(const Text& text, const std::string& content) {
    const Font& builtin = resources_.GetFont("Arial.ttf");
    const Font& wanted = text.font ? *text.font : builtin;
    if (&wanted == &builtin) return builtin;
    // No font fallback in the renderer: a face that lacks a glyph hands the whole text to
    // the built-in face, which covers every language of the game.
    TTF_Font* f = OpenFont(wanted, 16, false, 0);
    if (!f) return builtin;
    for (char32_t cp : Codepoints(content))
        if (cp > 0x20 && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return builtin;
    return wanted;
}

void Painter::DrawText(const SDL_Rect& r, const Text& text) {
    if (text.content.empty() || r.w <= 0 || r.h <= 0 || text.color.a == 0) return;
    const Font& font = FontFor(text, text.content);
    const int outlinePx = text.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(2 * scale_))) : 0;
    // The colour's alpha is left out: it is applied when drawing, so a fading text stays cached.
    const std::string key = fmt::format("text|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}{}|{}|{}", text.content, font.name,
                                        text.fontSize, text.bold, text.bestFit, text.bestFitMin, text.bestFitMax, text.wrap,
                                        r.w, r.h, Hex(text.color), Hex(text.outline), text.outline.a,
                                        static_cast<int>(text.align), scale_);
    Cached* c = Texture(key);
    if (!c) {
        const SDL_Color fg{text.color.r, text.color.g, text.color.b, 255};
        int size = text.bestFit ? std::max(text.bestFitMax, 1) : std::max(text.fontSize, 1);
        const int minSize = text.bestFit ? std::max(1, std::min(text.bestFitMin, size)) : size;
        SDL_Surface* surface = nullptr;
        for (;; --size) {
            const int px = std::max(1, static_cast<int>(std::lround(size * scale_)));
            TTF_Font* f = OpenFont(font, px, text.bold, 0);
            if (!f) return;
            if (surface) SDL_FreeSurface(surface);
            TTF_SetFontWrappedAlign(f, text.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                       : text.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
            surface = text.wrap ? TTF_RenderUTF8_Blended_Wrapped(f, text.content.c_str(), fg, static_cast<Uint32>(r.w))
                                : TTF_RenderUTF8_Blended(f, text.content.c_str(), fg);
            if (!surface) return;
            if (size <= minSize || (surface->w <= r.w && surface->h <= r.h)) {
                if (outlinePx > 0 && !text.wrap) {
                    // Outline: the text drawn fat in the outline colour, the text on top.
                    TTF_Font* of = OpenFont(font, px, text.bold, outlinePx);
                    const SDL_Color oc{text.outline.r, text.outline.g, text.outline.b, 255};
                    SDL_Surface* back = of ? TTF_RenderUTF8_Blended(of, text.content.c_str(), oc) : nullptr;
                    if (back) {
                        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
                        SDL_Rect dst{outlinePx, outlinePx, surface->w, surface->h};
                        SDL_BlitSurface(surface, nullptr, back, &dst);
                        SDL_FreeSurface(surface);
                        surface = back;
                    }
                }
                break;
            }
        }
        c = Store(key, surface);
        if (!c) return;
    }
    int x = r.x + (r.w - c->w) / 2;
    if (text.align == TextAlign::Left) x = r.x;
    if (text.align == TextAlign::Right) x = r.x + r.w - c->w;
    const SDL_Rect dst{x, r.y + (r.h - c->h) / 2, c->w, c->h};
    SDL_SetTextureAlphaMod(c->texture, text.color.a);
    SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
}

void Painter::Evict() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace idlefront::sdl
