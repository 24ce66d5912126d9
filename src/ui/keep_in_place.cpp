/*
 * Places and sizes are recomputed frame by frame from the nodes they depend on. Badge and bubble
 * do this in routines started on enable, while the text box caches its last measurement and the
 * inputs behind it.
 */
#include "ui/keep_in_place.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/node.h"

namespace idlefront {

void SoldierGrade::OnEnable() { StartRoutine("Keep", Keep()); }

Routine SoldierGrade::Keep() {
    for (;;) {
        if (rectParent && rectGrade) {
            Vec2& at = rectGrade->rect.pos;
            // A place written by someone else since the last frame is the badge's new own place.
            if (!placed_ || at != written_) own_ = at;
            placed_ = true;
            const float bob = rectParent->figure ? rectParent->figure->bob : 0.0f;
            // Added to own_, not to the current place, so the bob cannot pile up: own y 10 with
            // bob 3 stays 13.
            at = {own_.x, own_.y + bob};
            written_ = at;
        }
        co_await NextFrame{};
    }
}

void FitTextHeight::Fit() {
    Node& n = node();
    if (!n.text) return;
    const Text& t = *n.text;
    const float width = n.rect.size.x;
    if (t.content != content_ || t.font != font_ || t.fontSize != fontSize_ || width != width_) {
        content_ = t.content;
        font_ = t.font;
        fontSize_ = t.fontSize;
        width_ = width;
        height_ = std::ceil(engine().wrappedHeight(t, width));
    }
    // Applied outside the cache, so a changed `least` takes effect without measuring again.
    const float h = std::max(least, height_);
    if (n.rect.size.y != h) n.rect.size.y = h;
}

void SpeechSize::OnEnable() { StartRoutine("Follow", Follow()); }

Routine SpeechSize::Follow() {
    for (;;) {
        if (rectTarget && rectBase) {
            const Vec2 size{width, rectBase->rect.size.y + margin};
            if (rectTarget->rect.size != size) rectTarget->rect.size = size;
        }
        co_await NextFrame{};
    }
}

}  // namespace idlefront
