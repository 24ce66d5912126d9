#pragma once
// The world map: 216 regions in 62 countries on 14 continents, shown a continent at a time with
// eight country slots and sixteen region buttons. Choosing a region opens its information with
// the forecast of a war; a won region is independent and pays its income; a continent whose
// regions are all won opens the next one. The map also shows the war: the forecast, the panel of
// the war in progress with its end-now, and the result, each read from the war's queries and
// fields when the war's events say it started or ended.

#include <array>
#include <string>
#include <vector>

#include "core/shop_item.h"
#include "common/persistent.h"
#include "core/world.h"
#include "platform/component.h"
#include "war/war.h"

namespace idlefront {

class Calculator;
class EndWarNow;
class GameEvents;
class LanguageMng;
class Main;
class Node;
class PrefsStore;
class SoldierAndWeapon;
struct Image;
struct Text;
struct Toggle;

inline constexpr int kRegionCount = 216;
inline constexpr int kCountryCount = 62;
inline constexpr int kContinentCount = 14;
inline constexpr int kInfrastructurePerRegion = 4;
inline constexpr int kRegionButtons = 16;
inline constexpr int kCountrySlots = 8;

struct Region {
    std::string regionName;
    double economy = 0.0;
    double enemyDefensivePow = 0.0;
    bool independence = false;
    int nIdx = 0;
};

struct Country {
    std::string countryName;
    std::string land;
    std::string flag;
};

class Map : public Component, public IncomeSource, public Persistent {
public:
    Calculator* cal = nullptr;
    Main* main = nullptr;
    War* war = nullptr;
    const SoldierAndWeapon* saw = nullptr;  // the army the forecast sends
    LanguageMng* mngLang = nullptr;
    GameEvents* events = nullptr;  // told when an open continent is shown; tells when a war starts and ends
    std::array<Node*, kRegionButtons> warButton{};
    std::array<Image*, kCountrySlots> land{};
    std::array<Image*, kCountrySlots> flag{};
    std::array<Image*, kCountrySlots> selectCityMapFrame{};
    std::array<Text*, kCountrySlots> countryNameText{};
    Node* regionInformation = nullptr;
    std::array<Text*, kRegionButtons> regionNameText{};
    std::vector<Country> country = std::vector<Country>(kCountryCount);
    std::vector<Region> region = std::vector<Region>(kRegionCount);
    int continent = 0;
    std::array<double, kRegionButtons> enemyDefensivePow{};
    int regionNumber = 0;
    Text* selectCountryNameText = nullptr;
    Text* selectCityPowText = nullptr;
    Text* resultCityNameText = nullptr;
    Text* economyText = nullptr;
    Image* selectCityLand = nullptr;
    Image* selectCityFlag = nullptr;
    Image* resultCityLand = nullptr;
    Image* resultCityFlag = nullptr;
    Image* duringCityLand = nullptr;
    Image* duringCityFlag = nullptr;
    Node* lockImage = nullptr;
    std::array<std::string, 3> mapFrame{};  // slot frame for 0, 1 and 2 won regions
    std::vector<double> infraCost = std::vector<double>(kRegionCount);
    std::vector<bool> infrastructure = std::vector<bool>(kRegionCount * kInfrastructurePerRegion);
    EndWarNow* endWarNow = nullptr;  // the end-now of the during-the-war panel
    // The forecast in the information popup: army strength, ratio, total and outcome; the line
    // that stands in the forecast's place when there is no army to send, and the start button,
    // which looks unavailable meanwhile.
    Text* soldierPowerText = nullptr;
    Text* technicalPowerText = nullptr;
    Text* sumPowerText = nullptr;
    Text* deciderText = nullptr;
    std::array<Node*, 2> forecastLine{};
    Node* noArmyLine = nullptr;
    Node* startWarButton = nullptr;
    Node* duringTheWar = nullptr;  // the during-the-war panel
    Node* warTimer = nullptr;      // the war's timer on the main screen
    // The result panel: its outcome line, its 21 slot numbers and its four tabs.
    Node* objResult = nullptr;
    Text* victoryText = nullptr;
    std::array<Text*, kWarPopulationSlots> afterPop{};
    Toggle* afterPopToggle = nullptr;
    std::array<Toggle*, 3> etcToggle{};
    // The continent tabs, by continent; and the objects the space stage swaps in.
    std::array<Toggle*, kContinentCount> continentToggle{};
    Image* background = nullptr;
    Text* titleText = nullptr;  // the name of the continent shown

    // The region index of button `button` on continent `continent`, and its inverse.
    static int RegionIndex(int continent, int button) { return button + 16 * continent - (continent > 6 ? 8 : 0); }
    static int ContinentOf(int region) { return region < 104 ? region / 16 : (region + 8) / 16; }
    static int ButtonOf(int region) { return region < 104 ? region % 16 : (region + 8) % 16; }
    // The country record shown in slot `slot` of `continent`.
    static int CountryOf(int continent, int slot);
    // The text of a continent's name; the space continents go by their first world.
    static int ContinentNameText(int continent);

    // The names follow the language from the start.
    void Created() override;
    std::vector<std::string_view> Unwired() const override {
        return Missing(
            {{"cal", cal}, {"main", main}, {"war", war}, {"saw", saw}, {"mngLang", mngLang}, {"events", events}});
    }
    // The panels follow the war: its start (or its return with the save) and its settlement.
    void Listen(GameEvents& gameEvents);
    void LangInit();
    // Takes every country and region name from the active language, then shows the continent.
    void SetCoutnry_Region_Name();
    void SelectContinent();
    void ContinentLock();
    void ContinentSetting(int n);
    void SpaceSetting();
    void LandFlagName(int i, int a);
    // The forecast of a war for the chosen region and the army at home, in the popup.
    void ShowForecast();
    void SetActiveRegionInfo();
    void SetActiveDuringWarInfo();
    void SetActiveResultInfo(int regionIndex);
    bool Locked(int continent) const;
    // The defenders of region `regionIndex` (0 to 215).
    double EnemyStrength(int regionIndex) const {
        return region[static_cast<std::size_t>(regionIndex)].enemyDefensivePow;
    }
    // The result panel's four tabs: the army sent, the losses, the promotions, the survivors.
    void ResultBefore();
    void ResultDeath();
    void ResultUpgrade();
    void ResultAfter();
    // The rebirth closes the war's panels.
    void ClearForRebirth();

    // The one income formula: every independent region's economy, plus a tenth of it times
    // (k + 1) for each bought item k of any region; everything up to the last region of the
    // last complete continent pays five times. With no continent complete it is the income
    // the rebirth pays medals for.
    double BaseIncome(int continentsComplete) const override;
    // Shows continent `c` from its first region.
    void ShowContinent(int c);
    // Shows the continent and the during-the-war panel of a war in region `regionIndex`.
    void ShowWarRegion(int regionIndex);
    // The owner of the conquests and the infrastructure writes them.
    void SetIndependence(int regionIndex, bool independent);
    void SetInfrastructure(int flag, bool bought);

    // Restoring the conquests from the save (the load); `marker` follows the region being read.
    void LoadIndependence(const PrefsStore& prefs, int& marker);
    void LoadInfrastructure(const PrefsStore& prefs, int& marker);

    // The conquests load early (the achievements count them) and again with the infrastructure,
    // after which the map is drawn anew; the rebirth shows the first continent again.
    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Conquests}, {LoadStep::Army, 4}}; }
    void Load(const LoadPass& pass, int& marker) override;
    void Reset(Fresh fresh) override;
    std::vector<keys::Entry> SavedKeys() const override;

private:
    void SetButtons(int first, int count);
    void ShowWarPanels(bool running);
    void WarStarted(int regionIndex);
    void WarEnded(const WarSettled& settled);
    void ResultTexts(const WarSlots& values);

    Subscription warStarted_, warSettled_;
};

// Ending the war in progress at once for diamonds: one for every started 300 seconds left. The
// panel's price follows the time left, so a player who waits pays less.
class EndWarNow : public ShopItem {
public:
    War* war = nullptr;
    Text* costText = nullptr;
    int cost = 0;  // the price shown

    // A short purse keeps the button pressable: its price turns to the warning colour instead.
    EndWarNow() { pressableWhenShort = true; }

    Offer Quote(int option = 1) const override;
    std::vector<std::string_view> Unwired() const override {
        auto out = ShopItem::Unwired();
        if (!war) out.push_back("war");
        return out;
    }
    void FixedUpdate() override;
    // Works out the time left and shows the price of this second.
    void CalculateCost();

protected:
    int Apply(int option) override;
    Shop Kind() const override { return Shop::EndWarNow; }
};

// A continent tab: switched on, it shows its continent.
class ContinentToggle : public Component {
public:
    Map* map = nullptr;
    int continent = 0;
    void ClickContinentToggle(bool on);
};

// A region button: the forecast of a war for its region, unless a war runs already.
class WarButton : public Component {
public:
    Map* map = nullptr;
    War* war = nullptr;
    int region = 0;  // the button's index, 0 to 15
    void SelectCity();
};

}  // namespace idlefront
