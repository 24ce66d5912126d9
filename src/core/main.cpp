#include "core/main.h"

#include <cmath>
#include <exception>
#include <limits>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "common/spend.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "production/barracks.h"
#include "production/moving_area.h"
#include "production/soldier_and_weapon.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {

void Main::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
    display = Display();
}

void Main::Start() { LangInit(); }

void Main::LangInit() {
    if (mngLang) {
        for (Text* t : {powerDisplay, goldDisplay, medalDisplay, diamondDisplay, autoGoldDisplay})
            if (t) t->font = mngLang->fontUsed;
        s_second = mngLang->GetText(223);
        s_minute = mngLang->GetText(224);
    }
    StartDisplay();
}

void Main::StartDisplay() {
    StopDisplay();
    if (!display.Valid() || display.Done()) display = Display();
    StartRoutine(display);
    StartRoutine("DisplayAutoGold", DisplayAutoGold());
}

void Main::StopDisplay() {
    StopRoutine(display);
    StopRoutine("DisplayAutoGold");
}

void Main::RefreshResourceTexts() {
    if (!calculator) return;
    if (powerDisplay) powerDisplay->content = calculator->ChangeNumber(power);
    if (goldDisplay) goldDisplay->content = calculator->ChangeNumber(gold);
    if (medalDisplay) medalDisplay->content = calculator->ChangeNumber(medal);
    if (diamondDisplay) diamondDisplay->content = FormatN0(diamond);
}

void Main::WriteFastKeys() {
    PrefsStore* prefs = engine().prefs;
    if (!prefs) return;
    keys::timeNow.Set(*prefs, ClockSecond(timeNow));
    keys::gold.Set(*prefs, gold);
    keys::medal.Set(*prefs, medal);
    keys::diamond.Set(*prefs, diamond);
    prefs->Flush();
}

Routine Main::Display() {
    timeNow = engine().clock().Now();
    RefreshResourceTexts();
    co_await NextFrame{};
    for (;;) {
        if (movingArea && movingArea->x <= 2) movingArea->SelectSoldier();
        WriteFastKeys();
        WarCheck();
        timeNow = engine().clock().Now();
        RefreshResourceTexts();
        co_await NextFrame{};
    }
}

Routine Main::DisplayAutoGold() {
    for (;;) {
        co_await Seconds{1.0};
        gold += autoGold;
    }
}

void Main::Update() {
    Input& input = engine().input;
    if (input.BackKeyDown()) {
        if (objCloud && objCloud->IsShown()) return;  // the cloud panel owns the key; taps wait too
        BackKey();
    }
    if (!screenPressed) return;
    // Only the touches that began on the play area train; a finger on a button is a press of
    // that button, not a tap.
    for (int touch = 0; touch < screenPresses; ++touch) {
        for (Barracks* b : bar) {
            if (!b || b->count <= 0) continue;
            b->trainingPoint += 0.1f;
            if (b->trainingPoint >= b->trainingPoint_Max) b->TrainingSoldier();
        }
    }
    screenPressed = false;
    screenPresses = 0;
}

void Main::BackKey() {
    const ETCCanvas* canvas = etcCanvas ? etcCanvas->GetComponent<ETCCanvas>() : nullptr;
    const bool stackEmpty = PopupManager::_stackCount() == 0;
    Node* result = war ? war->objResult : nullptr;
    if (stackEmpty && objMapCanvas && objMapCanvas->IsShown() && result && result->IsShown()) {
        result->SetActive(false);
        return;
    }
    auto shown = [canvas](std::size_t i) {
        const Node* o = canvas ? canvas->Overlay(i) : nullptr;
        return o && o->IsShown();
    };
    if (shown(overlay::kHeldOpen1) || shown(overlay::kHeldOpen2)) {
        if (stackEmpty)
            PopupManager::_stackPush(exit);
        else
            PopupManager::_stackPop();
        return;
    }
    if (stackEmpty) {
        PopupManager::_stackPush(etcCanvas);
        PopupManager::_stackPush(exit);
    } else {
        PopupManager::_stackPop();
    }
}

void Main::DisplaySoldier() {
    power = 0.0;
    if (saw) {
        int slot = 0;
        try {
            for (; slot < kPopulationSlots; ++slot) {
                const auto i = static_cast<std::size_t>(slot);
                power += static_cast<double>(saw->soldierPop[i]) * static_cast<double>(saw->soldierPow[i]);
                if (saw->soldierPopText[i] && calculator)
                    saw->soldierPopText[i]->content = calculator->ChangeNumber(saw->soldierPop[i]);
            }
        } catch (const std::exception& e) {
            engine().Log("Load Error 17 DisplaySoldier : " + std::to_string(slot) + ", " + e.what());
        }
    }
    if (powerDisplay && calculator) powerDisplay->content = calculator->ChangeNumber(power);
}

void Main::AutoGoldCalculator_Base() {
    const int t = continentAchieve <= 6 ? continentAchieve * 16 - 1 : continentAchieve * 16 - 9;
    autoGold_Base = 0.0;
    if (!map) return;
    for (std::size_t a = 0; a < map->region.size(); ++a) {
        const Region& r = map->region[a];
        if (r.independence) autoGold_Base += r.economy;
        for (std::size_t k = 0; k < kInfrastructurePerRegion; ++k) {
            const std::size_t flag = a * kInfrastructurePerRegion + k;
            if (flag < map->infrastructure.size() && map->infrastructure[flag])
                autoGold_Base += r.economy * static_cast<double>(k + 1) * 0.1;
        }
        // Completed continents pay five times: everything up to the last region of the
        // last completed one.
        if (static_cast<int>(a) == t) autoGold_Base *= 5.0;
    }
}

void Main::AutoGoldCalculator_SystemHero() {
    double product = autoGold_Base;
    for (std::size_t i = 0; i < 5; ++i) product *= i < systemEconomy.size() ? systemEconomy[i] : 1.0f;
    autoGold = heroSkillEffect * (heroEconomy * product);
    if (autoGoldDisplay && calculator) autoGoldDisplay->content = calculator->ChangeNumber(autoGold) + "/" + s_second;
}

void Main::LeftTime() {
    if (!war) return;
    leftTime = war->LeftSeconds(timeNow);
    if (leftTimeText)
        leftTimeText->content = leftTime > 60 ? std::to_string(leftTime / 60) + s_minute : std::to_string(leftTime) + s_second;
    if (warProgressBar) warProgressBar->SetValue(static_cast<float>(war->Progress(timeNow)));
}

void Main::WarCheck() {
    if (!war || !war->Running()) return;
    LeftTime();
    if (war->TimeUp(timeNow)) war->Survive();
}

bool Main::SpendGold(double price) {
    if (!SpendIfEnough(gold, price)) return false;
    if (PrefsStore* prefs = engine().prefs) keys::gold.Set(*prefs, gold);
    return true;
}

bool Main::SpendMedal(double price) {
    if (!SpendIfEnough(medal, price)) return false;
    if (PrefsStore* prefs = engine().prefs) keys::medal.Set(*prefs, medal);
    return true;
}

bool Main::SpendDiamond(int price) {
    if (!SpendIfEnough(diamond, price)) return false;
    if (PrefsStore* prefs = engine().prefs) keys::diamond.Set(*prefs, diamond);
    return true;
}

void Main::ShowEffect(Node* obj, Text* txt, const std::string& text) {
    if (!obj) return;
    // Hiding and showing again restarts the float even while a previous gain is showing.
    obj->SetActive(false);
    if (txt) txt->content = text;
    obj->SetActive(true);
}

void Main::EffectShowPow(const std::string& text) { ShowEffect(objEffectPow, txtEffectPow, text); }
void Main::EffectShowGold(const std::string& text) { ShowEffect(objEffectGold, txtEffectGold, text); }
void Main::EffectShowDia(const std::string& text) { ShowEffect(objEffectDia, txtEffectDia, text); }

void Main::Quit() { engine().Quit(); }

void Main::LoadResources(const PrefsStore& prefs, int& marker) {
    diamond = keys::diamond.Get(prefs);
    ++marker;
    const std::string medalText = keys::medal.Text(prefs);
    const std::string goldText = keys::gold.Text(prefs);
    // A text that does not parse reads as the largest finite double: a damaged save must never
    // take the player's money away.
    medal = keys::medal.Get(prefs);
    if (medal == std::numeric_limits<double>::max()) marker = 100;
    ++marker;
    gold = keys::gold.Get(prefs);
    if (gold == std::numeric_limits<double>::max()) marker = 300;
    ++marker;
    if (medal == 0.0 && gold == 0.0 && autoGold != 0.0) engine().Log("Gold&medal_Error:" + medalText + "," + goldText);
}

}  // namespace idlefront
