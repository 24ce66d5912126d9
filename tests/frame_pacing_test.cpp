// The window's frames: paced by the game's own timer whatever the renderer claims, and drawn
// only when the picture changed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/sdl/frontend.h"
#include "platform/sdl/painter.h"
#include "test_support.h"
#include "window_support.h"

namespace idlefront {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that stands still but for the work a frame is said to take and the sleeps.
class FakeTimer final : public FramePacer::Timer {
public:
    Clock::time_point Now() override { return now_; }
    void SleepUntil(Clock::time_point until) override {
        ++sleeps;
        if (until > now_) now_ = until;
    }
    void Work(Clock::duration d) { now_ += d; }
    int sleeps = 0;

private:
    Clock::time_point now_{std::chrono::seconds(1000)};
};

constexpr auto kFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TEST(FramePacing, EachFrameSleepsOutItsTimeAndLateFramesAreNotMadeUp) {
    struct Case {
        const char* name;
        std::vector<Clock::duration> work;  // what each frame takes before it ends
        int sleeps;
        std::vector<double> deltas;  // what each frame hands the engine
    };
    const double f = Seconds(kFrame);
    const Case cases[] = {
        {"idle frames", {0ms, 0ms, 0ms, 0ms}, 4, {f, f, f, f}},
        {"busy frames", {5ms, 10ms, 2ms}, 3, {f, f, f}},
        // Late by two frames: no sleep, and the next frame comes a whole frame after the late
        // one ended instead of rushing to catch up.
        {"a late frame", {0ms, 50ms, 0ms, 0ms}, 3, {f, f, Seconds(50ms), f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTimer timer;
        FramePacer pacer(timer);
        std::vector<double> deltas;
        for (const auto work : c.work) {
            deltas.push_back(pacer.BeginFrame());
            timer.Work(work);
            pacer.EndFrame();
        }
        EXPECT_EQ(timer.sleeps, c.sleeps);
        ASSERT_EQ(deltas.size(), c.deltas.size());
        for (std::size_t i = 0; i < deltas.size(); ++i) EXPECT_NEAR(deltas[i], c.deltas[i], 1e-6) << "frame " << i;
    }
}

TEST(FramePacing, TimeAwayIsNoFrame) {
    FakeTimer timer;
    FramePacer pacer(timer);
    pacer.BeginFrame();
    pacer.EndFrame();
    timer.Work(30s);  // the window waited in the background
    pacer.Restart();
    EXPECT_NEAR(pacer.BeginFrame(), Seconds(kFrame), 1e-6);
    pacer.EndFrame();
    EXPECT_EQ(timer.sleeps, 2);
}

// The offscreen renderer reports that it waits for the display and returns at once: the window
// must still sleep once a frame and run the game at 60 frames a second.
TEST(FramePacing, TheWindowSleepsEveryFrameThoughTheRendererNeverWaits) {
    const test::DriverLeaksIgnored driver;
    test::TempDir dir;
    sdl::Library sdl(true);
    auto game = test::MakeGame(dir.path());
    FakeTimer timer;
    sdl::Window window(game->engine(), game->resources(), timer);
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(window.Frame());
    EXPECT_EQ(timer.sleeps, kFrames);
    EXPECT_EQ(game->engine().time.frameCount, kFrames);
    EXPECT_NEAR(game->engine().time.time, kFrames / 60.0, 1e-6);
}

// A scene drawn into a picture of its own, the way the window draws it.
class PainterTest : public testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        engine_->resources = &resources_;
        painter_ = std::make_unique<sdl::Painter>(renderer_, resources_);
    }
    void TearDown() override {
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Changed(int w = 360, int h = 640) { return painter_->Layout(*engine_, w, h); }
    void Draw() {
        painter_->Render();
        SDL_RenderPresent(renderer_);
    }
    // The pixel at a canvas point.
    std::uint32_t At(Vec2 p) const {
        const int x = static_cast<int>((p.x + kCanvasWidth / 2) * 0.5f);
        const int y = static_cast<int>((kCanvasHeight / 2 - p.y) * 0.5f);
        return static_cast<const std::uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] & 0xffffff;
    }

    sdl::Library sdl_{false};
    Resources resources_{test::SourceContent()};
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>(std::make_unique<SimulatedGameClock>(0.0), 1);
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::Painter> painter_;
};

TEST_F(PainterTest, DrawsAgainOnlyWhenThePictureChanged) {
    Node& panel = engine_->Root().AddChild("Panel");
    panel.rect = RectLayout::Centre({0, 300}, {400, 120});
    panel.MakeImage().color = Color::Hex(0x336699);
    Text& label = panel.MakeText("Gold 10");
    Node& bar = engine_->Root().AddChild("Bar");
    bar.rect = RectLayout::Centre({0, 100}, {400, 40});
    bar.bar.emplace().SetValue(0.5f);
    Node& button = engine_->Root().AddChild("Button");
    button.rect = RectLayout::Centre({0, -50}, {200, 100});
    button.MakeImage().color = Color::Hex(0x44aa44);
    button.button.emplace();
    Node& walker = engine_->Root().AddChild("Walker");
    walker.rect = RectLayout::Centre({0, -200}, {100, 100});
    walker.figure.emplace().picture = "soldier_0";
    Node& list = engine_->Root().AddChild("List");
    list.rect = RectLayout::Centre({0, -450}, {600, 200});
    list.scroll.emplace().contentHeight = 2000.0f;
    Node& content = list.AddChild("Content");
    content.rect = RectLayout::Fill();
    Node& nearRow = content.AddChild("NearRow");
    nearRow.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {600, 100}, {0.5f, 1.0f});
    nearRow.MakeText("row in view");
    Node& farRow = content.AddChild("FarRow");  // far below the list's view
    farRow.rect = RectLayout::At({0.5f, 1.0f}, {0, -1500}, {600, 100}, {0.5f, 1.0f});
    farRow.MakeText("row far away");
    engine_->Activate();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"nothing changed", [] {}, false},
        {"a text changed", [&] { label.content = "Gold 11"; }, true},
        {"the same text set again", [&] { label.content = "Gold 11"; }, false},
        {"a text fading", [&] { label.color.a = 128; }, true},
        {"a node moved", [&] { panel.rect.pos.x += 10; }, true},
        {"a panel's colour", [&] { panel.image->color = Color::Hex(0x993366); }, true},
        {"a bar filled", [&] { bar.bar->SetValue(0.75f); }, true},
        {"a button held", [&] { button.button->pressed = true; }, true},
        {"a button let go", [&] { button.button->pressed = false; }, true},
        {"a button disabled", [&] { button.button->enabled = false; }, true},
        {"a figure's next picture", [&] { walker.figure->picture = "soldier_1"; }, true},
        {"a figure's bob by less than a pixel", [&] { walker.figure->bob = 0.4f; }, false},
        {"a figure's bob by pixels", [&] { walker.figure->bob = 8.0f; }, true},
        {"a figure turned round", [&] { walker.figure->flipX = true; }, true},
        {"a row out of the list's view changed", [&] { farRow.text->content = "still far away"; }, false},
        {"the list scrolled", [&] { list.scroll->offset = 40.0f; }, true},
        {"a node hidden", [&] { walker.SetActive(false); }, true},
        {"a hidden node changed", [&] { walker.figure->picture = "soldier_2"; }, false},
        {"a node shown", [&] { walker.SetActive(true); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(Changed(), s.drawn);
        if (s.drawn) Draw();
        EXPECT_FALSE(Changed()) << "drawn, and still not what the screen shows";
    }
    // Laid out but not drawn: the screen still shows the older picture, so it must be drawn.
    label.content = "Gold 12";
    EXPECT_TRUE(Changed());
    label.content = "Gold 11";
    EXPECT_FALSE(Changed());
    EXPECT_TRUE(Changed(540, 960)) << "a resized window";
}

TEST_F(PainterTest, ListRowsOutOfViewAreLeftOutButWhatReachesIntoViewIsDrawn) {
    Node& list = engine_->Root().AddChild("List");
    list.rect = RectLayout::Centre({0, 0}, {600, 600});
    list.MakeImage().color = Color::Hex(0x000000);
    list.scroll.emplace().contentHeight = 100000.0f;
    Node& content = list.AddChild("Content");
    content.rect = RectLayout::Fill();
    // A row just above the view, with a badge that hangs down into it, and one far away.
    Node& row = content.AddChild("JustAbove");
    row.rect = RectLayout::At({0.5f, 1.0f}, {0, 100}, {600, 90}, {0.5f, 0.0f});
    row.MakeImage().color = Color::Hex(0xff0000);
    Node& badge = row.AddChild("Badge");
    badge.rect = RectLayout::At({0.5f, 0.0f}, {0, 0}, {100, 160}, {0.5f, 1.0f});
    badge.MakeImage().color = Color::Hex(0x00ff00);
    for (int i = 0; i < 5000; ++i) {
        Node& far = content.AddChild("Far" + std::to_string(i));
        far.rect = RectLayout::At({0.5f, 1.0f}, {0, -2000.0f - 100.0f * i}, {600, 90}, {0.5f, 1.0f});
        far.MakeImage().color = Color::Hex(0x0000ff);
    }
    engine_->Activate();
    ASSERT_TRUE(Changed());
    Draw();
    EXPECT_EQ(At({0, 250}), 0x00ff00U) << "the badge reaching into the view";
    EXPECT_EQ(At({200, 250}), 0x000000U) << "the row itself is out of view";
    EXPECT_EQ(At({0, -250}), 0x000000U) << "a far row";
    // Scrolled to them, the far rows show.
    list.scroll->offset = 2000.0f + 100.0f * 2500;
    ASSERT_TRUE(Changed());
    Draw();
    EXPECT_EQ(At({0, 250}), 0x0000ffU);
}

// What lies whole under an opaque panel drawn later is left out of the drawing, and the picture is
// the one the screen would show without it; what reaches out from under the panel still shows.
// The map over the base: the walkers under its picture animate without a frame being drawn,
// and are drawn again the moment the map closes.
TEST_F(PainterTest, WhatAnOpaquePictureCoversNeitherDrawsNorAsksForAFrame) {
    Node& walker = engine_->Root().AddChild("Walker");
    walker.rect = RectLayout::Centre({0, 0}, {100, 150});
    walker.figure.emplace().picture = "soldier_0";
    Node& map = engine_->Root().AddChild("Map");
    map.rect = RectLayout::Centre({0, 0}, {720, 760});
    Image& sea = map.MakeImage();
    sea.picture = "map_bg_earth";
    sea.preserveAspect = false;
    sea.opaque = true;
    engine_->Activate();
    ASSERT_TRUE(Changed());
    Draw();
    const std::uint32_t seaPixel = At({0, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    const Step steps[] = {
        {"the covered walker's next picture", [&] { walker.figure->picture = "soldier_1"; }, false},
        {"the covered walker bobbing", [&] { walker.figure->bob = 8.0f; }, false},
        {"a picture that may have holes", [&] { sea.opaque = false; }, true},
        {"the walker seen through it", [&] { walker.figure->picture = "soldier_2"; }, true},
        {"the cover again", [&] { sea.opaque = true; }, true},
        {"the map closed", [&] { map.SetActive(false); }, true},
        {"the walker in view", [&] { walker.figure->picture = "soldier_0"; }, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        EXPECT_EQ(Changed(), st.drawn);
        if (st.drawn) Draw();
    }
    map.SetActive(true);
    ASSERT_TRUE(Changed());
    Draw();
    EXPECT_EQ(At({0, 0}), seaPixel) << "the sea is drawn where the walker stands";
}

TEST_F(PainterTest, WhatAnOpaquePanelHidesIsLeftOutAndTheRestStillShows) {
    Node& back = engine_->Root().AddChild("Back");
    back.rect = RectLayout::Fill();
    back.MakeImage().color = Color::Hex(0x2a6e3a);
    Node& walker = engine_->Root().AddChild("Walker");
    walker.rect = RectLayout::Centre({-120, 400}, {120, 120});
    walker.figure.emplace().picture = "soldier_0";
    Node& list = engine_->Root().AddChild("List");
    list.rect = RectLayout::Centre({0, -100}, {680, 900});
    list.scroll.emplace().contentHeight = 900.0f;
    Node& content = list.AddChild("Content");
    content.rect = RectLayout::Fill();
    std::vector<Node*> rows;
    for (int i = 0; i < 7; ++i) {
        Node& row = content.AddChild("Row" + std::to_string(i));
        row.rect = RectLayout::At({0.5f, 1.0f}, {0, -130.0f * i}, {480, 120}, {0.5f, 1.0f});
        Image& panel = row.MakeImage();
        panel.color = Color::Hex(0xfff8e6);
        panel.cornerRadius = 12;
        panel.border = Color::Hex(0x1d2640);
        panel.borderWidth = 4;
        Node& title = row.AddChild("Title");
        title.rect = RectLayout::At({0.0f, 0.5f}, {24, 0}, {200, 60}, {0.0f, 0.5f});
        title.MakeText("Barracks " + std::to_string(i)).color = Color::Hex(0x1d2640);
        rows.push_back(&row);
    }
    // The popup: over rows 1 to 4 whole; the top row and row 5 reach out above and below it.
    Node& popup = engine_->Root().AddChild("Popup");
    popup.rect = RectLayout::Centre({0, -60}, {600, 700});
    Image& sheet = popup.MakeImage();
    sheet.color = Color::Hex(0xf4ecd8);
    sheet.cornerRadius = 24;
    sheet.border = Color::Hex(0x1d2640);
    sheet.borderWidth = 6;
    Node& words = popup.AddChild("Words");
    words.rect = RectLayout::Centre({0, 200}, {400, 80});
    words.MakeText("Welcome back").color = Color::Hex(0x1d2640);
    engine_->Activate();

    const auto picture = [this] {
        const auto* px = static_cast<const std::uint32_t*>(surface_->pixels);
        return std::vector<std::uint32_t>(px, px + surface_->h * surface_->pitch / 4);
    };
    ASSERT_TRUE(Changed());
    Draw();
    // A change under the popup still draws a frame, now with the popup's own panel made.
    rows[3]->Find("Title")->text->content = "Barracks under the popup";
    ASSERT_TRUE(Changed());
    Draw();
    const std::vector<std::uint32_t> drawn = picture();
    EXPECT_EQ(At({-200, 330}), 0xfff8e6U) << "the top row above the popup";
    EXPECT_EQ(At({-200, -415}), 0xfff8e6U) << "row 5 below the popup";
    EXPECT_EQ(At({-200, 0}), 0xf4ecd8U) << "the popup over the rows";
    // The screen without the rows under the popup.
    for (int i = 1; i <= 4; ++i) rows[i]->SetActive(false);
    ASSERT_TRUE(Changed());
    Draw();
    EXPECT_TRUE(picture() == drawn) << "the picture changed with what the popup hides";
}

// A picture drawn by parts over the one before must be the picture a whole redraw makes: the
// real game played for a while (walkers crossing the base, tabs switched, a list scrolled, a
// button held, a popup opened and closed, the map and a war), each frame drawn both ways.
TEST(PainterInParts, DrawsTheSamePictureAsAWholeRedrawFrameByFrame) {
    const sdl::Library sdl(false);
    test::TempDir dir;
    auto game = test::MakeGame(dir.path());
    game->Frame();
    test::SkipTheOpening(*game);
    test::Press(*game, "Canvas/BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
    game->Frames(600);  // soldiers trained, walking about the base
    Engine& engine = game->engine();
    ASSERT_TRUE(engine.Find("Canvas/Base/Walkers/Walker0")->IsShown());
    // The sheet folded down, the walkers cross the whole base in view.
    test::Press(*game, "Canvas/BottomPanel/Lists/Production/Content/Fold");

    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<sdl::Painter> painter;
        Target(Resources& r, bool inParts) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, 414, 736, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
            if (renderer) painter = std::make_unique<sdl::Painter>(renderer, r, inParts);
        }
        ~Target() {
            painter.reset();
            if (renderer) SDL_DestroyRenderer(renderer);
            if (surface) SDL_FreeSurface(surface);
        }
        Target(const Target&) = delete;
        Target& operator=(const Target&) = delete;
    };
    Target parts(game->resources(), true), whole(game->resources(), false);
    ASSERT_TRUE(parts.painter && whole.painter);
    struct Drawn {
        int changed = 0, inParts = 0;
    };
    const auto differingPixels = [&] {
        long long differ = 0;
        for (int y = 0; y < parts.surface->h; ++y) {
            const auto* a = static_cast<const std::uint32_t*>(parts.surface->pixels) + y * parts.surface->pitch / 4;
            const auto* b = static_cast<const std::uint32_t*>(whole.surface->pixels) + y * whole.surface->pitch / 4;
            for (int x = 0; x < parts.surface->w; ++x) differ += a[x] != b[x];
        }
        return differ;
    };
    const auto frames = [&](int n, const std::string& what) {
        Drawn d;
        for (int i = 0; i < n; ++i) {
            game->Frame();
            if (parts.painter->Layout(engine, 414, 736)) {
                const auto& drawn = parts.painter->RenderChanges();
                SDL_RenderFlush(parts.renderer);
                ++d.changed;
                if (!drawn.empty() && !(drawn.size() == 1 && drawn[0].w == 414 && drawn[0].h == 736)) ++d.inParts;
            }
            whole.painter->Draw(engine, 414, 736);
            SDL_RenderFlush(whole.renderer);
            const long long differ = differingPixels();
            EXPECT_EQ(differ, 0) << what << ", frame " << i;
            if (differ != 0) break;
        }
        return d;
    };
    const auto press = [&](const std::string& path) {
        Node* n = engine.Find(path);
        ASSERT_NE(n, nullptr) << path;
        const PressCheck check = engine.Click(*n);
        ASSERT_TRUE(check.Ok()) << check.Why(*n);
    };
    const Drawn walking = frames(240, "walkers crossing the base");
    // The walkers change only a little of the picture: every such frame after the first, which
    // has nothing to draw over, was drawn in parts.
    EXPECT_GT(walking.changed, 1);
    EXPECT_EQ(walking.inParts, walking.changed - 1);
    press("Canvas/BottomPanel/Tabs/War");
    frames(30, "the war tab opened");
    engine.Find("Canvas/BottomPanel/Lists/War")->scroll->offset += 130.0f;
    frames(30, "the war list scrolled");
    Node& buy = *engine.Find("Canvas/BottomPanel/Tabs/Production");
    engine.input.PressDown(77, buy.WorldBox().Centre());
    frames(20, "a tab held down");
    engine.input.PressUp(77, buy.WorldBox().Centre());
    frames(30, "the tab let go");
    press("Canvas/TopBar/Options");
    frames(60, "the options panel opening over the base");
    press("Canvas/Options/Panel/Close");
    frames(60, "the options panel closed");
    press("Canvas/BottomPanel/Tabs/Map");
    frames(30, "the map");
    press("Canvas/MapCanvas/Region0");
    frames(30, "a region's popup");
    press("Canvas/RegionInfo/StartWar");
    frames(2, "the war starting");
    ASSERT_TRUE(game->scene().war->Running());
    game->scene().war->battleTime = 1.0e9;  // it lasts the whole test
    frames(120, "a war running");
    press("Canvas/MapCanvas/DuringTheWar/Watch");
    const Drawn battle = frames(180, "the battle view");
    EXPECT_GT(battle.inParts, 0);
}

}  // namespace
}  // namespace idlefront
