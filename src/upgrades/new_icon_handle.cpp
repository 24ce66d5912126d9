/*
 * Keeps the cheapest open gold price of a tab and shows the badge while the gold covers it.
 * Purchases, victories and loads run CheckMinCost, which leaves minCost and complete for BadgeDue.
 * The NewIcon routine recounts once after its first wait and from then on only reads those two, so
 * a price that moves without such an event is seen at the next recount.
 */
#include "upgrades/new_icon_handle.h"

#include <algorithm>

#include "core/bulk_upgrade.h"
#include "core/main.h"
#include "core/shop_item.h"
#include "platform/node.h"

namespace idlefront {

void NewIconHandle::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    purchased_ = events->purchased.Connect(
        [this](const Purchase& p) {
            if (std::find(recountAfter.begin(), recountAfter.end(), p.shop) != recountAfter.end()) CheckMinCost();
        },
        listen::kBadges);
    // After the infrastructure has listed the region just won, so that its prices count.
    warSettled_ = events->warSettled.Connect(
        [this](const WarSettled& w) {
            if (w.victory && recountAfterVictory) CheckMinCost();
        },
        listen::kBadges);
}

std::vector<std::string_view> NewIconHandle::Unwired() const {
    auto out = Missing({{"main", main}, {"events", events}, {"newIconImage", newIconImage}});
    const bool whole = !things.empty() && std::all_of(things.begin(), things.end(), [](const Thing& t) {
        return !t.items.empty() && std::find(t.items.begin(), t.items.end(), nullptr) == t.items.end();
    });
    if (!whole) out.push_back("things");
    return out;
}

void NewIconHandle::StartNewIcon() {
    // A load can come while the gold is already being watched; stopping first leaves a single
    // loop.
    StopRoutine("NewIcon");
    StartRoutine("NewIcon", NewIcon());
}

Routine NewIconHandle::NewIcon() {
    co_await wfsWait;
    CheckMinCost();
    for (;;) {
        if (newIconImage) newIconImage->SetActive(BadgeDue());
        co_await wfsWait;
    }
}

bool NewIconHandle::BadgeDue() const {
    // The second test is needed because minCost is 0 once everything is complete, and any gold
    // would cover that.
    return main && main->gold >= minCost && complete < static_cast<int>(things.size());
}

void NewIconHandle::Consider(double price) {
    // A price of 0 is no price: the next one takes its place.
    if (minCost == 0.0 || minCost > price) minCost = price;
}

void NewIconHandle::CheckMinCost() {
    complete = 0;
    minCost = 0.0;
    // Both results stay 0 here, so BadgeDue holds at any gold from 0 up.
    if (firstPurchase && firstPurchase->count == 0) return;
    for (const Thing& thing : things) {
        // A count outside the list is pulled into range; with none on sale the thing has no open
        // price and counts as complete.
        const int onSale = thing.listed ? std::clamp(thing.listed(), 0, static_cast<int>(thing.items.size()))
                                        : static_cast<int>(thing.items.size());
        bool open = false;
        for (int i = 0; i < onSale; ++i) {
            const ShopItem* item = thing.items[static_cast<std::size_t>(i)];
            if (!item) continue;
            for (const int option : thing.options) {
                const Offer q = item->Quote(option);
                // Short is still open: the badge itself compares the price with the gold.
                if (q.currency != Currency::Gold || (q.why != Offer::Why::Ok && q.why != Offer::Why::Short)) continue;
                open = true;
                Consider(q.price);
            }
        }
        if (!open) complete += 1;
    }
}

void NewIconHandle::UpgradeToggle(bool on) {
    if (on) return;
    for (BulkUpgrade* u : offers)
        if (u) u->EndOffer();
}

}  // namespace idlefront
