// The language table: reading the asset, picking and switching languages, registered texts,
// and the shipped asset itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <set>

#include <pugixml.hpp>

#include "app/game.h"
#include "common/number_format.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "test_support.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "war/map.h"

namespace idlefront {
namespace {

using test::TempDir;

// The value is a folder, not a file: Resources takes it as its content root and the language table
// is read from inside it. IDLEFRONT_TEST_FIXTURES has to be a string macro set by the build.
const std::filesystem::path kFixture = std::filesystem::path(IDLEFRONT_TEST_FIXTURES) / "small_language";

// A bare engine with just the language manager (and whatever a test adds) on a fixture asset.
struct LanguageRig {
    // Leaves the engine inactive on purpose. The table is read and the language picked only in
    // engine.Activate(), so a test can first register texts or hooks and see them handled at
    // start, or wrap Activate() to catch content errors. The constructor itself already looks up
    // two fonts, so both must be findable by then.
    explicit LanguageRig(const std::filesystem::path& content, std::string locale = "en_US.UTF-8")
        : resources(content), engine(std::make_unique<SimulatedGameClock>(0.0), 1) {
        engine.resources = &resources;
        // Has to be set before Activate(), because the starting language is taken from it there.
        engine.device.systemLanguage = std::move(locale);
        Node& n = engine.Root().AddChild("Managers");
        lang = &n.AddComponent<LanguageMng>();
        lang->fontDefault = &resources.GetFont("NanumGothic");
        lang->fontNanum = &resources.GetFont("NanumBarunGothic");
        ui = &engine.Root().AddChild("UI");
    }
    // Registers a text the way a scene would, with authored values (size 20, best fit up to 22)
    // that differ from the fixture's sizes, so a test can tell a kept value from a replaced one.
    // With change false the text is listed but must be left as authored.
    Text& Registered(int id, bool bold, bool change = true) {
        // The list's size before the push gives each node its own name: T0, then T1, and so on.
        Node& n = ui->AddChild("T" + std::to_string(lang->_textlist.TextObj_List.size()));
        Text& t = n.MakeText("authored");
        t.fontSize = 20;
        t.bestFit = true;
        t.bestFitMax = 22;
        // The list holds a plain pointer to the Text, so the node under UI has to outlive any
        // language change.
        lang->_textlist.TextObj_List.push_back(TextObj{"", id, &t, change, bold});
        return t;
    }
    // Declared before engine, which points at it: members go in reverse order, so the engine is
    // destroyed while its resources still exist.
    Resources resources;
    Engine engine;
    LanguageMng* lang = nullptr;
    Node* ui = nullptr;
};

// Only the language part of a locale counts, and encoding, modifier and region are dropped:
// "de_AT@euro" is German. Chinese is the exception, where TW, HK or Hant choose the second Chinese
// table and a bare "zh" or CN the first. Unknown languages, "C" and an empty locale end in
// English.
TEST(Language, DeviceLanguagePicksTheTable) {
    const struct {
        const char* locale;
        E_Country country;
    } cases[] = {
        {"ko_KR.UTF-8", E_Country::한국어}, {"ja_JP.UTF-8", E_Country::일본어}, {"zh_CN.UTF-8", E_Country::중국어},
        {"zh", E_Country::중국어},          {"zh_TW.UTF-8", E_Country::중국어2}, {"zh_HK", E_Country::중국어2},
        {"zh_Hant_TW", E_Country::중국어2}, {"zh-Hant", E_Country::중국어2},     {"fr_CA.UTF-8", E_Country::프랑스어},
        {"es_MX", E_Country::스페인어},     {"ru_RU.KOI8-R", E_Country::러시아어}, {"de_AT@euro", E_Country::독일어},
        {"pt_BR.UTF-8", E_Country::영어},   {"C", E_Country::영어},             {"", E_Country::영어},
        {"en_GB", E_Country::영어},         {"ko", E_Country::한국어},
    };
    for (const auto& c : cases) EXPECT_EQ(CountryFromLocale(c.locale), c.country) << c.locale;
}

// Unlike a locale, a code must match as a whole and has no fallback: "en_US" and "zh_HK" give
// nullopt here although the same strings work as locales.
TEST(Language, CodesAreMatchedInAnyCase) {
    const struct {
        const char* code;
        std::optional<E_Country> country;
    } cases[] = {
        {"ko", E_Country::한국어}, {"EN", E_Country::영어},     {"Ja", E_Country::일본어},   {"zh", E_Country::중국어},
        {"zh_TW", E_Country::중국어2}, {"ZH-tw", E_Country::중국어2}, {"fr", E_Country::프랑스어}, {"es", E_Country::스페인어},
        {"ru", E_Country::러시아어}, {"DE", E_Country::독일어},   {"xx", std::nullopt},       {"", std::nullopt},
        {"en_US", std::nullopt},  {"zh_HK", std::nullopt},   {"e", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CountryFromCode(c.code), c.country) << c.code;
    // Every code names its own language.
    for (int c = 0; c < kLanguageCount; ++c) EXPECT_EQ(CountryFromCode(kLanguageCodes[c]), static_cast<E_Country>(c));
}

TEST(Language, ReadsSizesAndPositions) {
    LanguageRig rig(kFixture, "pt_BR.UTF-8");
    // Portuguese has no table, so start-up lands on English, which the checks below rely on.
    rig.engine.Activate();
    LanguageMng& l = *rig.lang;
    EXPECT_EQ(l.e_country, E_Country::영어);
    EXPECT_EQ(l.GetText(0), "Hello");
    // An entry is found by its position, whatever its ID says.
    EXPECT_EQ(l.Active()[1].Id, 77);
    EXPECT_EQ(l.GetText(1), "Word");
    // An ID past the table's positions is found by the entry that carries it (the later ranges).
    EXPECT_EQ(l.GetText(77), "Word");
    EXPECT_EQ(l.GetFontSize(1), 28);
    // The asset writes an entry as text, then optionally "@" and a font size.
    EXPECT_EQ(l.GetText(2), "Long");  // pieces after the size are ignored
    EXPECT_EQ(l.GetFontSize(2), 30);
    // Zero means the table gives no size, and a text shown with it keeps its authored one.
    EXPECT_EQ(l.GetFontSize(0), 0);
    // A text missing in a language is shown in English.
    l.SelectLanguage(8);
    EXPECT_EQ(l.GetText(0), "Hallo");
    EXPECT_EQ(l.GetText(3), "English only");
    EXPECT_EQ(l.GetFontSize(3), 0);
    // 5 is neither a position in the fixture nor an ID carried by one of its entries, so both ways
    // of finding a text fail.
    EXPECT_THROW(l.GetText(5), std::out_of_range);
    try {
        l.GetText(999);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("999"), std::string::npos);
    }
}

// Compares the lists the manager builds on demand with a direct read of the same XML, language by
// language. Picker position and E_Country value differ for the first two languages, hence the
// mapping table between them.
TEST(Language, ALanguageIsMadeWhenChosenAsAReadOfItGives) {
    LanguageRig rig(kFixture, "ru_RU.UTF-8");
    rig.engine.Activate();
    LanguageMng& l = *rig.lang;
    // Only the language in use is made at start.
    for (int c = 0; c < kLanguageCount; ++c)
        EXPECT_EQ(l.countrylist.Of(static_cast<E_Country>(c)).empty(), c != static_cast<int>(E_Country::러시아어)) << c;
    const std::string xml = rig.resources.ReadTextAsset("Language");
    // Picker positions in E_Country order: English comes first in the picker.
    const int picks[kLanguageCount] = {1, 0, 2, 3, 4, 5, 6, 7, 8};
    for (int c = 0; c < kLanguageCount; ++c) {
        l.SelectLanguage(picks[c]);
        // Stops the test if the pick chose another language, since the attribute read next is
        // indexed by c and the comparison would mix two languages.
        ASSERT_EQ(l.e_country, static_cast<E_Country>(c));
        const auto read = LanguageMng::Read(xml, "Language", kLanguageAttributes[c]);
        const auto& list = l.Active();
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(read.size(), list.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].Id, list[i].Id);
            EXPECT_EQ(read[i].Content, list[i].Content);
            EXPECT_EQ(read[i].fontsize, list[i].fontsize);
        }
    }
}

// Start-up checks the whole table, not just the language in use: one line for each entry with
// gaps, naming the languages in attribute order. A value such as "@24" has a size but no text and
// counts as missing.
TEST(Language, MissingTextsAreNamedAtStartAndShownInEnglish) {
    TempDir dir;
    std::ofstream(dir.path() / "Language.xml")
        << "<Language>"
           "<T ID=\"0\" Korean=\"가\" English=\"A\" Japanese=\"あ\" Chinese=\"甲\" Chinese2=\"甲\" French=\"A\" "
           "Spanish=\"A\" Russian=\"А\" German=\"A\"/>"
           "<T ID=\"1\" Korean=\"나\" English=\"B@30\" Chinese=\"乙\" Chinese2=\"乙\" French=\"B\" Spanish=\"@24\" "
           "Russian=\"Б\" German=\"B\"/>"
           "<T ID=\"2\" Korean=\"다\" Japanese=\"う\"/>"
           "</Language>";
    LanguageRig rig(dir.path(), "ja_JP.UTF-8");
    // Keeps the expected warnings out of the test output; Lines() still records them.
    rig.engine.log().SetSink([](const std::string&) {});
    rig.engine.Activate();
    const auto& lines = rig.engine.log().Lines();
    const std::vector<std::string> expected = {
        "Language.xml: entry 1 has no text in Japanese, Spanish (shown in English instead)",
        "Language.xml: entry 2 has no text in English, Chinese, Chinese2, French, Spanish, Russian, German "
        "(shown empty)",
    };
    // Compared as a complete list, so the fully translated entry 0 must produce no line and
    // nothing else may be logged.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
    LanguageMng& l = *rig.lang;
    // Text and size fall back together. Spanish entry 1 is "@24", so it shows the English "B" at
    // 30, not at 24. French entry 1 has its own "B" without a size and therefore reports 0 instead
    // of borrowing the English 30. Entry 2 has no English text to fall back on, so German shows it
    // empty.
    const struct {
        int pick, id;
        const char* text;
        int size;
    } cases[] = {{2, 0, "あ", 0}, {2, 1, "B", 30}, {2, 2, "う", 0}, {6, 1, "B", 30}, {5, 1, "B", 0},
                 {8, 2, "", 0},   {0, 2, "", 0},   {1, 2, "다", 0}};
    for (const auto& c : cases) {
        l.SelectLanguage(c.pick);
        EXPECT_EQ(l.GetText(c.id), c.text) << c.pick << " " << c.id;
        EXPECT_EQ(l.GetFontSize(c.id), c.size) << c.pick << " " << c.id;
    }
}

// A registered text flagged bold is followed through all nine picker positions. Korean and English
// suppress the flag and share the default face; the other languages honour it, and the three CJK
// ones also switch to a face of their own.
TEST(Language, EachLanguageIsDrawnWithTheFaceItsReadersExpect) {
    LanguageRig rig(kFixture);
    Text& bold = rig.Registered(0, true);
    rig.engine.Activate();
    LanguageMng& l = *rig.lang;
    const struct {
        int pick;
        const char* face;  // null: the English face
        bool emboldened;
    } cases[] = {{0, nullptr, false},           {1, nullptr, false},           {2, "Noto Sans CJK JP", true},
                 {3, "Noto Sans CJK SC", true}, {4, "Noto Sans CJK TC", true}, {5, nullptr, true},
                 {6, nullptr, true},            {7, nullptr, true},            {8, nullptr, true}};
    // File and face index together identify a face, because several CJK faces can live in one
    // collection file and differ only by index.
    std::set<std::pair<std::string, int>> cjkFaces;
    for (const auto& c : cases) {
        l.SelectLanguage(c.pick);
        // The next line dereferences the font, so a null has to end the test here.
        ASSERT_NE(bold.font, nullptr);
        EXPECT_EQ(bold.font->name, c.face ? c.face : l.fontDefault->name) << c.pick;
        EXPECT_EQ(bold.bold, c.emboldened) << c.pick;
        if (c.face) {
            cjkFaces.insert({bold.font->file.string(), bold.font->faceIndex});
            EXPECT_FALSE(bold.font->boldFile.empty()) << "a real bold face for " << c.face;
        }
    }
    // Japanese and the two Chinese each draw with their own glyph forms.
    EXPECT_EQ(cjkFaces.size(), 3u);
}

// The picker swaps English and Korean relative to E_Country; the positions after them agree.
// Positions outside 0 to 8, such as 9 and -1, select English instead of failing.
TEST(Language, PickerOrderPutsEnglishFirst) {
    LanguageRig rig(kFixture, "ko_KR.UTF-8");
    rig.engine.Activate();
    LanguageMng& l = *rig.lang;
    EXPECT_EQ(l.GetText(0), "안녕");
    const struct {
        int pick;
        E_Country country;
        const char* hello;
    } cases[] = {{0, E_Country::영어, "Hello"},     {1, E_Country::한국어, "안녕"},   {2, E_Country::일본어, "こんにちは"},
                 {3, E_Country::중국어, "你好"},     {4, E_Country::중국어2, "你好嗎"}, {5, E_Country::프랑스어, "Bonjour"},
                 {6, E_Country::스페인어, "Hola"},   {7, E_Country::러시아어, "Привет"}, {8, E_Country::독일어, "Hallo"},
                 {9, E_Country::영어, "Hello"},     {-1, E_Country::영어, "Hello"}};
    for (const auto& c : cases) {
        l.SelectLanguage(c.pick);
        EXPECT_EQ(l.e_country, c.country) << c.pick;
        EXPECT_EQ(l.GetText(0), c.hello) << c.pick;
    }
}

// Four texts cover the combinations that matter: bold flag off, bold flag on, a size from the
// table, and a text that opted out of changes. They are registered before Activate(), so the first
// checks show that start-up already applies the language.
TEST(Language, ChangeReTextsRegisteredTextsWithFontsAndBold) {
    LanguageRig rig(kFixture);
    Text& plain = rig.Registered(0, false);
    Text& bold = rig.Registered(0, true);
    Text& sized = rig.Registered(1, true);
    Text& frozen = rig.Registered(0, true, false);
    rig.engine.Activate();
    LanguageMng& l = *rig.lang;

    EXPECT_EQ(plain.content, "Hello");
    EXPECT_EQ(plain.font, l.fontDefault);
    EXPECT_FALSE(bold.bold);  // no bold with the Korean and English font, whatever the flag
    EXPECT_EQ(sized.content, "Word");
    // The fixture's size 28 replaces the authored 20, and the best-fit limit is moved from 22 to
    // 28 with it; otherwise best fit would still cap the text at the old size.
    EXPECT_EQ(sized.fontSize, 28);
    EXPECT_EQ(sized.bestFitMax, 28);
    EXPECT_EQ(plain.fontSize, 20);  // no size in the table: the authored size stays
    EXPECT_EQ(plain.bestFitMax, 22);

    // Picks 2 to 8 are the languages beyond Korean and English. font_arial is set anew for the
    // chosen language, so the same pointer check holds for CJK and European faces alike.
    for (int pick = 2; pick <= 8; ++pick) {
        l.SelectLanguage(pick);
        EXPECT_EQ(bold.font, l.font_arial);
        EXPECT_TRUE(bold.bold) << pick;
        EXPECT_FALSE(plain.bold);
        EXPECT_TRUE(l.IsArial());
    }
    l.SelectLanguage(1);
    EXPECT_EQ(bold.content, "안녕");
    EXPECT_FALSE(bold.bold);
    EXPECT_FALSE(l.IsArial());
    // A text that does not follow changes keeps everything it was authored with.
    EXPECT_EQ(frozen.content, "authored");
    EXPECT_EQ(frozen.font, nullptr);
    EXPECT_FALSE(frozen.bold);
}

// On a language change the Change_Text hooks run first, then the observers in the order they were
// added. Code that reads a text from an observer depends on this.
TEST(Language, ObserversRunInOrderAfterTheHooks) {
    LanguageRig rig(kFixture);
    Node& n = rig.ui->AddChild("Changing");
    n.MakeText();
    auto& change = n.AddComponent<Change_Text>();
    change.Id = 0;
    change.mngLang = rig.lang;
    rig.lang->change_text_script = {nullptr, &change};  // an absent entry is skipped
    rig.engine.Activate();
    std::vector<std::string> calls;
    // Records the text as the observer finds it. "first:Bonjour" can only appear if the hook has
    // already replaced the English content. The address passed first is just a key, used again for
    // removal.
    rig.lang->AddObserver(&calls, [&] { calls.push_back("first:" + n.text->content); });
    rig.lang->AddObserver(&change, [&] { calls.push_back("second"); });
    rig.lang->SelectLanguage(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Bonjour", "second"}));
    rig.lang->RemoveObserver(&calls);
    rig.lang->SelectLanguage(0);
    // Two calls from the French change plus one from the change to English: only the second
    // observer is left.
    EXPECT_EQ(calls.size(), 3u);
}

// A Change_Text can carry its own size per language in f_setting, indexed by E_Country: Korean is
// element 0, English 1, Japanese 2, French 5. When the list is too short for a language, the
// table's size is used.
TEST(Language, ChangeTextSizesByLanguage) {
    LanguageRig rig(kFixture);
    // Builds a node with a text of authored size 19 and a Change_Text hooked into the manager. Has
    // to be called before Activate() for the start-up checks to cover it.
    auto make = [&](int id, bool setSize, std::vector<int> sizes) -> Change_Text& {
        Node& n = rig.ui->AddChild("C" + std::to_string(rig.ui->Children().size()));
        Text& t = n.MakeText();
        t.fontSize = 19;
        t.bestFit = true;
        auto& c = n.AddComponent<Change_Text>();
        c.Id = id;
        c.mngLang = rig.lang;
        c.SetSize = setSize;
        c.isBold = true;
        for (int s : sizes) c.f_setting.push_back({"", s});
        rig.lang->change_text_script.push_back(&c);
        return c;
    };
    // Uses entry 1, whose table size is 28, so a fallback is visible as 28 and not as one of its
    // own sizes.
    Change_Text& three = make(1, true, {40, 41, 42});
    Change_Text& eight = make(0, true, {10, 11, 12, 13, 14, 15, 16, 17});
    Change_Text& noSize = make(0, false, {50, 51, 52, 53, 54, 55, 56, 57});
    rig.engine.Activate();
    EXPECT_EQ(three.nSize, 41);  // English takes element 1
    EXPECT_EQ(eight.nSize, 11);
    EXPECT_EQ(noSize.textSelect->fontSize, 19);  // without SetSize and no table size: as authored
    // Picker 5 is French: the three-element list cannot serve it and gives 28, while the
    // eight-element list gives element 5, which is 15. German, at picker 8, takes the English
    // element 1, giving 41 and 11.
    const struct {
        int pick, three, eight;
    } cases[] = {{1, 40, 10}, {2, 42, 12}, {5, 28, 15}, {6, 28, 16}, {7, 28, 17}, {8, 41, 11}};
    for (const auto& c : cases) {
        rig.lang->SelectLanguage(c.pick);
        // French, Spanish and Russian need all eight elements; three fall back to the table's 28.
        EXPECT_EQ(three.nSize, c.three) << c.pick;
        EXPECT_EQ(eight.nSize, c.eight) << c.pick;
        EXPECT_EQ(eight.textSelect->bestFitMax, c.eight);
    }
    // isBold is set on every one of these, yet Korean shows it plain; the same rule as for
    // registered texts.
    rig.lang->SelectLanguage(1);
    EXPECT_FALSE(eight.textSelect->bold);
    rig.lang->SelectLanguage(2);
    EXPECT_TRUE(eight.textSelect->bold);
    EXPECT_EQ(eight.textSelect->content, "こんにちは");
}

// Needs the listed fonts installed on the machine. Arial.ttf is the one face expected to come
// without a bold file.
TEST(Fonts, EveryFaceIsFoundWithItsBoldWhereOneIsInstalled) {
    Resources res(kFixture);
    const struct {
        const char* name;
        bool bold;
    } cases[] = {{"NanumGothic", true},      {"NanumBarunGothic", true}, {"Arial.ttf", false},
                 {"Noto Sans CJK JP", true}, {"Noto Sans CJK SC", true}, {"Noto Sans CJK TC", true}};
    for (const auto& c : cases) {
        const Font& f = res.GetFont(c.name);
        EXPECT_TRUE(std::filesystem::is_regular_file(f.file)) << c.name << ": " << f.file;
        EXPECT_EQ(!f.boldFile.empty(), c.bold) << c.name;
        if (c.bold) {
            EXPECT_TRUE(std::filesystem::is_regular_file(f.boldFile)) << c.name;
        }
        // Asking again returns the same object, which is what lets other tests compare fonts by
        // address.
        EXPECT_EQ(&res.GetFont(c.name), &f) << "looked up once";
    }
    // A name that is not known is an error, not a silent substitute.
    EXPECT_THROW(res.GetFont("Comic Sans"), std::runtime_error);
}

// Points fontconfig at a folder of our own for as long as it lives.
class FontFolder {
public:
    // Links the given font files into a temporary folder and writes a configuration that lists
    // only that folder, with a cache of its own. Build it before the Resources whose lookups it
    // should limit. The variable is process-wide, so it affects everything that reads it
    // meanwhile.
    explicit FontFolder(const std::vector<std::filesystem::path>& fonts) {
        std::filesystem::create_directories(dir_.path() / "fonts");
        // Links are named after the file alone, so two fonts with the same file name would collide
        // and throw.
        for (const auto& f : fonts) std::filesystem::create_symlink(f, dir_.path() / "fonts" / f.filename());
        const auto conf = dir_.path() / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir_.path() / "fonts").string()
                            << "</dir><cachedir>" << (dir_.path() / "cache").string() << "</cachedir></fontconfig>\n";
        // Copied into a string before setenv, since the pointer from getenv may not survive the
        // change.
        if (const char* old = std::getenv("FONTCONFIG_FILE")) old_ = old;
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
    // Puts the old value back, or removes the variable if there was none; setting it to an empty
    // string would not be the same state.
    ~FontFolder() {
        if (old_)
            setenv("FONTCONFIG_FILE", old_->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }
    // A copy would restore the environment a second time, at the wrong moment.
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;

private:
    // Members go after the destructor body, so the variable no longer names this folder by the
    // time the TempDir is destroyed.
    TempDir dir_;
    std::optional<std::string> old_;
};

// First finds the real font files with the machine's own configuration, then narrows the visible
// fonts to those without any CJK face. Japanese must still show its text, in the built-in face,
// and the log must say which package to install.
TEST(Fonts, AMissingFaceNamesItsPackageAndTheLanguageFallsBackToTheBuiltInFace) {
    Resources installed(kFixture);
    // Taken by value, so the paths stay available to build the restricted folder.
    const Font nanum = installed.GetFont("NanumGothic");
    const Font barun = installed.GetFont("NanumBarunGothic");
    const Font builtin = installed.GetFont("Arial.ttf");
    // Both Nanum faces are included because the rig's constructor asks for them and GetFont throws
    // for a missing font.
    const FontFolder folder({nanum.file, nanum.boldFile, barun.file, builtin.file});

    LanguageRig rig(kFixture, "ja_JP.UTF-8");
    rig.engine.log().SetSink([](const std::string&) {});
    // FindFont reports a missing font with null where GetFont throws.
    EXPECT_EQ(rig.resources.FindFont("Noto Sans CJK JP"), nullptr);
    try {
        rig.resources.GetFont("Noto Sans CJK JP");
        ADD_FAILURE() << "no error for a font that is not installed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("apt-get install fonts-noto-cjk"), std::string::npos) << e.what();
    }
    Text& t = rig.Registered(0, true);
    rig.engine.Activate();
    LanguageMng& l = *rig.lang;
    EXPECT_EQ(t.content, "こんにちは");
    ASSERT_NE(t.font, nullptr);
    EXPECT_EQ(t.font->name, "Arial.ttf");
    EXPECT_TRUE(t.bold);
    l.SelectLanguage(0);
    // Japanese is set at start and chosen again here, with English in between, so a warning on
    // every selection would be counted twice below.
    l.SelectLanguage(2);  // told once, however often the language is chosen
    l.SelectLanguage(5);
    EXPECT_EQ(t.font, l.fontDefault);  // French needs no font of its own
    int told = 0;
    for (const std::string& line : rig.engine.log().Lines()) {
        if (line.find("Noto Sans CJK JP") == std::string::npos) continue;
        ++told;
        EXPECT_NE(line.find("apt-get install fonts-noto-cjk"), std::string::npos) << line;
    }
    EXPECT_EQ(told, 1);
}

// Each broken asset must stop Activate() with an error that leads to the place. Entries are
// counted by node, so a comment between two elements is itself entry 1. The bad Russian size is
// reported although the rig starts in English: every language is checked at start.
TEST(Language, ContentErrorsNameFileEntryAndAttribute) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"<Other/>", "no \"Language\" element"},
        {"<Language><T ID=\"0\" English=\"a\"/><!-- note --><T ID=\"1\"/></Language>", "entry 1 of \"Language\" is not an element"},
        {"<Language><T ID=\"0\"/><T ID=\"x1\"/></Language>", "entry 1, attribute \"ID\": \"x1\" is not a decimal integer"},
        {"<Language><T English=\"a\"/></Language>", "entry 0, attribute \"ID\": missing"},
        {"<Language><T ID=\"0\" Russian=\"a@big\"/></Language>", "entry 0, attribute \"Russian\": font size \"big\""},
        {"<Language><T ID=\"0\"", "not valid XML"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::ofstream(dir.path() / "Language.xml") << c.body;
        // Built outside the try block: only Activate() is expected to throw, because the table is
        // not read before it.
        LanguageRig rig(dir.path());
        try {
            rig.engine.Activate();
            ADD_FAILURE() << "no error for " << c.body;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Language.xml"), std::string::npos) << e.what();
        }
    }
    // A folder without Language.xml is an error too, not an empty table.
    TempDir empty;
    LanguageRig rig(empty.path());
    EXPECT_THROW(rig.engine.Activate(), std::runtime_error);
}

// The unit words come from the active language. 123456789 is 1.2 times 10^8, which Japanese and
// Korean each have a word for, while English groups by thousands and shows 123 M.
TEST(Language, CalculatorFollowsTheLanguage) {
    TempDir dir;
    auto game = test::MakeGame(dir.path(), "ja_JP.UTF-8");
    Calculator& calc = *game->scene().calculator;
    EXPECT_EQ(calc.ChangeNumber(123456789), "1.2 億");
    game->scene().language->SelectLanguage(1);
    EXPECT_EQ(calc.ChangeNumber(123456789), "1.2 억");
    // Every unit word has to be replaced on a change, not just those a number happens to use, or a
    // larger value would show a Japanese word in Korean.
    for (const std::string& w : calc.strNum) EXPECT_EQ(w.find("億"), std::string::npos);
    game->scene().language->SelectLanguage(0);
    EXPECT_EQ(calc.ChangeNumber(123456789), "123 M");
    EXPECT_EQ(calc.strNum[12], " Q");
}

// The top bar's resource texts are made again only when what they show changes: their values,
// the unit words of a new language, or a text written over by someone else.
TEST(Language, TheTopBarFollowsEveryChangeOfWhatItShows) {
    TempDir dir;
    auto game = test::MakeGame(dir.path(), "ja_JP.UTF-8");
    Main& m = *game->scene().main;
    Calculator& calc = *game->scene().calculator;
    m.gold = 123456789.0;
    m.medal = 98765.0;
    m.power = 4.5e7;
    m.diamond = 1234567;
    game->Frames(2);
    // Expected texts are worked out from the current values each time, so income arriving during a
    // frame does not upset the comparison.
    const auto expectShown = [&](const std::string& why) {
        SCOPED_TRACE(why);
        EXPECT_EQ(m.goldDisplay->content, calc.ChangeNumber(m.gold));
        EXPECT_EQ(m.medalDisplay->content, calc.ChangeNumber(m.medal));
        EXPECT_EQ(m.powerDisplay->content, calc.ChangeNumber(m.power));
        EXPECT_EQ(m.diamondDisplay->content, FormatN0(m.diamond));
    };
    expectShown("the first frames");
    std::set<std::string> golds{m.goldDisplay->content};
    // Korean and Japanese group by ten thousand with words of their own, English by thousands.
    for (const int pick : {1, 0, 2}) {
        game->scene().language->SelectLanguage(pick);
        game->Frames(1);
        expectShown("language " + std::to_string(pick));
        golds.insert(m.goldDisplay->content);
    }
    // Guards the loop above: if the language had no effect on the number, comparing against the
    // same calculator would still pass.
    EXPECT_EQ(golds.size(), 3u) << "the same gold reads differently in Japanese, Korean and English";
    // Overwrites two texts while their values and the language stay the same, so only a check of
    // the displayed content itself can bring them back.
    m.goldDisplay->content.assign(1, '?');
    m.diamondDisplay->content.clear();
    game->Frames(1);
    expectShown("texts written over");
    m.gold += 1.0e9;
    m.diamond -= 1;
    game->Frames(1);
    expectShown("new values");
}

// Both games share one save folder. The first ends with its scope, before the second opens the
// folder, and the second must start in the device language again.
TEST(Language, TheChoiceIsNotStoredAcrossRestarts) {
    TempDir dir;
    {
        auto game = test::MakeGame(dir.path(), "de_DE.UTF-8");
        game->Frames(2);
        game->scene().language->SelectLanguage(2);
        game->Frames(2);
        // Shows that the change reached Main: its minute word is text 224 of the Japanese list.
        EXPECT_EQ(game->scene().main->s_minute, game->scene().language->countrylist.일본어[224].Content);
    }
    auto again = test::MakeGame(dir.path(), "de_DE.UTF-8");
    EXPECT_EQ(again->scene().language->e_country, E_Country::독일어);
}

// The shipped table: complete in every language, placeholders agreeing, every id in use there;
// up to the first gap each entry sits at its ID, the later ranges follow in rising order.
TEST(ShippedLanguage, EveryEntryInEveryLanguage) {
    // Reads the XML directly instead of through LanguageMng, so gaps are not hidden by the
    // fallback to English.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((test::SourceContent() / "Language.xml").c_str()));
    const std::regex placeholder(R"(\{\d+\})");
    std::size_t entries = 0;
    // Starts at -1 so that ID 0 passes the rising check, while a missing ID, read as -1, fails it.
    int last = -1;
    bool gap = false;
    for (pugi::xml_node e : doc.child("Language").children()) {
        ASSERT_EQ(e.type(), pugi::node_element);
        const int id = e.attribute("ID").as_int(-1);
        // Stays set once an ID differs from its position. With IDs 0, 1, 2, 5 the fourth entry
        // sets it, and from there on IDs only have to rise.
        gap = gap || id != static_cast<int>(entries);
        // Before the first gap an ID is also its position: the texts found by position stay put.
        if (!gap) {
            EXPECT_EQ(id, static_cast<int>(entries));
        }
        // Strictly greater, so a repeated ID fails as well.
        EXPECT_GT(id, last) << "after text " << last;
        last = id;
        std::set<std::string> first;
        for (std::size_t c = 0; c < kLanguageAttributes.size(); ++c) {
            const std::string v = e.attribute(std::string(kLanguageAttributes[c]).c_str()).value();
            // Without an "@" find returns npos and substr keeps the whole value.
            const std::string text = v.substr(0, v.find('@'));
            EXPECT_FALSE(text.empty()) << "text " << entries << " is empty in " << kLanguageAttributes[c];
            // A set, because languages may place or repeat placeholders differently; only which
            // ones occur must agree with the first attribute's text.
            std::set<std::string> found;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
                found.insert(it->str());
            if (c == 0) first = found;
            EXPECT_EQ(found, first) << "placeholders of text " << entries << " in " << kLanguageAttributes[c];
        }
        ++entries;
    }
    // Ids the game rules name, up to the leave reminder at 578, all exist.
    EXPECT_GE(entries, 579u);
}

// Collects the text numbers registered in the real scene and checks them in all nine languages,
// then that the map's names follow the language too.
TEST(ShippedLanguage, EveryTextTheSceneUsesExists) {
    TempDir dir;
    auto game = test::MakeGame(dir.path());
    LanguageMng& l = *game->scene().language;
    // The second and minute words are added by hand because code reads them by number.
    std::vector<int> ids = {223, 224};
    for (const TextObj& t : l._textlist.TextObj_List) ids.push_back(t.Number);
    // With an empty list the loops below would prove nothing.
    EXPECT_GT(l._textlist.TextObj_List.size(), 5u);
    for (int c = 0; c < kLanguageCount; ++c) {
        l.SelectLanguage(c);
        for (int id : ids) EXPECT_FALSE(l.GetText(id).empty()) << id;
        for (const TextObj& t : l._textlist.TextObj_List) EXPECT_EQ(t.textobj->content, l.GetText(t.Number));
    }
    // The map takes its names from the table.
    const Map& map = *game->scene().map;
    l.SelectLanguage(7);
    // The pairs sit at the edges of the name ranges: region 103 is text 380 (277 + 103), but
    // region 104 is 449 and region 215 is 560 (both 345 plus the index). An offset that is wrong
    // on either side of the jump shows up here.
    EXPECT_EQ(map.country[0].countryName, l.GetText(225));
    EXPECT_EQ(map.country[52].countryName, l.GetText(437));
    EXPECT_EQ(map.region[103].regionName, l.GetText(380));
    EXPECT_EQ(map.region[104].regionName, l.GetText(449));
    EXPECT_EQ(map.region[215].regionName, l.GetText(560));
    EXPECT_EQ(map.region[215].nIdx, 215);
    // The unit words carry no space of their own: the timer reads "12min".
    l.SelectLanguage(0);
    EXPECT_EQ(l.GetText(223), "s");
}

}  // namespace
}  // namespace idlefront
