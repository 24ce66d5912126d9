#include "ui/list_builder.h"

#include <algorithm>
#include <stdexcept>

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
    row.rect.pos.y = -(layout_.top + static_cast<float>(index) * (layout_.rowHeight + layout_.spacing));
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
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Lay(*rows_[i], i);
        rows_[i]->SetActive(i < count);
    }

    const float rows = static_cast<float>(count) * layout_.rowHeight +
                       static_cast<float>(count > 0 ? count - 1 : 0) * layout_.spacing;
    const float height = layout_.top + rows;
    content_->rect.size.y = height;
    ScrollView& scroll = *list_->scroll;
    scroll.contentHeight = height;
    const float visible = list_->WorldBox().Height();
    scroll.offset = std::clamp(scroll.offset, 0.0f, std::max(0.0f, height - visible));
}

Node& ListBuilder::Row(std::size_t index) const {
    if (index >= count_)
        throw std::out_of_range(list_->Path() + " shows " + std::to_string(count_) + " rows, not row " +
                                std::to_string(index));
    return *rows_[index];
}

void ListBuilder::Trim() {
    for (std::size_t i = count_; i < rows_.size(); ++i) content_->RemoveChild(*rows_[i]);
    rows_.resize(count_);
}

}  // namespace idlefront
