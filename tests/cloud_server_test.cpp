// The cloud save against a real WebDAV server (lighttpd on 127.0.0.1, started by each test):
// a save from one data folder loads into a fresh one, refused records leave the save as it was,
// two folders saving in turn keep the longer game and say so, a wrong password, a server gone,
// a server that never answers and a full one end with their status and touch nothing, the
// password is kept only where it belongs, and the picker and the online achievements show what
// the server holds.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/script.h"
#include "cloud_rules.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "persistence/cloud_record.h"
#include "persistence/cloud_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "platform/webdav.h"
#include "run_game.h"
#include "test_support.h"
#include "webdav_server.h"

namespace idlefront {
namespace {

using test::TempDir;
using test::WebDavServer;
using KeySet = std::map<std::string, PrefsStore::Value, std::less<>>;

constexpr const char* kCloudEntry = "Canvas/Options/Panel/Cloud";

std::unique_ptr<Game> GameWith(const std::filesystem::path& dir, const CloudAccount& account,
                               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = test::SourceContent();
    c.clockStart = test::kTestClockStart;
    c.seed = 7;
    c.locale = "en_US.UTF-8";
    c.cloud = account;
    c.cloudTimeouts = {.timeout = timeout, .connectTimeout = timeout};
    return std::make_unique<Game>(c);
}

CloudAccount Account(const WebDavServer& server, const std::string& password = WebDavServer::kPassword) {
    return {.url = server.Url(), .user = WebDavServer::kUser, .password = password};
}


// Frames, as the game plays them, until the cloud has its answers (the network is real time).
void WaitCloud(Game& game) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        game.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (game.scene().cloud->Working() && std::chrono::steady_clock::now() < giveUp);
    ASSERT_FALSE(game.scene().cloud->Working());
}

void OpenCloud(Game& game) {
    test::Press(game, "Canvas/TopBar/Options");
    test::Press(game, kCloudEntry);
    ASSERT_TRUE(game.engine().Find("Canvas/Cloud")->IsShown());
}

std::string TextAt(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->text ? n->text->content : std::string();
}

bool Shown(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->IsShown();
}

// Presses a panel's button and waits for the cloud; the overlay ends showing its close button.
void CloudPress(Game& game, const std::string& button) {
    test::Press(game, "Canvas/Cloud/" + button);
    EXPECT_TRUE(Shown(game, "Canvas/Cloud/Busy"));
    WaitCloud(game);
    game.Frames(2);
    EXPECT_TRUE(Shown(game, "Canvas/Cloud/Busy/Close"));
}

std::string Status(Game& game) { return TextAt(game, "Canvas/Cloud/Busy/Status"); }

// The save without what the play itself moves from frame to frame: the frame tick's keys, the
// soldiers the barracks train and the training line that counts them.
KeySet Lasting(const PrefsStore& p) {
    KeySet out = p.Entries();
    std::erase_if(out, [](const auto& kv) {
        const std::string& n = kv.first;
        // What the play itself moves meanwhile: the clock, the purse, the army and its figures.
        return n == "timeNow" || n == "gold" || n == "medal" || n == "diamond" || n.starts_with("soldierPop") ||
               n == "achieveTraining" || n.starts_with("stat");
    });
    return out;
}

std::string ReadAll(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A saved game put on the server's disk as another machine would have written it.
void PutOnServer(const WebDavServer& server, const std::string& name, const std::string& record, double playTime = 5) {
    std::filesystem::create_directories(server.Folder());
    CloudGame g;
    g.playTime = playTime;
    g.written = 1700000000;
    g.machine = "old-phone";
    g.data = record;
    std::ofstream(server.Folder() / name, std::ios::binary) << WriteCloudFile(g);
}

TEST(CloudServer, ASaveFromOneFolderLoadsIntoAFreshOneWithTheTimersNowAndTheBuffsOff) {
    WebDavServer server;
    TempDir from, to;
    test::PlayedGame(from.path());
    KeySet saved;
    {
        auto game = GameWith(from.path(), Account(server));
        WaitCloud(*game);  // the sign-in at start
        ASSERT_TRUE(game->scene().cloud->Authenticated());
        OpenCloud(*game);
        EXPECT_EQ(TextAt(*game, "Canvas/Cloud/SignedIn"), "Signed in as player");
        EXPECT_EQ(TextAt(*game, "Canvas/Cloud/SignIn/Label"), "Sign out");
        CloudPress(*game, "Save");
        EXPECT_EQ(Status(*game), "Save Success");
        ASSERT_TRUE(std::filesystem::exists(server.Folder() / "GameData"));
        ASSERT_TRUE(game->prefs().Flush());
        saved = game->prefs().Entries();
        test::Press(*game, "Canvas/Cloud/Busy/Close");
        EXPECT_FALSE(Shown(*game, "Canvas/Cloud/Busy"));
    }
    // The file holds its header and the record, nothing of the account.
    const std::string file = ReadAll(server.Folder() / "GameData");
    const std::optional<CloudGame> read = ReadCloudFile(file);
    ASSERT_TRUE(read);
    EXPECT_GT(read->playTime, 0.0);
    EXPECT_EQ(cloud_record::Split(read->data).size(), 1217u);
    EXPECT_EQ(file.find(WebDavServer::kPassword), std::string::npos);

    auto game = GameWith(to.path(), Account(server));
    game->Frames(3);
    test::SkipTheOpening(*game);
    WaitCloud(*game);
    OpenCloud(*game);
    CloudPress(*game, "Load");
    EXPECT_EQ(Status(*game), "Load Success");
    game->Frames(3);
    ASSERT_TRUE(game->scene().slr->Loaded());
    const PrefsStore& p = game->prefs();
    const double now = game->engine().clock().Now();
    TempDir copyDir;
    PrefsStore copy(copyDir.path());
    for (const auto& [name, value] : saved) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) copy.SetInt(name, *i);
        if (const auto* f = std::get_if<float>(&value)) copy.SetFloat(name, *f);
        if (const auto* t = std::get_if<std::string>(&value)) copy.SetString(name, *t);
    }
    test::ExpectLoadedByTheCloudRules(p, copy, now);
    EXPECT_EQ(keys::medal.Text(p), "7.25");
    // No welcome back: the record's clock is the present.
    EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/LoginReward"));
    // The game played on is the loaded one, with its time.
    EXPECT_GE(game->scene().cloud->PlayTime(), read->playTime);
    EXPECT_LT(game->scene().cloud->PlayTime(), read->playTime + 1.0);
}

TEST(CloudServer, RecordsOfEachLengthLoadOrAreRefusedAndTheRefusedLeaveTheSave) {
    WebDavServer server;
    TempDir dir;
    test::PlayedGame(dir.path());
    auto game = GameWith(dir.path(), Account(server));
    WaitCloud(*game);
    ASSERT_TRUE(game->scene().cloud->Authenticated());
    const std::string current = game->scene().slr->CloudSave();
    std::vector<std::string> tokens;
    for (std::string_view t : cloud_record::Split(current)) tokens.emplace_back(t);
    auto join = [](const std::vector<std::string>& t) {
        std::string s;
        for (const std::string& x : t) s += (s.empty() ? "" : " ") + x;
        return s;
    };
    struct Case {
        const char* what;
        std::string record;
        const char* status;
        int season2;  // after the record is written, before the load's migration; -1: refused
    };
    // The older record of the same game: each of its keys' tokens where the older layout had it.
    std::vector<std::string> older;
    for (const cloud_record::Token& t : cloud_record::Older())
        for (std::size_t i = 0; i < cloud_record::Current().size(); ++i)
            if (cloud_record::Current()[i].entry.info == t.entry.info &&
                cloud_record::Current()[i].entry.index == t.entry.index)
                older.push_back(tokens[i]);
    ASSERT_EQ(older.size(), 643u);
    older[639] = "9";  // the medals of an older record are whole
    std::vector<std::string> longer = tokens;
    longer.resize(1300, "5");
    std::vector<std::string> bad = tokens;
    bad[300] = "1x";
    const std::vector<Case> cases = {
        {"1216 tokens", join(std::vector<std::string>(tokens.begin(), tokens.end() - 1)), "Load Fail", -1},
        {"a bad token", join(bad), "Load Fail", -1},
        {"643 tokens", join(older), "Load Success", 0},
        {"1300 tokens", join(longer), "Load Success", 1},
    };
    OpenCloud(*game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutOnServer(server, "GameData", c.record);
        ASSERT_TRUE(game->prefs().Flush());
        const KeySet before = Lasting(game->prefs());
        CloudPress(*game, "Load");
        EXPECT_EQ(Status(*game), c.status);
        if (c.season2 < 0) {
            EXPECT_EQ(Lasting(game->prefs()), before);
        }
        game->Frames(3);
        EXPECT_TRUE(game->scene().slr->Loaded());
        test::Press(*game, "Canvas/Cloud/Busy/Close");
    }
    // The older record's medals came as a whole number and the load made them text again.
    EXPECT_EQ(game->prefs().GetInt("season2"), 1);
}

TEST(CloudServer, TwoFoldersSavingInTurnKeepTheLongerGameAndTellTheOther) {
    WebDavServer server;
    TempDir a, b;
    test::PlayedGame(a.path());
    test::PlayedGame(b.path());
    auto save = [&](const std::filesystem::path& dir, int frames) {
        auto game = GameWith(dir, Account(server));
        WaitCloud(*game);
        game->Frames(frames);
        OpenCloud(*game);
        CloudPress(*game, "Save");
        std::pair<std::string, std::string> told{Status(*game), TextAt(*game, "Canvas/Cloud/Busy/Detail")};
        game->engine().Quit();
        return told;
    };
    // A plays ten minutes and saves first.
    EXPECT_EQ(save(a.path(), 36000).first, "Save Success");
    const std::string first = ReadAll(server.Folder() / "GameData");
    // B has played a minute: it loses the conflict, is told, and A's game stays.
    const auto [status, detail] = save(b.path(), 3600);
    EXPECT_EQ(status, "Save Fail");
    EXPECT_NE(detail.find("played longer"), std::string::npos) << detail;
    EXPECT_EQ(ReadAll(server.Folder() / "GameData"), first);
    // B plays on past A and saves again: its game is kept now, and it hears so.
    const auto [status2, detail2] = save(b.path(), 60000);
    EXPECT_EQ(status2, "Save Success");
    EXPECT_NE(detail2.find("This game was kept"), std::string::npos) << detail2;
    const std::optional<CloudGame> kept = ReadCloudFile(ReadAll(server.Folder() / "GameData"));
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->playTime, 1000.0);
    // A, a version behind and shorter, is refused and told; B's game stays.
    const std::string second = ReadAll(server.Folder() / "GameData");
    EXPECT_EQ(save(a.path(), 60).first, "Save Fail");
    EXPECT_EQ(ReadAll(server.Folder() / "GameData"), second);
}

TEST(CloudServer, AWrongPasswordFailsTheSignInQuietlyAndASaveWithLoginFail) {
    WebDavServer server;
    TempDir dir;
    test::PlayedGame(dir.path());
    auto game = GameWith(dir.path(), Account(server, "not-the-password"));
    WaitCloud(*game);
    EXPECT_FALSE(game->scene().cloud->Authenticated());
    // Outside a save or a load, nothing is shown.
    EXPECT_FALSE(Shown(*game, "Canvas/Cloud"));
    ASSERT_TRUE(game->prefs().Flush());
    const KeySet before = Lasting(game->prefs());
    OpenCloud(*game);
    EXPECT_EQ(TextAt(*game, "Canvas/Cloud/SignedIn"), "Not signed in");
    CloudPress(*game, "Save");
    EXPECT_EQ(Status(*game), "Login Fail");
    EXPECT_EQ(TextAt(*game, "Canvas/Cloud/Busy/Detail"), "The server refused the user or the password.");
    test::Press(*game, "Canvas/Cloud/Busy/Close");
    CloudPress(*game, "Load");
    EXPECT_EQ(Status(*game), "Login Fail");
    EXPECT_EQ(Lasting(game->prefs()), before);
    EXPECT_FALSE(std::filesystem::exists(server.Folder() / "GameData"));
}

TEST(CloudServer, AServerGoneSilentOrFullEndsTheSaveAndTouchesNothing) {
    struct Case {
        const char* what;
        std::size_t room;  // of the server's disk; 0: no limit
        bool stop;         // the server goes away after the sign-in
        const char* status;
    };
    for (const Case& c : {Case{"gone", 0, true, "Save Fail!!!"}, Case{"full", 40 * 1024, false, "Save Fail"}}) {
        SCOPED_TRACE(c.what);
        WebDavServer server(c.room);
        TempDir dir;
        test::PlayedGame(dir.path());
        auto game = GameWith(dir.path(), Account(server));
        WaitCloud(*game);
        ASSERT_TRUE(game->scene().cloud->Authenticated());
        OpenCloud(*game);
        if (c.room > 0) {
            // The disk fills up with another program's file.
            std::ofstream filler(server.Folder() / "filler", std::ios::binary);
            const std::string block(1024, 'x');
            for (std::size_t i = 0; i + 2 < c.room / 1024 && filler; ++i) filler << block;
        }
        if (c.stop) server.Stop();
        ASSERT_TRUE(game->prefs().Flush());
        const KeySet before = Lasting(game->prefs());
        CloudPress(*game, "Save");
        EXPECT_EQ(Status(*game), c.status);
        EXPECT_EQ(Lasting(game->prefs()), before);
        if (c.stop) server.Start();
        EXPECT_FALSE(std::filesystem::exists(server.Folder() / "GameData"));
        game->engine().Quit();
    }
}

TEST(CloudServer, AServerThatNeverAnswersTimesOut) {
    test::SilentServer silent;
    TempDir dir;
    test::PlayedGame(dir.path());
    auto game =
        GameWith(dir.path(), {.url = silent.Url(), .user = "player", .password = "pw"}, std::chrono::milliseconds(300));
    WaitCloud(*game);
    EXPECT_FALSE(game->scene().cloud->Authenticated());
    OpenCloud(*game);
    CloudPress(*game, "Load");
    EXPECT_EQ(Status(*game), "Login Fail");
    EXPECT_EQ(TextAt(*game, "Canvas/Cloud/Busy/Detail"), "The server did not answer in time.");
    EXPECT_TRUE(game->scene().main->IsRoutineRunning("DisplayAutoGold"));
}

TEST(CloudServer, ThePasswordIsKeptOnlyInItsOwnFileAndNeverLoggedOrShown) {
    WebDavServer server;
    TempDir dir;
    test::PlayedGame(dir.path());
    std::string screens;
    {
        auto game = GameWith(dir.path(), {});
        game->Frames(2);
        std::ostringstream out;
        ScriptHost host;
        host.engine = &game->engine();
        host.scene = &game->scene();
        host.runFrame = [&] { game->Frame(); };
        ScriptRunner runner(host, out);
        std::istringstream script("cloud-server " + server.Url() + " player " + server.PasswordFile().string() +
                                  "\nclick Canvas/TopBar/Options\nclick " + kCloudEntry +
                                  "\nframes 2\nclick Canvas/Cloud/SignIn\ncloud-wait\nclick Canvas/Cloud/Save\n"
                                  "cloud-wait\ntree Canvas\n");
        ASSERT_TRUE(runner.Run(script));
        screens = out.str();
        EXPECT_TRUE(game->scene().cloud->Authenticated());
        EXPECT_EQ(Status(*game), "Save Success");
        EXPECT_EQ(TextAt(*game, "Canvas/Cloud/Password/Value"), "********");
        for (const std::string& line : game->log().Lines())
            EXPECT_EQ(line.find(WebDavServer::kPassword), std::string::npos) << line;
        game->engine().Quit();
    }
    EXPECT_EQ(screens.find(WebDavServer::kPassword), std::string::npos);
    EXPECT_NE(screens.find("Canvas/Cloud"), std::string::npos);
    int holding = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!f.is_regular_file()) continue;
        if (ReadAll(f.path()).find(WebDavServer::kPassword) == std::string::npos) continue;
        ++holding;
        EXPECT_EQ(f.path().filename(), "cloud-password");
        struct stat st {};
        ASSERT_EQ(::stat(f.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(holding, 1);
    // The next start signs in with the kept password.
    auto again = GameWith(dir.path(), {});
    WaitCloud(*again);
    EXPECT_TRUE(again->scene().cloud->Authenticated());
}

TEST(CloudServer, APlayerTypesTheAccountIntoThePanelAndSignsIn) {
    WebDavServer server;
    TempDir dir;
    test::PlayedGame(dir.path());
    auto game = GameWith(dir.path(), {});
    game->Frames(2);
    std::ostringstream out;
    ScriptHost host;
    host.engine = &game->engine();
    host.scene = &game->scene();
    host.runFrame = [&] { game->Frame(); };
    ScriptRunner runner(host, out);
    std::istringstream script(std::string("click Canvas/TopBar/Options\nclick ") + kCloudEntry +
                              "\nclick Canvas/Cloud/Server\ntype " + server.Url() +
                              "x\nerase 1\n"
                              "click Canvas/Cloud/User\ntype player\nclick Canvas/Cloud/Password\ntype " +
                              WebDavServer::kPassword +
                              "\nprint Canvas/Cloud/Password/Value\n"
                              "print Canvas/Cloud/Server/Value\nclick Canvas/Cloud/SignIn\ncloud-wait\n"
                              "print Canvas/Cloud/SignedIn\nprint Canvas/Cloud/Password/Value\ntree Canvas/Cloud\n");
    ASSERT_TRUE(runner.Run(script));
    std::istringstream lines(out.str());
    std::string stars, address, who, kept;
    std::getline(lines, stars);
    std::getline(lines, address);
    std::getline(lines, who);
    std::getline(lines, kept);
    EXPECT_EQ(stars, std::string(std::string(WebDavServer::kPassword).size(), '*') + "|");
    EXPECT_EQ(address, server.Url());
    EXPECT_EQ(who, "Signed in as player");
    EXPECT_EQ(kept, "********");
    EXPECT_EQ(out.str().find(WebDavServer::kPassword), std::string::npos);
    EXPECT_TRUE(game->scene().cloud->Authenticated());
    EXPECT_EQ(game->scene().cloud->account.url, server.Url());
    EXPECT_FALSE(game->engine().input.textEntry);
    // Pressed while signed in, the button signs out.
    test::Press(*game, "Canvas/Cloud/SignIn");
    WaitCloud(*game);
    EXPECT_FALSE(game->scene().cloud->Authenticated());
    EXPECT_EQ(TextAt(*game, "Canvas/Cloud/SignedIn"), "Not signed in");
    EXPECT_EQ(TextAt(*game, "Canvas/Cloud/SignIn/Label"), "Sign in");
    // Signed in again, a Save pressed while the sign-in still holds the panel says so and starts
    // nothing; then the account typed in saves.
    test::Press(*game, "Canvas/Cloud/SignIn");
    ASSERT_TRUE(game->scene().cloud->Working());
    test::Press(*game, "Canvas/Cloud/Save");
    EXPECT_EQ(TextAt(*game, "Canvas/Answers/Toast/Text"), "The server is still answering, one moment...");
    EXPECT_FALSE(Shown(*game, "Canvas/Cloud/Busy"));
    WaitCloud(*game);
    EXPECT_TRUE(game->scene().cloud->Authenticated());
    CloudPress(*game, "Save");
    EXPECT_TRUE(std::filesystem::exists(server.Folder() / "GameData")) << Status(*game);
}

TEST(CloudServer, ThePickerShowsTheSavedGamesNewestFirstAndLoadsTheChoice) {
    WebDavServer server;
    TempDir dir;
    test::PlayedGame(dir.path());
    const std::string record = [&] {
        auto game = GameWith(dir.path(), {});
        game->Frames(2);
        const std::string r = game->scene().slr->CloudSave();
        game->engine().Quit();
        return r;
    }();
    for (int i = 0; i < 7; ++i) {
        PutOnServer(server, "Old" + std::to_string(i), record, 60.0 * (i + 1));
        std::filesystem::last_write_time(server.Folder() / ("Old" + std::to_string(i)),
                                         std::filesystem::file_time_type::clock::now());
    }
    std::ofstream(server.Folder() / "notes.txt") << "not a saved game";
    auto game = GameWith(dir.path(), Account(server));
    WaitCloud(*game);
    OpenCloud(*game);
    test::Press(*game, "Canvas/Cloud/Select");
    WaitCloud(*game);
    game->Frames(2);
    ASSERT_TRUE(Shown(*game, "Canvas/Cloud/Picker"));
    EXPECT_EQ(TextAt(*game, "Canvas/Cloud/Picker/Title"), "Select saved game");
    int rows = 0;
    for (int i = 0; i < 6; ++i)
        if (Shown(*game, "Canvas/Cloud/Picker/Game" + std::to_string(i))) ++rows;
    EXPECT_EQ(rows, 5);
    EXPECT_NE(TextAt(*game, "Canvas/Cloud/Picker/Game0/PlayTime").find("Played 0:"), std::string::npos);
    // A new saved game is this game saved under a new name; none is ever deleted.
    test::Press(*game, "Canvas/Cloud/Picker/New");
    WaitCloud(*game);
    EXPECT_EQ(Status(*game), "Save Success");
    EXPECT_EQ(game->scene().cloud->GameName(), "GameData2");
    EXPECT_TRUE(std::filesystem::exists(server.Folder() / "GameData2"));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(std::filesystem::exists(server.Folder() / ("Old" + std::to_string(i))));
    test::Press(*game, "Canvas/Cloud/Busy/Close");
    test::Press(*game, "Canvas/Cloud/Select");
    WaitCloud(*game);
    game->Frames(2);
    EXPECT_EQ(TextAt(*game, "Canvas/Cloud/Picker/Game0/Name"), "GameData2");
    test::Press(*game, "Canvas/Cloud/Picker/Game1");
    WaitCloud(*game);
    EXPECT_EQ(Status(*game), "Load Success");
    EXPECT_NE(game->scene().cloud->GameName(), "GameData2");
}

TEST(CloudServer, TheOnlineAchievementsShowWhatAnotherFolderReported) {
    WebDavServer server;
    TempDir a, b;
    test::PlayedGame(a.path());
    {
        auto game = GameWith(a.path(), Account(server));
        WaitCloud(*game);
        OpenCloud(*game);
        CloudPress(*game, "Save");
        WaitCloud(*game);
        game->engine().Quit();
    }
    ASSERT_TRUE(std::filesystem::exists(server.Folder() / "achievements.json"));
    auto game = GameWith(b.path(), Account(server));
    game->Frames(2);
    test::SkipTheOpening(*game);
    WaitCloud(*game);
    test::Press(*game, "Canvas/BottomPanel/Tabs/Achievements");
    test::Press(*game, "Canvas/Achievements/Online");
    WaitCloud(*game);
    game->Frames(2);
    EXPECT_NE(TextAt(*game, "Canvas/AchievementsOnline/Status").find("Progress saved on"), std::string::npos);
    // The training line stood at its second step on the other folder.
    EXPECT_EQ(TextAt(*game, "Canvas/AchievementsOnline/Line2/Progress"), "2 / 8");
}

// The program, headless, as the command line and a script drive it: a save from one data folder,
// a load into a fresh one; an address that is not secure stops the start.
TEST(CloudProgram, TheCommandLineAccountSavesHereAndLoadsThere) {
    WebDavServer server;
    TempDir scratch, a, b;
    test::PlayedGame(a.path());
    const std::vector<std::string> account = {"--cloud-url",           server.Url(),
                                              "--cloud-user",          WebDavServer::kUser,
                                              "--cloud-password-file", server.PasswordFile().string()};
    auto run = [&](const TempDir& dir, const std::string& first, const std::string& button) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir.path().string()};
        args.insert(args.end(), account.begin(), account.end());
        return test::RunGame(scratch, args,
                             "frames 3\n" + first + "cloud-wait\nclick Canvas/TopBar/Options\nclick " + kCloudEntry +
                                 "\nclick Canvas/Cloud/" + button +
                                 "\ncloud-wait\nprint Canvas/Cloud/Busy/Status\nkey barrackItemCount0\nquit\n");
    };
    // The played game opens with its welcome back, the fresh one with its story and tutorial.
    const test::Result saved = run(a, "click Canvas/ETCCanvas/LoginReward/Close\n", "Save");
    ASSERT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(saved.out, "Save Success\n7\n");
    const test::Result loaded = run(b, "click Canvas/Story/Bubble/Skip\nclick Canvas/Tutorial/Speech/Skip\n", "Load");
    ASSERT_EQ(loaded.code, 0) << loaded.err;
    EXPECT_EQ(loaded.out, "Load Success\n7\n");
    EXPECT_EQ(loaded.err.find(WebDavServer::kPassword), std::string::npos);

    const test::Result refused = test::RunGame(
        scratch, {"--headless", "--data-dir", b.path().string(), "--cloud-url", "http://example.org/dav/"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("https://"), std::string::npos) << refused.err;
}

TEST(CloudClient, OnlySecureAddressesOrThisMachineAreTaken) {
    EXPECT_FALSE(RefusedAddress("https://cloud.example.org/remote.php/dav/files/me/idlefront/"));
    EXPECT_FALSE(RefusedAddress("http://127.0.0.1:8080/idlefront/"));
    EXPECT_FALSE(RefusedAddress("http://localhost/idlefront/"));
    EXPECT_TRUE(RefusedAddress("http://cloud.example.org/idlefront/"));
    EXPECT_TRUE(RefusedAddress("ftp://127.0.0.1/idlefront/"));
    EXPECT_TRUE(RefusedAddress("https://me:secret@cloud.example.org/"));
    EXPECT_TRUE(RefusedAddress("not an address"));
}

}  // namespace
}  // namespace idlefront
