#include "war/war.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/save_keys.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"

namespace idlefront {

int War::LeftSeconds(double now) const {
    const double left = battleTime - (now - startBattleTime);
    if (std::isnan(left)) return 0;
    return static_cast<int>(std::clamp(left, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

double War::Progress(double now) const {
    if (!(battleTime > 0.0)) return Running() ? 1.0 : 0.0;
    return std::clamp((now - startBattleTime) / battleTime, 0.0, 1.0);
}

void War::Survive() {
    // The battle itself (losses, promotions, independence) is worked out by the battle model;
    // what every settlement does is end the war and say so in the save.
    warOver = 0;
    battleTime = 0.0;
    startBattleTime = 0.0;
    if (PrefsStore* prefs = engine().prefs) {
        keys::startBattleTime.Set(*prefs, 0);
        keys::warOver.Set(*prefs, 0);
    }
    ShowDuringTheWar();
}

void War::LoadStartAndFlag(const PrefsStore& prefs, double now) {
    startBattleTime = std::min(static_cast<double>(keys::startBattleTime.Get(prefs)), now);
    warOver = keys::warOver.Get(prefs);
}

void War::LoadWarInProgress(const PrefsStore& prefs) {
    if (Running()) {
        region = keys::warRegion.Get(prefs);
        adjustedAttackerRatio = keys::adjustedAttackerRatio.Get(prefs);
        constantTimeValue = keys::constantTimeValue.Get(prefs);
    }
    ShowDuringTheWar();
}

void War::ShowDuringTheWar() {
    if (duringTheWar) duringTheWar->SetActive(Running());
}

}  // namespace idlefront
