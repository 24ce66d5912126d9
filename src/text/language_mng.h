#pragma once
// The language table: nine lists of texts read from the "Language" asset, one active at a
// time. A change of language re-texts every registered UI text, then tells every subscriber.
// The asset is read and checked once, at start; a language's list is made the first time that
// language is chosen.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/ui.h"

namespace pugi {
class xml_document;
}

namespace idlefront {

struct Font;
class Resources;

enum class E_Country : int {
    한국어 = 0,
    영어 = 1,
    일본어 = 2,
    중국어 = 3,
    중국어2 = 4,
    프랑스어 = 5,
    스페인어 = 6,
    러시아어 = 7,
    독일어 = 8,
};

inline constexpr int kLanguageCount = 9;
// The asset attribute of each language, in E_Country order.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageAttributes{
    "Korean", "English", "Japanese", "Chinese", "Chinese2", "French", "Spanish", "Russian", "German"};
// The code a player names a language by (--lang), in E_Country order.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes{"ko", "en", "ja", "zh", "zh_TW",
                                                                             "fr", "es", "ru", "de"};

struct Language {
    int Id = 0;
    std::string Content;
    int fontsize = 0;
};

struct CountryList {
    std::vector<Language> 한국어, 영어, 일본어, 중국어, 중국어2, 프랑스어, 스페인어, 러시아어, 독일어;
    // The list of a language; any value outside the nine is English.
    std::vector<Language>& Of(E_Country c);
};

struct TextObj {
    std::string Explain;  // a note for the content editor
    int Number = 0;
    Text* textobj = nullptr;
    bool Change = true;
    bool isBold = false;
};

struct TextList {
    std::vector<TextObj> TextObj_List;
};

struct FontSetting {
    std::string name;
    int fontsize = 0;
};

struct ChangList {
    Text* txtTarget = nullptr;
    bool isBold = false;
};

class LanguageMng;

// Keeps one UI text in the active language, with per-language sizes.
class Change_Text : public Component {
public:
    bool SetSize = false;
    bool isBold = false;
    int Id = 0;
    int nSize = 0;
    Text* textSelect = nullptr;
    std::vector<FontSetting> f_setting;
    LanguageMng* mngLang = nullptr;

    void Change();
    int GetFontSize() const;
};

// Keeps the font (and bold style) of a few texts in step with the language.
class ChangeTextFont : public Component {
public:
    std::vector<ChangList> lists;
    LanguageMng* mngLang = nullptr;

    void Created() override;
    void LangInit();
};

// Which language a device locale ("ko_KR.UTF-8", "zh_Hant_TW", "pt_BR") asks for.
E_Country CountryFromLocale(std::string_view locale);
// The language of one of kLanguageCodes, in any case and with "-" for "_" ("EN", "zh-tw");
// nothing for a code the game does not speak.
std::optional<E_Country> CountryFromCode(std::string_view code);

class LanguageMng : public Component {
public:
    using EventHandler = std::function<void()>;

    std::vector<std::pair<const void*, EventHandler>> observerEvents;
    const Font* fontDefault = nullptr;
    const Font* fontNanum = nullptr;
    const Font* font_arial = nullptr;
    const Font* fontUsed = nullptr;
    std::vector<Change_Text*> change_text_script;
    std::vector<Language>* SetLanguageList = nullptr;
    CountryList countrylist;
    TextList _textlist;
    E_Country e_country = E_Country::영어;

    LanguageMng();
    ~LanguageMng() override;

    // Set by the scene: the device locale is read from the engine's device layer.
    void Created() override;

    // `owner` identifies the subscription (a component's `this`).
    void AddObserver(const void* owner, EventHandler handler);
    void RemoveObserver(const void* owner);

    const std::string& GetText(int id) const;
    int GetFontSize(int id) const;
    // Text `id` with its placeholders "{0}", "{1}", … filled in, in order.
    std::string GetText(int id, std::initializer_list<std::string_view> values) const;
    // A shop row's level in the player's word for it: "Lv.3", or " Lv. 3" when `spaced`.
    std::string LevelText(int level, bool spaced = false) const;
    bool IsArial() const { return fontUsed != nullptr && fontUsed == font_arial; }
    void SelectLanguage(int nSelect);
    void ChangeLanguage();

    // The active list (outside the nine: English).
    const std::vector<Language>& Active() const { return *SetLanguageList; }
    // Parses one language of an asset, as the game shows it: a text missing in that language
    // is the English one. Throws std::runtime_error on a content error.
    static std::vector<Language> Read(std::string_view xml, std::string_view assetName, std::string_view lng);

private:
    void CheckLanguage();
    void SetLanguage();
    std::vector<Language>& Built(E_Country c);
    const Font* FaceOf(E_Country c);
    // The active language's font and its non-Korean-English face (fontUsed, font_arial).
    std::pair<const Font*, const Font*> Faces();
    // Once the fonts are resolved: the Korean and English faces that are not installed are let go.
    void DropMissingFaces();
    const Language& Entry(int id) const;

    Resources* resources_ = nullptr;              // the engine's, kept to withdraw from it
    std::unique_ptr<pugi::xml_document> asset_;  // parsed once, at start
    std::array<bool, kLanguageCount> built_{};
    std::array<bool, kLanguageCount> faceReported_{};  // a missing font is told once
};

}  // namespace idlefront
