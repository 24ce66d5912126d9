#pragma once
// The game's central state: resources, army power, idle income, the clock of the frame and
// the timing of the war in progress, with the displays of those values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace idlefront {

class Calculator;
class SoldierAndWeapon;
class Map;
class War;
class Build;
class MovingArea;
class Barracks;
class LanguageMng;
class Tutorial;
class Node;
class PrefsStore;

class Main : public Component {
public:
    std::vector<float> systemEconomy = std::vector<float>(5, 1.0f);
    Calculator* calculator = nullptr;
    SoldierAndWeapon* saw = nullptr;
    Map* map = nullptr;
    War* war = nullptr;
    Build* build = nullptr;
    MovingArea* movingArea = nullptr;
    std::array<Barracks*, 3> bar{};
    Text* powerDisplay = nullptr;
    Text* goldDisplay = nullptr;
    Text* medalDisplay = nullptr;
    Text* diamondDisplay = nullptr;
    Text* autoGoldDisplay = nullptr;
    int diamond = 0;
    double power = 0.0;
    double gold = 0.0;
    double heroSkillEffect = 1.0;
    int continentAchieve = 0;
    double autoGold = 0.0;
    double autoGold_Base = 0.0;
    double heroEconomy = 1.0;
    double medal = 0.0;
    int leftTime = 0;
    double timeNow = 0.0;
    bool warOver = false;
    bool screenPressed = false;
    int screenPresses = 0;  // touches that began on the play area this frame
    ProgressBar* warProgressBar = nullptr;
    Text* leftTimeText = nullptr;
    Node* etcCanvas = nullptr;
    Node* exit = nullptr;
    Node* objCloud = nullptr;
    Node* objMapCanvas = nullptr;
    Node* objEffectPow = nullptr;
    Node* objEffectGold = nullptr;
    Node* objEffectDia = nullptr;
    Text* txtEffectPow = nullptr;
    Text* txtEffectGold = nullptr;
    Text* txtEffectDia = nullptr;
    MusicPlayer* BGM1 = nullptr;
    MusicPlayer* BGM2 = nullptr;
    Routine display;
    std::string s_minute;
    std::string s_second;
    int space = 0;
    LanguageMng* mngLang = nullptr;
    Tutorial* tuto = nullptr;

    void Created() override;
    void Start() override;
    void Update() override;

    void LangInit();
    void StartDisplay();
    void StopDisplay();
    // One touch began on the play area.
    void CheckFinger() {
        screenPressed = true;
        ++screenPresses;
    }
    void DisplaySoldier();
    void AutoGoldCalculator_Base();
    void AutoGoldCalculator_SystemHero();
    void LeftTime();
    void WarCheck();
    void EffectShowPow(const std::string& text);
    void EffectShowGold(const std::string& text);
    void EffectShowDia(const std::string& text);
    void Quit();

    // Spending: true and paid (and the key written) when the balance covers the price,
    // false and nothing changed otherwise. Every purchase pays through these.
    bool SpendGold(double price);
    bool SpendMedal(double price);
    bool SpendDiamond(int price);

    // Restoring the resources from the save (the load).
    void LoadResources(const PrefsStore& prefs, int& marker);

private:
    Routine Display();
    Routine DisplayAutoGold();
    void RefreshResourceTexts();
    void WriteFastKeys();
    void BackKey();
    static void ShowEffect(Node* obj, Text* txt, const std::string& text);
};

}  // namespace idlefront
