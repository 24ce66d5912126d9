/*
 * Keeps cloud passwords in the desktop's secret store and turns to a private file when that store
 * is switched off or does not answer. Keep and Find try the service first and the file second,
 * while Forget clears both. In the service an entry is looked up by address and user; the file has
 * room for one account, so each password kept there replaces the one before.
 */
#include "platform/secret_store.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace idlefront {

namespace {

// The attribute names here must match the "url" and "user" passed in the store, lookup and clear
// calls. The schema is static, so the returned pointer stays valid.
const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.idlefront.Cloud",
                                        SECRET_SCHEMA_NONE,
                                        {{"url", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// One line: the address, the user and the password, each on its own line.
std::string FileText(const std::string& url, const std::string& user, const std::string& password) {
    return url + "\n" + user + "\n" + password + "\n";
}

}  // namespace

// An empty file throws, since there is no line to get, but a blank first line gives an empty
// password.
std::string ReadPasswordFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        throw std::runtime_error("the password file " + file.string() + " cannot be read");
    // A file with Windows line ends reads as "abc\r", which must become "abc" to match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool SessionBusPresent() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}

SecretStore::SecretStore(std::filesystem::path fallbackDir, bool useService)
    : dir_(std::move(fallbackDir)), useService_(useService) {}

bool SecretStore::Keep(const std::string& url, const std::string& user, const std::string& password, std::string& why) {
    if (useService_) {
        GError* error = nullptr;
        const gboolean kept =
            secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Idle Front cloud save", password.c_str(),
                                       nullptr, &error, "url", url.c_str(), "user", user.c_str(), nullptr);
        // The reason is dropped: a failed store simply leads on to the file.
        if (error) g_error_free(error);
        if (kept) {
            inService_ = true;
            std::error_code ec;
            // The service has the password now, so an earlier copy must not stay on disk. With
            // `ec`, a failed removal throws nothing.
            std::filesystem::remove(FallbackFile(), ec);
            return true;
        }
    }
    inService_ = false;
    // Made readable by the player alone before a byte goes in.
    const std::filesystem::path file = FallbackFile();
    // O_TRUNC drops the former account's text, and O_NOFOLLOW makes the open fail if the name is a
    // symbolic link. The mode given here counts only for a new file; one that already exists keeps
    // its own, hence the fchmod after it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    const std::string text = FileText(url, user, password);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) why = "the password file could not be written";
    return written;
}

std::optional<std::string> SecretStore::Find(const std::string& url, const std::string& user) const {
    if (useService_) {
        GError* error = nullptr;
        gchar* found =
            secret_password_lookup_sync(Schema(), nullptr, &error, "url", url.c_str(), "user", user.c_str(), nullptr);
        if (error) g_error_free(error);
        if (found) {
            std::string out(found);
            secret_password_free(found);
            return out;
        }
    }
    std::ifstream in(FallbackFile());
    std::string u, n, p;
    // The lines are read in the order FileText writes them, and the password counts only if both
    // address and user match.
    if (std::getline(in, u) && std::getline(in, n) && std::getline(in, p) && u == url && n == user) return p;
    return std::nullopt;
}

// An earlier Keep may have used either place, so both are cleared, and failures are ignored.
void SecretStore::Forget(const std::string& url, const std::string& user) {
    if (useService_) {
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "url", url.c_str(), "user", user.c_str(), nullptr);
        if (error) g_error_free(error);
    }
    std::error_code ec;
    std::filesystem::remove(FallbackFile(), ec);
}

}  // namespace idlefront
