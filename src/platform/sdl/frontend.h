#pragma once
// The SDL2 front end: a phone-shaped window that draws the element tree, turns the mouse
// into touches and Escape/Backspace into the back key, plays the music, and takes
// screenshots (also with no display at all).

#include <filesystem>
#include <memory>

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

// Draws the current frame at 720 x 1280 into a PNG. Throws std::runtime_error on failure.
void SaveScreenshot(Engine& engine, Resources& resources, const std::filesystem::path& file);

class Window {
public:
    Window(Engine& engine, Resources& resources);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // One frame: events, the engine's frame, drawing, presenting. False once the player
    // has closed the window or quit.
    bool Frame();
    void RunUntilQuit();
    void Screenshot(const std::filesystem::path& file);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace idlefront::sdl
