#include "platform/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <utility>

extern char** environ;

namespace idlefront {

std::string Device::PasteText() const { return backend_.getClipboard ? backend_.getClipboard() : clipboard_; }

void Device::SetClipboard(std::string text) {
    clipboard_ = std::move(text);
    if (backend_.setClipboard) backend_.setClipboard(clipboard_);
}

void Device::KeepScreenAwake(bool awake) {
    screenKeptAwake_ = awake;
    if (backend_.keepScreenAwake) backend_.keepScreenAwake(awake);
}

void Device::UseBackend(DeviceBackend backend) {
    backend_ = std::move(backend);
    // An empty clipboard was never asked for: the desktop's own text stays.
    if (backend_.setClipboard && !clipboard_.empty()) backend_.setClipboard(clipboard_);
    if (backend_.keepScreenAwake) backend_.keepScreenAwake(screenKeptAwake_);
}

bool Device::OpenLink(const std::string& url) {
    openedLinks.push_back(url);
    if (!launchLinks) return true;
    // Only web links are handed on; anything else could name a local program or file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    ReapOpeners();
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // Not waited for: an opener that takes its time must not hold up the frame.
    openers_.push_back(pid);
    return true;
}

void Device::ReapOpeners() {
    std::erase_if(openers_, [](int pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

Device::~Device() {
    for (int pid : openers_) {
        int status = 0;
        waitpid(pid, &status, WNOHANG);
    }
}

std::string SystemLocaleFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

}  // namespace idlefront
