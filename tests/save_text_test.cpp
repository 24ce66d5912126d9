// The game as text: an exported text imported into a fresh folder gives the keys a cloud load
// gives, damaged or foreign texts are refused with the player told why and the save untouched,
// and the confirmation's No leaves the game as it was.

#include "persistence/save_text.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/save_keys.h"
#include "persistence/cloud_record.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/prefs_store.h"
#include "cloud_rules.h"
#include "test_support.h"
#include "text/language_mng.h"

namespace idlefront {
namespace {

using test::TempDir;
using KeySet = std::map<std::string, PrefsStore::Value, std::less<>>;

// Text id of the notice after a successful import. The refusals have ids of their own, 892 to 895,
// in the case table below.
constexpr int kTextImported = 891;


// The node is used without a null check, so the path must name one that exists; a hidden node is
// still found and gives false.
bool Shown(Game& game, const std::string& path) { return game.engine().Find(path)->IsShown(); }

// Reads the words whether or not the notice is up, so the tests check Shown first.
std::string Notice(Game& game) { return game.engine().Find("Canvas/Options/SaveTextNotice/Words")->text->content; }

// The text of the game in `dir`, as its Export button puts it on the clipboard.
std::string ExportedFrom(const std::filesystem::path& dir) {
    // This game lives only inside the function: the text is returned as a string of its own, and
    // the folder is free for the caller to open afterwards.
    auto game = test::MakeGame(dir);
    game->Frames(3);
    test::Press(*game, "Canvas/TopBar/Options");
    test::Press(*game, "Canvas/Options/Panel/Export");
    // An EXPECT, because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(Shown(*game, "Canvas/Options/SaveTextNotice"));
    return game->engine().device.Clipboard();
}

// Leaves the options open, since the Import button the tests press next is on their panel.
std::unique_ptr<Game> FreshGame(const std::filesystem::path& dir) {
    auto game = test::MakeGame(dir);
    game->Frames(3);
    test::SkipTheOpening(*game);
    test::Press(*game, "Canvas/TopBar/Options");
    return game;
}

TEST(SaveText, AnExportedGameImportsIntoAFreshFolderAsTheCloudLoadWouldBringIt) {
    TempDir from, to;
    test::PlayedGame(from.path());
    const std::string text = ExportedFrom(from.path());
    ASSERT_TRUE(text.starts_with("IdleFront1 ")) << text.substr(0, 40);
    std::string record;
    ASSERT_EQ(save_text::Unwrap(text, record), save_text::Refusal::None);
    EXPECT_EQ(cloud_record::Split(record).size(), cloud_record::kCurrentTokens);
    // Opened once the exporting game is gone, so the expected keys are read from the folder as
    // that game left it.
    PrefsStore saved(from.path());

    auto game = FreshGame(to.path());
    // As a paste from a chat or a text file would bring it: a line end after it.
    game->engine().device.SetClipboard(text + "\r\n");
    // Import only raises the question; the save is replaced after Yes.
    test::Press(*game, "Canvas/Options/Panel/Import");
    ASSERT_TRUE(Shown(*game, "Canvas/Options/ImportConfirm"));
    test::Press(*game, "Canvas/Options/ImportConfirm/Yes");
    EXPECT_FALSE(Shown(*game, "Canvas/Options/ImportConfirm"));
    ASSERT_TRUE(Shown(*game, "Canvas/Options/SaveTextNotice"));
    EXPECT_EQ(Notice(*game), game->scene().language->GetText(kTextImported));
    game->Frames(3);
    ASSERT_TRUE(game->scene().slr->Loaded());
    const PrefsStore& p = game->prefs();
    const double now = game->engine().clock().Now();
    test::ExpectLoadedByTheCloudRules(p, saved, now);
    EXPECT_EQ(p.GetInt("season2"), 1);
    // The default of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(p.GetInt("premiumItemCount1", -1), 0);
    EXPECT_EQ(keys::medal.Text(p), "7.25");
    EXPECT_EQ(p.GetInt("diamond"), 42);
}

TEST(SaveText, ARefusedTextTellsThePlayerWhyAndLeavesEveryKeyOfTheSave) {
    TempDir from, to;
    test::PlayedGame(from.path());
    const std::string text = ExportedFrom(from.path());
    std::string record;
    ASSERT_EQ(save_text::Unwrap(text, record), save_text::Refusal::None);
    // These tokens are views into `record`, so it must stay unchanged; the damaged texts below are
    // made from copies.
    const std::vector<std::string_view> tokens = cloud_record::Split(record);

    std::string digitOff = text;
    // The header and its space take 11 characters, so this is index 14, the fourth character of
    // the checksum.
    const std::size_t digit = std::string("IdleFront1 ").size() + 3;
    // Picks a character that surely differs: '0' becomes '1', anything else becomes '0'.
    digitOff[digit] = digitOff[digit] == '0' ? '1' : '0';
    std::string tokenChanged = record;
    // Changes the last character of the first token, 12 to 19 or 19 to 18 for example. The token
    // count stays right, so the checksum has to catch it.
    tokenChanged[tokenChanged.find(' ') - 1] = tokenChanged[tokenChanged.find(' ') - 1] == '9' ? '8' : '9';
    // Cuts the last token with the space before it. Wrapped again below, it has a matching
    // checksum and is refused for its count.
    const std::string shortRecord = record.substr(0, record.rfind(' '));
    ASSERT_EQ(cloud_record::Split(shortRecord).size(), tokens.size() - 1);
    std::string badToken = record;
    badToken.replace(0, badToken.find(' '), "seven");
    // The fixed seed repeats the same engine sequence on each run.
    std::mt19937 random(30);
    std::string bytes(600, '\0');
    // Starting at 1 keeps zero bytes out; the distribution draws int because the standard does not
    // allow it a char type.
    for (char& c : bytes) c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));

    using save_text::Refusal;
    // The cases follow the order of the checks: empty, header, checksum, record. A text meant for
    // a later check has to pass the earlier ones, which is why the record cases are wrapped anew.
    const struct {
        const char* what;
        std::string text;
        Refusal refusal;
        int textId;
    } cases[] = {
        {"an empty clipboard", "", Refusal::Empty, 892},
        {"only a line end", " \r\n", Refusal::Empty, 892},
        {"another header", "IdleFront2" + text.substr(10), Refusal::Header, 893},
        {"the record without its header", record, Refusal::Header, 893},
        {"the header alone", "IdleFront1", Refusal::Header, 893},
        {"a checksum off by one character", digitOff, Refusal::Checksum, 894},
        {"a token changed under the checksum", save_text::Wrap(record).substr(0, 20) + tokenChanged, Refusal::Checksum, 894},
        {"no record after the checksum", "IdleFront1 " + save_text::Checksum(""), Refusal::Checksum, 894},
        {"1216 tokens, checksum right", save_text::Wrap(shortRecord), Refusal::Record, 895},
        {"a token that is no number, checksum right", save_text::Wrap(badToken), Refusal::Record, 895},
        {"random bytes", bytes, Refusal::Header, 893},
    };

    auto game = FreshGame(to.path());
    game->scene().main->EarnGold(5000.0);
    game->Frames(2);
    LanguageMng& lang = *game->scene().language;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so a changed key is reported under the case that changed it.
        // Comparing whole maps also catches keys added or removed.
        const KeySet before = game->prefs().Entries();
        game->engine().device.SetClipboard(c.text);
        test::Press(*game, "Canvas/Options/Panel/Import");
        EXPECT_EQ(game->engine().Find("Canvas/Options")->GetComponent<SaveText>()->LastRefusal(), c.refusal);
        EXPECT_FALSE(Shown(*game, "Canvas/Options/ImportConfirm"));
        ASSERT_TRUE(Shown(*game, "Canvas/Options/SaveTextNotice"));
        EXPECT_EQ(Notice(*game), lang.GetText(c.textId));
        EXPECT_EQ(game->prefs().Entries(), before);
        // Closed before the next case; a notice left up would satisfy that case's Shown check
        // without a new one.
        test::Press(*game, "Canvas/Options/SaveTextNotice/Close");
    }
}

TEST(SaveText, TheConfirmationsNoLeavesTheGameAsItWas) {
    TempDir from, to;
    test::PlayedGame(from.path());
    const std::string text = ExportedFrom(from.path());
    auto game = FreshGame(to.path());
    game->Frames(2);
    // Taken before Import is pressed, so a key written by merely raising the question would fail
    // the test too.
    const KeySet before = game->prefs().Entries();
    game->engine().device.SetClipboard(text);
    test::Press(*game, "Canvas/Options/Panel/Import");
    ASSERT_TRUE(Shown(*game, "Canvas/Options/ImportConfirm"));
    test::Press(*game, "Canvas/Options/ImportConfirm/No");
    EXPECT_FALSE(Shown(*game, "Canvas/Options/ImportConfirm"));
    EXPECT_FALSE(Shown(*game, "Canvas/Options/SaveTextNotice"));
    EXPECT_TRUE(Shown(*game, "Canvas/Options/Panel"));
    // An accepted import is given frames before its load is checked, so the refusal gets some as
    // well: a load that started late would show in the keys.
    game->Frames(2);
    EXPECT_EQ(game->prefs().Entries(), before);
    EXPECT_NE(game->prefs().GetInt("diamond"), 42);  // the exported game's
}

}  // namespace
}  // namespace idlefront
