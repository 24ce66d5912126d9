// When the game looks for its fonts: a headless run that never draws reads none, the first
// picture resolves them, and what it draws does not depend on when that happened.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/resources.h"
#include "platform/sdl/frontend.h"
#include "scene/game_scene.h"
#include "test_support.h"
#include "text/language_mng.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new game with its opening put away, then every language of the options' list chosen in
// turn, a few frames each, ending on Japanese (a face of its own besides the built-in one).
void PlayThroughEveryLanguage(Game& game) {
    game.Frames(3);
    test::SkipTheOpening(game);
    Press(game, "Canvas/TopBar/Options");
    for (const int pick : {1, 3, 4, 5, 6, 7, 8, 0, 2}) {
        Press(game, "Canvas/Options/Panel/Language");
        Press(game, "Canvas/Options/Languages/Language" + std::to_string(pick));
        game.Frames(10);
    }
    Press(game, "Canvas/Options/Panel/Close");
    game.Frames(30);
}

TEST(FontResolution, AHeadlessGameLooksForNoFontUntilItsFirstPictureWhichDrawsAsIfResolvedAtStart) {
    sdl::Library sdl(false);
    TempDir dir, earlySave, lateSave;
    // Resolved before the first frame.
    auto early = MakeGame(earlySave.path());
    sdl::SaveScreenshot(early->engine(), early->resources(), dir.path() / "first.png");
    ASSERT_TRUE(early->resources().FontsResolved());
    PlayThroughEveryLanguage(*early);
    sdl::SaveScreenshot(early->engine(), early->resources(), dir.path() / "early.png");

    auto late = MakeGame(lateSave.path());
    PlayThroughEveryLanguage(*late);
    EXPECT_FALSE(late->resources().FontsResolved()) << "nine languages and their texts chosen without a font";
    const LanguageMng& lang = *late->scene().language;
    EXPECT_EQ(lang.e_country, E_Country::일본어);
    ASSERT_NE(lang.fontUsed, nullptr);
    const Font* japanese = lang.fontUsed;
    EXPECT_EQ(japanese->name, "Noto Sans CJK JP");
    EXPECT_TRUE(japanese->file.empty()) << "no file looked for yet";
    const Font* title = late->engine().Find("Canvas/TopBar/Gold/Value")->text->font;
    EXPECT_EQ(title, japanese);

    sdl::SaveScreenshot(late->engine(), late->resources(), dir.path() / "late.png");
    EXPECT_TRUE(late->resources().FontsResolved());
    // The texts keep the face they pointed at; it now has its file.
    EXPECT_EQ(lang.fontUsed, japanese);
    EXPECT_EQ(late->engine().Find("Canvas/TopBar/Gold/Value")->text->font, japanese);
    EXPECT_TRUE(std::filesystem::is_regular_file(japanese->file));
    EXPECT_EQ(japanese, &late->resources().GetFont("Noto Sans CJK JP"));

    const std::vector<char> earlyPng = Bytes(dir.path() / "early.png");
    ASSERT_GT(earlyPng.size(), 1000u);
    EXPECT_TRUE(Bytes(dir.path() / "late.png") == earlyPng) << "the same picture, byte for byte";
}

// Points fontconfig at an empty font folder for as long as it lives: a machine with no fonts.
class NoFonts {
public:
    NoFonts() {
        std::filesystem::create_directories(dir_.path() / "fonts");
        const auto conf = dir_.path() / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir_.path() / "fonts").string()
                            << "</dir><cachedir>" << (dir_.path() / "cache").string() << "</cachedir></fontconfig>\n";
        if (const char* old = std::getenv("FONTCONFIG_FILE")) old_ = old;
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
    ~NoFonts() {
        if (old_)
            setenv("FONTCONFIG_FILE", old_->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }
    NoFonts(const NoFonts&) = delete;
    NoFonts& operator=(const NoFonts&) = delete;

private:
    TempDir dir_;
    std::optional<std::string> old_;
};

// Seen from outside: without a single font the headless game still starts, plays and changes
// language, and its first screenshot says what to install, as the window's start does.
TEST(FontResolution, WithoutFontsAHeadlessGamePlaysAndItsFirstScreenshotNamesThePackage) {
    sdl::Library sdl(false);
    TempDir dir, save;
    const NoFonts none;
    auto game = MakeGame(save.path());
    PlayThroughEveryLanguage(*game);
    EXPECT_FALSE(game->resources().FontsResolved());

    ScriptHost host;
    host.engine = &game->engine();
    host.scene = &game->scene();
    host.runFrame = [&game] { game->Frame(); };
    host.screenshot = [&game](const std::filesystem::path& f) {
        sdl::SaveScreenshot(game->engine(), game->resources(), f);
    };
    std::ostringstream out;
    ScriptRunner runner(host, out);
    const auto picture = dir.path() / "shot.png";
    std::istringstream script("screenshot " + picture.string() + "\n");
    try {
        runner.Run(script);
        ADD_FAILURE() << "a screenshot without fonts";
    } catch (const ScriptError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("The font WenQuanYi Micro Hei is not installed"), std::string::npos) << message;
        EXPECT_NE(message.find("apt-get install fonts-wqy-microhei"), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(picture));
    // The languages that would have drawn with their own faces were told they fall back.
    bool nanumTold = false;
    for (const std::string& line : game->engine().log().Lines())
        nanumTold = nanumTold || line.find("apt-get install fonts-nanum") != std::string::npos;
    EXPECT_TRUE(nanumTold);
}

}  // namespace
}  // namespace idlefront
