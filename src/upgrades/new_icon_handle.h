#pragma once
// The "new" badges on two tabs of the bottom panel: the upgrade tab's (the thirteen war upgrades
// and the two barracks upgrades) and the building tab's (barracks, factories, infrastructure).
// Each keeps the cheapest price still open in its tab, recomputed after every purchase there,
// and shows its badge every two seconds when the gold covers it and not everything is complete.

#include <array>

#include "common/persistent.h"
#include "common/signal.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace idlefront {

class BarrackItem;
class Build;
class FactoryItem;
class GameEvents;
class Infrastructure;
class ItemUpgrade;
class ItemUpgradeBarracks;
class Main;
class Node;

// The upgrade tab. It also ends the ×10/×20 offers when the player leaves the tab: their timers
// stop with the hidden list, so an offer left running would never go.
class NewIconHandle : public Component, public Persistent {
public:
    Main* main = nullptr;
    GameEvents* events = nullptr;
    std::array<ItemUpgrade*, 13> itemUpgrade{};
    std::array<ItemUpgradeBarracks*, 2> iub{};
    Node* newIconImage = nullptr;
    double itemCost = 0.0;  // the last price looked at
    double minCost = 0.0;   // the cheapest open price; 0 when none
    int j = 0;              // items complete

    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override;
    void StartNewIcon();
    void CheckMinCost();

    // The badge looks at the levels just loaded (a rebirth has set them all back) and starts
    // watching the gold; a new game starts it from its first moment.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Buffs, 0}}; }
    void Load(const LoadPass&, int&) override {
        CheckMinCost();
        StartNewIcon();
    }
    void Reset(Fresh fresh) override {
        if (fresh == Fresh::NewGame) StartNewIcon();
    }
    std::vector<keys::Entry> SavedKeys() const override { return {}; }
    // The upgrade tab switched on or off.
    void UpgradeToggle(bool on);
    bool BadgeDue() const;

private:
    Routine NewIcon();
    void Consider(double price);

    Seconds wfsWait{2.0};
    Subscription purchased_;
};

// The building tab.
class NewIconHandle2 : public Component, public Persistent {
public:
    Main* main = nullptr;
    GameEvents* events = nullptr;
    std::array<BarrackItem*, 3> bi{};
    std::array<FactoryItem*, 3> fi{};
    std::array<Infrastructure*, 4> infra{};
    Build* build = nullptr;
    Node* newIconImage = nullptr;
    double itemCost = 0.0;
    double minCost = 0.0;
    int y = 0;  // things complete

    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override;
    void StartNewIcon();
    void CheckMinCost();

    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Buffs, 1}}; }
    void Load(const LoadPass&, int&) override {
        CheckMinCost();
        StartNewIcon();
    }
    void Reset(Fresh fresh) override {
        if (fresh == Fresh::NewGame) StartNewIcon();
    }
    std::vector<keys::Entry> SavedKeys() const override { return {}; }
    bool BadgeDue() const;

private:
    Routine NewIcon();
    void Consider(double price);

    Seconds wfsWait{2.0};
    Subscription purchased_;
    Subscription warSettled_;
};

}  // namespace idlefront
