#pragma once
// Touch input and the back key. The front end (mouse) or a script reports raw events at any
// time; the engine turns them into this frame's touches when the frame's input is delivered.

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
};

class Input {
public:
    // Raw events, canvas coordinates.
    void PressDown(int id, Vec2 p) { pending_.push_back({Event::Down, id, p, 0}); }
    void PressMove(int id, Vec2 p) { pending_.push_back({Event::Move, id, p, 0}); }
    void PressUp(int id, Vec2 p) { pending_.push_back({Event::Up, id, p, 0}); }
    void Wheel(Vec2 p, float dy) { pending_.push_back({Event::Wheel, 0, p, dy}); }
    void BackKey() { backPending_ = true; }

    // This frame, as the game sees it.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    int BeganThisFrame() const;
    bool BackKeyDown() const { return backDown_; }

    struct WheelEvent {
        Vec2 pos;
        float dy;
    };
    const std::vector<WheelEvent>& Wheels() const { return wheels_; }

    // Engine side: turn pending events into this frame's touches. Returns the touches
    // that ended this frame (for click delivery).
    std::vector<Touch> BeginFrame();

private:
    struct Event {
        enum Kind { Down, Move, Up, Wheel } kind;
        int id;
        Vec2 pos;
        float dy;
    };
    std::vector<Event> pending_;
    std::vector<Touch> touches_;
    std::vector<int> endNextFrame_;
    std::vector<WheelEvent> wheels_;
    bool backPending_ = false;
    bool backDown_ = false;
};

}  // namespace idlefront
