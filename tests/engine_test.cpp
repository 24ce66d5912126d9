// The engine model the game relies on: lifecycle, shown-ness, routines, frames, input.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/resources.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& log, std::string tag = "") : log_(log), tag_(std::move(tag)) {}
    void Created() override { log_.push_back(tag_ + "created"); }
    void OnEnable() override { log_.push_back(tag_ + "enable"); }
    void Start() override { log_.push_back(tag_ + "start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDisable() override { log_.push_back(tag_ + "disable"); }
    void OnPause() override { log_.push_back(tag_ + "pause"); }
    void OnResume() override { log_.push_back(tag_ + "resume"); }
    int updates = 0;
    int fixedSteps = 0;

    // A routine that counts its steps, one a frame.
    Routine Counter(int& steps) {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Routine Ticker(double every, int& ticks) {
        for (;;) {
            co_await Seconds{every};
            ++ticks;
        }
    }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

std::unique_ptr<Engine> NewEngine() { return std::make_unique<Engine>(std::make_unique<SimulatedGameClock>(1000.0), 1); }

TEST(Engine, LifecycleFollowsShowing) {
    auto e = NewEngine();
    std::vector<std::string> log;
    Node& a = e->Root().AddChild("A");
    Node& hidden = a.AddChild("Hidden", false);
    auto& ra = a.AddComponent<Recorder>(log, "a:");
    auto& rh = hidden.AddComponent<Recorder>(log, "h:");
    EXPECT_TRUE(log.empty());  // nothing happens before the scene comes to life
    e->Activate();
    EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enable"}));
    e->Frame(1.0 / 60);
    EXPECT_EQ(log.back(), "a:start");
    EXPECT_EQ(ra.updates, 1);
    EXPECT_EQ(rh.updates, 0);

    log.clear();
    hidden.SetActive(true);  // first showing creates it
    EXPECT_EQ(log, (std::vector<std::string>{"h:created", "h:enable"}));
    log.clear();
    a.SetActive(false);  // hiding the parent hides the child too
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "h:disable"}));
    EXPECT_FALSE(hidden.IsShown());
    EXPECT_TRUE(hidden.ActiveSelf());
    e->Frame(1.0 / 60);
    EXPECT_EQ(ra.updates, 1);
    log.clear();
    a.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:enable", "h:enable"}));  // created only once
    e->Frame(1.0 / 60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:start"), 0);  // start only once
    EXPECT_EQ(std::count(log.begin(), log.end(), "h:start"), 1);
    EXPECT_EQ(a.Find("Hidden"), &hidden);
    EXPECT_EQ(hidden.Path(), "A/Hidden");
    EXPECT_EQ(e->Find("A/Hidden"), &hidden);
    EXPECT_EQ(e->Find("A/Nope"), nullptr);
}

// Writes the hooks that run every frame into one log; its Update may show another node.
class HookOrder : public Component {
public:
    HookOrder(std::vector<std::string>& log, std::string tag, Node* showOnUpdate = nullptr)
        : log_(log), tag_(std::move(tag)), showOnUpdate_(showOnUpdate) {}
    void Start() override { log_.push_back(tag_ + "start"); }
    void FixedUpdate() override { log_.push_back(tag_ + "fixed"); }
    void Update() override {
        log_.push_back(tag_ + "update");
        if (showOnUpdate_) showOnUpdate_->SetActive(true);
    }

private:
    std::vector<std::string>& log_;
    std::string tag_;
    Node* showOnUpdate_;
};

TEST(Engine, StartComesBeforeTheFirstStepOfEitherKind) {
    auto e = NewEngine();
    std::vector<std::string> log;
    Node& a = e->Root().AddChild("A");
    Node& late = e->Root().AddChild("Late", false);
    a.AddComponent<HookOrder>(log, "a:", &late);
    late.AddComponent<HookOrder>(log, "l:");
    e->Activate();
    e->Frame(0.025);  // the very first frame already pays for a fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:fixed", "a:update"}));
    // Shown during that frame's updates: it starts at the next frame, before the fixed steps.
    log.clear();
    e->Frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"l:start", "a:fixed", "l:fixed", "a:update", "l:update"}));
}

// Writes its tag into the frame's list at every Update.
class Tagger : public Component {
public:
    Tagger(std::vector<std::string>& frame, std::string tag) : frame_(frame), tag_(std::move(tag)) {}
    void Update() override { frame_.push_back(tag_); }
    const std::string& Tag() const { return tag_; }

private:
    std::vector<std::string>& frame_;
    std::string tag_;
};

// The frame keeps its list of what is shown between changes; every way the scene can change
// must reach the next frame.
TEST(Engine, EveryChangeOfWhatIsShownReachesTheNextFrame) {
    auto e = NewEngine();
    std::vector<std::string> updated;
    Node& a = e->Root().AddChild("A");
    a.AddComponent<Tagger>(updated, "a");
    Node& folder = e->Root().AddChild("Folder", false);
    Node& inside = folder.AddChild("Inside");
    inside.AddComponent<Tagger>(updated, "inside");
    Node* added = nullptr;
    e->Activate();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> updatedNext;
    };
    const Step steps[] = {
        {"nothing changed", [] {}, {"a"}},
        {"a child added to a shown node",
         [&] {
             added = &a.AddChild("Added");
             added->AddComponent<Tagger>(updated, "added");
         },
         {"a", "added"}},
        {"a component added to a shown node", [&] { a.AddComponent<Tagger>(updated, "a2"); }, {"a", "a2", "added"}},
        {"a node hidden", [&] { a.SetActive(false); }, {}},
        {"a hidden node's child hidden and shown again", [&] {
             added->SetActive(false);
             added->SetActive(true);
         },
         {}},
        {"a folder shown", [&] { folder.SetActive(true); }, {"inside"}},
        {"the node shown again", [&] { a.SetActive(true); }, {"a", "a2", "added", "inside"}},
        {"a child removed", [&] { a.RemoveChild(*added); }, {"a", "a2", "inside"}},
        {"the folder's child hidden", [&] { inside.SetActive(false); }, {"a", "a2"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        updated.clear();
        e->Frame(1.0 / 60);
        EXPECT_EQ(updated, s.updatedNext);
    }
}

// A component that, shown, flips another node: changes made from inside a show or a hide.
class Flipper : public Component {
public:
    explicit Flipper(Node*& target) : target_(target) {}
    void OnEnable() override {
        if (target_) target_->SetActive(!target_->ActiveSelf());
    }

private:
    Node*& target_;
};

// However the scene changes between frames (shown, hidden, added, removed, given components, and
// shown or hidden from inside a component's hook), each frame calls exactly the shown components,
// in scene order.
TEST(Engine, EveryFrameCallsTheShownComponentsInSceneOrder) {
    auto e = NewEngine();
    std::vector<std::string> updated;
    std::vector<Node*> nodes;
    int tags = 0;
    Node* flipTarget = nullptr;
    const auto tag = [&](Node& n) { n.AddComponent<Tagger>(updated, "t" + std::to_string(tags++)); };
    for (int i = 0; i < 4; ++i) {
        Node& top = e->Root().AddChild("Top" + std::to_string(i));
        nodes.push_back(&top);
        tag(top);
        for (int j = 0; j < 5; ++j) {
            Node& mid = top.AddChild("Mid" + std::to_string(j), j % 2 == 0);
            nodes.push_back(&mid);
            if (j != 1) tag(mid);
            for (int k = 0; k < 3; ++k) {
                Node& leaf = mid.AddChild("Leaf" + std::to_string(k));
                nodes.push_back(&leaf);
                if (k != 0) tag(leaf);
            }
        }
    }
    nodes[7]->AddComponent<Flipper>(flipTarget);
    e->Activate();

    std::mt19937 rng(5);
    const auto pick = [&]() -> Node& { return *nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(rng)]; };
    const std::function<void()> changes[] = {
        [&] { Node& n = pick(); n.SetActive(!n.ActiveSelf()); },
        [&] { Node& n = pick(); n.SetActive(!n.ActiveSelf()); },
        [&] {
            Node& n = pick().AddChild("Added", std::uniform_int_distribution<int>(0, 3)(rng) != 0);
            tag(n);
            nodes.push_back(&n);
        },
        [&] { tag(pick()); },
        [&] {
            Node& n = pick();
            if (n.Parent() == &e->Root()) return;
            // What the removed node holds goes with it at the end of the frame.
            const auto within = [&n](const Node* x) {
                for (const Node* up = x; up; up = up->Parent())
                    if (up == &n) return true;
                return false;
            };
            if (within(flipTarget)) flipTarget = nullptr;
            std::erase_if(nodes, within);
            n.Parent()->RemoveChild(n);
        },
        [&] { flipTarget = &pick(); },
    };
    for (int step = 0; step < 400; ++step) {
        changes[std::uniform_int_distribution<std::size_t>(0, std::size(changes) - 1)(rng)]();
        std::vector<std::string> expected;
        Engine::VisitShown(e->Root(), [&expected](Node& n) {
            for (const auto& c : n.Components())
                if (const auto* t = dynamic_cast<const Tagger*>(c.get())) expected.push_back(t->Tag());
        });
        updated.clear();
        e->Frame(1.0 / 60);
        ASSERT_EQ(updated, expected) << "step " << step;
    }
}

TEST(Engine, FixedStepsFollowElapsedTime) {
    auto e = NewEngine();
    std::vector<std::string> log;
    auto& r = e->Root().AddChild("A").AddComponent<Recorder>(log);
    e->Activate();
    for (int i = 0; i < 60; ++i) e->Frame(1.0 / 60);
    EXPECT_EQ(r.fixedSteps, 50);  // one second pays for fifty 0.02 s steps
    EXPECT_NEAR(e->time.time, 1.0, 1e-9);
    EXPECT_NEAR(e->clock().Now(), 1001.0, 1e-9);
}

TEST(Engine, RoutinesStartEagerlyAndWaitOnGameTime) {
    auto e = NewEngine();
    std::vector<std::string> log;
    auto& r = e->Root().AddChild("A").AddComponent<Recorder>(log);
    e->Activate();
    int steps = 0, ticks = 0;
    Routine counter = r.Counter(steps);
    r.StartRoutine(counter);
    EXPECT_EQ(steps, 1);  // ran up to its first wait inside the start call
    r.StartRoutine("Ticker", r.Ticker(0.3, ticks));
    for (int i = 0; i < 60; ++i) e->Frame(1.0 / 60);
    EXPECT_EQ(steps, 61);
    EXPECT_EQ(ticks, 3);  // 0.3, 0.6, 0.9

    // A stopped routine object starts again where it stopped, running its next step at once.
    r.StopRoutine(counter);
    e->Frame(1.0 / 60);
    EXPECT_EQ(steps, 61);
    r.StartRoutine(counter);
    EXPECT_EQ(steps, 62);

    // Starting by name makes a fresh routine: its wait begins again.
    r.StopRoutine("Ticker");
    EXPECT_FALSE(r.IsRoutineRunning("Ticker"));
    int fresh = 0;
    r.StartRoutine("Ticker", r.Ticker(1.0, fresh));
    for (int i = 0; i < 59; ++i) e->Frame(1.0 / 60);
    EXPECT_EQ(fresh, 0);
    e->Frame(1.0 / 60);
    EXPECT_EQ(fresh, 1);
}

TEST(Engine, HidingANodeStopsItsRoutines) {
    auto e = NewEngine();
    std::vector<std::string> log;
    Node& a = e->Root().AddChild("A");
    auto& r = a.AddComponent<Recorder>(log);
    e->Activate();
    int steps = 0, ticks = 0;
    Routine counter = r.Counter(steps);
    r.StartRoutine(counter);
    r.StartRoutine("Ticker", r.Ticker(0.1, ticks));
    a.SetActive(false);
    for (int i = 0; i < 30; ++i) e->Frame(1.0 / 60);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(counter.Running());
}

TEST(Engine, AbsenceMovesOnlyTheGameClock) {
    auto e = NewEngine();
    std::vector<std::string> log;
    e->Root().AddChild("A").AddComponent<Recorder>(log);
    e->Activate();
    e->Frame(0.25);
    e->Pause();
    e->clock().Advance(3600);
    e->Resume();
    EXPECT_NEAR(e->clock().Now(), 1000.0 + 0.25 + 3600, 1e-9);
    EXPECT_NEAR(e->time.time, 0.25, 1e-9);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pause"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "resume"), 1);
}

TEST(Engine, TouchesReachButtonsAndPressAreas) {
    auto e = NewEngine();
    Node& area = e->Root().AddChild("Area");
    area.rect = RectLayout::Fill();
    int presses = 0, clicks = 0;
    area.pressArea.emplace().onPress = [&](Vec2) { ++presses; };
    Node& button = area.AddChild("Button");
    button.rect = RectLayout::Centre({200, 0}, {100, 100});
    button.button.emplace().onClick = [&] { ++clicks; };
    e->Activate();

    // Two fingers down on the area in one frame: both began this frame.
    e->input.PressDown(1, {-100, 0});
    e->input.PressDown(2, {-150, 50});
    e->Frame(1.0 / 60);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(e->input.BeganThisFrame(), 2);
    e->input.PressUp(1, {-100, 0});
    e->input.PressUp(2, {-150, 50});
    e->Frame(1.0 / 60);
    EXPECT_EQ(e->input.BeganThisFrame(), 0);

    // A button clicks on release inside it, and a press on it is not a press on the area.
    e->input.PressDown(3, {200, 0});
    e->Frame(1.0 / 60);
    EXPECT_TRUE(button.button->pressed);
    e->input.PressUp(3, {210, 10});
    e->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 2);
    // Released outside: no click. Disabled: no click.
    e->input.PressDown(4, {200, 0});
    e->Frame(1.0 / 60);
    e->input.PressUp(4, {-200, 0});
    e->Frame(1.0 / 60);
    button.button->enabled = false;
    e->input.PressDown(5, {200, 0});
    e->input.PressUp(5, {200, 0});
    e->Frame(1.0 / 60);
    e->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    // Hidden nodes take no touches.
    area.SetActive(false);
    e->input.PressDown(6, {-100, 0});
    e->Frame(1.0 / 60);
    EXPECT_EQ(presses, 2);
}

TEST(Engine, TogglesOfAGroupAreExclusive) {
    auto e = NewEngine();
    Node& group = e->Root().AddChild("Tabs");
    std::vector<Node*> tabs;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Node& t = group.AddChild("T" + std::to_string(i));
        t.rect = RectLayout::Centre({-200.0f + 200.0f * static_cast<float>(i), 0}, {100, 100});
        Toggle& tg = t.toggle.emplace();
        tg.group = &group;
        tg.isOn = i == 0;
        tg.onValueChanged = [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); };
        tabs.push_back(&t);
    }
    e->Activate();
    auto click = [&e](Node& n) {
        EXPECT_TRUE(e->Click(n).Ok()) << n.Path();
        e->Frame(1.0 / 60);
        e->Frame(1.0 / 60);
    };
    click(*tabs[2]);
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_FALSE(tabs[0]->toggle->isOn);
    EXPECT_TRUE(tabs[2]->toggle->isOn);
    click(*tabs[2]);  // clicking the one that is on changes nothing
    EXPECT_EQ(changes.size(), 2u);
}

TEST(Engine, ClicksTakeTheFingersRoute) {
    auto e = NewEngine();
    Node& canvas = e->Root().AddChild("Canvas");
    canvas.rect = RectLayout::Fill();
    int clicks = 0;
    Node& options = canvas.AddChild("Options");
    options.rect = RectLayout::Centre({0, 400}, {200, 100});
    options.button.emplace().onClick = [&clicks] { ++clicks; };
    options.AddChild("Label").MakeText("Options");  // a label on a button is part of it
    Node& hidden = canvas.AddChild("Hidden", false);
    hidden.button.emplace();
    Node& disabled = canvas.AddChild("Disabled");
    disabled.rect = RectLayout::Centre({0, 200}, {200, 100});
    disabled.button.emplace().enabled = false;
    Node& plain = canvas.AddChild("Plain");
    plain.MakeText("not a button");
    Node& list = canvas.AddChild("List");
    list.rect = RectLayout::Centre({0, -300}, {400, 200});
    list.scroll.emplace().contentHeight = 600;
    Node& content = list.AddChild("Content");
    content.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {400, 600}, {0.5f, 1.0f});
    Node& farRow = content.AddChild("Far");
    farRow.rect = RectLayout::At({0.5f, 1.0f}, {0, -500}, {400, 100});
    farRow.button.emplace();
    Node& popup = canvas.AddChild("Popup", false);
    popup.rect = RectLayout::Fill();
    Node& backdrop = popup.AddChild("Backdrop");
    backdrop.rect = RectLayout::Fill();
    backdrop.blocksInput = true;
    Node& close = popup.AddChild("Close");
    close.rect = RectLayout::Centre({0, 0}, {200, 100});
    close.button.emplace();
    e->Activate();

    using Outcome = PressCheck::Outcome;
    const struct {
        bool popupOpen;
        Node* node;
        Outcome outcome;
        const char* why;
    } cases[] = {
        {false, &options, Outcome::Reaches, "Canvas/Options can be pressed"},
        {false, &hidden, Outcome::Hidden, "Canvas/Hidden is not shown"},
        {false, &disabled, Outcome::Disabled, "Canvas/Disabled is disabled"},
        {false, &plain, Outcome::NotPressable, "Canvas/Plain is not a button or a toggle"},
        {false, &farRow, Outcome::OutOfView, "Canvas/List/Content/Far is scrolled out of its list's view"},
        {true, &options, Outcome::Covered, "Canvas/Options is covered by Canvas/Popup/Backdrop"},
        {true, &close, Outcome::Reaches, "Canvas/Popup/Close can be pressed"},
    };
    for (const auto& c : cases) {
        popup.SetActive(c.popupOpen);
        const PressCheck check = e->CheckPress(*c.node);
        EXPECT_EQ(check.outcome, c.outcome) << c.why;
        EXPECT_EQ(check.Why(*c.node), c.why);
        if (check.Ok()) continue;
        EXPECT_EQ(e->Click(*c.node).outcome, c.outcome);
        e->Frame(1.0 / 60);
        EXPECT_EQ(e->input.TouchCount(), 0) << c.why;  // a refused click puts no finger down
    }

    // The finger goes down at the next frame (the button shows it) and the click lands as it lifts.
    popup.SetActive(false);
    EXPECT_TRUE(e->Click(options).Ok());
    e->Frame(1.0 / 60);
    EXPECT_EQ(e->input.TouchCount(), 1);
    EXPECT_TRUE(options.button->pressed);
    EXPECT_EQ(clicks, 0);
    e->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(options.button->pressed);
    // A popup that opens before the finger lands takes the press, as it would a player's.
    EXPECT_TRUE(e->Click(options).Ok());
    popup.SetActive(true);
    e->Frame(1.0 / 60);
    e->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
}

// Removes its own node from inside its Update once asked to, and tells when it is destroyed.
class SelfRemover : public Component {
public:
    SelfRemover(std::vector<std::string>& log, bool& destroyed) : log_(log), destroyed_(destroyed) {}
    ~SelfRemover() override { destroyed_ = true; }
    void Update() override {
        if (!removeNow) return;
        log_.push_back("remove");
        node().Parent()->RemoveChild(node());
        log_.push_back(node().IsShown() ? "still shown" : "hidden");
    }
    void OnDisable() override { log_.push_back("disable"); }
    bool removeNow = false;

private:
    std::vector<std::string>& log_;
    bool& destroyed_;
};

TEST(Engine, RemovedNodesHideAtOnceAndGoAtTheEndOfTheFrame) {
    auto e = NewEngine();
    std::vector<std::string> log;
    bool destroyed = false;
    Node& a = e->Root().AddChild("A");
    a.rect = RectLayout::Centre({0, 0}, {200, 200});
    auto& remover = a.AddComponent<SelfRemover>(log, destroyed);
    Node& button = a.AddChild("Button");
    button.button.emplace();
    auto& inner = button.AddComponent<Recorder>(log, "b:");
    e->Activate();
    int steps = 0;
    Routine counter = inner.Counter(steps);
    inner.StartRoutine(counter);
    e->input.PressDown(1, {0, 0});  // a finger holds the button while it goes
    e->Frame(1.0 / 60);
    auto move = e->MoveTo(button, {300, 0}, 10.0f);

    log.clear();
    remover.removeNow = true;
    e->Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"remove", "disable", "b:disable", "hidden"}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(e->Find("A"), nullptr);
    EXPECT_TRUE(e->Root().Children().empty());
    EXPECT_FALSE(counter.Running());
    EXPECT_TRUE(move->cancelled);
    e->input.PressUp(1, {0, 0});  // the engine forgot the button the finger was on
    e->Frame(1.0 / 60);
    EXPECT_EQ(steps, 2);

    // Removed between frames: out of sight and out of reach at once, gone at the frame's end.
    Node& b = e->Root().AddChild("B");
    Node& kept = b.AddChild("Kept");
    EXPECT_FALSE(e->Root().RemoveChild(kept));  // only a node's own children
    EXPECT_TRUE(e->Root().RemoveChild(b));
    EXPECT_FALSE(e->Root().RemoveChild(b));
    b.SetActive(true);  // no coming back
    EXPECT_FALSE(kept.IsShown());
    EXPECT_EQ(e->Find("B"), nullptr);
    Node& again = e->Root().AddChild("B");  // a new node may take the name straight away
    EXPECT_EQ(e->Find("B"), &again);
    e->Frame(1.0 / 60);
    EXPECT_EQ(e->Root().Children().size(), 1u);
}

TEST(Engine, ProgressBarClampsAndMoversArrive) {
    ProgressBar bar;
    bar.SetValue(1.7f);
    EXPECT_EQ(bar.Value(), 1.0f);
    bar.SetValue(-3.0f);
    EXPECT_EQ(bar.Value(), 0.0f);
    bar.SetValue(0.0f / 0.0f);
    EXPECT_EQ(bar.Value(), 0.0f);

    auto e = NewEngine();
    Node& n = e->Root().AddChild("Mover");
    e->Activate();
    auto m = e->MoveTo(n, {120, 0}, 60.0f);
    for (int i = 0; i < 60; ++i) e->Frame(1.0 / 60);
    EXPECT_FALSE(m->done);
    EXPECT_NEAR(n.rect.pos.x, 60.0f, 0.01f);
    for (int i = 0; i < 61; ++i) e->Frame(1.0 / 60);
    EXPECT_TRUE(m->done);
    EXPECT_EQ(n.rect.pos.x, 120.0f);
}

TEST(Engine, LayoutResolvesAnchorsAndPivots) {
    const Box parent{{-360, -640}, {360, 640}};
    const Box top = RectLayout::At({0.5f, 1.0f}, {0, 0}, {720, 132}, {0.5f, 1.0f}).Resolve(parent);
    EXPECT_FLOAT_EQ(top.max.y, 640);
    EXPECT_FLOAT_EQ(top.min.y, 508);
    const Box inset = RectLayout::Fill(10).Resolve(top);
    EXPECT_FLOAT_EQ(inset.Width(), 700);
    EXPECT_FLOAT_EQ(inset.Height(), 112);
    EXPECT_TRUE(inset.Contains({0, 600}));
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

TEST(Device, OnlyWebLinksAreHandedToTheOpener) {
    Device d;
    d.launchLinks = true;
    for (const char* bad : {"file:///etc/passwd", "-h", "javascript:alert(1)", "/usr/bin/xterm"})
        EXPECT_FALSE(d.OpenLink(bad)) << bad;
    EXPECT_EQ(d.openedLinks.size(), 4u);  // every request is still recorded
    d.launchLinks = false;  // headless runs record without starting anything
    EXPECT_TRUE(d.OpenLink("https://example.org/idlefront"));
}

TEST(Device, ClipboardAndScreenSleepReachTheWindowOnceItIsOpen) {
    Device d;
    d.SetClipboard("Load Error 5 : 7, broken");
    d.KeepScreenAwake(true);
    EXPECT_EQ(d.Clipboard(), "Load Error 5 : 7, broken");  // no window: only remembered
    EXPECT_TRUE(d.ScreenKeptAwake());

    std::vector<std::string> calls;
    const DeviceBackend window{
        .setClipboard = [&calls](const std::string& text) { calls.push_back("clipboard " + text); },
        .getClipboard = [] { return std::string("copied in another program"); },
        .keepScreenAwake = [&calls](bool awake) { calls.push_back(awake ? "awake" : "may sleep"); },
    };
    EXPECT_EQ(d.PasteText(), "Load Error 5 : 7, broken");  // no window: a paste gives what was put there
    d.UseBackend(window);  // what was asked before the window opened takes effect now
    d.KeepScreenAwake(false);
    d.SetClipboard("again");
    EXPECT_EQ(d.PasteText(), "copied in another program");  // the desktop's own clipboard
    d.DropBackend();  // the window closed
    d.SetClipboard("after");
    EXPECT_EQ(d.PasteText(), "after");
    EXPECT_EQ(calls, (std::vector<std::string>{"clipboard Load Error 5 : 7, broken", "awake", "may sleep",
                                               "clipboard again"}));
    EXPECT_EQ(d.Clipboard(), "after");
    EXPECT_FALSE(d.ScreenKeptAwake());

    Device fresh;  // nothing copied yet: the desktop's clipboard is left alone
    calls.clear();
    fresh.UseBackend(window);
    EXPECT_EQ(calls, (std::vector<std::string>{"may sleep"}));
}

}  // namespace
}  // namespace idlefront


namespace idlefront {
namespace {

TEST(Engine, FiguresPlayTheirAnimationSets) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "art");
    std::ofstream(dir.path() / "art" / "animations.json")
        << R"({"walk": {"frames": ["a", "b", "c"], "fps": 2, "bob": 4},
               "grow": {"frames": ["x", "y"], "fps": 1, "loop": false}})";
    Resources res(dir.path());
    auto e = NewEngine();
    e->resources = &res;
    Node& n = e->Root().AddChild("Walker");
    n.figure.emplace().animationSet = "walk";
    e->Activate();
    auto at = [&](double seconds) {
        while (e->time.time + 1e-9 < seconds) e->Frame(1.0 / 60);
        return n.figure->picture;
    };
    EXPECT_EQ(at(0.1), "a");
    EXPECT_EQ(at(0.6), "b");
    EXPECT_EQ(at(1.1), "c");
    EXPECT_EQ(at(1.6), "a");  // round again
    EXPECT_GT(n.figure->bob, 0.0f);
    n.figure->animationSet = "grow";  // a new set starts from its first picture
    EXPECT_EQ(at(1.7), "x");
    EXPECT_EQ(at(5.0), "y");  // and holds its last one
    // A figure given to a node already shown plays from the next frame; one whose set is
    // unknown shows nothing and holds up no other.
    Node& late = e->Root().AddChild("Late");
    e->Frame(1.0 / 60);
    late.figure.emplace().animationSet = "walk";
    n.figure->animationSet = "nope";
    EXPECT_EQ(at(5.1), "");
    EXPECT_EQ(late.figure->picture, "a");
    e->Frame(0.3);
    e->Frame(0.3);
    EXPECT_EQ(late.figure->picture, "b");

    std::ofstream(dir.path() / "art" / "animations.json") << R"({"bad": {"frames": []}})";
    Resources broken(dir.path());
    EXPECT_THROW(broken.Animation("bad"), std::runtime_error);
}

}  // namespace
}  // namespace idlefront

namespace idlefront {
namespace {

TEST(Engine, ListsScrollByDragAndWheelWithoutClicking) {
    auto e = NewEngine();
    Node& list = e->Root().AddChild("List");
    list.rect = RectLayout::Centre({0, 0}, {400, 300});
    list.scroll.emplace().contentHeight = 1000;
    Node& content = list.AddChild("Content");
    content.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {400, 1000}, {0.5f, 1.0f});
    Node& row = content.AddChild("Row");
    row.rect = RectLayout::At({0.5f, 1.0f}, {0, -50}, {400, 100});
    row.blocksInput = true;
    Node& button = content.AddChild("Button");
    button.rect = RectLayout::At({0.5f, 1.0f}, {0, -200}, {200, 60});
    int clicks = 0;
    button.button.emplace().onClick = [&] { ++clicks; };
    e->Activate();

    // Drag up from a row: the content follows the finger.
    e->input.PressDown(1, {0, 100});
    e->Frame(1.0 / 60);
    e->input.PressMove(1, {0, 250});
    e->Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(list.scroll->offset, 150.0f);
    e->input.PressUp(1, {0, 250});
    e->Frame(1.0 / 60);
    // A drag that starts on a button scrolls and does not click; the offset stops at the end.
    const Vec2 onButton = button.WorldBox().Centre();
    e->input.PressDown(2, onButton);
    e->Frame(1.0 / 60);
    e->input.PressMove(2, {onButton.x, onButton.y + 900});
    e->Frame(1.0 / 60);
    e->input.PressUp(2, {onButton.x, onButton.y + 900});
    e->Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(list.scroll->offset, 700.0f);  // 1000 of content, 300 visible
    EXPECT_EQ(clicks, 0);
    e->input.Wheel({0, 0}, 3.0f);  // wheel up scrolls back toward the top
    e->Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(list.scroll->offset, 520.0f);
    // Outside the list's box its content takes no touches.
    EXPECT_EQ(e->HitTest({0, 400}), nullptr);
}

}  // namespace
}  // namespace idlefront
