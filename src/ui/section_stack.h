#pragma once
// The sections of a scrolling tab, stacked top-down in one place: titles, the rows of a list,
// headers with what they fold, the roster grids. A component that changes what it shows (a list
// that grew, a header that folded) calls Invalidate(); it never moves its neighbours itself.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "ui/list_builder.h"

namespace idlefront {

class Node;

// Room kept above and below a section, only while the section takes room at all.
struct SectionMargin {
    float above = 0.0f;
    float below = 0.0f;
};

// Sits on the list (a node with a scroll view and its "Content"). Sections hang from the
// content's top edge: their rect's anchor and pivot are at their top, and the stack sets only
// their vertical place.
class SectionStack : public Component {
public:
    using Margin = SectionMargin;

    // A node of its own height: a title, a header, a grid. A hidden node takes no room.
    void Add(Node& section, Margin margin = {});
    // Rows made from one template in the list's content (see ListBuilder), as many as the builder
    // shows. The stack keeps the builder; its Resize asks the stack for a new layout.
    ListBuilder& AddRows(std::string prefix, ListBuilder::Layout layout, ListBuilder::MakeRow makeRow,
                         Margin margin = {});
    // A header and the sections added after it up to EndFold(): while `open` says no, they are
    // hidden and take no room. The component behind the header owns the open state.
    void BeginFold(Node& header, std::function<bool()> open, Margin margin = {});
    void EndFold();
    // A header that folds a single node.
    void AddFold(Node& header, Node& body, std::function<bool()> open, Margin margin = {});

    // Something shown in the list changed. The stack lays the sections out at its frame call (or
    // the moment a hidden list shows again), so a frame's many changes cost one layout.
    void Invalidate() { dirty_ = true; }
    // Places every section now: its place, whether a folded body shows, the content's height, and
    // a scroll that stays within it (a list that got shorter scrolls back so its end still fills
    // the view).
    void Relayout();
    float ContentHeight() const { return height_; }

    void OnEnable() override;
    void Update() override;

private:
    struct Section {
        Node* node = nullptr;         // a title, a header, a grid...
        ListBuilder* rows = nullptr;  // ...or the rows of a list
        Margin margin;
        int fold = -1;  // the fold this section is the body of, or none
    };

    Node& Content() const;
    void Push(Section section);

    std::vector<Section> sections_;
    std::vector<std::function<bool()>> folds_;
    std::vector<std::unique_ptr<ListBuilder>> lists_;
    int openFold_ = -1;  // the fold whose body is being added
    bool dirty_ = true;
    float height_ = 0.0f;
};

}  // namespace idlefront
