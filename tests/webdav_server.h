#pragma once
// A real WebDAV server for the cloud tests: lighttpd with its WebDAV and basic-auth modules,
// serving a fresh folder on 127.0.0.1 at a free port, started by the test and stopped with it.
// A server whose program is missing fails the test: the suite's machine installs it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

extern char** environ;

namespace idlefront::test {

inline constexpr const char* kLighttpd = "/usr/sbin/lighttpd";

class WebDavServer {
public:
    static constexpr const char* kUser = "player";
    static constexpr const char* kPassword = "app-pw-7f3c9e1d";

    // `roomBytes`: the server's folder is a small disk of its own with this much room (0: no limit).
    // `password`: the player's app password on this server.
    explicit WebDavServer(std::size_t roomBytes = 0, const std::string& password = kPassword) {
        if (!std::filesystem::exists(kLighttpd))
            throw std::runtime_error(std::string(kLighttpd) + " is missing: install lighttpd and lighttpd-mod-webdav");
        root_ = dir_.path() / "root";
        std::filesystem::create_directories(root_);
        std::filesystem::create_directories(dir_.path() / "upload");
        if (roomBytes > 0) {
            const std::string size = "size=" + std::to_string(roomBytes);
            if (::mount("tmpfs", root_.c_str(), "tmpfs", 0, size.c_str()) != 0)
                throw std::runtime_error(
                    "a small disk for the full server could not be mounted (the tests run as root)");
            mounted_ = true;
        }
        std::ofstream(dir_.path() / "users") << kUser << ':' << password << '\n';
        port_ = FreePort();
        std::ofstream conf(dir_.path() / "lighttpd.conf");
        conf << "server.document-root = \"" << root_.string() << "\"\n"
             << "server.port = " << port_ << "\n"
             << "server.bind = \"127.0.0.1\"\n"
             << "server.modules = (\"mod_webdav\", \"mod_auth\", \"mod_authn_file\")\n"
             << "server.errorlog = \"" << (dir_.path() / "error.log").string() << "\"\n"
             << "server.upload-dirs = (\"" << (dir_.path() / "upload").string() << "\")\n"
             << "webdav.activate = \"enable\"\nwebdav.is-readonly = \"disable\"\n"
             // Files the tests put straight on the server's disk are served as they are at once.
             << "server.stat-cache-engine = \"disable\"\n"
             << "auth.backend = \"plain\"\nauth.backend.plain.userfile = \"" << (dir_.path() / "users").string()
             << "\"\n"
             << "auth.require = ( \"/\" => ( \"method\" => \"basic\", \"realm\" => \"idlefront\", \"require\" => "
                "\"valid-user\" ) )\n";
        conf.close();
        Start();
    }
    ~WebDavServer() {
        Stop();
        if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    }
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    void Start() {
        if (pid_ > 0) return;
        const std::string conf = (dir_.path() / "lighttpd.conf").string();
        std::vector<std::string> args = {kLighttpd, "-D", "-f", conf};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, kLighttpd, nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("lighttpd could not be started");
        // Ready once it takes a connection.
        for (int i = 0; i < 500; ++i) {
            if (Answers()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        throw std::runtime_error("lighttpd did not come up on 127.0.0.1:" + std::to_string(port_));
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/idlefront/"; }
    // The game's folder as the server keeps it on its disk.
    std::filesystem::path Folder() const { return root_ / "idlefront"; }
    const std::filesystem::path& Root() const { return root_; }
    // A file holding the password, as a player would give it on the command line.
    std::filesystem::path PasswordFile(const std::string& password = kPassword) const {
        const std::filesystem::path f = dir_.path() / ("password-" + std::to_string(files_++));
        std::ofstream(f) << password << '\n';
        return f;
    }

    static int FreePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    bool Answers() const {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    TempDir dir_;
    std::filesystem::path root_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool mounted_ = false;
    mutable int files_ = 0;
};

// A server that takes connections and never answers: the requests must time out.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 16);  // the connections wait in the queue, unanswered
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/idlefront/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace idlefront::test
