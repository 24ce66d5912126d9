// The window a player meets: its size on the display, and its sound.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/sdl/frontend.h"
#include "temp_dir.h"
#include "window_support.h"

namespace idlefront {
namespace {

// The expected sizes are whole steps of 9 x 16, capped at 540 x 960. Under the task bar, 728 - 25
// leaves 703 rows, which hold 43 steps of 16, so the height is 688 and the width 43 * 9 = 387. In
// the narrow strip 300 / 9 gives 33 steps, hence 297 x 528.
TEST(Window, OpensAtTheLargestPhoneShapeThatFitsAndStaysReadable) {
    struct Case {
        const char* display;
        int areaW, areaH, frameW, frameH;
        sdl::WindowSize fit, least;
    };
    const Case cases[] = {
        {"a laptop's 1366 x 768, no window frame", 1366, 768, 0, 0, {432, 768}, {360, 640}},
        {"the same under a task bar, with a title bar", 1366, 728, 2, 25, {387, 688}, {360, 640}},
        {"a full HD desktop: never above the phone's size", 1920, 1040, 2, 30, {540, 960}, {360, 640}},
        {"a small netbook: the least size is what fits", 1024, 570, 2, 25, {306, 544}, {306, 544}},
        {"a narrow portrait strip: the width decides", 300, 1000, 0, 0, {297, 528}, {297, 528}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const sdl::WindowSize fit = sdl::FitPhoneWindow(c.areaW, c.areaH, c.frameW, c.frameH);
        EXPECT_EQ(fit.w, c.fit.w);
        EXPECT_EQ(fit.h, c.fit.h);
        // Cross-multiplying keeps the ratio check exact in integers, where a division would round.
        EXPECT_EQ(fit.w * 16, fit.h * 9) << "not phone-shaped";
        EXPECT_LE(fit.w + c.frameW, c.areaW);
        EXPECT_LE(fit.h + c.frameH, c.areaH);
        // The least size starts from the fitted one, so it drops below 360 x 640 where the display
        // can't hold that, as on the netbook.
        const sdl::WindowSize least = sdl::MinimumPhoneWindow(fit);
        EXPECT_EQ(least.w, c.least.w);
        EXPECT_EQ(least.h, c.least.h);
    }
}

// A second of silence as a WAV file.
void WriteSilence(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    // Bytes go out in memory order, which is what WAV expects on a little-endian machine.
    const auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    constexpr std::uint32_t kRate = 22050, kBytes = kRate * 2;
    out << "RIFF";
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then 44100 bytes of samples.
    u32(36 + kBytes);
    out << "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM; the next field is the channel count, mono.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(kBytes);
    out << std::string(kBytes, '\0');
}

TEST(Window, SoundOpensWithTheFirstMusicAndAMissingSoundCardIsOneLine) {
    struct Case {
        const char* driver;
        std::size_t logLines;
    };
    const Case cases[] = {{"dummy", 0}, {"no-such-sound-driver", 1}};
    // Declared first so that it is destroyed last, after the library and the windows have shut
    // down.
    const test::DriverLeaksIgnored driver;
    test::TempDir content;
    std::filesystem::create_directories(content.path() / "audio");
    WriteSilence(content.path() / "audio" / "theme.wav");
    sdl::Library sdl(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        // The engine keeps a pointer to the resources and the window is built on both, so this
        // order of declaration tears the window down first.
        Resources resources(content.path());
        Engine engine(std::make_unique<SimulatedGameClock>(0.0), 1);
        engine.resources = &resources;
        MusicPlayer& bgm = engine.AddMusicPlayer("BGM1");
        sdl::Window window(engine, resources);
        // Counted after the window is built, so later comparisons see only what the frames add.
        const std::size_t startLines = engine.log().Lines().size();  // the renderer's line
        ASSERT_TRUE(window.Frame());
        EXPECT_EQ(engine.log().Lines().size(), startLines) << "sound opened before there was music";
        bgm.clip = "theme.wav";
        bgm.Play();
        // The second frame shows that a failed opening is reported once: a line on each frame
        // would make the count 2 instead of 1.
        ASSERT_TRUE(window.Frame());
        ASSERT_TRUE(window.Frame());
        ASSERT_EQ(engine.log().Lines().size(), startLines + c.logLines);
        if (c.logLines > 0) {
            EXPECT_NE(engine.log().Lines().back().find("plays silently"), std::string::npos);
        }
    }
}

// The player who finds the game slow, or its picture odd, learns from the log's first line what
// draws it and why; a renderer named in SDL_RENDER_DRIVER is the one used.
TEST(Window, SaysAtTheStartWhichRendererDrawsAndWhy) {
    struct Case {
        const char* named;  // SDL_RENDER_DRIVER; nullptr: unset
        const char* lineStarts;
        bool givesTheOverrideAsReason;
    };
    const Case cases[] = {
        {nullptr, "Drawing with the ", false},
        {"software", "Drawing with the software renderer: ", true},
    };
    const test::DriverLeaksIgnored driver;
    const char* was = std::getenv("SDL_RENDER_DRIVER");
    // Copied because later setenv calls may invalidate the pointer from getenv; the optional keeps
    // unset apart from set but empty.
    const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    test::TempDir content;
    sdl::Library sdl(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "SDL_RENDER_DRIVER unset");
        if (c.named)
            setenv("SDL_RENDER_DRIVER", c.named, 1);
        else
            unsetenv("SDL_RENDER_DRIVER");
        Resources resources(content.path());
        Engine engine(std::make_unique<SimulatedGameClock>(0.0), 1);
        engine.resources = &resources;
        // No frame is drawn here, so the line must come from building the window.
        const sdl::Window window(engine, resources);
        ASSERT_EQ(engine.log().Lines().size(), 1U);
        const std::string& line = engine.log().Lines().front();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix check.
        EXPECT_EQ(line.rfind(c.lineStarts, 0), 0U) << line;
        // Checked both ways: the variable must be named when it chose the renderer and must not
        // appear when it is unset.
        EXPECT_EQ(line.find("SDL_RENDER_DRIVER") != std::string::npos, c.givesTheOverrideAsReason) << line;
    }
    if (saved)
        setenv("SDL_RENDER_DRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
}

}  // namespace
}  // namespace idlefront
