#pragma once
// Every gift of the game goes one way: the giver names what it gives and why (`Grant`), the
// grant is credited through the owner of what it gives, and the game hears it once
// (`GameEvents::granted`). Gold, medals and diamonds belong to `Main`; the other kinds belong to
// components above the core, which take their kind when the scene wires them and keep the
// `Subscription`, so the connection ends with them:
//
//   void HeroStore::ReceiveGrants(Grants& grants) {
//       freeRenewals_ = grants.Receive(GrantKind::HeroRenewal, [this](const Grant&) {
//           FillFreeRenewals();
//           return true;
//       });
//   }
//   grants->Give({.kind = GrantKind::Diamonds, .source = GrantSource::VisitReward, .amount = 3, .showGain = true});

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "common/game_events.h"
#include "common/signal.h"
#include "platform/component.h"

namespace idlefront {

class Main;

class Grants : public Component {
public:
    Main* main = nullptr;
    GameEvents* events = nullptr;

    // Answers whether it credited the grant: an owner of one of several items of a kind (a
    // premium buff) answers for its own item only, and the first that credits it ends the
    // search.
    using Receiver = std::function<bool(const Grant&)>;

    std::vector<std::string_view> Unwired() const override { return Missing({{"main", main}, {"events", events}}); }

    // `receiver` takes the grants of `kind` while the subscription lives.
    [[nodiscard]] Subscription Receive(GrantKind kind, Receiver receiver);
    // Credits `grant` through its owner and publishes `granted`; false, nothing credited and
    // nothing published, for an amount its kind cannot hold or a kind no owner took.
    bool Give(const Grant& grant);

private:
    bool Credit(const Grant& grant);

    std::array<Signal<const Grant&, bool&>, kGrantKinds> receivers_;
};

}  // namespace idlefront
