// The popup stack: push, pop with its cascades, and the reward/advert-wait exceptions.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "ui/popup_manager.h"

namespace idlefront {
namespace {

class PopupStackTest : public ::testing::Test {
protected:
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
    Node* O(int i) const { return etc->etcObject[static_cast<std::size_t>(i)]; }
    std::vector<Node*> Stack() const { return PopupManager::Entries(); }

    std::unique_ptr<Engine> engine;
    Node* hero = nullptr;
    Node* confirm = nullptr;
    Node* canvasNode = nullptr;
    ETCCanvas* etc = nullptr;
    PopupManager* pm = nullptr;
};

TEST_F(PopupStackTest, CanvasHidesItselfAndItsOverlays) {
    EXPECT_FALSE(canvasNode->ActiveSelf());
    O(3)->SetActive(true);
    canvasNode->SetActive(true);
    EXPECT_FALSE(O(3)->ActiveSelf());  // showing the canvas hides every overlay
}

TEST_F(PopupStackTest, OverlayClosesWithItsCanvas) {
    etc->OpenEtc(7);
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
    EXPECT_EQ(Stack(), (std::vector<Node*>{canvasNode, O(2)}));
    EXPECT_TRUE(O(2)->IsShown());
}

TEST_F(PopupStackTest, AdvertWaitOfTwoEntriesClosesBoth) {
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
    PopupManager::_stackPush(confirm);
    PopupManager::_stackPop();
    EXPECT_EQ(Stack(), (std::vector<Node*>{hero, canvasNode, confirm}));
    EXPECT_FALSE(O(15)->ActiveSelf());
}

TEST_F(PopupStackTest, RewardShownButNotStackedLeavesTheStackAlone) {
    PopupManager::_stackPush(hero);
    PopupManager::_stackPush(confirm);
    PopupManager::_stackPush(canvasNode);
    O(15)->SetActive(true);  // shown by someone else, never pushed
    PopupManager::_stackPop();
    EXPECT_EQ(Stack(), (std::vector<Node*>{hero, confirm, canvasNode}));
    EXPECT_TRUE(confirm->IsShown());
}

TEST_F(PopupStackTest, PopupOverTheHeroPopupClosesItToo) {
    PopupManager::_stackPush(hero);
    PopupManager::_stackPush(confirm);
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

}  // namespace
}  // namespace idlefront
