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
#include "production/factory.h"
#include "production/moving_area.h"
#include "production/soldier_and_weapon.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {

namespace {
constexpr int kTextOffer = 40;
constexpr int kTextNotYet = 41;
constexpr int kFirstContinentRegions = 16;
}  // namespace

double SaveLoadRebirth::ConquestIncome() const {
    if (!map) return 0.0;
    double s = 0.0;
    for (std::size_t r = 0; r < map->region.size(); ++r) {
        const Region& region = map->region[r];
        if (region.independence) s += region.economy;
        for (std::size_t k = 0; k < kInfrastructurePerRegion; ++k)
            if (map->infrastructure[r * kInfrastructurePerRegion + k]) s += region.economy * static_cast<double>(k + 1) * 0.1;
    }
    return s;
}

double SaveLoadRebirth::MedalsFor(double income) { return std::pow(income / 116000.0, 0.65) * 100.0; }

void SaveLoadRebirth::RebirthCheck() {
    rebirth = true;
    int open = 0;
    for (int r = 0; r < kFirstContinentRegions && map; ++r) open += map->region[static_cast<std::size_t>(r)].independence ? 0 : 1;
    if (open == 0) {
        rebirthMedal = MedalsFor(ConquestIncome());
        if (rebirthText && mngLang) {
            rebirthText->content = mngLang->GetText(kTextOffer);
            if (const int size = mngLang->GetFontSize(kTextOffer); size >= 1) rebirthText->fontSize = rebirthText->bestFitMax = size;
        }
        if (rebirthMedalText) rebirthMedalText->content = FormatN0(std::trunc(rebirthMedal));
        if (yesOrNo) yesOrNo->SetActive(true);
        if (close) close->SetActive(false);
    } else {
        if (rebirthText && mngLang) rebirthText->content = mngLang->GetText(kTextNotYet);
        if (rebirthMedalText) rebirthMedalText->content = "0";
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
    PrefsStore& p = prefs();
    main->medal += rebirthMedal;
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        keys::barrackItemCount.Set(p, i, 0);
        keys::heroItemCode.Set(p, i, keys::heroItemCode.Get(p, i));
        keys::factoryItemCount.Set(p, i, 0);
        keys::factoryItemLevel.Set(p, i, factoryItem[at] ? factoryItem[at]->factoryLevel : keys::factoryItemLevel.Get(p, i));
        keys::factoryWaiting.Set(p, i, 0);
        keys::factoryStartTrainingTime.Set(p, i, 0);
        if (Factory* f = factory[at]) {
            f->ImageSetActiveFalse();
            if (f->trainingProgressBar) f->trainingProgressBar->SetValue(0.0f);
            f->trainingPoint = 0.0;
            f->StopTrainingWeapon();
            if (f->trainingProgress) f->trainingProgress->SetActive(false);
            f->waiting = 0;
            f->count = 0;
        }
        // The factories are torn down in memory as well as in the save: the reload does not read
        // their build state, and a factory left standing with its keys zeroed would be lost at
        // the next start.
        if (FactoryItem* item = factoryItem[at]) {
            item->count = 0;
            item->UpdateEffect();
        }
        if (FactoryAdd* add = factoryAdd[at]) add->count = 0;
        keys::FactoryAddCount.Set(p, i, 0);
    }
    for (int i = 0; i < keys::iubCount.info.count; ++i) keys::iubCount.Set(p, i, 0);
    for (int i = 0; i < keys::itemUpgradeCount.info.count; ++i) keys::itemUpgradeCount.Set(p, i, 0);
    for (int j = 0; j <= keys::systemUpgradeCount.info.rebirthSpan.last; ++j)
        keys::systemUpgradeCount.Set(p, j, keys::systemUpgradeCount.Get(p, j));
    for (int m = 0; m < kPopulationSlots; ++m) {
        keys::soldierPop.Set(p, m, 0);
        keys::popBefore.Set(p, m, 0);
    }
    for (int r = 0; r < keys::independence.info.count; ++r) keys::independence.Set(p, r, false);
    for (int k = 0; k < keys::infrastructure.info.count; ++k) keys::infrastructure.Set(p, k, false);
    keys::achieveContinentCount.Set(p, 0);
    keys::fourthCityIndependence.Set(p, 0);
    keys::diamond.Set(p, main->diamond);
    keys::startBattleTime.Set(p, 0);
    keys::warOver.Set(p, 0);
    keys::gold.Set(p, 0.0);
    keys::medal.Set(p, main->medal);
    keys::space.Set(p, 0);
    SceneInit();
}

void SaveLoadRebirth::SceneInit() {
    if (movingArea) movingArea->DeleteSoldier();
    if (war) {
        for (Node* n : {war->duringTheWar, war->objResult, war->regionInfo, war->goSpace})
            if (n) n->SetActive(false);
        war->warOver = 0;
        war->ShowDuringTheWar();
    }
    PopupManager::_stackClear();
    for (Node* n : {rebirthWindow, etcCanvas})
        if (n) n->SetActive(false);
    if (main) main->space = 0;
    if (map) {
        map->continent = 0;
        map->SelectContinent();
    }
    Load();
}

}  // namespace idlefront
