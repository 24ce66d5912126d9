#include "app/script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "scene/game_scene.h"

namespace idlefront {

namespace {

// Ten fingers is a lot already; a hundred covers any test of many touches in one frame.
constexpr long long kMaxTouchesPerTap = 100;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream ss(line);
    std::vector<std::string> w;
    for (std::string s; ss >> s;) w.push_back(s);
    return w;
}

long long WholeNumber(const std::string& s, const char* what) {
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || v < 0)
        throw ScriptError(std::string(what) + " needs a whole number, not \"" + s + "\"");
    return v;
}

double SecondsArg(const std::string& s, const char* what) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != s.size() || !std::isfinite(v) || v < 0)
        throw ScriptError(std::string(what) + " needs a number of seconds, not \"" + s + "\"");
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
    if (!n || path.empty()) throw ScriptError("no screen object at " + path);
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
    auto arg = [&](std::size_t i) -> const std::string& {
        if (w.size() <= i) throw ScriptError(cmd + " needs an argument");
        return w[i];
    };
    // A path may contain spaces: everything after the command word.
    auto rest = [&]() {
        const auto at = line.find(cmd) + cmd.size();
        std::string r = line.substr(at);
        r.erase(0, r.find_first_not_of(" \t"));
        r.erase(r.find_last_not_of(" \t\r") + 1);
        return r;
    };
    Engine& engine = *host_.engine;

    if (cmd == "frames") {
        for (long long i = WholeNumber(arg(1), "frames"); i > 0; --i) host_.runFrame();
    } else if (cmd == "wait") {
        const double until = engine.time.time + SecondsArg(arg(1), "wait");
        while (engine.time.time + 1e-9 < until) host_.runFrame();
    } else if (cmd == "away") {
        const double s = SecondsArg(arg(1), "away");
        engine.Pause();
        engine.clock().Advance(s);
        engine.Resume();
    } else if (cmd == "click") {
        // A finger at the button's centre: down for a frame, then up, when the click lands.
        Node& n = NodeAt(engine, rest());
        const PressCheck check = engine.Click(n);
        if (!check.Ok()) throw ScriptError(check.Why(n));
        host_.runFrame();
        host_.runFrame();
    } else if (cmd == "tap") {
        const long long count = WholeNumber(arg(1), "tap");
        if (count > kMaxTouchesPerTap)
            throw ScriptError("tap takes at most " + std::to_string(kMaxTouchesPerTap) + " touches");
        const Node* area = host_.scene ? host_.scene->playArea : nullptr;
        if (!area) throw ScriptError("there is no play area");
        const Vec2 at = area->WorldBox().Centre();
        for (long long i = 0; i < count; ++i) {
            engine.input.PressDown(nextTouchId_, at);
            engine.input.PressUp(nextTouchId_, at);
            ++nextTouchId_;
        }
    } else if (cmd == "back") {
        engine.input.BackKey();
    } else if (cmd == "print") {
        Node& n = NodeAt(engine, rest());
        if (!n.text) throw ScriptError(n.Path() + " has no text");
        out_ << n.text->content << '\n';
    } else if (cmd == "key") {
        if (!engine.prefs) throw ScriptError("no save is open");
        const PrefsStore::Value* v = engine.prefs->Find(arg(1));
        out_ << (v ? PrefsStore::ToText(*v) : std::string("(none)")) << '\n';
    } else if (cmd == "dump") {
        if (!engine.prefs) throw ScriptError("no save is open");
        for (const auto& [k, v] : engine.prefs->Entries()) out_ << k << '=' << PrefsStore::ToText(v) << '\n';
    } else if (cmd == "shown") {
        out_ << (NodeAt(engine, rest()).IsShown() ? 1 : 0) << '\n';
    } else if (cmd == "clipboard") {
        out_ << Quote(engine.device.Clipboard()) << '\n';
    } else if (cmd == "awake") {
        out_ << (engine.device.ScreenKeptAwake() ? 1 : 0) << '\n';
    } else if (cmd == "tree") {
        PrintTree(engine, rest(), out_);
    } else if (cmd == "screenshot") {
        if (!host_.screenshot) throw ScriptError("screenshots are not available in this run");
        host_.screenshot(rest());
    } else if (cmd == "quit") {
        engine.Quit();
        return false;
    } else {
        throw ScriptError("unknown command \"" + cmd + "\"");
    }
    out_.flush();
    // A click on the quit button ends the game, and the script with it.
    return !engine.device.QuitRequested();
}

}  // namespace idlefront
