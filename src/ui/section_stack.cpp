/*
 * Records a list's sections in the order they are added and stacks them down from the content's
 * top edge. Each section remembers the fold open at that moment. Changes raise a dirty flag, and
 * Update, or OnEnable for a list shown again, answers it with one Relayout that hides folded
 * bodies, sums heights and fits the scroll.
 */
#include "ui/section_stack.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/node.h"

namespace idlefront {

Node& SectionStack::Content() const {
    Node* content = node().Child("Content");
    if (!node().scroll || !content) throw std::invalid_argument(node().Path() + " is not a list with a Content");
    return *content;
}

void SectionStack::Push(Section section) {
    section.fold = openFold_;
    sections_.push_back(section);
    Invalidate();
}

void SectionStack::Add(Node& section, Margin margin) {
    if (section.Parent() != &Content())
        throw std::invalid_argument(section.Path() + " does not stand in " + Content().Path());
    Push({.node = &section, .margin = margin});
}

ListBuilder& SectionStack::AddRows(std::string prefix, ListBuilder::Layout layout, ListBuilder::MakeRow makeRow,
                                   Margin margin) {
    auto& rows =
        lists_.emplace_back(std::make_unique<ListBuilder>(Content(), std::move(prefix), layout, std::move(makeRow)));
    rows->stack_ = this;
    Push({.rows = rows.get(), .margin = margin});
    return *rows;
}

void SectionStack::BeginFold(Node& header, std::function<bool()> open, Margin margin) {
    if (openFold_ >= 0) throw std::logic_error("a fold of " + node().Path() + " is still open");
    if (!open) throw std::invalid_argument(header.Path() + " folds, but nothing says when it is open");
    // The header goes in before openFold_ is set, so its own fold never hides it.
    Add(header, margin);
    folds_.push_back(std::move(open));
    openFold_ = static_cast<int>(folds_.size()) - 1;
}

void SectionStack::EndFold() { openFold_ = -1; }

void SectionStack::AddFold(Node& header, Node& body, std::function<bool()> open, Margin margin) {
    BeginFold(header, std::move(open), margin);
    Add(body);
    EndFold();
}

void SectionStack::Relayout() {
    // Cleared first, so an Invalidate() made while the layout runs is kept for the next Update.
    dirty_ = false;
    // Each fold is asked once, so its whole body follows one answer.
    std::vector<bool> open;
    open.reserve(folds_.size());
    for (const auto& isOpen : folds_) open.push_back(isOpen());

    float y = 0.0f;
    for (const Section& s : sections_) {
        const bool folded = s.fold >= 0 && !open[static_cast<std::size_t>(s.fold)];
        float height = 0.0f;
        if (s.rows) {
            height = s.rows->RowsHeight();
            if (folded || s.rows->Count() == 0) {
                // Still placed, but y does not move and no margin counts, so the next section
                // takes this spot.
                s.rows->Place(y, folded);
                continue;
            }
            s.rows->Place(y + s.margin.above, false);
        } else {
            if (s.fold >= 0) s.node->SetActive(!folded);
            if (!s.node->ActiveSelf()) continue;
            height = s.node->rect.size.y;
            // Down is negative. With margins of 10 above and 5 below, a first node 100 high stands
            // at -10 and leaves y at 115.
            s.node->rect.pos.y = -(y + s.margin.above);
        }
        y += s.margin.above + height + s.margin.below;
    }

    height_ = y;
    Node& list = node();
    Content().rect.size.y = y;
    ScrollView& scroll = *list.scroll;
    scroll.contentHeight = y;
    const float visible = list.WorldBox().Height();
    // Content of 900 in a view of 600 scrolls to 300 at most; content shorter than the view gives
    // a limit of 0, not a negative one.
    scroll.offset = std::clamp(scroll.offset, 0.0f, std::max(0.0f, y - visible));
}

void SectionStack::OnEnable() {
    // A list shown again catches up at once with what changed while it was away.
    if (dirty_) Relayout();
}

void SectionStack::Update() {
    if (dirty_) Relayout();
}

}  // namespace idlefront
