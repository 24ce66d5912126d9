#include "services/option_links.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "common/balance_file.h"

namespace idlefront {

namespace {

// Whether `link` is https:// followed by a host name of letters, digits and hyphens in dotted
// labels (a label never starts or ends with a hyphen), an optional port, then nothing or a path.
// "https://--help" would reach the opener as an option.
bool IsWebAddress(std::string_view link) {
    constexpr std::string_view kScheme = "https://";
    if (!link.starts_with(kScheme) || link.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    const std::string_view rest = link.substr(kScheme.size());
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto colon = host.find(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return false;
        host = host.substr(0, colon);
    }
    int labels = 0;
    for (std::size_t at = 0; at <= host.size();) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        const std::string_view label = host.substr(at, dot - at);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (const char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        ++labels;
        at = dot + 1;
    }
    return labels >= 2;
}

// Only a web address is handed to the device's opener: anything else could name a program.
std::string WebLink(const balance::File& f, const nlohmann::json& parent, const std::string& parentField,
                    const std::string& key) {
    const nlohmann::json& v = f.At(parent, parentField, key);
    const std::string field = balance::File::Join(parentField, key);
    if (!v.is_string()) f.Fail(field, "must be a text");
    const std::string link = v.get<std::string>();
    if (!IsWebAddress(link)) f.Fail(field, "must be an https:// address with a host name");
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
