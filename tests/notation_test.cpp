// The notation of the numbers: the short form by default, scientific from the options for every
// number text, kept on the device across a restart.

#include <gtest/gtest.h>

#include <string>

#include "common/save_keys.h"
#include "core/main.h"
#include "production/soldier_and_weapon.h"
#include "scene/game_scene.h"
#include "test_support.h"
#include "text/calculator.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

// The decimals are cut, not rounded: 999999 is 9.99999e5 and reads 9.99e5, where rounding would
// give 1.00e6. The size without its sign decides whether an exponent appears, so -12345 becomes
// -1.23e4, while 999 and 0 stay plain digits.
TEST(Notation, ScientificKeepsTwoDecimalsCutFromAThousandUp) {
    const struct {
        double number;
        const char* text;
    } cases[] = {{1000, "1.00e3"},       {999999, "9.99e5"},  {1.239e15, "1.23e15"}, {1e300, "1.00e300"},
                 {-12345, "-1.23e4"},    {123456789, "1.23e8"}, {999, "999"},       {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(Calculator::Scientific(c.number), c.text) << c.number;
}

// Each kind of number text follows the switch, both ways, and a restart keeps the choice.
TEST(Notation, TheOptionsSwitchEveryNumberTextAndARestartKeepsIt) {
    TempDir dir;
    // The shop price checked below has to reach a thousand, since a smaller number has no exponent
    // even in the scientific form.
    test::SavedGame(dir.path(), {{"independence0", 1},
                                 {"barrackItemCount0", 1},
                                 {"barrackItemCount1", 120},
                                 {"timeNow", test::kLoadSecond}});
    const std::string panel = "Canvas/Options/Panel/";
    const struct {
        const char* what;
        const char* path;
        const char* tab;  // the tab opened first, or null
    } texts[] = {
        {"gold", "Canvas/TopBar/Gold/Value", nullptr},
        {"army power", "Canvas/TopBar/Power/Value", nullptr},
        {"a shop price", "Canvas/BottomPanel/Lists/Production/Content/BarrackItem1/Buy/Label", "Production"},
    };
    // Nothing is checked for null on the way, so a path must name an existing node that carries a
    // text.
    const auto text = [](Game& g, const std::string& path) { return g.engine().Find(path)->text->content; };
    {
        // This game lives in its own block, so it is gone before the second one opens the same
        // folder.
        auto game = MakeGame(dir.path());
        game->Frames(2);
        const GameScene& s = game->scene();
        s.main->gold = 1.2345e15;
        s.saw->Add(0, 5'000'000);
        game->Frames(2);
        EXPECT_EQ(text(*game, "Canvas/TopBar/Gold/Value"), s.calculator->ChangeNumber(1.2345e15));
        // The letter e tells the two forms apart from here on: absent in the short form, present
        // in the scientific one.
        EXPECT_EQ(text(*game, "Canvas/TopBar/Gold/Value").find('e'), std::string::npos);  // the short form first
        Press(*game, "Canvas/TopBar/Options");
        // Read before the switch is pressed, so the comparison below proves that the press changed
        // the text.
        const std::string shortForm = text(*game, panel + "Notation/State/Value");
        Press(*game, panel + "Notation");
        EXPECT_EQ(text(*game, panel + "Notation/State/Value"), "1.23e15");
        EXPECT_NE(shortForm, "1.23e15");
        EXPECT_EQ(keys::notation.Get(game->prefs()), 1);
        Press(*game, panel + "Close");
        for (const auto& t : texts) {
            if (t.tab) Press(*game, std::string("Canvas/BottomPanel/Tabs/") + t.tab);
            game->Frames(2);
            const std::string shown = text(*game, t.path);
            EXPECT_NE(shown.find('e'), std::string::npos) << t.what << ": " << shown;
        }
        EXPECT_EQ(text(*game, "Canvas/TopBar/Gold/Value"), "1.23e15");
        // Writes the choice out before this game ends; the second game reads it from the same
        // folder.
        game->prefs().Flush();
    }
    auto game = MakeGame(dir.path());
    game->Frames(2);
    EXPECT_TRUE(game->scene().calculator->scientific);
    game->scene().main->gold = 4.56e9;
    game->Frames(2);
    EXPECT_EQ(text(*game, "Canvas/TopBar/Gold/Value"), "4.56e9");
    // And back to the short form.
    Press(*game, "Canvas/TopBar/Options");
    // The same button switches back, and the stored value returns from 1 to 0.
    Press(*game, panel + "Notation");
    Press(*game, panel + "Close");
    game->Frames(2);
    EXPECT_EQ(text(*game, "Canvas/TopBar/Gold/Value").find('e'), std::string::npos);
    EXPECT_EQ(keys::notation.Get(game->prefs()), 0);
}

}  // namespace
}  // namespace idlefront
