// The popup stack: push, pop with its cascades, and the reward/advert-wait exceptions.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine.h"
#include "ui/popup_manager.h"

namespace idlefront {
namespace {

// Drives the popup stack through its static calls and compares the whole stack, listed bottom to
// top, after each step. The fixture tests work on a small hand-built scene: two plain popups, plus
// a canvas holding sixteen overlays and a wait panel. Most of them push or open a few nodes, pop
// once, and check how far that pop went: one entry, a cascade down to the canvas, or nothing. The
// standalone test at the end uses its own scene with real boxes and checks which presses get past
// the open popups.
class PopupStackTest : public ::testing::Test {
protected:
    // All links between the nodes, the canvas and the manager are set before Activate, so nothing
    // is woken half wired. The canvas is added like any ordinary node, yet the first test finds it
    // hidden once this has run.
    void SetUp() override {
        engine = std::make_unique<Engine>(std::make_unique<SimulatedGameClock>(0.0), 1);
        Node& root = engine->Root();
        hero = &root.AddChild("Hero", false);
        confirm = &root.AddChild("Confirm", false);
        canvasNode = &root.AddChild("ETC");
        etc = &canvasNode->AddComponent<ETCCanvas>();
        for (int i = 0; i < 16; ++i) etc->etcObject.push_back(&canvasNode->AddChild(std::string("O").append(std::to_string(i))));
        etc->objWait = &canvasNode->AddChild("Wait", false);
        pm = &root.AddChild("Managers").AddComponent<PopupManager>();
        pm->_etcCanvas = etc;
        pm->_objHero = hero;
        engine->Activate();
    }
    // No bounds check: i must be 0 to 15, the overlays SetUp adds.
    Node* O(int i) const { return etc->etcObject[static_cast<std::size_t>(i)]; }
    std::vector<Node*> Stack() const { return PopupManager::Entries(); }

    // Owns the scene. The raw pointers below refer to nodes and components inside it and are valid
    // only as long as it lives; each test gets a fresh fixture.
    std::unique_ptr<Engine> engine;
    Node* hero = nullptr;
    Node* confirm = nullptr;
    Node* canvasNode = nullptr;
    ETCCanvas* etc = nullptr;
    PopupManager* pm = nullptr;
};

TEST_F(PopupStackTest, CanvasHidesItselfAndItsOverlays) {
    EXPECT_FALSE(canvasNode->ActiveSelf());
    // Sets the overlay's own flag while its canvas is still hidden, so that showing the canvas has
    // something to clear.
    O(3)->SetActive(true);
    canvasNode->SetActive(true);
    EXPECT_FALSE(O(3)->ActiveSelf());  // showing the canvas hides every overlay
}

TEST_F(PopupStackTest, OverlayClosesWithItsCanvas) {
    etc->OpenEtc(7);
    // OpenEtc puts the canvas on the stack first and the overlay above it. The single pop below
    // removes both, overlay first, which is why the canvas is the last one popped.
    EXPECT_EQ(Stack(), (std::vector<Node*>{canvasNode, O(7)}));
    EXPECT_TRUE(O(7)->IsShown());
    PopupManager::_stackPop();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(canvasNode->ActiveSelf());
    EXPECT_EQ(PopupManager::LastPopped(), canvasNode);
}

TEST_F(PopupStackTest, CanvasIsNotPushedTwiceAndOverlaysCloseOneByOne) {
    etc->OpenEtc(5);
    etc->OpenEtc(6);
    // The second OpenEtc finds the canvas already stacked and adds only its overlay: three
    // entries, not four.
    EXPECT_EQ(Stack(), (std::vector<Node*>{canvasNode, O(5), O(6)}));
    // B closes, cascading to A, which cascades to the canvas.
    PopupManager::_stackPop();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(O(5)->ActiveSelf());
    EXPECT_FALSE(O(6)->ActiveSelf());
}

TEST_F(PopupStackTest, OverlaysTwoAndFourStopTheCascade) {
    etc->OpenEtc(2);
    etc->OpenEtc(9);
    PopupManager::_stackPop();
    // With overlays 5 and 6 the same pop emptied the stack. Here 9 closes, but overlay 2 ends the
    // cascade, so it and the canvas stay.
    EXPECT_EQ(Stack(), (std::vector<Node*>{canvasNode, O(2)}));
    EXPECT_TRUE(O(2)->IsShown());
}

TEST_F(PopupStackTest, AdvertWaitOfTwoEntriesClosesBoth) {
    // The stack is exactly the canvas and the wait panel; only at this depth does the pop take the
    // canvas too. The next test puts one more popup underneath and the canvas survives.
    etc->OpenEtc(etc->objWait);
    PopupManager::_stackPop();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(etc->objWait->ActiveSelf());
    EXPECT_FALSE(canvasNode->ActiveSelf());
}

TEST_F(PopupStackTest, AdvertWaitOverOthersRemovesOnlyItself) {
    PopupManager::_stackPush(hero);
    etc->OpenEtc(etc->objWait);
    PopupManager::_stackPop();
    EXPECT_EQ(Stack(), (std::vector<Node*>{hero, canvasNode}));
    EXPECT_TRUE(canvasNode->IsShown());
    EXPECT_TRUE(hero->IsShown());

    // A reward popup in the middle: it alone goes, the others keep their order.
    PopupManager::_stackPush(O(15));
    // The stack is now hero, canvas, O(15), confirm. The pop takes O(15) from below the top and
    // leaves confirm open.
    PopupManager::_stackPush(confirm);
    PopupManager::_stackPop();
    EXPECT_EQ(Stack(), (std::vector<Node*>{hero, canvasNode, confirm}));
    EXPECT_FALSE(O(15)->ActiveSelf());
}

TEST_F(PopupStackTest, RewardShownButNotStackedLeavesTheStackAlone) {
    PopupManager::_stackPush(hero);
    PopupManager::_stackPush(confirm);
    PopupManager::_stackPush(canvasNode);
    // Has to come after the canvas is pushed, because showing the canvas hides its overlays and
    // would switch this one off again.
    O(15)->SetActive(true);  // shown by someone else, never pushed
    PopupManager::_stackPop();
    EXPECT_EQ(Stack(), (std::vector<Node*>{hero, confirm, canvasNode}));
    EXPECT_TRUE(confirm->IsShown());
}

TEST_F(PopupStackTest, PopupOverTheHeroPopupClosesItToo) {
    PopupManager::_stackPush(hero);
    PopupManager::_stackPush(confirm);
    // One pop takes both entries, unlike the wait panel over the hero popup, which goes alone.
    PopupManager::_stackPop();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(hero->ActiveSelf());
}

TEST_F(PopupStackTest, QueriesAndClear) {
    PopupManager::_stackPush(hero);
    PopupManager::_stackPush(confirm);
    PopupManager::_stackPush(confirm);  // a popup may stand twice
    EXPECT_EQ(PopupManager::_stackCount(), 3);
    EXPECT_TRUE(PopupManager::_checkTopStack(confirm));
    EXPECT_TRUE(PopupManager::_checkStack(hero));
    EXPECT_EQ(PopupManager::_checkPeek(), confirm);
    PopupManager::_stackClear();
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    EXPECT_EQ(PopupManager::_checkPeek(), nullptr);
    EXPECT_FALSE(hero->ActiveSelf());
    PopupManager::_stackPop();  // empty: nothing happens
    EXPECT_EQ(PopupManager::_stackCount(), 0);
}

// Whatever the stack holds on top decides what a finger can reach: nothing drawn below the
// topmost shown popup takes a press, wherever the popup's own box ends.
TEST(PopupStack, EveryOpenPopupBlocksWhatIsBelowIt) {
    Engine engine(std::make_unique<SimulatedGameClock>(0.0), 1);
    Node& canvas = engine.Root().AddChild("Canvas");
    canvas.rect = RectLayout::Fill();
    int presses = 0;
    const auto button = [&presses](Node& parent, const char* name, Vec2 at) -> Node& {
        Node& b = parent.AddChild(name);
        b.rect = RectLayout::Centre(at, {100, 100});
        b.button.emplace().onClick = [&presses] { ++presses; };
        return b;
    };
    // Spans x from 280 to 380, clear of the small popup, whose box ends at 150. A press here is
    // stopped by the popup being open, not by its box.
    Node& beside = button(canvas, "Beside", {330, 0});
    Node& small = canvas.AddChild("Small", false);
    small.rect = RectLayout::Centre({0, 0}, {300, 300});
    small.blocksInput = true;
    Node& ok = button(small, "Ok", {0, 0});
    Node& etcNode = canvas.AddChild("ETC");
    etcNode.rect = RectLayout::Fill();
    // Catches presses outside an overlay's box: overlay 5 ends at x 300, while Beside is pressed
    // at 330.
    etcNode.AddChild("Backdrop").blocksInput = true;
    etcNode.Child("Backdrop")->rect = RectLayout::Fill();
    ETCCanvas& etc = etcNode.AddComponent<ETCCanvas>();
    for (int i = 0; i < 16; ++i) {
        // GCC 12 warns falsely of overlapping copies (-Wrestrict) in a literal + std::string at -O3 (the
        // Release build): its bug 105329. Nothing here overlaps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        Node& o = etcNode.AddChild("O" + std::to_string(i));
#pragma GCC diagnostic pop
        o.rect = RectLayout::Centre({0, 0}, i == 5 ? Vec2{600, 600} : Vec2{200, 200});
        o.blocksInput = true;
        etc.etcObject.push_back(&o);
    }
    // Lies inside overlay 5 but outside overlay 6, which reaches only to 100. With both open, the
    // cover expected is therefore overlay 5, the button's own parent.
    Node& far = button(*etc.etcObject[5], "Far", {200, 200});
    Node& above = button(canvas, "Above", {-300, 500});  // drawn over every popup
    engine.Root().AddChild("Managers").AddComponent<PopupManager>()._etcCanvas = &etc;
    engine.Activate();

    using Outcome = PressCheck::Outcome;
    const auto openSmall = [&small] { PopupManager::_stackPush(&small); };
    const struct {
        const char* what;
        std::function<void()> open;
        Node* target;
        Outcome outcome;
        std::string cover;
    } cases[] = {
        {"nothing open", [] {}, &beside, Outcome::Reaches, ""},
        {"a small popup, beside it", openSmall, &beside, Outcome::Covered, "Canvas/Small"},
        {"a small popup, its own button", openSmall, &ok, Outcome::Reaches, ""},
        {"a small popup, what is drawn over it", openSmall, &above, Outcome::Reaches, ""},
        {"a popup hidden by hand while still stacked", [&] {
             PopupManager::_stackPush(&small);
             // The entry stays on the stack, but only a shown popup blocks, so the press goes
             // through.
             small.SetActive(false);
         }, &beside, Outcome::Reaches, ""},
        {"an overlay, beside it", [&] { etc.OpenEtc(5); }, &beside, Outcome::Covered, "Canvas/ETC/Backdrop"},
        {"an overlay, its own button", [&] { etc.OpenEtc(5); }, &far, Outcome::Reaches, ""},
        {"an overlay under another, its button beside the upper one", [&] {
             etc.OpenEtc(5);
             etc.OpenEtc(6);
         }, &far, Outcome::Covered, "Canvas/ETC/O5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene, so popups left open by the previous case must be closed
        // first.
        PopupManager::_stackClear();
        c.open();
        const PressCheck check = engine.CheckPress(*c.target);
        EXPECT_EQ(check.outcome, c.outcome);
        EXPECT_EQ(check.cover ? check.cover->Path() : "", c.cover);
        // A finger takes the same route as the check.
        presses = 0;
        const Vec2 at = c.target->WorldBox().Centre();
        engine.input.PressDown(1, at);
        engine.input.PressUp(1, at);
        // The count is read only after a few frames, giving the press and release time to be
        // handled. It must be exactly one, so a double click fails too.
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
        EXPECT_EQ(presses, c.outcome == Outcome::Reaches ? 1 : 0);
    }
}

}  // namespace
}  // namespace idlefront
