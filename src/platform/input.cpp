#include "platform/input.h"

#include <utility>

#include <algorithm>
#include <cmath>

namespace idlefront {

int Input::BeganThisFrame() const {
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(),
                                          [](const Touch& t) { return t.phase == TouchPhase::Began; }));
}

bool Input::LiftedThisFrame(const Touch& t) const {
    return t.phase == TouchPhase::Ended ||
           std::find(endNextFrame_.begin(), endNextFrame_.end(), t.press) != endNextFrame_.end();
}

Touch* Input::Held(int id) {
    for (auto& t : touches_)
        if (t.id == id && !LiftedThisFrame(t)) return &t;
    return nullptr;
}

std::vector<Touch> Input::BeginFrame() {
    std::vector<Touch> ended;
    // Touches that ended last frame are gone now; the rest stand still until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    // A press released in the same frame it began was kept for one frame as Began.
    for (auto& t : touches_)
        if (std::find(endNextFrame_.begin(), endNextFrame_.end(), t.press) != endNextFrame_.end()) {
            t.phase = TouchPhase::Ended;
            ended.push_back(t);
        }
    endNextFrame_.clear();
    wheels_.clear();

    for (const Event& e : pending_) {
        switch (e.kind) {
            case Event::Down:
                if (Touch* lost = Held(e.id)) {
                    lost->cancelled = true;
                    lost->phase = TouchPhase::Ended;
                    ended.push_back(*lost);
                }
                // A finger that lifted in this frame and comes down again is a new press beside
                // the old one, never a continuation of it.
                touches_.push_back(
                    {.id = e.id, .phase = TouchPhase::Began, .pos = e.pos, .start = e.pos, .press = nextPress_++});
                break;
            case Event::Move:
                if (Touch* t = Held(e.id)) {
                    t->travel += std::hypot(e.pos.x - t->pos.x, e.pos.y - t->pos.y);
                    t->pos = e.pos;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case Event::Up:
                if (Touch* t = Held(e.id)) {
                    t->pos = e.pos;
                    if (t->phase == TouchPhase::Began) {
                        endNextFrame_.push_back(t->press);
                    } else {
                        t->phase = TouchPhase::Ended;
                        ended.push_back(*t);
                    }
                }
                break;
            case Event::Wheel:
                wheels_.push_back({e.pos, e.dy});
                break;
        }
    }
    pending_.clear();
    backDown_ = backPending_;
    backPending_ = false;
    typed_ = std::move(typedPending_);
    typedPending_.clear();
    erased_ = erasePending_;
    erasePending_ = 0;
    hotkeysDown_.swap(hotkeysPending_);
    hotkeysPending_.clear();
    return ended;
}

}  // namespace idlefront
