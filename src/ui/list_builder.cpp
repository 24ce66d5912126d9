/*
 * Grows a pool of row nodes on demand and shows the first `count_` of them unless folded. Resize
 * makes what is missing and Show places and toggles every made row; then either the stack is
 * invalidated or the content height and scroll offset are set here. A row's index in `rows_`
 * matches its name, so rows are added and cut only at the end.
 */
#include "ui/list_builder.h"

#include <algorithm>
#include <stdexcept>

#include "ui/section_stack.h"

namespace idlefront {

ListBuilder::ListBuilder(Node& content, std::string prefix, Layout layout, MakeRow makeRow)
    : list_(content.Parent()),
      content_(&content),
      prefix_(std::move(prefix)),
      layout_(layout),
      makeRow_(std::move(makeRow)) {
    if (!list_ || !list_->scroll || content.Name() != "Content")
        throw std::invalid_argument(content.Path() + " is not the Content of a list");
    if (!makeRow_) throw std::invalid_argument("the rows of " + list_->Path() + " need a template");
}

void ListBuilder::Lay(Node& row, std::size_t index) const {
    // Negative y is down: top 20, height 100 and spacing 10 put row 2 at -(20 + 2 * 110) = -240.
    row.rect.pos.y = -(layout_.top + static_cast<float>(index) * (layout_.rowHeight + layout_.spacing));
}

void ListBuilder::Show() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Lay(*rows_[i], i);
        rows_[i]->SetActive(i < count_ && !folded_);
    }
}

float ListBuilder::RowsHeight() const {
    // Gaps lie only between rows: 3 rows of 100 with spacing 10 take 320. The check for zero keeps
    // the unsigned `count_ - 1` from wrapping.
    return static_cast<float>(count_) * layout_.rowHeight +
           static_cast<float>(count_ > 0 ? count_ - 1 : 0) * layout_.spacing;
}

void ListBuilder::Resize(std::size_t count) {
    while (rows_.size() < count) {
        const std::size_t index = rows_.size();
        // Built hidden: the row's components come to life once it is whole, when it is shown.
        Node& row = content_->AddChild(prefix_ + std::to_string(index), false);
        row.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {0, layout_.rowHeight}, {0.5f, 1.0f});
        row.rect.anchorMin.x = 0.0f;
        row.rect.anchorMax.x = 1.0f;
        Lay(row, index);
        makeRow_(row, index);
        rows_.push_back(&row);
    }
    count_ = count;
    Show();
    if (stack_) {
        stack_->Invalidate();
        return;
    }

    const float height = layout_.top + RowsHeight();
    content_->rect.size.y = height;
    ScrollView& scroll = *list_->scroll;
    scroll.contentHeight = height;
    const float visible = list_->WorldBox().Height();
    // Content shorter than the view would give a negative upper bound; the inner max makes it 0,
    // since clamp needs low <= high.
    scroll.offset = std::clamp(scroll.offset, 0.0f, std::max(0.0f, height - visible));
}

void ListBuilder::Place(float top, bool folded) {
    layout_.top = top;
    folded_ = folded;
    Show();
}

Node& ListBuilder::Row(std::size_t index) const {
    if (index >= count_)
        throw std::out_of_range(list_->Path() + " shows " + std::to_string(count_) + " rows, not row " +
                                std::to_string(index));
    return *rows_[index];
}

void ListBuilder::Trim() {
    // Spare rows leave the tree first, while `rows_` still holds their pointers.
    for (std::size_t i = count_; i < rows_.size(); ++i) content_->RemoveChild(*rows_[i]);
    rows_.resize(count_);
}

}  // namespace idlefront
