/*
 * Signs in to a WebDAV folder and reads, writes and lists saved games and other files there, with
 * libcurl for the requests and pugixml for the replies. Each public call posts a job to one worker
 * thread, which runs the jobs in order and queues an answer for each. The callbacks run only when
 * Deliver is called, so the owner has to call it regularly. Jobs carry their own copies of the
 * account and settings, and the mutex guards the queues, the stop flag and the pending count.
 * Sign-in state lies outside that lock: the public calls and the answers use it, the jobs do not.
 */
#include "platform/webdav.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

namespace idlefront {

namespace {

// The first line of a saved game; ReadCloudFile turns away a file whose first line differs in any
// way.
constexpr std::string_view kMagic = "idlefront-save 1";

// `code` stays 0 when no HTTP response came, so `error` has to be looked at first, as StatusOf
// does.
struct Reply {
    long code = 0;
    CURLcode error = CURLE_OK;
    std::string body;
};

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// libcurl may call this many times for one reply, so the pieces are appended. Returning any other
// count than was offered would make it abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// How far into the body the upload has come. The body is not owned and must outlive the transfer.
struct Upload {
    const std::string* body;
    std::size_t at = 0;
};

// Hands over at most what the buffer holds: with 10 bytes left and room for 4, the calls give 4,
// 4, 2 and then 0, which tells libcurl that the upload has ended.
std::size_t Feed(char* buffer, std::size_t size, std::size_t n, void* in) {
    auto* u = static_cast<Upload*>(in);
    const std::size_t left = u->body->size() - u->at;
    const std::size_t take = std::min(left, size * n);
    std::copy_n(u->body->data() + u->at, take, buffer);
    u->at += take;
    return take;
}

struct EasyCloser {
    void operator()(CURL* c) const noexcept { curl_easy_cleanup(c); }
};
struct ListCloser {
    void operator()(curl_slist* l) const noexcept { curl_slist_free_all(l); }
};
struct UrlCloser {
    void operator()(CURLU* u) const noexcept { curl_url_cleanup(u); }
};

std::string Folder(const std::string& url) { return url.empty() || url.back() == '/' ? url : url + "/"; }

// Percent-encodes every byte outside the listed ones, so "a b/c" becomes "a%20b%2Fc" and a slash
// in a name cannot start a new path part. `c` is unsigned because isalnum must not be given a
// negative value.
std::string Escaped(const std::string& name) {
    std::string out;
    for (const unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string Unescaped(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int v = 0;
        // A percent sign is decoded only when two more characters follow and both are used up by
        // the number: "%20" gives 32, a space, while "100%" stays as it is.
        if (s[i] == '%' && i + 2 < s.size() &&
            std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16).ptr == s.data() + i + 3) {
            out += static_cast<char>(v);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Runs one blocking request on a fresh handle. The pointers given to libcurl (body, reply, upload,
// header list) are not copied, so they must all live until curl_easy_perform returns. HTTP errors
// come back in `code`, not in `error`.
Reply Request(const WebDavClient::Settings& settings, const CloudAccount& account, const std::string& method,
              const std::string& url, const std::vector<std::string>& headers, const std::string* body) {
    // A static local is initialised once even if several threads arrive together, and before the
    // first handle is made.
    static const CurlGlobal global;
    Reply reply;
    std::unique_ptr<CURL, EasyCloser> curl(curl_easy_init());
    if (!curl) {
        reply.error = CURLE_FAILED_INIT;
        return reply;
    }
    CURL* c = curl.get();
    std::unique_ptr<curl_slist, ListCloser> list;
    // Appending returns the head of the list, so ownership is released for the call and taken back
    // from its result.
    for (const std::string& h : headers) list.reset(curl_slist_append(list.release(), h.c_str()));
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Sets only the verb; the upload or post options further down decide how a body is sent.
    // PROPFIND thus travels by the post options under its own name.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: its 3xx code comes back as it is and StatusOf makes it Failed.
    // An address accepted by RefusedAddress therefore cannot lead the request on to another.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which does not go with a program of
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    curl_easy_setopt(c, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, account.password.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
    if (list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    Upload upload{body};
    if (body && method == "PUT") {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, Feed);
        curl_easy_setopt(c, CURLOPT_READDATA, &upload);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body->size()));
    } else if (body) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    reply.error = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.code);
    return reply;
}

// The transport error goes first, because a transfer that broke off may already have a 200 in
// `code`. The success range takes in 207, the usual answer to PROPFIND, and 201 for something
// newly made. 412 is how a server says that an If-Match or If-None-Match condition did not hold.
CloudStatus StatusOf(const Reply& r) {
    if (r.error != CURLE_OK) return CloudStatus::Unreachable;
    if (r.code >= 200 && r.code < 300) return CloudStatus::Success;
    switch (r.code) {
        case 401:
        case 403:
            return CloudStatus::Refused;
        case 404:
            return CloudStatus::NotFound;
        case 412:
            return CloudStatus::Conflict;
        case 413:
        case 507:
            return CloudStatus::Full;
        default:
            return CloudStatus::Failed;
    }
}

// Servers choose their own namespace prefixes, so "D:href" and "d:href" both have to read as
// "href". The view points into `name` and lasts no longer than it.
std::string_view LocalName(const char* name) {
    std::string_view n(name);
    const std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Gives an empty node when nothing matches; pugixml lets one be searched or read like any other,
// so lookups can be chained without a check.
pugi::xml_node Child(pugi::xml_node n, std::string_view local) {
    for (pugi::xml_node c : n.children())
        if (LocalName(c.name()) == local) return c;
    return {};
}

struct Entry {
    std::string name;
    std::string etag;
    bool folder = false;
};

// Text that is no XML, or whose root is not a multistatus, gives an empty list, so callers must
// check before they use the first entry.
std::vector<Entry> Entries(const std::string& xml) {
    std::vector<Entry> out;
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return out;
    pugi::xml_node multi = doc.first_child();
    if (LocalName(multi.name()) != "multistatus") return out;
    for (pugi::xml_node resp : multi.children()) {
        if (LocalName(resp.name()) != "response") continue;
        Entry e;
        std::string href = Child(resp, "href").text().get();
        // The slash must go before the name is cut out, or "/saves/old/" would give an empty name
        // instead of "old".
        if (!href.empty() && href.back() == '/') {
            e.folder = true;
            href.pop_back();
        }
        // Cuts first and decodes after, so an encoded slash stays within the name. Without any
        // slash, npos + 1 wraps to 0 and the whole text is taken.
        e.name = Unescaped(href.substr(href.find_last_of('/') + 1));
        for (pugi::xml_node ps : resp.children()) {
            if (LocalName(ps.name()) != "propstat") continue;
            pugi::xml_node prop = Child(ps, "prop");
            // The etag is kept exactly as sent, quotes included, because Commit sends it back in
            // If-Match.
            if (pugi::xml_node etag = Child(prop, "getetag")) e.etag = etag.text().get();
            if (pugi::xml_node type = Child(prop, "resourcetype"); type && Child(type, "collection")) e.folder = true;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// A std::string rather than a literal, since Request takes a pointer to one and reads it during
// the transfer.
const std::string kPropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/>"
    "<D:resourcetype/></D:prop></D:propfind>";

// Depth 0 asks about the address itself, depth 1 about the folder and what lies directly in it.
Reply Propfind(const WebDavClient::Settings& s, const CloudAccount& a, const std::string& url, int depth) {
    return Request(s, a, "PROPFIND", url,
                   {fmt::format("Depth: {}", depth), "Content-Type: application/xml; charset=utf-8"}, &kPropfindBody);
}

// A saved game read whole: its version first, then its bytes.
std::pair<CloudStatus, CloudGame> OpenGame(const WebDavClient::Settings& s, const CloudAccount& a,
                                           const std::string& name) {
    CloudGame game;
    game.name = name;
    const std::string url = Folder(a.url) + Escaped(name);
    // The order matters if another machine writes between the two requests: the etag is then older
    // than the bytes, and a later commit with it meets a conflict. Read the other way round, a new
    // etag could stand beside old bytes and let that commit overwrite the newer game.
    const Reply found = Propfind(s, a, url, 0);
    if (StatusOf(found) != CloudStatus::Success) return {StatusOf(found), game};
    const std::vector<Entry> entries = Entries(found.body);
    if (entries.empty()) return {CloudStatus::Failed, game};
    const Reply got = Request(s, a, "GET", url, {}, nullptr);
    if (StatusOf(got) != CloudStatus::Success) return {StatusOf(got), game};
    std::optional<CloudGame> read = ReadCloudFile(got.body);
    if (!read) return {CloudStatus::Failed, game};
    read->name = name;
    read->etag = entries.front().etag;
    return {CloudStatus::Success, *read};
}

}  // namespace

// Gives the reason for a refusal, or nothing when the address is accepted. Authenticate asks it
// before it sends anything.
std::optional<std::string> RefusedAddress(const std::string& url) {
    std::unique_ptr<CURLU, UrlCloser> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "it is no web address";
    // libcurl allocates the text it returns, so it is copied and then freed. A part that is absent
    // reads as empty.
    auto part = [&u](CURLUPart p) {
        char* v = nullptr;
        std::string out;
        if (curl_url_get(u.get(), p, &v, 0) == CURLUE_OK && v) out = v;
        curl_free(v);
        return out;
    };
    if (!part(CURLUPART_USER).empty() || !part(CURLUPART_PASSWORD).empty())
        return "the user and password go in their own fields, not in the address";
    const std::string scheme = part(CURLUPART_SCHEME);
    if (scheme == "https") return std::nullopt;
    if (scheme != "http") return "only https:// addresses are taken";
    const std::string host = part(CURLUPART_HOST);
    if (host == "127.0.0.1" || host == "[::1]" || host == "localhost") return std::nullopt;
    return "http:// is taken only for a server on this machine (127.0.0.1); use https://";
}

// Reads the magic line, then "key value" lines up to a blank one, then the data. Unknown keys are
// skipped, and a number that does not parse leaves the field at its default. Name and etag are not
// in the file; the callers fill them in.
std::optional<CloudGame> ReadCloudFile(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return std::nullopt;
    CloudGame game;
    while (std::getline(in, line) && !line.empty()) {
        // "machine my laptop" splits at the first space only, giving "my laptop". A line without a
        // space is all key, with an empty value.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (key == "play-time") {
            std::from_chars(value.data(), value.data() + value.size(), game.playTime);
        } else if (key == "written") {
            std::from_chars(value.data(), value.data() + value.size(), game.written);
        } else if (key == "machine") {
            game.machine = value;
        }
    }
    // With a zero byte as the delimiter, line breaks in the data are read as part of it.
    std::getline(in, game.data, '\0');
    return game;
}

std::string WriteCloudFile(const CloudGame& game) {
    std::string machine = game.machine;
    // A line break in the machine's name would end its header line early, and two in a row would
    // start the data too soon.
    std::replace_if(
        machine.begin(), machine.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return fmt::format("{}\nplay-time {}\nwritten {}\nmachine {}\n\n{}", kMagic, game.playTime, game.written, machine,
                       game.data);
}

WebDavClient::WebDavClient() : WebDavClient(Settings{}) {}

// The thread may enter Run before this constructor returns, so the members Run uses must be
// initialised before `thread_`.
WebDavClient::WebDavClient(Settings settings) : settings_(settings), thread_([this] { Run(); }) {}

// Drops the jobs not yet begun, but join waits for the one that is running, at most as long as its
// requests take. Answers still queued are not delivered.
WebDavClient::~WebDavClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

// The work runs on the worker thread and returns the answer that Deliver will call.
void WebDavClient::Post(std::function<std::function<void()>()> work) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work)});
        ++pending_;
    }
    wake_.notify_all();
}

void WebDavClient::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so Post, Busy and Deliver do not wait for the network.
        std::function<void()> answer = job.work();
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
}

void WebDavClient::Deliver() {
    for (;;) {
        std::function<void()> answer;
        {
            std::lock_guard lock(mutex_);
            if (answers_.empty()) return;
            answer = std::move(answers_.front());
            answers_.pop_front();
            // Lowered here and not when the job ends, so Busy stays true until the answer has been
            // picked up.
            --pending_;
        }
        // Called with the lock released, since an answer may start another request and Post takes
        // the same mutex.
        if (answer) answer();
    }
}

bool WebDavClient::Busy() const {
    std::lock_guard lock(mutex_);
    return pending_ > 0;
}

// Signs out first, so calls made before the answer arrives are refused. The number taken from
// `session_` marks this attempt; a later Authenticate or SignOut changes it, and the late answer
// then leaves `signedIn_` alone but still calls `done`.
void WebDavClient::Authenticate(const CloudAccount& account, Done done) {
    account_ = account;
    signedIn_ = false;
    const std::uint64_t session = ++session_;
    Post([this, account, session, done = std::move(done), s = settings_]() mutable -> std::function<void()> {
        CloudStatus status = CloudStatus::Failed;
        if (RefusedAddress(account.url)) {
            status = CloudStatus::Failed;
        } else {
            const std::string folder = Folder(account.url);
            Reply r = Propfind(s, account, folder, 0);
            status = StatusOf(r);
            if (status == CloudStatus::NotFound) {
                // A first sign-in makes the game's folder.
                status = StatusOf(Request(s, account, "MKCOL", folder, {}, nullptr));
                // Making the folder is not enough: it must also answer a PROPFIND before the
                // sign-in counts.
                if (status == CloudStatus::Success) status = StatusOf(Propfind(s, account, folder, 0));
            }
        }
        return [this, status, session, done] {
            if (session == session_) signedIn_ = status == CloudStatus::Success;
            if (done) done(status);
        };
    });
}

// Jobs already posted hold their own copy of the account and still run.
void WebDavClient::SignOut() {
    signedIn_ = false;
    ++session_;
    account_.password.clear();
}

// Even a refusal goes through Post, so `done` is called from Deliver and not from within this
// call. The same holds for the other requests below.
void WebDavClient::Open(const std::string& name, GameDone done) {
    if (!signedIn_) {
        Post([done = std::move(done), name]() -> std::function<void()> {
            return [done, name] {
                CloudGame none;
                none.name = name;
                done(CloudStatus::Refused, none);
            };
        });
        return;
    }
    Post([account = account_, s = settings_, name, done = std::move(done)]() -> std::function<void()> {
        auto [status, game] = OpenGame(s, account, name);
        return [done, status, game] { done(status, game); };
    });
}

// Writes only if the server still has the version named by the game's etag. On a conflict it reads
// the other copy, compares play times, and either hands that copy back or writes over it.
void WebDavClient::Commit(const CloudGame& game, CommitDone done) {
    if (!signedIn_) {
        Post([done = std::move(done), game]() -> std::function<void()> {
            return [done, game] { done(CloudStatus::Refused, game, false); };
        });
        return;
    }
    Post([account = account_, s = settings_, game, done = std::move(done)]() -> std::function<void()> {
        const std::string url = Folder(account.url) + Escaped(game.name);
        const std::string bytes = WriteCloudFile(game);
        auto put = [&](const std::string& etag) {
            return StatusOf(Request(s, account, "PUT", url,
                                    {etag.empty() ? std::string("If-None-Match: *") : "If-Match: " + etag,
                                     "Content-Type: text/plain; charset=utf-8"},
                                    &bytes));
        };
        auto written = [&](CloudStatus status, bool conflict) -> std::function<void()> {
            CloudGame kept = game;
            if (status == CloudStatus::Success) {
                // The version just written, for the next commit from this machine.
                const Reply found = Propfind(s, account, url, 0);
                const std::vector<Entry> entries = Entries(found.body);
                if (!entries.empty()) kept.etag = entries.front().etag;
                // The write went through, but the caller still learns that another machine's game
                // was replaced.
                if (conflict) status = CloudStatus::Conflict;
            }
            return [done, status, kept] { done(status, kept, true); };
        };
        CloudStatus status = put(game.etag);
        if (status != CloudStatus::Conflict) return written(status, false);
        // Another machine wrote since: the longer play time stays.
        auto [opened, theirs] = OpenGame(s, account, game.name);
        if (opened != CloudStatus::Success) return [done, opened, game] { done(opened, game, false); };
        // Only a strictly longer time wins for the other copy: 130 there against 120 here hands
        // theirs back, while 120 against 120 writes this one.
        if (theirs.playTime > game.playTime) return [done, theirs] { done(CloudStatus::Conflict, theirs, false); };
        // Uses the etag just read, so a third write in the meantime makes this put fail instead of
        // being lost.
        return written(put(theirs.etag), true);
    });
}

void WebDavClient::List(ListDone done) {
    if (!signedIn_) {
        Post(
            [done = std::move(done)]() -> std::function<void()> { return [done] { done(CloudStatus::Refused, {}); }; });
        return;
    }
    Post([account = account_, s = settings_, done = std::move(done)]() -> std::function<void()> {
        const Reply r = Propfind(s, account, Folder(account.url), 1);
        CloudStatus status = StatusOf(r);
        std::vector<CloudGame> games;
        if (status == CloudStatus::Success) {
            for (const Entry& e : Entries(r.body)) {
                // A depth 1 answer also lists the folder itself, which is skipped here along with
                // its subfolders.
                if (e.folder || e.name.empty()) continue;
                const Reply got = Request(s, account, "GET", Folder(account.url) + Escaped(e.name), {}, nullptr);
                if (StatusOf(got) != CloudStatus::Success) continue;
                std::optional<CloudGame> game = ReadCloudFile(got.body);
                if (!game) continue;  // not a saved game: the achievements' file, another program's
                game->name = e.name;
                game->etag = e.etag;
                // The whole file had to be fetched for its header, but a list needs no game data,
                // so that is not kept.
                game->data.clear();
                games.push_back(std::move(*game));
            }
            // Latest written first; games with equal times keep the server's order.
            std::stable_sort(games.begin(), games.end(),
                             [](const CloudGame& a, const CloudGame& b) { return a.written > b.written; });
        }
        return [done, status, games] { done(status, games); };
    });
}

// Sends no version condition, unlike Commit, so the last write stands.
void WebDavClient::PutFile(const std::string& name, const std::string& bytes, Done done) {
    if (!signedIn_) {
        Post([done = std::move(done)]() -> std::function<void()> { return [done] { done(CloudStatus::Refused); }; });
        return;
    }
    Post([account = account_, s = settings_, name, bytes, done = std::move(done)]() -> std::function<void()> {
        const CloudStatus status = StatusOf(Request(s, account, "PUT", Folder(account.url) + Escaped(name),
                                                    {"Content-Type: application/json"}, &bytes));
        return [done, status] {
            if (done) done(status);
        };
    });
}

void WebDavClient::GetFile(const std::string& name, BytesDone done) {
    if (!signedIn_) {
        Post(
            [done = std::move(done)]() -> std::function<void()> { return [done] { done(CloudStatus::Refused, {}); }; });
        return;
    }
    Post([account = account_, s = settings_, name, done = std::move(done)]() -> std::function<void()> {
        const Reply r = Request(s, account, "GET", Folder(account.url) + Escaped(name), {}, nullptr);
        const CloudStatus status = StatusOf(r);
        // An error reply may have a body too, such as a server's error page, which must not pass
        // for the file.
        std::string body = status == CloudStatus::Success ? r.body : std::string();
        return [done, status, body] { done(status, body); };
    });
}

}  // namespace idlefront
