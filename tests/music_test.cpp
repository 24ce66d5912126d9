// The game's music heard as a player hears it, through SDL's disk audio driver: the main theme
// from the start, the war theme while the battle view is open, and the options' switch silencing
// both. The driver writes what the speakers would play into a file, which must not be silence
// while the music plays and must be silence once it is switched off.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/save_keys.h"
#include "core/main.h"
#include "platform/audio.h"
#include "platform/sdl/frontend.h"
#include "test_support.h"
#include "war/war.h"
#include "window_support.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

// The loudest sample the driver wrote from byte `from` on (16-bit signed, as the mixer opens it).
int LoudestSince(const std::filesystem::path& file, std::uintmax_t from) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                      (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

// Runs the window for `seconds` of real time: the driver writes the sound as it goes.
void Play(sdl::Window& window, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) ASSERT_TRUE(window.Frame());
}

std::uintmax_t Written(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

TEST(Music, TheMainThemeAtTheStartTheWarThemeInTheBattleViewAndTheSwitchSilencesBoth) {
    TempDir dir;
    const auto sound = dir.path() / "speakers.raw";
    std::filesystem::create_directories(dir.path() / "save");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
    {
        auto first = MakeGame(dir.path() / "save");
        first->Frame();
        test::SkipTheOpening(*first);
        // Recruits enough for a war that lasts while the battle view plays its theme.
        keys::soldierPop.Set(first->prefs(), 0, test::RecruitsToBeat(15, 1.3));
        keys::soldierPop.Set(first->prefs(), 10, 1);
        first->Frames(2);
    }
    const test::DriverLeaksIgnored driver;
    auto game = MakeGame(dir.path() / "save");
    sdl::Library sdl(true);
    sdl::Window window(game->engine(), game->resources());
    const GameScene& s = game->scene();

    Play(window, 0.6);
    EXPECT_EQ(window.MusicPlaying(), "main_earth.mid");
    EXPECT_GT(LoudestSince(sound, 0), 500) << "the main theme wrote silence";

    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region15");
    Press(*game, "Canvas/RegionInfo/StartWar");
    ASSERT_TRUE(s.war->Running());
    Press(*game, "Canvas/MapCanvas/DuringTheWar/Watch");
    Play(window, 0.1);
    EXPECT_EQ(window.MusicPlaying(), "war_earth.mid");
    const std::uintmax_t war = Written(sound);
    Play(window, 0.6);
    EXPECT_GT(LoudestSince(sound, war), 500) << "the war theme wrote silence";

    // The switch: the view closed, the options open, the music off.
    Press(*game, "Canvas/WarScene/Back");
    Play(window, 0.1);
    EXPECT_EQ(window.MusicPlaying(), "main_earth.mid");
    Press(*game, "Canvas/TopBar/Options");
    Press(*game, "Canvas/Options/Panel/Music");
    EXPECT_EQ(s.main->BGM1->volume, 0.0f);
    EXPECT_EQ(s.main->BGM2->volume, 0.0f);
    Play(window, 0.3);  // what the mixer had queued before the switch plays out
    const std::uintmax_t off = Written(sound);
    Play(window, 0.6);
    ASSERT_GT(Written(sound), off);
    EXPECT_EQ(LoudestSince(sound, off), 0) << "the switch left sound on";
    // Off, the war theme stays silent too.
    Press(*game, "Canvas/Options/Panel/Close");
    Press(*game, "Canvas/MapCanvas/DuringTheWar/Watch");
    Play(window, 0.2);
    const std::uintmax_t view = Written(sound);
    Play(window, 0.5);
    EXPECT_EQ(LoudestSince(sound, view), 0) << "the war theme plays with the music off";
}

}  // namespace
}  // namespace idlefront
