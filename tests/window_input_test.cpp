// The game in a real window on a virtual display, driven by real input: the mouse and the
// keyboard of the X server (xdotool), not the script's presses. A new player skips the opening,
// buys the first barracks level, taps the base with Space, types a cloud account into the
// panel (digits and spaces among the letters), signs in to a real WebDAV server, saves there
// and quits through the quit dialog; the save, the cloud file and the server hold what was done.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/save_keys.h"
#include "desktop_support.h"
#include "platform/prefs_store.h"
#include "run_game.h"
#include "temp_dir.h"
#include "webdav_server.h"

namespace idlefront {
namespace {

namespace fs = std::filesystem;
using test::Child;
using test::Eventually;
using test::TempDir;
using test::Tool;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// Where each screen object of `paths` stands (in the 540 x 960 picture) at the moment the script
// prints it: the same layout the window draws, read from a headless game on a save of its own.
std::map<std::string, Box> BoxesOf(const std::string& script) {
    TempDir scratch;
    const fs::path file = scratch.path() / "script.txt";
    std::ofstream(file) << script;
    const test::Result run =
        test::RunGame(scratch, {"--headless", "--data-dir", (scratch.path() / "save").string(), "--script", file.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    std::map<std::string, Box> boxes;
    const std::regex line(R"(^(\S+) .*box=(-?\d+),(-?\d+),(\d+),(\d+))");
    std::istringstream lines(run.out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line) && !boxes.contains(m[1].str()))
            boxes[m[1].str()] = {std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])};
    }
    return boxes;
}

class Desktop {
public:
    explicit Desktop(const fs::path& dir) : dir_(dir) {
        const std::string xvfb = Tool("Xvfb");
        xdotool_ = Tool("xdotool");
        if (xvfb.empty() || xdotool_.empty()) throw std::runtime_error("Xvfb or xdotool is missing (apt-get install xvfb xdotool)");
        // The server picks a free display itself and writes its number out.
        x_ = std::make_unique<Child>(std::vector<std::string>{xvfb, "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                                                              "700x1100x24"},
                                     test::Env{}, dir / "xvfb.txt");
        // Its warnings share the file: the number is the line of digits alone.
        const std::regex number(R"((?:^|\n)(\d+)\n)");
        std::smatch m;
        std::string said;
        if (!Eventually([&] {
                said = test::Slurp(dir / "xvfb.txt");
                return std::regex_search(said, m, number);
            }, 15.0))
            throw std::runtime_error("Xvfb did not start: " + said);
        display_ = ":" + m[1].str();
    }
    const std::string& display() const { return display_; }

    // Runs xdotool with these arguments; its output.
    std::string Do(const std::vector<std::string>& args) {
        std::vector<std::string> argv{xdotool_};
        argv.insert(argv.end(), args.begin(), args.end());
        Child run(argv, {{"DISPLAY", display_}}, dir_ / "xdotool.txt");
        EXPECT_EQ(run.Wait(20.0), 0) << test::Slurp(dir_ / "xdotool.txt");
        return test::Slurp(dir_ / "xdotool.txt");
    }

private:
    fs::path dir_;
    std::string xdotool_, display_;
    std::unique_ptr<Child> x_;
};

TEST(WindowInput, APlayerWithAMouseAndAKeyboardBuysTapsSignsInSavesToTheCloudAndQuits) {
    TempDir dir;
    const std::string password = "app pw 7 19";  // spaces and digits: text, never shortcuts
    test::WebDavServer server(0, password);
    const fs::path save = dir.path() / "save";

    const std::string opening = "frames 3\ntree Canvas/Story/Bubble/Skip\nclick Canvas/Story/Bubble/Skip\n"
                                "tree Canvas/Tutorial/Speech/Skip\nclick Canvas/Tutorial/Speech/Skip\nframes 2\n";
    const std::string lists = "Canvas/BottomPanel/Lists/Production/Content/";
    std::map<std::string, Box> at = BoxesOf(
        opening + "tree " + lists + "BarrackItem0/Buy\ntree Canvas/TopBar/Options\nclick Canvas/TopBar/Options\nframes 2\n"
        "tree Canvas/Options/Panel/Cloud\ntree Canvas/Options/Panel/Close\nclick Canvas/Options/Panel/Cloud\nframes 2\n"
        "tree Canvas/Cloud\nclick Canvas/Cloud/Save\ncloud-wait\nframes 2\ntree Canvas/Cloud/Busy/Close\n"
        "click Canvas/Cloud/Busy/Close\nclick Canvas/Cloud/Close\nclick Canvas/Options/Panel/Close\nback\nframes 2\n"
        "tree Canvas/ETCCanvas/Quit/Confirm\n");
    for (const char* p : {"Canvas/Story/Bubble/Skip", "Canvas/Cloud/Server", "Canvas/Cloud/SignIn",
                          "Canvas/Cloud/Busy/Close", "Canvas/ETCCanvas/Quit/Confirm"})
        ASSERT_TRUE(at.contains(p)) << p;

    Desktop desk(dir.path());
    Child game({IDLEFRONT_BINARY, "--data-dir", save.string(), "--lang", "en"},
               {{"DISPLAY", desk.display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"},
                {"LSAN_OPTIONS", "detect_leaks=0"}},
               dir.path() / "game.txt");
    const std::string found = desk.Do({"search", "--sync", "--name", "Idle Front"});
    ASSERT_FALSE(found.empty()) << test::Slurp(dir.path() / "game.txt");
    const std::string window = found.substr(0, found.find('\n'));
    std::string geometry = desk.Do({"getwindowgeometry", "--shell", window});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(geometry, m, std::regex(R"(WIDTH=(\d+)\s+HEIGHT=(\d+))"))) << geometry;
    const double width = std::stod(m[1]), height = std::stod(m[2]);
    // The picture of the boxes is the canvas at 540 x 960; the window shows it whole, centred.
    const double scale = std::min(width / 540.0, height / 960.0);
    const double left = (width - 540.0 * scale) / 2, top = (height - 960.0 * scale) / 2;
    const auto click = [&](const std::string& path) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(at.contains(path));
        const Box& b = at[path];
        desk.Do({"mousemove", "--window", window, std::to_string(std::lround(left + (b.x + b.w / 2) * scale)),
                 std::to_string(std::lround(top + (b.y + b.h / 2) * scale)), "click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(600));  // a few frames of the window
    };
    const auto type = [&](const std::string& text) {
        desk.Do({"type", "--delay", "30", text});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    // The window draws its first frames after it is mapped.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    click("Canvas/Story/Bubble/Skip");
    click("Canvas/Tutorial/Speech/Skip");
    click(lists + "BarrackItem0/Buy");
    for (int i = 0; i < 6; ++i) desk.Do({"key", "space"});
    click("Canvas/TopBar/Options");
    click("Canvas/Options/Panel/Cloud");
    click("Canvas/Cloud/Server");
    type(server.Url() + "x");
    desk.Do({"key", "BackSpace"});  // erases in the field; it is not the back key there
    click("Canvas/Cloud/User");
    type(test::WebDavServer::kUser);
    click("Canvas/Cloud/Password");
    type(password);
    click("Canvas/Cloud/SignIn");
    ASSERT_TRUE(Eventually([&] { return test::Slurp(dir.path() / "game.txt").find("Cloud: signed in as player") !=
                                        std::string::npos; }, 20.0))
        << test::Slurp(dir.path() / "game.txt");
    // The sign-in holds the panel a second more after its answer (a press meanwhile only says
    // so): pressed again, as a player would, until the save is on the server.
    bool saved = false;
    for (int press = 0; press < 10 && !saved; ++press) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        click("Canvas/Cloud/Save");
        saved = Eventually([&] { return fs::exists(server.Folder() / "GameData"); }, 3.0);
    }
    EXPECT_TRUE(saved) << test::Slurp(dir.path() / "game.txt");
    click("Canvas/Cloud/Busy/Close");
    click("Canvas/Cloud/Close");
    click("Canvas/Options/Panel/Close");
    desk.Do({"key", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    click("Canvas/ETCCanvas/Quit/Confirm");
    ASSERT_EQ(game.Wait(30.0), 0) << test::Slurp(dir.path() / "game.txt");

    PrefsStore stored(save);
    EXPECT_EQ(keys::barrackItemCount.Get(stored, 0), 1);
    EXPECT_GE(keys::statTotal.Get(stored, 1), 6) << "every Space a tap on the base";
    const std::string cloud = test::Slurp(save / "cloud.json");
    EXPECT_NE(cloud.find(server.Url()), std::string::npos) << cloud;
    EXPECT_EQ(cloud.find(server.Url() + "x"), std::string::npos) << cloud;
    // The password typed is kept in its own file only, never in the save, the cloud file or the log.
    for (const auto& entry : fs::recursive_directory_iterator(save)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = test::Slurp(entry.path());
        if (text.find(password) == std::string::npos) continue;
        EXPECT_EQ(fs::status(entry.path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << entry.path();
        EXPECT_EQ(entry.path().extension(), "") << entry.path();
    }
    EXPECT_EQ(test::Slurp(dir.path() / "game.txt").find(password), std::string::npos);
}

}  // namespace
}  // namespace idlefront
