#pragma once
// The SDL2 front end: a phone-shaped window that draws the element tree, turns the mouse
// into touches and Escape/Backspace into the back key, plays the music, and takes
// screenshots (also with no display at all).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace idlefront {
class Engine;
class Resources;
}  // namespace idlefront

namespace idlefront::sdl {

class Painter;

// SDL, SDL_ttf and SDL_image for the life of the object. `video` opens the display.
class Library {
public:
    explicit Library(bool video);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// Draws the current frame at 720 x 1280 into a PNG, whole or not at all. Throws std::system_error
// when the file cannot be written (its code says why), std::runtime_error for any other failure.
void SaveScreenshot(Engine& engine, Resources& resources, const std::filesystem::path& file);

// Tells the player in a message box why the game could not start, for a game started from a
// desktop launcher, where nobody reads standard error. Does nothing where no window can be
// shown (no display, or the offscreen and dummy video drivers). Needs no Library. Returns when
// the player closes the box, or at once on a SIGTERM or SIGINT, which close it.
void ShowStartFailure(const std::string& message);

// The largest phone-shaped window (9:16, at most 540 x 960) that fits an area of `areaW` x
// `areaH` once the window frame (`frameW` wide and `frameH` tall in all) is added around it.
struct WindowSize {
    int w = 0, h = 0;
};
WindowSize FitPhoneWindow(int areaW, int areaH, int frameW, int frameH);
// The smallest the player may make it: every text still readable, but never above the fit.
WindowSize MinimumPhoneWindow(WindowSize fit);

// Which renderer the window draws with, and the reason, for the game's log.
struct RendererChoice {
    bool software = false;  // SDL's own software renderer rather than the accelerated one
    std::string why;
};
// `glRendererName` is what GL calls the accelerated renderer (empty when it is not GL, or there
// is none); `override` is SDL_RENDER_DRIVER (empty when unset), which wins over the name.
RendererChoice ChooseRenderer(std::string_view glRendererName, std::string_view override);
// Whether the machine has a graphics device GL could draw on (`devices` is /dev): a render or
// card node under dri/, or NVIDIA's own. Without one GL can only draw on the processor, and the
// window takes the software renderer at once instead of making a GL context to find that out.
bool GraphicsDevicePresent(const std::filesystem::path& devices);

class Window {
public:
    Window(Engine& engine, Resources& resources);
    // Paced by `timer` instead of the system's clock and sleep.
    Window(Engine& engine, Resources& resources, FramePacer::Timer& timer);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // One frame: events, the engine's frame, drawing (only when the picture changed),
    // presenting, and sleeping out the rest of the frame. False once the player has closed the
    // window or quit.
    bool Frame();
    void RunUntilQuit();
    void Screenshot(const std::filesystem::path& file);
    // The clip the speakers play now, or empty: none asked for, none loaded, or no sound.
    std::string MusicPlaying() const;

private:
    Window(Engine& engine, Resources& resources, FramePacer::Timer* timer);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace idlefront::sdl
