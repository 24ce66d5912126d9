#include "progression/tutorial.h"

#include <cmath>

#include "common/game_events.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "production/soldier_and_weapon.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {

namespace {

constexpr int kTextUpper = 7;
constexpr int kTextLower = 11;
constexpr float kRingMargin = 16.0f;

bool Shown(const Node* n) { return n && n->IsShown(); }

// Its list scrolled away from it, a control is out of a finger's reach though shown.
bool InReach(const Engine& e, const Node* n) {
    return Shown(n) && e.CheckPress(*n).outcome != PressCheck::Outcome::OutOfView;
}

// Brings the lists that hold `n` back to their top, where the tutorial's rows are.
void BackToTop(Node* n) {
    if (!n) return;
    const Vec2 centre = n->WorldBox().Centre();
    for (Node* up = n->Parent(); up; up = up->Parent())
        if (up->scroll && !up->WorldBox().Contains(centre)) up->scroll->offset = 0.0f;
}

}  // namespace

void Tutorial::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
    LangInit();
    engine().pressed = [this](const Node& n) { Pressed(n); };
}

void Tutorial::LangInit() {
    if (!mngLang) return;
    for (int i = 0; i < 4; ++i) {
        tutorial1String[static_cast<std::size_t>(i)] = mngLang->GetText(kTextUpper + i);
        tutorial2String[static_cast<std::size_t>(i)] = mngLang->GetText(kTextLower + i);
    }
    if (speechText) speechText->font = mngLang->fontUsed;
}

void Tutorial::Say(const std::string& line, bool low) {
    if (speechText) speechText->content = line;
    low_ = low;
    PlaceSpeech();
}

void Tutorial::PlaceSpeech() {
    if (!speech) return;
    // Over the region popup the words go to the foot of the screen, clear of the forecast they
    // ask the player to read.
    const bool foot = Shown(regionInfo);
    const bool low = low_ || foot;
    speech->rect.anchorMin = speech->rect.anchorMax = speech->rect.pivot = {0.5f, low ? 0.0f : 1.0f};
    speech->rect.pos.y = foot ? kSpeechFoot : low ? kSpeechLow : kSpeechHigh;
}

void Tutorial::Tutorial1_1() {
    LangInit();
    step = Step::Tab;
    Say(tutorial1String[0], false);
    if (tutorialEndButton) tutorialEndButton->SetActive(false);
    if (moneyEffect) moneyEffect->SetActive(false);
    if (tutorial) tutorial->SetActive(true);
    if (main) {
        main->StartDisplay();
        main->WarCheck();
    }
}

void Tutorial::Tutorial1_2() {
    step = Step::Build;
    Say(tutorial1String[1], false);
}

void Tutorial::Tutorial1_3() {
    step = Step::Tap;
    Say(tutorial1String[2], false);
    StopRoutine("WarTabTimer");
    StartRoutine("WarTabTimer", WarTabTimer());
}

Routine Tutorial::WarTabTimer() {
    co_await Seconds{kWarTabDelay};
    if (step != Step::Tap) co_return;
    step = Step::WarTab;
    Say(tutorial1String[3], false);
}

void Tutorial::tutorial1_4() {
    StopRoutine("WarTabTimer");
    step = Step::FirstCity;
    Say(tutorial2String[0], true);
    // The recruits go through the roster like any soldier, so the forecast counts them and the
    // save keeps them even if the game closes before the war.
    if (saw) saw->Add(0, kRecruits);
}

void Tutorial::tutorial1_5() {
    step = Step::StartWar;
    Say(tutorial2String[1], true);
}

void Tutorial::tutorial1_6() {
    step = Step::FirstWar;
    StopRoutine("FirstWarTimer");
    StartRoutine("FirstWarTimer", FirstWarTimer());
}

Routine Tutorial::FirstWarTimer() {
    Say(tutorial2String[2], true);
    co_await Seconds{kFirstWarDelay};
    // The lesson is the gold a won region brings: it waits for the war to end, should the first
    // region hold out longer than usual.
    co_await WaitUntil{[this] { return !war || !war->Running(); }};
    if (step != Step::FirstWar) co_return;
    if (objResult) objResult->SetActive(false);
    // Back to the base by the tab bar's own toggles, so the tabs and the map agree on what is open.
    Toggle* mapTab = tutorialWarToggle ? tutorialWarToggle->toggle ? &*tutorialWarToggle->toggle : nullptr : nullptr;
    Toggle* firstTab = tutorial1Toggle ? tutorial1Toggle->toggle ? &*tutorial1Toggle->toggle : nullptr : nullptr;
    if (mapTab && firstTab && mapTab->isOn) {
        mapTab->isOn = false;
        if (mapTab->onValueChanged) mapTab->onValueChanged(false);
        firstTab->isOn = true;
        if (firstTab->onValueChanged) firstTab->onValueChanged(true);
    }
    step = Step::End;
    Say(tutorial2String[3], false);
    if (moneyEffect) moneyEffect->SetActive(true);
    if (tutorialEndButton) tutorialEndButton->SetActive(true);
}

void Tutorial::Tutorial1End() {
    StopRoutine("WarTabTimer");
    StopRoutine("FirstWarTimer");
    step = Step::Off;
    if (moneyEffect) moneyEffect->SetActive(false);
    if (tutorialEndButton) tutorialEndButton->SetActive(false);
    if (tutorial) tutorial->SetActive(false);
}

void Tutorial::Pressed(const Node& n) {
    switch (step) {
        case Step::Tab:
            if (&n == tutorial1Toggle) {
                BackToTop(tutorial1Button);
                Tutorial1_2();
            }
            break;
        case Step::Build:
            if (&n == tutorial1Button) Tutorial1_3();
            // The ring went back to the tab while the barracks row was scrolled away: the tab
            // brings it back.
            if (&n == tutorial1Toggle) BackToTop(tutorial1Button);
            break;
        case Step::Tap:
        case Step::WarTab:
            if (&n == tutorialWarToggle) tutorial1_4();
            break;
        case Step::FirstCity:
            // The same button on another continent is another region.
            if (&n == tutorialFirstCityButton && (!map || map->continent == 0)) tutorial1_5();
            break;
        case Step::StartWar:
            if (&n == tutorialStartWarButton && war && war->Running()) tutorial1_6();
            break;
        default: break;
    }
}

Node* Tutorial::Target() const {
    switch (step) {
        case Step::Tab: return tutorial1Toggle;
        case Step::Build: return InReach(engine(), tutorial1Button) ? tutorial1Button : tutorial1Toggle;
        case Step::WarTab: return tutorialWarToggle;
        case Step::FirstCity:
            if (Shown(regionInfo) || Shown(objResult)) return nullptr;
            return WayToTheFirstCity();
        case Step::StartWar:
            if (Shown(tutorialStartWarButton)) return tutorialStartWarButton;
            return WayToTheFirstCity();
        case Step::End: return tutorialEndButton;
        default: return nullptr;
    }
}

Node* Tutorial::WayToTheFirstCity() const {
    if (!Shown(tutorialFirstCityButton)) return tutorialWarToggle;
    if (map && map->continent != 0 && tutorialFirstContinentToggle) return tutorialFirstContinentToggle;
    return tutorialFirstCityButton;
}

void Tutorial::Listen(GameEvents& gameEvents) {
    introEnded_ = gameEvents.introEnded.Connect([this] { Tutorial1_1(); }, listen::kTutorial);
    warSettled_ = gameEvents.warSettled.Connect(
        [this](const WarSettled&) {
            if (step != Step::Off) StepAside(true);
        },
        listen::kTutorial);
}

void Tutorial::StepAside(bool aside) {
    if (speech && speech->ActiveSelf() == aside) speech->SetActive(!aside);
    if (aside && highlight) highlight->SetActive(false);
}

void Tutorial::Update() {
    if (step == Step::Off || !highlight || !tutorial || !tutorial->IsShown()) return;
    // Another popup than the region's, which the tutorial itself leads to, is read on its own, and
    // so is a war's result (the first war may be won long before the lesson moves on).
    const Node* top = PopupManager::_checkPeek();
    const bool aside = (top && top != regionInfo && top->IsShown()) || Shown(objResult);
    StepAside(aside);
    if (aside) return;
    PlaceSpeech();
    // A war started another way (the player found the button first) is the step done.
    if ((step == Step::FirstCity || step == Step::StartWar) && war && war->Running()) tutorial1_6();
    Node* target = Target();
    if (!Shown(target)) {
        highlight->SetActive(false);
        return;
    }
    pulse_ += engine().time.deltaTime;
    const float grow = 1.0f + 0.08f * static_cast<float>(std::sin(pulse_ * 6.0));
    const Box box = target->WorldBox();
    const Box layer = tutorial->WorldBox();
    highlight->rect = RectLayout::Centre({box.Centre().x - layer.Centre().x, box.Centre().y - layer.Centre().y},
                                         {(box.Width() + kRingMargin) * grow, (box.Height() + kRingMargin) * grow});
    highlight->SetActive(true);
}

}  // namespace idlefront
