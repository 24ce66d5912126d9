#pragma once
// Screen objects: a tree of named nodes. A node is shown when it and all its ancestors are
// active. Paths ("Canvas/TopBar/Gold") name nodes for scripts and tests; game logic reaches
// nodes through references wired by the scene.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/ui.h"

namespace idlefront {

class Engine;
class Node;

// A node whose shown state flipped in one show or hide, with (for a show) the place in the same
// list of its nearest list among those that flipped with it, or -1.
struct ShownChange {
    Node* node;
    std::ptrdiff_t list;
};

class alignas(64) Node {
public:
    Node(Engine& engine, std::string name, Node* parent);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    std::string Path() const;

    Node& AddChild(std::string name, bool active = true);
    // Takes a child and its subtree off the screen for good: they stop being shown at once (their
    // OnDisable runs, their routines stop) and are destroyed at the end of the frame, so a hook
    // or a click handler may remove even its own node. Until then the child stays in Children(),
    // hidden, but Find and Child no longer see it. False when `child` is not a child of this node.
    bool RemoveChild(Node& child);
    // Finds a descendant by a relative path ("TopBar/Gold"); null if there is none.
    Node* Find(std::string_view relativePath) const;
    Node* Child(std::string_view name) const;

    bool ActiveSelf() const { return active_; }
    bool IsShown() const { return shown_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    // Laid out for the walks that pass many nodes several times a frame (a tab switch hundreds,
    // every hit test dozens): what a show, a hide and the walks over the shown nodes read fills the
    // node's first cache line; the hit test's box follows, and what takes input sits together in
    // the next two lines, so that asking whether a node takes input reads two lines of it.
    Node* parent_;
    bool active_ = true;
    // This node and all its ancestors are active. Kept up to date by SetActive and AddChild, so
    // that asking costs nothing however deep the node sits: every frame asks it of many nodes.
    bool shown_ = true;
    bool removed_ = false;  // waiting for the end of the frame to be destroyed
    // The hit test's box of this node, whether every list it sits in shows the point, and how far
    // this node's list (if it is one) has scrolled its children, valid while `hitStamp_` matches
    // the engine's: one hit test lays out each box it needs once.
    mutable bool hitInView_ = false;
    mutable float hitScroll_ = 0.0f;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::uint64_t hitStamp_ = 0;
    mutable Box hitBox_{};

public:
    // Layout and UI elements. Everything is optional but the rect. What takes input comes first
    // and together: the hit test asks it of every shown node.
    std::optional<Toggle> toggle;
    std::optional<Button> button;
    std::optional<PressArea> pressArea;
    std::optional<ScrollView> scroll;
    // A node that swallows touches inside its box (popup backdrops, panels).
    bool blocksInput = false;
    RectLayout rect;
    std::optional<Text> text;
    std::optional<Image> image;
    std::optional<ProgressBar> bar;
    std::optional<Figure> figure;

    Text& MakeText(std::string content = {}) { return text.emplace(Text{.content = std::move(content)}); }
    Image& MakeImage() { return image.emplace(); }

    // The box on the canvas after layout.
    Box WorldBox() const;
    // The same box from the parent's box, for walks that go down the tree and already hold it.
    // Inline: the hit test asks it of every node it passes, several times a frame.
    Box WorldBoxIn(const Box& parentBox) const {
        if (!parent_) return WorldBox();
        Box b = rect.Resolve(parentBox);
        if (const auto& list = parent_->scroll) {
            b.min.y += list->offset;
            b.max.y += list->offset;
        }
        return b;
    }
    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);
    // Sets the shown flag of this node (whose own flag or parent's just changed it to `shown`) and
    // of its active descendants; with `out`, lists them, parents first, each shown one with the
    // place there of its nearest list (`list` for this node).
    void UpdateShown(bool shown, std::vector<ShownChange>* out, std::ptrdiff_t list = -1);

    Engine* engine_;
    std::string name_;
};

}  // namespace idlefront
