// The program as a player or a script runs it: options, scripts, the save lock, screenshots.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_game.h"
#include "test_support.h"

namespace idlefront {
namespace {

using test::TempDir;
using test::Result;
using test::RunGame;
using test::Slurp;
using namespace std::string_literals;

// Calls in one test share the file name script.txt, and opening the stream truncates it, so a new
// script replaces the last one. A run that still needs the old script must have ended before the
// next call.
std::filesystem::path WriteScript(const TempDir& d, const std::string& body) {
    const auto p = d.path() / "script.txt";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // path can reach the game. The body is written by its length, so a NUL byte inside it lands in
    // the file too.
    std::ofstream(p) << body;
    return p;
}

// Nothing the game prints about bad input may carry a raw control byte to the terminal.
bool HasRawControlBytes(const std::string& s) {
    // The bytes are read as unsigned char because a signed 0x80 or above would be negative, pass
    // the < 0x20 test and flag ordinary UTF-8 text. A newline is let through; a tab, a carriage
    // return and an escape byte count as control bytes.
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
    return false;
}

TEST(CommandLine, HelpAndBadOptions) {
    TempDir d;
    Result help = RunGame(d, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test: 0 means the output begins with the name, npos that it does not.
    EXPECT_EQ(RunGame(d, {"--version"}).out.rfind("Idle Front ", 0), 0u);
    // Each message is a fragment looked for in standard error, not the full text. For the seed,
    // 18446744073709551615 is the largest unsigned 64-bit number, and the case ending in 616 is
    // one above it, so a parser that wrapped round to 0 would be caught.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate (try --help)"},
        {{"--seed", "x"}, "--seed needs a whole number from 0 to 18446744073709551615, not \"x\""},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"--seed=18446744073709551616"}, "from 0 to 18446744073709551615, not \"18446744073709551616\""},
        {{"--seed", "+5"}, "not \"+5\""},
        {{"--lang", "xx"}, "--lang needs one of ko, en, ja, zh, zh_TW, fr, es, ru, de, not \"xx\""},
        {{"--lang=pt_BR"}, "--lang needs one of ko, en, ja, zh, zh_TW, fr, es, ru, de, not \"pt_BR\""},
        {{"--lang"}, "--lang needs a value"},
        {{"--lang="}, "--lang needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--script", d.path().string()}, "is a folder; --script needs a file"},
        {{"--script", (d.path() / "missing.txt").string()}, "cannot read the script"},
        {{"--lang", "\x1b[2J"}, "not \"\\x1b[2J\""},
        {{"--\x1b[2J"}, "unknown option --\\x1b[2J"},
    };
    for (const auto& c : cases) {
        // The case's arguments go last on purpose. A bare --lang or --data-dir then ends the
        // command line and really has no value; placed first, it would be followed by --headless,
        // which could be taken for its value.
        std::vector<std::string> args = {"--headless", "--data-dir", (d.path() / "save").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The commands on standard input are valid, so exit code 2 has to come from the options.
        Result r = RunGame(d, args, "frames 1\n");
        EXPECT_EQ(r.code, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(HasRawControlBytes(r.err)) << r.err;
    }
}

TEST(CommandLine, OptionsTakeTheirValueEitherWayAndLanguageCodesInAnyCase) {
    TempDir d;
    // The script prints one translated title, which shows the language the run chose. It is
    // written once and shared by the cases.
    const auto script = WriteScript(d, "print Canvas/ETCCanvas/Quit/Title\n");
    // The cases cover both --name=value and --name value. Besides letter case, zh-tw shows that a
    // hyphen is accepted where the listed code zh_TW has an underscore.
    const struct {
        std::vector<std::string> args;
        const char* title;
    } cases[] = {
        {{"--lang=JA", "--script=" + script.string(), "--seed=4"}, "ゲームを終了しますか？"},
        {{"--lang", "zh-tw", "--script", script.string()}, "要離開遊戲嗎？"},
        {{"--lang=De", "--script", script.string()}, "Spiel beenden?"},
        {{"--lang=en", "--content-dir=" + test::SourceContent().string(), "--script", script.string()},
         "Quit the game?"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir=" + (d.path() / "save").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = RunGame(d, args);
        EXPECT_EQ(r.code, 0) << r.err;
        // The whole output is compared, so an extra line on standard output fails the test as well
        // as a wrong title.
        EXPECT_EQ(r.out, std::string(c.title) + "\n");
    }
}

TEST(CommandLine, ANotificationThatDoesNotParseIsReportedAndIgnored) {
    TempDir d;
    // The second field tells whether the warning is expected. [1, 2] is valid JSON but not an
    // object, so it is refused; an empty string is still a notification that was given and is
    // refused too, while an empty object passes.
    const struct {
        const char* notification;
        bool ignored;
    } cases[] = {{"{bad", true}, {"[1, 2]", true}, {"", true}, {"{\"reward\": 3}", false}, {"{}", false}};
    for (const auto& c : cases) {
        Result r = RunGame(d,
                           {"--headless", "--data-dir", (d.path() / "save").string(), "--notification", c.notification},
                           "frames 1\nkey diamond\n");
        EXPECT_EQ(r.code, 0) << c.notification << ": " << r.err;
        EXPECT_EQ(r.out, "0\n") << "the game ran on";
        // Both sides are booleans, so a warning printed for a good notification fails just as a
        // missing one does for a bad one.
        EXPECT_EQ(r.err.find("the notification is not a JSON object; it is ignored") != std::string::npos, c.ignored)
            << c.notification << ": " << r.err;
    }
}

TEST(CommandLine, HeadlessScriptReadsTheGameAndTheSave) {
    TempDir d;
    const auto data = d.path() / "save";
    const auto shot = d.path() / "main.png";
    // The first four queries print 0. Then back opens the quit dialog, and after one frame shown
    // prints 1. Clicking Confirm ends the game; the last line names no existing object and would
    // end the run with exit code 2 if it were reached, so the exit code 0 below proves the script
    // stopped there.
    const auto script = WriteScript(d, "frames 3\n"
                                       "print Canvas/TopBar/Gold/Value\n"
                                       "key gold\n"
                                       "key diamond\n"
                                       "shown Canvas/ETCCanvas\n"
                                       "back\n"
                                       "frames 1\n"
                                       "shown Canvas/ETCCanvas/Quit\n"
                                       "tree Canvas/ETCCanvas/Quit\n"
                                       "screenshot " + shot.string() + "\n"
                                       "dump\n"
                                       "click Canvas/ETCCanvas/Quit/Confirm\n"
                                       "print never/reached\n");
    Result r = RunGame(d, {"--headless", "--data-dir", data.string(), "--script", script.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream out(r.out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(out, l);) lines.push_back(l);
    // This must stop the test, not just record a failure, since the lines are indexed next. The
    // five queries give five lines, and tree and dump add more.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[2], "0");
    EXPECT_EQ(lines[3], "0");
    EXPECT_EQ(lines[4], "1");
    EXPECT_NE(r.out.find("Canvas/ETCCanvas/Quit/Confirm button enabled=1"), std::string::npos);
    // The line end in front ties the match to a whole line, so a longer key that merely ends in
    // gold cannot satisfy it.
    EXPECT_NE(r.out.find("\ngold=0\n"), std::string::npos);
    EXPECT_NE(r.out.find("\ntimeNow="), std::string::npos);
    // A real PNG of the canvas size.
    const std::string png = Slurp(shot);
    // A PNG has an 8-byte signature, then the 4-byte length and 4-byte type of its header chunk,
    // so the width is at bytes 16 to 19 and the height at 20 to 23. The size check keeps those
    // reads inside the string.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG numbers are stored with the high byte first. Each byte is made unsigned before the
    // shift, or one above 0x7f would be sign-extended and spoil the sum.
    auto be32 = [&png](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // The width 720 is stored as 00 00 02 D0: 2 * 256 + 208.
    EXPECT_EQ(be32(16), 720u);
    EXPECT_EQ(be32(20), 1280u);
}

TEST(CommandLine, BadScriptLinesStopWithExitCodeTwo) {
    TempDir d;
    const auto data = d.path() / "save";
    // The parent folder is never created, so writing there has to fail.
    const std::string noFolder = (d.path() / "no-such-folder" / "shot.png").string();
    // The frame limit is the wait limit at 60 frames a second: 365 * 86400 = 31536000 seconds,
    // times 60 is 1892160000. The longer numbers, 1e400 among them, overflow the usual number
    // types and must still give the limit message. Some literals are split after a hex escape
    // because the escape would otherwise swallow following letters such as the a of ames.
    const struct {
        // A std::string, not a char pointer, so that the case with a NUL byte keeps the text after
        // it; its literal carries the s suffix for the same reason.
        std::string script;
        std::string message;
    } cases[] = {
        {"frames 1\nexplode\n", "line 2: unknown command \"explode\""},
        {"print Canvas/Nowhere\n", "no screen object at Canvas/Nowhere"},
        {"click Canvas/TopBar/Gold/Value\n", "is not a button"},
        {"frames -3\n", "frames needs a whole number, not \"-3\""},
        {"frames\n", "frames needs an argument"},
        {"tap 100000000000\n", "tap takes at most 100 touches"},
        {"click Canvas/ETCCanvas/Quit/Confirm\n", "is not shown"},
        {"back\nframes 1\nclick Canvas/TopBar/Options\n",
         "line 3: Canvas/TopBar/Options is covered by Canvas/ETCCanvas/Backdrop"},
        // Extra words are a slip, not something to ignore.
        {"frames 10 20\n", "line 1: frames takes one argument; remove \"20\""},
        {"quit now\n", "line 1: quit takes no argument; remove \"now\""},
        {"key gold diamond\n", "key takes one argument; remove \"diamond\""},
        {"back twice over\n", "back takes no argument; remove \"twice over\""},
        {"dump all\n", "dump takes no argument"},
        // A year of play is the most a script can mean.
        {"frames 99999999999\n", "frames takes at most 1892160000 frames (a year of play)"},
        {"frames 99999999999999999999999\n", "frames takes at most 1892160000 frames (a year of play)"},
        {"wait 31536001\n", "wait takes at most 31536000 seconds (a year of play)"},
        {"wait 1e400\n", "wait takes at most 31536000 seconds (a year of play)"},
        {"wait soon\n", "wait needs a number of seconds, not \"soon\""},
        // Screenshots name the path the player gave.
        {"screenshot\n", "line 1: screenshot needs a file name"},
        {"screenshot " + noFolder + "\n", "screenshot cannot write \"" + noFolder + "\": the folder \"" +
                                               (d.path() / "no-such-folder").string() + "\" does not exist"},
        {"screenshot " + d.path().string() + "\n",
         "screenshot cannot write \"" + d.path().string() + "\": it is a folder"},
        // Bytes that are not text are escaped, never echoed raw.
        {"frames 1\nfr\xff" "ames 1\n", "line 2: not valid UTF-8: \"fr\\xff" "ames 1\""},
        {"\xc0\xaf\n", "line 1: not valid UTF-8: \"\\xc0\\xaf\""},
        {"frames 1\nfra\0mes 1\n"s, "line 2: a NUL byte in \"fra\\x00mes 1\""},
        {"\x1b[31mboom\n", "line 1: unknown command \"\\x1b[31mboom\""},
        {"print Canvas/\x07" "Bell\n", "no screen object at Canvas/\\x07" "Bell"},
    };
    for (const auto& c : cases) {
        Result r = RunGame(d, {"--headless", "--data-dir", data.string(), "--script", WriteScript(d, c.script).string()});
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // No script here mentions .part, so a message containing it would show the player a file
        // name they never gave.
        EXPECT_EQ(r.err.find(".part"), std::string::npos) << r.err;
        EXPECT_FALSE(HasRawControlBytes(r.err)) << r.err;
    }
}

TEST(CommandLine, AByteOrderMarkAndWindowsLineEndsAreRead) {
    TempDir d;
    const auto shot = d.path() / "shot.png";
    // If the byte order mark were kept, the first command would be unknown. If the carriage
    // returns were kept, they would stick to the arguments, and the screenshot would get a name
    // ending in one, which the file check below would miss. The note line prints nothing.
    Result r = RunGame(d, {"--headless", "--data-dir", (d.path() / "save").string(), "--script",
                           WriteScript(d, "\xEF\xBB\xBF" "frames 2\r\nkey diamond\r\n# a note\r\nscreenshot " +
                                              shot.string() + "\r\nquit\r\n")
                               .string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "0\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

TEST(CommandLine, HeadlessReadsCommandsFromStandardInput) {
    TempDir d;
    // Without --script the commands are read from standard input, and reaching its end without
    // quit is a normal end with exit code 0.
    Result r = RunGame(d, {"--headless", "--data-dir", (d.path() / "save").string()},
                       "frames 2\nkey diamond\nawake\nclipboard\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "0\n1\n\"\"\n");  // the running game keeps the screen on; nothing copied
}

TEST(CommandLine, APastedGameIsImportedThroughTheOptions) {
    TempDir d;
    // The game of one folder, exported by its button, is pasted into another's.
    Result exported = RunGame(d, {"--headless", "--data-dir", (d.path() / "from").string()},
                              "frames 3\nclick Canvas/TopBar/Options\nclick Canvas/Options/Panel/Export\nclipboard\n");
    ASSERT_EQ(exported.code, 0) << exported.err;
    ASSERT_TRUE(exported.out.starts_with("\"IdleFront1 ")) << exported.out.substr(0, 40);
    // The three characters dropped are the two quotes and the line end: for "abc" and its line
    // end, 6 characters, this takes 3 from position 1.
    const std::string text = exported.out.substr(1, exported.out.size() - 3);  // unquoted, no line end
    // The first clipboard command shows that the paste arrived whole. Import asks for confirmation
    // before it acts. The later paste without an argument empties the clipboard, so the second
    // import takes the other path. The notice is closed in between because a covered button cannot
    // be clicked.
    Result r = RunGame(d, {"--headless", "--data-dir", (d.path() / "to").string()},
                       "frames 3\npaste " + text +
                           "\nclipboard\nclick Canvas/TopBar/Options\nclick Canvas/Options/Panel/Import\n"
                           "shown Canvas/Options/ImportConfirm\nclick Canvas/Options/ImportConfirm/Yes\n"
                           "print Canvas/Options/SaveTextNotice/Words\npaste\nclick Canvas/Options/SaveTextNotice/Close\n"
                           "click Canvas/Options/Panel/Import\nprint Canvas/Options/SaveTextNotice/Words\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "\"" + text + "\"\n1\nThe game was imported.\nThe clipboard holds no text. Copy an exported game first.\n");
}

TEST(CommandLine, ASecondGameOnTheSameSaveRefusesToStart) {
    TempDir d;
    const auto data = d.path() / "save";
    std::filesystem::create_directories(data);
    // The holder is not used again, but it must live until both runs below have ended, as its
    // lifetime is what keeps the save taken.
    auto holder = test::MakeGame(data);  // this process holds the save
    Result r = RunGame(d, {"--headless", "--data-dir", data.string()}, "frames 1\n");
    // Exit code 1 sets a refused start apart from the 2 given for bad options and scripts.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    // In the window the same message goes to standard error as well as to the message box
    // (which the offscreen driver cannot show), and the game still ends at once.
    Result windowed = RunGame(d, {"--data-dir", data.string(), "--script", WriteScript(d, "quit\n").string()}, "",
                              true);
    EXPECT_EQ(windowed.code, 1);
    EXPECT_NE(windowed.err.find("already running"), std::string::npos) << windowed.err;
}

TEST(CommandLine, TheWindowRunsTheSameScript) {
    // Without --headless the game opens its window (the offscreen video driver here) and the
    // script drives it frame by frame at the display's pace.
    TempDir d;
    const auto shot = d.path() / "window.png";
    Result r = RunGame(d, {"--data-dir", (d.path() / "save").string(), "--script",
                           WriteScript(d, "frames 20\nback\nframes 2\nshown Canvas/ETCCanvas/Quit\nscreenshot " +
                                              shot.string() + "\nquit\n")
                               .string()},
                       "", true);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
    // A missing file makes file_size throw, which also fails the test. The bound is a rough one,
    // so the check does not depend on the exact drawing.
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

TEST(CommandLine, AMovedGameFindsItsContentBesideItOrInItsShareFolder) {
    // Each place holds its own copy of the content with a marked title, so a game that still
    // read the tree it was built from would print the shipped one.
    TempDir d;
    // The two layouts are content in the same folder as the program, and content in
    // ../share/idlefront as seen from the program's folder.
    const struct {
        const char* binary;
        const char* content;
    } layouts[] = {{"flat/idlefront", "flat/content"}, {"usr/bin/idlefront", "usr/share/idlefront/content"}};
    for (const auto& l : layouts) {
        const auto binary = d.path() / l.binary, content = d.path() / l.content;
        std::filesystem::create_directories(binary.parent_path());
        std::filesystem::create_directories(content.parent_path());
        std::error_code linked;
        // A hard link avoids copying the program but works only within one file system; the error
        // code turns a failure into the copy below instead of an exception. A symbolic link would
        // not do, since a game resolving its own path could end up back in the build tree.
        std::filesystem::create_hard_link(IDLEFRONT_BINARY, binary, linked);
        if (linked) std::filesystem::copy_file(IDLEFRONT_BINARY, binary);
        // The content is really copied because its language table is rewritten below; through a
        // link that would change the source tree.
        std::filesystem::copy(test::SourceContent(), content, std::filesystem::copy_options::recursive);
        std::string table = Slurp(content / "Language.xml");
        const std::string shipped = "English=\"Quit the game?\"";
        // The test must stop here if the shipped title is not found, as replace would throw when
        // given npos.
        ASSERT_NE(table.find(shipped), std::string::npos);
        table.replace(table.find(shipped), shipped.size(), "English=\"Quit from " + std::string(l.content) + "?\"");
        // Binary mode keeps the line ends as they were read, and the temporary stream is closed
        // before the game starts.
        std::ofstream(content / "Language.xml", std::ios::binary | std::ios::trunc) << table;

        // No --content-dir is given, so the game has to find the folder from the place of the
        // binary named last.
        Result r = RunGame(d, {"--headless", "--lang", "en", "--data-dir", (d.path() / "save").string()},
                           "print Canvas/ETCCanvas/Quit/Title\n", false, binary.string());
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "Quit from " + std::string(l.content) + "?\n");
    }
}

TEST(CommandLine, AbsenceAndWaitMoveTheClocks) {
    TempDir d;
    const auto data = d.path() / "save";
    Result r = RunGame(d, {"--headless", "--seed", "3", "--data-dir", data.string()},
                   "frames 2\nkey timeNow\naway 3600\nwait 1\nkey timeNow\n");
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream out(r.out);
    long long before = 0, after = 0;
    out >> before >> after;
    // The clock should move by 3600 seconds away plus 1 of waiting. The times are read as whole
    // seconds, so a difference of 3600 to 3602 is accepted. If a number could not be read, the
    // difference would be far outside that range.
    EXPECT_NEAR(static_cast<double>(after - before), 3601.0, 1.0);
}

}  // namespace
}  // namespace idlefront
