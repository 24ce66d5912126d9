/*
 * Draws the world map one continent at a time, fills a region's popup with the battle forecast and
 * switches the panels as a war starts and ends. The selection lives in `continent` and
 * `regionNumber`. SelectContinent draws country slots and region buttons from it, and the popup
 * and the war panel copy their pictures out of those slots, so the drawing has to come first. Two
 * neighbouring buttons share a slot: button b belongs to slot b / 2. Conquests and infrastructure
 * are saved as they change, and BaseIncome adds them up.
 */
#include "war/map.h"

#include <algorithm>
#include <cmath>

#include "common/game_events.h"
#include "common/number_format.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "production/soldier_and_weapon.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront {

namespace {
// Where the names stand in the language table: the later countries and regions were added
// after other texts, so they continue further down.
int CountryText(int c) { return c < 52 ? 225 + c : 385 + c; }
// Regions 0 to 103 read entries 277 to 380 and region 104 goes on at 449, behind the names of the
// continents and the later countries.
int RegionText(int r) { return r < 104 ? 277 + r : 345 + r; }
constexpr int kTextVictory = 141;
constexpr int kTextDefeat = 144;
// Diamonds to end a war at once: one for every started 300 seconds left.
constexpr int kSecondsPerDiamond = 300;
// The added 1 makes the least price one diamond: 0 to 299 seconds left cost 1, 650 cost 650 / 300
// + 1 = 3. A time already run out counts as 0.
int EndNowPrice(int leftSeconds) { return std::max(leftSeconds, 0) / kSecondsPerDiamond + 1; }

void Show(Node* n, bool shown) {
    if (n) n->SetActive(shown);
}
}  // namespace

int Map::ContinentNameText(int c) {
    static constexpr int kNames[kContinentCount] = {381, 382, 383, 384, 385, 386, 387, 388, 447, 441, 442, 443, 445, 446};
    return kNames[std::clamp(c, 0, kContinentCount - 1)];
}

// Gives the country drawn in a slot. Continents 0 to 5 have eight countries each and continent 6
// has four, 48 to 51. From 7 on, one or two countries share the slots: on continent 11, slots 0 to
// 6 give 58 and the next gives 59.
int Map::CountryOf(int continent, int slot) {
    if (continent <= 5) return 8 * continent + slot;
    switch (continent) {
        case 6: return 48 + slot;
        case 7: return slot < 4 ? 52 : 53;
        case 8: return slot < 4 ? 54 : 55;
        case 9: return 56;
        case 10: return 57;
        case 11: return slot < 7 ? 58 : 59;
        case 12: return 60;
        default: return 61;
    }
}

void Map::Created() {
    if (!mngLang) return;
    mngLang->AddObserver(this, [this] {
        LangInit();
        SetCoutnry_Region_Name();
    });
    LangInit();
    SetCoutnry_Region_Name();
}

void Map::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    warStarted_ = events->warStarted.Connect([this](int r) { WarStarted(r); }, listen::kMap);
    warSettled_ = events->warSettled.Connect([this](const WarSettled& w) { WarEnded(w); }, listen::kMap);
}

void Map::ShowWarPanels(bool running) {
    Show(duringTheWar, running);
    Show(warTimer, running);
}

void Map::WarStarted(int regionIndex) {
    // A war started here is on the map already; one that came back with the save is shown.
    if (regionIndex != RegionIndex(continent, regionNumber))
        ShowWarRegion(regionIndex);
    else
        SetActiveDuringWarInfo();
    if (endWarNow) endWarNow->CalculateCost();
    // On top of the popup stack the popup is popped, which keeps the stack in step; otherwise it
    // is just hidden, as popping would close another popup.
    if (regionInformation && PopupManager::_checkTopStack(regionInformation))
        PopupManager::_stackPop();
    else
        Show(regionInformation, false);
    ShowWarPanels(true);
}

void Map::WarEnded(const WarSettled& settled) {
    SetActiveResultInfo(settled.region);
    ShowWarPanels(false);
    SelectContinent();
    if (victoryText && mngLang) {
        victoryText->font = mngLang->fontUsed;
        victoryText->content = mngLang->GetText(settled.victory ? kTextVictory : kTextDefeat);
        victoryText->color = settled.victory ? kit::role::SuccessText : kit::role::WarningText;
    }
    if (afterPopToggle) afterPopToggle->isOn = true;
    for (Toggle* t : etcToggle)
        if (t) t->isOn = false;
    ResultAfter();
    Show(objResult, true);
}

void Map::ClearForRebirth() {
    ShowWarPanels(false);
    Show(objResult, false);
    Show(regionInformation, false);
}

// The four Result methods write into the same texts, so each view replaces the last one.
void Map::ResultTexts(const WarSlots& values) {
    for (std::size_t i = 0; i < kWarPopulationSlots; ++i)
        if (afterPop[i]) afterPop[i]->content = FormatN0(values[i]);
}

void Map::ResultBefore() {
    if (war) ResultTexts(war->popBefore);
}
void Map::ResultDeath() {
    if (war) ResultTexts(war->popDeath);
}
void Map::ResultUpgrade() {
    if (war) ResultTexts(war->popUpgrade);
}
void Map::ResultAfter() {
    if (war) ResultTexts(war->popAfter);
}

void Map::LangInit() {
    if (!mngLang) return;
    const bool bold = mngLang->IsArial();
    for (Text* t : countryNameText)
        if (t) {
            t->font = mngLang->fontUsed;
            t->bold = bold;
        }
    for (Text* t : regionNameText)
        if (t) {
            t->font = mngLang->fontUsed;
            t->bold = bold;
        }
    for (Text* t : {selectCityPowText, economyText, soldierPowerText, technicalPowerText, sumPowerText, deciderText})
        if (t) t->font = mngLang->fontUsed;
}

// Copies the names into the country and region records, where the drawing takes them from; the
// closing SelectContinent puts them on screen.
void Map::SetCoutnry_Region_Name() {
    if (!mngLang) return;
    for (std::size_t c = 0; c < country.size(); ++c) country[c].countryName = mngLang->GetText(CountryText(static_cast<int>(c)));
    for (std::size_t r = 0; r < region.size(); ++r) {
        region[r].regionName = mngLang->GetText(RegionText(static_cast<int>(r)));
        region[r].nIdx = static_cast<int>(r);
    }
    SelectContinent();
}

// A continent opens once each region of the one before is independent. Continent 7 looks at the
// eight regions 96 to 103 of continent 6, which shifts the later ranges by eight: continent 8
// looks at 104 to 119. Continent 0 and numbers out of range count as open.
bool Map::Locked(int c) const {
    if (c <= 0 || c >= kContinentCount) return false;
    int first = 0, last = 0;
    if (c == 7) {
        first = 96;
        last = 103;
    } else if (c <= 6) {
        first = 16 * c - 16;
        last = 16 * c - 1;
    } else {
        first = 16 * c - 24;
        last = 16 * c - 9;
    }
    for (int r = first; r <= last; ++r)
        if (!region[static_cast<std::size_t>(r)].independence) return true;
    return false;
}

void Map::SelectContinent() {
    continent = std::clamp(continent, 0, kContinentCount - 1);
    // Continent 0 has none before it, so it skips the lock check and with it the continentShown
    // event, which ContinentLock publishes for open continents.
    if (continent != 0)
        ContinentLock();
    else
        Show(lockImage, false);
    for (std::size_t i = 4; i < kCountrySlots; ++i)
        if (selectCityMapFrame[i]) selectCityMapFrame[i]->color.a = continent == 6 ? 0 : 255;
    if (continent < 6)
        ContinentSetting(8);
    else if (continent == 6)
        ContinentSetting(4);
    else
        SpaceSetting();
    if (endWarNow && war && war->Running()) endWarNow->CalculateCost();
    if (titleText && mngLang) titleText->content = mngLang->GetText(ContinentNameText(continent));
    // The choice may come from a war or a reset instead of a click, so the toggles are set to
    // match it.
    for (int c = 0; c < kContinentCount; ++c)
        if (Toggle* t = continentToggle[static_cast<std::size_t>(c)]) t->isOn = c == continent;
}

void Map::ContinentLock() {
    const bool locked = Locked(continent);
    Show(lockImage, locked);
    if (!locked && events) events->continentShown.Publish(continent);
}

void Map::SetButtons(int first, int count) {
    for (int b = 0; b < kRegionButtons; ++b) {
        const auto at = static_cast<std::size_t>(b);
        // Continent 6 has only eight regions: its second half of the buttons stays away.
        const bool used = b < count;
        Show(warButton[at], used);
        // Past the count the index would run into the next continent: button 8 of continent 6
        // would be region 104.
        if (!used) continue;
        const Region& r = region[static_cast<std::size_t>(first + b)];
        if (regionNameText[at]) regionNameText[at]->content = r.regionName;
        enemyDefensivePow[at] = r.enemyDefensivePow;
        if (warButton[at] && warButton[at]->button) warButton[at]->button->enabled = !r.independence;
    }
}

// Draws continents 0 to 6, n countries with two regions each. With n = 4 on continent 6 that is
// countries 48 to 51 and regions 96 to 103; the slots left over are cleared.
void Map::ContinentSetting(int n) {
    for (int i = 0; i < kCountrySlots; ++i) {
        const bool used = i < n;
        if (land[static_cast<std::size_t>(i)]) land[static_cast<std::size_t>(i)]->color.a = used ? 255 : 0;
        if (!used) {
            if (flag[static_cast<std::size_t>(i)]) flag[static_cast<std::size_t>(i)]->color.a = 0;
            if (countryNameText[static_cast<std::size_t>(i)]) countryNameText[static_cast<std::size_t>(i)]->content.clear();
            continue;
        }
        LandFlagName(i, 8 * continent + i);
        if (flag[static_cast<std::size_t>(i)]) flag[static_cast<std::size_t>(i)]->color.a = 255;
    }
    SetButtons(16 * continent, 2 * n);
}

// Draws the continents from 7 on, whose flags stay hidden. Their regions start eight lower than 16
// * continent because continent 6 has eight instead of sixteen: continent 7 starts at 104,
// continent 13 at 200.
void Map::SpaceSetting() {
    for (int i = 0; i < kCountrySlots; ++i) {
        LandFlagName(i, CountryOf(continent, i));
        if (land[static_cast<std::size_t>(i)]) land[static_cast<std::size_t>(i)]->color.a = 255;
        if (flag[static_cast<std::size_t>(i)]) flag[static_cast<std::size_t>(i)]->color.a = 0;
    }
    SetButtons(16 * continent - 8, kRegionButtons);
}

void Map::LandFlagName(int i, int a) {
    if (i < 0 || i >= kCountrySlots || a < 0 || a >= kCountryCount) return;
    const auto slot = static_cast<std::size_t>(i);
    const Country& c = country[static_cast<std::size_t>(a)];
    if (land[slot]) land[slot]->picture = c.land;
    if (flag[slot]) flag[slot]->picture = c.flag;
    if (countryNameText[slot]) countryNameText[slot]->content = c.countryName;
    // Slot i covers buttons 2i and 2i + 1; how many of the two regions are won, 0 to 2, picks the
    // frame.
    const int base = RegionIndex(continent, 2 * i);
    int won = 0;
    for (int r = base; r <= base + 1 && r < kRegionCount; ++r) won += region[static_cast<std::size_t>(r)].independence ? 1 : 0;
    if (selectCityMapFrame[slot]) selectCityMapFrame[slot]->picture = mapFrame[static_cast<std::size_t>(won)];
}

// Rates the army as it is now against the selected region, so `regionNumber` has to be set before
// the call.
void Map::ShowForecast() {
    if (!war || !saw) return;
    const WarForecast f = war->Forecast(RegionIndex(continent, regionNumber), saw->soldierPop);
    if (soldierPowerText && cal) soldierPowerText->content = cal->ChangeNumber(f.armyPow);
    if (technicalPowerText) technicalPowerText->content = FormatF(f.ratio, 2);
    if (sumPowerText && cal) sumPowerText->content = cal->ChangeNumber(f.totalPow);
    if (deciderText && mngLang) {
        deciderText->font = mngLang->fontUsed;
        deciderText->content = mngLang->GetText(f.victory() ? kTextVictory : kTextDefeat);
        deciderText->color = f.victory() ? kit::role::SuccessText : kit::role::WarningText;
    }
    // With nobody to send a forecast means nothing and the start does nothing: the popup says why.
    const bool army = saw->Power() > 0.0;
    for (Node* n : forecastLine) Show(n, army);
    Show(noArmyLine, !army);
    if (startWarButton && startWarButton->image)
        startWarButton->image->color = army ? kit::role::Confirm : kit::role::Disabled;
}

// Fills the popup from what SelectContinent drew last: button 5, for example, takes its land and
// flag from slot 2. The map must therefore be drawn for the current `continent`.
void Map::SetActiveRegionInfo() {
    const auto b = static_cast<std::size_t>(std::clamp(regionNumber, 0, kRegionButtons - 1));
    const int index = RegionIndex(continent, regionNumber);
    if (selectCountryNameText && regionNameText[b]) selectCountryNameText->content = regionNameText[b]->content;
    if (selectCityPowText && cal) selectCityPowText->content = cal->ChangeNumber(enemyDefensivePow[b]);
    if (selectCityLand && land[b / 2]) selectCityLand->picture = land[b / 2]->picture;
    if (economyText && cal && index >= 0 && index < kRegionCount)
        economyText->content = cal->ChangeNumber(region[static_cast<std::size_t>(index)].economy);
    const bool earth = continent <= 6;
    for (Image* f : {selectCityFlag, resultCityFlag, duringCityFlag})
        if (f) {
            f->color.a = earth ? 255 : 0;
            if (earth && flag[b / 2]) f->picture = flag[b / 2]->picture;
        }
    // Pushed only when hidden, so a second call refreshes the popup without stacking it twice.
    if (regionInformation && !regionInformation->IsShown()) PopupManager::_stackPush(regionInformation);
}

// Copies from the drawn slots, so `continent` and `regionNumber` must name the war's region and
// the map must be drawn for them.
void Map::SetActiveDuringWarInfo() {
    const auto b = static_cast<std::size_t>(std::clamp(regionNumber, 0, kRegionButtons - 1));
    if (duringCityLand && land[b / 2]) duringCityLand->picture = land[b / 2]->picture;
    if (duringCityFlag) {
        const bool earth = continent <= 6;
        duringCityFlag->color.a = earth ? 255 : 0;
        if (earth && flag[b / 2]) duringCityFlag->picture = flag[b / 2]->picture;
    }
}

// Works from the records, not the drawn slots, because the player may have turned to another
// continent during the war. Region 100 is button 4 of continent 6: slot 2, country 50.
void Map::SetActiveResultInfo(int regionIndex) {
    const int r = std::clamp(regionIndex, 0, kRegionCount - 1);
    const int c = ContinentOf(r);
    const Country& record = country[static_cast<std::size_t>(CountryOf(c, ButtonOf(r) / 2))];
    if (resultCityNameText) {
        resultCityNameText->content = region[static_cast<std::size_t>(r)].regionName;
        if (mngLang) resultCityNameText->font = mngLang->fontUsed;
    }
    if (resultCityLand) resultCityLand->picture = record.land;
    if (resultCityFlag) {
        resultCityFlag->color.a = c <= 6 ? 255 : 0;
        if (c <= 6) resultCityFlag->picture = record.flag;
    }
}

// Adds up the economies in region order and multiplies the running sum by 5 once, at the last
// region of the last complete continent. With one complete, t is 15: regions 0 to 15 earning 1000
// become 5000, and 300 from later regions makes 5300. With none complete t is -1 and matches
// nothing; with seven it is 103, as continent 6 is short.
double Map::BaseIncome(int continentsComplete) const {
    const int t = continentsComplete <= 6 ? continentsComplete * 16 - 1 : continentsComplete * 16 - 9;
    double base = 0.0;
    for (std::size_t a = 0; a < region.size(); ++a) {
        const Region& r = region[a];
        if (r.independence) base += r.economy;
        for (std::size_t k = 0; k < kInfrastructurePerRegion; ++k) {
            // Infrastructure counts even where the region is not independent; piece k adds (k + 1)
            // tenths of the economy, so k = 0 on an economy of 200 adds 20.
            const std::size_t flag = a * kInfrastructurePerRegion + k;
            if (flag < infrastructure.size() && infrastructure[flag]) base += r.economy * static_cast<double>(k + 1) * 0.1;
        }
        if (static_cast<int>(a) == t) base *= 5.0;
    }
    return base;
}

void Map::ShowContinent(int c) {
    continent = std::clamp(c, 0, kContinentCount - 1);
    SelectContinent();
}

void Map::ShowWarRegion(int regionIndex) {
    continent = ContinentOf(regionIndex);
    regionNumber = ButtonOf(regionIndex);
    // Drawn before the war panel is filled, which copies the pictures out of the slots.
    SelectContinent();
    SetActiveDuringWarInfo();
}

// Changes memory and save together but draws nothing; the map shows it at the next
// SelectContinent.
void Map::SetIndependence(int regionIndex, bool independent) {
    if (regionIndex < 0 || regionIndex >= kRegionCount) return;
    region[static_cast<std::size_t>(regionIndex)].independence = independent;
    if (PrefsStore* prefs = engine().prefs) keys::independence.Set(*prefs, regionIndex, independent);
}

// `flag` counts through the regions as region * kInfrastructurePerRegion + k, the way BaseIncome
// reads it.
void Map::SetInfrastructure(int flag, bool bought) {
    if (flag < 0 || static_cast<std::size_t>(flag) >= infrastructure.size()) return;
    infrastructure[static_cast<std::size_t>(flag)] = bought;
    if (PrefsStore* prefs = engine().prefs) keys::infrastructure.Set(*prefs, flag, bought);
}

void Map::LoadIndependence(const PrefsStore& prefs, int& marker) {
    for (std::size_t i = 0; i < region.size(); ++i) {
        marker = static_cast<int>(i);
        region[i].independence = keys::independence.Get(prefs, static_cast<int>(i));
    }
}

void Map::LoadInfrastructure(const PrefsStore& prefs, int& marker) {
    for (std::size_t k = 0; k < infrastructure.size(); ++k) {
        marker = static_cast<int>(k);
        infrastructure[k] = keys::infrastructure.Get(prefs, static_cast<int>(k));
    }
}

void ContinentToggle::ClickContinentToggle(bool on) {
    // A toggle going off is ignored; the one going on makes the choice.
    if (!on || !map) return;
    map->continent = continent;
    map->SelectContinent();
}

void WarButton::SelectCity() {
    if (!map || !war) return;
    // While a war runs no region can be picked here, so `regionNumber` keeps naming the war's
    // region.
    if (war->Running() || (map->duringTheWar && map->duringTheWar->IsShown())) return;
    map->regionNumber = region;
    map->ShowForecast();
    map->SetActiveRegionInfo();
}

Offer EndWarNow::Quote(int) const {
    if (!war || !war->Running() || !main) return {0.0, Currency::Diamond, Offer::Why::NoOffer};
    return PriceOffer(EndNowPrice(war->LeftSeconds(main->timeNow)), Currency::Diamond);
}

void EndWarNow::CalculateCost() {
    if (!main) return;
    main->LeftTime();
    cost = EndNowPrice(main->leftTime);
    if (costText) costText->content = std::to_string(cost);
}

void EndWarNow::FixedUpdate() {
    // The panel shows the price of this second, not the one the war started with.
    if (war && war->Running()) CalculateCost();
    FollowQuote(&node());
    ShowShort(costText);
}

// Needs a running war; without one Quote makes no offer.
int EndWarNow::Apply(int) {
    // Settled exactly as if its time had run out.
    war->Survive();
    return war->region;
}

void Map::Load(const LoadPass& pass, int& marker) {
    LoadIndependence(pass.prefs, marker);
    // Conquests are read at whatever step calls this; infrastructure and the redraw wait for the
    // army step.
    if (pass.step != LoadStep::Army) return;
    LoadInfrastructure(pass.prefs, marker);
    // The map was drawn before the conquests came back: draw it again.
    SelectContinent();
}

// A new game is left alone here; otherwise the panels close and the map returns to continent 0.
// The conquests themselves are not touched.
void Map::Reset(Fresh fresh) {
    if (fresh == Fresh::NewGame) return;
    // The run's war is over: its panels close, whatever the incoming save holds.
    ClearForRebirth();
    ShowContinent(0);
}

std::vector<keys::Entry> Map::SavedKeys() const {
    std::vector<keys::Entry> out = EveryIndex(keys::independence.info);
    for (const keys::Entry& e : EveryIndex(keys::infrastructure.info)) out.push_back(e);
    return out;
}

}  // namespace idlefront
