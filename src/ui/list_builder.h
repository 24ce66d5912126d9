#pragma once
// Rows of a scrolling list made from one template: the shop rows of the tabs, the infrastructure
// panels. Rows are made once and kept; a list that shrinks hides its spare rows, a list that
// grows shows them again, so a row's components keep their state across refreshes.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/node.h"

namespace idlefront {

class SectionStack;

class ListBuilder {
public:
    using MakeRow = std::function<void(Node& row, std::size_t index)>;

    struct Layout {
        float rowHeight = 100.0f;
        float spacing = 0.0f;
        float top = 0.0f;  // room above the first row, for a title that scrolls with the rows
    };
    // Rows stacked with other sections in a tab are made by SectionStack::AddRows instead: the
    // stack places them, sizes the list and keeps its scroll.

    // `content` is the "Content" node of a scroll view, anchored at the view's top. Rows are
    // named `prefix` and their index ("BarrackItem0") and span the content's width; `makeRow`
    // fills a new row (hidden while it runs) and may change its rect's width or horizontal place.
    // Throws std::invalid_argument when `content` is not the content of a scroll view.
    ListBuilder(Node& content, std::string prefix, Layout layout, MakeRow makeRow);
    ListBuilder(Node& content, std::string prefix, float rowHeight, MakeRow makeRow)
        : ListBuilder(content, std::move(prefix), Layout{.rowHeight = rowHeight}, std::move(makeRow)) {}

    // Shows rows 0..count-1, making the missing ones, and hides the rest. The content's height
    // follows, and a list that got shorter scrolls back so its last row still fills the view
    // (in a stack: the stack is told, and does both with the other sections).
    void Resize(std::size_t count);
    std::size_t Count() const { return count_; }
    // A row within the count (shown unless its stack folded it); throws std::out_of_range past Count().
    Node& Row(std::size_t index) const;
    // Removes the hidden spare rows for good (a list that will not grow back soon).
    void Trim();

    // From the first row's top to the last counted row's bottom.
    float RowsHeight() const;

private:
    friend class SectionStack;
    void Lay(Node& row, std::size_t index) const;
    void Show();
    // For the stack: the rows start `top` below the content's top edge, and a folded list hides
    // every row whatever its count.
    void Place(float top, bool folded);

    Node* list_;
    Node* content_;
    std::string prefix_;
    Layout layout_;
    MakeRow makeRow_;
    std::vector<Node*> rows_;  // made rows, shown ones first
    std::size_t count_ = 0;
    SectionStack* stack_ = nullptr;  // the stack that lays the rows out, if any
    bool folded_ = false;
};

}  // namespace idlefront
