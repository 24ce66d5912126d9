#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace idlefront {

int Input::BeganThisFrame() const {
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(),
                                          [](const Touch& t) { return t.phase == TouchPhase::Began; }));
}

std::vector<Touch> Input::BeginFrame() {
    std::vector<Touch> ended;
    // Touches that ended last frame are gone now; the rest stand still until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    // A press released in the same frame it began was kept for one frame as Began.
    for (int id : endNextFrame_) {
        for (auto& t : touches_)
            if (t.id == id) {
                t.phase = TouchPhase::Ended;
                ended.push_back(t);
            }
    }
    endNextFrame_.clear();
    wheels_.clear();

    auto find = [this](int id) -> Touch* {
        for (auto& t : touches_)
            if (t.id == id && t.phase != TouchPhase::Ended) return &t;
        return nullptr;
    };
    for (const Event& e : pending_) {
        switch (e.kind) {
            case Event::Down:
                if (!find(e.id)) touches_.push_back({e.id, TouchPhase::Began, e.pos, e.pos, 0.0f});
                break;
            case Event::Move:
                if (Touch* t = find(e.id)) {
                    t->travel += std::hypot(e.pos.x - t->pos.x, e.pos.y - t->pos.y);
                    t->pos = e.pos;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case Event::Up:
                if (Touch* t = find(e.id)) {
                    t->pos = e.pos;
                    if (t->phase == TouchPhase::Began) {
                        endNextFrame_.push_back(t->id);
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
    return ended;
}

}  // namespace idlefront
