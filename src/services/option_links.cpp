/*
 * Reads the five links from options.json and checks each one while loading, so a bad entry fails
 * there with its field name and not at a button press.
 */
#include "services/option_links.h"

#include "common/balance_file.h"

namespace idlefront {

namespace {

// Only a web address is handed to the device's opener: anything else could name a program.
std::string WebLink(const balance::File& f, const nlohmann::json& parent, const std::string& parentField,
                    const std::string& key) {
    const nlohmann::json& v = f.At(parent, parentField, key);
    const std::string field = balance::File::Join(parentField, key);
    // The type is tested before the conversion so that the error names the field.
    if (!v.is_string()) f.Fail(field, "must be a text");
    const std::string link = v.get<std::string>();
    if (link.rfind("https://", 0) != 0 || link.size() <= 8 || link.find_first_of(" \t\r\n") != std::string::npos)
        f.Fail(field, "must be an https:// address");
    return link;
}

}  // namespace

OptionLinks LoadOptionLinks(const std::filesystem::path& contentDir) {
    const balance::File f(contentDir, "options.json");
    OptionLinks links;
    links.socialPage = WebLink(f, f.root(), "", "socialPage");
    const nlohmann::json& community = f.At(f.root(), "", "community");
    links.communityMain = WebLink(f, community, "community", "main");
    links.communityJapanese = WebLink(f, community, "community", "japanese");
    links.communityChinese = WebLink(f, community, "community", "chinese");
    links.storePage = WebLink(f, f.root(), "", "storePage");
    return links;
}

}  // namespace idlefront
