#pragma once
// Packaged resources: the content folder (text assets, balance tables, art, audio) and the
// fonts the game draws with.

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idlefront {

// Pictures shown in turn: `fps` pictures a second, then from the start again (or holding the
// last one), the whole figure bobbing `bob` units up and down once per round.
struct AnimationSet {
    std::vector<std::string> frames;
    double fps = 6.0;
    bool loop = true;
    float bob = 0.0f;
};

struct Font {
    std::string name;                // "NanumGothic", "Noto Sans CJK JP", "Arial.ttf"
    std::filesystem::path file;      // regular face
    std::filesystem::path boldFile;  // empty: the renderer emboldens the regular face
    int faceIndex = 0;               // of both files: a collection holds several faces
    std::string package;             // the Debian package that ships it
};

class Resources {
public:
    // `contentDir` must hold the game's content (Language.xml, art/, balance/...).
    explicit Resources(std::filesystem::path contentDir);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::filesystem::path& ContentDir() const { return contentDir_; }
    // The text asset with that name ("Language" -> Language.xml). Throws std::runtime_error
    // naming the file when it is missing or unreadable.
    std::string ReadTextAsset(std::string_view name) const;
    std::filesystem::path ArtPath(std::string_view picture) const;
    std::filesystem::path AudioPath(std::string_view clip) const;

    // Fonts by name, found through fontconfig on first use. The built-in "Arial.ttf" is served
    // by WenQuanYi Micro Hei, which covers every language the game speaks. GetFont throws
    // std::runtime_error naming the package to install when the font is not on this machine;
    // FindFont returns null instead. Both throw for a name the game does not know.
    const Font& GetFont(std::string_view name);
    const Font* FindFont(std::string_view name);
    // What to install for a font the game knows ("fonts-noto-cjk"); empty for an unknown name.
    static std::string_view PackageOf(std::string_view name);

    // An animation set by name, or null if there is none. The table is read on first use;
    // a damaged table throws std::runtime_error naming the file.
    const AnimationSet* Animation(std::string_view name);

private:
    struct FontConfig;

    std::filesystem::path contentDir_;
    std::optional<std::map<std::string, AnimationSet, std::less<>>> animations_;
    std::unique_ptr<FontConfig> fontConfig_;  // made at the first font asked for
    std::deque<Font> fonts_;                  // deque: references stay valid as fonts are added
    std::vector<std::string> missingFonts_;   // looked for and not installed
};

// Where the content is: --content-dir if given, else next to the executable, else the
// installed share folder beside its bin folder, else the source tree the program was built from.
std::filesystem::path FindContentDir(const std::optional<std::filesystem::path>& override_dir,
                                     const std::filesystem::path& executable);

}  // namespace idlefront
