// The options panel as a player uses it: the music switch, the visit reward, the links and the
// language list, through the top bar's gear and the panel's buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance_support.h"
#include "common/game_events.h"
#include "core/main.h"
#include "platform/engine.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "services/option.h"
#include "test_support.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::TempDir;

// The trailing slash lets entry names be appended directly. The language list is not under this
// prefix: it sits beside the panel at "Canvas/Options/Languages".
const std::string kPanel = "Canvas/Options/Panel/";

// A path that finds no node counts as not shown, so a false result does not tell a hidden node
// from an absent one.
bool Shown(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->IsShown();
}

// A node without text gives a message naming the path instead of a crash, so a failed comparison
// prints which path came up empty.
std::string Content(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->text ? n->text->content : "(no text at " + path + ")";
}

// What a loaded game may open with: the word that odd values were replaced, the welcome back.
void CloseTheGreetings(Game& game) {
    // Which overlays are up depends on the save, so each is pressed only if it is shown at that
    // moment.
    for (const char* overlay : {"Canvas/ETCCanvas/LoadError", "Canvas/ETCCanvas/LoginReward"})
        if (Shown(game, overlay)) Press(game, std::string(overlay) + "/Close");
}

// A new game with its opening put away and the options panel open.
std::unique_ptr<Game> NewGameWithOptions(const std::filesystem::path& dir) {
    // The game works inside `dir`, so callers declare their TempDir before the game: locals are
    // destroyed in reverse order and the folder then outlives it.
    auto game = MakeGame(dir);
    game->Frames(3);
    test::SkipTheOpening(*game);
    Press(*game, "Canvas/TopBar/Options");
    return game;
}

TEST(Options, TheMusicSwitchedTwiceIsAsItWasAndBothPlayersFollowIt) {
    // A value the switch does not know is held to the nearest it does, so the switch still works.
    const struct {
        // Values are held to 0..1: a saved 7 loads as 1 and a saved -2 as 0.
        int saved, loaded;
    } cases[] = {{0, 0}, {1, 1}, {7, 1}, {-2, 0}};
    // `stored` is bound to the field `loaded`, the value expected after the load, not the one
    // written to the save.
    for (const auto& [saved, stored] : cases) {
        SCOPED_TRACE(saved);
        TempDir dir;
        test::SavedGame(dir.path(), {{"volume", saved}, {"timeNow", test::kLoadSecond}});
        auto game = MakeGame(dir.path());
        game->Frames(3);
        const Main& main = *game->scene().main;
        const Option& option = *game->scene().option;
        // One volume has to agree in five places: the option's field, the stored key, both players
        // and the switch's picture. Calling this before the first press also shows that an odd
        // saved value already reads back corrected from the store.
        auto expectMusic = [&](int volume) {
            EXPECT_EQ(option.volume, volume);
            EXPECT_EQ(keys::volume.Get(game->prefs()), volume);
            EXPECT_FLOAT_EQ(main.BGM1->volume, static_cast<float>(volume));
            EXPECT_FLOAT_EQ(main.BGM2->volume, static_cast<float>(volume));
            EXPECT_EQ(option.sound->picture, volume == 1 ? option.soundOn : option.soundOff);
        };
        expectMusic(stored);  // the load sets the players as the save says
        CloseTheGreetings(*game);
        Press(*game, "Canvas/TopBar/Options");
        // The word is remembered rather than spelled out, so the test needs only that it changes
        // on the first press and returns on the second.
        const std::string word = Content(*game, kPanel + "Music/State/Value");
        Press(*game, kPanel + "Music");
        // The switch flips between 0 and 1: a saved 7 goes 1, 0, 1 over the two presses, and a
        // saved -2 goes 0, 1, 0.
        expectMusic(1 - stored);
        EXPECT_NE(Content(*game, kPanel + "Music/State/Value"), word);
        Press(*game, kPanel + "Music");
        expectMusic(stored);
        EXPECT_EQ(Content(*game, kPanel + "Music/State/Value"), word);
    }
}

// No save is written first, so the 1 comes from the game's own starting value.
TEST(Options, ANewGameStartsWithTheMusicOn) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frames(3);
    EXPECT_EQ(keys::volume.Get(game->prefs()), 1);
    EXPECT_FLOAT_EQ(game->scene().main->BGM1->volume, 1.0f);
}

TEST(Options, TheVisitPaysThreeDiamondsOnceAndItsButtonStaysGoneAfterARestart) {
    TempDir dir;
    auto game = NewGameWithOptions(dir.path());
    // The payment is checked as a difference, so the test does not depend on how many diamonds a
    // new game starts with.
    const int before = game->scene().main->diamond;
    std::vector<Grant> heard;
    // The handler writes into `heard` by reference and listens only while `listening` is held. It
    // is reset further down, before the game that owns the event is destroyed.
    Subscription listening = game->scene().events->granted.Connect([&heard](const Grant& g) { heard.push_back(g); });
    ASSERT_TRUE(Shown(*game, kPanel + "SocialReward"));
    Press(*game, kPanel + "SocialReward");
    // This reference belongs to the first game and ends with it; after the restart the option is
    // fetched anew from the scene.
    Option& option = *game->scene().option;
    EXPECT_EQ(game->scene().main->diamond, before + 3);
    // A fatal check, because the lines below index the first element.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, GrantKind::Diamonds);
    EXPECT_EQ(heard[0].source, GrantSource::VisitReward);
    EXPECT_EQ(heard[0].amount, 3.0);
    EXPECT_EQ(keys::diamond.Get(game->prefs()), before + 3);
    EXPECT_EQ(keys::facebook.Get(game->prefs()), 1);
    EXPECT_EQ(Content(*game, "Canvas/Effects/Diamond"), "+ 3");
    ASSERT_EQ(game->engine().device.openedLinks.size(), 1u);
    EXPECT_EQ(game->engine().device.openedLinks.back(), option.links.socialPage);
    EXPECT_FALSE(Shown(*game, kPanel + "SocialReward"));
    // The entries close up where the reward stood.
    game->Frame();
    // Equal steps between the three entries show that no gap is left: steps of 40 and 40 pass,
    // while 40 and 80 would mean an empty place between two of them.
    auto centreY = [&](const char* entry) { return game->engine().Find(kPanel + entry)->WorldBox().Centre().y; };
    EXPECT_NEAR(centreY("Community") - centreY("Language"), centreY("Language") - centreY("Music"), 0.5f);
    option.FaceBookLink();  // asked again by other means: nothing more is paid
    EXPECT_EQ(game->scene().main->diamond, before + 3);
    EXPECT_EQ(heard.size(), 1u);
    listening.Reset();

    // The second game reads the same folder, so the values must be on disk first. The explicit
    // reset matters as well: the assignment alone would build the new game while the old one was
    // still alive, and the popup stack is shared by the whole process.
    game->prefs().Flush();
    game.reset();
    game = MakeGame(dir.path());
    game->Frames(3);
    CloseTheGreetings(*game);
    Press(*game, "Canvas/TopBar/Options");
    EXPECT_EQ(game->scene().option->facebook, 1);
    EXPECT_EQ(game->scene().main->diamond, before + 3);
    // Seeing this entry proves that the panel is open, so the reward's absence below means
    // something.
    EXPECT_TRUE(Shown(*game, kPanel + "Community"));
    EXPECT_FALSE(Shown(*game, kPanel + "SocialReward"));
}

TEST(Options, TheCommunityPageFollowsTheLanguageAndTheStorePagePaysNothing) {
    TempDir dir;
    auto game = NewGameWithOptions(dir.path());
    const OptionLinks& links = game->scene().option->links;
    const struct {
        // Entry 2 leads to the Japanese page, 3 and 4 share the Chinese one, and the other entries
        // listed fall back to the main page.
        int pick;  // the language list's entry
        const std::string* page;
    } cases[] = {{0, &links.communityMain},    {1, &links.communityMain},     {2, &links.communityJapanese},
                 {3, &links.communityChinese}, {4, &links.communityChinese},  {5, &links.communityMain},
                 {8, &links.communityMain}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        // Picking an entry closes the list and brings the panel back, so Community can be pressed
        // straight after and Language again on the next pass.
        Press(*game, kPanel + "Language");
        Press(*game, "Canvas/Options/Languages/Language" + std::to_string(c.pick));
        Press(*game, kPanel + "Community");
        EXPECT_EQ(game->engine().device.openedLinks.back(), *c.page);
    }
    const int diamonds = game->scene().main->diamond;
    Press(*game, kPanel + "Review");
    EXPECT_EQ(game->engine().device.openedLinks.back(), links.storePage);
    EXPECT_EQ(game->scene().main->diamond, diamonds);
    // If these pages were the same address, the loop above would pass even with the language
    // ignored.
    EXPECT_NE(links.communityMain, links.communityJapanese);
    EXPECT_NE(links.communityMain, links.communityChinese);
}

TEST(Options, APickedLanguageRelabelsTheTopBarAndThePanelAndIsNotSaved) {
    TempDir dir;
    auto game = NewGameWithOptions(dir.path());
    LanguageMng& lang = *game->scene().language;
    const std::string englishTitle = Content(*game, kPanel + "Title");
    const std::string englishUnit = lang.GetText(223);
    // A language stored under a new key would raise this count.
    const std::size_t savedKeys = game->prefs().Entries().size();
    Press(*game, kPanel + "Language");
    ASSERT_TRUE(Shown(*game, "Canvas/Options/Languages"));
    EXPECT_FALSE(Shown(*game, kPanel + "Title"));  // the list takes the panel's place
    Press(*game, "Canvas/Options/Languages/Language7");  // Русский
    EXPECT_EQ(lang.e_country, E_Country::러시아어);
    EXPECT_FALSE(Shown(*game, "Canvas/Options/Languages"));
    EXPECT_EQ(Content(*game, kPanel + "Title"), lang.GetText(scene::text_id::Options));
    EXPECT_NE(Content(*game, kPanel + "Title"), englishTitle);
    // The languages' names are consecutive texts starting at 619 in the list's order, so entry 7
    // is text 626.
    EXPECT_EQ(Content(*game, kPanel + "Language/State/Value"), lang.GetText(619 + 7));
    // The units must differ between the two languages, or the ending checked below could be a
    // leftover from before the pick.
    ASSERT_NE(lang.GetText(223), englishUnit);
    const std::string income = Content(*game, "Canvas/TopBar/Income/Value");
    // Only the ending is compared, since the amount comes before the unit: with a unit of 2
    // characters and an income of 6, the substring starts at 4.
    EXPECT_EQ(income.substr(income.size() - lang.GetText(223).size()), lang.GetText(223)) << income;
    EXPECT_EQ(game->engine().Find("Canvas/TopBar/Gold/Value")->text->font, lang.fontUsed);
    EXPECT_EQ(game->prefs().Entries().size(), savedKeys);
}

TEST(Options, TheBackKeyClosesTheLanguageListThenThePanel) {
    TempDir dir;
    auto game = NewGameWithOptions(dir.path());
    ASSERT_TRUE(Shown(*game, "Canvas/Options"));
    Press(*game, kPanel + "Language");
    game->engine().input.BackKey();
    game->Frames(2);
    EXPECT_FALSE(Shown(*game, "Canvas/Options/Languages"));
    EXPECT_TRUE(Shown(*game, kPanel + "Music"));
    game->engine().input.BackKey();
    game->Frames(2);
    EXPECT_FALSE(Shown(*game, "Canvas/Options"));
    // The count is static and not tied to one game; zero means that the list and the panel have
    // both left the stack.
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    // Each of the two key presses was used up by one popup, so neither reached the quit question.
    EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/Quit"));
    Press(*game, "Canvas/TopBar/Options");
    Press(*game, kPanel + "Close");
    EXPECT_FALSE(Shown(*game, "Canvas/Options"));
}

TEST(Options, ADamagedLinkTableIsRefused) {
    using nlohmann::json;
    // Each row makes one change to the table and names the message expected for it. Nested entries
    // are reported with a dotted path, such as "community.main". A host needs at least two labels,
    // so "localhost" is refused, and a label may not end in a hyphen.
    test::ExpectDamagedTablesRefused(
        "options.json",
        {{"no social page", [](json& j) { j.erase("socialPage"); }, "\"socialPage\" is missing"},
         {"a local program", [](json& j) { j["storePage"] = "/usr/bin/xterm"; }, "\"storePage\" must be an https:// address"},
         {"a plain web link", [](json& j) { j["community"]["japanese"] = "http://example.org"; },
          "\"community.japanese\" must be an https:// address"},
         {"an option for the opener", [](json& j) { j["storePage"] = "https://--help"; },
          "\"storePage\" must be an https:// address with a host name"},
         {"no host", [](json& j) { j["storePage"] = "https:///etc/passwd"; }, "\"storePage\" must be an https:// address"},
         {"a host of one label", [](json& j) { j["storePage"] = "https://localhost"; },
          "\"storePage\" must be an https:// address"},
         {"a host with a label ending in a hyphen", [](json& j) { j["socialPage"] = "https://a-.example.org/x"; },
          "\"socialPage\" must be an https:// address"},
         {"a port that is no number", [](json& j) { j["socialPage"] = "https://example.org:x/"; },
          "\"socialPage\" must be an https:// address"},
         {"someone's name before the host", [](json& j) { j["socialPage"] = "https://user@example.org/"; },
          "\"socialPage\" must be an https:// address"},
         {"a number", [](json& j) { j["community"]["main"] = 3; }, "\"community.main\" must be a text"},
         {"no community", [](json& j) { j.erase("community"); }, "\"community\" is missing"}},
        [](const std::filesystem::path& content) { LoadOptionLinks(content); });
}

}  // namespace
}  // namespace idlefront
