#include "ui/popup_manager.h"

#include <algorithm>

#include "platform/node.h"

namespace idlefront {

void ETCCanvas::Created() { node().SetActive(false); }

void ETCCanvas::OnEnable() {
    // Only overlays pushed after the canvas may show.
    for (Node* o : etcObject)
        if (o) o->SetActive(false);
}

void ETCCanvas::OpenEtc(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= etcObject.size()) return;
    OpenEtc(etcObject[static_cast<std::size_t>(index)]);
}

void ETCCanvas::OpenEtc(Node* popup) {
    PopupManager::_stackPush(&node());
    PopupManager::_stackPush(popup);
}

void ETCCanvas::CloseEtc() { PopupManager::_stackPop(); }

bool ETCCanvas::IsOverlay(const Node* n) const {
    return n && std::find(etcObject.begin(), etcObject.end(), n) != etcObject.end();
}

PopupManager::~PopupManager() {
    // The shared stack must not outlive the scene it points into.
    if (etcCanvas == _etcCanvas) {
        engine().inputLayer = nullptr;
        stackPopup.clear();
        etcCanvas = nullptr;
        objHero = nullptr;
        objPopup = nullptr;
    }
}

void PopupManager::Created() {
    stackPopup.clear();
    objPopup = nullptr;
    etcCanvas = _etcCanvas;
    objHero = _objHero;
    // Every popup on the stack is modal: the engine asks the stack what a press can reach.
    engine().inputLayer = &PopupManager::Layer;
}

InputLayer PopupManager::Layer() {
    // A popup can be hidden under the stack's back (closed directly by whoever opened it): the
    // topmost one still on screen is what the player sees on top.
    const auto top = std::find_if(stackPopup.rbegin(), stackPopup.rend(), Shown);
    if (top == stackPopup.rend()) return {};
    // An overlay opened in the overlay canvas sits on the canvas's backdrop, which is its cover.
    Node* base = *top;
    for (auto below = std::next(top); below != stackPopup.rend(); ++below) {
        bool holds = false;
        for (const Node* n = (*top)->Parent(); n && !holds; n = n->Parent()) holds = n == *below;
        if (holds && Shown(*below)) base = *below;
    }
    return {*top, base};
}

bool PopupManager::Shown(const Node* n) { return n && n->IsShown(); }

void PopupManager::_stackPush(Node* popup) {
    if (!popup) return;
    if (etcCanvas && popup == &etcCanvas->node() && popup->IsShown()) return;
    stackPopup.push_back(popup);
    popup->SetActive(true);
}

void PopupManager::PopAndHide() {
    objPopup = stackPopup.back();
    stackPopup.pop_back();
    objPopup->SetActive(false);
}

void PopupManager::_stackPop() {
    if (stackPopup.empty()) return;
    Node* reward = etcCanvas ? etcCanvas->Overlay(overlay::kReward) : nullptr;
    Node* wait = etcCanvas ? etcCanvas->objWait : nullptr;

    if (Shown(reward) || Shown(wait)) {
        // A pushed reward or an advert wait is on screen: close just that one.
        if (stackPopup.size() == 2) {
            PopAndHide();
            PopAndHide();
            return;
        }
        std::vector<Node*> held;
        while (!stackPopup.empty() && stackPopup.back() != reward && stackPopup.back() != wait) {
            held.push_back(stackPopup.back());
            stackPopup.pop_back();
        }
        if (!stackPopup.empty()) PopAndHide();
        // Put the others back in their order (all of them when neither was in the stack).
        while (!held.empty()) {
            stackPopup.push_back(held.back());
            held.pop_back();
        }
        return;
    }

    PopAndHide();
    auto shownOverlay = [](std::size_t index) { return etcCanvas && Shown(etcCanvas->Overlay(index)); };
    if (shownOverlay(overlay::kHeldOpen1) || shownOverlay(overlay::kHeldOpen2)) return;
    if (etcCanvas && etcCanvas->IsOverlay(objPopup)) _stackPop();
    if (!stackPopup.empty() && objHero && stackPopup.back() == objHero) _stackPop();
}

void PopupManager::_stackClear() {
    while (!stackPopup.empty()) PopAndHide();
}

int PopupManager::_stackCount() { return static_cast<int>(stackPopup.size()); }

bool PopupManager::_checkTopStack(const Node* popup) { return !stackPopup.empty() && stackPopup.back() == popup; }

bool PopupManager::_checkStack(const Node* popup) {
    return std::find(stackPopup.begin(), stackPopup.end(), popup) != stackPopup.end();
}

Node* PopupManager::_checkPeek() { return stackPopup.empty() ? nullptr : stackPopup.back(); }

void UpgradeMenuControll::OnEnable() {
    if (objMedal) objMedal->SetActive(true);
    if (objDia) objDia->SetActive(false);
}

void UpgradeMenuControll::OnDisable() {
    if (objDia) objDia->SetActive(true);
    if (objMedal) objMedal->SetActive(false);
}

}  // namespace idlefront
