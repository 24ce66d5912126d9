#pragma once
// The soldiers that walk about the base: up to three, chosen from the highest ranks the army
// holds. `x` counts the walkers on screen.

#include <array>
#include <memory>
#include <string>

#include "common/persistent.h"
#include "common/signal.h"
#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/routine.h"

namespace idlefront {

class GameEvents;
class Node;
class SoldierAndWeapon;
struct Motion;
class SoldierMoving;
struct Figure;
struct Image;

inline constexpr int kWalkers = 3;
inline constexpr int kWalkingGroups = 5;

// Walks one soldier about the base: a pause, a random point in the walking box, facing the way
// it goes, at a steady pace drawn anew for every leg.
class SoldierMoving : public Component {
public:
    float targetX = 0.0f;
    float targetY = 0.0f;
    // The box the walkers keep to, in the base's units around its centre.
    Box area{{-280.0f, -120.0f}, {280.0f, 150.0f}};
    bool facingRight = true;
    std::shared_ptr<Motion> moveTween;  // the leg being walked

    void StartMoving();

private:
    Routine Walk();
    // The walker's set while it walks, or its standing set ("_idle") between two legs.
    void SetGait(bool walking);
};

class MovingArea : public Component, public Persistent {
public:
    SoldierAndWeapon* saw = nullptr;
    GameEvents* events = nullptr;
    std::array<std::string, 18> grade{};  // rank badge pictures, by rank
    std::array<Node*, kWalkers> soldier{};
    std::array<Image*, kWalkers> gradeImage{};           // one badge per walker
    std::array<std::string, kWalkingGroups> ani{};       // walking animation per walking group
    int x = 0;                                           // walkers shown
    std::array<Vec2, kWalkingGroups> gradeCoordinate{};  // badge place per group, on the walker
    std::array<SoldierMoving*, kWalkers> soldierMovings{};

    void Created() override;
    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override { return Missing({{"saw", saw}, {"events", events}}); }
    // A free place is filled as soon as the army has someone for it.
    void Update() override;
    void SelectSoldier();
    void DeleteSoldier();
    void SoldierSetting(int n, int gr);

    // No key of its own: the walkers go when the army is taken away or replaced, and the army
    // that comes back fills the places again.
    std::vector<Rank> LoadRanks() const override { return {}; }
    void Load(const LoadPass&, int&) override {}
    void Reset(Fresh fresh) override {
        if (fresh != Fresh::NewGame) DeleteSoldier();
    }
    std::vector<keys::Entry> SavedKeys() const override { return {}; }

private:
    Subscription warSettled_;
};

}  // namespace idlefront
