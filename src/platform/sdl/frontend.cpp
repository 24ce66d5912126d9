#include "platform/sdl/frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/sdl/painter.h"

namespace idlefront::sdl {

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60.0;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

}  // namespace

Library::Library(bool video) {
    if (SDL_Init(video ? SDL_INIT_VIDEO : 0) != 0) Fail("Cannot start SDL");
    if (TTF_Init() != 0) Fail("Cannot start SDL_ttf");
    IMG_Init(IMG_INIT_PNG);
}

Library::~Library() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

void SaveScreenshot(Engine& engine, Resources& resources, const std::filesystem::path& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight),
                                                          32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) Fail("Cannot make a screenshot surface");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        Fail("Cannot make a screenshot renderer");
    }
    {
        Painter painter(renderer, resources);
        painter.Draw(engine, surface->w, surface->h);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    // Write beside the target first, so a failed write never leaves half a picture.
    const auto tmp = file.string() + ".part";
    const int rc = IMG_SavePNG(surface, tmp.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::remove(tmp.c_str());
        Fail("Cannot write the screenshot " + file.string());
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) throw std::runtime_error("Cannot write the screenshot " + file.string() + ": " + ec.message());
}

struct Window::Impl {
    Engine& engine;
    Resources& resources;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    bool vsync = false;
    bool audio = false;
    bool closed = false;
    std::string playingClip;
    Mix_Music* music = nullptr;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    bool firstFrame = true;

    Impl(Engine& e, Resources& r) : engine(e), resources(r) {}
    ~Impl() {
        if (music) Mix_FreeMusic(music);
        if (audio) Mix_CloseAudio();
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    Vec2 MouseToCanvas(int x, int y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        return painter->ToCanvas(static_cast<float>(x) * ow / ww, static_cast<float>(y) * oh / wh);
    }

    void Handle(const SDL_Event& e) {
        Input& in = engine.input;
        switch (e.type) {
            case SDL_QUIT: closed = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.Pause();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.Resume();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) in.PressDown(0, MouseToCanvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) in.PressUp(0, MouseToCanvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK) in.PressMove(0, MouseToCanvas(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                in.Wheel(MouseToCanvas(x, y), static_cast<float>(e.wheel.y));
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                      e.key.keysym.sym == SDLK_AC_BACK))
                    in.BackKey();
                break;
            default: break;
        }
    }

    void SyncMusic() {
        if (!audio) return;
        const MusicPlayer* now = nullptr;
        for (const auto& p : engine.MusicPlayers())
            if (p->playing && !p->clip.empty()) {
                now = p.get();
                break;
            }
        const std::string clip = now ? now->clip : std::string();
        if (clip != playingClip) {
            Mix_HaltMusic();
            if (music) Mix_FreeMusic(music);
            music = nullptr;
            playingClip = clip;
            if (!clip.empty()) {
                music = Mix_LoadMUS(resources.AudioPath(clip).c_str());
                if (music) Mix_PlayMusic(music, now->loop ? -1 : 1);
            }
        }
        if (now) Mix_VolumeMusic(static_cast<int>(now->volume * MIX_MAX_VOLUME));
    }

    void Present() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        painter->Draw(engine, w, h);
        SDL_RenderPresent(renderer);
    }
};

Window::Window(Engine& engine, Resources& resources) : impl_(std::make_unique<Impl>(engine, resources)) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl_->window = SDL_CreateWindow("Idle Front", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth, kDefaultHeight,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) Fail("Cannot open the game window");
    SDL_SetWindowMinimumSize(impl_->window, 270, 480);
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) Fail("Cannot draw into the game window");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl_->renderer, &info);
    impl_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    impl_->painter = std::make_unique<Painter>(impl_->renderer, resources);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0)
        impl_->audio = true;  // without sound the game simply plays silently
    engine.device.UseBackend({
        .setClipboard =
            [&engine](const std::string& text) {
                if (SDL_SetClipboardText(text.c_str()) != 0)
                    engine.Log(std::string("The clipboard could not be set: ") + SDL_GetError());
            },
        .keepScreenAwake =
            [](bool awake) {
                if (awake)
                    SDL_DisableScreenSaver();
                else
                    SDL_EnableScreenSaver();
            },
    });
}

Window::~Window() { impl_->engine.device.DropBackend(); }

bool Window::Frame() {
    Impl& s = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) s.Handle(e);
    // In the background the game does not run: wait for the window to come back.
    while (s.engine.Paused() && !s.closed) {
        if (SDL_WaitEvent(&e)) s.Handle(e);
    }
    if (s.closed) {
        s.engine.Quit();
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    const double dt = s.firstFrame ? kFrameSeconds : std::chrono::duration<double>(now - s.last).count();
    s.firstFrame = false;
    s.last = now;
    s.engine.Frame(dt);
    s.SyncMusic();
    s.Present();
    if (!s.vsync) {
        // No vsync (software or offscreen): sleep out the rest of the frame, never spin.
        const auto next = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(next);
    }
    return !s.engine.device.QuitRequested();
}

void Window::RunUntilQuit() {
    while (Frame()) {
    }
}

void Window::Screenshot(const std::filesystem::path& file) { SaveScreenshot(impl_->engine, impl_->resources, file); }

}  // namespace idlefront::sdl
