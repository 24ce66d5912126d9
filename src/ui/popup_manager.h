#pragma once
// The popup stack: popups open over the main screen and close in reverse order, by their
// close buttons or by the back key. Many small popups live in one shared overlay canvas.

#include <vector>

#include "platform/component.h"

namespace idlefront {

class Node;

class ETCCanvas : public Component {
public:
    std::vector<Node*> etcObject;  // overlay panels, opened by index
    Node* objWait = nullptr;       // the advert waiting overlay
    Node* objError = nullptr;      // the load-error overlay
    Node* txtError = nullptr;      // its text

    void Created() override;
    void OnEnable() override;

    void OpenEtc(int index);
    void OpenEtc(Node* popup);
    void CloseEtc();

    bool IsOverlay(const Node* n) const;
    Node* Overlay(std::size_t index) const { return index < etcObject.size() ? etcObject[index] : nullptr; }
};

class PopupManager : public Component {
public:
    // Set by the scene; copied into the shared state when the component is created.
    ETCCanvas* _etcCanvas = nullptr;
    Node* _objHero = nullptr;

    ~PopupManager() override;
    void Created() override;

    static void _stackPush(Node* popup);
    static void _stackPop();
    static void _stackClear();
    static int _stackCount();
    static bool _checkTopStack(const Node* popup);
    static bool _checkStack(const Node* popup);
    static Node* _checkPeek();
    // The popups in the stack, bottom first (for tests and the debug tree).
    static const std::vector<Node*>& Entries() { return stackPopup; }
    static Node* LastPopped() { return objPopup; }

    void StackPush(Node* popup) { _stackPush(popup); }
    void StackPop() { _stackPop(); }
    void StackClear() { _stackClear(); }

private:
    static bool Shown(const Node* n);
    static void PopAndHide();

    // One stack for the whole process, as every popup shares it.
    static inline std::vector<Node*> stackPopup;
    static inline ETCCanvas* etcCanvas = nullptr;
    static inline Node* objHero = nullptr;
    static inline Node* objPopup = nullptr;
};

// Swaps the diamond counter for the medal counter while the upgrade menu is open.
class UpgradeMenuControll : public Component {
public:
    Node* objDia = nullptr;
    Node* objMedal = nullptr;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace idlefront
