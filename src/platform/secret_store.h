#pragma once
// Where the cloud password is kept: the desktop's secret store (through libsecret) where one
// runs, else a file of the data folder that only the player may read (mode 0600). It is never
// written into the save, the log or anything shown.

#include <filesystem>
#include <optional>
#include <string>

namespace idlefront {

class SecretStore {
public:
    // `fallbackDir`: the data folder, for the 0600 file. `useService`: whether to try the
    // desktop's secret store at all (only where a session bus runs).
    SecretStore(std::filesystem::path fallbackDir, bool useService);

    // Keeps the password of `user` at `url`; false (and `why`) when it could not be kept.
    bool Keep(const std::string& url, const std::string& user, const std::string& password, std::string& why);
    std::optional<std::string> Find(const std::string& url, const std::string& user) const;
    void Forget(const std::string& url, const std::string& user);

    // Whether the desktop's secret store holds it (else the file).
    bool InService() const { return inService_; }
    std::filesystem::path FallbackFile() const { return dir_ / "cloud-password"; }

private:
    std::filesystem::path dir_;
    bool useService_ = false;
    bool inService_ = false;
};

// The first line of a file that holds a password; throws std::runtime_error naming the file
// (never its content) when it cannot be read.
std::string ReadPasswordFile(const std::filesystem::path& file);

// Whether a desktop session bus is there to ask for a secret store.
bool SessionBusPresent();

}  // namespace idlefront
