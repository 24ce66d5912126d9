#pragma once
// The war in progress: whether one runs, where, since when and for how long. The time left and
// the end of a war are decided here, from the game clock, and nowhere else; the top of the
// screen only shows what this holds.

#include <array>
#include <cstdint>

#include "platform/component.h"

namespace idlefront {

class Node;
class PrefsStore;

inline constexpr int kWarPopulationSlots = 21;

class War : public Component {
public:
    int warOver = 0;  // 1 while a war runs
    int region = 0;   // region index of the war in progress
    float adjustedAttackerRatio = 0.0f;
    float constantTimeValue = 0.0f;
    double startBattleTime = 0.0;  // clock second at which the war in progress began
    double battleTime = 0.0;       // its length in seconds
    std::array<std::int32_t, kWarPopulationSlots> popBefore{};  // the army as it marched out
    // The war upgrades' effects (0 to 12) and the heroes' healing (13).
    std::array<double, 14> itemEffect{};
    Node* objResult = nullptr;     // the war result panel
    Node* duringTheWar = nullptr;  // what the screen shows while a war runs

    bool Running() const { return warOver == 1; }
    // Whole seconds left at clock second `now` (negative once the time is over).
    int LeftSeconds(double now) const;
    // How much of the war has passed at `now`, 0 to 1.
    double Progress(double now) const;
    // True once a running war's time is up at `now`: the settlement is due.
    bool TimeUp(double now) const { return Running() && now - startBattleTime >= battleTime; }

    // Settles the war whose time is up: the army comes home and the war is over.
    void Survive();

    // Restoring a saved war (the load): its flags, and the clock second it began, never later
    // than `now` (a clock moved back must not stretch the war).
    void LoadStartAndFlag(const PrefsStore& prefs, double now);
    void LoadWarInProgress(const PrefsStore& prefs);
    // Shows or hides what the screen shows during a war, as the flag says.
    void ShowDuringTheWar();
};

}  // namespace idlefront
