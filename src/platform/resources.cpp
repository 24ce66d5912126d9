/*
 * Locates the content folder, reads text assets and the animation table from it, and resolves the
 * game's fonts through fontconfig. The constructor makes one entry per known font with no files
 * filled in; the first FindFont loads the font configuration, and each entry is then looked up
 * once and keeps its result. That first lookup also runs the callbacks queued by
 * WhenFontsResolved. The animation table is likewise read on demand and kept.
 */
#include "platform/resources.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <tuple>

namespace idlefront {

namespace {

// The faces the game draws with: a fontconfig family, and the Debian package that ships it.
struct KnownFont {
    std::string_view name;
    std::string_view family;
    std::string_view package;
};

// Callers look fonts up by `name`; `family` goes only to fontconfig and into the message for a
// missing font, so the two may differ, as they do for "Arial.ttf".
constexpr std::array kKnownFonts{
    KnownFont{"NanumGothic", "NanumGothic", "fonts-nanum"},
    KnownFont{"NanumBarunGothic", "NanumBarunGothic", "fonts-nanum"},
    KnownFont{"Arial.ttf", "WenQuanYi Micro Hei", "fonts-wqy-microhei"},
    KnownFont{"Noto Sans CJK JP", "Noto Sans CJK JP", "fonts-noto-cjk"},
    KnownFont{"Noto Sans CJK SC", "Noto Sans CJK SC", "fonts-noto-cjk"},
    KnownFont{"Noto Sans CJK TC", "Noto Sans CJK TC", "fonts-noto-cjk"},
};

const KnownFont& Known(std::string_view name) {
    for (const KnownFont& k : kKnownFonts)
        if (k.name == name) return k;
    throw std::runtime_error("Unknown font " + std::string(name));
}

struct PatternFree {
    void operator()(FcPattern* p) const noexcept { FcPatternDestroy(p); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* s) const noexcept { FcObjectSetDestroy(s); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const noexcept { FcFontSetDestroy(s); }
};

struct FoundFace {
    std::filesystem::path file;
    int index = 0;
    int weight = 0;
};

// The upright faces of one family, ordered by file so that two copies of a font always
// resolve the same way.
std::vector<FoundFace> UprightFaces(FcConfig* config, std::string_view family) {
    const std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    const std::unique_ptr<FcObjectSet, ObjectSetFree> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, static_cast<char*>(nullptr)));
    const std::unique_ptr<FcFontSet, FontSetFree> set(FcFontList(config, pattern.get(), objects.get()));
    std::vector<FoundFace> faces;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcChar8* file = nullptr;
        // These defaults survive when a face lacks the property, so a face without a stated slant
        // counts as upright and one without a weight as regular.
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        if (slant != FC_SLANT_ROMAN) continue;
        // The file string belongs to the pattern inside `set`, so it is copied into the path here,
        // before the set is freed on return.
        faces.push_back({reinterpret_cast<const char*>(file), index, weight});
    }
    std::sort(faces.begin(), faces.end(), [](const FoundFace& a, const FoundFace& b) {
        return std::tie(a.file, a.index) < std::tie(b.file, b.index);
    });
    return faces;
}

// The face of `faces` nearest to `weight`, among those at least `atLeast` heavy.
const FoundFace* Nearest(const std::vector<FoundFace>& faces, int weight, int atLeast) {
    // The strict comparison keeps the earlier face on a tie, which is why the sorted order
    // matters. With weights 80 and 200, asking for 80 from 0 up picks 80, and asking for 200 from
    // 180 up picks 200; with 80 alone the second request gives null.
    const FoundFace* best = nullptr;
    for (const FoundFace& f : faces)
        if (f.weight >= atLeast && (!best || std::abs(f.weight - weight) < std::abs(best->weight - weight))) best = &f;
    return best;
}

}  // namespace

// One fontconfig configuration of our own, so the game leaves the library's shared default alone.
struct Resources::FontConfig {
    struct Free {
        void operator()(FcConfig* c) const noexcept { FcConfigDestroy(c); }
    };
    std::unique_ptr<FcConfig, Free> config{FcInitLoadConfigAndFonts()};
};

Resources::Resources(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
    for (const KnownFont& k : kKnownFonts)
        fonts_.push_back({Font{std::string(k.name), {}, {}, 0, std::string(k.package)}});
}

// Defined here, where FontConfig is a complete type, because destroying the unique_ptr to it needs
// its definition and the header only declares it.
Resources::~Resources() = default;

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

Resources::Entry& Resources::EntryOf(std::string_view name) {
    for (Entry& e : fonts_)
        if (e.font.name == name) return e;
    throw std::runtime_error("Unknown font " + std::string(name));
}

const Font& Resources::Face(std::string_view name) { return EntryOf(name).font; }

const Font* Resources::FindFont(std::string_view name) {
    Entry& e = EntryOf(name);
    if (e.lookup != Lookup::NotYet) return e.lookup == Lookup::Found ? &e.font : nullptr;
    const KnownFont& k = Known(name);
    const bool first = !fontConfig_;
    if (first) fontConfig_ = std::make_unique<FontConfig>();
    const auto faces = UprightFaces(fontConfig_->config.get(), k.family);
    const FoundFace* regular = Nearest(faces, FC_WEIGHT_REGULAR, 0);
    // The result is stored before the waiting callbacks run below, so a callback that asks for
    // this same font gets the answer without a second search.
    e.lookup = regular ? Lookup::Found : Lookup::Missing;
    if (regular) {
        e.font.file = regular->file;
        e.font.faceIndex = regular->index;
        // The renderer opens the bold file at the regular face's index; a bold face stored at
        // another index is left out, and the regular face is emboldened instead.
        const FoundFace* bold = Nearest(faces, FC_WEIGHT_BOLD, FC_WEIGHT_DEMIBOLD);
        // When a family has only a bold face, `regular` and `bold` are the same face; the weight
        // test then fails and boldFile stays empty.
        if (bold && bold->index == regular->index && bold->weight > regular->weight) e.font.boldFile = bold->file;
    }
    if (first) {
        // Whoever chose faces before anything drew learns now which of them are installed.
        auto waiting = std::move(waiting_);
        // The queue is emptied before its callbacks run, so each runs once and none can change the
        // list being walked. fontConfig_ is already set, so a callback that calls
        // WhenFontsResolved is served at once and not queued.
        waiting_.clear();
        for (auto& [owner, then] : waiting) then();
    }
    return e.lookup == Lookup::Found ? &e.font : nullptr;
}

const Font& Resources::GetFont(std::string_view name) {
    if (const Font* f = FindFont(name)) return *f;
    const KnownFont& k = Known(name);
    throw FontMissing("The font " + std::string(k.family) + " is not installed: install the Debian package " +
                      std::string(k.package) + " (apt-get install " + std::string(k.package) + ")");
}

void Resources::WhenFontsResolved(const void* owner, std::function<void()> then) {
    if (FontsResolved())
        then();
    else
        waiting_.emplace_back(owner, std::move(then));
}

void Resources::Withdraw(const void* owner) {
    // The owner pointer is only compared, never followed. All requests under it go, and an owner
    // with none waiting is fine.
    std::erase_if(waiting_, [owner](const auto& w) { return w.first == owner; });
}

std::string_view Resources::PackageOf(std::string_view name) {
    for (const KnownFont& k : kKnownFonts)
        if (k.name == name) return k.package;
    return {};
}

const AnimationSet* Resources::Animation(std::string_view name) {
    if (!animations_) {
        // An engaged but empty table means the file was looked for: if it can't be opened, every
        // name gives null and it isn't tried again.
        animations_.emplace();
        const auto path = contentDir_ / "art" / "animations.json";
        std::ifstream in(path);
        if (in) {
            try {
                const auto doc = nlohmann::json::parse(in);
                for (const auto& [key, v] : doc.items()) {
                    AnimationSet set;
                    // Only "frames" is required; at() throws without it, while the other keys fall
                    // back to defaults.
                    set.frames = v.at("frames").get<std::vector<std::string>>();
                    set.fps = v.value("fps", 6.0);
                    set.loop = v.value("loop", true);
                    set.bob = v.value("bob", 0.0f);
                    if (set.frames.empty() || !(set.fps > 0))
                        throw std::runtime_error("set " + key + " has no frames or speed");
                    (*animations_)[key] = std::move(set);
                }
            } catch (const std::exception& e) {
                // Drops the sets read so far, so one bad set rejects the whole table and the next
                // call reads the file anew.
                animations_.reset();
                throw std::runtime_error("The animation table " + path.string() + " is damaged: " + e.what());
            }
        }
    }
    // The map isn't changed once loaded, so the returned pointer stays valid as long as this
    // object lives.
    const auto it = animations_->find(name);
    return it == animations_->end() ? nullptr : &it->second;
}

std::filesystem::path FindContentDir(const std::optional<std::filesystem::path>& override_dir,
                                     const std::filesystem::path& executable) {
    std::error_code ec;
    // With the error code overload, a folder that can't be examined counts as unsuitable instead
    // of throwing.
    auto good = [&ec](const std::filesystem::path& p) {
        return std::filesystem::is_regular_file(p / "Language.xml", ec);
    };
    // A given folder is final: if it is unsuitable the search stops with an error and doesn't fall
    // back to the places below.
    if (override_dir) {
        if (!good(*override_dir))
            throw std::runtime_error("No game content in " + override_dir->string() + " (Language.xml is missing)");
        return *override_dir;
    }
    const auto exeDir = executable.parent_path();
    // The first match wins. For /usr/bin/idlefront the candidates start with /usr/bin/content,
    // then /usr/bin/../share/idlefront/content, which is returned as /usr/share/idlefront/content
    // once the ".." is resolved.
    for (const auto& p : {exeDir / "content", exeDir / ".." / "share" / "idlefront" / "content",
                          std::filesystem::path(IDLEFRONT_SOURCE_CONTENT_DIR)})
        if (good(p)) return std::filesystem::weakly_canonical(p, ec);
    throw std::runtime_error("Cannot find the game content (Language.xml); pass --content-dir DIR");
}

}  // namespace idlefront
