#pragma once
// The battle view: the battlefield of the war in progress with the army's ranks, the factories'
// weapons, the equipped heroes and the defenders, and once a second the two strengths the war
// reports with a tug-of-war bar. It shows the war and changes nothing in it; it stands over the
// heroes because it shows the equipped ones.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/routine.h"

namespace idlefront {

class Calculator;
class EquipHero;
class FactoryItem;
class HeroStore;
class LanguageMng;
class Main;
class Node;
class ProgressBar;
class War;
struct Figure;
struct Image;
struct Motion;
struct Text;

// Marks the view's soldier figures.
class WarSoldier : public Component {};

class WarScene : public Component {
public:
    War* war = nullptr;
    std::array<FactoryItem*, 3> factoryItem{};
    Main* main = nullptr;
    Calculator* cal = nullptr;
    std::array<EquipHero*, 4> equipHero{};
    HeroStore* heroStore = nullptr;
    double battleTime = 0.0;
    std::array<std::string, 7> bg{};
    std::array<std::string, 3> tank{}, flight{}, battleShip{};
    // The animation sets of the soldier figures by rank group (each has its `_walk` and `_fall`
    // sets beside it), and of the defenders.
    std::array<std::string, 3> soldier{};
    std::string enemy;
    std::array<std::string, 18> grade{};
    std::array<Figure*, 4> hero{};
    Image* background = nullptr;
    Node* tank_obj = nullptr;
    Node* flight_obj = nullptr;
    Node* battleShip_obj = nullptr;
    std::array<Node*, 4> soldier_obj{}, enemy_obj{}, hero_obj{};
    std::vector<Node*> imgIOSGls;
    Node* warCanvas = nullptr;
    Image* tank_img = nullptr;
    Image* flight_img = nullptr;
    Image* battleShip_img = nullptr;
    std::array<Figure*, 4> soldier_img{};
    std::array<Image*, 4> grade_img{};
    std::array<Figure*, 4> enemy_img{};
    Text* attackerPowText = nullptr;
    Text* attackerAdjPowText = nullptr;
    Text* defenderPowText = nullptr;
    double attackerPow = 0.0, attackerAdjPow = 0.0, defenderPow = 0.0;
    ProgressBar* warProgress = nullptr;
    int region = 0;
    Node* resultButton = nullptr;
    Text* resultText = nullptr;
    Node* resultBanner = nullptr;  // the band the result is written on
    LanguageMng* mngLang = nullptr;

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"war", war},
                        {"main", main},
                        {"cal", cal},
                        {"heroStore", heroStore},
                        {"warCanvas", warCanvas},
                        {"mngLang", mngLang}});
    }

    // Each figure that reached its place opens fire.
    void Update() override;
    // However the view closes (its button, the back key, the rebirth), the war music stops.
    void OnDisable() override;

    void StartWar();
    void CloseWarScene();
    bool Open() const;

    // The battlefield of a region, as an index of `bg`.
    static int BackgroundOf(int region);
    // The picture of a weapon level: 0, 1, and 2 for every level above.
    static int WeaponPicture(int factoryLevel) { return factoryLevel <= 0 ? 0 : factoryLevel == 1 ? 1 : 2; }

private:
    Routine WarProgressBar();
    Routine SoldierDisplay();
    // Sends a figure from behind its line to its place, then lets it fire.
    void Advance(std::size_t move, Node& place, Figure& figure, const std::string& set, float fromX);
    // The figures of a side lie on the field, the first `count` of those shown.
    void Fall(std::size_t count, const std::array<Figure*, 4>& figures, const std::array<Node*, 4>& places,
              const std::array<std::string, 4>& sets);
    // How many of a side's shown figures have fallen once `left` of its `start` strength is left:
    // one for every share lost, the last only when the side is beaten.
    static std::size_t Fallen(double left, double start, std::size_t shown);

    Routine progress_;
    std::array<Vec2, 4> soldierHome_{}, enemyHome_{};
    bool homesKept_ = false;
    // The set each place plays (its walk and fall beside it), and its advance, soldiers then enemies.
    std::array<std::string, 4> soldierSet_{}, enemySet_{};
    std::array<std::shared_ptr<Motion>, 8> moves_{};
};

}  // namespace idlefront
