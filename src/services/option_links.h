#pragma once
// Where the options panel's links go: the game's page on the social network, the community pages
// by language and the store page. Authored in content/balance/options.json.

#include <filesystem>
#include <string>

namespace idlefront {

struct OptionLinks {
    std::string socialPage;
    std::string communityMain;      // every language without a community of its own
    std::string communityJapanese;
    std::string communityChinese;   // both Chinese tables
    std::string storePage;
};

// Throws std::runtime_error naming the file and the field on anything missing or not a web link.
OptionLinks LoadOptionLinks(const std::filesystem::path& contentDir);

}  // namespace idlefront
