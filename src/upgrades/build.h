#pragma once
// The building tab's infrastructure section: up to four liberated regions that still have items
// to buy, in region order, one panel each, under a header that folds the section away. The
// section grows by one panel per listed region and the army roster below it follows.

#include <array>

#include "common/signal.h"
#include "platform/component.h"

namespace idlefront {

class GameEvents;
class Infrastructure;
class LanguageMng;
class Map;
class Node;
class SoldierAndWeapon;

inline constexpr int kInfraPanels = 4;

class Build : public Component {
public:
    Map* map = nullptr;
    SoldierAndWeapon* saw = nullptr;  // the roster that stands below the section
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;
    std::array<Infrastructure*, kInfraPanels> inf{};
    std::array<Node*, kInfraPanels> infrastructure{};  // the panels' screen objects
    Node* infraHeader = nullptr;
    Node* infraNote = nullptr;  // what infrastructure does, or where to get regions for it
    bool infraGridOpen = true;
    int x = 0;         // panels listed
    float top = 0.0f;  // where the section starts in the list

    void Created() override;
    void Start() override;
    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override { return Missing({{"map", map}, {"mngLang", mngLang}, {"events", events}}); }

    void AddInfrastructure();
    // The header: shows or hides the section's panels.
    void ClickForStretch2();
    // Stacks the header, the note and the listed panels from `top`, then the roster below.
    void Relayout();
    void LangInit();

private:
    float PanelPitch() const;

    Subscription warSettled_;
};

}  // namespace idlefront
