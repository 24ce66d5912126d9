#include "app/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/printable.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "scene/game_scene.h"

namespace idlefront {

namespace {

// Ten fingers is a lot already; a hundred covers any test of many touches in one frame.
constexpr long long kMaxTouchesPerTap = 100;
// A year of play is the longest run a script can mean; anything more is a slip of the keyboard
// (and would run for weeks).
constexpr long long kMaxWaitSeconds = 365LL * 24 * 60 * 60;
constexpr long long kMaxFrames = kMaxWaitSeconds * 60;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

double SecondsArg(const std::string& s, const char* what, double max) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (const std::out_of_range&) {
        v = s.starts_with('-') ? -HUGE_VAL : HUGE_VAL;
        used = s.size();
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == s.size() && v > max && !std::isnan(v))
        throw ScriptError(fmt::format("{} takes at most {} seconds (a year of play)", what, max));
    if (used != s.size() || !std::isfinite(v) || v < 0)
        throw ScriptError(std::string(what) + " needs a number of seconds, not " + Quoted(s));
    return v;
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
    return line;
}

}  // namespace

void ScriptRunner::PrintTree(const Engine& engine, const std::string& path, std::ostream& out) {
    Node& start = path.empty() ? const_cast<Engine&>(engine).Root() : NodeAt(engine, path);
    if (!start.IsShown()) return;
    Engine::VisitShown(start, [&out](Node& n) {
        if (n.Parent()) out << Describe(n) << '\n';
    });
}

bool ScriptRunner::Run(std::istream& in) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        try {
            if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
            if (line.find('\0') != std::string::npos) throw ScriptError("a NUL byte in " + Quoted(line));
            if (!IsValidUtf8(line)) throw ScriptError("not valid UTF-8: " + Quoted(line));
            if (!Execute(line)) return false;
        } catch (const ScriptError& e) {
            throw ScriptError("line " + std::to_string(number) + ": " + e.what());
        }
    }
    return true;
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
        for (long long i = WholeNumber(arg(), "frames", kMaxFrames, "frames (a year of play)"); i > 0; --i)
            host_.runFrame();
    } else if (cmd == "wait") {
        const double until = engine.time.time + SecondsArg(arg(), "wait", static_cast<double>(kMaxWaitSeconds));
        while (engine.time.time + 1e-9 < until) host_.runFrame();
    } else if (cmd == "away") {
        const double s = SecondsArg(arg(), "away", std::numeric_limits<double>::infinity());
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
    } else if (cmd == "awake") {
        args(0);
        out_ << (engine.device.ScreenKeptAwake() ? 1 : 0) << '\n';
    } else if (cmd == "tree") {
        PrintTree(engine, path(), out_);
    } else if (cmd == "screenshot") {
        if (!host_.screenshot) throw ScriptError("screenshots are not available in this run");
        Screenshot(path());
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
    } catch (const std::runtime_error&) {
        // The front end's reason names its own half-written file; the player named this one.
        throw ScriptError("screenshot cannot write " + Quoted(file));
    }
}

}  // namespace idlefront
