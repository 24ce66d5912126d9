/*
 * Checks a gift's amount against what its kind can hold, then credits it in one of two ways: gold,
 * medals and diamonds go straight to `Main`, and the other kinds are published to the receivers
 * connected for that kind. `Give` wraps that step, logging a grant that was not credited and
 * publishing `granted` only for one that was.
 */
#include "core/grant.h"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "core/main.h"
#include "platform/engine.h"

namespace idlefront {

namespace {

// A kind added without its count would reach past the receivers.
static_assert(static_cast<int>(GrantKind::DoubledWelcomeBack) + 1 == kGrantKinds, "kGrantKinds counts every GrantKind");

std::size_t Index(GrantKind kind) { return static_cast<std::size_t>(kind); }

// Diamonds and units come whole, and at least one.
bool Whole(double amount) {
    // The range is tested before the later cast to int, and NaN fails the first comparison. So 3
    // passes, while 0, 2.5 and NaN do not.
    return amount >= 1.0 && amount <= static_cast<double>(std::numeric_limits<int>::max()) &&
           std::floor(amount) == amount;
}

bool Positive(double amount) { return amount > 0.0 && std::isfinite(amount); }

}  // namespace

Subscription Grants::Receive(GrantKind kind, Receiver receiver) {
    // The flag is shared by the receivers of one publish. Once one of them answers true, the
    // wrappers called after it skip their own receiver, so a grant is credited once.
    return receivers_[Index(kind)].Connect([r = std::move(receiver)](const Grant& grant, bool& credited) {
        if (!credited) credited = r(grant);
    });
}

bool Grants::Credit(const Grant& grant) {
    switch (grant.kind) {
        case GrantKind::Gold:
            if (!main || !Positive(grant.amount)) return false;
            main->EarnGold(grant.amount);
            return true;
        case GrantKind::Medals:
            if (!main || !Positive(grant.amount)) return false;
            main->EarnMedal(grant.amount);
            return true;
        case GrantKind::Diamonds: {
            if (!main || !Whole(grant.amount)) return false;
            const int diamonds = static_cast<int>(grant.amount);
            main->EarnDiamond(diamonds);
            if (grant.showGain) main->EffectShowDia(fmt::format("+ {}", diamonds));
            return true;
        }
        case GrantKind::PremiumUnit:
            if (!Whole(grant.amount)) return false;
            break;
        case GrantKind::HeroRenewal:
            // No amount is checked for this kind; the receiver gets the grant as it was given.
            break;
        case GrantKind::DoubledWelcomeBack:
            if (!Positive(grant.amount)) return false;
            break;
    }
    bool credited = false;
    // With no receiver connected the flag stays false, and `Give` reports the failure.
    receivers_[Index(grant.kind)].Publish(grant, credited);
    return credited;
}

bool Grants::Give(const Grant& grant) {
    if (!Credit(grant)) {
        // A gift that reaches nobody is a fault of the giver or of the wiring, never the player's.
        engine().Log(fmt::format("Grant: kind {} of {} (item {}) was not credited", static_cast<int>(grant.kind),
                                 grant.amount, grant.item));
        return false;
    }
    // Published after the crediting, so a listener that reads a balance finds the gift already in
    // it.
    if (events) events->granted.Publish(grant);
    return true;
}

}  // namespace idlefront
