#pragma once
// What happens in the game that other parts of it react to. The scene makes one `GameEvents`
// and hands it to every component that publishes or listens. A listener connects in its
// `Listen(GameEvents&)`, which the scene calls as it wires the events (so a listener on a
// screen not shown yet hears them too), and keeps the `Subscription` as a member:
//
//   void Build::Listen(GameEvents& gameEvents) {
//       events = &gameEvents;
//       warSettled_ = events->warSettled.Connect([this](const WarSettled&) { AddInfrastructure(); },
//                                                listen::kInfrastructure);
//   }

#include <array>
#include <cstdint>

#include "common/signal.h"
#include "platform/component.h"

namespace idlefront {

enum class Currency { Gold, Medal, Diamond };

// What a purchase bought.
enum class Shop {
    Barracks,         // a barracks level
    Factory,          // a factory built
    FactoryLevel,     // a weapon level
    FactoryAdd,       // an additional factory
    FactoryOrder,     // a weapon queued
    WarUpgrade,       // levels of a war upgrade
    BarracksUpgrade,  // levels of a barracks upgrade
    MedalUpgrade,     // a medal upgrade level
    Infrastructure,   // an infrastructure item
    Premium,          // a paid unit of a premium buff
    HeroLevel,        // a level of the hero on a card of the hero shop
    HeroRenewal,      // the hero shop's cards drawn again for a diamond
    EndWarNow,        // the war in progress ended at once
};

struct Purchase {
    Shop shop = Shop::Barracks;
    int itemNumber = 0;  // which item of its kind (for infrastructure: the panel; for a hero: the card)
    // The item's level after the purchase (for infrastructure: the item bought; for a hero: the
    // hero's new level; for a renewal: 0; for the war ended at once: its region).
    int level = 0;
    Currency currency = Currency::Gold;  // what was paid, and how much
    double price = 0.0;
};

// What a grant gives. The currencies go to `Main`; every other kind to the owner that takes it
// when the scene wires it (see `Grants`).
enum class GrantKind {
    Gold,
    Diamonds,
    Medals,
    PremiumUnit,  // free units of a premium buff (`item`: the buff, `amount`: the units)
    HeroRenewal,  // the hero shop's free renewals filled up again (no amount)
    DoubledWelcomeBack,  // the welcome back's gold again (`amount`), once, and its popup closed
};
inline constexpr int kGrantKinds = 6;  // a new kind goes last and counts here

// Who gives it: the game's reasons for a gift.
enum class GrantSource {
    VisitReward,  // the one-time visit of the game's social page
    Achievement,  // a claimed achievement step, and the review
    Advert,       // a rewarded video watched to its end
    MovingOffer,  // a moving offer's free run
    PushedReward, // a reward carried by the notification the game was opened from
};

struct Grant {
    GrantKind kind = GrantKind::Diamonds;
    GrantSource source = GrantSource::Achievement;
    double amount = 0.0;    // gold, medals, diamonds or units; whole for diamonds and units
    int item = 0;           // which of several owners of the kind (the premium buff)
    bool showGain = false;  // diamonds float their "+ n" over the top bar
};

struct BatchTrained {
    int barracks = 0;
    int slot = 0;
    long long soldiers = 0;
};

struct WarSettled {
    int region = 0;
    bool victory = false;
};

inline constexpr int kEventSlots = 21;
using SlotCounts = std::array<std::int32_t, kEventSlots>;

// The order in which the listeners of one event run: the game's own order of those reactions
// (the income before the lists that show it, the achievements before the story that follows
// them, the badges and the reminders last).
namespace listen {
inline constexpr int kProduction = 10;
inline constexpr int kIncome = 20;
inline constexpr int kMap = 30;
inline constexpr int kInfrastructure = 40;
inline constexpr int kWalkers = 50;
inline constexpr int kHeroes = 60;
inline constexpr int kAchievements = 70;
inline constexpr int kStory = 80;
inline constexpr int kTutorial = 90;
inline constexpr int kBadges = 100;
inline constexpr int kNotifications = 110;
}  // namespace listen

class GameEvents : public Component {
public:
    Signal<> tapped;                           // one touch began on the play area
    Signal<const BatchTrained&> batchTrained;  // a barracks finished batches
    Signal<const SlotCounts&> promoted;        // the soldiers a war promoted, by the slot they reached
    Signal<int> warStarted;                    // region; also a war in progress that comes back with the save
    Signal<const WarSettled&> warSettled;      // region and outcome, after the army came home
    Signal<int> regionFreed;                   // a won region
    Signal<int> continentCompleted;            // continent whose last region was won
    Signal<const Purchase&> purchased;         // after the price is paid and the item applied
    Signal<const Grant&> granted;              // after the grant's owner credited it
    Signal<double> goldChanged;                // the new balance
    Signal<int> diamondsChanged;               // the new balance
    Signal<> paused;
    Signal<> resumed;
    Signal<double> incomeChanged;  // the income per second, each time it is worked out again
    Signal<int> continentShown;    // an open continent the map shows
    // The world stage (0 the first season, 1 the north won and the factories automatic, 2 space),
    // each time it is set: the load's and the rebirth's too, so a listener needs no first look.
    Signal<int> stageChanged;
    // The achievements' continent step `k` can be claimed (its last region is won): published each
    // time the line is looked at while it can, so the story's bubble for it is never lost.
    Signal<int> continentClaimable;
    Signal<> introEnded;  // the opening bubbles were read or skipped: the first-run tutorial begins
};

}  // namespace idlefront
