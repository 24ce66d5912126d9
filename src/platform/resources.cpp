#include "platform/resources.h"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace idlefront {

namespace {

struct KnownFont {
    std::string_view name;
    std::string_view file;
    std::string_view boldFile;
    int face;
    std::string_view package;
};

constexpr std::array kKnownFonts{
    KnownFont{"NanumGothic", "NanumGothic.ttf", "NanumGothicBold.ttf", 0, "fonts-nanum"},
    KnownFont{"NanumBarunGothic", "NanumBarunGothic.ttf", "NanumBarunGothicBold.ttf", 0, "fonts-nanum"},
    KnownFont{"Arial.ttf", "wqy-microhei.ttc", "", 0, "fonts-wqy-microhei"},
};

constexpr std::array<std::string_view, 4> kFontRoots{
    "/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts", "~/.local/share/fonts"};

std::filesystem::path Expand(std::string_view root) {
    if (root.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (!home) return {};
        return std::filesystem::path(home) / root.substr(2);
    }
    return root;
}

std::filesystem::path FindFontFile(std::string_view file) {
    std::error_code ec;
    for (std::string_view r : kFontRoots) {
        const auto root = Expand(r);
        if (root.empty() || !std::filesystem::is_directory(root, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root, std::filesystem::directory_options::skip_permission_denied, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == file) return it->path();
        }
    }
    return {};
}

}  // namespace

Resources::Resources(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

std::string Resources::ReadTextAsset(std::string_view name) const {
    const auto path = contentDir_ / (std::string(name) + ".xml");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the text asset " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Cannot read the text asset " + path.string());
    return ss.str();
}

std::filesystem::path Resources::ArtPath(std::string_view picture) const {
    return contentDir_ / "art" / (std::string(picture) + ".svg");
}

std::filesystem::path Resources::AudioPath(std::string_view clip) const { return contentDir_ / "audio" / clip; }

const Font& Resources::GetFont(std::string_view name) {
    for (const Font& f : fonts_)
        if (f.name == name) return f;
    for (const KnownFont& k : kKnownFonts) {
        if (k.name != name) continue;
        Font f{std::string(k.name), FindFontFile(k.file), {}, k.face, std::string(k.package)};
        if (f.file.empty())
            throw std::runtime_error("The font " + std::string(k.file) + " is not installed: install the Debian package " +
                                     std::string(k.package) + " (apt-get install " + std::string(k.package) + ")");
        if (!k.boldFile.empty()) f.boldFile = FindFontFile(k.boldFile);
        fonts_.push_back(std::move(f));
        return fonts_.back();
    }
    throw std::runtime_error("Unknown font " + std::string(name));
}

const AnimationSet* Resources::Animation(std::string_view name) {
    if (!animations_) {
        animations_.emplace();
        const auto path = contentDir_ / "art" / "animations.json";
        std::ifstream in(path);
        if (in) {
            try {
                const auto doc = nlohmann::json::parse(in);
                for (const auto& [key, v] : doc.items()) {
                    AnimationSet set;
                    set.frames = v.at("frames").get<std::vector<std::string>>();
                    set.fps = v.value("fps", 6.0);
                    set.loop = v.value("loop", true);
                    set.bob = v.value("bob", 0.0f);
                    if (set.frames.empty() || !(set.fps > 0)) throw std::runtime_error("set " + key + " has no frames or speed");
                    (*animations_)[key] = std::move(set);
                }
            } catch (const std::exception& e) {
                animations_.reset();
                throw std::runtime_error("The animation table " + path.string() + " is damaged: " + e.what());
            }
        }
    }
    const auto it = animations_->find(name);
    return it == animations_->end() ? nullptr : &it->second;
}

std::filesystem::path FindContentDir(const std::optional<std::filesystem::path>& override_dir,
                                     const std::filesystem::path& executable) {
    std::error_code ec;
    auto good = [&ec](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p / "Language.xml", ec); };
    if (override_dir) {
        if (!good(*override_dir))
            throw std::runtime_error("No game content in " + override_dir->string() + " (Language.xml is missing)");
        return *override_dir;
    }
    const auto exeDir = executable.parent_path();
    for (const auto& p : {exeDir / "content", exeDir / ".." / "share" / "idlefront" / "content",
                          std::filesystem::path(IDLEFRONT_SOURCE_CONTENT_DIR)})
        if (good(p)) return std::filesystem::weakly_canonical(p, ec);
    throw std::runtime_error("Cannot find the game content (Language.xml); pass --content-dir DIR");
}

}  // namespace idlefront
