#include "app/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "app/printable.h"
#include "persistence/cloud_store.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/resources.h"
#include "platform/secret_store.h"
#include "platform/webdav.h"
#include "scene/game_scene.h"
#include "services/video_player.h"

namespace idlefront {

namespace {

// Ten fingers is a lot already; a hundred covers any test of many touches in one frame.
constexpr long long kMaxTouchesPerTap = 100;
// A year of play is the longest run a script can mean; anything more is a slip of the keyboard
// (and would run for weeks).
constexpr long long kMaxWaitSeconds = 365LL * 24 * 60 * 60;
constexpr long long kMaxFrames = kMaxWaitSeconds * 60;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The longest line a person writes is a command and a path, well under a KiB; generated scripts
// with long comments still fit many times over.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// The longest scripts we run (a played first day, the demos) are a few KiB, and a generated
// script of a quarter of a million purchases still fits. Past this the input is a device, a runaway
// generator or a file that is not a script, and reading on would drive a game nobody watches
// for ever. Standard input counts the same: a driver talking to the game for longer starts a
// new run on the same save.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
// Scripts see the game as the window does at its smallest phone size: `press` takes its points
// and `tree` gives its boxes in this picture's pixels.
constexpr float kPictureWidth = 540.0f;
constexpr float kPictureHeight = 960.0f;

constexpr PictureFit kPicture(kPictureWidth, kPictureHeight);

// A coordinate of the picture: a decimal number from 0 to the picture's edge.
float PicturePoint(const std::string& s, const char* axis, float edge) {
    float v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty() || !(v >= 0.0f && v <= edge))
        throw ScriptError(fmt::format("press needs {} from 0 to {} (a point of the {} x {} picture), not {}", axis,
                                      edge, kPictureWidth, kPictureHeight, Quoted(s)));
    return v;
}

std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t\r") + 1);
    return s;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream ss(line);
    std::vector<std::string> w;
    for (std::string s; ss >> s;) w.push_back(s);
    return w;
}

long long WholeNumber(const std::string& s, const char* what, long long max, const char* unit) {
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    const bool tooBig = (ec == std::errc::result_out_of_range && !s.starts_with('-')) || (ec == std::errc{} && v > max);
    if (tooBig && p == s.data() + s.size()) throw ScriptError(fmt::format("{} takes at most {} {}", what, max, unit));
    if (ec != std::errc{} || p != s.data() + s.size() || v < 0)
        throw ScriptError(std::string(what) + " needs a whole number, not " + Quoted(s));
    return v;
}

// `from_chars` only says that a number is out of a double's range, not on which side. That is the
// sign of its decimal order: the digits before the point count up, the zeros after it count down,
// and the exponent adds on. Only called on a number it has read whole.
bool BelowTheSmallestDouble(std::string_view s) {
    if (s.starts_with('-')) s.remove_prefix(1);
    const auto e = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e);
    const auto point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    long long order = 0;
    if (const auto first = whole.find_first_not_of('0'); first != std::string_view::npos) {
        order = static_cast<long long>(whole.size() - first);
    } else if (point != std::string_view::npos) {
        const auto first = mantissa.substr(point + 1).find_first_not_of('0');
        if (first == std::string_view::npos) return false;  // a zero is in range
        order = -static_cast<long long>(first);
    }
    if (e == std::string_view::npos) return order < 0;
    std::string_view exponent = s.substr(e + 1);
    if (exponent.starts_with('+')) exponent.remove_prefix(1);
    // A line holds at most 64 KiB of digits: an exponent past a quadrillion decides on its own.
    constexpr long long kBeyondAnyLine = 1'000'000'000'000'000LL;
    long long power = 0;
    const auto [p, ec] = std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
    if (ec == std::errc::result_out_of_range || power > kBeyondAnyLine || power < -kBeyondAnyLine)
        power = exponent.starts_with('-') ? -kBeyondAnyLine : kBeyondAnyLine;
    return order + power < 0;
}

// Seconds as a script writes them: a decimal number (`2`, `0.5`, `1e-3`; no `+`, no hex) from 0
// up to `max`. A positive number too small for a double is still a positive wait, the shortest
// there is.
double SecondsArg(const std::string& s, const char* what, double max, const char* span) {
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    const bool readWhole = p == s.data() + s.size() && !s.empty();
    if (readWhole && ec == std::errc::result_out_of_range) {
        v = BelowTheSmallestDouble(s) ? std::numeric_limits<double>::denorm_min()
                                      : std::numeric_limits<double>::infinity();
        if (s.starts_with('-')) v = -v;
    } else if (!readWhole || ec != std::errc{} || std::isnan(v)) {
        throw ScriptError(std::string(what) + " needs a number of seconds, not " + Quoted(s));
    }
    if (v > max) throw ScriptError(fmt::format("{} takes at most {} seconds ({})", what, max, span));
    if (v < 0) throw ScriptError(std::string(what) + " needs a number of seconds, not " + Quoted(s));
    return v == 0 ? 0.0 : v;  // -0 is no time at all
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

Node& NodeAt(const Engine& engine, const std::string& path) {
    Node* n = engine.Find(path);
    if (!n || path.empty()) throw ScriptError("no screen object at " + Printable(path));
    return *n;
}

std::string Describe(const Node& n) {
    std::string line = n.Path();
    if (n.text) line += " text=" + Quote(n.text->content);
    if (n.button) line += fmt::format(" button enabled={}", n.button->enabled ? 1 : 0);
    if (n.toggle) line += fmt::format(" toggle on={}", n.toggle->isOn ? 1 : 0);
    if (n.bar) line += fmt::format(" bar value={}", n.bar->Value());
    if (n.image && !n.image->picture.empty()) line += " image picture=" + n.image->picture;
    // Whole pixels, each edge rounded as the window rounds it when it draws the box.
    const Box b = n.WorldBox();
    const Vec2 upperLeft = kPicture.ToPixels({b.min.x, b.max.y});
    const Vec2 lowerRight = kPicture.ToPixels({b.max.x, b.min.y});
    const long x = std::lround(upperLeft.x), y = std::lround(upperLeft.y);
    line += fmt::format(" box={},{},{},{}", x, y, std::lround(lowerRight.x) - x, std::lround(lowerRight.y) - y);
    return line;
}

// Script input read a line at a time, never holding more than a line: a script may be a device
// or a pipe that never ends (`--script /dev/zero` is one endless line).
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in_(*in.rdbuf()) {}

    // The next line without its line end; false at the end of the input. Throws ScriptError past
    // either cap, without reading further.
    bool Next(std::string& line) {
        line.clear();
        for (;;) {
            const auto c = in_.sbumpc();
            if (c == std::char_traits<char>::eof()) return !line.empty();
            if (++read_ > kMaxScriptBytes)
                throw ScriptError(fmt::format("the script goes on past {} bytes (16 MiB), the most a script may hold",
                                              kMaxScriptBytes));
            if (c == '\n') return true;
            // A Windows line end is a line end, not a byte of the line.
            if (c == '\r' && in_.sgetc() == '\n') continue;
            if (line.size() == kMaxLineBytes)
                throw ScriptError(fmt::format(
                    "the line goes on past {} bytes (64 KiB), the most a script line may hold", kMaxLineBytes));
            line += static_cast<char>(c);
        }
    }

private:
    std::streambuf& in_;
    std::size_t read_ = 0;
};

}  // namespace

void ScriptRunner::PrintTree(const Engine& engine, const std::string& path, std::ostream& out) {
    Node& start = path.empty() ? const_cast<Engine&>(engine).Root() : NodeAt(engine, path);
    if (!start.IsShown()) return;
    Engine::VisitShown(start, [&out](Node& n) {
        if (n.Parent()) out << Describe(n) << '\n';
    });
}

bool ScriptRunner::Run(std::istream& in) {
    ScriptReader reader(in);
    std::string line;
    for (int number = 1;; ++number) {
        try {
            if (!reader.Next(line)) return true;
            if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
            if (line.find('\0') != std::string::npos) throw ScriptError("a NUL byte in " + Quoted(line));
            if (!IsValidUtf8(line)) throw ScriptError("not valid UTF-8: " + Quoted(line));
            if (!Execute(line)) return false;
        } catch (const ScriptError& e) {
            throw ScriptError("line " + std::to_string(number) + ": " + e.what());
        }
    }
}

bool ScriptRunner::Execute(const std::string& line) {
    const auto w = Words(line);
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& cmd = w[0];
    // A path may contain spaces: everything after the command word.
    auto path = [&]() { return Trimmed(line.substr(line.find(cmd) + cmd.size())); };
    // The words after the command, exactly `count` of them.
    auto args = [&](std::size_t count) {
        if (w.size() - 1 < count) throw ScriptError(cmd + " needs an argument");
        if (w.size() - 1 > count) {
            std::size_t extra = 0;
            for (std::size_t i = 0; i <= count; ++i) extra = line.find(w[i], extra) + w[i].size();
            throw ScriptError(cmd + (count == 0 ? " takes no argument" : " takes one argument") + "; remove " +
                              Quoted(Trimmed(line.substr(extra))));
        }
    };
    auto arg = [&]() -> const std::string& {
        args(1);
        return w[1];
    };
    Engine& engine = *host_.engine;

    if (cmd == "frames") {
        // A game that quit (its window closed, say) plays no more frames.
        for (long long i = WholeNumber(arg(), "frames", kMaxFrames, "frames (a year of play)");
             i > 0 && !engine.device.QuitRequested(); --i)
            host_.runFrame();
    } else if (cmd == "wait") {
        const double seconds = SecondsArg(arg(), "wait", static_cast<double>(kMaxWaitSeconds), "a year of play");
        const double until = engine.time.time + seconds;
        // Game time moves a frame at a time: any wait above zero is at least one frame. The
        // nanosecond is for the frames' sum, which lands a hair short of a whole second.
        if (seconds > 0) {
            do {
                host_.runFrame();
            } while (engine.time.time + 1e-9 < until && !engine.device.QuitRequested());
        }
    } else if (cmd == "away") {
        // The save counts the calendar in whole seconds; an absence of more than a year is a slip
        // of the keyboard, as it is for a wait.
        const double s = SecondsArg(arg(), "away", static_cast<double>(kMaxWaitSeconds), "a year away");
        engine.Pause();
        engine.clock().Advance(s);
        engine.Resume();
    } else if (cmd == "click") {
        // A finger at the button's centre: down for a frame, then up, when the click lands.
        Node& n = NodeAt(engine, path());
        const PressCheck check = engine.Click(n);
        if (!check.Ok()) throw ScriptError(check.Why(n));
        host_.runFrame();
        host_.runFrame();
    } else if (cmd == "scroll") {
        // The list drags until the object's centre is in its view, as a player's finger would.
        Node& n = NodeAt(engine, path());
        Node* list = n.Parent();
        while (list && !list->scroll) list = list->Parent();
        if (!list) throw ScriptError(n.Path() + " is not in a list");
        ScrollView& view = *list->scroll;
        const float visible = list->WorldBox().Height();
        const float most = std::max(0.0f, view.contentHeight - visible);
        view.offset = std::clamp(view.offset + list->WorldBox().Centre().y - n.WorldBox().Centre().y, 0.0f, most);
        host_.runFrame();
    } else if (cmd == "tap") {
        const long long count = WholeNumber(arg(), "tap", kMaxTouchesPerTap, "touches");
        const Node* area = host_.scene ? host_.scene->playArea : nullptr;
        if (!area) throw ScriptError("there is no play area");
        const Vec2 at = area->WorldBox().Centre();
        for (long long i = 0; i < count; ++i) {
            engine.input.PressDown(nextTouchId_, at);
            engine.input.PressUp(nextTouchId_, at);
            ++nextTouchId_;
        }
    } else if (cmd == "press") {
        // The window's mouse: a finger down and up at that pixel, the press landing as the
        // window's would.
        if (w.size() != 3) throw ScriptError("press needs a point: press X Y (pixels of the 540 x 960 picture)");
        const Vec2 at =
            kPicture.ToCanvas({PicturePoint(w[1], "X", kPictureWidth), PicturePoint(w[2], "Y", kPictureHeight)});
        engine.input.PressDown(nextTouchId_, at);
        engine.input.PressUp(nextTouchId_, at);
        ++nextTouchId_;
        host_.runFrame();
    } else if (cmd == "back") {
        args(0);
        engine.input.BackKey();
    } else if (cmd == "print") {
        Node& n = NodeAt(engine, path());
        if (!n.text) throw ScriptError(n.Path() + " has no text");
        out_ << n.text->content << '\n';
    } else if (cmd == "key") {
        const std::string& name = arg();
        if (!engine.prefs) throw ScriptError("no save is open");
        const PrefsStore::Value* v = engine.prefs->Find(name);
        out_ << (v ? PrefsStore::ToText(*v) : std::string("(none)")) << '\n';
    } else if (cmd == "dump") {
        args(0);
        if (!engine.prefs) throw ScriptError("no save is open");
        for (const auto& [k, v] : engine.prefs->Entries()) out_ << k << '=' << PrefsStore::ToText(v) << '\n';
    } else if (cmd == "shown") {
        out_ << (NodeAt(engine, path()).IsShown() ? 1 : 0) << '\n';
    } else if (cmd == "clipboard") {
        args(0);
        out_ << Quote(engine.device.Clipboard()) << '\n';
    } else if (cmd == "paste") {
        // The rest of the line, as the player would have copied it from elsewhere.
        engine.device.SetClipboard(path());
    } else if (cmd == "awake") {
        args(0);
        out_ << (engine.device.ScreenKeptAwake() ? 1 : 0) << '\n';
    } else if (cmd == "tree") {
        PrintTree(engine, path(), out_);
    } else if (cmd == "flushed") {
        args(0);
        if (!engine.prefs) throw ScriptError("no save is open");
        WaitUntilSaved(*engine.prefs);
    } else if (cmd == "type") {
        // type TEXT: the keyboard types TEXT (everything after the command word) into the field
        // that takes it, in the next frame.
        const std::string text = path();
        if (text.empty()) throw ScriptError("type needs the text to type");
        engine.input.TypeText(text);
        host_.runFrame();
    } else if (cmd == "erase") {
        for (long long i = WholeNumber(arg(), "erase", 1000, "characters"); i > 0; --i) engine.input.EraseKey();
        host_.runFrame();
    } else if (cmd == "cloud-wait") {
        args(0);
        WaitForCloud();
    } else if (cmd == "cloud-server") {
        // cloud-server URL USER PASSWORD-FILE: what a player enters in the cloud panel.
        if (w.size() != 4) throw ScriptError("cloud-server needs URL USER PASSWORD-FILE");
        if (!host_.scene || !host_.scene->cloud) throw ScriptError("no cloud save in this run");
        if (const std::optional<std::string> why = RefusedAddress(w[1])) throw ScriptError("cloud-server: " + *why);
        std::string password;
        try {
            password = ReadPasswordFile(w[3]);
        } catch (const std::runtime_error& e) {
            throw ScriptError(std::string("cloud-server: ") + e.what());
        }
        host_.scene->cloud->SetAccount({.url = w[1], .user = w[2], .password = password});
    } else if (cmd == "screenshot") {
        if (!host_.screenshot) throw ScriptError("screenshots are not available in this run");
        Screenshot(path());
    } else if (cmd == "video-end") {
        // The video on screen plays out as if watched to its end.
        args(0);
        VideoPlayer* player = host_.scene ? host_.scene->video : nullptr;
        if (!player || !player->Playing()) throw ScriptError("no video is being shown");
        player->WatchedToEnd();
        host_.runFrame();
    } else if (cmd == "quit") {
        args(0);
        engine.Quit();
        return false;
    } else {
        throw ScriptError("unknown command " + Quoted(cmd));
    }
    out_.flush();
    // A click on the quit button ends the game, and the script with it.
    return !engine.device.QuitRequested();
}

void ScriptRunner::WaitUntilSaved(PrefsStore& prefs) const {
    // The store skips a flush while its own thread starts the log over: a few milliseconds of
    // real time, in which a headless game plays thousands of frames. No frame runs here, so
    // nothing new gets dirty while this waits; once a flush leaves nothing behind, every
    // change so far is a committed transaction, which a killed game keeps.
    const auto giveUp = std::chrono::steady_clock::now() + host_.saveDeadline;
    while (!prefs.Flush() || prefs.DirtyCount() > 0) {
        if (std::chrono::steady_clock::now() >= giveUp)
            throw ScriptError(fmt::format("flushed: the save {} could not be written within {:g} s; {} change(s) wait",
                                          Quoted(prefs.FilePath().string()),
                                          std::chrono::duration<double>(host_.saveDeadline).count(),
                                          prefs.DirtyCount()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ScriptRunner::WaitForCloud() {
    if (!host_.scene || !host_.scene->cloud) throw ScriptError("no cloud save in this run");
    const CloudStore& cloud = *host_.scene->cloud;
    const auto giveUp = std::chrono::steady_clock::now() + host_.cloudDeadline;
    // The answers come back on the game's thread, at its frames.
    while (cloud.Working()) {
        if (std::chrono::steady_clock::now() >= giveUp)
            throw ScriptError(fmt::format("cloud-wait: the cloud was still busy after {:g} s",
                                          std::chrono::duration<double>(host_.cloudDeadline).count()));
        host_.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ScriptRunner::Screenshot(const std::string& file) {
    if (file.empty()) throw ScriptError("screenshot needs a file name (screenshot FILE.png)");
    const std::filesystem::path path(file);
    const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw ScriptError("screenshot cannot write " + Quoted(file) + ": it is a folder");
    if (!std::filesystem::is_directory(folder, ec))
        throw ScriptError("screenshot cannot write " + Quoted(file) + ": the folder " + Quoted(folder.string()) +
                          " does not exist");
    try {
        host_.screenshot(path);
    } catch (const std::system_error& e) {
        // Only the reason: the front end's own message may name the scratch file it wrote first,
        // and the player named this one.
        throw ScriptError("screenshot cannot write " + Quoted(file) + ": " + e.code().message());
    } catch (const FontMissing& e) {
        // The first picture is where the fonts are first looked for: the player learns what to install.
        throw ScriptError("screenshot cannot draw " + Quoted(file) + ": " + e.what());
    } catch (const std::runtime_error&) {
        throw ScriptError("screenshot cannot write " + Quoted(file));
    }
}

}  // namespace idlefront
