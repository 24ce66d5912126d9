#include "progression/story.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/save_keys.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

constexpr int kTextFirstBubble = 15;
constexpr int kTextFirstEpisode = 564;
constexpr int kFirstSeasonEndRegion = 103;
constexpr int kLastRegion = 215;
constexpr const char* kRoutine[2] = {"Ending0", "Ending1"};

}  // namespace

void Story::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void Story::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    warSettled_ = events->warSettled.Connect(
        [this](const WarSettled& w) {
            if (!w.victory) return;
            if (w.region == kFirstSeasonEndRegion) {
                // The North Pole can fall before the sixth continent's step is claimed, which is
                // what brings its bubble: the season ends all the same, or its ending never shows.
                if (storyCount < 6) SetCount(6);
                Story6();
            }
            else if (w.region == kLastRegion)
                CallSeason2Story(13);
        },
        listen::kStory);
    continentClaimable_ = events->continentClaimable.Connect(
        [this](int continent) {
            // An opening closed by a quit before its last bubble never reached 4: the continent's
            // bubble comes all the same, or it would be lost for good.
            if (storyCount <= 4)
                Story4();
            else if (continent == 5 && storyCount <= 5)
                Story5();
        },
        listen::kStory);
    continentShown_ = events->continentShown.Connect(
        [this](int continent) {
            if (continent >= 7) CallSeason2Story(continent);
        },
        listen::kStory);
}

void Story::LangInit() {
    // A bubble on screen follows the language too: it is one text, not a sentence half read.
    if (bubble >= 0 && bubbleText && mngLang) {
        bubbleText->content = mngLang->GetText(kTextFirstBubble + bubble);
        bubbleText->font = mngLang->fontUsed;
    }
}

// Taking the larger value lets callers name their own step without checking: EndIntro asks for 4,
// which lifts a count of 1 when the intro is skipped early and changes nothing after bubble 3.
void Story::SetCount(int value) {
    storyCount = std::max(storyCount, value);
    if (PrefsStore* p = engine().prefs) keys::storyCount.Set(*p, storyCount);
}

void Story::LoadStory(const PrefsStore& prefs, int& marker) {
    marker = 0;
    storyCount = std::max(0, keys::storyCount.Get(prefs));
}

void Story::ShowBubble(int b) {
    bubble = b;
    // The words first: the bubble takes their size the moment it shows.
    LangInit();
    if (story_obj) story_obj->SetActive(true);
    if (speechBubble) speechBubble->SetActive(true);
}

// The story layer also holds the endings and the episode, so it stays on while one is open.
// Callers closing such a panel clear its flag first, or the layer would remain.
void Story::CloseBubble() {
    bubble = -1;
    if (speechBubble) speechBubble->SetActive(false);
    const bool busy = endingOpen_[0] || endingOpen_[1] || episodeOpen_;
    if (story_obj && !busy) story_obj->SetActive(false);
}

void Story::Story0() {
    // The story starts with the production tab in front, where the first barracks is.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        Toggle* t = tabs[i];
        // Tabs already in the right state are passed over, so the change callback runs just for
        // those that really switch.
        if (!t || t->isOn == (i == 0)) continue;
        t->isOn = i == 0;
        if (t->onValueChanged) t->onValueChanged(t->isOn);
    }
    for (ScrollView* list : lists)
        if (list) list->offset = 0.0f;
    ShowBubble(0);
    SetCount(1);
}

void Story::Story1() {
    ShowBubble(1);
    SetCount(2);
}

void Story::Story2() {
    ShowBubble(2);
    SetCount(3);
}

void Story::Story3() {
    ShowBubble(3);
    SetCount(4);
}

void Story::Story4() {
    ShowBubble(4);
    SetCount(5);
}

void Story::Story5() {
    ShowBubble(5);
    SetCount(6);
}

void Story::EndIntro() {
    SetCount(4);
    CloseBubble();
    engine().Log("EventTutorialBegin");
    if (events) events->introEnded.Publish();
}

void Story::Next() {
    switch (bubble) {
        case 0: Story1(); break;
        case 1: Story2(); break;
        case 2: Story3(); break;
        case 3: EndIntro(); break;
        case 7: Story8(); break;
        case 8: Story9(); break;
        default: CloseBubble(); break;
    }
}

void Story::Skip() {
    if (bubble >= 0 && bubble <= 3)
        EndIntro();
    else if (bubble == 7 || bubble == 8)
        Story10();
    else
        CloseBubble();
}

// Without a panel this returns before the flag is set, as an open flag would keep the layer on.
// The continue button stays hidden until the roll ends, which SkipStory6 and SkipStory9 rely on.
void Story::StartEnding(int e) {
    const auto i = static_cast<std::size_t>(e);
    if (!ending[i]) return;
    endingOpen_[i] = true;
    if (story_obj) story_obj->SetActive(true);
    if (endingButton[i]) endingButton[i]->SetActive(false);
    if (endingRoll[i]) endingRoll[i]->rect.pos.y = kRollFrom;
    PopupManager::_stackPush(ending[i]);
    StopRoutine(kRoutine[i]);
    StartRoutine(kRoutine[i], Roll(e));
}

Routine Story::Roll(int e) {
    const auto i = static_cast<std::size_t>(e);
    constexpr double kStep = 1.0 / 30.0;
    // Time is counted in steps of a thirtieth of a second, not measured. The position runs
    // linearly from -1400 to 0: at t = 2.5 it is -1400 * 0.75 = -1050. The loop stops short of the
    // end, so the rest position is set after it.
    for (double t = 0.0; t < kRollSeconds; t += kStep) {
        if (endingRoll[i]) endingRoll[i]->rect.pos.y = kRollFrom * static_cast<float>(1.0 - t / kRollSeconds);
        co_await Seconds{kStep};
    }
    if (endingRoll[i]) endingRoll[i]->rect.pos.y = 0.0f;
    if (endingButton[i]) endingButton[i]->SetActive(true);
}

void Story::SkipEnding(int e) {
    const auto i = static_cast<std::size_t>(e);
    StopRoutine(kRoutine[i]);
    if (endingRoll[i]) endingRoll[i]->rect.pos.y = 0.0f;
    if (endingButton[i]) endingButton[i]->SetActive(true);
}

// The flag falls before the panel is hidden, so Update does not take this for a close from
// outside. Story10 calls this for both endings, whether or not they are open.
void Story::CloseEnding(int e) {
    const auto i = static_cast<std::size_t>(e);
    StopRoutine(kRoutine[i]);
    endingOpen_[i] = false;
    if (endingButton[i]) endingButton[i]->SetActive(false);
    if (ending[i] && PopupManager::_checkTopStack(ending[i]))
        PopupManager::_stackPop();
    else if (ending[i])
        ending[i]->SetActive(false);
}

void Story::Story6() {
    if (storyCount != 6) return;
    SetCount(7);
    CloseBubble();
    StartEnding(0);
}

// The first call during the roll jumps to its end and shows the button; with the button showing,
// the next call moves on.
void Story::SkipStory6() {
    if (endingButton[0] && endingButton[0]->ActiveSelf())
        Story7();
    else
        SkipEnding(0);
}

// From here to Story10 the count is left alone: it stays at the 7 set by Story6, which is what the
// first episode waits for.
void Story::Story7() {
    CloseEnding(0);
    ShowBubble(7);
}

void Story::Story8() { ShowBubble(8); }

void Story::Story9() {
    CloseBubble();
    StartEnding(1);
}

void Story::SkipStory9() {
    if (endingButton[1] && endingButton[1]->ActiveSelf())
        Story10();
    else
        SkipEnding(1);
}

void Story::Story10() {
    CloseEnding(0);
    CloseEnding(1);
    CloseBubble();
}

// Episodes open strictly in order. Counts 7, 8 and 9 need n equal to the count and give episodes 0
// to 2; count 10 needs n = 12 and count 11 needs n = 13, for episodes 3 and 4. With a count of 7,
// n = 8 does nothing.
void Story::CallSeason2Story(int n) {
    int episode = -1;
    if (n == storyCount && n >= 7 && n <= 9)
        episode = n - 7;
    else if (n == 12 && storyCount == 10)
        episode = 3;
    else if (n == 13 && storyCount == 11)
        episode = 4;
    // Leaving here keeps the count as it was, so an episode that could not be shown can still be
    // called later.
    if (episode < 0 || !season2Story || !mngLang) return;
    const int id = kTextFirstEpisode + episode;
    if (Season2StoryText) {
        Season2StoryText->content = mngLang->GetText(id);
        // The episodes read in the rounder face where it has the letters (Korean and English).
        const bool nanum = mngLang->e_country == E_Country::한국어 || mngLang->e_country == E_Country::영어;
        Season2StoryText->font = nanum && mngLang->fontNanum ? mngLang->fontNanum : mngLang->fontUsed;
        Season2StoryText->bold = mngLang->IsArial();
        if (const int size = mngLang->GetFontSize(id); size > 0) Season2StoryText->fontSize = Season2StoryText->bestFitMax = size;
    }
    if (imgCutscene) imgCutscene->picture = fmt::format("episode_{}", episode);
    episodeOpen_ = true;
    if (story_obj) story_obj->SetActive(true);
    if (!PopupManager::_checkStack(season2Story)) PopupManager::_stackPush(season2Story);
    // The step is stored on opening, not on closing, so however the episode is closed it does not
    // come again.
    SetCount(storyCount + 1);
}

void Story::Season2StoryClose() {
    episodeOpen_ = false;
    if (season2Story && PopupManager::_checkTopStack(season2Story))
        PopupManager::_stackPop();
    else if (season2Story)
        season2Story->SetActive(false);
    CloseBubble();
}

void Story::Update() {
    // A popup opened over the game (a region, the achievements, the quit question, a war's
    // result) is read on its own: the bubble waits under it and comes back when it closes.
    if (speechBubble && bubble >= 0) {
        // Between the two endings the story holds the stage: the won war's result waits instead.
        const bool between = bubble == 7 || bubble == 8;
        const bool popup = PopupManager::_stackCount() > 0 || (!between && objResult && objResult->IsShown());
        if (speechBubble->ActiveSelf() == popup) speechBubble->SetActive(!popup);
    }
    if (speechBubble && speechBubble->ActiveSelf()) {
        const bool low = mapCanvas && mapCanvas->IsShown();
        speechBubble->rect.anchorMin = speechBubble->rect.anchorMax = speechBubble->rect.pivot = {0.5f, low ? 0.0f : 1.0f};
        speechBubble->rect.pos.y = low ? kBubbleLow : kBubbleHigh;
    }
    // The back key closes the top popup: an ending or an episode closed that way is skipped
    // whole, as its own Skip would: after the first ending the adjutant still speaks (bubbles 7
    // and 8 lead to the second ending), after the second the layer goes.
    for (int e = 0; e < 2; ++e) {
        const auto i = static_cast<std::size_t>(e);
        if (endingOpen_[i] && ending[i] && !ending[i]->ActiveSelf()) {
            endingOpen_[i] = false;
            StopRoutine(kRoutine[i]);
            if (e == 0) ShowBubble(7);
            if (e == 1) CloseBubble();
        }
    }
    if (episodeOpen_ && season2Story && !season2Story->ActiveSelf()) Season2StoryClose();
}

}  // namespace idlefront
