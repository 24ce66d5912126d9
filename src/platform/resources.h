#pragma once
// Packaged resources: the content folder (text assets, balance tables, art, audio) and the
// fonts the game draws with.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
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

// One face the game knows. Its files are filled in when the fonts are resolved; until then a
// Font is only a name that texts can already point at.
struct Font {
    std::string name;                // "NanumGothic", "Noto Sans CJK JP", "Arial.ttf"
    std::filesystem::path file;      // regular face
    std::filesystem::path boldFile;  // empty: the renderer emboldens the regular face
    int faceIndex = 0;               // of both files: a collection holds several faces
    std::string package;             // the Debian package that ships it
};

// A face the game needs to draw with is not on this machine; the message names the package.
class FontMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

    // A font by name, without looking for it: what a text points at before anything draws. A
    // run that never draws (headless, no screenshot) opens no font configuration and reads no
    // font file. The same object as GetFont and FindFont return. Throws std::runtime_error for
    // a name the game does not know.
    const Font& Face(std::string_view name);
    // Fonts by name, found through fontconfig: the first call resolves the fonts, for whatever
    // draws. The built-in "Arial.ttf" is served by WenQuanYi Micro Hei, which covers every
    // language the game speaks. GetFont throws FontMissing naming the package to install when
    // the font is not on this machine; FindFont returns null instead. Both throw
    // std::runtime_error for a name the game does not know.
    const Font& GetFont(std::string_view name);
    const Font* FindFont(std::string_view name);
    // Whether the fonts have been resolved: until then no face is known to be installed or not.
    bool FontsResolved() const { return fontConfig_ != nullptr; }
    // `then` runs once, when the fonts are resolved (at once if they are already); `owner`
    // identifies the request, so that its owner can withdraw it as it goes.
    void WhenFontsResolved(const void* owner, std::function<void()> then);
    void Withdraw(const void* owner);
    // What to install for a font the game knows ("fonts-noto-cjk"); empty for an unknown name.
    static std::string_view PackageOf(std::string_view name);

    // An animation set by name, or null if there is none. The table is read on first use;
    // a damaged table throws std::runtime_error naming the file.
    const AnimationSet* Animation(std::string_view name);

private:
    struct FontConfig;

    std::filesystem::path contentDir_;
    std::optional<std::map<std::string, AnimationSet, std::less<>>> animations_;
    enum class Lookup { NotYet, Found, Missing };
    struct Entry {
        Font font;
        Lookup lookup = Lookup::NotYet;
    };

    Entry& EntryOf(std::string_view name);

    std::unique_ptr<FontConfig> fontConfig_;  // made at the first font looked for
    std::deque<Entry> fonts_;                 // every known face; deque: references stay valid
    std::vector<std::pair<const void*, std::function<void()>>> waiting_;  // for the fonts
};

// Where the content is: --content-dir if given, else next to the executable, else the
// installed share folder beside its bin folder, else the source tree the program was built from.
std::filesystem::path FindContentDir(const std::optional<std::filesystem::path>& override_dir,
                                     const std::filesystem::path& executable);

}  // namespace idlefront
