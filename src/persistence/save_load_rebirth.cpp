#include "persistence/save_load_rebirth.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "common/game_events.h"
#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/hero_item.h"
#include "heroes/hero_store.h"
#include "persistence/layout_migration.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "production/soldier_and_weapon.h"
#include "progression/achieve.h"
#include "progression/story.h"
#include "services/option.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "upgrades/build.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/new_icon_handle.h"
#include "upgrades/premium_item.h"
#include "upgrades/system_upgrade.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {

namespace {

constexpr int kTextAuto = 575;

}  // namespace

PrefsStore& SaveLoadRebirth::prefs() const {
    if (!engine().prefs) throw std::logic_error("no save is open");
    return *engine().prefs;
}

void SaveLoadRebirth::Created() {
    isFirst = false;
    // The game is watched while it runs: the screen stays on.
    engine().device.KeepScreenAwake(true);
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
    MakeLoadSteps();
}

void SaveLoadRebirth::Start() {
    LangInit();
    FirstCheck();
}

void SaveLoadRebirth::LangInit() {
    if (option) option->ShowLanguageEntries();
    if (!mngLang) return;
    if (canvasETC && canvasETC->txtError && canvasETC->txtError->text)
        canvasETC->txtError->text->font = mngLang->fontUsed;
    for (Factory* f : factory)
        if (f && f->txtAuto) {
            f->txtAuto->font = mngLang->fontUsed;
            f->txtAuto->content = mngLang->GetText(kTextAuto);
        }
}

namespace {

constexpr int kTextValuesReplaced = 632;
constexpr int kTextNoGameKept = 633;

// Whether the save holds a game in progress: any key of the game that is not what a new game
// holds. The start-up flags, the clock and the options say nothing about progress.
bool HoldsAGame(const PrefsStore& p) {
    const auto tellsProgress = [](const keys::Info& info) {
        return &info != &keys::FirstGame.info && &info != &keys::season2.info && &info != &keys::timeNow.info &&
               info.cloud != keys::Cloud::Left;
    };
    for (const keys::Entry& e : keys::SaveOrder()) {
        const keys::Info& info = *e.info;
        if (!tellsProgress(info) || !p.HasKey(info.Name(e.index < 0 ? 0 : e.index))) continue;
        if (keys::ReadNumber(p, info, e.index) != info.fresh) return true;
    }
    // A row the store could not read counts with what it stands for (a level kept as a text).
    for (const keys::Fix& f : keys::Check(p))
        if (p.Skipped().contains(f.entry.info->Name(f.entry.index < 0 ? 0 : f.entry.index)) &&
            tellsProgress(*f.entry.info) && f.value != f.entry.info->fresh)
            return true;
    return false;
}

}  // namespace

void SaveLoadRebirth::FirstCheck() {
    PrefsStore& p = prefs();
    firstGame = keys::FirstGame.Get(p);
    if (firstGame != 1 && HoldsAGame(p)) {
        // A damaged flag must never start a new game over a played one.
        const PrefsStore::Value* flag = p.Find(keys::FirstGame.info.name);
        Enqueue("Load: \"FirstGame\" = " + (flag ? PrefsStore::ToText(*flag) : std::string("(missing)")) +
                " but the save holds a game in progress; the game is loaded");
        firstGame = 1;
    }
    if (firstGame == 1) {
        Load();
    } else {
        if (!p.Entries().empty() || !p.Skipped().empty()) KeepAsideForNewGame();
        isFirst = true;
        keys::season2.Set(p, 1);
        // The upgrades' effects hold from the first moment, whether or not their tab has been
        // opened yet: a war upgrade at level 0 is a factor of 1 for the battle.
        for (ItemUpgrade* u : itemUpgrade)
            if (u) u->UpdateEffect();
        for (ItemUpgradeBarracks* u : iub)
            if (u) u->UpdateItemEffect();
        for (SystemUpgrade* u : systemUpgrade)
            if (u) u->UpdateItemEffect();
        if (story) story->Story0();
        // The heroes' prices and factors of level 0, before the first card is shown.
        if (heroStore) heroStore->UpdateHeroInfo();
        Save();
        if (achieve) achieve->StartAchieve();
    }
    keys::FirstGame.Set(p, 1);
    if (nih) nih->StartNewIcon();
    if (nih2) nih2->StartNewIcon();
}

void SaveLoadRebirth::KeepAsideForNewGame() {
    std::string why;
    const std::optional<std::filesystem::path> copy = prefs().KeepCopy("replaced", why);
    if (!copy) return;  // the store said why; with nothing of a game in it, the new game goes on
    prefs().DeleteAll();
    Enqueue("The save held no game in progress; a copy was kept at " + copy->string() + " and a new game started");
    TellCopyKept(kTextNoGameKept, *copy);
}

void SaveLoadRebirth::TellCopyKept(int textId, const std::filesystem::path& copy) {
    if (!canvasETC || !canvasETC->objError || !canvasETC->txtError || !canvasETC->txtError->text || !mngLang) return;
    // The folder and the file each on a line of their own: a path has no space to wrap at.
    const std::string where = (copy.parent_path() / "").string() + "\n" + copy.filename().string();
    canvasETC->txtError->text->content = mngLang->GetText(textId, {where});
    canvasETC->txtError->text->font = mngLang->fontUsed;
    canvasETC->OpenEtc(canvasETC->objError);
}

void SaveLoadRebirth::Save() { keys::WriteNewGame(prefs(), sources); }

void SaveLoadRebirth::Load() {
    isLoading.fill(false);
    nLoadCount = 0;
    lastError_.clear();
    // The older layout is migrated whole before any step reads it, so retrying a step can
    // never convert a value twice.
    if (IsOlderLayout(prefs())) {
        try {
            MigrateOlderLayout(prefs());
        } catch (const std::exception& e) {
            Enqueue(std::string("Load Error migration : ") + e.what());
        }
    }
    RepairStoredValues();
    LoadStart();
}

void SaveLoadRebirth::RepairStoredValues() {
    // A level past its balance table is repaired with the rest: the tables set the tops.
    keys::Limits tops;
    const auto top = [&tops](const keys::IntKeys& key, const ShopItem* item) {
        if (item) tops.Most(key.info, item->itemNumber, item->maxCount);
    };
    for (const BarrackItem* b : barrackItem) top(keys::barrackItemCount, b);
    for (const ItemUpgradeBarracks* u : iub) top(keys::iubCount, u);
    for (const ItemUpgrade* u : itemUpgrade) top(keys::itemUpgradeCount, u);
    for (const SystemUpgrade* u : systemUpgrade) top(keys::systemUpgradeCount, u);
    for (const FactoryAdd* a : factoryAdd) top(keys::FactoryAddCount, a);
    const std::vector<keys::Fix> fixes = keys::Check(prefs(), tops);
    if (fixes.empty()) return;
    for (const keys::Fix& f : fixes) Enqueue(f.Line());
    // The save as it was goes aside once, before anything is written over it.
    std::string why;
    if (const std::optional<std::filesystem::path> copy = prefs().KeepCopy("repaired", why)) {
        Enqueue("Load: the save as it was is kept at " + copy->string());
        TellCopyKept(kTextValuesReplaced, *copy);
    }
    keys::Apply(prefs(), fixes);
}

void SaveLoadRebirth::LoadStart() {
    nErrIdx = 0;
    StopRoutine("DataLoad");
    StopRoutine("DataLoad1");
    StartRoutine("DataLoad", DataLoadRoutine());
}

Routine SaveLoadRebirth::DataLoadRoutine() {
    for (;;) {
        if (Loaded()) {
            if (nLoadCount > 0 && !isFirst) UsualLogin();
            co_return;
        }
        // Every step still to do runs, in order; a step that failed is tried again on the next
        // frame (its components may not have been ready), never from inside its own report.
        for (int step = 0; step < kLoadSteps; ++step)
            if (!isLoading[static_cast<std::size_t>(step)]) DataLoad(step);
        co_await NextFrame{};
    }
}

void SaveLoadRebirth::DataLoad(int nStep) {
    if (nStep < 0 || nStep >= static_cast<int>(loadSteps.size())) return;
    const LoadStep& step = loadSteps[static_cast<std::size_t>(nStep)];
    nErrIdx = 0;
    try {
        if (step.run) step.run(nErrIdx);
        isLoading[static_cast<std::size_t>(nStep)] = true;
    } catch (const std::exception& e) {
        ErrLog(std::string(step.prefix) + (step.marked ? std::to_string(nErrIdx) + ", " : std::string()) + e.what());
    } catch (...) {
        ErrLog(std::string(step.prefix) + (step.marked ? std::to_string(nErrIdx) + ", " : std::string()) +
               "unknown failure");
    }
}

bool SaveLoadRebirth::Loaded() const {
    return std::all_of(isLoading.begin(), isLoading.end(), [](bool done) { return done; });
}

void SaveLoadRebirth::ErrLog(const std::string& text) {
    nLoadCount += 1;
    // A step that fails on every retry is reported once, not once a frame.
    if (text == lastError_) return;
    lastError_ = text;
    if (canvasETC && canvasETC->txtError && canvasETC->txtError->text) canvasETC->txtError->text->content = text;
    if (canvasETC && canvasETC->objError && !PopupManager::_checkStack(canvasETC->objError)) {
        PopupManager::_stackPush(etcCanvas);
        PopupManager::_stackPush(canvasETC->objError);
    }
    engine().device.SetClipboard(text);
    Enqueue(text);
}

void SaveLoadRebirth::Enqueue(const std::string& text) { engine().Log(text); }

const std::deque<std::string>& SaveLoadRebirth::queueLog() const { return engine().log().Lines(); }

void SaveLoadRebirth::ClickStory1() { Enqueue("EventTutorialBegin"); }

void SaveLoadRebirth::ValidateShopCodes(PrefsStore& p, int& marker) const {
    for (int i = 0; i < keys::heroItemCode.info.count; ++i) {
        marker = 100 + i;
        if (!IsHeroCode(keys::heroItemCode.Get(p, i))) keys::heroItemCode.Set(p, i, -1);
    }
}

void SaveLoadRebirth::ValidateEquipmentCodes(PrefsStore& p, int& marker) const {
    for (int s = 0; s < keys::equipHeroCode.info.count; ++s) {
        marker = 100 + s;
        if (!IsHeroCode(keys::equipHeroCode.Get(p, s))) keys::equipHeroCode.Set(p, s, -1);
    }
}

void SaveLoadRebirth::MakeLoadSteps() {
    loadSteps = {
        {"Load Error 0 : ", true,
         [this](int&) {
             time = keys::timeNow.Get(prefs());
             timeNow = engine().clock().Now();
         }},
        {"Load Error 0_1 : ", true,
         [this](int& marker) {
             if (story) story->LoadStory(prefs(), marker);
             if (main) main->LoadResources(prefs(), marker);
         }},
        {"Load Error 1 : ", true,
         [this](int& marker) {
             if (map) map->LoadIndependence(prefs(), marker);
         }},
        {"Load Error 2 : ", true,
         [this](int& marker) {
             if (achieve) achieve->LoadCounters(prefs(), marker);
         }},
        {"Load Error 3 : ", true,
         [this](int& marker) {
             if (heroStore) heroStore->LoadLevels(prefs(), marker);
         }},
        {"Load Error 4 : ", false,
         [this](int&) {
             if (heroStore) heroStore->UpdateHeroInfo();
         }},
        {"Load Error 5 : ", true,
         [this](int& marker) {
             for (std::size_t i = 0; i < 3; ++i) {
                 if (FactoryItem* f = factoryItem[i]) f->LoadLevel(prefs(), marker);
                 if (BarrackItem* b = barrackItem[i]) b->LoadLevel(prefs(), marker);
             }
             ValidateShopCodes(prefs(), marker);
             for (HeroItem* card : heroItem)
                 if (card) card->LoadCard(prefs(), marker);
         }},
        {"Load Error 6 : ", true,
         [this](int& marker) {
             ValidateEquipmentCodes(prefs(), marker);
             if (heroStore) heroStore->LoadEquipment(prefs(), marker, rebirth);
         }},
        {"Load Error 7 : ", true,
         [this](int& marker) {
             for (ItemUpgrade* u : itemUpgrade)
                 if (u) u->LoadLevel(prefs(), marker);
         }},
        {"Load Error 8 : ", true,
         [this](int& marker) {
             for (ItemUpgradeBarracks* u : iub)
                 if (u) u->LoadLevel(prefs(), marker);
             for (SystemUpgrade* u : systemUpgrade)
                 if (u) u->LoadLevel(prefs(), marker);
             if (saw) saw->LoadPopulation(prefs(), marker);
             if (war) war->LoadPopBefore(prefs(), marker);
             if (map) {
                 map->LoadIndependence(prefs(), marker);
                 map->LoadInfrastructure(prefs(), marker);
                 // The map was drawn before the conquests came back: draw it again.
                 map->SelectContinent();
             }
         }},
        {"Load Error 9 : ", true,
         [this](int&) {
             if (!main) return;
             main->AutoGoldCalculator_Base();
             main->AutoGoldCalculator_SystemHero();
             if (build) build->AddInfrastructure();
         }},
        {"Load Error 10 : ", true,
         [this](int&) {
             if (war) war->LoadStartAndFlag(prefs(), timeNow);
             if (heroStore) heroStore->LoadRenewal(prefs(), timeNow);
         }},
        {"Load Error 11 : ", true,
         [this](int& marker) {
             // The badges look at the levels just loaded: a rebirth has set them all back.
             if (nih) nih->CheckMinCost();
             if (nih2) nih2->CheckMinCost();
             // The buffs keep running through a rebirth: restoring them would count their
             // units again from the save.
             if (rebirth) return;
             for (PremiumItem* p : premium)
                 if (p) p->LoadBuff(prefs(), marker);
         }},
        {"Load Error 12 : ", true,
         [this](int& marker) {
             if (option) option->LoadOptions(prefs(), marker);
         }},
        {"Load Error 13 : ", true, [](int&) {}},
        {"Load Error 14 : ", true,
         [this](int&) {
             if (war) war->LoadWarInProgress(prefs());
             if (heroStore && war) heroStore->LockSlots(war->Running());
         }},
        {"Load Error 15 : ", true,
         [this](int&) {
             rebirth = false;
             if (main) main->LoadStage(prefs(), timeNow);
         }},
        {"Load Error 16 : ", true,
         [this](int& marker) {
             for (FactoryAdd* f : factoryAdd)
                 if (f) f->LoadCount(prefs(), marker);
             if (!isFirst) UsualLogin();
         }},
        {"Load Error 17 : ", true,
         [this](int& marker) {
             if (main && main->space > 0)
                 for (int i = 0; i < 3; ++i) {
                     marker = i;
                     if (Factory* f = factory[static_cast<std::size_t>(i)]) f->StartTrainingSpaceWeapon();
                 }
             if (saw) saw->DisplaySoldier();
             keys::timeNow.Set(prefs(), ClockSecond(timeNow));
         }},
        {"Load Error 18 : ", true,
         [this](int&) {
             keys::season2.Set(prefs(), 1);
             if (achieve) {
                 achieve->StopButtonInteractable();
                 achieve->StartAchieve();
             }
         }},
    };
}

}  // namespace idlefront
