#pragma once
// The device's services: its language, the clipboard, links, quitting, keeping the screen awake.

#include <functional>
#include <string>
#include <vector>

namespace idlefront {

// How the window reaches the desktop's clipboard and screen saver. A run without a window has
// none: the device then only remembers what the game asked for.
struct DeviceBackend {
    std::function<void(const std::string& text)> setClipboard;
    std::function<std::string()> getClipboard;
    std::function<void(bool awake)> keepScreenAwake;
};

class Device {
public:
    Device() = default;
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device language as a locale name ("ko_KR.UTF-8", "zh_TW", "en").
    std::string systemLanguage;
    // The text the game last put on the clipboard, and whether it keeps the screen from sleeping.
    void SetClipboard(std::string text);
    const std::string& Clipboard() const { return clipboard_; }
    // What a paste would give: the desktop's clipboard where a window has one, else the text last
    // put there (by the game, or by a script's paste).
    std::string PasteText() const;
    void KeepScreenAwake(bool awake);
    bool ScreenKeptAwake() const { return screenKeptAwake_; }
    // The window installs its backend when it opens, and what the game asked for before then
    // takes effect at once; it removes the backend again when it closes.
    void UseBackend(DeviceBackend backend);
    void DropBackend() { backend_ = {}; }

    // Opens a link with the desktop's opener, started with an argument vector (no shell) and
    // never waited for. Returns false when no opener could be started.
    bool OpenLink(const std::string& url);
    std::vector<std::string> openedLinks;  // every link asked for, newest last

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Headless runs record links without starting anything.
    bool launchLinks = true;

private:
    void ReapOpeners();
    std::string clipboard_;
    bool screenKeptAwake_ = false;
    DeviceBackend backend_;
    bool quitRequested_ = false;
    std::vector<int> openers_;  // opener processes not yet reaped
};

// The language the desktop asks for: LC_ALL, then LC_MESSAGES, then LANG.
std::string SystemLocaleFromEnvironment();

}  // namespace idlefront
