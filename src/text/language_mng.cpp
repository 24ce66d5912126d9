/*
 * Reads the XML table of texts, picks a language and pushes its texts, fonts and sizes to the
 * screen. Created chooses the language from the device, SetLanguage parses and checks the table,
 * and ChangeLanguage then applies it; that order matters, since each step uses what the one before
 * left. The list of a language is built from the kept document when it is first needed. Lookups go
 * through SetLanguageList, the list now in use. ChangeLanguage rewrites the registered texts
 * first, then the Change_Text components, and tells the observers last, so these find the new list
 * and fonts in place.
 */
#include "text/language_mng.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <tuple>

#include "platform/engine.h"
#include "platform/resources.h"

namespace idlefront {

namespace {

constexpr std::string_view kAssetName = "Language";

// `entry` is the zero-based position among the children of the root, not the entry's ID, so it
// also points at entries whose ID is missing or unreadable.
[[noreturn]] void ContentError(std::string_view asset, std::size_t entry, std::string_view attribute,
                               const std::string& what) {
    throw std::runtime_error(std::string(asset) + ".xml: entry " + std::to_string(entry) + ", attribute \"" +
                             std::string(attribute) + "\": " + what);
}

// The whole text must be one number that fits an int: "28" and "+28" pass, while "28px", an empty
// text and an overflowing one fail. `out` may have been written even when the result is false.
bool ParseDecimal(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (*b == '+') ++b;  // a leading plus is still a decimal integer
    const auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc{} && p == e;
}

pugi::xml_node LanguageElement(const pugi::xml_document& doc, std::string_view asset) {
    const pugi::xml_node root = doc.child("Language");
    if (!root) throw std::runtime_error(std::string(asset) + ".xml: no \"Language\" element");
    return root;
}

// Parse keeps comments and processing instructions in the tree so that they are refused here. The
// parser drops blank text between elements by default, so indentation passes.
void CheckChildren(pugi::xml_node root, std::string_view asset) {
    std::size_t i = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling(), ++i)
        if (child.type() != pugi::node_element)
            throw std::runtime_error(std::string(asset) + ".xml: entry " + std::to_string(i) +
                                     " of \"Language\" is not an element");
}

constexpr std::string_view kFallbackAttribute = "English";
// Enough lines to find the gaps, not so many that a half-translated table floods the log.
constexpr int kMaxMissingReports = 20;

// The text part of a value ("text@28" -> "text").
std::string_view TextPart(std::string_view value) { return value.substr(0, value.find('@')); }

// A value with a size but no text, such as "@28", counts as having no text.
bool HasText(pugi::xml_node child, std::string_view lng) {
    const pugi::xml_attribute a = child.attribute(std::string(lng).c_str());
    return a && !TextPart(a.value()).empty();
}

int EntryId(pugi::xml_node child, std::size_t index, std::string_view asset) {
    const pugi::xml_attribute id = child.attribute("ID");
    if (!id) ContentError(asset, index, "ID", "missing");
    int out = 0;
    if (!ParseDecimal(id.value(), out))
        ContentError(asset, index, "ID", "\"" + std::string(id.value()) + "\" is not a decimal integer");
    return out;
}

// "text", "text@28" or "text@28@anything": the first piece is the text, the second its size.
void ReadValue(std::string_view value, std::size_t index, std::string_view asset, std::string_view lng,
               Language& entry) {
    // For "text@28@note" the text is "text", `rest` is "28@note" and the size 28. A value without
    // '@' keeps size 0, which users of the entry take as no size given. A bare "text@" is an
    // error, because its size is empty.
    const auto at = value.find('@');
    entry.Content = std::string(value.substr(0, at));
    entry.fontsize = 0;
    if (at == std::string_view::npos) return;
    const std::string_view rest = value.substr(at + 1);
    const std::string_view size = rest.substr(0, rest.find('@'));
    if (!ParseDecimal(size, entry.fontsize))
        ContentError(asset, index, lng, "font size \"" + std::string(size) + "\" is not a decimal integer");
}

Language MakeEntry(pugi::xml_node child, std::size_t index, std::string_view asset, std::string_view lng) {
    Language entry;
    entry.Id = EntryId(child, index, asset);
    // A text not yet translated is better read in English than not at all.
    const std::string_view from = HasText(child, lng) ? lng : kFallbackAttribute;
    ReadValue(child.attribute(std::string(from).c_str()).value(), index, asset, from, entry);
    return entry;
}

std::vector<Language> MakeList(pugi::xml_node root, std::string_view asset, std::string_view lng) {
    std::vector<Language> list;
    std::size_t i = 0;
    // No child is skipped, so an entry's place in the list is its place in the file; the lookup by
    // position in Entry depends on this.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling(), ++i)
        list.push_back(MakeEntry(child, i, asset, lng));
    return list;
}

// One pass over the whole asset at start: every content error of every language is found
// before the player sees a screen, and every missing text is named, without making a list.
void CheckAsset(pugi::xml_node root, std::string_view asset, const std::function<void(const std::string&)>& log) {
    CheckChildren(root, asset);
    std::size_t i = 0;
    int reported = 0, unreported = 0;
    // ReadValue is called here for the error it throws on a bad size; what it writes into this
    // entry is not used.
    Language scratch;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling(), ++i) {
        EntryId(child, i, asset);
        std::string missing;
        bool englishMissing = false;
        for (std::string_view lng : kLanguageAttributes) {
            if (HasText(child, lng)) {
                ReadValue(child.attribute(std::string(lng).c_str()).value(), i, asset, lng, scratch);
                continue;
            }
            englishMissing = englishMissing || lng == kFallbackAttribute;
            missing += (missing.empty() ? "" : ", ") + std::string(lng);
        }
        if (missing.empty()) continue;
        // With 25 incomplete entries, 20 get a line of their own and the closing line reports 5
        // more. Checking of IDs and sizes goes on past the limit.
        if (reported == kMaxMissingReports) {
            ++unreported;
            continue;
        }
        ++reported;
        log(std::string(asset) + ".xml: entry " + std::to_string(i) + " has no text in " + missing +
            (englishMissing ? " (shown empty)" : " (shown in English instead)"));
    }
    if (unreported > 0)
        log(std::string(asset) + ".xml: " + std::to_string(unreported) + " more entries have missing texts");
}

constexpr std::string_view kBuiltinFace = "Arial.ttf";
// A marker that FaceOf compares with and answers with fontDefault; it is not looked up as the name
// of a face.
constexpr std::string_view kEnglishFace = "";
// The face of each language that does not use the Korean and English font (font_arial).
// Japanese, simplified and traditional Chinese get the glyph forms their readers learnt; the
// other Latin and Cyrillic languages take the English face, so that they all look alike.
constexpr std::array<std::string_view, kLanguageCount> kFaces{
    kBuiltinFace, kBuiltinFace, "Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK TC",
    kEnglishFace, kEnglishFace, kEnglishFace,       kEnglishFace};
// For log lines. Like kFaces, this is indexed by the value of E_Country, so a new language needs
// its entry at the same place in both.
constexpr std::array<std::string_view, kLanguageCount> kLanguageNames{
    "Korean",  "English", "Japanese", "simplified Chinese", "traditional Chinese", "French",
    "Spanish", "Russian", "German"};

pugi::xml_document Parse(std::string_view xml, std::string_view asset) {
    pugi::xml_document doc;
    const pugi::xml_parse_result r =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
    if (!r)
        throw std::runtime_error(std::string(asset) + ".xml: not valid XML at byte " + std::to_string(r.offset) + ": " +
                                 r.description());
    return doc;
}

}  // namespace

// A value outside the enumeration gets the English list.
std::vector<Language>& CountryList::Of(E_Country c) {
    switch (c) {
        case E_Country::한국어:
            return 한국어;
        case E_Country::일본어:
            return 일본어;
        case E_Country::중국어:
            return 중국어;
        case E_Country::중국어2:
            return 중국어2;
        case E_Country::프랑스어:
            return 프랑스어;
        case E_Country::스페인어:
            return 스페인어;
        case E_Country::러시아어:
            return 러시아어;
        case E_Country::독일어:
            return 독일어;
        case E_Country::영어:
        default:
            return 영어;
    }
}

E_Country CountryFromLocale(std::string_view locale) {
    std::string s(locale);
    // The characters pass as unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold in non-ASCII text.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    std::replace(s.begin(), s.end(), '-', '_');
    const std::string lang = s.substr(0, s.find_first_of("_.@"));
    if (lang == "ko") return E_Country::한국어;
    if (lang == "ja") return E_Country::일본어;
    if (lang == "zh") {
        // Script and region both count: "zh-Hant-TW" leaves "_hant_tw" and is traditional, while
        // "zh_CN.UTF-8" leaves "_cn.utf_8", matches none of the marks and is simplified. A bare
        // "zh" is simplified too.
        const std::string rest = s.substr(lang.size());
        for (std::string_view trad : {"_tw", "_hk", "_mo", "_hant"})
            if (rest.find(trad) != std::string::npos) return E_Country::중국어2;
        return E_Country::중국어;
    }
    if (lang == "fr") return E_Country::프랑스어;
    if (lang == "es") return E_Country::스페인어;
    if (lang == "ru") return E_Country::러시아어;
    if (lang == "de") return E_Country::독일어;
    return E_Country::영어;
}

std::optional<E_Country> CountryFromCode(std::string_view code) {
    std::string s(code);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    std::replace(s.begin(), s.end(), '-', '_');
    // Unlike CountryFromLocale, this needs the whole code to match and has no English fallback.
    // The index found is cast to E_Country, so kLanguageCodes must keep the order of the
    // enumeration.
    for (std::size_t c = 0; c < kLanguageCodes.size(); ++c) {
        std::string known(kLanguageCodes[c]);
        std::transform(known.begin(), known.end(), known.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (s == known) return static_cast<E_Country>(c);
    }
    return std::nullopt;
}

// Works on the given text alone and leaves the manager's own table as it is. Sizes are checked
// just for the values that end up in the list, not for all languages as at start.
std::vector<Language> LanguageMng::Read(std::string_view xml, std::string_view assetName, std::string_view lng) {
    const pugi::xml_document doc = Parse(xml, assetName);
    const pugi::xml_node root = LanguageElement(doc, assetName);
    CheckChildren(root, assetName);
    return MakeList(root, assetName, lng);
}

LanguageMng::LanguageMng() = default;

LanguageMng::~LanguageMng() {
    // Created may have left a callback that holds `this` with the resources, under this same owner
    // pointer.
    if (resources_) resources_->Withdraw(this);
}

void LanguageMng::Created() {
    // Set first, because FaceOf and DropMissingFaces below read the fonts through this member.
    resources_ = engine().resources;
    font_arial = &resources_->Face(kBuiltinFace);
    if (resources_->FontsResolved()) DropMissingFaces();
    CheckLanguage();
    SetLanguage();
    ChangeLanguage();
    if (resources_->FontsResolved()) return;
    // Which faces are installed is known only once something draws; until then each language
    // points at the face it asks for, and a face found missing then hands its texts over.
    resources_->WhenFontsResolved(this, [this] {
        DropMissingFaces();
        // A language change rewrites all registered texts and tells all observers, so it is
        // repeated just when the faces now available differ from those in use.
        if (Faces() != std::pair{fontUsed, font_arial}) ChangeLanguage();
    });
}

// A face that is not installed becomes null here, and FaceOf and Faces take null as the sign to
// use the built-in face. Calling this before the fonts are resolved would judge them too early.
void LanguageMng::DropMissingFaces() {
    if (fontDefault && !resources_->FindFont(fontDefault->name)) fontDefault = nullptr;
    if (fontNanum && !resources_->FindFont(fontNanum->name)) fontNanum = nullptr;
    if (!fontDefault)
        engine().Log("The font NanumGothic is not installed (apt-get install " +
                     std::string(Resources::PackageOf("NanumGothic")) +
                     "); Korean, English, French, Spanish, Russian and German are drawn with the built-in face instead");
}

void LanguageMng::CheckLanguage() { e_country = CountryFromLocale(engine().device.systemLanguage); }

void LanguageMng::SetLanguage() {
    const std::string xml = engine().resources->ReadTextAsset(kAssetName);
    // The new document is parsed and checked in a local first: if either throws, the table in use
    // and its lists stay as they were.
    auto doc = std::make_unique<pugi::xml_document>(Parse(xml, kAssetName));
    CheckAsset(LanguageElement(*doc, kAssetName), kAssetName, [this](const std::string& line) { engine().Log(line); });
    asset_ = std::move(doc);
    // Lists made from the former document are emptied and marked as not built. SetLanguageList may
    // still point at one of them, so ChangeLanguage has to follow before texts are looked up
    // again.
    built_ = {};
    for (int c = 0; c < kLanguageCount; ++c) countrylist.Of(static_cast<E_Country>(c)).clear();
}

std::vector<Language>& LanguageMng::Built(E_Country c) {
    std::vector<Language>& list = countrylist.Of(c);
    const auto at = static_cast<std::size_t>(c);
    // Each language is converted once per loaded table, and switching back to it reuses the list.
    // The mark is set after the conversion, so one that throws is tried again on the next call.
    // Without a table the list is returned as it stands.
    if (asset_ && at < built_.size() && !built_[at]) {
        list = MakeList(LanguageElement(*asset_, kAssetName), kAssetName, kLanguageAttributes[at]);
        built_[at] = true;
    }
    return list;
}

const Font* LanguageMng::FaceOf(E_Country c) {
    const auto at = static_cast<std::size_t>(c);
    const Font* builtin = &resources_->Face(kBuiltinFace);
    if (at >= kFaces.size() || kFaces[at] == kBuiltinFace) return builtin;
    if (kFaces[at] == kEnglishFace) return fontDefault ? fontDefault : builtin;
    // Until the fonts are resolved the wanted face is returned unchecked; the callback set in
    // Created compares again later.
    if (!resources_->FontsResolved()) return &resources_->Face(kFaces[at]);
    if (const Font* f = resources_->FindFont(kFaces[at])) return f;
    // This runs on each change of language, so the flag keeps the report to one line per language.
    if (!faceReported_[at]) {
        faceReported_[at] = true;
        engine().Log("The " + std::string(kLanguageNames[at]) + " font " + std::string(kFaces[at]) +
                     " is not installed (apt-get install " + std::string(Resources::PackageOf(kFaces[at])) + "); " +
                     std::string(kLanguageNames[at]) + " is drawn with the built-in face instead");
    }
    return builtin;
}

// The first face is for the texts, the second becomes font_arial. With fontDefault present, Korean
// gives fontDefault and the built-in face, while French gives fontDefault twice. Without it both
// give the built-in face twice.
std::pair<const Font*, const Font*> LanguageMng::Faces() {
    const Font* arial = FaceOf(e_country);
    const bool latinKorean = e_country == E_Country::한국어 || e_country == E_Country::영어;
    return {latinKorean && fontDefault ? fontDefault : arial, arial};
}

// The handler is not called on joining, so a newcomer has to apply the present language itself, as
// ChangeTextFont::Created does. An owner may join more than once; RemoveObserver drops all its
// handlers together.
void LanguageMng::AddObserver(const void* owner, EventHandler handler) {
    observerEvents.emplace_back(owner, std::move(handler));
}

void LanguageMng::RemoveObserver(const void* owner) {
    std::erase_if(observerEvents, [owner](const auto& o) { return o.first == owner; });
}

const Language& LanguageMng::Entry(int id) const {
    if (SetLanguageList && id >= 0) {
        const std::vector<Language>& list = *SetLanguageList;
        const auto at = static_cast<std::size_t>(id);
        // Up to the first range of numbers left free for texts to come, an entry stands at its
        // own number. Past it the numbers still rise, so the entry that carries one is found by
        // halving; a table numbered otherwise is read by position.
        if (at < list.size() && list[at].Id == id) return list[at];
        // With the IDs 0, 1, 2, 10, 11, text 10 lies past the end by position and is found here at
        // index 3. The halving needs rising IDs; in a table without that order the comparison
        // below still keeps a wrong entry from being returned as a match.
        const auto it =
            std::lower_bound(list.begin(), list.end(), id, [](const Language& l, int wanted) { return l.Id < wanted; });
        if (it != list.end() && it->Id == id) return *it;
        if (at < list.size()) return list[at];
    }
    // Reached by a negative number, by one that is neither an ID nor a position in the list, and
    // by any lookup before ChangeLanguage has set a list.
    throw std::out_of_range("text " + std::to_string(id) + " is not in the language table (" +
                            std::to_string(SetLanguageList ? SetLanguageList->size() : 0) + " texts)");
}

std::string LanguageMng::GetText(int id, std::initializer_list<std::string_view> values) const {
    std::string text = GetText(id);
    int n = 0;
    for (const std::string_view value : values) {
        // Builds the marks "{0}", "{1}" and so on. Just the first occurrence of a mark is
        // replaced, and a value whose mark is absent still uses up its number, so translations may
        // reorder or omit marks.
        const std::string mark = fmt::format("{{{}}}", n++);
        if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

std::string LanguageMng::LevelText(int level, bool spaced) const {
    constexpr int kTextLevelWord = 639;
    const std::string& word = GetText(kTextLevelWord);
    // The spaced form also begins with a space, ready to be appended to a name.
    return spaced ? fmt::format(" {} {}", word, level) : fmt::format("{}{}", word, level);
}

const std::string& LanguageMng::GetText(int id) const { return Entry(id).Content; }

int LanguageMng::GetFontSize(int id) const { return Entry(id).fontsize; }

void LanguageMng::SelectLanguage(int nSelect) {
    // The picker lists English first, then the others in table order.
    static constexpr std::array<E_Country, kLanguageCount> kPicker{
        E_Country::영어,     E_Country::한국어,   E_Country::일본어,   E_Country::중국어, E_Country::중국어2,
        E_Country::프랑스어, E_Country::스페인어, E_Country::러시아어, E_Country::독일어};
    // The picker's order is not that of E_Country, so its index must go through kPicker and cannot
    // be cast. An index out of range selects English.
    e_country =
        (nSelect >= 0 && nSelect < kLanguageCount) ? kPicker[static_cast<std::size_t>(nSelect)] : E_Country::영어;
    ChangeLanguage();
}

void LanguageMng::ChangeLanguage() {
    // List and fonts are set before anything is told, since the texts, components and observers
    // below all read them.
    SetLanguageList = &Built(e_country);
    std::tie(fontUsed, font_arial) = Faces();

    for (const TextObj& t : _textlist.TextObj_List) {
        if (!t.Change || !t.textobj) continue;
        const Language& e = Entry(t.Number);
        t.textobj->content = e.Content;
        t.textobj->font = fontUsed;
        // A size below 1 means the table gives none, and the text keeps the size it has. For a
        // best-fit text the upper limit moves along with the size.
        if (e.fontsize >= 1) {
            t.textobj->fontSize = e.fontsize;
            if (t.textobj->bestFit) t.textobj->bestFitMax = e.fontsize;
        }
        t.textobj->bold = IsArial() && t.isBold;
    }
    for (Change_Text* c : change_text_script)
        if (c) c->Change();
    // Copy: a subscriber may subscribe another while being told.
    const auto observers = observerEvents;
    // Because of the copy, an observer added during this round is first told at the next change,
    // and one removed during it is still called.
    for (const auto& [owner, handler] : observers)
        if (handler) handler();
}

void Change_Text::Change() {
    // Before the first ChangeLanguage there is no list to read, so the call does nothing.
    if (!mngLang || !mngLang->SetLanguageList) return;
    textSelect = node().text ? &*node().text : nullptr;
    if (!textSelect) return;
    textSelect->font = mngLang->fontUsed;
    textSelect->content = mngLang->GetText(Id);
    textSelect->bold = isBold && mngLang->IsArial();
    // The component's own size wins over the table's: with 30 set here and 28 in the table the
    // text gets 30, with 0 here it gets 28, and with 0 in both its size stays.
    nSize = SetSize ? GetFontSize() : 0;
    if (nSize <= 0) nSize = mngLang->GetFontSize(Id);
    if (nSize >= 1) {
        textSelect->fontSize = nSize;
        if (textSelect->bestFit) textSelect->bestFitMax = nSize;
    }
}

int Change_Text::GetFontSize() const {
    if (f_setting.empty() || !mngLang) return 0;
    // The places for French, Spanish and Russian count just when there are exactly eight settings.
    // With five, French gives 0 and Change falls back to the table's size; so does a place beyond
    // the end.
    const bool eight = f_setting.size() == 8;
    auto at = [this](std::size_t i) { return i < f_setting.size() ? f_setting[i].fontsize : 0; };
    switch (mngLang->e_country) {
        case E_Country::한국어:
            return at(0);
        case E_Country::영어:
            return at(1);
        case E_Country::일본어:
            return at(2);
        case E_Country::중국어:
            return at(3);
        case E_Country::중국어2:
            return at(4);
        case E_Country::프랑스어:
            return eight ? at(5) : 0;
        case E_Country::스페인어:
            return eight ? at(6) : 0;
        case E_Country::러시아어:
            return eight ? at(7) : 0;
        case E_Country::독일어:
            return at(1);  // German shares the English setting
    }
    return at(1);
}

void ChangeTextFont::Created() {
    if (!mngLang) return;
    mngLang->AddObserver(this, [this] { LangInit(); });
    LangInit();
}

void ChangeTextFont::LangInit() {
    // Sets font and boldness alone; the content and size of these texts are left to whoever writes
    // them. mngLang is not tested here, because Created stops before the first call when it is
    // null.
    for (const ChangList& c : lists) {
        if (!c.txtTarget) continue;
        c.txtTarget->font = mngLang->fontUsed;
        c.txtTarget->bold = mngLang->IsArial() && c.isBold;
    }
}

}  // namespace idlefront
