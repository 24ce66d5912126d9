#pragma once
// The game-services client on a desktop: the player's own WebDAV folder (a Nextcloud, any
// file-sync server, or a server on this machine). Each saved game is one file of the folder: a
// short header (play time, when it was written, on which machine) and the game's record. Every
// request runs on the client's own thread with a timeout; the answers come back on the game's
// thread, in the order the requests were made, when the game calls `Deliver`.
//
// Only https:// addresses are taken, and http:// to this machine's loopback address (a server
// on the same machine, the tests); certificates are checked. The password goes to the server and
// nowhere else: the client never logs it, and its errors never quote it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace idlefront {

struct CloudAccount {
    std::string url;  // the game's folder on the server
    std::string user;
    std::string password;
};

// Why an address is refused, or nothing when the client takes it.
std::optional<std::string> RefusedAddress(const std::string& url);

// How a request ended.
enum class CloudStatus {
    Success,
    NotFound,     // no such saved game yet
    Refused,      // the server refused the user or the password
    Conflict,     // another machine wrote the saved game since this one last saw it
    Full,         // the server has no room left
    Unreachable,  // no answer in time, no connection, or a broken one
    Failed,       // anything else the server answered
};

// One saved game of the folder.
struct CloudGame {
    std::string name;          // the file's name in the folder
    std::string etag;          // the version the server holds
    double playTime = 0.0;     // seconds of play
    std::int64_t written = 0;  // Unix seconds
    std::string machine;
    std::string data;  // the record (empty when only listed)
};

// What the header of a saved game says and the record after it, from a file's bytes; nothing
// when the bytes are no saved game.
std::optional<CloudGame> ReadCloudFile(const std::string& bytes);
std::string WriteCloudFile(const CloudGame& game);

class WebDavClient {
public:
    struct Settings {
        std::chrono::milliseconds timeout{15000};  // a whole request, connection included
        std::chrono::milliseconds connectTimeout{5000};
    };

    WebDavClient();
    explicit WebDavClient(Settings settings);
    ~WebDavClient();  // ends the thread after the request under way; answers not yet delivered are dropped
    WebDavClient(const WebDavClient&) = delete;
    WebDavClient& operator=(const WebDavClient&) = delete;

    using Done = std::function<void(CloudStatus)>;
    using GameDone = std::function<void(CloudStatus, const CloudGame&)>;
    using ListDone = std::function<void(CloudStatus, const std::vector<CloudGame>&)>;
    using BytesDone = std::function<void(CloudStatus, const std::string&)>;

    // Signs in: the server must answer a PROPFIND of the folder with these credentials (the
    // folder is made when it is missing). Until then every other request is refused.
    void Authenticate(const CloudAccount& account, Done done);
    void SignOut();
    bool Authenticated() const { return signedIn_; }
    const std::string& User() const { return account_.user; }

    // Reads a saved game with the version the server holds.
    void Open(const std::string& name, GameDone done);
    // Writes a saved game over the version `game.etag` (none: the file must not exist yet). When
    // the server holds another version, it is opened again and the longer play time is kept: this
    // one is written over it, or the server's stays. The answer is Conflict then, with the game
    // that was kept and whether it is this one.
    using CommitDone = std::function<void(CloudStatus, const CloudGame& kept, bool oursKept)>;
    void Commit(const CloudGame& game, CommitDone done);
    // The saved games of the folder, newest first, without their records.
    void List(ListDone done);
    // A plain file of the folder, written and read whole (the achievements' progress).
    void PutFile(const std::string& name, const std::string& bytes, Done done);
    void GetFile(const std::string& name, BytesDone done);

    // Runs the answers that came in, in the order of their requests, on the calling thread.
    void Deliver();
    // Requests made and not yet delivered.
    bool Busy() const;

private:
    struct Job {
        std::function<std::function<void()>()> work;  // on the client's thread; returns the answer to deliver
    };
    void Post(std::function<std::function<void()>()> work);
    void Run();

    Settings settings_;
    CloudAccount account_;
    bool signedIn_ = false;
    std::uint64_t session_ = 0;  // a sign-out drops the answers of the requests made before it

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<std::function<void()>> answers_;
    int pending_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace idlefront
