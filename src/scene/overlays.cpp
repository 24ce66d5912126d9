// The overlays: the shared overlay canvas with the quit popup, the waiting indicators and the
// load-error report.

#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

// Registers the node's text with the language manager under a text id and leaves the wording
// itself alone. A node without text is skipped silently. The entry records the node's path as it
// is at this call, so the node should already hang in its final place. It also keeps a plain
// pointer to the text component, so that component must neither be replaced nor destroyed while
// the entry is in use.
void Localise(LanguageMng& lang, Node& node, int id, bool bold) {
    if (node.text) lang._textlist.TextObj_List.push_back(TextObj{node.Path(), id, &*node.text, true, bold});
}

// The popup is centred in its parent and blocks input over its whole face, bare areas included. It
// is not hidden here: a caller that wants it closed at the start must call SetActive(false)
// itself.
Node& Popup(Node& parent, std::string name, Vec2 size) {
    Node& p = Panel(parent, std::move(name), RectLayout::Centre({0, 0}, size), palette::Cream, 28.0f);
    p.blocksInput = true;
    return p;
}

namespace {

// The welcome back: how long the game was away and what the army and the regions earned.
Node& BuildLoginReward(Node& etcNode, GameScene& s) {
    LanguageMng& lang = *s.language;
    SaveLoadRebirth& slr = *s.slr;
    Node& reward = Popup(etcNode, "LoginReward", {640.0f, 900.0f});
    Localise(lang,
             Label(reward, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -28.0f}, {580.0f, 52.0f}, {0.5f, 1.0f}), "", kTitle, true),
             text_id::WelcomeBack, true);
    slr.rewardTimeText = &*Label(reward, "Away", RectLayout::At({0.5f, 1.0f}, {0.0f, -88.0f}, {580.0f, 36.0f}, {0.5f, 1.0f}),
                                 "", 26, false)
                               .text;
    // After a long absence the minutes run past what was paid: this says where the counting
    // stopped. The gold is already in the purse, so nothing here asks to collect it.
    Node& cap = Label(reward, "Cap", RectLayout::At({0.5f, 1.0f}, {0.0f, -126.0f}, {580.0f, 32.0f}, {0.5f, 1.0f}), "", 24,
                      true, role::WarningText);
    Localise(lang, cap, text_id::RewardCapped, true);
    cap.SetActive(false);
    slr.rewardCap = &cap;
    Localise(lang,
             Label(reward, "Earned", RectLayout::At({0.5f, 1.0f}, {0.0f, -166.0f}, {580.0f, 36.0f}, {0.5f, 1.0f}), "", 24,
                   false, palette::Subtle),
             text_id::AwayEarned);
    Node& goldRow = Panel(reward, "Gold", RectLayout::At({0.5f, 1.0f}, {0.0f, -210.0f}, {560.0f, 72.0f}, {0.5f, 1.0f}),
                          palette::Sand, 16.0f, false);
    Icon(goldRow, "Icon", RectLayout::At({0.0f, 0.5f}, {44.0f, 0.0f}, {56.0f, 56.0f}), "icon_gold");
    slr.goldText = &*Label(goldRow, "Value", RectLayout::At({0.0f, 0.5f}, {90.0f, 0.0f}, {440.0f, 48.0f}, {0.0f, 0.5f}), "0",
                           kTitle, true, palette::Ink, TextAlign::Left)
                         .text;
    // Fourteen rows in two columns: the eleven ranks the barracks train, then the three weapons.
    static constexpr const char* kWeapons[3] = {"weapon_0", "weapon_2", "weapon_3"};
    for (int k = 0; k < 14; ++k) {
        const int column = k < 7 ? 0 : 1, line = k % 7;
        Node& row = Panel(reward, "Row" + std::to_string(k),
                          RectLayout::At({0.5f, 1.0f}, {-140.0f + 280.0f * column, -296.0f - 62.0f * line}, {270.0f, 56.0f},
                                         {0.5f, 1.0f}),
                          line % 2 == 0 ? palette::White : palette::Cream, 12.0f, false);
        Icon(row, "Icon", RectLayout::At({0.0f, 0.5f}, {32.0f, 0.0f}, {42.0f, 42.0f}),
             k < 11 ? "rank_" + std::to_string(k) : std::string(kWeapons[k - 11]));
        slr.soldierPopText[static_cast<std::size_t>(k)] =
            &*Label(row, "Value", RectLayout::At({1.0f, 0.5f}, {-14.0f, 0.0f}, {190.0f, 40.0f}, {1.0f, 0.5f}), "+ 0", 26, true,
                    palette::Olive, TextAlign::Right)
                  .text;
    }
    // "OK", not "Collect": the reward was paid when the popup opened.
    Node& ok = TextButton(reward, "Close", RectLayout::At({0.5f, 0.0f}, {-150.0f, 32.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}), "",
                          role::Confirm, [&slr] { slr.LoginRewardClose(); });
    Localise(lang, *ok.Child("Label"), text_id::Ok, true);
    // The video that pays the gold again: dark, with its waiting clock, until a video is ready.
    Node& advert = TextButton(reward, "Advert", RectLayout::At({0.5f, 0.0f}, {130.0f, 32.0f}, {320.0f, 88.0f}, {0.5f, 0.0f}),
                              "", role::Info, [&slr] { slr.AdLoginReward(); });
    Node& advertLabel = *advert.Child("Label");
    advertLabel.rect = RectLayout::At({0.0f, 0.5f}, {72.0f, 0.0f}, {236.0f, 72.0f}, {0.0f, 0.5f});
    advertLabel.text->bestFit = true;
    advertLabel.text->bestFitMax = kBody;
    advertLabel.text->wrap = true;
    Localise(lang, advertLabel, text_id::AdvertDouble, true);
    Icon(advert, "Waiting", RectLayout::At({0.0f, 0.5f}, {40.0f, 0.0f}, {52.0f, 52.0f}), "icon_timer");
    advert.button->enabled = false;
    slr.loginReward = &reward;
    return reward;
}

// The rebirth: the offer of medals, with confirm and cancel, or the word that it is too early.
Node& BuildRebirthWindow(Node& etcNode, GameScene& s) {
    LanguageMng& lang = *s.language;
    SaveLoadRebirth& slr = *s.slr;
    Node& window = Popup(etcNode, "Rebirth", {620.0f, 620.0f});
    Localise(lang,
             Label(window, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -28.0f}, {560.0f, 52.0f}, {0.5f, 1.0f}), "", kTitle, true),
             text_id::Rebirth, true);
    // Wrapped text with no text id, since slr writes the message for either outcome into it. The
    // box ends at -316, just above the medal panel at -330, so a longer message needs both moved.
    Node& text = Label(window, "Text", RectLayout::At({0.5f, 1.0f}, {0.0f, -96.0f}, {540.0f, 220.0f}, {0.5f, 1.0f}), "", 24);
    text.text->wrap = true;
    slr.rebirthText = &*text.text;
    Node& medals = Panel(window, "Medals", RectLayout::At({0.5f, 1.0f}, {0.0f, -330.0f}, {360.0f, 80.0f}, {0.5f, 1.0f}),
                         palette::Sand, 18.0f, false);
    Icon(medals, "Icon", RectLayout::At({0.0f, 0.5f}, {46.0f, 0.0f}, {60.0f, 60.0f}), "icon_medal");
    slr.rebirthMedalText = &*Label(medals, "Value", RectLayout::At({0.0f, 0.5f}, {92.0f, 0.0f}, {250.0f, 52.0f}, {0.0f, 0.5f}),
                                   "0", 40, true, palette::Ink, TextAlign::Left)
                                 .text;
    // Confirm and Cancel share this parent so that a single SetActive shows or hides the pair. It
    // lies at the same height at the foot of the window as the Close button below, so the pair and
    // Close are meant as alternatives.
    Node& yesOrNo = window.AddChild("YesOrNo");
    yesOrNo.rect = RectLayout::At({0.5f, 0.0f}, {0.0f, 32.0f}, {560.0f, 88.0f}, {0.5f, 0.0f});
    // The press goes straight to Rebirth(). Nothing is popped from the popup stack here, unlike
    // with Cancel and Close.
    Node& confirm = TextButton(yesOrNo, "Confirm", RectLayout::At({0.0f, 0.5f}, {130.0f, 0.0f}, {240.0f, 88.0f}), "",
                               role::Danger, [&slr] { slr.Rebirth(); });
    Localise(lang, *confirm.Child("Label"), text_id::Rebirth, true);
    Node& cancel = TextButton(yesOrNo, "Cancel", RectLayout::At({1.0f, 0.5f}, {-130.0f, 0.0f}, {240.0f, 88.0f}), "",
                              role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *cancel.Child("Label"), text_id::Cancel, true);
    Node& close = TextButton(window, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 32.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    // slr needs both handles to switch between the offer and the refusal.
    slr.yesOrNo = &yesOrNo;
    slr.close = &close;
    slr.rebirthWindow = &window;
    return window;
}

}  // namespace

void BuildEtcCanvas(Node& canvas, GameScene& s) {
    Node& etcNode = canvas.AddChild("ETCCanvas");
    etcNode.rect = RectLayout::Fill();
    Node& backdrop = Panel(etcNode, "Backdrop", RectLayout::Fill(), palette::Dim, 0.0f, false);
    backdrop.blocksInput = true;
    ETCCanvas& etc = etcNode.AddComponent<ETCCanvas>();
    etc.etcObject.assign(overlay::kCount, nullptr);

    LanguageMng& lang = *s.language;
    Node& waiting = Popup(etcNode, "Waiting", {460.0f, 200.0f});
    Localise(lang, Label(waiting, "Text", RectLayout::Fill(24.0f), "Please wait...", kTitle, true), text_id::PleaseWait, true);
    etc.etcObject[overlay::kWaiting] = &waiting;

    Node& quit = Popup(etcNode, "Quit", {580.0f, 380.0f});
    Localise(lang,
             Label(quit, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -40.0f}, {520.0f, 56.0f}, {0.5f, 1.0f}), "Quit the game?",
                   kTitle, true),
             text_id::QuitQuestion, true);
    Node& body = Label(quit, "Body", RectLayout::At({0.5f, 0.5f}, {0.0f, 12.0f}, {500.0f, 96.0f}),
                       "Your army keeps working while you are away.", kBody);
    body.text->wrap = true;
    Localise(lang, body, text_id::QuitReassurance);
    Node& confirm = TextButton(quit, "Confirm", RectLayout::At({0.5f, 0.0f}, {-130.0f, 40.0f}, {220.0f, 88.0f}, {0.5f, 0.0f}),
                               "Quit", role::Danger, [m = s.main] { m->Quit(); });
    Localise(lang, *confirm.Child("Label"), text_id::Quit, true);
    Node& cancel = TextButton(quit, "Cancel", RectLayout::At({0.5f, 0.0f}, {130.0f, 40.0f}, {220.0f, 88.0f}, {0.5f, 0.0f}),
                              "Cancel", role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *cancel.Child("Label"), text_id::Cancel, true);
    etc.etcObject[overlay::kQuit] = &quit;
    s.main->exit = &quit;

    Node& wait = Popup(etcNode, "AdvertWait", {460.0f, 300.0f});
    Localise(lang,
             Label(wait, "Text", RectLayout::At({0.5f, 1.0f}, {0.0f, -36.0f}, {400.0f, 120.0f}, {0.5f, 1.0f}),
                   "Loading video, please wait...", kTitle, true),
             text_id::PleaseWait, true);
    // Its press is the advert's, wired with the networks.
    Node& stopWaiting = TextButton(wait, "Cancel", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}),
                                   "", role::Cancel, nullptr);
    Localise(lang, *stopWaiting.Child("Label"), text_id::Cancel, true);
    etc.objWait = &wait;

    Node& error = Popup(etcNode, "LoadError", {620.0f, 520.0f});
    Localise(lang,
             Label(error, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -36.0f}, {560.0f, 56.0f}, {0.5f, 1.0f}), "Load Error",
                   kTitle, true, role::WarningText),
             text_id::LoadErrorTitle, true);
    Node& errorText = Label(error, "Text", RectLayout::Fill(40.0f), "", 22);
    errorText.rect.size = {-80.0f, -260.0f};
    errorText.text->wrap = true;
    Node& close = TextButton(error, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 36.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}),
                             "Close", role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    etc.objError = &error;
    etc.etcObject[overlay::kLoadError] = &error;
    etc.txtError = &errorText;

    Node& reward = BuildLoginReward(etcNode, s);
    etc.etcObject[overlay::kLoginReward] = &reward;
    Node& rebirth = BuildRebirthWindow(etcNode, s);
    etc.etcObject[overlay::kRebirth] = &rebirth;

    for (Node* n : {&waiting, &quit, &wait, &error, &reward, &rebirth}) n->SetActive(false);
    s.etc = &etc;
    s.main->etcCanvas = &etcNode;
}

Node& BuildRebirthButton(Node& content, GameScene& s) {
    Node& button = TextButton(
        content, "Rebirth", RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {420.0f, 96.0f}, {0.5f, 1.0f}), "",
        role::Danger, [slr = s.slr] { if (slr) slr->RebirthCheck(); }, 30);
    Icon(button, "Medal", RectLayout::At({0.0f, 0.5f}, {44.0f, 0.0f}, {56.0f, 56.0f}), "icon_medal");
    Localise(*s.language, *button.Child("Label"), text_id::Rebirth, true);
    return button;
}

}  // namespace idlefront::scene
