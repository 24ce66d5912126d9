#include "upgrades/new_icon_handle.h"

#include <algorithm>

#include "common/game_events.h"
#include "common/spend.h"
#include "core/main.h"
#include "platform/node.h"
#include "production/barrack_item.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "upgrades/build.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"

namespace idlefront {

namespace {

constexpr int kUpgradeItems = 15;
constexpr int kBuildingThings = 7;
// The barracks upgrades count as complete from this level on, their table's top.
constexpr int kBarracksUpgradeTop = 100;


}  // namespace

// ---- The upgrade tab ----------------------------------------------------------------------

void NewIconHandle::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    purchased_ = events->purchased.Connect(
        [this](const Purchase& p) {
            if (p.shop == Shop::WarUpgrade || p.shop == Shop::BarracksUpgrade) CheckMinCost();
        },
        listen::kBadges);
}

std::vector<std::string_view> NewIconHandle::Unwired() const {
    auto out = Missing({{"main", main}, {"events", events}, {"newIconImage", newIconImage}});
    if (std::find(itemUpgrade.begin(), itemUpgrade.end(), nullptr) != itemUpgrade.end()) out.push_back("itemUpgrade");
    if (std::find(iub.begin(), iub.end(), nullptr) != iub.end()) out.push_back("iub");
    return out;
}

void NewIconHandle::StartNewIcon() {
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

bool NewIconHandle::BadgeDue() const { return main && main->gold >= minCost && j < kUpgradeItems; }

void NewIconHandle::Consider(double price) {
    itemCost = price;
    // A price of 0 is no price: the next one takes its place.
    if (minCost == 0.0 || minCost > itemCost) minCost = itemCost;
}

void NewIconHandle::CheckMinCost() {
    j = 0;
    minCost = 0.0;
    for (const ItemUpgrade* u : itemUpgrade) {
        if (!u) continue;
        if (u->count >= u->maxCount)
            j += 1;
        else
            Consider(PriceAt(u->cost, u->count));
    }
    for (const ItemUpgradeBarracks* u : iub) {
        if (!u) continue;
        if (u->count >= std::min(u->maxCount, kBarracksUpgradeTop))
            j += 1;
        else
            Consider(PriceAt(u->cost, u->count));
    }
}

void NewIconHandle::UpgradeToggle(bool on) {
    if (on) return;
    for (ItemUpgrade* u : itemUpgrade)
        if (u) u->EndOffer();
    for (ItemUpgradeBarracks* u : iub)
        if (u) u->EndOffer();
}

// ---- The building tab ---------------------------------------------------------------------

void NewIconHandle2::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    purchased_ = events->purchased.Connect(
        [this](const Purchase& p) {
            if (p.shop == Shop::Barracks || p.shop == Shop::Factory || p.shop == Shop::Infrastructure) CheckMinCost();
        },
        listen::kBadges);
    // After the infrastructure has listed the region just won, so that its prices count.
    warSettled_ = events->warSettled.Connect(
        [this](const WarSettled& w) {
            if (w.victory) CheckMinCost();
        },
        listen::kBadges);
}

std::vector<std::string_view> NewIconHandle2::Unwired() const {
    auto out = Missing({{"main", main}, {"events", events}, {"build", build}, {"newIconImage", newIconImage}});
    if (std::find(bi.begin(), bi.end(), nullptr) != bi.end()) out.push_back("bi");
    if (std::find(fi.begin(), fi.end(), nullptr) != fi.end()) out.push_back("fi");
    return out;
}

void NewIconHandle2::StartNewIcon() {
    StopRoutine("NewIcon");
    StartRoutine("NewIcon", NewIcon());
}

Routine NewIconHandle2::NewIcon() {
    co_await wfsWait;
    CheckMinCost();
    for (;;) {
        if (newIconImage) newIconImage->SetActive(BadgeDue());
        co_await wfsWait;
    }
}

bool NewIconHandle2::BadgeDue() const { return main && main->gold >= minCost && y < kBuildingThings; }

void NewIconHandle2::Consider(double price) {
    itemCost = price;
    if (minCost == 0.0 || minCost > itemCost) minCost = itemCost;
}

void NewIconHandle2::CheckMinCost() {
    y = 0;
    minCost = 0.0;
    // Before the first barracks stands the badge shows whatever the gold: it leads the player
    // to the first purchase of the game.
    if (!bi[0] || bi[0]->count == 0) return;
    for (const BarrackItem* b : bi) {
        if (!b) continue;
        if (b->count >= b->maxCount)
            y += 1;
        else
            Consider(PriceAt(b->cost, b->count));
    }
    // The factories' weapon levels are bought with diamonds: only the build counts here.
    for (const FactoryItem* f : fi) {
        if (!f) continue;
        if (f->count != 0)
            y += 1;
        else
            Consider(f->cost[0]);
    }
    const int listed = build ? std::clamp(build->x, 0, static_cast<int>(infra.size())) : 0;
    if (listed == 0) {
        y += 1;
        return;
    }
    // Only the panels listed: one out of the list still holds the prices of the region it
    // showed last.
    for (int i = 0; i < listed; ++i) {
        Infrastructure* panel = infra[static_cast<std::size_t>(i)];
        if (!panel) continue;
        panel->CheckMinCost();
        if (minCost == 0.0 || (panel->minCost < minCost && panel->minCost != 0.0)) minCost = panel->minCost;
    }
}

}  // namespace idlefront
