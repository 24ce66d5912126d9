#include "platform/node.h"

#include "platform/engine.h"

namespace idlefront {

Node::Node(Engine& engine, std::string name, Node* parent)
    : parent_(parent), engine_(&engine), name_(std::move(name)) {}

Node::~Node() {
    // Children first, then our own components, in reverse of creation.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

std::string Node::Path() const {
    if (!parent_) return {};
    const std::string up = parent_->Path();
    return up.empty() ? name_ : up + "/" + name_;
}

Node& Node::AddChild(std::string name, bool active) {
    auto child = std::make_unique<Node>(*engine_, std::move(name), this);
    child->active_ = active;
    child->shown_ = active && shown_;
    Node& ref = *child;
    children_.push_back(std::move(child));
    if (engine_->Activated() && ref.shown_) {
        std::vector<ShownChange> block = engine_->TakeScratch();
        block.push_back({&ref, -1});
        engine_->FollowShown(ref, true, block);
        engine_->GiveBackScratch(std::move(block));
        engine_->OnShownChanged(ref, true);
    }
    return ref;
}

bool Node::RemoveChild(Node& child) {
    if (child.parent_ != this || child.removed_) return false;
    child.SetActive(false);
    child.removed_ = true;
    engine_->QueueRemoval(child);
    return true;
}

Node* Node::Child(std::string_view name) const {
    for (const auto& c : children_)
        if (!c->removed_ && c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = at->Child(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(at);
}

void Node::UpdateShown(bool shown, std::vector<ShownChange>* out, std::ptrdiff_t list) {
    shown_ = shown;
    std::ptrdiff_t inner = list;
    if (out) {
        if (shown && scroll) inner = static_cast<std::ptrdiff_t>(out->size());
        out->push_back({this, list});
    }
    // An inactive child stays hidden either way, and so does all it holds; a child already so
    // shown or hidden is too, and so is every node below it.
    for (auto& c : children_)
        if (c->active_ && c->shown_ != shown) c->UpdateShown(shown, out, inner);
}

void Node::SetActive(bool active) {
    if (active_ == active || removed_) return;
    const bool parentShown = !parent_ || parent_->shown_;
    active_ = active;
    const bool shown = parentShown && active;
    if (!parentShown || shown == shown_) return;
    if (!engine_->Activated()) {
        UpdateShown(shown, nullptr);
        return;
    }
    engine_->shownChanged_ = true;
    engine_->inputOrderStale_ = true;
    // Collect first, with every flag already as it now is: a component's OnEnable may itself show
    // or hide other nodes, and those are then skipped below.
    std::vector<ShownChange> changes = engine_->TakeScratch();
    UpdateShown(shown, &changes);
    engine_->FollowShown(*this, shown, changes);
    // Only a node with components has hooks to run; the others just follow.
    for (const ShownChange& c : changes)
        if (!c.node->components_.empty() && c.node->shown_ == shown) engine_->OnShownChanged(*c.node, shown);
    engine_->GiveBackScratch(std::move(changes));
}

void Node::Attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    c->engine_ = engine_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->shownChanged_ = true;
    if (shown_) engine_->liveKept_ = false;  // its place among the shown components is made again
    if (engine_->Activated() && IsShown()) {
        ref.created_ = true;
        ref.Created();
        ref.enabledNow_ = true;
        ref.OnEnable();
    }
}

Box Node::WorldBox() const {
    if (!parent_) return {{-kCanvasWidth / 2, -kCanvasHeight / 2}, {kCanvasWidth / 2, kCanvasHeight / 2}};
    return WorldBoxIn(parent_->WorldBox());
}

}  // namespace idlefront
