// The rebirth: once the first continent is free, the run (gold, army, conquests, barracks,
// factories and the gold upgrades) is traded for medals worked out from the income of the
// conquests. Heroes, diamonds, medals and the medal upgrades stay; the staged load then brings
// every component to the reset keys.

#include <cmath>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/map.h"

namespace idlefront {

namespace {
constexpr int kTextOffer = 40;
constexpr int kTextNotYet = 41;
constexpr int kFirstContinentRegions = 16;
}  // namespace

double SaveLoadRebirth::ConquestIncome() const { return map ? map->BaseIncome(0) : 0.0; }

double SaveLoadRebirth::MedalsFor(double income) { return std::pow(income / 116000.0, 0.65) * 100.0; }

void SaveLoadRebirth::RebirthCheck() {
    rebirth = true;
    int open = 0;
    for (int r = 0; r < kFirstContinentRegions && map; ++r)
        open += map->region[static_cast<std::size_t>(r)].independence ? 0 : 1;
    if (open == 0) {
        rebirthMedal = MedalsFor(ConquestIncome());
        if (rebirthText && mngLang) {
            rebirthText->content = mngLang->GetText(kTextOffer);
            if (const int size = mngLang->GetFontSize(kTextOffer); size >= 1)
                rebirthText->fontSize = rebirthText->bestFitMax = size;
        }
        if (rebirthMedalText) rebirthMedalText->content = FormatN0(std::trunc(rebirthMedal));
        if (yesOrNo) yesOrNo->SetActive(true);
        if (close) close->SetActive(false);
    } else {
        if (rebirthText && mngLang) rebirthText->content = mngLang->GetText(kTextNotYet);
        if (rebirthMedalText) rebirthMedalText->content = FormatN0(0.0);
        if (yesOrNo) yesOrNo->SetActive(false);
        if (close) close->SetActive(true);
    }
    if (rebirthText && mngLang) rebirthText->font = mngLang->fontUsed;
    PopupManager::_stackPush(etcCanvas);
    PopupManager::_stackPush(rebirthWindow);
}

void SaveLoadRebirth::Rebirth() {
    // The confirm button only shows with an offer; anything else is no rebirth.
    if (!main || !rebirth || !yesOrNo || !yesOrNo->IsShown()) return;
    main->EarnMedal(rebirthMedal);
    // What the reload does not read is taken down in memory by its owners (the factories, the
    // walkers, the war's panels, the world stage, the map's continent): a factory left standing
    // with its keys zeroed would be lost at the next start.
    owners.Reset(Fresh::Rebirth);
    keys::WriteRebirth(prefs(), sources);
    SceneInit();
}

void SaveLoadRebirth::SceneInit() {
    PopupManager::_stackClear();
    for (Node* n : {rebirthWindow, etcCanvas})
        if (n) n->SetActive(false);
    Load();
}

}  // namespace idlefront
