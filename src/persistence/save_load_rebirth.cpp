#include "persistence/save_load_rebirth.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <variant>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "persistence/cloud_record.h"
#include "persistence/layout_migration.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};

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
    if (!mngLang) return;
    if (canvasETC && canvasETC->txtError && canvasETC->txtError->text)
        canvasETC->txtError->text->font = mngLang->fontUsed;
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
        // What a new game holds takes effect in every owner (the story opens, the upgrades'
        // factors of level 0 hold, the achievements start) before the first save is written.
        owners.Reset(Fresh::NewGame);
        Save();
    }
    keys::FirstGame.Set(p, 1);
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

void SaveLoadRebirth::LoadKeySet(const std::map<std::string, PrefsStore::Value, std::less<>>& keySet) {
    PrefsStore& p = prefs();
    std::vector<std::string> gone;
    for (const auto& [name, value] : p.Entries())
        if (!keySet.contains(name)) gone.push_back(name);
    for (const std::string& name : gone) p.DeleteKey(name);
    for (const auto& [name, value] : keySet)
        std::visit(Overloaded{[&p, &name](std::int32_t v) { p.SetInt(name, v); },
                              [&p, &name](float v) { p.SetFloat(name, v); },
                              [&p, &name](const std::string& v) { p.SetString(name, v); }},
                   value);
    owners.Reset(Fresh::Replaced);
    PopupManager::_stackClear();
    for (Node* n : {rebirthWindow, loginReward, etcCanvas})
        if (n) n->SetActive(false);
    firstGame = 1;
    rebirth = false;
    // The key set comes in as at a start: its absence is caught up once more.
    isFirst = false;
    Load();
}

std::string SaveLoadRebirth::CloudSave() const {
    CloudRecord record = owners.WriteRecord(prefs());
    for (RecordValue& v : record)
        if (v.entry.info->fromMemory)
            if (const std::optional<double> held = sources.Get(*v.entry.info, v.entry.index)) v.value = *held;
    return cloud_record::Write(record);
}

void SaveLoadRebirth::RepairStoredValues() {
    // A level past its balance table is repaired with the rest: the tables set the tops.
    const std::vector<keys::Fix> fixes = keys::Check(prefs(), owners.Tops());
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
    const LoadStepRun& step = loadSteps[static_cast<std::size_t>(nStep)];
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

LoadPass SaveLoadRebirth::Pass(LoadStep step) {
    return {.step = step, .prefs = prefs(), .timeNow = timeNow, .rebirth = rebirth};
}

void SaveLoadRebirth::MakeLoadSteps() {
    // The prefix of each step's error text, in the order of the steps; the hero shop's step
    // reports without the marker.
    static constexpr std::array<std::string_view, kLoadSteps> kPrefixes = {
        "Load Error 0 : ",  "Load Error 0_1 : ", "Load Error 1 : ",  "Load Error 2 : ",  "Load Error 3 : ",
        "Load Error 4 : ",  "Load Error 5 : ",   "Load Error 6 : ",  "Load Error 7 : ",  "Load Error 8 : ",
        "Load Error 9 : ",  "Load Error 10 : ",  "Load Error 11 : ", "Load Error 12 : ", "Load Error 13 : ",
        "Load Error 14 : ", "Load Error 15 : ",  "Load Error 16 : ", "Load Error 17 : ", "Load Error 18 : "};
    loadSteps.clear();
    for (int i = 0; i < kLoadSteps; ++i) {
        const auto step = static_cast<LoadStep>(i);
        loadSteps.push_back({kPrefixes[static_cast<std::size_t>(i)], step != LoadStep::HeroInfo,
                             [this, step](int& marker) { owners.Load(step, Pass(step), marker); }});
    }
}

std::vector<Rank> SaveLoadRebirth::LoadRanks() const {
    return {{LoadStep::Clock},
            {LoadStep::Stage, 0},
            {LoadStep::AdditionalFactories, 1},
            {LoadStep::Production, 2},
            {LoadStep::Finish, 0}};
}

void SaveLoadRebirth::Load(const LoadPass& pass, int&) {
    switch (pass.step) {
        case LoadStep::Clock:
            time = keys::timeNow.Get(pass.prefs);
            timeNow = engine().clock().Now();
            break;
        case LoadStep::Stage: rebirth = false; break;
        // The absence is caught up once the additional factories are back: they set the pace
        // of the automatic production it pays.
        case LoadStep::AdditionalFactories:
            if (!isFirst) UsualLogin();
            break;
        case LoadStep::Production: keys::timeNow.Set(pass.prefs, ClockSecond(timeNow)); break;
        case LoadStep::Finish: keys::season2.Set(pass.prefs, 1); break;
        default: break;
    }
}

std::vector<keys::Entry> SaveLoadRebirth::SavedKeys() const {
    return {{&keys::FirstGame.info, -1}, {&keys::season2.info, -1}};
}

}  // namespace idlefront
