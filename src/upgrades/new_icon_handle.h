#pragma once
// The "new" badge of a tab of the bottom panel: something there can be bought now with gold. One
// component serves both tabs that carry one: the upgrade tab (the thirteen war upgrades and the
// two barracks upgrades) and the building tab (the three barracks, the three factories and the
// listed infrastructure).
//
// The badge counts the tab's things and asks their shop items' quotes: a thing none of whose
// items quotes a gold price any more is complete (at its top, or sold on for diamonds), any other
// holds its cheapest gold price. The badge keeps the cheapest price open in the tab, worked out
// again after every purchase there, and every two seconds shows when the gold covers it and not
// every thing is complete.

#include <functional>
#include <vector>

#include "common/persistent.h"
#include "common/game_events.h"
#include "common/signal.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace idlefront {

class BulkUpgrade;
class Main;
class Node;
class ShopItem;

class NewIconHandle : public Component, public Persistent {
public:
    // One thing of the tab: complete, or open at the cheapest gold price its items quote.
    struct Thing {
        std::vector<const ShopItem*> items;
        std::vector<int> options{1};  // what each item sells (an infrastructure panel: its four items)
        // How many of `items`, from the first, are on sale now (the listed infrastructure panels:
        // one out of the list still holds the prices of the region it showed last); all if unset.
        std::function<int()> listed;
    };

    Main* main = nullptr;
    GameEvents* events = nullptr;
    Node* newIconImage = nullptr;
    std::vector<Thing> things;
    // The purchases that move the tab's prices, and whether a won region does (it lists its
    // infrastructure).
    std::vector<Shop> recountAfter;
    bool recountAfterVictory = false;
    // Until this item is first bought the badge shows whatever the gold: it leads a new game to
    // its first purchase.
    const ShopItem* firstPurchase = nullptr;
    // The ×10/×20 offers the tab ends when the player leaves it: their timers stop with the
    // hidden list, so an offer left running would never go.
    std::vector<BulkUpgrade*> offers;

    double minCost = 0.0;  // the cheapest open price; 0 when none
    int complete = 0;      // things complete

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
    // The tab switched on or off.
    void UpgradeToggle(bool on);
    bool BadgeDue() const;

private:
    Routine NewIcon();
    void Consider(double price);

    Seconds wfsWait{2.0};
    Subscription purchased_;
    Subscription warSettled_;
};

}  // namespace idlefront
