// The cloud save panel (the account, sign in or out, save, load, the saved games), its overlay
// that blocks input while an operation runs, its picker, and the online achievements view.

#include <fmt/format.h>

#include <string>

#include "core/main.h"
#include "heroes/hero_store.h"
#include "persistence/cloud_store.h"
#include "platform/node.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "services/game_services.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

namespace {

// These ids pick the panel's words from the language table. The labels are built empty, and
// `Localise` ties each one to its id.
constexpr int kTextTitle = 800;
constexpr int kTextServer = 801;
constexpr int kTextUser = 802;
constexpr int kTextPassword = 803;
constexpr int kTextSignIn = 804;
constexpr int kTextSave = 806;
constexpr int kTextLoad = 807;
constexpr int kTextSelect = 808;
constexpr int kTextPickerTitle = 812;
constexpr int kTextNewGame = 813;
constexpr int kTextOnlineTitle = 821;

// The rows are centred, so `kInner` leaves (620 - 540) / 2 = 40 units free on either side of them.
constexpr float kWidth = 620.0f;
constexpr float kInner = 540.0f;

// Builds one account row and returns its value label, not the row, so that the caller can hand the
// value's text to the store. `field` is both the number `EditField` gets and the row's index in
// `fieldRows`, so it must be unique and within that array. `y` counts from the panel's top edge,
// and a lower row has a more negative one.
Node& Caption(Node& parent, LanguageMng& lang, CloudStore& store, const char* name, int textId, int field, float y) {
    Node& row = Panel(parent, name, RectLayout::At({0.5f, 1.0f}, {0.0f, y}, {kInner, 64.0f}, {0.5f, 1.0f}),
                      palette::White, 16.0f, false);
    // A press puts the keyboard on the row.
    row.button.emplace().onClick = [&store, field] { store.EditField(field); };
    store.fieldRows[static_cast<std::size_t>(field)] = &row;
    Node& caption = Label(row, "Caption", RectLayout::At({0.0f, 0.5f}, {18.0f, 0.0f}, {150.0f, 44.0f}, {0.0f, 0.5f}),
                          "", 24, true, palette::Subtle, TextAlign::Left);
    caption.text->bestFit = true;
    caption.text->bestFitMax = 24;
    Localise(lang, caption, textId, true);
    // The two labels share the row without meeting: the caption ends at 18 + 150 = 168, and the
    // value begins at 540 - 18 - 350 = 172. Widen one only by narrowing the other.
    Node& value = Label(row, "Value", RectLayout::At({1.0f, 0.5f}, {-18.0f, 0.0f}, {350.0f, 44.0f}, {1.0f, 0.5f}), "",
                        24, false, palette::Ink, TextAlign::Right);
    value.text->bestFit = true;
    // What the player types can be long, so the value may shrink from 24 down to 14 to stay in its
    // box.
    value.text->bestFitMin = 14;
    value.text->bestFitMax = 24;
    return value;
}

// A text button whose words come from the language table. The best fit is capped at the label's
// own size, 28, so a long translation shrinks and a short one does not grow.
Node& Button(Node& parent, LanguageMng& lang, const char* name, int textId, Color color, const RectLayout& at,
             std::function<void()> onClick) {
    Node& b = TextButton(parent, name, at, "", color, std::move(onClick), 28);
    b.Child("Label")->text->bestFit = true;
    b.Child("Label")->text->bestFitMax = 28;
    Localise(lang, *b.Child("Label"), textId, true);
    return b;
}

// Builds the overlay and gives the store its nodes and texts. Nothing in this function shows it
// again: the store switches it through `objUntouchable`, writes to the two texts, and has
// `objButton` for the Close button.
void BuildBusy(Node& cloud, GameScene& s, CloudStore& store) {
    LanguageMng& lang = *s.language;
    Node& busy = Panel(cloud, "Busy", RectLayout::Fill(), palette::Cream, 28.0f);
    // The overlay fills the panel and takes the presses itself, so Save or Load underneath can't
    // be pressed while it is up.
    busy.blocksInput = true;
    Icon(busy, "Icon", RectLayout::At({0.5f, 1.0f}, {0.0f, -90.0f}, {120.0f, 120.0f}, {0.5f, 1.0f}), "icon_cloud");
    Node& status = Label(busy, "Status", RectLayout::At({0.5f, 1.0f}, {0.0f, -240.0f}, {kInner, 60.0f}, {0.5f, 1.0f}),
                         "", kTitle, true);
    Node& detail = Label(busy, "Detail", RectLayout::At({0.5f, 1.0f}, {0.0f, -320.0f}, {kInner, 260.0f}, {0.5f, 1.0f}),
                         "", kBody, false, palette::Subtle);
    detail.text->wrap = true;
    detail.text->wholeWords = true;
    detail.text->bestFit = true;
    detail.text->bestFitMax = kBody;
    Node& close = TextButton(busy, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}),
                             "", role::Confirm, [&store] { store.CloseOverlay(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    // Close is hidden apart from the overlay, so showing the overlay alone gives no way to dismiss
    // it. The button has to be switched on as well.
    close.SetActive(false);
    busy.SetActive(false);
    store.objUntouchable = &busy;
    // These point at the text inside the label's node. They hold as long as the node lives and its
    // text is not replaced.
    store.saveLoadText = &*status.text;
    store.detailText = &*detail.text;
    store.objButton = &close;
}

// Builds a fixed set of `kPickerRows` rows, empty and hidden, for the store to fill and show. A
// choice goes back through `OnSavedGameSelected`, from a row or from the New button.
void BuildPicker(Node& cloud, GameScene& s, CloudStore& store) {
    LanguageMng& lang = *s.language;
    Node& picker = Panel(cloud, "Picker", RectLayout::Fill(), palette::Cream, 28.0f);
    picker.blocksInput = true;
    Localise(lang,
             Label(picker, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -28.0f}, {kInner, 52.0f}, {0.5f, 1.0f}), "",
                   kTitle, true),
             kTextPickerTitle, true);
    for (int i = 0; i < CloudStore::kPickerRows; ++i) {
        // Rows are 94 high and 104 apart, which leaves a gap of 10. Row 2, for example, starts 100
        // + 2 * 104 = 308 below the top and ends at 402, and row 3 starts at 412.
        Node& row = Panel(picker, fmt::format("Game{}", i),
                          RectLayout::At({0.5f, 1.0f}, {0.0f, -100.0f - static_cast<float>(i) * 104.0f},
                                         {kInner, 94.0f}, {0.5f, 1.0f}),
                          palette::White, 18.0f);
        // The name is read from the label at the press, not at the build, so the row picks
        // whichever game it shows by then. The label is thus the key as well as the display: it
        // must hold the exact name, without decoration. Only the name is filled in; the other
        // fields of `CloudGame` keep their defaults.
        row.button.emplace().onClick = [&store, i] {
            CloudGame game;
            game.name = store.pickerRows[static_cast<std::size_t>(i)]->Find("Name")->text->content;
            store.OnSavedGameSelected(true, game);
        };
        Node& name = Label(row, "Name", RectLayout::At({0.0f, 1.0f}, {18.0f, -8.0f}, {280.0f, 40.0f}, {0.0f, 1.0f}), "",
                           26, true, palette::Ink, TextAlign::Left);
        name.text->bestFit = true;
        Node& time =
            Label(row, "PlayTime", RectLayout::At({1.0f, 1.0f}, {-18.0f, -8.0f}, {220.0f, 40.0f}, {1.0f, 1.0f}), "", 24,
                  false, palette::Ink, TextAlign::Right);
        time.text->bestFit = true;
        time.text->bestFitMax = 24;
        Node& date = Label(row, "Date", RectLayout::At({0.0f, 0.0f}, {18.0f, 8.0f}, {500.0f, 34.0f}, {0.0f, 0.0f}), "",
                           22, false, palette::Subtle, TextAlign::Left);
        date.text->bestFit = true;
        date.text->bestFitMax = 22;
        row.SetActive(false);
        store.pickerRows[static_cast<std::size_t>(i)] = &row;
    }
    // Takes the same path as a row, but with a default `CloudGame` that carries no chosen name.
    Button(picker, lang, "New", kTextNewGame, role::Confirm,
           RectLayout::At({0.5f, 0.0f}, {-140.0f, 28.0f}, {260.0f, 88.0f}, {0.5f, 0.0f}),
           [&store] { store.OnSavedGameSelected(true, CloudGame{}); });
    // The picker is a child of the cloud panel and not a popup of its own, so Close just hides it
    // and the panel stays open. Popping the popup stack here would act on the panel instead.
    Node& close =
        TextButton(picker, "Close", RectLayout::At({0.5f, 0.0f}, {140.0f, 28.0f}, {260.0f, 88.0f}, {0.5f, 0.0f}), "",
                   role::Cancel, [&picker] { picker.SetActive(false); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    picker.SetActive(false);
    store.picker = &picker;
}

}  // namespace

// Needs the managers in `s` and a built options screen, since it ends by wiring that screen's
// Cloud entry. `BuildGameScene` therefore calls it after `BuildOptions`.
void BuildCloudPanel(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    Node& cloud = Popup(canvas, "Cloud", {kWidth, 830.0f});
    // On the managers, which always run: the sign-in and the answers do not wait for the panel.
    CloudStore& store = s.events->node().AddComponent<CloudStore>();
    s.cloud = &store;
    store.main = s.main;
    store.slr = s.slr;
    store.services = s.services;
    store.mngLang = s.language;
    store.objCloud = &cloud;
    store.equipHero = s.heroStore->equipHero;

    Localise(lang,
             Label(cloud, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -28.0f}, {kInner, 52.0f}, {0.5f, 1.0f}), "",
                   kTitle, true),
             kTextTitle, true);
    Node& who = Label(cloud, "SignedIn", RectLayout::At({0.5f, 1.0f}, {0.0f, -88.0f}, {kInner, 40.0f}, {0.5f, 1.0f}),
                      "", 26, true, role::SuccessText);
    who.text->bestFit = true;
    store.signedInText = &*who.text;
    // The numbers 0, 1 and 2 are the fields' indices in the store. The rows step down by 74: a
    // height of 64 and a gap of 10.
    store.serverText = &*Caption(cloud, lang, store, "Server", kTextServer, 0, -144.0f).text;
    store.userText = &*Caption(cloud, lang, store, "User", kTextUser, 1, -218.0f).text;
    store.passwordText = &*Caption(cloud, lang, store, "Password", kTextPassword, 2, -292.0f).text;

    Node& signIn = Button(cloud, lang, "SignIn", kTextSignIn, role::Info,
                          RectLayout::At({0.5f, 1.0f}, {0.0f, -386.0f}, {kInner, 88.0f}, {0.5f, 1.0f}),
                          [&store] { store.LoginButton(); });
    // One button serves both signing in and signing out, so the store gets its label too.
    store.signInLabel = &*signIn.Child("Label")->text;
    // Save and Load share a line: 260 wide and centred at -140 and 140, they leave 20 between them
    // and reach the edges of `kInner`.
    Button(cloud, lang, "Save", kTextSave, role::Confirm,
           RectLayout::At({0.5f, 1.0f}, {-140.0f, -494.0f}, {260.0f, 88.0f}, {0.5f, 1.0f}),
           [&store] { store.GameDataSave(); });
    Button(cloud, lang, "Load", kTextLoad, role::Danger,
           RectLayout::At({0.5f, 1.0f}, {140.0f, -494.0f}, {260.0f, 88.0f}, {0.5f, 1.0f}),
           [&store] { store.GameDataLoad(); });
    Button(cloud, lang, "Select", kTextSelect, role::Info,
           RectLayout::At({0.5f, 1.0f}, {0.0f, -602.0f}, {kInner, 88.0f}, {0.5f, 1.0f}),
           [&store] { store.ShowSelectUI(); });
    // Unlike the picker's, this Close goes through the popup stack, so the panel has to be on top
    // of it when pressed.
    Node& close = TextButton(cloud, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}),
                             "", role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);

    // Both cover the whole panel, and later children are drawn over earlier ones. The overlay
    // comes second so that it also covers an open picker.
    BuildPicker(cloud, s, store);
    BuildBusy(cloud, s, store);
    cloud.SetActive(false);
    s.main->objCloud = &cloud;
    canvas.Find("Options/Panel/Cloud")->button->onClick = [&store] { store.OpenPanel(); };
}

// Builds the view hidden and leaves its status and lines to `GameServices`, which must already be
// in `s`.
void BuildAchievementsOnline(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    GameServices& services = *s.services;
    services.mngLang = s.language;
    Node& view = Popup(canvas, "AchievementsOnline", {kWidth, 1000.0f});
    Localise(lang,
             Label(view, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -28.0f}, {kInner, 52.0f}, {0.5f, 1.0f}), "",
                   kTitle, true),
             kTextOnlineTitle, true);
    Node& status = Label(view, "Status", RectLayout::At({0.5f, 1.0f}, {0.0f, -90.0f}, {kInner, 80.0f}, {0.5f, 1.0f}),
                         "", kBody, false, palette::Subtle);
    status.text->wrap = true;
    status.text->wholeWords = true;
    status.text->bestFit = true;
    status.text->bestFitMax = kBody;
    services.viewStatus = &*status.text;
    for (int i = 0; i < GameServices::kLines; ++i) {
        Node& line = Panel(view, fmt::format("Line{}", i),
                           RectLayout::At({0.5f, 1.0f}, {0.0f, -184.0f - static_cast<float>(i) * 96.0f},
                                          {kInner, 86.0f}, {0.5f, 1.0f}),
                           i % 2 == 0 ? palette::White : palette::Sand, 18.0f, false);
        Icon(line, "Icon", RectLayout::At({0.0f, 0.5f}, {50.0f, 0.0f}, {72.0f, 72.0f}), fmt::format("achieve_{}", i));
        Label(line, "Progress", RectLayout::At({1.0f, 0.5f}, {-24.0f, 0.0f}, {300.0f, 48.0f}, {1.0f, 0.5f}), "", 30,
              true, palette::Ink, TextAlign::Right);
        // The lines start hidden, so until they are shown the view has just its title, the status
        // and Close.
        line.SetActive(false);
        services.viewLines[static_cast<std::size_t>(i)] = &line;
    }
    Node& close = TextButton(view, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}),
                             "", role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    view.SetActive(false);
    services.view = &view;
}

}  // namespace idlefront::scene
