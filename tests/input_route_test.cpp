// The finger's route: what a press lands on, what an open popup keeps from it, that every press
// of a shown, enabled button acts once, and that the tabs are lit from what is shown. On a bare
// engine where the rule is the engine's, on the real scene through scripts where it is the game's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "common/save_keys.h"
#include "platform/engine.h"
#include "test_support.h"
#include "ui/tab_light.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::TempDir;

// A buy button, a list with a row button, and a popup whose close button sits over the buy button.
struct Board {
    // The references below are bound from this engine in declaration order, so the engine has to
    // stay the first member and each node has to follow its parent. The button callbacks capture
    // this, so a Board must also stay where it was built.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(std::make_unique<SimulatedGameClock>(0.0), 1);
    Node& canvas = engine->Root().AddChild("Canvas");
    Node& buy = canvas.AddChild("Buy");
    Node& list = canvas.AddChild("List");
    Node& row = list.AddChild("Content").AddChild("Row");
    // Added after the buy button and the list and hidden at the start; once shown, it is later in
    // draw order and covers both.
    Node& popup = canvas.AddChild("Popup", false);
    Node& close = popup.AddChild("Close");
    int buys = 0, rows = 0, closes = 0;

    Board() {
        canvas.rect = RectLayout::Fill();
        // Spans x from -100 to 100 and y from 250 to 350 around the middle of the canvas. The
        // points the cases use for a miss are chosen against these numbers.
        buy.rect = RectLayout::Centre({0, 300}, {200, 100});
        buy.button.emplace().onClick = [this] { ++buys; };
        list.rect = RectLayout::Centre({0, -300}, {400, 300});
        // The content is 1000 high in a list 300 high, so there is room to scroll and a drag on
        // the row has something to move.
        list.scroll.emplace().contentHeight = 1000;
        row.Parent()->rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {400, 1000}, {0.5f, 1.0f});
        row.rect = RectLayout::At({0.5f, 1.0f}, {0, -50}, {200, 80});
        row.button.emplace().onClick = [this] { ++rows; };
        popup.rect = RectLayout::Fill();
        popup.blocksInput = true;
        // Both parents fill the canvas, so the same layout puts Close exactly over Buy. A press at
        // Buy() therefore meets Close while the popup is shown and the buy button once it is gone.
        close.rect = buy.rect;
        close.button.emplace().onClick = [this] {
            ++closes;
            popup.SetActive(false);
        };
        engine->Activate();
    }
    Input& in() { return engine->input; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    Vec2 Buy() const { return buy.WorldBox().Centre(); }
    Vec2 Row() const { return row.WorldBox().Centre(); }
};

// Each case plays on a fresh Board and gives the exact number of clicks the three buttons may
// count. A lost press, a doubled one and one that leaks to the wrong button each show up as a
// wrong number.
TEST(PressRoute, EveryPressOfAShownEnabledButtonActsOnce) {
    // Outside both controls: Buy ends at x = 100 and the list, centred at y = -300, at x = 200 and
    // y = -150.
    const Vec2 nowhere{300, 0};
    const Vec2 offBuy{0, 400};
    const struct {
        const char* what;
        std::function<void(Board&)> play;
        int buys, rows, closes;
    } cases[] = {
        {"a quick tap",
         [](Board& b) {
             // No frame runs between down and up, so the tap has to count although the button was
             // never held over a frame.
             b.in().PressDown(0, b.Buy());
             b.in().PressUp(0, b.Buy());
         },
         1, 0, 0},
        {"a press held over frames",
         [](Board& b) {
             b.in().PressDown(0, b.Buy());
             b.Frames(3);
             b.in().PressUp(0, b.Buy());
         },
         1, 0, 0},
        {"two presses of one finger in one frame",
         [](Board& b) {
             // Both taps use finger 0 before any frame runs. Input that kept only a finger's
             // latest press would count one instead of two.
             for (int i = 0; i < 2; ++i) {
                 b.in().PressDown(0, b.Buy());
                 b.in().PressUp(0, b.Buy());
             }
         },
         2, 0, 0},
        {"a finger that wobbles off the button and comes back",
         [&](Board& b) {
             b.in().PressDown(0, b.Buy());
             b.Frames(1);
             // y = 400 is 50 above the button's top edge. Leaving does not cancel the press,
             // because the finger is back on the button when it lifts.
             b.in().PressMove(0, offBuy);
             b.Frames(1);
             b.in().PressMove(0, b.Buy());
             b.Frames(1);
             b.in().PressUp(0, b.Buy());
         },
         1, 0, 0},
        {"a finger that lifts off the button",
         [&](Board& b) {
             b.in().PressDown(0, b.Buy());
             b.Frames(1);
             b.in().PressMove(0, offBuy);
             b.Frames(1);
             // Same start as the case above, but the lift is off the button, and that alone makes
             // the count 0.
             b.in().PressUp(0, offBuy);
         },
         0, 0, 0},
        {"a finger whose lift the window never heard goes down again",
         [&](Board& b) {
             // Finger 0 goes down twice with no lift between. The second down has to start a new
             // press on Buy, not carry on the one that began on empty ground.
             b.in().PressDown(0, nowhere);
             b.Frames(2);
             b.in().PressDown(0, b.Buy());
             b.Frames(1);
             b.in().PressUp(0, b.Buy());
         },
         1, 0, 0},
        {"a finger held on the button comes down elsewhere before its lift was heard",
         [&](Board& b) {
             b.in().PressDown(0, b.Buy());
             b.Frames(2);
             // The reverse of the case before: the hold on Buy is dropped when the finger turns up
             // elsewhere, and must not be taken for a click.
             b.in().PressDown(0, nowhere);
             b.Frames(1);
             b.in().PressUp(0, nowhere);
         },
         0, 0, 0},
        {"a still press on a row of a list",
         [](Board& b) {
             b.in().PressDown(0, b.Row());
             b.in().PressUp(0, b.Row());
         },
         0, 1, 0},
        {"a drag that starts on a row of a list",
         [](Board& b) {
             // Read once, before the drag: Row() works from the row's present box, which moves
             // along when the list scrolls.
             const Vec2 at = b.Row();
             b.in().PressDown(0, at);
             b.Frames(1);
             b.in().PressMove(0, {at.x, at.y + 60});
             b.Frames(1);
             b.in().PressUp(0, {at.x, at.y + 60});
         },
         0, 0, 0},
        {"a popup that opens over the button while the finger holds it",
         [](Board& b) {
             b.in().PressDown(0, b.Buy());
             b.Frames(1);
             // The popup opens after the last frame and before the lift, so the lift itself has to
             // notice that Buy is now covered.
             b.popup.SetActive(true);
             b.in().PressUp(0, b.Buy());
         },
         0, 0, 0},
        {"the popup's button pressed again in the frame its first press closes the popup",
         [](Board& b) {
             b.popup.SetActive(true);
             // Both presses land on the spot Close and Buy share, each with its own finger number.
             // The second may count neither as another close nor as a buy, although the popup that
             // covered Buy is closed by the first.
             b.in().PressDown(1, b.Buy());
             b.in().PressUp(1, b.Buy());
             b.Frames(1);
             b.in().PressDown(2, b.Buy());
             b.in().PressUp(2, b.Buy());
         },
         0, 0, 1},
        {"a press on the popup's backdrop that lifts on a row once the popup has closed",
         [](Board& b) {
             b.popup.SetActive(true);
             // The down meets the popup and the lift meets the row. A click needs both on the same
             // button, so the row counts nothing.
             b.in().PressDown(0, b.Row());
             b.Frames(1);
             b.popup.SetActive(false);
             b.in().PressUp(0, b.Row());
         },
         0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board b;
        c.play(b);
        // Extra frames after the play, so that a click that acts late or a second time still
        // reaches the counts.
        b.Frames(4);
        EXPECT_EQ(b.buys, c.buys);
        EXPECT_EQ(b.rows, c.rows);
        EXPECT_EQ(b.closes, c.closes);
        // Holds for the cases with an unheard lift too: a finger that goes down twice and lifts
        // once must not stay behind as a touch.
        EXPECT_EQ(b.in().TouchCount(), 0);
    }
}

// A box of the script's picture, as `tree` prints it.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    // The edges count as inside: a box with x = 10 and w = 5 contains both 10 and 15.
    bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    // Strict, unlike Contains: boxes that only share an edge, such as 0 to 10 and 10 to 20, do not
    // overlap.
    bool Overlaps(const PixelBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// A real game driven through the script runner, as a script file would drive it.
class Played {
public:
    // The host keeps pointers into the game and a callback that captures this, so the game has to
    // outlive the host and a Played must not be moved.
    explicit Played(const std::filesystem::path& dir) : game_(MakeGame(dir)) {
        host_.engine = &game_->engine();
        host_.scene = &game_->scene();
        // Script frames go through the whole game's Frame, not just the engine's.
        host_.runFrame = [this] { game_->Frame(); };
    }
    Game& game() { return *game_; }

    // Runs the lines and returns what they printed.
    std::string Run(const std::string& lines) {
        std::ostringstream out;
        // The runner is new for each call but the game is not, so a later Run carries on from
        // where the last one left the game.
        ScriptRunner runner(host_, out);
        std::istringstream in(lines);
        runner.Run(in);
        return out.str();
    }
    PixelBox Box(const std::string& path) {
        // Only the first box in the output is read. An object that is not shown prints none, which
        // fails the test here and returns a box of zeros so that the caller can go on.
        const std::string line = Run("tree " + path + "\n");
        PixelBox b;
        const auto at = line.find(" box=");
        EXPECT_NE(at, std::string::npos) << path << " is not shown";
        if (at != std::string::npos) std::sscanf(line.c_str() + at, " box=%d,%d,%d,%d", &b.x, &b.y, &b.w, &b.h);
        return b;
    }
    // A press at the centre of the object's box, as a player's finger would put it there.
    std::string PressAt(const std::string& path) {
        // Returns the script line without running it, and the object has to be shown at this
        // moment. A box of 10,20,30,40 gives "press 25 40".
        const PixelBox b = Box(path);
        return "press " + std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2) + "\n";
    }
    // A press at the middle of where two controls overlap.
    std::string PressWhereBoth(const std::string& a, const std::string& b) {
        // The overlap runs from the larger of the near edges to the smaller of the far ones: x
        // spans 0 to 100 and 60 to 200 share 60 to 100, so the press goes to 80. Boxes that do not
        // overlap would give a point between them, so callers check that first.
        const PixelBox p = Box(a), q = Box(b);
        const int left = std::max(p.x, q.x), right = std::min(p.x + p.w, q.x + q.w);
        const int top = std::max(p.y, q.y), bottom = std::min(p.y + p.h, q.y + q.h);
        return "press " + std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2) + "\n";
    }

private:
    std::unique_ptr<Game> game_;
    ScriptHost host_;
};

// A new game that has trained its first recruits, with the first region's popup open on the map.
constexpr const char* kFirstRegionOpen =
    "frames 2\n"
    "click Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy\n"
    "wait 13\n"
    "click Canvas/BottomPanel/Tabs/Map\n"
    "click Canvas/MapCanvas/Region0\n";

TEST(PressRoute, AQuickSecondPressOnAClosingPopupNeverReachesWhatWasUnderIt) {
    const struct {
        const char* what;
        // Script lines run after the first region's popup is open, to reach the popup the case is
        // about.
        std::string before;
        std::string control;
        std::string under;       // what the second press would have reached
        std::string shownAfter;  // `shown` of each path below
        std::vector<std::string> paths;
    } cases[] = {
        {"Start War over the second continent's tab",
         "",
         "Canvas/RegionInfo/StartWar",
         "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent1",
         "0\n1\n1\n0\n",
         {"Canvas/RegionInfo", "Canvas/MapCanvas", "Canvas/MapCanvas/DuringTheWar", "Canvas/MapCanvas/Lock"}},
        {"the war result's Close over a continent's tab",
         "click Canvas/RegionInfo/StartWar\nwait 60\n",
         "Canvas/WarResult/Close",
         "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent6",
         "0\n1\n0\n",
         {"Canvas/WarResult", "Canvas/MapCanvas", "Canvas/MapCanvas/Lock"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Played p(dir.path());
        p.Run(std::string(kFirstRegionOpen) + c.before);
        // Without an overlap the second press could not reach the control underneath, and the case
        // would pass without testing anything.
        ASSERT_TRUE(p.Box(c.control).Overlaps(p.Box(c.under)));
        // Worked out while both controls are shown; once the first press has closed the popup, its
        // button has no box to read.
        const std::string press = p.PressWhereBoth(c.control, c.under);
        // The same point twice with no frames line between them. The frames come afterwards, so a
        // press that got through has time to act.
        p.Run(press + press + "frames 2\n");
        std::string shown;
        // Each path prints 0 or 1 on its own line, so shownAfter lists its digits in the order of
        // paths. In the first case 0, 1, 1, 0 means popup closed, map shown, war under way, no
        // lock.
        for (const std::string& path : c.paths) shown += "shown " + path + "\n";
        EXPECT_EQ(p.Run(shown), c.shownAfter);
        // The control underneath is a continent's tab, so a press that got through would move the
        // map off continent 0.
        EXPECT_EQ(p.game().scene().map->continent, 0);
    }
}

TEST(PressRoute, NothingBelowTheRegionPopupTakesAPress) {
    TempDir dir;
    Played p(dir.path());
    p.Run(kFirstRegionOpen);
    const PixelBox popup = p.Box("Canvas/RegionInfo");
    const std::string name = p.Run("print Canvas/RegionInfo/Name\n");
    // The edge of a region button that sticks out beside the popup.
    std::string beside;
    // Stops at the first point found, in any region button. Box() also fails the test for a region
    // button that is not shown.
    for (int b = 0; b < kRegionButtons && beside.empty(); ++b) {
        const PixelBox region = p.Box("Canvas/MapCanvas/Region" + std::to_string(b));
        // Walks the button's middle row from just inside its left edge. With the button at x = 40
        // and the popup starting at x = 60, the first try, 41, is already outside the popup.
        for (int x = region.x + 1; x < region.x + region.w && beside.empty(); ++x)
            if (!popup.Contains(static_cast<float>(x), static_cast<float>(region.y + region.h / 2)))
                beside = "press " + std::to_string(x) + " " + std::to_string(region.y + region.h / 2) + "\n";
    }
    // If the layout ever puts every region button wholly behind the popup, the test stops here, as
    // it would have nothing to press.
    ASSERT_FALSE(beside.empty()) << "no region button sticks out beside the popup";
    p.Run(beside + "frames 2\n");
    // Name and number are both compared, so neither the popup's text nor the chosen region may
    // have changed.
    EXPECT_EQ(p.Run("print Canvas/RegionInfo/Name\n"), name);
    EXPECT_EQ(p.game().scene().map->regionNumber, 0);
    // The popup's own buttons still take their presses.
    p.Run(p.PressAt("Canvas/RegionInfo/Close") + "frames 2\n");
    EXPECT_EQ(p.Run("shown Canvas/RegionInfo\n"), "0\n");
}

TEST(PressRoute, EveryPressOfQuitQuits) {
    const struct {
        const char* what;
        // Works on the input directly, in canvas units, because the script's presses cannot leave
        // a finger down or skip its lift in the ways these cases need.
        std::function<void(Input&, Vec2 quit, Played&)> play;
    } cases[] = {
        {"a plain press",
         [](Input& in, Vec2 quit, Played&) {
             in.PressDown(0, quit);
             in.PressUp(0, quit);
         }},
        {"a press whose finger wobbles on the way",
         [](Input& in, Vec2 quit, Played& p) {
             in.PressDown(0, quit);
             p.Run("frames 1\n");
             // Away and back between two frames, so no frame ever sees the finger off its starting
             // point.
             in.PressMove(0, {quit.x + 40, quit.y});
             in.PressMove(0, quit);
             p.Run("frames 1\n");
             in.PressUp(0, quit);
         }},
        {"a press after a lift the window never heard",
         [](Input& in, Vec2 quit, Played& p) {
             // This press starts 120 units away from Quit and is never lifted; the next down has
             // to replace it.
             in.PressDown(0, {quit.x, quit.y + 120});
             p.Run("frames 2\n");
             in.PressDown(0, quit);
             p.Run("frames 1\n");
             in.PressUp(0, quit);
         }},
        {"a press after one that went down before the popup showed",
         [](Input& in, Vec2 quit, Played& p) {
             // The back key has been pressed but no frame has run, so the popup is still hidden
             // and this press belongs to whatever is there. Its lift, two frames later, comes with
             // Quit under the finger and must not confirm.
             in.PressDown(0, quit);
             p.Run("frames 2\n");
             in.PressUp(0, quit);
             p.Run("frames 2\n");
             EXPECT_FALSE(p.game().engine().device.QuitRequested()) << "the first press was not on Quit";
             in.PressDown(0, quit);
             in.PressUp(0, quit);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Played p(dir.path());
        p.Run("frames 2\n");
        // Looked up while the popup is still hidden; in the last case its box is read in that
        // state too.
        Node& quit = *p.game().engine().Find("Canvas/ETCCanvas/Quit/Confirm");
        // The back key opens the quit popup at the frame's end, after that frame's presses landed.
        p.game().engine().input.BackKey();
        // The case is recognised by words in its title. Rewording that title would run a frame
        // first, and its first press would then land on the open popup.
        if (std::string(c.what).find("before the popup") == std::string::npos) p.Run("frames 1\n");
        c.play(p.game().engine().input, quit.WorldBox().Centre(), p);
        // The request may take a few frames to come through; four is the limit, and the loop ends
        // as soon as it is made.
        for (int i = 0; i < 4 && !p.game().engine().device.QuitRequested(); ++i) p.game().Frame();
        EXPECT_TRUE(p.game().engine().device.QuitRequested());
    }
}

// Where a finger lands by the plainest rule: the last shown node in draw order that takes input
// whose box holds the point, inside every list above it.
Node* LandsOn(Node& root, Vec2 p) {
    Node* hit = nullptr;
    // Later visits overwrite earlier ones, so what remains at the end is the topmost node. Null
    // means nothing takes the point.
    Engine::VisitShown(root, [&](Node& n) {
        if (!n.Parent() || !(n.button || n.toggle || n.pressArea || n.blocksInput || n.scroll)) return;
        if (!n.WorldBox().Contains(p)) return;
        // Starts at the parent, so a list is not clipped by itself but is by lists around it. A
        // row scrolled out of its list's box is therefore not hit, even where its own box holds
        // the point.
        for (const Node* up = n.Parent(); up; up = up->Parent())
            if (up->scroll && !up->WorldBox().Contains(p)) return;
        hit = &n;
    });
    return hit;
}

// The hit test keeps what it laid out and the order of what is shown between tests; whatever
// changes between two of them (shown or hidden, moved, scrolled, given a button), within a frame
// or across frames, it lands where the plain rule says.
TEST(PressRoute, TheFingerLandsWhereAWalkOverEveryShownBoxSays) {
    Engine e(std::make_unique<SimulatedGameClock>(0.0), 1);
    Node& canvas = e.Root().AddChild("Canvas");
    canvas.rect = RectLayout::Fill();
    // What the random changes draw from. The canvas is left out, so it is never hidden or moved
    // and the tree as a whole stays in view.
    std::vector<Node*> nodes;
    const auto add = [&nodes](Node& parent, const std::string& name, RectLayout rect) -> Node& {
        Node& n = parent.AddChild(name);
        n.rect = rect;
        nodes.push_back(&n);
        return n;
    };
    // First child and as large as the canvas, so it lies under everything else and catches the
    // points no other control takes.
    Node& field = add(canvas, "Field", RectLayout::Fill());
    field.pressArea.emplace();
    Node& bar = add(canvas, "Bar", RectLayout::At({0.5f, 1.0f}, {0, 0}, {720, 120}, {0.5f, 1.0f}));
    bar.blocksInput = true;
    for (int i = 0; i < 3; ++i)
        add(bar, "Button" + std::to_string(i), RectLayout::At({0.0f, 0.5f}, {120.0f + 200.0f * i, 0}, {160, 90}))
            .button.emplace();
    Node& list = add(canvas, "List", RectLayout::Centre({0, -100}, {600, 700}));
    // 1500 of content in a box 700 high leaves 800 to scroll, the upper end of the random offsets
    // used below.
    list.scroll.emplace().contentHeight = 1500;
    Node& content = add(list, "Content", RectLayout::At({0.5f, 1.0f}, {0, 0}, {600, 1500}, {0.5f, 1.0f}));
    std::vector<const Node*> rowButtons;
    for (int i = 0; i < 12; ++i) {
        // Rows are 110 high and 120 apart, which leaves gaps of 10 where a press falls through to
        // the list.
        Node& row = add(content, "Row" + std::to_string(i), RectLayout::At({0.5f, 1.0f}, {0, -60.0f - 120.0f * i}, {580, 110}));
        Node& buy = add(row, "Buy", RectLayout::At({1.0f, 0.5f}, {-90, 0}, {160, 80}));
        buy.button.emplace();
        rowButtons.push_back(&buy);
        // Its toggle has two lists above it, so a point must lie inside both to reach it.
        if (i == 4) {  // a list inside the list
            Node& inner = add(row, "Inner", RectLayout::At({0.0f, 0.5f}, {150, 0}, {260, 100}));
            inner.scroll.emplace().contentHeight = 400;
            Node& inside = add(inner, "Content", RectLayout::At({0.5f, 1.0f}, {0, 0}, {260, 400}, {0.5f, 1.0f}));
            add(inside, "Toggle", RectLayout::At({0.5f, 1.0f}, {0, -40}, {200, 60})).toggle.emplace();
        }
    }
    Node& sheet = add(canvas, "Sheet", RectLayout::Centre({0, 200}, {500, 400}));
    sheet.blocksInput = true;
    add(sheet, "Close", RectLayout::At({0.5f, 0.0f}, {0, 40}, {200, 80}, {0.5f, 0.0f})).button.emplace();
    // Hidden at first, so it covers the list only after a random change shows it.
    sheet.SetActive(false);
    e.Activate();

    // The fixed seed repeats the same steps on each run with the same standard library, so the
    // step number in a failure can be reached again.
    std::mt19937 rng(11);
    const auto pick = [&]() -> Node& { return *nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(rng)]; };
    const auto between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // One of these runs per step, and only the last runs a frame. After the others the hit test
    // has to notice the change by itself.
    const std::function<void()> changes[] = {
        [&] { Node& n = pick(); n.SetActive(!n.ActiveSelf()); },
        [&] { list.scroll->offset = between(0.0f, 800.0f); },
        [&] { Node& n = pick(); if (n.scroll) n.scroll->offset = between(0.0f, 300.0f); },
        [&] { pick().button.emplace(); },
        [&] { pick().blocksInput = true; },
        [&] {
            Node& n = pick();
            // Moves add up over the steps, so nodes can drift out of their parents or off the
            // canvas.
            n.rect.pos = n.rect.pos + Vec2{between(-80.0f, 80.0f), between(-80.0f, 80.0f)};
        },
        [&] { e.Frame(1.0 / 60); },
    };
    std::set<const Node*> landed;
    for (int step = 0; step < 300; ++step) {
        changes[std::uniform_int_distribution<std::size_t>(0, std::size(changes) - 1)(rng)]();
        // Points are 70 apart, closer than a row button's 160 by 80, so a button wholly on the
        // canvas cannot slip between them.
        for (float x = -kCanvasWidth / 2 + 20; x < kCanvasWidth / 2; x += 70)
            for (float y = -kCanvasHeight / 2 + 20; y < kCanvasHeight / 2; y += 70) {
                const Vec2 p{x, y};
                Node* expected = LandsOn(e.Root(), p);
                // Stops at the first difference, because the step printed is then the change that
                // caused it.
                ASSERT_EQ(e.HitTest(p), expected) << "step " << step << " at " << x << ", " << y << ": expected "
                                                  << (expected ? expected->Path() : "nothing");
                landed.insert(expected);
            }
    }
    // The walk went through every kind of place: the play field, the bar, the list between its
    // rows, a row's button.
    for (const Node* place : {&field, &bar, &list}) EXPECT_TRUE(landed.count(place)) << place->Path();
    // Any one row button will do, since random moves, scrolling and hiding can keep a particular
    // one out of reach.
    EXPECT_TRUE(std::any_of(rowButtons.begin(), rowButtons.end(), [&](const Node* b) { return landed.count(b) > 0; }));
}

// Lit exactly when on, and on exactly as `on` says.
void ExpectLit(Engine& engine, const std::string& path, bool on) {
    SCOPED_TRACE(path);
    Node* tab = engine.Find(path);
    // An ASSERT leaves only this helper; the calling test goes on to its next tab.
    ASSERT_NE(tab, nullptr);
    const TabLight* light = tab->GetComponent<TabLight>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(tab->toggle->isOn, on);
    // Compared with the tab's own two colours, so a change of palette does not break the test. The
    // toggle and the colour are checked apart because one could change without the other.
    EXPECT_EQ(tab->image->color, on ? light->lit : light->unlit);
}

TEST(TabLights, TheTabsLitAreWhatIsShownAfterAWarResult) {
    TempDir dir;
    Played p(dir.path());
    p.Run(std::string(kFirstRegionOpen) + "click Canvas/RegionInfo/StartWar\nwait 60\n");
    // Confirms that the wait was long enough for the war to end; the clicks that follow need the
    // result popup.
    ASSERT_EQ(p.Run("shown Canvas/WarResult\n"), "1\n");
    // The player reads another page of the first result; the second opens on the survivors.
    p.Run(
        "click Canvas/WarResult/Tabs/Sent\n"
        "click Canvas/WarResult/Close\n"
        "click Canvas/MapCanvas/Region1\n"
        "click Canvas/RegionInfo/StartWar\n"
        // The first war's survivors are too few for the next region: the player sends them anyway.
        "click Canvas/RegionInfo/DefeatConfirm/Yes\n"
        "away 20000\n"
        "frames 1\n");
    ASSERT_EQ(p.Run("shown Canvas/WarResult\n"), "1\n");
    Engine& e = p.game().engine();
    // Sent was the page left open on the first result. It has to be unlit now, or the light would
    // disagree with the page shown.
    for (const char* page : {"Sent", "Losses", "Promotions"})
        ExpectLit(e, std::string("Canvas/WarResult/Tabs/") + page, false);
    ExpectLit(e, "Canvas/WarResult/Tabs/Survivors", true);
    for (const char* tab : {"Production", "War", "Medals"})
        ExpectLit(e, std::string("Canvas/BottomPanel/Tabs/") + tab, false);
    ExpectLit(e, "Canvas/BottomPanel/Tabs/Map", true);
}

// Three games run one after another on the same save directory. The inner scopes matter: each game
// has to be gone before the next one loads what it left.
TEST(TabLights, TheContinentLitIsTheOneShownAfterARestartDuringItsWar) {
    TempDir dir;
    {
        auto game = MakeGame(dir.path());
        game->Frame();
        // The first continent won, and an army to send into the second: a war of minutes.
        for (int r = 0; r < 16; ++r) keys::independence.Set(game->prefs(), r, true);
        // Region 16 is the first after the sixteen marked as won, and the one attacked below as
        // Region0 of the second continent.
        keys::soldierPop.Set(game->prefs(), 0, test::RecruitsToBeat(16, 1.2));
        game->Frames(2);
    }
    {
        Played p(dir.path());
        p.Run(
            "frames 2\n"
            "click Canvas/BottomPanel/Tabs/Map\n"
            "click Canvas/BottomPanel/Lists/Map/Content/Continents/Continent1\n"
            "click Canvas/MapCanvas/Region0\n"
            "click Canvas/RegionInfo/StartWar\n"
            "frames 2\n");
        // Without a running war the restart would have no reason to open on the second continent.
        ASSERT_TRUE(p.game().scene().war->Running());
        // Back on the first continent while the war runs.
        p.Run("click Canvas/BottomPanel/Lists/Map/Content/Continents/Continent0\nframes 2\n");
    }
    Played p(dir.path());
    p.Run("frames 2\nclick Canvas/BottomPanel/Tabs/Map\n");
    // The player was last looking at continent 0, so a 1 here comes from the war that is still
    // running, not from the last view.
    ASSERT_EQ(p.game().scene().map->continent, 1);
    Engine& e = p.game().engine();
    ExpectLit(e, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent1", true);
    // The other seven tabs, including Continent0, which was the lit one before the restart.
    for (int c = 0; c < 8; ++c)
        if (c != 1)
            ExpectLit(e, "Canvas/BottomPanel/Lists/Map/Content/Continents/Continent" + std::to_string(c), false);
}

}  // namespace
}  // namespace idlefront
