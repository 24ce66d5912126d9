#include "platform/sdl/frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/sdl/painter.h"

namespace idlefront::sdl {

namespace {

constexpr int kMaxWidth = 540;
constexpr int kMaxHeight = 960;
// The canvas's smallest texts are 20 units; at half size they are 10 pixels, about the least
// that still reads.
constexpr int kReadableWidth = 360;
constexpr int kReadableHeight = 640;
// A short buffer: closing the sound waits about three of them, which the player feels at quit.
constexpr int kAudioBufferSamples = 512;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// No desktop to show a window on: no display server named, or a video driver without a screen.
bool NoScreen() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) return true;
    const auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

// Message boxes do not wrap their text: lines of at most `width` characters, broken at spaces.
std::string Wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string::npos;
    for (char c : text) {
        if (c == '\n') {
            lineStart = out.size() + 1;
            lastSpace = std::string::npos;
        } else if (c == ' ') {
            lastSpace = out.size();
        }
        out += c;
        if (out.size() - lineStart > width && lastSpace != std::string::npos && lastSpace >= lineStart) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

// Standard error goes into a scratch file while it lives: the sound drivers report their search
// for a sound card there line by line, which is noise to a player.
class QuietStandardError {
public:
    QuietStandardError() : scratch_(std::tmpfile()) {
        std::fflush(stderr);
        if (scratch_) saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0) ::dup2(::fileno(scratch_), STDERR_FILENO);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
        if (scratch_) std::fclose(scratch_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    std::FILE* scratch_;
    int saved_ = -1;
};

// A growing buffer SDL_image writes the PNG into.
class PngBytes {
public:
    PngBytes() : stream_(SDL_AllocRW()) {
        if (!stream_) Fail("Cannot make a screenshot buffer");
        stream_->type = SDL_RWOPS_UNKNOWN;
        stream_->hidden.unknown.data1 = this;
        stream_->size = [](SDL_RWops* s) { return static_cast<Sint64>(Self(s).bytes_.size()); };
        stream_->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
            PngBytes& self = Self(s);
            const Sint64 base = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_CUR ? static_cast<Sint64>(self.at_)
                                                        : static_cast<Sint64>(self.bytes_.size());
            if (base + offset < 0) return SDL_SetError("seek before the start of the screenshot buffer");
            self.at_ = static_cast<std::size_t>(base + offset);
            return base + offset;
        };
        stream_->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
        stream_->write = [](SDL_RWops* s, const void* from, std::size_t size, std::size_t count) -> std::size_t {
            PngBytes& self = Self(s);
            try {
                const std::size_t n = size * count;
                if (self.bytes_.size() < self.at_ + n) self.bytes_.resize(self.at_ + n);
                const auto into = self.bytes_.begin() + static_cast<std::ptrdiff_t>(self.at_);
                std::copy_n(static_cast<const unsigned char*>(from), n, into);
                self.at_ += n;
                return count;
            } catch (const std::bad_alloc&) {
                self.failed_ = true;
                return 0;
            }
        };
        stream_->close = [](SDL_RWops*) { return 0; };
    }
    PngBytes(const PngBytes&) = delete;
    PngBytes& operator=(const PngBytes&) = delete;

    SDL_RWops* Stream() { return stream_.get(); }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }
    bool Failed() const { return failed_; }

private:
    struct Freer {
        void operator()(SDL_RWops* s) const noexcept { SDL_FreeRW(s); }
    };
    static PngBytes& Self(SDL_RWops* s) { return *static_cast<PngBytes*>(s->hidden.unknown.data1); }

    std::unique_ptr<SDL_RWops, Freer> stream_;
    std::vector<unsigned char> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

[[noreturn]] void FailWrite(int error, const std::filesystem::path& file) {
    throw std::system_error(error, std::generic_category(), "Cannot write the screenshot " + file.string());
}

// A file descriptor closed once, with the error of the close kept: on some file systems a
// full disk is only reported there.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    // 0, or the error of the close.
    int Close() {
        const int rc = ::close(std::exchange(fd_, -1));
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// 0, or the error that stopped the bytes from going out whole.
int WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The file a name leads to through its links: a screenshot written over a link replaces what
// the link points at, not the link.
std::filesystem::path ThroughLinks(std::filesystem::path file) {
    constexpr int kMostLinks = 40;  // the kernel's own limit: past it a name is a loop
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) return file;
        const std::filesystem::path to = std::filesystem::read_symlink(file, ec);
        if (ec) return file;
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    FailWrite(ELOOP, file);
}

// Puts `bytes` in `file` whole or not at all. A device or a pipe (`/dev/stdout`, `/dev/full`)
// is written as it is, since it cannot be renamed over; anything else is written beside it under
// a name of its own and renamed into place only once written, synced and closed without an
// error, so a full disk leaves the old file (or none) rather than half a picture.
void WriteWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    struct stat existing {};
    // The kernel follows the links itself, also those of /proc that name no path (/dev/stdout on a
    // pipe is "pipe:[…]"): what stands there decides how it is written.
    bool exists = ::stat(file.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) FailWrite(EISDIR, file);
    if (exists && !S_ISREG(existing.st_mode)) {
        // Opened without waiting: a pipe nobody reads is an error, not a game that hangs.
        FileHandle out(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (out.Get() < 0) FailWrite(errno, file);
        const int flags = ::fcntl(out.Get(), F_GETFL);
        if (flags < 0 || ::fcntl(out.Get(), F_SETFL, flags & ~O_NONBLOCK) < 0) FailWrite(errno, file);
        if (const int error = WriteAll(out.Get(), bytes)) FailWrite(error, file);
        if (const int error = out.Close()) FailWrite(error, file);
        return;
    }
    const std::filesystem::path target = ThroughLinks(file);
    exists = ::stat(target.c_str(), &existing) == 0;
    // A rename replaces even a file the player may not write; he would not be allowed to.
    if (exists && ::access(target.c_str(), W_OK) != 0) FailWrite(errno, file);

    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string stem = fmt::format(".{}.{}-", target.filename().string(), ::getpid());
    std::filesystem::path part;
    int fd = -1;
    // O_EXCL: a file of the player's that happens to bear the name is never written over.
    for (int attempt = 0; fd < 0; ++attempt) {
        part = folder / (stem + std::to_string(attempt) + ".part");
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100)) FailWrite(errno, file);
    }
    FileHandle out(fd);
    struct Remover {
        const std::filesystem::path& path;
        bool keep = false;
        ~Remover() {
            if (!keep) ::unlink(path.c_str());
        }
    } remover{part};
    // The picture replacing a file keeps that file's permissions.
    if (exists && ::fchmod(out.Get(), existing.st_mode & 07777) != 0) FailWrite(errno, file);
    if (const int error = WriteAll(out.Get(), bytes)) FailWrite(error, file);
    // Some file systems only say at the sync or the close that the disk was full.
    if (::fsync(out.Get()) != 0) FailWrite(errno, file);
    if (const int error = out.Close()) FailWrite(error, file);
    if (::rename(part.c_str(), target.c_str()) != 0) FailWrite(errno, file);
    remover.keep = true;
}

// The write end of the pipe through which a SIGTERM or SIGINT ends the wait for a message box;
// -1 while no box is up. A signal handler can reach nothing but a value like this.
volatile std::sig_atomic_t boxWakeFd = -1;

extern "C" void WakeTheBoxWait(int) {
    const int saved = errno;
    const int fd = boxWakeFd;
    const char byte = 1;
    if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
        // Full or closed: the wait has a byte to read already, or is over.
    }
    errno = saved;
}

// While it lives, SIGTERM and SIGINT write a byte into Fd() instead of what they did before
// (SDL's handlers, which only queue a quit that a message box never reads).
class SignalsWakeUp {
public:
    SignalsWakeUp() {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            fds_[0] = fds_[1] = -1;
            return;
        }
        boxWakeFd = fds_[1];
        struct sigaction wake {};
        wake.sa_handler = WakeTheBoxWait;
        sigemptyset(&wake.sa_mask);
        ::sigaction(SIGTERM, &wake, &term_);
        ::sigaction(SIGINT, &wake, &interrupt_);
    }
    ~SignalsWakeUp() {
        if (fds_[0] < 0) return;
        ::sigaction(SIGTERM, &term_, nullptr);
        ::sigaction(SIGINT, &interrupt_, nullptr);
        boxWakeFd = -1;
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    SignalsWakeUp(const SignalsWakeUp&) = delete;
    SignalsWakeUp& operator=(const SignalsWakeUp&) = delete;

    int Fd() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
    struct sigaction term_ {};
    struct sigaction interrupt_ {};
};

// SDL's message box loops until a button is pressed, deaf to signals. So it runs in a process of
// its own, in a process group of its own (SDL may fork once more for it), while this one waits for
// either the box to be closed or a SIGTERM or SIGINT, which takes the box away with it.
void ShowBoxInChildProcess(const std::string& title, const std::string& text) {
    const SignalsWakeUp wake;
    int done[2];
    if (wake.Fd() < 0 || ::pipe2(done, O_CLOEXEC) != 0) return;  // no box, standard error has it
    const pid_t box = ::fork();
    if (box < 0) {
        ::close(done[0]);
        ::close(done[1]);
        return;
    }
    if (box == 0) {
        ::setpgid(0, 0);
        ::close(done[0]);  // done[1] stays open in here until the box (and any process SDL starts for it) ends
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        if (videoWasUp || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
        ::_exit(0);  // nothing of the parent's may be torn down from here
    }
    ::setpgid(box, box);
    ::close(done[1]);
    pollfd waits[2] = {{wake.Fd(), POLLIN, 0}, {done[0], POLLIN, 0}};
    for (;;) {
        const int n = ::poll(waits, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || waits[1].revents != 0) break;  // the box was closed
        if (waits[0].revents != 0) {
            ::kill(-box, SIGKILL);
            break;
        }
    }
    ::close(done[0]);
    while (::waitpid(box, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// What GL calls the renderer drawing for `renderer`; empty when it is not GL or does not say.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    return name ? name : "";
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
}

struct MadeRenderer {
    SDL_Renderer* renderer = nullptr;
    RendererChoice choice;
};

MadeRenderer CheapestRenderer(SDL_Window* window) {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const std::string named = hint ? hint : "";
    // SDL would otherwise hand the software renderer's picture to a GL texture to reach the
    // window: Mesa's rasteriser once more, with a viewport that keeps the window's first height,
    // so that once the window is fitted inside the window manager's frame the picture sits that
    // much lower. Written straight into the window it follows every resize, for a fifth of the
    // processor. Only a software renderer draws through the window's surface, so an accelerated
    // one is not touched by this; a player's own SDL_FRAMEBUFFER_ACCELERATION still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (named.empty() && !GraphicsDevicePresent("/dev")) {
        // A GL context made only to learn that it runs on the processor costs a third of the
        // start and keeps its threads and most of the window's memory to the end.
        return {SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE),
                {true, "there is no graphics device (/dev/dri), so GL would draw on the processor, at several "
                       "times the cost"}};
    }
    // With SDL_RENDER_DRIVER set, SDL makes the named renderer itself.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    const std::string gl = renderer && named.empty() ? GlRendererName(renderer) : "";
    RendererChoice choice = ChooseRenderer(gl, named);
    if (renderer && choice.software && !IsSoftwareRenderer(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        if (!choice.software)
            choice = {true, fmt::format("no accelerated renderer could be made ({})", SDL_GetError())};
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return {renderer, std::move(choice)};
}

}  // namespace

Library::Library(bool video) {
    // Without a display SDL may still start, on a driver that draws nowhere: the window would run
    // unseen until it is killed. Such a driver is used only when asked for by name.
    constexpr const char* kNoDisplay =
        "There is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset, or no display answers "
        "there). Start the game with --headless to play it without a window.";
    if (SDL_Init(video ? SDL_INIT_VIDEO : 0) != 0) {
        if (video && NoScreen()) throw std::runtime_error(fmt::format("{} ({})", kNoDisplay, SDL_GetError()));
        Fail("Cannot start SDL");
    }
    if (video) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool nowhere =
            driver != nullptr && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
        if (nowhere && (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
            SDL_Quit();
            throw std::runtime_error(kNoDisplay);
        }
    }
    if (TTF_Init() != 0) Fail("Cannot start SDL_ttf");
    IMG_Init(IMG_INIT_PNG);
}

Library::~Library() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

void SaveScreenshot(Engine& engine, Resources& resources, const std::filesystem::path& file) {
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const noexcept { SDL_FreeSurface(s); }
    };
    struct RendererFree {
        void operator()(SDL_Renderer* r) const noexcept { SDL_DestroyRenderer(r); }
    };
    // Owned: the painter is where the fonts are first looked for, and a missing one throws.
    const std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) Fail("Cannot make a screenshot surface");
    {
        const std::unique_ptr<SDL_Renderer, RendererFree> renderer(SDL_CreateSoftwareRenderer(surface.get()));
        if (!renderer) Fail("Cannot make a screenshot renderer");
        Painter painter(renderer.get(), resources);
        painter.Draw(engine, surface->w, surface->h);
        SDL_RenderPresent(renderer.get());
    }
    // The picture is made whole in memory first: the file is touched only once there is
    // something complete to put in it.
    PngBytes png;
    const int rc = IMG_SavePNG_RW(surface.get(), png.Stream(), 0);
    if (rc != 0 || png.Failed()) Fail("Cannot encode the screenshot " + file.string());
    WriteWholeFile(file, png.Bytes());
}

void ShowStartFailure(const std::string& message) {
    if (NoScreen()) return;
    ShowBoxInChildProcess("Idle Front could not start", Wrapped(message, 72));
}

bool GraphicsDevicePresent(const std::filesystem::path& devices) {
    std::error_code ec;
    if (std::filesystem::exists(devices / "nvidia0", ec)) return true;
    for (auto it = std::filesystem::directory_iterator(devices / "dri", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
}

RendererChoice ChooseRenderer(std::string_view glRendererName, std::string_view override) {
    if (!override.empty()) {
        const bool software = std::ranges::equal(override, std::string_view("software"), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
        return {software, fmt::format("SDL_RENDER_DRIVER asks for {}", override)};
    }
    if (glRendererName.empty()) return {false, "the accelerated renderer SDL offers first"};
    // Mesa's rasterisers, what GL falls back to on a machine without a GPU: through GL they cost
    // several times what SDL's own software renderer costs for the same picture.
    for (const std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (glRendererName.find(soft) != std::string_view::npos)
            return {true, fmt::format("GL would draw on the processor ({}), at several times the cost",
                                      glRendererName)};
    return {false, fmt::format("GL draws on the GPU ({})", glRendererName)};
}

WindowSize FitPhoneWindow(int areaW, int areaH, int frameW, int frameH) {
    // Heights in steps of 16 keep the shape exactly 9:16.
    int h = std::min(kMaxHeight, areaH - frameH) / 16 * 16;
    if (h / 16 * 9 > areaW - frameW) h = (areaW - frameW) / 9 * 16;
    h = std::max(h, 16);
    return {h / 16 * 9, h};
}

WindowSize MinimumPhoneWindow(WindowSize fit) {
    return {std::min(kReadableWidth, fit.w), std::min(kReadableHeight, fit.h)};
}

struct Window::Impl {
    Engine& engine;
    Resources& resources;
    SystemTimer systemTimer;
    FramePacer pacer;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    bool audioTried = false;
    bool audio = false;
    bool closed = false;
    bool redrawDue = true;  // the window's contents were lost or never drawn
    bool inParts = false;   // the renderer draws into the window's surface (see Present)
    WindowSize least;       // the smallest size at which every text still reads
    SDL_Rect area{0, 0, kMaxWidth, kMaxHeight};  // the display's usable part
    int framesToFit = 60;
    std::string playingClip;
    Mix_Music* music = nullptr;
    bool musicReported = false;
    std::map<std::string, Mix_Chunk*> chunks;  // the short sounds, loaded on first use

    Impl(Engine& e, Resources& r, FramePacer::Timer* timer)
        : engine(e), resources(r), pacer(timer ? *timer : systemTimer) {}
    ~Impl() {
        if (music) Mix_FreeMusic(music);
        for (auto& [name, chunk] : chunks)
            if (chunk) Mix_FreeChunk(chunk);
        if (audio) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    void Open() {
        if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0)
            area = {0, 0, kMaxWidth, kMaxHeight};
        const WindowSize first = FitPhoneWindow(area.w, area.h, 0, 0);
        window = SDL_CreateWindow("Idle Front", area.x + (area.w - first.w) / 2, area.y + (area.h - first.h) / 2,
                                  first.w, first.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) Fail("Cannot open the game window");
        Limit(first);
    }

    void Limit(WindowSize fit) {
        least = MinimumPhoneWindow(fit);
        SDL_SetWindowMinimumSize(window, least.w, least.h);
    }

    // The window manager's frame is known only a few frames after the window is up; with it
    // the window may no longer fit above the task bar, and is fitted once more. Without a
    // window manager there is no frame, and after a second nothing is waited for any longer.
    void FitFrame() {
        if (framesToFit <= 0) return;
        --framesToFit;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0)
            return;
        framesToFit = 0;
        const WindowSize fit = FitPhoneWindow(area.w, area.h, left + right, top + bottom);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (fit.h >= h) return;
        Limit(fit);
        SDL_SetWindowSize(window, fit.w, fit.h);
        SDL_SetWindowPosition(window, area.x + left + (area.w - left - right - fit.w) / 2,
                              area.y + top + (area.h - top - bottom - fit.h) / 2);
    }

    Vec2 MouseToCanvas(int x, int y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        return painter->ToCanvas(static_cast<float>(x) * ow / ww, static_cast<float>(y) * oh / wh);
    }

    void Handle(const SDL_Event& e) {
        Input& in = engine.input;
        switch (e.type) {
            case SDL_QUIT: closed = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.Pause();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.Resume();
                // Without a window manager nothing holds the minimum size but the game itself.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                    (e.window.data1 < least.w || e.window.data2 < least.h))
                    SDL_SetWindowSize(window, std::max(e.window.data1, least.w), std::max(e.window.data2, least.h));
                // Shown, uncovered, resized: what the window showed may be gone.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    redrawDue = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: redrawDue = true; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) in.PressDown(0, MouseToCanvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) in.PressUp(0, MouseToCanvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK) in.PressMove(0, MouseToCanvas(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                in.Wheel(MouseToCanvas(x, y), static_cast<float>(e.wheel.y));
                break;
            }
            case SDL_KEYDOWN:
                // While a field takes the keyboard, backspace erases (and repeats) there.
                if (in.textEntry && e.key.keysym.sym == SDLK_BACKSPACE)
                    in.EraseKey();
                else if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                           e.key.keysym.sym == SDLK_AC_BACK))
                    in.BackKey();
                // The shortcuts of a desktop idle game: the digits open the bottom tabs, Space taps.
                // Typed into a field, they are text only.
                if (!in.textEntry && !e.key.repeat && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
                    const SDL_Keycode k = e.key.keysym.sym;
                    if (k >= SDLK_1 && k <= SDLK_9) in.Hotkey(static_cast<char>('1' + (k - SDLK_1)));
                    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) in.Hotkey(static_cast<char>('1' + (k - SDLK_KP_1)));
                    if (k == SDLK_SPACE) in.Hotkey(' ');
                }
                break;
            case SDL_TEXTINPUT:
                if (in.textEntry) in.TypeText(e.text.text);
                break;
            default: break;
        }
    }

    // The sound opens when the game first has music to play, not at the start: a game without
    // music then never waits for the sound to close at quit, and a machine without a sound card
    // says so in one line.
    bool OpenAudio() {
        if (audioTried) return audio;
        audioTried = true;
        std::string why;
        {
            const QuietStandardError quiet;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                why = SDL_GetError();
            } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kAudioBufferSamples) != 0) {
                why = Mix_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            } else {
                audio = true;
            }
        }
        if (!audio) engine.Log("No sound (" + why + "); the game plays silently");
        if (audio) UseSoundFont();
        return audio;
    }

    // The music is General MIDI: it sounds through the first GM soundfont the system has, unless
    // SDL_SOUNDFONTS names one already.
    void UseSoundFont() {
        if (const char* chosen = std::getenv("SDL_SOUNDFONTS"); chosen && *chosen) return;
        static constexpr const char* kFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                                 "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                                 "/usr/share/sounds/sf2/default-GM.sf2"};
        std::error_code ec;
        for (const char* font : kFonts)
            if (std::filesystem::is_regular_file(font, ec)) {
                Mix_SetSoundFonts(font);
                return;
            }
    }

    void PlaySounds() {
        SoundEffects& fx = engine.sounds;
        if (fx.queued.empty()) return;
        const std::vector<std::string> due = std::exchange(fx.queued, {});
        if (fx.volume <= 0.0f || !OpenAudio()) return;
        for (const std::string& clip : due) {
            auto [at, fresh] = chunks.try_emplace(clip, nullptr);
            if (fresh) {
                std::error_code ec;
                const auto path = resources.AudioPath(clip);
                if (std::filesystem::is_regular_file(path, ec)) at->second = Mix_LoadWAV(path.c_str());
            }
            if (!at->second) continue;
            const int channel = Mix_PlayChannel(-1, at->second, 0);
            if (channel >= 0) Mix_Volume(channel, static_cast<int>(fx.volume * MIX_MAX_VOLUME));
        }
    }

    void SyncMusic() {
        const MusicPlayer* now = nullptr;
        for (const auto& p : engine.MusicPlayers())
            if (p->playing && !p->clip.empty()) {
                now = p.get();
                break;
            }
        const std::string clip = now ? now->clip : std::string();
        if (clip != playingClip) {
            if (audio) Mix_HaltMusic();
            if (music) Mix_FreeMusic(music);
            music = nullptr;
            playingClip = clip;
            std::error_code ec;
            const auto path = clip.empty() ? std::filesystem::path() : resources.AudioPath(clip);
            if (!clip.empty() && std::filesystem::is_regular_file(path, ec) && OpenAudio()) {
                music = Mix_LoadMUS(path.c_str());
                if (music) {
                    Mix_PlayMusic(music, now->loop ? -1 : 1);
                } else if (!musicReported) {
                    musicReported = true;
                    engine.Log("Cannot play the music " + clip + " (" + Mix_GetError() + "); the game plays without it");
                }
            }
        }
        if (now && audio) {
            // Switched off, the music stops making sound at all: a synthesizer at volume 0 still
            // leaves a faint hiss, and costs the processor for nothing.
            Mix_VolumeMusic(static_cast<int>(now->volume * MIX_MAX_VOLUME));
            const bool silent = now->volume <= 0.0f;
            if (silent && !Mix_PausedMusic()) Mix_PauseMusic();
            if (!silent && Mix_PausedMusic()) Mix_ResumeMusic();
        }
        if (audio && engine.sounds.volume <= 0.0f) Mix_HaltChannel(-1);
    }

    void Present() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (!painter->Layout(engine, w, h) && !redrawDue) return;  // the screen shows this frame already
        if (!inParts || redrawDue) {
            painter->Render();
            SDL_RenderPresent(renderer);
            redrawDue = false;
            return;
        }
        // The software renderer draws into the window's own surface, which keeps its pixels: only
        // the parts that changed are drawn and handed to the display.
        const std::vector<SDL_Rect>& parts = painter->RenderChanges();
        if (parts.empty()) return;
        SDL_RenderFlush(renderer);
        if (SDL_UpdateWindowSurfaceRects(window, parts.data(), static_cast<int>(parts.size())) != 0)
            redrawDue = true;  // the surface went with a resize: the next frame draws it whole
    }
};

Window::Window(Engine& engine, Resources& resources) : Window(engine, resources, nullptr) {}

Window::Window(Engine& engine, Resources& resources, FramePacer::Timer& timer) : Window(engine, resources, &timer) {}

Window::Window(Engine& engine, Resources& resources, FramePacer::Timer* timer)
    : impl_(std::make_unique<Impl>(engine, resources, timer)) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl_->Open();
    const MadeRenderer made = CheapestRenderer(impl_->window);
    impl_->renderer = made.renderer;
    if (!impl_->renderer) Fail("Cannot draw into the game window");
    engine.Log("Drawing with the " + RendererName(impl_->renderer) + " renderer: " + made.choice.why);
    impl_->inParts = IsSoftwareRenderer(impl_->renderer);
    impl_->painter = std::make_unique<Painter>(impl_->renderer, resources, impl_->inParts);
    engine.wrappedHeight = [painter = impl_->painter.get()](const Text& text, float width) {
        return painter->WrappedHeight(text, width);
    };
    engine.device.UseBackend({
        .setClipboard =
            [&engine](const std::string& text) {
                if (SDL_SetClipboardText(text.c_str()) != 0)
                    engine.Log(std::string("The clipboard could not be set: ") + SDL_GetError());
            },
        .getClipboard =
            [] {
                // SDL hands back an empty string, never null, when the desktop has no text.
                std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
                return text ? std::string(text.get()) : std::string();
            },
        .keepScreenAwake =
            [](bool awake) {
                if (awake)
                    SDL_DisableScreenSaver();
                else
                    SDL_EnableScreenSaver();
            },
    });
}

Window::~Window() {
    impl_->engine.device.DropBackend();
    impl_->engine.wrappedHeight = EstimateWrappedHeight;
}

bool Window::Frame() {
    Impl& s = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) s.Handle(e);
    // In the background the game does not run: wait for the window to come back.
    if (s.engine.Paused() && !s.closed) {
        while (s.engine.Paused() && !s.closed) {
            if (SDL_WaitEvent(&e)) s.Handle(e);
        }
        s.pacer.Restart();
    }
    if (s.closed) {
        s.engine.Quit();
        return false;
    }
    s.FitFrame();
    s.engine.Frame(s.pacer.BeginFrame());
    s.SyncMusic();
    s.PlaySounds();
    s.Present();
    s.pacer.EndFrame();
    return !s.engine.device.QuitRequested();
}

void Window::RunUntilQuit() {
    while (Frame()) {
    }
}

std::string Window::MusicPlaying() const {
    const Impl& s = *impl_;
    return s.audio && s.music && Mix_PlayingMusic() ? s.playingClip : std::string();
}

void Window::Screenshot(const std::filesystem::path& file) { SaveScreenshot(impl_->engine, impl_->resources, file); }

}  // namespace idlefront::sdl
