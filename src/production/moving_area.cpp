#include "production/moving_area.h"

#include "common/game_events.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "production/soldier_and_weapon.h"

namespace idlefront {

void SoldierMoving::StartMoving() { StartRoutine("Walk", Walk()); }

Routine SoldierMoving::Walk() {
    for (;;) {
        // Between two legs the walker stands still; it bobs only while it walks.
        SetGait(false);
        co_await Seconds{1.0};
        SetGait(true);
        targetX = engine().random.RangeF(area.min.x, area.max.x);
        targetY = engine().random.RangeF(area.min.y, area.max.y);
        facingRight = targetX > node().rect.pos.x;
        if (node().figure) node().figure->flipX = !facingRight;
        // The move is kept in a member, not a local: a local shared_ptr that lives across this
        // kind of wait is destroyed twice by g++ 12's coroutines.
        moveTween = engine().MoveTo(node(), {targetX, targetY}, engine().random.RangeF(30.0f, 50.0f));
        co_await WaitUntil{[this] { return !moveTween || moveTween->done || moveTween->cancelled; }};
    }
}

void SoldierMoving::SetGait(bool walking) {
    if (!node().figure) return;
    std::string& set = node().figure->animationSet;
    static constexpr std::string_view kIdle = "_idle";
    const bool idle = set.ends_with(kIdle);
    if (walking && idle) set.resize(set.size() - kIdle.size());
    if (!walking && !idle && !set.empty()) set += kIdle;
}

void MovingArea::Created() { DeleteSoldier(); }

void MovingArea::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    // The army that came home walks: the best ranks it brought back take the places.
    warSettled_ = events->warSettled.Connect(
        [this](const WarSettled&) {
            DeleteSoldier();
            SelectSoldier();
        },
        listen::kWalkers);
}

void MovingArea::Update() {
    if (x <= 2) SelectSoldier();
}

void MovingArea::SelectSoldier() {
    if (!saw) return;
    for (int b = 19; b >= 0 && x < kWalkers; --b) {
        if (saw->soldierPop[static_cast<std::size_t>(b)] <= 0 || b == 14 || b == 18) continue;
        int group = 0;
        int floor = b;  // where the search goes on after this pick
        if (b <= 3) {
            group = 0;
        } else if (b <= 7) {
            group = 1;
            floor = 4;
        } else if (b <= 10) {
            group = 2;
            floor = 8;
        } else if (b <= 13) {
            group = 3;
            floor = 11;
        } else {
            group = 4;
            floor = 15;
        }
        SoldierSetting(group, RankOfSlot(b));
        const auto w = static_cast<std::size_t>(x);
        if (Node* walker = soldier[w]) {
            walker->SetActive(true);
            soldierMovings[w] = walker->GetComponent<SoldierMoving>();
            if (soldierMovings[w]) soldierMovings[w]->StartMoving();
        }
        x += 1;
        // One walker per group from group 1 up: the highest rank present.
        b = floor;
    }
}

void MovingArea::DeleteSoldier() {
    for (Node* walker : soldier)
        if (walker) walker->SetActive(false);
    x = 0;
}

void MovingArea::SoldierSetting(int n, int gr) {
    if (x < 0 || x >= kWalkers || n < 0 || n >= kWalkingGroups || gr < 0 || gr >= 18) return;
    const auto w = static_cast<std::size_t>(x);
    Node* walker = soldier[w];
    if (!walker) return;
    if (walker->figure) walker->figure->animationSet = ani[static_cast<std::size_t>(n)];
    if (gradeImage[w]) gradeImage[w]->picture = grade[static_cast<std::size_t>(gr)];
    if (walker->Children().size() > 0) {
        // The badge sits on the walker where its group's uniform carries it.
        Node& badge = *walker->Children().front();
        badge.rect.anchorMin = badge.rect.anchorMax = gradeCoordinate[static_cast<std::size_t>(n)];
    }
}

}  // namespace idlefront
