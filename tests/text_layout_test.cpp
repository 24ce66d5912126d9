// Shipped texts laid out by hand, measured with the faces they are drawn with.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/frontend.h"
#include "scene/game_scene.h"
#include "test_support.h"
#include "text/language_mng.h"

namespace idlefront {
namespace {

struct FontCloser {
    void operator()(TTF_Font* f) const noexcept { TTF_CloseFont(f); }
};

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Texts read in a glance: their lines are broken where the sentence breaks, and no line is
// left for the renderer to wrap (which would strand a last word, or a colon, on its own).
TEST(ShippedLanguage, HandBrokenTextsFitTheirBoxesAndNeverEndOnALoneWord) {
    sdl::Library sdl(false);
    test::TempDir dir;
    auto game = test::MakeGame(dir.path());
    // Measured with the faces themselves, as the window would: they are looked for first.
    game->resources().GetFont("Arial.ttf");
    LanguageMng& lang = *game->scene().language;
    const struct {
        const char* path;
        int id;
    } cases[] = {
        {"Canvas/ETCCanvas/Quit/Body", 50},  // the quit popup
        {"Canvas/ETCCanvas/LoadError/Text", 628},  // a damaged save moved aside; {0} is its path
    };
    for (const auto& c : cases) {
        const Node* box = game->engine().Find(c.path);
        ASSERT_TRUE(box && box->text) << c.path;
        const int width = static_cast<int>(box->WorldBox().Width());
        ASSERT_GT(width, 100) << c.path;
        for (int pick = 0; pick < kLanguageCount; ++pick) {
            lang.SelectLanguage(pick);
            const std::string_view language = kLanguageAttributes[static_cast<std::size_t>(lang.e_country)];
            const Text& text = *box->text;
            const Font& face = lang.fontUsed ? *lang.fontUsed : game->resources().GetFont("Arial.ttf");
            const std::unique_ptr<TTF_Font, FontCloser> font(
                TTF_OpenFontIndex(face.file.c_str(), text.bestFit ? text.bestFitMax : text.fontSize, face.faceIndex));
            ASSERT_TRUE(font) << face.file;
            auto lines = Lines(lang.GetText(c.id));
            std::erase(lines, "{0}");
            ASSERT_FALSE(lines.empty()) << c.id << " in " << language;
            for (const std::string& line : lines) {
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeUTF8(font.get(), line.c_str(), &w, &h), 0);
                EXPECT_LE(w, width) << "\"" << line << "\" would wrap in " << language;
            }
            // Scripts that set words apart with spaces: the last line holds at least two words.
            if (lines.back().find(' ') == std::string::npos) {
                bool spaced = false;
                for (const auto& l : lines) spaced = spaced || l.find(' ') != std::string::npos;
                EXPECT_FALSE(spaced) << "a lone last word in " << language << ": " << lines.back();
            }
        }
    }
}

}  // namespace
}  // namespace idlefront
