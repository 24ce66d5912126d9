#pragma once
// The first-run tutorial: a chain of steps from the first tab to the first won region. Each step
// says what to do and rings the control to press, which is the game's own control: the press
// does what it always does, and the tutorial moves on. Nothing of it is saved; it begins when the
// opening story ends on a new game.
//
// The tutorial never holds the game: its speech and its ring let every press through, a press
// elsewhere changes nothing in the chain, and when the control of a step is out of sight the
// ring shows the way back to it (the tab that holds it). Skip ends it at any step.

#include <functional>
#include <string>
#include <vector>

#include "common/signal.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace idlefront {

class GameEvents;
class LanguageMng;
class Main;
class Map;
class Node;
class SoldierAndWeapon;
class War;
struct Text;

class Tutorial : public Component {
public:
    enum class Step { Off, Tab, Build, Tap, WarTab, FirstCity, StartWar, FirstWar, End };

    Main* main = nullptr;
    SoldierAndWeapon* saw = nullptr;
    War* war = nullptr;
    Map* map = nullptr;  // which continent it shows: the first city is on the first
    LanguageMng* mngLang = nullptr;

    Node* tutorial = nullptr;  // the tutorial layer
    Node* speech = nullptr;    // its speech bubble, over the base or low on the map
    Text* speechText = nullptr;
    Node* highlight = nullptr;  // the pulsing ring over the control to press
    Node* tutorial1Toggle = nullptr;
    Node* tutorial1Button = nullptr;
    Node* tutorialWarToggle = nullptr;
    Node* tutorialFirstCityButton = nullptr;
    Node* tutorialFirstContinentToggle = nullptr;  // the map's tab of the first continent
    Node* tutorialStartWarButton = nullptr;
    Node* tutorialEndButton = nullptr;
    Node* moneyEffect = nullptr;
    Node* objResult = nullptr;
    Node* mapCanvas = nullptr;
    Node* regionInfo = nullptr;

    std::vector<std::string> tutorial1String = std::vector<std::string>(4);
    std::vector<std::string> tutorial2String = std::vector<std::string>(4);
    Step step = Step::Off;

    // The speech bubble's places: high over the base, and low on the map.
    static constexpr float kSpeechHigh = -142.0f;
    static constexpr float kSpeechLow = 460.0f;
    static constexpr float kSpeechFoot = 8.0f;
    static constexpr double kWarTabDelay = 5.0;
    static constexpr double kFirstWarDelay = 8.0;
    static constexpr int kRecruits = 4;

    void Created() override;
    void Update() override;
    // Begins when the opening story ends; a war's result opens in the frame its war settles, and
    // the speech steps aside at once.
    void Listen(GameEvents& gameEvents);
    std::vector<std::string_view> Unwired() const override {
        return Missing({{"main", main}, {"saw", saw}, {"war", war}, {"map", map}, {"mngLang", mngLang}, {"tutorial", tutorial}});
    }
    void LangInit();

    void Tutorial1_1();
    void Tutorial1_2();
    void Tutorial1_3();
    void tutorial1_4();
    void tutorial1_5();
    void tutorial1_6();
    void Tutorial1End();

    // A press the engine delivered to a button or a toggle.
    void Pressed(const Node& pressed);
    // The control the ring is on now (the step's own, or the way to it), or null.
    Node* Target() const;

private:
    void Say(const std::string& line, bool low);
    void PlaceSpeech();
    // The way to the first city: its button on the map, or the first continent's tab while the
    // map shows another continent, or the map's own tab.
    Node* WayToTheFirstCity() const;
    bool low_ = false;
    Routine WarTabTimer();
    Routine FirstWarTimer();
    // Puts the speech and the ring aside while another screen is read.
    void StepAside(bool aside);
    double pulse_ = 0.0;
    Subscription warSettled_, introEnded_;
};

}  // namespace idlefront
