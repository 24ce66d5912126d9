// The overlays: the shared overlay canvas with the quit popup, the waiting indicators and the
// load-error report, and the cloud save panel.

#include "core/main.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

void Localise(LanguageMng& lang, Node& node, int id, bool bold) {
    if (node.text) lang._textlist.TextObj_List.push_back(TextObj{node.Path(), id, &*node.text, true, bold});
}

Node& Popup(Node& parent, std::string name, Vec2 size) {
    Node& p = Panel(parent, std::move(name), RectLayout::Centre({0, 0}, size), palette::Cream, 28.0f);
    p.blocksInput = true;
    return p;
}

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
    etc.etcObject[overlay::Waiting] = &waiting;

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
                               "Quit", palette::Brick, [m = s.main] { m->Quit(); });
    Localise(lang, *confirm.Child("Label"), text_id::Quit, true);
    Node& cancel = TextButton(quit, "Cancel", RectLayout::At({0.5f, 0.0f}, {130.0f, 40.0f}, {220.0f, 88.0f}, {0.5f, 0.0f}),
                              "Cancel", palette::Olive, [] { PopupManager::_stackPop(); });
    Localise(lang, *cancel.Child("Label"), text_id::Cancel, true);
    etc.etcObject[overlay::Quit] = &quit;
    s.main->exit = &quit;

    Node& wait = Popup(etcNode, "AdvertWait", {460.0f, 220.0f});
    Localise(lang, Label(wait, "Text", RectLayout::Fill(24.0f), "Loading video, please wait...", kTitle, true),
             text_id::PleaseWait, true);
    etc.objWait = &wait;

    Node& error = Popup(etcNode, "LoadError", {620.0f, 520.0f});
    Localise(lang,
             Label(error, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -36.0f}, {560.0f, 56.0f}, {0.5f, 1.0f}), "Load Error",
                   kTitle, true, palette::Brick),
             text_id::LoadErrorTitle, true);
    Node& errorText = Label(error, "Text", RectLayout::Fill(40.0f), "", 22);
    errorText.rect.size = {-80.0f, -260.0f};
    errorText.text->wrap = true;
    Node& close = TextButton(error, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 36.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}),
                             "Close", palette::Olive, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    etc.objError = &error;
    etc.etcObject[overlay::LoadError] = &error;
    etc.txtError = &errorText;

    for (Node* n : {&waiting, &quit, &wait, &error}) n->SetActive(false);
    s.etc = &etc;
    s.main->etcCanvas = &etcNode;
}

void BuildCloudPanel(Node& canvas, GameScene& s) {
    Node& cloud = Popup(canvas, "Cloud", {620.0f, 560.0f});
    cloud.SetActive(false);
    s.main->objCloud = &cloud;
}

}  // namespace idlefront::scene
