#pragma once
// The popup stack: popups open over the main screen and close in reverse order, by their
// close buttons or by the back key. Many small popups live in one shared overlay canvas.

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"

namespace idlefront {

class Node;

// The overlays of the shared overlay canvas, by their place in `ETCCanvas::etcObject`.
namespace overlay {
inline constexpr std::size_t kCount = 16;
inline constexpr std::size_t kWaiting = 0;  // the waiting indicator, also the advert's
inline constexpr std::size_t kQuit = 1;
// Two panels the rest of the stack rests on: while one shows, closing a popup opened over it
// closes only that popup, and the back key with nothing stacked asks to quit. No screen is built
// in these places yet; the stack and the back key keep the rule for the panels that will be.
inline constexpr std::size_t kHeldOpen1 = 2;
inline constexpr std::size_t kHeldOpen2 = 4;
inline constexpr std::size_t kLoadError = 3;
inline constexpr std::size_t kLoginReward = 5;
inline constexpr std::size_t kRebirth = 6;
inline constexpr std::size_t kReview = 7;  // the request to rate the game
inline constexpr std::size_t kNoAdvert = 8;  // no video is available now
inline constexpr std::size_t kReward = 15;  // a reward pushed by the notifications
}  // namespace overlay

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
    // What a press can reach: the topmost shown popup of the stack, and the popup it opened in.
    static InputLayer Layer();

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
