// The sections of a tab stacked by one layout: their order and margins, the room a hidden,
// folded or empty section gives back, the list's height and scroll that follow, a component's
// change laid out within the frame, and the real production tab whose roster follows the
// infrastructure header.

#include "ui/section_stack.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "test_support.h"
#include "upgrades/build.h"
#include "war/map.h"

namespace idlefront {
namespace {

// A component that owns what a header folds, as the roster and the infrastructure do.
class Folder : public Component {
public:
    SectionStack* stack = nullptr;
    bool open = true;
    void Toggle() {
        open = !open;
        if (stack) stack->Invalidate();
    }
};

// A 300-unit view over: a title (48, 16 above), three rows of 100 with 10 between them (8 above,
// 10 below), a header (64, 8 above) folding a grid of 200, and a footer of 40.
class SectionStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(std::make_unique<SimulatedGameClock>(0.0), 1);
        list = &engine->Root().AddChild("List");
        list->rect = RectLayout::Centre({0, 0}, {400, 300});
        list->scroll.emplace();
        content = &list->AddChild("Content");
        content->rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {400, 0}, {0.5f, 1.0f});
        folder = &engine->Root().AddChild("Managers").AddComponent<Folder>();
        stack = &list->AddComponent<SectionStack>();
        folder->stack = stack;

        title = &Block("Title", 48);
        stack->Add(*title, {.above = 16});
        rows = &stack->AddRows("Row", {.rowHeight = 100, .spacing = 10}, [](Node&, std::size_t) {},
                               {.above = 8, .below = 10});
        rows->Resize(3);
        header = &Block("Header", 64);
        header->button.emplace().onClick = [this] { folder->Toggle(); };
        grid = &Block("Grid", 200);
        stack->AddFold(*header, *grid, [this] { return folder->open; }, {.above = 8});
        footer = &Block("Footer", 40);
        stack->Add(*footer);
        stack->Relayout();
    }
    Node& Block(const std::string& name, float height) {
        Node& n = content->AddChild(name);
        n.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {360, height}, {0.5f, 1.0f});
        return n;
    }
    // How far below the top of the list's content a node starts, whatever the scroll.
    float Top(const Node& n) const { return list->WorldBox().max.y + list->scroll->offset - n.WorldBox().max.y; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }

    std::unique_ptr<Engine> engine;
    Node* list = nullptr;
    Node* content = nullptr;
    Folder* folder = nullptr;
    SectionStack* stack = nullptr;
    ListBuilder* rows = nullptr;
    Node* title = nullptr;
    Node* header = nullptr;
    Node* grid = nullptr;
    Node* footer = nullptr;
};

TEST_F(SectionStackTest, SectionsStackInOrderWithTheirMargins) {
    EXPECT_FLOAT_EQ(Top(*title), 16);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Top(rows->Row(i)), 72 + 110 * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(rows->Row(i).WorldBox().Height(), 100) << i;
    }
    EXPECT_FLOAT_EQ(Top(*header), 402 + 8);  // the rows end at 392, and keep 10 below them
    EXPECT_FLOAT_EQ(Top(*grid), 474);
    EXPECT_FLOAT_EQ(Top(*footer), 674);
    EXPECT_FLOAT_EQ(stack->ContentHeight(), 714);
    EXPECT_FLOAT_EQ(list->scroll->contentHeight, 714);
    EXPECT_FLOAT_EQ(content->rect.size.y, 714);

    Node& stray = list->AddChild("Stray");
    EXPECT_THROW(stack->Add(stray), std::invalid_argument);  // not in the content
    stack->BeginFold(Block("Open", 64), [] { return true; });
    EXPECT_THROW(stack->BeginFold(Block("Inner", 64), [] { return true; }), std::logic_error);
}

TEST_F(SectionStackTest, AHiddenFoldedOrEmptySectionTakesNoRoom) {
    const struct {
        const char* what;
        std::function<void()> change;
        float footerTop;
        bool gridShown;
    } cases[] = {
        {"as built", [] {}, 674, true},
        {"the title hidden by its owner, margin and all", [this] { title->SetActive(false); }, 674 - 64, true},
        {"the grid folded", [this] { folder->open = false; }, 674 - 200, false},
        {"the list emptied, margins and all", [this] { rows->Resize(0); }, 64 + 8 + 64 + 200, true},
        {"the list grown by two rows", [this] { rows->Resize(5); }, 674 + 220, true},
        {"folded and emptied",
         [this] {
             folder->open = false;
             rows->Resize(0);
         },
         64 + 8 + 64, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        title->SetActive(true);
        folder->open = true;
        rows->Resize(3);
        c.change();
        stack->Relayout();
        EXPECT_FLOAT_EQ(Top(*footer), c.footerTop);
        EXPECT_FLOAT_EQ(stack->ContentHeight(), c.footerTop + 40);
        EXPECT_EQ(grid->ActiveSelf(), c.gridShown);
        if (rows->Count() > 0) {
            EXPECT_FLOAT_EQ(Top(*header), Top(rows->Row(rows->Count() - 1)) + 100 + 10 + 8);
        }
    }
}

TEST_F(SectionStackTest, TheScrollStaysWithinTheContentAsItChanges) {
    // The view is 300 tall over 714 of content: it scrolls at most 414.
    const struct {
        float offsetBefore;
        std::function<void()> change;
        float height;
        float offsetAfter;
    } cases[] = {
        {100, [] {}, 714, 100},
        {414, [] {}, 714, 414},                             // at the end
        {414, [this] { folder->open = false; }, 514, 214},  // shorter: back up so the end still fills the view
        {150, [this] { folder->open = false; }, 514, 150},  // still within: left where the player put it
        {414,
         [this] {
             rows->Resize(0);
             folder->open = false;
         },
         176, 0},  // shorter than the view
        {900, [] {}, 714, 414},
        {-30, [] {}, 714, 0},
    };
    for (const auto& c : cases) {
        folder->open = true;
        rows->Resize(3);
        stack->Relayout();
        list->scroll->offset = c.offsetBefore;
        c.change();
        stack->Relayout();
        EXPECT_FLOAT_EQ(stack->ContentHeight(), c.height) << c.offsetBefore;
        EXPECT_FLOAT_EQ(list->scroll->offset, c.offsetAfter) << c.offsetBefore;
    }
}

TEST_F(SectionStackTest, AComponentsChangeIsLaidOutWithinTheFrame) {
    engine->Activate();
    list->scroll->offset = 200;  // the header in view
    Frames(1);
    const PressCheck press = engine->Click(*header);
    ASSERT_TRUE(press.Ok()) << press.Why(*header);
    Frames(2);
    EXPECT_FALSE(folder->open);
    EXPECT_FALSE(grid->IsShown());
    EXPECT_FLOAT_EQ(Top(*footer), 474);

    // Several changes in one frame end in one layout that shows them all.
    folder->Toggle();
    rows->Resize(1);
    Frames(1);
    EXPECT_TRUE(grid->IsShown());
    EXPECT_FLOAT_EQ(Top(*header), 72 + 100 + 10 + 8);
    EXPECT_FLOAT_EQ(Top(*footer), 190 + 64 + 200);

    // A list hidden behind another tab catches up the moment it shows again.
    list->SetActive(false);
    folder->Toggle();
    rows->Resize(3);
    Frames(2);
    list->SetActive(true);
    EXPECT_FALSE(grid->ActiveSelf());
    EXPECT_FLOAT_EQ(Top(*footer), 474);
    EXPECT_FLOAT_EQ(list->scroll->contentHeight, 514);
}

// The production tab of the real game, with two liberated regions listed.
TEST(SectionStackInTheGame, FoldingTheInfrastructureMovesTheRosterUpAndBack) {
    test::TempDir dir;
    test::SavedGame(dir.path(),
                    {{"independence0", 1}, {"independence1", 1}, {"timeNow", static_cast<int>(test::kTestClockStart)}});
    auto game = test::MakeGame(dir.path());
    game->Frame();
    const std::string content = "Canvas/BottomPanel/Lists/Production/Content/";
    Engine& engine = game->engine();
    Node& list = *engine.Find("Canvas/BottomPanel/Lists/Production");
    Node& soldiers = *engine.Find(content + "Soldiers");
    Node& note = *engine.Find(content + "InfrastructureNote");
    Node& panel = *engine.Find(content + "Infrastructure0");
    ASSERT_TRUE(engine.Find(content + "Infrastructure1")->IsShown());
    const float open = -soldiers.rect.pos.y;
    const float height = list.scroll->contentHeight;
    // The roster hangs below the second panel.
    EXPECT_LE(soldiers.WorldBox().max.y, engine.Find(content + "Infrastructure1")->WorldBox().min.y);

    test::Press(*game, content + "Infrastructure");
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(note.IsShown());
    const float room = note.rect.size.y + 2 * (panel.rect.size.y + scene::kRowGap);  // the rows keep a gap below them
    EXPECT_FLOAT_EQ(-soldiers.rect.pos.y, open - room);
    EXPECT_FLOAT_EQ(list.scroll->contentHeight, height - room);
    EXPECT_LE(list.scroll->offset, list.scroll->contentHeight - list.WorldBox().Height());
    EXPECT_LE(soldiers.WorldBox().max.y, engine.Find(content + "Infrastructure")->WorldBox().min.y);

    // A region freed while the section is folded waits, hidden, for the header to open it.
    Node& third = *engine.Find(content + "Infrastructure2");
    game->scene().map->region[2].independence = true;
    game->scene().build->AddInfrastructure();
    game->Frames(1);
    EXPECT_FALSE(third.IsShown());
    EXPECT_FLOAT_EQ(-soldiers.rect.pos.y, open - room);

    test::Press(*game, content + "Infrastructure");
    EXPECT_TRUE(panel.IsShown());
    EXPECT_TRUE(third.IsShown());
    const float pitch = panel.rect.size.y + scene::kRowGap;
    EXPECT_FLOAT_EQ(-soldiers.rect.pos.y, open + pitch);
    EXPECT_FLOAT_EQ(list.scroll->contentHeight, height + pitch);
}

}  // namespace
}  // namespace idlefront
