// List rows made from one template: reused across sizes, laid out top-down, scrolled within
// the shown rows, and safe to drop from a row's own button.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "ui/list_builder.h"

namespace idlefront {
namespace {

// A row's own state, and a word when it is destroyed.
class RowState : public Component {
public:
    explicit RowState(std::vector<std::size_t>& destroyed, std::size_t index) : destroyed_(destroyed), index_(index) {}
    ~RowState() override { destroyed_.push_back(index_); }
    int level = 0;

private:
    std::vector<std::size_t>& destroyed_;
    std::size_t index_;
};

class ListBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(std::make_unique<SimulatedGameClock>(0.0), 1);
        list = &engine->Root().AddChild("List");
        list->rect = RectLayout::Centre({0, 0}, {400, 300});
        list->scroll.emplace();
        list->AddChild("Content").rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {400, 0}, {0.5f, 1.0f});
        engine->Activate();
    }
    ListBuilder Make(ListBuilder::Layout layout = {.rowHeight = 100.0f, .spacing = 10.0f}) {
        return ListBuilder(*Content(), "Row", layout, [this](Node& row, std::size_t index) {
            made.push_back(index);
            row.AddComponent<RowState>(destroyed, index);
            Node& button = row.AddChild("Button");
            button.rect = RectLayout::Fill();
            button.button.emplace().onClick = [this, index] {
                if (onRowClick) onRowClick(index);
            };
        });
    }
    Node* Content() const { return list->Child("Content"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }

    std::vector<std::size_t> made;       // indices the template ran for, in order
    std::vector<std::size_t> destroyed;  // indices whose row went
    std::function<void(std::size_t)> onRowClick;
    // After the records above: the rows still standing report to them as the engine goes.
    std::unique_ptr<Engine> engine;
    Node* list = nullptr;
};

TEST_F(ListBuilderTest, RowsAreMadeOnceAndReusedAsTheListChanges) {
    ListBuilder rows = Make();
    rows.Resize(3);
    std::vector<Node*> first;
    for (std::size_t i = 0; i < 3; ++i) first.push_back(&rows.Row(i));
    first[1]->GetComponent<RowState>()->level = 7;
    EXPECT_EQ(engine->Find("List/Content/Row2"), first[2]);

    rows.Resize(1);
    EXPECT_EQ(rows.Count(), 1u);
    EXPECT_TRUE(first[0]->IsShown());
    EXPECT_FALSE(first[1]->IsShown());
    EXPECT_FALSE(first[2]->IsShown());
    EXPECT_EQ(engine->HitTest(first[2]->WorldBox().Centre()), list);  // a spare row takes no touches
    EXPECT_THROW(rows.Row(1), std::out_of_range);

    rows.Resize(4);
    EXPECT_EQ(made, (std::vector<std::size_t>{0, 1, 2, 3}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(&rows.Row(i), first[i]);
    EXPECT_EQ(rows.Row(1).GetComponent<RowState>()->level, 7);
    EXPECT_EQ(rows.Row(3).Name(), "Row3");
    EXPECT_TRUE(destroyed.empty());
    EXPECT_THROW(ListBuilder(*list, "X", 100.0f, [](Node&, std::size_t) {}), std::invalid_argument);
}

TEST_F(ListBuilderTest, ContentCoversTheShownRowsAndTheOffsetFollows) {
    const struct {
        float top;
        std::size_t count;
        float offsetBefore;
        float height;
        float offsetAfter;
    } cases[] = {
        {0, 10, 0, 1090, 0},      // ten rows of 100 with nine gaps of 10
        {0, 10, 790, 1090, 790},  // scrolled to the end: the last row at the bottom of the view
        {0, 5, 790, 540, 240},    // shorter: back up so the last row still ends the view
        {0, 2, 240, 210, 0},      // shorter than the view: no scrolling at all
        {0, 0, 100, 0, 0},
        {80, 3, 500, 400, 100},  // a title above the rows scrolls with them
    };
    for (const auto& c : cases) {
        ListBuilder rows = Make({.rowHeight = 100.0f, .spacing = 10.0f, .top = c.top});
        list->scroll->offset = c.offsetBefore;
        rows.Resize(c.count);
        EXPECT_FLOAT_EQ(list->scroll->contentHeight, c.height) << c.count;
        EXPECT_FLOAT_EQ(Content()->rect.size.y, c.height) << c.count;
        EXPECT_FLOAT_EQ(list->scroll->offset, c.offsetAfter) << c.count;
        const float listTop = list->WorldBox().max.y;
        for (std::size_t i = 0; i < c.count; ++i) {
            const Box box = rows.Row(i).WorldBox();
            EXPECT_FLOAT_EQ(box.max.y, listTop + c.offsetAfter - c.top - 110.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(box.Height(), 100.0f);
            EXPECT_FLOAT_EQ(box.Width(), 400.0f);
        }
        rows.Resize(0);
        rows.Trim();
        Frames(1);
    }
}

TEST_F(ListBuilderTest, TrimDestroysOnlyTheSpareRows) {
    ListBuilder rows = Make();
    rows.Resize(5);
    rows.Resize(2);
    rows.Trim();
    EXPECT_EQ(engine->Find("List/Content/Row3"), nullptr);
    EXPECT_TRUE(destroyed.empty());  // hidden at once, destroyed at the end of the frame
    Frames(1);
    EXPECT_EQ(destroyed, (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_EQ(Content()->Children().size(), 2u);
    rows.Resize(3);  // a trimmed row is made afresh
    EXPECT_EQ(made, (std::vector<std::size_t>{0, 1, 2, 3, 4, 2}));
    EXPECT_EQ(engine->Find("List/Content/Row2"), &rows.Row(2));
}

TEST_F(ListBuilderTest, ARowsButtonMayRemoveItsOwnRow) {
    ListBuilder rows = Make();
    rows.Resize(4);
    Node& doomed = rows.Row(3);
    onRowClick = [&](std::size_t index) {
        rows.Resize(index);
        rows.Trim();
    };
    // Another finger holds the last row while the second row's button drops rows 1 to 3.
    engine->input.PressDown(1, doomed.WorldBox().Centre());
    Frames(1);
    auto move = engine->MoveTo(doomed, {0, -500}, 10.0f);
    ASSERT_TRUE(engine->Click(*rows.Row(1).Child("Button")).Ok());
    Frames(2);
    EXPECT_EQ(rows.Count(), 1u);
    EXPECT_EQ(destroyed, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_TRUE(move->cancelled);
    engine->input.PressUp(1, {0, 0});
    Frames(2);
    EXPECT_EQ(Content()->Children().size(), 1u);
}

}  // namespace
}  // namespace idlefront
