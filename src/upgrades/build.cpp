/*
 * Fills the infrastructure panels from the map and keeps their number in `x`. The list is rebuilt
 * at the start, when a war settles and when a panel sells its last item; the note's text and the
 * row count then follow from `x`.
 */
#include "upgrades/build.h"

#include "common/game_events.h"
#include "platform/node.h"
#include "text/language_mng.h"
#include "ui/list_builder.h"
#include "ui/section_stack.h"
#include "upgrades/infrastructure.h"
#include "war/map.h"

namespace idlefront {

namespace {
constexpr int kTextWhatItDoes = 85;
constexpr int kTextLiberateFirst = 86;
}  // namespace

void Build::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void Build::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    // A won region may have items to sell, a lost one none.
    warSettled_ =
        events->warSettled.Connect([this](const WarSettled&) { AddInfrastructure(); }, listen::kInfrastructure);
}

void Build::Start() {
    LangInit();
    AddInfrastructure();
}

void Build::LangInit() {
    if (!infraNote || !infraNote->text || !mngLang) return;
    infraNote->text->content = mngLang->GetText(x > 0 ? kTextWhatItDoes : kTextLiberateFirst);
    infraNote->text->font = mngLang->fontUsed;
}

void Build::AddInfrastructure() {
    // Panels are handed out again from the top. If regions 0, 3 and 5 are liberated and 3 is sold
    // out, the first two panels take 0 and 5, and x ends at 2.
    x = 0;
    if (map)
        for (int r = 0; r < kRegionCount && x < kInfraPanels; ++r) {
            if (!map->region[static_cast<std::size_t>(r)].independence) continue;
            bool left = false;
            for (int k = 0; k < kInfrastructurePerRegion && !left; ++k)
                left = !map->infrastructure[static_cast<std::size_t>(r * kInfrastructurePerRegion + k)];
            if (!left) continue;
            if (Infrastructure* panel = inf[static_cast<std::size_t>(x)]) {
                panel->region = r;
                // UpdateItem fills in the prices that CheckMinCost compares, so it has to run
                // first.
                panel->UpdateItem();
                panel->CheckMinCost();
            }
            ++x;
        }
    // The note depends on whether x is 0, so it is written after the count is final.
    LangInit();
    Relayout();
}

void Build::ClickForStretch2() {
    infraGridOpen = !infraGridOpen;
    Relayout();
}

void Build::Relayout() {
    if (panels) panels->Resize(static_cast<std::size_t>(x));
    if (stack) stack->Invalidate();
}

}  // namespace idlefront
