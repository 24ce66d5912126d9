#pragma once
// The device's services: its language, the clipboard, links, quitting, keeping awake.

#include <string>
#include <vector>

namespace idlefront {

class Device {
public:
    Device() = default;
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device language as a locale name ("ko_KR.UTF-8", "zh_TW", "en").
    std::string systemLanguage;
    // The clipboard and the screen's sleep. Headless runs only record them.
    void SetClipboard(std::string text) { clipboard = std::move(text); }
    const std::string& Clipboard() const { return clipboard; }
    void KeepScreenAwake(bool on) { keepScreenAwake = on; }
    bool ScreenKeptAwake() const { return keepScreenAwake; }
    std::string clipboard;
    bool keepScreenAwake = false;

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
    bool quitRequested_ = false;
    std::vector<int> openers_;  // opener processes not yet reaped
};

// The language the desktop asks for: LC_ALL, then LC_MESSAGES, then LANG.
std::string SystemLocaleFromEnvironment();

}  // namespace idlefront
