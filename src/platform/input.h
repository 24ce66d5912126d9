#pragma once
// Touch input and the back key. The front end (mouse) or a script reports raw events at any
// time; the engine turns them into this frame's touches when the frame's input is delivered.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace idlefront {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 pos;
    Vec2 start;
    float travel = 0.0f;  // how far the finger has moved since it went down
    // Every time a finger goes down is a press of its own, even when the finger's id comes back
    // (the mouse is always finger 0): what the press went down on is kept under this number.
    std::uint64_t press = 0;
    // The finger went down again before its lift was heard (the window lost the button's
    // release): the press ends without acting, since where it lifted is not known.
    bool cancelled = false;
};

// The window's picture of the canvas: the canvas letterboxed into the picture with its aspect
// kept, pixels counted from the picture's top left corner, x right and y down. The window maps
// its mouse this way, and scripts press at points of a 540 x 960 picture the same way.
class PictureFit {
public:
    constexpr PictureFit(float width, float height)
        : scale_(std::min(width / kCanvasWidth, height / kCanvasHeight)),
          offX_((width - kCanvasWidth * scale_) * 0.5f),
          offY_((height - kCanvasHeight * scale_) * 0.5f) {}
    constexpr Vec2 ToCanvas(Vec2 pixel) const {
        return {(pixel.x - offX_) / scale_ - kCanvasWidth / 2, kCanvasHeight / 2 - (pixel.y - offY_) / scale_};
    }
    constexpr Vec2 ToPixels(Vec2 canvasPoint) const {
        return {offX_ + (canvasPoint.x + kCanvasWidth / 2) * scale_,
                offY_ + (kCanvasHeight / 2 - canvasPoint.y) * scale_};
    }

private:
    float scale_;
    float offX_;
    float offY_;
};

class Input {
public:
    // Raw events, canvas coordinates.
    void PressDown(int id, Vec2 p) { pending_.push_back({Event::Down, id, p, 0}); }
    void PressMove(int id, Vec2 p) { pending_.push_back({Event::Move, id, p, 0}); }
    void PressUp(int id, Vec2 p) { pending_.push_back({Event::Up, id, p, 0}); }
    void Wheel(Vec2 p, float dy) { pending_.push_back({Event::Wheel, 0, p, dy}); }
    void BackKey() { backPending_ = true; }
    // Typed text (UTF-8) and the erase key, heard while a field takes the keyboard.
    void TypeText(const std::string& utf8) { typedPending_ += utf8; }
    void EraseKey() { ++erasePending_; }
    // Set by the game while a text field has the keyboard: the front end then sends it the
    // typed text, and the erase key erases instead of going back.
    bool textEntry = false;
    // A key of the keyboard's shortcuts: '1' … '9' and ' ' (the front end passes no other).
    void Hotkey(char key) { hotkeysPending_.push_back(key); }

    // This frame, as the game sees it.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    int BeganThisFrame() const;
    bool BackKeyDown() const { return backDown_; }
    const std::string& Typed() const { return typed_; }
    int Erased() const { return erased_; }
    const std::vector<char>& HotkeysDown() const { return hotkeysDown_; }

    struct WheelEvent {
        Vec2 pos;
        float dy;
    };
    const std::vector<WheelEvent>& Wheels() const { return wheels_; }

    // Engine side: turn pending events into this frame's touches. Returns the touches
    // that ended this frame (for click delivery), in the order they lifted.
    std::vector<Touch> BeginFrame();

private:
    struct Event {
        enum Kind { Down, Move, Up, Wheel } kind;
        int id;
        Vec2 pos;
        float dy;
    };
    // The finger's press that is still down and has not been lifted, or null.
    Touch* Held(int id);
    bool LiftedThisFrame(const Touch& t) const;

    std::vector<Event> pending_;
    std::vector<Touch> touches_;
    std::vector<std::uint64_t> endNextFrame_;  // presses released in the frame they began
    std::vector<WheelEvent> wheels_;
    std::uint64_t nextPress_ = 1;
    bool backPending_ = false;
    bool backDown_ = false;
    std::string typedPending_, typed_;
    int erasePending_ = 0, erased_ = 0;
    std::vector<char> hotkeysPending_, hotkeysDown_;
};

}  // namespace idlefront
