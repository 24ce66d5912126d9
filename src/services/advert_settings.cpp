#include "services/advert_settings.h"

#include <charconv>
#include <cmath>

#include "common/balance_file.h"

namespace idlefront {

namespace {

std::string Id(const balance::File& f, const nlohmann::json& parent, const std::string& parentField,
               const std::string& key) {
    const nlohmann::json& v = f.At(parent, parentField, key);
    const std::string field = parentField.empty() ? key : parentField + "." + key;
    if (!v.is_string() || v.get<std::string>().empty()) f.Fail(field, "must be a text that is not empty");
    return v.get<std::string>();
}

AdNetworkTuning Tuning(const balance::File& f, const nlohmann::json& parent, const std::string& field) {
    return {.loadDelay = f.Number(parent, field, "loadDelay", 0.0, 3600.0),
            .failRate = f.Number(parent, field, "failRate", 0.0, 1.0)};
}

}  // namespace

AdvertSettings LoadAdvertSettings(const std::filesystem::path& contentDir) {
    const balance::File f(contentDir, "adverts.json");
    AdvertSettings s;
    const nlohmann::json& first = f.At(f.root(), "", "firstNetwork");
    s.appId = Id(f, first, "firstNetwork", "appId");
    s.unitId = Id(f, first, "firstNetwork", "unitId");
    s.first = Tuning(f, first, "firstNetwork");
    const nlohmann::json& second = f.At(f.root(), "", "secondNetwork");
    const nlohmann::json& placements = f.List(second, "secondNetwork", "placements", s.placements.size());
    for (std::size_t i = 0; i < s.placements.size(); ++i) {
        const std::string field = "secondNetwork.placements[" + std::to_string(i) + "]";
        if (!placements[i].is_string() || placements[i].get<std::string>().empty())
            f.Fail(field, "must be a text that is not empty");
        s.placements[i] = placements[i].get<std::string>();
    }
    s.second = Tuning(f, second, "secondNetwork");
    s.clipSeconds = f.Number(f.root(), "", "clipSeconds", 1.0, 120.0);
    return s;
}

std::optional<std::array<double, 2>> ParseNetworkPair(const std::string& text, double lo, double hi) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    std::array<double, 2> pair{};
    const std::string parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& p = parts[i];
        if (p.empty()) return std::nullopt;
        const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), pair[i]);
        if (ec != std::errc{} || end != p.data() + p.size() || !std::isfinite(pair[i]) || pair[i] < lo || pair[i] > hi)
            return std::nullopt;
    }
    return pair;
}

}  // namespace idlefront
