/*
 * Runs the program from parsed command line to exit code, in one of two modes. The reminder mode
 * posts a desktop notification and may start the game as a new process; the other builds a Game,
 * drives it by script, window or both, and saves at the end. Everything that can be refused
 * cheaply, such as options and an unreadable script, is checked before a Game exists and takes
 * hold of the save folder. Script and window share one running flag, which tells whether the
 * window's own loop should still follow the script.
 */
#include "app/run.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "app/game.h"
#include "app/options.h"
#include "app/printable.h"
#include "app/script.h"
#include "platform/desktop_notification.h"
#include "platform/device.h"
#include "platform/secret_store.h"
#include "platform/webdav.h"
#include "platform/reminders.h"
#include "platform/sdl/frontend.h"

namespace idlefront {

namespace {

// The last argument turns parse exceptions off, so broken text gives a discarded value. Valid JSON
// of another kind, such as "[1]", is refused too.
bool IsNotification(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    return !json.is_discarded() && json.is_object();
}

// The reminder mode, which the timer the game left starts: the notification, and the game opened
// from its action with its data.
int RunReminder(const Options& opt, const std::filesystem::path& executable, std::ostream& out, std::ostream& err) {
    // Needs opt.remind to be set, as it is dereferenced below without a test.
    constexpr std::chrono::hours kShownFor{24};
    DesktopNotification n{.text = *opt.remind,
                          .action = opt.remindAction.value_or("Open"),
                          .channel = opt.channel.value_or("default_channel"),
                          .data = opt.notification.value_or(""),
                          .icon = ""};
    std::string error;
    const NotificationOutcome outcome = PostAndWait(n, kShownFor, error);
    if (outcome == NotificationOutcome::Failed) {
        err << "idlefront: the reminder could not be posted: " << error << '\n';
        return 1;
    }
    // Any outcome other than a failure or an opening is a normal end: there is no game to start.
    if (outcome != NotificationOutcome::Opened) return 0;
    std::vector<std::string> game{executable.string()};
    // The new game must look in the same folder to find the save that the reminder belongs to.
    // Other options, such as the language, are not passed on.
    if (opt.dataDir) {
        game.push_back("--data-dir");
        game.push_back(opt.dataDir->string());
    }
    if (opt.notification) {
        game.push_back("--notification");
        game.push_back(*opt.notification);
    }
    const int pid = StartProgram(game);
    if (pid < 0) {
        err << "idlefront: the game could not be opened from the reminder\n";
        return 1;
    }
    out << "idlefront: opened the game from the reminder, process " << pid << '\n';
    return 0;
}

}  // namespace

int RunIdleFront(const std::vector<std::string>& args, const std::filesystem::path& executable, std::ostream& out,
                 std::ostream& err) {
    Options opt;
    try {
        opt = ParseOptions(args);
    } catch (const std::invalid_argument& e) {
        err << "idlefront: " << e.what() << '\n';
        return 2;
    }
    if (opt.help) {
        out << UsageText();
        return 0;
    }
    if (opt.version) {
        out << "Idle Front " << IDLEFRONT_VERSION << '\n';
        return 0;
    }
    std::ifstream scriptFile;
    if (opt.script) {
        std::error_code ec;
        // On Linux a folder can be opened as a file stream and fails only when read, so the test
        // of the stream below would not catch it.
        if (std::filesystem::is_directory(*opt.script, ec)) {
            err << "idlefront: the script " << Printable(opt.script->string())
                << " is a folder; --script needs a file\n";
            return 2;
        }
        scriptFile.open(*opt.script, std::ios::binary);
        if (!scriptFile) {
            err << "idlefront: cannot read the script " << Printable(opt.script->string()) << '\n';
            return 2;
        }
    }
    // A phone drops a notification it cannot read and starts the game as usual.
    if (opt.notification && !IsNotification(*opt.notification)) {
        err << "idlefront: the notification is not a JSON object; it is ignored\n";
        // Clearing it here, ahead of both modes, means neither the reminder nor the game receives
        // data that failed the check.
        opt.notification.reset();
    }

    // Leaves before any Game is made, so a reminder that waits for hours does not hold the lock on
    // the save, which the game it opens will need.
    if (opt.remind) return RunReminder(opt, executable, out, err);

    // A game started from a desktop launcher has nobody reading standard error: the window's
    // message box says it too.
    auto cannotRun = [&](const std::string& message) {
        err << "idlefront: " << message << '\n';
        if (!opt.headless) sdl::ShowStartFailure(message);
        return 1;
    };
    try {
        GameConfig config;
        config.dataDir = ResolveDataDir(opt.dataDir);
        config.contentDir = FindContentDir(opt.contentDir, executable);
        // clockStart is left unset, so the simulated clock starts from the system's present time.
        config.simulatedClock = opt.headless;
        config.seed = opt.seed.value_or(std::random_device{}());
        config.locale = opt.lang.value_or(SystemLocaleFromEnvironment());
        config.launchLinks = !opt.headless;
        if (opt.cloudUrl) {
            if (const std::optional<std::string> why = RefusedAddress(*opt.cloudUrl))
                throw std::invalid_argument("--cloud-url " + Printable(*opt.cloudUrl) + ": " + *why);
            config.cloud.url = *opt.cloudUrl;
        }
        if (opt.cloudUser) config.cloud.user = *opt.cloudUser;
        if (opt.cloudPasswordFile) config.cloud.password = ReadPasswordFile(*opt.cloudPasswordFile);
        config.secretService = SessionBusPresent();
        // Left empty, these keep the networks' tuning as the content set it; Game overrides only
        // what is given.
        config.adDelay = opt.adDelay;
        config.adFail = opt.adFail;
        config.program = executable;
        config.launchReminders = !opt.headless;
        config.notification = opt.notification;

        // The order of these three is the order of their lifetimes. The window refers to the
        // game's engine and resources, so it is declared last and destroyed first, and the SDL
        // library outlasts both.
        sdl::Library sdlLibrary(!opt.headless);
        Game game(config);
        std::unique_ptr<sdl::Window> window;
        if (!opt.headless) window = std::make_unique<sdl::Window>(game.engine(), game.resources());

        bool running = true;
        ScriptHost host;
        host.engine = &game.engine();
        host.scene = &game.scene();
        if (window) {
            // Once the window's Frame returns false, running stays false and further calls do
            // nothing, even if the script still asks for frames.
            host.runFrame = [&] {
                if (running && !window->Frame()) running = false;
            };
        } else {
            // Each call moves the game by the default 1/60 s without waiting for real time, so 60
            // calls make one second of play.
            host.runFrame = [&game] { game.Frame(); };
        }
        host.screenshot = [&game](const std::filesystem::path& f) {
            sdl::SaveScreenshot(game.engine(), game.resources(), f);
        };
        ScriptRunner runner(host, out);
        // Run is evaluated before running is read, because its frames may clear the flag; the
        // other way round, a window closed during the script could be forgotten. A windowed game
        // without a script skips both branches and leaves standard input alone.
        try {
            if (opt.script)
                running = runner.Run(scriptFile) && running;
            else if (opt.headless)
                running = runner.Run(std::cin);
        } catch (const ScriptError& e) {
            err << "idlefront: " << (opt.script ? Printable(opt.script->string()) + ", " : std::string()) << e.what()
                << '\n';
            return 2;
        }
        if (window && running && !game.engine().device.QuitRequested()) window->RunUntilQuit();
        // Quitting comes before the final flush, so that changes made on the way out are written
        // with it. It is skipped when the script or the player has already asked to quit.
        if (!game.engine().device.QuitRequested()) game.engine().Quit();
        // Game's destructor flushes as well but drops the result; here a failed write can still
        // reach the player and the exit code.
        if (!game.prefs().Flush())
            return cannotRun("The save could not be written to " + game.prefs().FilePath().string());
        return 0;
    } catch (const std::exception& e) {
        // By now the objects of the try block are gone, so the save's lock is released before a
        // message box waits for the player.
        return cannotRun(e.what());
    }
}

}  // namespace idlefront
