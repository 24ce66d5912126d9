#include "platform/engine.h"

#include "platform/resources.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <utility>

namespace idlefront {

namespace {
// After a long stall the frame counts as at most this long (the game clock is separate).
constexpr double kMaxFrameDelta = 1.0 / 3.0;
constexpr double kWaitEpsilon = 1e-9;
}  // namespace

Engine::Engine(std::unique_ptr<GameClock> clock, std::uint64_t seed)
    : random(seed), clock_(std::move(clock)), root_(std::make_unique<Node>(*this, "", nullptr)) {}

Engine::~Engine() {
    // The scene goes first: components stop their routines while the scheduler exists.
    root_.reset();
    running_.clear();
}

Node* Engine::Find(std::string_view path) const { return root_->Find(path); }

void Engine::VisitShown(Node& node, const std::function<void(Node&)>& fn) {
    if (!node.ActiveSelf()) return;
    fn(node);
    for (const auto& c : node.Children()) VisitShown(*c, fn);
}

void Engine::Activate() {
    if (activated_) return;
    activated_ = true;
    std::vector<Node*> shown;
    VisitShown(*root_, [&shown](Node& n) { shown.push_back(&n); });
    for (Node* n : shown)
        if (n->IsShown()) OnShownChanged(*n, true);
}

void Engine::OnShownChanged(Node& node, bool shown) {
    shownChanged_ = true;
    inputOrderStale_ = true;
    // Index loop: a component's hook may add components to this node.
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (shown && !node.IsShown()) return;  // an earlier component hid its own node
        if (shown) {
            if (c.enabledNow_) continue;
            if (!c.created_) {
                c.created_ = true;
                c.Created();
            }
            if (!node.IsShown()) return;  // Created() hid its own node
            c.enabledNow_ = true;
            c.OnEnable();
        } else {
            if (!c.enabledNow_) continue;
            c.enabledNow_ = false;
            c.OnDisable();
            c.StopAllRoutines();
        }
    }
}

std::vector<ShownChange> Engine::TakeScratch() {
    if (scratch_.empty()) return {};
    std::vector<ShownChange> list = std::move(scratch_.back());
    scratch_.pop_back();
    return list;
}

void Engine::GiveBackScratch(std::vector<ShownChange> list) {
    list.clear();
    scratch_.push_back(std::move(list));
}

void Engine::DrawOrder::Collect(Node& root) {
    nodes.clear();
    clip.clear();
    firstComponent.clear();
    components.clear();
    if (!root.ActiveSelf()) return;
    // Depth first by hand, each node with the index of its nearest list above it.
    stack_.clear();
    stack_.emplace_back(&root, -1);
    while (!stack_.empty()) {
        const auto [n, list] = stack_.back();
        stack_.pop_back();
        const auto at = static_cast<std::ptrdiff_t>(nodes.size());
        nodes.push_back(n);
        clip.push_back(list);
        firstComponent.push_back(components.size());
        for (const auto& c : n->Components()) components.push_back(c.get());
        const std::ptrdiff_t inner = n->scroll ? at : list;
        const auto& children = n->Children();
        for (auto c = children.rbegin(); c != children.rend(); ++c)
            if ((*c)->ActiveSelf()) stack_.emplace_back(c->get(), inner);
    }
}

std::ptrdiff_t Engine::DrawOrder::IndexOf(const Node* n) const {
    const auto it = std::find(nodes.begin(), nodes.end(), n);
    return it == nodes.end() ? -1 : it - nodes.begin();
}

void Engine::DrawOrder::Erase(std::size_t at, std::size_t count) {
    const auto from = static_cast<std::ptrdiff_t>(at), to = static_cast<std::ptrdiff_t>(at + count);
    const std::size_t compFrom = firstComponent[at];
    const std::size_t compTo = at + count < nodes.size() ? firstComponent[at + count] : components.size();
    nodes.erase(nodes.begin() + from, nodes.begin() + to);
    clip.erase(clip.begin() + from, clip.begin() + to);
    firstComponent.erase(firstComponent.begin() + from, firstComponent.begin() + to);
    components.erase(components.begin() + static_cast<std::ptrdiff_t>(compFrom),
                     components.begin() + static_cast<std::ptrdiff_t>(compTo));
    // What follows the subtree moves up; a list it sits in is before the subtree or in it, and
    // those in it went with it.
    for (std::size_t i = at; i < nodes.size(); ++i) {
        if (clip[i] >= to) clip[i] -= to - from;
        firstComponent[i] -= compTo - compFrom;
    }
}

void Engine::DrawOrder::Insert(std::size_t at, const std::vector<ShownChange>& block, std::ptrdiff_t outer) {
    const auto from = static_cast<std::ptrdiff_t>(at);
    const auto count = static_cast<std::ptrdiff_t>(block.size());
    const std::size_t compAt = at < nodes.size() ? firstComponent[at] : components.size();
    std::size_t added = 0;
    for (const ShownChange& c : block) added += c.node->Components().size();
    // What follows moves down, and so does a list it sits in that is after the new subtree.
    for (std::size_t i = at; i < nodes.size(); ++i) {
        if (clip[i] >= from) clip[i] += count;
        firstComponent[i] += added;
    }
    nodes.insert(nodes.begin() + from, block.size(), nullptr);
    clip.insert(clip.begin() + from, block.size(), -1);
    firstComponent.insert(firstComponent.begin() + from, block.size(), 0);
    components.insert(components.begin() + static_cast<std::ptrdiff_t>(compAt), added, nullptr);
    std::size_t comp = compAt;
    for (std::size_t k = 0; k < block.size(); ++k) {
        const ShownChange& c = block[k];
        nodes[at + k] = c.node;
        clip[at + k] = c.list < 0 ? outer : from + c.list;
        firstComponent[at + k] = comp;
        for (const auto& own : c.node->Components()) components[comp++] = own.get();
    }
}

void Engine::FollowShown(Node& root, bool shown, const std::vector<ShownChange>& visited) {
    if (!liveKept_) return;
    liveKept_ = false;  // until it is kept again below
    if (visited.empty() || visited.front().node != &root || !root.parent_) return;
    if (!shown) {
        const std::ptrdiff_t at = liveOrder_.IndexOf(&root);
        const std::size_t count = visited.size();
        if (at < 0 || static_cast<std::size_t>(at) + count > liveOrder_.nodes.size() ||
            liveOrder_.nodes[static_cast<std::size_t>(at) + count - 1] != visited.back().node)
            return;
        liveOrder_.Erase(static_cast<std::size_t>(at), count);
        liveKept_ = true;
        return;
    }
    // The subtree goes before the first shown node that follows it in scene order: a later
    // sibling of it or of one of its ancestors, or the end.
    std::size_t at = liveOrder_.nodes.size();
    bool found = false;
    for (const Node* a = &root; a->parent_ && !found; a = a->parent_) {
        const auto& siblings = a->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [a](const auto& c) { return c.get() == a; });
        if (it == siblings.end()) return;
        for (++it; it != siblings.end(); ++it) {
            if (!(*it)->shown_) continue;
            const std::ptrdiff_t next = liveOrder_.IndexOf(it->get());
            if (next < 0) return;
            at = static_cast<std::size_t>(next);
            found = true;
            break;
        }
    }
    const std::ptrdiff_t parent = liveOrder_.IndexOf(root.parent_);
    if (parent < 0 || static_cast<std::size_t>(parent) >= at) return;
    const auto p = static_cast<std::size_t>(parent);
    liveOrder_.Insert(at, visited, root.parent_->scroll ? parent : liveOrder_.clip[p]);
    liveKept_ = true;
}

void Engine::RefreshShown() {
    if (!shownChanged_) return;
    shownChanged_ = false;
    if (!liveKept_) {
        liveOrder_.Collect(*root_);
        liveKept_ = activated_;
    }
    shownOrder_.nodes = liveOrder_.nodes;
    shownOrder_.components = liveOrder_.components;
}

void Engine::ForEachCreatedComponent(const std::function<void(Component&)>& fn) {
    std::vector<Component*> list;
    const auto walk = [&list](const auto& self, Node& n) -> void {
        if (n.removed_) return;
        for (const auto& c : n.Components())
            if (c->created_) list.push_back(c.get());
        for (const auto& ch : n.Children()) self(self, *ch);
    };
    walk(walk, *root_);
    for (Component* c : list) fn(*c);
}

void Engine::Frame(double dt) {
    if (!activated_) Activate();
    dt = std::clamp(dt, 0.0, kMaxFrameDelta);
    time.frameCount += 1;
    time.deltaTime = dt;
    time.time += dt;
    clock_->OnFrame(dt);

    // Each phase works on the shown components as they were when it began: a component may show
    // or hide others, and those hidden meanwhile are skipped. Every component sees its Start
    // before its first step of either kind; one shown later in this frame waits for the next
    // frame's starts.
    RefreshShown();
    for (Component* c : shownOrder_.components) {
        if (!c->enabledNow_ || c->started_) continue;
        c->started_ = true;
        c->Start();
    }

    fixedAccumulator_ += dt;
    if (fixedAccumulator_ + kWaitEpsilon >= time.fixedDeltaTime) {
        RefreshShown();
        while (fixedAccumulator_ + kWaitEpsilon >= time.fixedDeltaTime) {
            fixedAccumulator_ -= time.fixedDeltaTime;
            for (Component* c : shownOrder_.components)
                if (c->enabledNow_ && c->started_) c->FixedUpdate();
        }
    }

    DeliverInput();

    RefreshShown();
    for (Component* c : shownOrder_.components)
        if (c->enabledNow_ && c->started_) c->Update();

    ResumeDueRoutines();
    AdvanceMotions();
    AdvanceFigures();
    DestroyRemoved();
}

void Engine::QueueRemoval(Node& node) { removed_.push_back(&node); }

void Engine::DestroyRemoved() {
    // Rounds: a destructor may remove more nodes.
    while (!removed_.empty()) {
        auto batch = std::exchange(removed_, {});
        // A node inside another removed one goes with it.
        std::erase_if(batch, [](const Node* n) {
            for (const Node* up = n->parent_; up; up = up->parent_)
                if (up->removed_) return true;
            return false;
        });
        for (Node* n : batch) {
            auto within = [n](const Node* x) {
                for (; x; x = x->parent_)
                    if (x == n) return true;
                return false;
            };
            std::erase_if(pressTargets_, [&within](const auto& entry) { return within(entry.second.target); });
            for (auto& m : motions_)
                if (within(m->node)) m->cancelled = true;  // whoever holds the move sees it end
            std::erase_if(motions_, [](const auto& m) { return m->cancelled; });
            auto& siblings = n->parent_->children_;
            const auto at = std::find_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; });
            const std::unique_ptr<Node> dying = std::move(*at);
            siblings.erase(at);
        }
    }
}

void Engine::AdvanceFigures() {
    if (!resources) return;
    RefreshShown();
    for (Node* shown : shownOrder_.nodes) {
        Node& n = *shown;
        if (!n.figure) continue;
        Figure& f = *n.figure;
        if (f.playingSet != f.animationSet) {  // a new set starts from its first picture
            f.playingSet = f.animationSet;
            f.time = 0.0;
            f.setLooked = false;
        } else if (f.playing) {
            f.time += time.deltaTime;
        }
        // The set is looked up by name only when it starts, and its picture copied only when
        // the next one is due: a late base plays dozens of figures every frame.
        if (!f.setLooked) {
            f.set = resources->Animation(f.playingSet);
            f.setLooked = true;
            f.frame = -1;
        }
        const AnimationSet* set = f.set;
        if (!set) {
            f.picture.clear();
            continue;
        }
        const auto count = static_cast<long long>(set->frames.size());
        long long k = static_cast<long long>(f.time * set->fps);
        k = set->loop ? k % count : std::min(k, count - 1);
        if (k != f.frame) {
            f.picture = set->frames[static_cast<std::size_t>(k)];
            f.frame = k;
        }
        const double round = static_cast<double>(count) / set->fps;
        f.bob = set->bob == 0.0f
                    ? 0.0f
                    : set->bob * static_cast<float>(std::fabs(std::sin(3.14159265358979 * f.time / round)));
    }
}

void Engine::Pause() {
    if (paused_) return;
    paused_ = true;
    ForEachCreatedComponent([](Component& c) { c.OnPause(); });
}

void Engine::Resume() {
    if (!paused_) return;
    paused_ = false;
    ForEachCreatedComponent([](Component& c) { c.OnResume(); });
}

void Engine::Quit() {
    ForEachCreatedComponent([](Component& c) { c.OnQuit(); });
    device.Quit();
}

void Engine::ScheduleRoutine(const std::shared_ptr<detail::RoutineCore>& core) {
    core->scheduled = true;
    if (std::find(running_.begin(), running_.end(), core) == running_.end()) running_.push_back(core);
}

void Engine::ResumeRoutine(std::shared_ptr<detail::RoutineCore> core) {
    // `core` is held by value: a routine that stops itself by name stays alive to the end
    // of its step.
    core->executing = true;
    core->wait = detail::WaitKind::None;
    core->handle.resume();
    core->executing = false;
    if (core->error) {
        try {
            std::rethrow_exception(core->error);
        } catch (const std::exception& e) {
            Log("Routine " + (core->name.empty() ? std::string("(unnamed)") : core->name) + " failed: " + e.what());
        } catch (...) {
            Log("Routine " + core->name + " failed");
        }
        core->error = nullptr;
        core->done = true;
    }
    if (core->done) core->scheduled = false;
}

void Engine::ResumeDueRoutines() {
    // The routines running when this began, by place: a step may start more (they wait for the
    // next frame) but none leaves the list before the end, so each place holds its routine. Each
    // is looked up afresh, since a start may move the list.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineCore* core = running_[i].get();
        if (!core->scheduled || core->done || core->executing) continue;
        bool due = false;
        switch (core->wait) {
            case detail::WaitKind::None: due = true; break;
            case detail::WaitKind::Frame: due = time.frameCount > core->waitFrame; break;
            case detail::WaitKind::Seconds: due = time.time + kWaitEpsilon >= core->wakeAt; break;
            case detail::WaitKind::Until: due = !core->until || core->until(); break;
        }
        if (due) ResumeRoutine(running_[i]);
    }
    std::erase_if(running_, [](const auto& c) { return !c->scheduled || c->done; });
}

std::shared_ptr<Motion> Engine::MoveTo(Node& node, Vec2 target, float speed) {
    for (auto& m : motions_)
        if (m->node == &node && !m->done) m->cancelled = true;  // the newest move wins
    auto m = std::make_shared<Motion>(Motion{&node, target, speed, false, false});
    motions_.push_back(m);
    return m;
}

void Engine::AdvanceMotions() {
    for (auto& m : motions_) {
        if (m->done || m->cancelled) continue;
        Vec2& p = m->node->rect.pos;
        const Vec2 d = m->target - p;
        const float dist = std::hypot(d.x, d.y);
        const float step = m->speed * static_cast<float>(time.deltaTime);
        if (dist <= step || m->speed <= 0.0f) {
            p = m->target;
            m->done = true;
        } else {
            p = p + d * (step / dist);
        }
    }
    std::erase_if(motions_, [](const auto& m) { return m->done || m->cancelled; });
}

MusicPlayer& Engine::AddMusicPlayer(std::string name) {
    music_.push_back(std::make_unique<MusicPlayer>());
    music_.back()->name = std::move(name);
    return *music_.back();
}

}  // namespace idlefront
