#include "platform/node.h"

#include "platform/engine.h"

namespace idlefront {

Node::Node(Engine& engine, std::string name, Node* parent)
    : engine_(&engine), name_(std::move(name)), parent_(parent) {}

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
    Node& ref = *child;
    children_.push_back(std::move(child));
    if (engine_->Activated() && active && IsShown()) {
        std::vector<std::pair<Node*, bool>> changes;
        ref.CollectShownChange(changes);
        for (auto& [n, shown] : changes) engine_->OnShownChanged(*n, shown);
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

bool Node::IsShown() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::CollectShownChange(std::vector<std::pair<Node*, bool>>& out) {
    // Called on a node whose shown state just flipped; its active descendants flip with it.
    if (!active_) return;
    out.emplace_back(this, IsShown());
    for (auto& c : children_) c->CollectShownChange(out);
}

void Node::SetActive(bool active) {
    if (active_ == active || removed_) return;
    const bool parentShown = !parent_ || parent_->IsShown();
    active_ = active;
    if (!parentShown || !engine_->Activated()) return;
    // Collect first: a component's OnEnable may itself show or hide other nodes.
    std::vector<std::pair<Node*, bool>> changes;
    if (active) {
        CollectShownChange(changes);
    } else {
        active_ = true;
        CollectShownChange(changes);
        active_ = false;
        for (auto& c : changes) c.second = false;
    }
    for (auto& [n, shown] : changes)
        if (n->IsShown() == shown) engine_->OnShownChanged(*n, shown);
}

void Node::Attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    c->engine_ = engine_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->shownChanged_ = true;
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

Box Node::WorldBoxIn(const Box& parentBox) const {
    if (!parent_) return WorldBox();
    Box b = rect.Resolve(parentBox);
    if (parent_->scroll) {
        b.min.y += parent_->scroll->offset;
        b.max.y += parent_->scroll->offset;
    }
    return b;
}

}  // namespace idlefront
