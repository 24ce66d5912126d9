// Input routing: where a finger lands (the hit test), what it presses, how lists follow a
// dragging finger and the wheel, and the clicks of scripts and tests, which take a finger's
// route. The engine delivers it once a frame, before the frame calls.
//
// A press belongs to what it went down on: the button, toggle or list under the finger then,
// never what shows there later. It acts on its release if the finger is still on that control
// and nothing has come over it meanwhile. Below an open popup nothing takes a press: the popup
// swallows every press that goes down while it shows, to the end of the press, even once the
// popup has closed under the finger.

#include <algorithm>
#include <array>
#include <utility>

#include "platform/engine.h"

namespace idlefront {

namespace {
// A finger that travels further than this in a list is dragging the list, not pressing a button.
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
Node* PressTarget(Node* hit) {
    if (!hit) return nullptr;
    return (hit->button || hit->toggle || hit->scroll) ? hit : ScrollAncestor(hit);
}

bool TakesInput(const Node& n) { return n.toggle || n.button || n.pressArea || n.scroll || n.blocksInput; }

// A backdrop or a panel: it swallows presses and does nothing with them.
bool OnlyBlocks(const Node& n) { return n.blocksInput && !n.button && !n.toggle && !n.pressArea && !n.scroll; }

bool Within(const Node* n, const Node* ancestor) {
    for (; n; n = n->Parent())
        if (n == ancestor) return true;
    return false;
}

}  // namespace

const Node& Engine::HitLayout(const Node& n, Vec2 point) const {
    if (n.hitStamp_ == hitStamp_) return n;
    n.hitStamp_ = hitStamp_;
    const ScrollView* list = n.scroll ? &*n.scroll : nullptr;
    n.hitScroll_ = list ? list->offset : 0.0f;
    const Node* parent = n.Parent();
    if (!parent) {
        n.hitBox_ = n.WorldBox();
        n.hitInView_ = true;
        return n;
    }
    // As WorldBoxIn, with the parent's scroll from its own layout of this test.
    const Node& up = parent->hitStamp_ == hitStamp_ ? *parent : HitLayout(*parent, point);
    Box b = n.rect.Resolve(up.hitBox_);
    b.min.y += up.hitScroll_;
    b.max.y += up.hitScroll_;
    n.hitBox_ = b;
    // A list shows nothing outside its box, so what sits in it is cut off there.
    n.hitInView_ = up.hitInView_ && (!list || b.Contains(point));
    return n;
}

const Engine::DrawOrder& Engine::InputOrder() const {
    if (liveKept_) return liveOrder_;
    // Before the scene comes to life nothing reports a change of what is shown.
    if (activated_ && !inputOrderStale_) return inputOrder_;
    inputOrderStale_ = false;
    inputOrder_.Collect(*root_);
    return inputOrder_;
}

Node* Engine::HitTest(Vec2 point) const {
    // Asked first: the popup stack's answer is the game's code, and the order is only read below.
    const InputLayer layer = inputLayer ? inputLayer() : InputLayer{};
    const DrawOrder& drawn = InputOrder();
    const std::vector<Node*>& order = drawn.nodes;
    // A new stamp: the boxes laid out by an earlier test may have moved since.
    ++hitStamp_;
    // Most boxes a test asks for were laid out already in this test.
    const auto laid = [this, point](const Node& n) -> const Node& {
        return n.hitStamp_ == hitStamp_ ? n : HitLayout(n, point);
    };
    // Under the point and not cut off by a list it is in.
    const auto under = [&laid, point](const Node& n) {
        if (!n.Parent()) return true;
        const Node& box = laid(n);
        return box.hitBox_.Contains(point) && box.Parent()->hitInView_;
    };
    const auto at = [&order](const Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    // In draw order everything of the popup and all drawn after it come after the popup itself.
    const auto top = layer.top ? at(layer.top) : 0;
    const bool open = layer.top && top < static_cast<std::ptrdiff_t>(order.size());
    // The last node drawn under the point that takes input is the one the finger lands on; only
    // nodes that take input are measured, and a list the point misses is passed over whole.
    for (auto i = static_cast<std::ptrdiff_t>(order.size()) - 1; i >= (open ? top : 0); --i) {
        const Node& n = *order[static_cast<std::size_t>(i)];
        if (!TakesInput(n)) continue;
        if (const std::ptrdiff_t list = drawn.clip[static_cast<std::size_t>(i)]; list >= 0) {
            if (!laid(*order[static_cast<std::size_t>(list)]).hitInView_) {
                i = list + 1;  // the list itself is next
                continue;
            }
        }
        if (under(n)) return order[static_cast<std::size_t>(i)];
    }
    if (!open) return nullptr;
    // Missed the popup: the backdrop of the canvas it opened in takes the press, else the popup.
    const auto base = layer.base ? std::min(at(layer.base), top) : top;
    for (auto i = top - 1; i > base; --i) {
        const Node& n = *order[static_cast<std::size_t>(i)];
        if (OnlyBlocks(n) && under(n)) return order[static_cast<std::size_t>(i)];
    }
    return layer.top;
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
    if (PressTarget(hit) == &target) return {Outcome::Reaches};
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
    const bool live = !node.button || node.button->enabled;
    DeliverPress(node);
    if (live && (node.button || node.toggle) && !pressSound.empty()) sounds.Play(pressSound);
    if (pressed && live) pressed(node);
}

void Engine::DeliverPress(Node& node) {
    if (node.button) {
        node.button->Click();
    } else if (node.toggle) {
        Toggle& t = *node.toggle;
        if (t.group) {
            if (t.isOn) return;
            // Switch the others of the group off first, then this one on. A group's toggles sit
            // under its node, shown or not: only that part of the tree is walked.
            const auto walk = [&](const auto& self, Node& n) -> void {
                if (&n != &node && n.toggle && n.toggle->group == t.group && n.toggle->isOn) {
                    n.toggle->isOn = false;
                    if (n.toggle->onValueChanged) n.toggle->onValueChanged(false);
                }
                for (const auto& c : n.Children()) self(self, *c);
            };
            for (const auto& c : t.group->Children()) walk(walk, *c);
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
    const auto layerTop = [this] { return inputLayer ? inputLayer().top : nullptr; };
    // What a hit test found, reused for the same point later in this delivery as long as nothing
    // a press sets off has run in between: a tap that goes down and comes up within one frame is
    // tested once, not again for its release.
    struct Found {
        Vec2 at;
        Node* hit = nullptr;
    };
    std::array<Found, 4> found{};
    std::size_t foundCount = 0, foundNext = 0;
    const auto hitAt = [&](Vec2 p) {
        for (std::size_t i = 0; i < foundCount; ++i)
            if (found[i].at.x == p.x && found[i].at.y == p.y) return found[i].hit;
        Node* hit = HitTest(p);
        found[foundNext] = {p, hit};
        foundNext = (foundNext + 1) % found.size();
        foundCount = std::min(foundCount + 1, found.size());
        return hit;
    };
    const auto sceneMayHaveChanged = [&] { foundCount = foundNext = 0; };
    const auto fingerOn = [&](const Node& target, Vec2 p) {
        return target.IsShown() && PressTarget(hitAt(p)) == &target;
    };
    // A press made while a popup opened over its control has lost it: the popup takes it now.
    const auto covered = [&layerTop](const Press& p) {
        const Node* top = layerTop();
        return top != p.layer && !Within(p.target, top);
    };

    // Every finger that went down in this frame lands on the picture the player pressed: all of
    // them are placed before any release of this frame acts (a click that closes a popup does not
    // hand the popup's next press to what was under it).
    for (const Touch& t : input.Touches()) {
        if (t.phase != TouchPhase::Began) continue;
        Node* hit = hitAt(t.pos);
        if (!hit) continue;
        if (hit->pressArea && hit->pressArea->onPress) {
            hit->pressArea->onPress(t.pos);
            sceneMayHaveChanged();
        }
        Node* target = PressTarget(hit);
        if (!target) continue;
        pressTargets_[t.press] = {target, layerTop(), time.time};
        if (target->button) target->button->pressed = target->button->enabled;
    }
    // Moves: a button looks pressed while the finger is on it; in a list a finger that travels
    // drags the list by its frame-to-frame motion.
    for (const Touch& t : input.Touches()) {
        if (t.phase != TouchPhase::Moved) continue;
        auto it = pressTargets_.find(t.press);
        if (it == pressTargets_.end()) continue;
        Node& target = *it->second.target;
        Node* list = ScrollAncestor(&target);
        const bool dragging = list && t.travel > kClickSlop;
        if (target.button)
            target.button->pressed = target.button->enabled && !dragging && target.WorldBox().Contains(t.pos);
        if (!dragging || !target.IsShown() || covered(it->second)) continue;
        auto& s = *list->scroll;
        const float visible = list->WorldBox().Height();
        if (!s.lastDragY) s.lastDragY = t.start.y;
        s.offset = std::clamp(s.offset + (t.pos.y - *s.lastDragY), 0.0f, std::max(0.0f, s.contentHeight - visible));
        s.lastDragY = t.pos.y;
        sceneMayHaveChanged();
    }
    // A finger held still on a button that acts on a hold acts once, while it is still down.
    for (const Touch& t : input.Touches()) {
        if (t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary) continue;
        auto it = pressTargets_.find(t.press);
        if (it == pressTargets_.end() || it->second.held) continue;
        Node& target = *it->second.target;
        if (!target.button || !target.button->onHold || !target.button->enabled || t.travel > kClickSlop) continue;
        if (time.time - it->second.since < Button::kHoldSeconds || covered(it->second) || !fingerOn(target, t.pos)) continue;
        it->second.held = true;
        target.button->onHold();
        sceneMayHaveChanged();
    }
    for (const Touch& t : ended) {
        auto it = pressTargets_.find(t.press);
        if (it == pressTargets_.end()) continue;
        Node& target = *it->second.target;
        const bool held = it->second.held;
        pressTargets_.erase(it);
        if (Node* list = ScrollAncestor(&target)) list->scroll->lastDragY.reset();
        if (target.button) target.button->pressed = false;
        if (held || t.cancelled || (!target.button && !target.toggle)) continue;
        if (ScrollAncestor(target.Parent()) && t.travel > kClickSlop) continue;  // it dragged its list
        // Asked after the releases before it acted: one may have closed the popup this one was on.
        if (fingerOn(target, t.pos)) {
            DeliverClick(target);
            sceneMayHaveChanged();
        }
    }
    for (const auto& w : input.Wheels()) {
        if (Node* list = ScrollAncestor(hitAt(w.pos))) {
            auto& s = *list->scroll;
            const float visible = list->WorldBox().Height();
            s.offset = std::clamp(s.offset - w.dy * kWheelStep, 0.0f, std::max(0.0f, s.contentHeight - visible));
            sceneMayHaveChanged();
        }
    }
}

}  // namespace idlefront
