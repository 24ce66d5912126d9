#pragma once
// The story: speech bubbles of the adjutant at the milestones of the war, the two rolling
// endings of the first season and the five episodes of the second. `storyCount` says how far it
// has gone; every trigger checks or advances it, so each step shows once.
//
// The bubbles sit over the top of the base and leave the game playable under them; each says
// what to press to go on (Next) and how to leave (Skip). The endings and the episodes fill the
// screen and are popups: the back key closes them as a skip would, so no step can hold the game.

#include <array>
#include <string>
#include <vector>

#include "common/game_events.h"
#include "common/persistent.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace idlefront {

class LanguageMng;
class Node;
class PrefsStore;
struct Image;
struct ScrollView;
struct Text;
struct Toggle;

class Story : public Component, public Persistent {
public:
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;
    std::array<Toggle*, 4> tabs{};  // production, war upgrades, medal upgrades, map
    std::array<ScrollView*, 4> lists{};  // their lists, back at the top when the story begins

    Node* story_obj = nullptr;  // the story layer
    Node* speechBubble = nullptr;
    Text* bubbleText = nullptr;
    Node* bubbleNext = nullptr;
    Node* mapCanvas = nullptr;  // the bubble goes low while the map is open
    Node* objResult = nullptr;  // and waits while a war's result is read
    std::array<Node*, 2> ending{};        // the rolling endings' panels
    std::array<Node*, 2> endingRoll{};    // what rolls up in them
    std::array<Node*, 2> endingButton{};  // their continue buttons
    Node* season2Story = nullptr;
    Image* imgCutscene = nullptr;
    Text* Season2StoryText = nullptr;

    int storyCount = 0;
    int bubble = -1;  // the bubble shown, −1 while none is

    void Created() override;
    void Update() override;
    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"mngLang", mngLang}, {"events", events}, {"story_obj", story_obj}});
    }
    void LangInit();

    void Story0();
    void Story1();
    void Story2();
    void Story3();
    void Story4();
    void Story5();
    void Story6();
    void Story7();
    void Story8();
    void Story9();
    void Story10();
    void SkipStory6();
    void SkipStory9();
    void CallSeason2Story(int n);
    void Season2StoryClose();

    // The bubble's own controls: on to the next bubble, or out of this part of the story.
    void Next();
    void Skip();

    void LoadStory(const PrefsStore& prefs, int& marker);

    // The progress loads first; a new game opens with the first screen of the story.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Resources, 0}}; }
    void Load(const LoadPass& pass, int& marker) override { LoadStory(pass.prefs, marker); }
    void Reset(Fresh fresh) override {
        if (fresh == Fresh::NewGame) Story0();
    }
    std::vector<keys::Entry> SavedKeys() const override { return {{&keys::storyCount.info, -1}}; }

    // The bubble's places: high over the base, and low on the map.
    static constexpr float kBubbleHigh = -142.0f;
    static constexpr float kBubbleLow = 460.0f;
    // How far the endings roll up before they come to rest, and how long they take.
    static constexpr float kRollFrom = -1400.0f;
    static constexpr double kRollSeconds = 10.0;

private:
    void SetCount(int value);
    void ShowBubble(int b);
    void CloseBubble();
    void EndIntro();
    void StartEnding(int e);
    void SkipEnding(int e);
    void CloseEnding(int e);
    Routine Roll(int e);

    std::array<bool, 2> endingOpen_{};
    bool episodeOpen_ = false;
    Subscription warSettled_, continentShown_, continentClaimable_;
};

}  // namespace idlefront
