#pragma once
// The building tab's infrastructure section: up to four liberated regions that still have items
// to buy, in region order, one panel each, under a header that folds the section away. The
// section grows by one panel per listed region; the list it stands in keeps the army roster
// below it.

#include <array>

#include "common/persistent.h"
#include "common/signal.h"
#include "platform/component.h"

namespace idlefront {

class GameEvents;
class Infrastructure;
class LanguageMng;
class ListBuilder;
class Map;
class Node;
class SectionStack;

inline constexpr int kInfraPanels = 4;

class Build : public Component, public Persistent {
public:
    Map* map = nullptr;
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;
    std::array<Infrastructure*, kInfraPanels> inf{};
    ListBuilder* panels = nullptr;  // the rows of `inf`, listed from the top
    SectionStack* stack = nullptr;  // the list the section stands in; it folds the note and panels as we say
    Node* infraHeader = nullptr;
    Node* infraNote = nullptr;  // what infrastructure does, or where to get regions for it
    bool infraGridOpen = true;
    int x = 0;  // panels listed

    void Created() override;
    void Start() override;
    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"map", map}, {"mngLang", mngLang}, {"events", events}, {"panels", panels}, {"stack", stack}});
    }

    void AddInfrastructure();

    // No key of its own (the map keeps what is bought): the list is made again once the income
    // is worked out from the loaded conquests.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Income, 1}}; }
    void Load(const LoadPass&, int&) override { AddInfrastructure(); }
    std::vector<keys::Entry> SavedKeys() const override { return {}; }
    // The header: shows or hides the section's panels.
    void ClickForStretch2();
    // Lists the first `x` panels and has the list laid out again.
    void Relayout();
    void LangInit();

private:
    Subscription warSettled_;
};

}  // namespace idlefront
