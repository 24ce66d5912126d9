#include "upgrades/build.h"

#include "common/game_events.h"
#include "platform/node.h"
#include "production/soldier_and_weapon.h"
#include "text/language_mng.h"
#include "upgrades/infrastructure.h"
#include "war/map.h"

namespace idlefront {

namespace {
constexpr int kTextWhatItDoes = 85;
constexpr int kTextLiberateFirst = 86;
constexpr float kPanelGap = 10.0f;
constexpr float kRosterGap = 8.0f;
}  // namespace

void Build::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void Build::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    // A won region may have items to sell, a lost one none.
    warSettled_ = events->warSettled.Connect([this](const WarSettled&) { AddInfrastructure(); }, listen::kInfrastructure);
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
                panel->UpdateItem();
                panel->CheckMinCost();
            }
            ++x;
        }
    LangInit();
    Relayout();
}

void Build::ClickForStretch2() {
    infraGridOpen = !infraGridOpen;
    Relayout();
}

float Build::PanelPitch() const { return infrastructure[0] ? infrastructure[0]->rect.size.y + kPanelGap : 0.0f; }

void Build::Relayout() {
    float y = top;
    if (infraHeader) {
        infraHeader->rect.pos.y = -y;
        y += infraHeader->rect.size.y;
    }
    if (infraNote) {
        infraNote->SetActive(infraGridOpen);
        if (infraGridOpen) {
            infraNote->rect.pos.y = -y;
            y += infraNote->rect.size.y;
        }
    }
    const float pitch = PanelPitch();
    for (int i = 0; i < kInfraPanels; ++i) {
        Node* panel = infrastructure[static_cast<std::size_t>(i)];
        if (!panel) continue;
        const bool listed = infraGridOpen && i < x;
        if (listed) panel->rect.pos.y = -(y + pitch * static_cast<float>(i));
        panel->SetActive(listed);
    }
    if (infraGridOpen) y += pitch * static_cast<float>(x);
    if (saw) {
        saw->rosterTop = y + kRosterGap;
        saw->Relayout();
    }
}

}  // namespace idlefront
