// The options panel behind the top bar's gear: the music switch, the language picker, the
// social-page reward, the community and the store page, the game as text to the clipboard and back.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/game_events.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "persistence/save_text.h"
#include "platform/component.h"
#include "platform/resources.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "services/notification_manager.h"
#include "services/option.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr float kPanelWidth = 600.0f;
constexpr float kEntryWidth = 536.0f;
constexpr float kEntryHeight = 96.0f;
constexpr float kEntryGap = 14.0f;
constexpr float kEntriesTop = 104.0f;  // under the title
constexpr float kFoot = 140.0f;        // the close button and the margin under it
constexpr int kLanguageNames = 619;    // + the picker's index
constexpr int kTextCloud = 825;
constexpr int kReminderSwitch = 760;
constexpr int kTextExport = 884;
constexpr int kTextImport = 885;
constexpr int kTextImportTitle = 887;
constexpr int kTextImportAsk = 888;
constexpr int kTextImportYes = 889;
constexpr int kTextImportNo = 890;

// The picker's index of a language: English first, then the others in table order.
int PickerIndex(E_Country language) {
    switch (language) {
        case E_Country::영어:
            return 0;
        case E_Country::한국어:
            return 1;
        default:
            return static_cast<int>(language);
    }
}

// The panel packs its shown entries from the top and fits its height to them: once the
// social-page reward is taken, the entries close up and no hole is left. The language list takes
// the panel's place while it is open, so the two never show one round the other.
class OptionsLayout : public Component {
public:
    Node* panel = nullptr;
    Node* languages = nullptr;
    std::vector<Node*> entries;
    // Entries that share a row with an entry of the list: they follow its height.
    std::vector<std::pair<Node*, Node*>> beside;

    void OnEnable() override { Pack(); }
    void Update() override { Pack(); }

private:
    void Pack() {
        float y = -kEntriesTop;
        for (Node* e : entries) {
            if (!e->ActiveSelf()) continue;
            if (e->rect.pos.y != y) e->rect.pos.y = y;
            for (auto [left, right] : beside)
                if (left == e && right->rect.pos.y != y) right->rect.pos.y = y;
            y -= kEntryHeight + kEntryGap;
        }
        const float height = -y - kEntryGap + kFoot;
        if (!panel) return;
        if (panel->rect.size.y != height) panel->rect.size.y = height;
        const bool listOpen = languages && languages->ActiveSelf();
        if (panel->ActiveSelf() == listOpen) panel->SetActive(!listOpen);
    }
};

// The language list marks the language in use.
class LanguageList : public Component {
public:
    LanguageMng* mngLang = nullptr;
    std::vector<Image*> entries;  // in picker order

    std::vector<std::string_view> Unwired() const override { return Missing({{"mngLang", mngLang}}); }
    void OnEnable() override { Mark(); }
    void Update() override { Mark(); }

private:
    void Mark() {
        if (!mngLang) return;
        const int current = PickerIndex(mngLang->e_country);
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i]->color = static_cast<int>(i) == current ? role::Confirm : role::Info;
    }
};

// One entry of the panel: a white card with its picture, its name and, on the right, a pill that
// tells its state.
struct Card {
    Node* node = nullptr;
    Node* icon = nullptr;
    Node* pill = nullptr;
    Node* value = nullptr;
};

Card MakeCard(Node& panel, LanguageMng& lang, const char* name, int textId, const std::string& picture,
              std::function<void()> onClick) {
    Card c;
    c.node = &Panel(panel, name, RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {kEntryWidth, kEntryHeight}, {0.5f, 1.0f}),
                    palette::White, 22.0f);
    c.node->button.emplace().onClick = std::move(onClick);
    c.icon = &Icon(*c.node, "Icon", RectLayout::At({0.0f, 0.5f}, {54.0f, 0.0f}, {72.0f, 72.0f}), picture);
    Node& label = Label(*c.node, "Name", RectLayout::At({0.0f, 0.5f}, {104.0f, 0.0f}, {224.0f, 48.0f}, {0.0f, 0.5f}), "",
                        30, true, palette::Ink, TextAlign::Left);
    label.text->bestFit = true;
    label.text->bestFitMax = 30;
    Localise(lang, label, textId, true);
    c.pill = &Panel(*c.node, "State", RectLayout::At({1.0f, 0.5f}, {-18.0f, 0.0f}, {180.0f, 64.0f}, {1.0f, 0.5f}),
                    role::Info, 32.0f);
    Node& value = Label(*c.pill, "Value", RectLayout::Fill(8.0f), "", 26, true, palette::White);
    value.text->outline = palette::Ink;
    value.text->bestFit = true;
    value.text->bestFitMax = 26;
    c.value = &value;
    return c;
}

Node& EntryButton(Node& panel, LanguageMng& lang, const char* name, int textId, Color color,
                  std::function<void()> onClick) {
    Node& b = TextButton(panel, name, RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {kEntryWidth, kEntryHeight}, {0.5f, 1.0f}),
                         "", color, std::move(onClick), 28);
    Text& label = *b.Child("Label")->text;
    label.bestFit = true;
    label.bestFitMax = 28;
    Localise(lang, *b.Child("Label"), textId, true);
    return b;
}

Node& BuildLanguages(Node& layer, LanguageMng& lang) {
    Node& list = Popup(layer, "Languages", {kPanelWidth, 580.0f});
    Localise(lang, Label(list, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -28.0f}, {540.0f, 52.0f}, {0.5f, 1.0f}), "",
                         kTitle, true),
             text_id::Language, true);
    LanguageList& marks = list.AddComponent<LanguageList>();
    marks.mngLang = &lang;
    // Three by three under the title, in the picker's order; each name is written in its own
    // language, the same in every table.
    constexpr Vec2 kCell{168.0f, 96.0f};
    constexpr float kCellGap = 12.0f;
    for (int i = 0; i < kLanguageCount; ++i) {
        const float x = (static_cast<float>(i % 3) - 1.0f) * (kCell.x + kCellGap);
        const float y = -104.0f - static_cast<float>(i / 3) * (kCell.y + kCellGap);
        Node& b = TextButton(list, fmt::format("Language{}", i), RectLayout::At({0.5f, 1.0f}, {x, y}, kCell, {0.5f, 1.0f}),
                             "", role::Info,
                             [&lang, i] {
                                 lang.SelectLanguage(i);
                                 PopupManager::_stackPop();
                             });
        Text& label = *b.Child("Label")->text;
        label.bestFit = true;
        label.bestFitMax = 28;
        Localise(lang, *b.Child("Label"), kLanguageNames + i, true);
        marks.entries.push_back(&*b.image);
    }
    Node& close = TextButton(list, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    list.SetActive(false);
    return list;
}

// Before a pasted game replaces this one: what it does, and the choice.
Node& BuildImportConfirm(Node& layer, LanguageMng& lang, SaveText& saveText) {
    Node& ask = layer.AddChild("ImportConfirm");
    ask.rect = RectLayout::Fill();
    ask.blocksInput = true;
    Panel(ask, "Backdrop", RectLayout::Fill(), palette::Dim, 0.0f, false).blocksInput = true;
    Panel(ask, "Card", RectLayout::Centre({0.0f, 0.0f}, {560.0f, 440.0f}), palette::Cream, 28.0f).image->border = role::Danger;
    Localise(lang, Label(ask, "Title", RectLayout::Centre({0.0f, 166.0f}, {500.0f, 48.0f}), "", kTitle, true,
                         role::WarningText),
             kTextImportTitle, true);
    Node& words = Label(ask, "Words", RectLayout::Centre({0.0f, 34.0f}, {500.0f, 180.0f}), "", kBody);
    words.text->wrap = true;
    words.text->wholeWords = true;
    words.text->bestFit = true;
    words.text->bestFitMin = 18;
    Localise(lang, words, kTextImportAsk, true);
    Node& yes = TextButton(ask, "Yes", RectLayout::Centre({-130.0f, -132.0f}, {240.0f, 88.0f}), "", role::Danger,
                           [&saveText] { saveText.ImportYes(); });
    yes.Child("Label")->text->bestFit = true;
    Localise(lang, *yes.Child("Label"), kTextImportYes, true);
    Node& no = TextButton(ask, "No", RectLayout::Centre({130.0f, -132.0f}, {240.0f, 88.0f}), "", role::Cancel,
                          [&saveText] { saveText.ImportNo(); });
    no.Child("Label")->text->bestFit = true;
    Localise(lang, *no.Child("Label"), kTextImportNo, true);
    ask.SetActive(false);
    return ask;
}

// How an export or an import went, until the player closes it.
Node& BuildSaveTextNotice(Node& layer, LanguageMng& lang, SaveText& saveText) {
    Node& notice = layer.AddChild("SaveTextNotice");
    notice.rect = RectLayout::Fill();
    notice.blocksInput = true;
    Panel(notice, "Backdrop", RectLayout::Fill(), palette::Dim, 0.0f, false).blocksInput = true;
    Panel(notice, "Card", RectLayout::Centre({0.0f, 0.0f}, {560.0f, 340.0f}), palette::Cream, 28.0f).image->border =
        palette::Gold;
    Node& words = Label(notice, "Words", RectLayout::Centre({0.0f, 50.0f}, {500.0f, 180.0f}), "", kBody);
    words.text->wrap = true;
    words.text->wholeWords = true;
    words.text->bestFit = true;
    words.text->bestFitMin = 18;
    saveText.noticeText = &*words.text;
    lang.AddObserver(&notice, [&saveText] { saveText.Retell(); });
    Node& close = TextButton(notice, "Close", RectLayout::Centre({0.0f, -100.0f}, {300.0f, 88.0f}), "", role::Cancel,
                             [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    notice.SetActive(false);
    return notice;
}

}  // namespace

void BuildOptions(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    Option& option = s.events->node().AddComponent<Option>();
    s.option = &option;
    option.main = s.main;
    option.mngLang = s.language;
    option.links = LoadOptionLinks(s.events->engine().resources->ContentDir());

    Node& layer = canvas.AddChild("Options");
    layer.rect = RectLayout::Fill();
    layer.blocksInput = true;
    Panel(layer, "Backdrop", RectLayout::Fill(), palette::Dim, 0.0f, false);
    Node& panel = Popup(layer, "Panel", {kPanelWidth, 800.0f});
    Localise(lang, Label(panel, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -28.0f}, {540.0f, 52.0f}, {0.5f, 1.0f}), "",
                         kTitle, true),
             text_id::Options, true);

    OptionsLayout& layout = layer.AddComponent<OptionsLayout>();
    layout.panel = &panel;

    const Card music = MakeCard(panel, lang, "Music", text_id::Music, option.soundOn, [&option] { option.SoundOnOff(); });
    option.sound = &*music.icon->image;
    option.soundState = &*music.value->text;
    option.soundStateBack = &*music.pill->image;

    Node& languages = BuildLanguages(layer, lang);
    layout.languages = &languages;
    const Card picker = MakeCard(panel, lang, "Language", text_id::Language, "icon_language", [&languages] {
        if (!languages.IsShown()) PopupManager::_stackPush(&languages);
    });
    // The pill names the language in use, in its own words, in the face the registered texts get.
    lang.AddObserver(picker.value, [&lang, text = &*picker.value->text] {
        text->content = lang.GetText(kLanguageNames + PickerIndex(lang.e_country));
        text->font = lang.fontUsed;
        text->bold = lang.IsArial();
    });
    option.langButton = picker.node;

    // The notation of every number: the pill shows a big number as it is written now.
    Calculator& cal = *s.calculator;
    const Card notation = MakeCard(panel, lang, "Notation", text_id::Notation, "icon_income",
                                   [&cal] { cal.SetScientific(!cal.scientific); });
    // Written from the language itself: this runs before or after the calculator takes the new words.
    lang.AddObserver(notation.value, [&cal, &lang, text = &*notation.value->text] {
        constexpr double kBig = 1.23e15;
        text->content = cal.scientific ? Calculator::Scientific(kBig)
                                       : Calculator::Format(kBig, Calculator::IsMyriad(lang.e_country),
                                                            Calculator::UnitWords(lang.e_country), nullptr);
    });

    Node& reward = EntryButton(panel, lang, "SocialReward", text_id::SocialReward, role::Confirm,
                               [&option] { option.FaceBookLink(); });
    Node& rewardLabel = *reward.Child("Label");
    rewardLabel.rect = RectLayout::At({0.0f, 0.5f}, {92.0f, 0.0f}, {kEntryWidth - 108.0f, kEntryHeight - 20.0f}, {0.0f, 0.5f});
    Icon(reward, "Diamond", RectLayout::At({0.0f, 0.5f}, {54.0f, 0.0f}, {60.0f, 60.0f}), "icon_diamond");
    option.facebookButton = &reward;
    Node& community = EntryButton(panel, lang, "Community", text_id::Community, role::Info, [&option] { option.Community(); });
    option.cafeButton = &community;
    Node& review = EntryButton(panel, lang, "Review", text_id::RateTheGame, role::Info, [&option] { option.Review(); });
    // The cloud panel, built over the options, takes this entry's press.
    Node& cloud = EntryButton(panel, lang, "Cloud", kTextCloud, role::Info, {});
    // The leave reminder's switch; on a desktop without reminders it says so and cannot be pressed.
    NotificationManager& notifications = *s.notifications;
    const Card reminder = MakeCard(panel, lang, "Reminder", kReminderSwitch, "icon_timer",
                                   [&notifications] { notifications.SetLocalOffReward(); });
    Node& reminderName = *reminder.node->Child("Name");
    reminderName.rect.size.x = kEntryWidth - 300.0f;
    reminderName.text->wrap = true;
    notifications.togLocalOffReward = reminder.node;
    notifications.switchName = &*reminderName.text;
    notifications.switchPill = reminder.pill;
    notifications.switchState = &*reminder.value->text;
    // Opens the statistics page, which its builder wires (it is drawn over the options).
    Node& figures = EntryButton(panel, lang, "Statistics", text_id::StatisticsTitle, role::Info, {});
    // The game as text, to the clipboard and back: two half buttons in one row.
    SaveText& saveText = layer.AddComponent<SaveText>();
    saveText.slr = s.slr;
    saveText.mngLang = s.language;
    saveText.equipHero = s.heroStore->equipHero;
    constexpr float kHalf = (kEntryWidth - kEntryGap) / 2.0f;
    Node& exportText = EntryButton(panel, lang, "Export", kTextExport, role::Info, [&saveText] { saveText.Export(); });
    Node& importText = EntryButton(panel, lang, "Import", kTextImport, role::Info, [&saveText] { saveText.Import(); });
    exportText.rect.size.x = kHalf;
    exportText.rect.pos.x = -(kHalf + kEntryGap) / 2.0f;
    importText.rect.size.x = kHalf;
    importText.rect.pos.x = (kHalf + kEntryGap) / 2.0f;
    layout.entries = {music.node, picker.node, &reward,       &community, &review,
                      reminder.node, &cloud,   notation.node, &figures,   &exportText};
    layout.beside = {{&exportText, &importText}};

    Node& close = TextButton(panel, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    saveText.confirm = &BuildImportConfirm(layer, lang, saveText);
    saveText.notice = &BuildSaveTextNotice(layer, lang, saveText);
    layer.SetActive(false);

    canvas.Find("TopBar/Options")->button->onClick = [&layer] {
        if (!layer.IsShown()) PopupManager::_stackPush(&layer);
    };
}

}  // namespace idlefront::scene
