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

// The quit question is read in a glance: its lines are broken where the sentence breaks, and
// no line is left for the renderer to wrap (which would strand the last word on its own).
TEST(ShippedLanguage, QuitPopupLinesAreSetByHandAndNeverEndOnALoneWord) {
    sdl::Library sdl(false);
    test::TempDir dir;
    auto game = test::MakeGame(dir.path());
    LanguageMng& lang = *game->scene().language;
    const Node* body = game->engine().Find("Canvas/ETCCanvas/Quit/Body");
    ASSERT_TRUE(body && body->text);
    const int width = static_cast<int>(body->WorldBox().Width());
    ASSERT_GT(width, 100);
    for (int pick = 0; pick < kLanguageCount; ++pick) {
        lang.SelectLanguage(pick);
        const Text& text = *body->text;
        const Font& face = text.font ? *text.font : game->resources().GetFont("Arial.ttf");
        const std::unique_ptr<TTF_Font, FontCloser> font(
            TTF_OpenFontIndex(face.file.c_str(), text.bestFit ? text.bestFitMax : text.fontSize, face.faceIndex));
        ASSERT_TRUE(font) << face.file;
        const auto lines = Lines(text.content);
        ASSERT_FALSE(lines.empty()) << pick;
        for (const std::string& line : lines) {
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font.get(), line.c_str(), &w, &h), 0);
            EXPECT_LE(w, width) << "\"" << line << "\" would wrap in "
                                << kLanguageAttributes[static_cast<std::size_t>(lang.e_country)];
        }
        // Scripts that set words apart with spaces: the last line holds at least two words.
        if (text.content.find(' ') != std::string::npos) {
            EXPECT_NE(lines.back().find(' '), std::string::npos) << "a lone last word: " << text.content;
        }
    }
}

}  // namespace
}  // namespace idlefront
