#pragma once
// The command line.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace idlefront {

struct Options {
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::string> lang;  // one of kLanguageCodes, as the game spells it
    std::optional<std::string> notification;
    std::optional<std::string> cloudUrl;
    std::optional<std::string> cloudUser;
    std::optional<std::filesystem::path> cloudPasswordFile;
    // Per advert network (the first, the second): seconds until a load completes, share of loads that fail.
    std::optional<std::array<double, 2>> adDelay;
    std::optional<std::array<double, 2>> adFail;
    // The reminder mode: post this text with its action that opens the game, then end.
    std::optional<std::string> remind;
    std::optional<std::string> remindAction;
    std::optional<std::string> channel;
    bool help = false;
    bool version = false;
};

// Parses argv; throws std::invalid_argument with a message for the player on a bad option.
Options ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace idlefront
