// Input routing: where a finger lands (the hit test), what it presses, how lists follow a
// dragging finger and the wheel, and the clicks of scripts and tests, which take a finger's
// route. The engine delivers it once a frame, before the frame calls.

#include <algorithm>
#include <utility>

#include "platform/engine.h"

namespace idlefront {

namespace {
// A finger that travels further than this is dragging, not pressing a button.
constexpr float kClickSlop = 24.0f;
constexpr float kWheelStep = 60.0f;
// Click() fingers count down from -1 and start over here, long after the first has lifted.
constexpr int kLowestClickFinger = -1'000'000;

Node* ScrollAncestor(Node* n) {
    for (; n; n = n->Parent())
        if (n->scroll) return n;
    return nullptr;
}

// Where a finger that landed on `hit` presses: a button, toggle or list takes it itself; a
// panel inside a list hands it to the list so the finger can still drag it.
Node* PressTarget(Node* hit) { return (hit->button || hit->toggle || hit->scroll) ? hit : ScrollAncestor(hit); }

}  // namespace

Node* Engine::HitTest(Vec2 point) const {
    Node* hit = nullptr;
    // Each box comes from its parent's, handed down: one layout step per node.
    const auto walk = [&](const auto& self, Node& n, const Box& box) -> void {
        if (!n.ActiveSelf()) return;
        const bool inside = n.Parent() ? box.Contains(point) : true;
        if (n.scroll && !inside) return;  // a list shows nothing outside its box
        if (inside && (n.button || n.toggle || n.pressArea || n.blocksInput || n.scroll)) hit = &n;
        for (const auto& c : n.Children()) self(self, *c, c->WorldBoxIn(box));
    };
    walk(walk, *root_, root_->WorldBox());
    return hit;
}

std::string PressCheck::Why(const Node& target) const {
    const std::string path = target.Path();
    switch (outcome) {
        case Outcome::Reaches: return path + " can be pressed";
        case Outcome::NotPressable: return path + " is not a button or a toggle";
        case Outcome::Hidden: return path + " is not shown";
        case Outcome::Disabled: return path + " is disabled";
        case Outcome::OutOfView: return path + " is scrolled out of its list's view";
        case Outcome::Covered:
            return cover ? path + " is covered by " + cover->Path() : path + " is out of a finger's reach";
    }
    return path;
}

PressCheck Engine::CheckPress(const Node& target) const {
    using Outcome = PressCheck::Outcome;
    if (!target.button && !target.toggle) return {Outcome::NotPressable};
    if (!target.IsShown()) return {Outcome::Hidden};
    if (target.button && !target.button->enabled) return {Outcome::Disabled};
    const Vec2 centre = target.WorldBox().Centre();
    for (const Node* up = target.Parent(); up; up = up->Parent())
        if (up->scroll && !up->WorldBox().Contains(centre)) return {Outcome::OutOfView};
    Node* hit = HitTest(centre);
    if (hit && PressTarget(hit) == &target) return {Outcome::Reaches};
    return {Outcome::Covered, hit};
}

PressCheck Engine::Click(Node& target) {
    const PressCheck check = CheckPress(target);
    if (!check.Ok()) return check;
    const Vec2 at = target.WorldBox().Centre();
    input.PressDown(nextClickFinger_, at);
    clickFingers_.emplace_back(nextClickFinger_, at);
    nextClickFinger_ = nextClickFinger_ <= kLowestClickFinger ? -1 : nextClickFinger_ - 1;
    return check;
}

void Engine::DeliverClick(Node& node) {
    if (node.button) {
        node.button->Click();
    } else if (node.toggle) {
        Toggle& t = *node.toggle;
        if (t.group) {
            if (t.isOn) return;
            // Switch the others of the group off first, then this one on.
            const auto walk = [&](const auto& self, Node& n) -> void {
                if (&n != &node && n.toggle && n.toggle->group == t.group && n.toggle->isOn) {
                    n.toggle->isOn = false;
                    if (n.toggle->onValueChanged) n.toggle->onValueChanged(false);
                }
                for (const auto& c : n.Children()) self(self, *c);
            };
            walk(walk, *root_);
            t.isOn = true;
        } else {
            t.isOn = !t.isOn;
        }
        if (t.onValueChanged) t.onValueChanged(t.isOn);
    }
}

void Engine::DeliverInput() {
    // Fingers put down by Click() before this frame lift at the next one, as a quick tap does.
    const auto lifting = std::exchange(clickFingers_, {});
    const std::vector<Touch> ended = input.BeginFrame();
    for (const auto& [id, at] : lifting) input.PressUp(id, at);
    for (const Touch& t : input.Touches()) {
        if (t.phase == TouchPhase::Began) {
            Node* hit = HitTest(t.pos);
            if (!hit) continue;
            if (hit->pressArea && hit->pressArea->onPress) hit->pressArea->onPress();
            Node* target = PressTarget(hit);
            if (!target) continue;
            pressTargets_[t.id] = target;
            if (target->button) target->button->pressed = target->button->enabled;
        }
    }
    // Drags: move lists by the finger's frame-to-frame motion.
    for (const Touch& t : input.Touches()) {
        if (t.phase != TouchPhase::Moved) continue;
        auto it = pressTargets_.find(t.id);
        if (it == pressTargets_.end() || t.travel <= kClickSlop) continue;
        if (it->second->button) it->second->button->pressed = false;
        if (Node* list = ScrollAncestor(it->second)) {
            auto& s = *list->scroll;
            const float visible = list->WorldBox().Height();
            if (!s.lastDragY) s.lastDragY = t.start.y;
            s.offset = std::clamp(s.offset + (t.pos.y - *s.lastDragY), 0.0f, std::max(0.0f, s.contentHeight - visible));
            s.lastDragY = t.pos.y;
        }
    }
    for (const Touch& t : ended) {
        auto it = pressTargets_.find(t.id);
        if (it == pressTargets_.end()) continue;
        Node* target = it->second;
        pressTargets_.erase(it);
        if (Node* list = ScrollAncestor(target)) list->scroll->lastDragY.reset();
        if (target->button) target->button->pressed = false;
        if (!target->IsShown() || t.travel > kClickSlop || !target->WorldBox().Contains(t.pos)) continue;
        if (target->button || target->toggle) DeliverClick(*target);
    }
    for (const auto& w : input.Wheels()) {
        if (Node* list = ScrollAncestor(HitTest(w.pos))) {
            auto& s = *list->scroll;
            const float visible = list->WorldBox().Height();
            s.offset = std::clamp(s.offset - w.dy * kWheelStep, 0.0f, std::max(0.0f, s.contentHeight - visible));
        }
    }
}

}  // namespace idlefront
