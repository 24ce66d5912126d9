// The infrastructure section: the panels a player sees for liberated regions, the purchases
// one by one and all at once, the continent bonus, the relisting as regions run out of items,
// the roster that follows the section, and the items kept in the save across a restart.

#include "upgrades/infrastructure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "common/save_keys.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/resources.h"
#include "production/soldier_and_weapon.h"
#include "scene/game_scene.h"
#include "scene/infrastructure_section.h"
#include "test_support.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/section_stack.h"
#include "upgrades/build.h"
#include "war/map.h"

namespace idlefront {
namespace {

using test::TempDir;

// Counts the showings of the floating gold gain.
class ShowCounter : public Component {
public:
    int shown = 0;
    void OnEnable() override { ++shown; }
};

// Round balance values, so every figure reads exactly: region r earns 100 (r + 1) per second
// and its items cost 50 (r + 1) times their number.
double Economy(int r) { return 100.0 * (r + 1); }
double BasePrice(int r) { return 50.0 * (r + 1); }

constexpr const char* kList = "Canvas/List";
constexpr float kTop = 40.0f;

// The section on a list of its own, with the state it reads: the map, the gold and income, the
// language, and the head of the roster that stands below it.
class Section {
public:
    explicit Section(const std::filesystem::path& dir, const std::string& locale = "en_US.UTF-8")
        : prefs_(std::make_unique<PrefsStore>(dir)), res_(test::SourceContent()) {
        engine_ = std::make_unique<Engine>(std::make_unique<SimulatedGameClock>(test::kTestClockStart), 7);
        engine_->prefs = prefs_.get();
        engine_->resources = &res_;
        engine_->device.systemLanguage = locale;

        Node& managers = engine_->Root().AddChild("Managers");
        s.language = &managers.AddComponent<LanguageMng>();
        s.language->fontDefault = &res_.GetFont("NanumGothic");
        s.language->fontNanum = &res_.GetFont("NanumBarunGothic");
        s.calculator = &managers.AddComponent<Calculator>();
        s.calculator->mngLang = s.language;
        s.saw = &managers.AddComponent<SoldierAndWeapon>();
        s.map = &managers.AddComponent<Map>();
        s.map->mngLang = s.language;
        s.build = &managers.AddComponent<Build>();
        s.main = &managers.AddComponent<Main>();
        s.main->calculator = s.calculator;
        s.main->mngLang = s.language;
        s.main->income = s.map;
        for (int r = 0; r < kRegionCount; ++r) {
            s.map->region[static_cast<std::size_t>(r)].economy = Economy(r);
            s.map->infraCost[static_cast<std::size_t>(r)] = BasePrice(r);
        }
        for (int c = 0; c < kCountryCount; ++c) {
            s.map->country[static_cast<std::size_t>(c)].land = "land_" + std::to_string(c);
            s.map->country[static_cast<std::size_t>(c)].flag = c < 52 ? "flag_" + std::to_string(c) : "";
        }

        Node& canvas = engine_->Root().AddChild("Canvas");
        canvas.rect = RectLayout::Fill();
        Node& gain = canvas.AddChild("Gain");
        gain.MakeText();
        gain.SetActive(false);
        gains = &gain.AddComponent<ShowCounter>();
        s.main->objEffectGold = &gain;
        s.main->txtEffectGold = &*gain.text;

        Node& list = canvas.AddChild("List");
        list.rect = RectLayout::Fill();
        list.scroll.emplace();
        Node& content = list.AddChild("Content");
        content.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {720.0f, 0.0f}, {0.5f, 1.0f});
        stack = &list.AddComponent<SectionStack>();
        Node& above = content.AddChild("Above");  // what the list holds above the section
        above.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {660.0f, kTop}, {0.5f, 1.0f});
        stack->Add(above);
        scene::BuildInfrastructureSection(*stack, s);
        rosterHead = &content.AddChild("Soldiers");
        rosterHead->rect = RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {660.0f, 64.0f}, {0.5f, 1.0f});
        stack->Add(*rosterHead, {.above = 8.0f});
        s.saw->soldierHeader = rosterHead;
        engine_->Activate();
    }
    ~Section() {
        engine_.reset();
        prefs_->Flush();
    }

    // What the load does with the save: the liberated regions and the bought items, the income
    // from them, then the list.
    void Load() {
        int marker = 0;
        s.map->LoadIndependence(*prefs_, marker);
        s.map->LoadInfrastructure(*prefs_, marker);
        s.main->AutoGoldCalculator_Base();
        s.main->AutoGoldCalculator_SystemHero();
        s.build->AddInfrastructure();
        Frames(2);
    }
    // Liberates the regions as a won war does, in memory and in the save.
    void Liberate(const std::vector<int>& regions) {
        for (int r : regions) {
            s.map->region[static_cast<std::size_t>(r)].independence = true;
            keys::independence.Set(*prefs_, r, true);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60);
    }
    // A finger on a button, as a player presses it.
    void Press(Node& button) {
        Frames(1);
        const PressCheck check = engine_->Click(button);
        ASSERT_TRUE(check.Ok()) << check.Why(button);
        Frames(2);
    }
    void Press(int panel, const std::string& button) {
        Node* n = Panel(panel).Find(button);
        ASSERT_NE(n, nullptr) << button;
        Press(*n);
    }
    Node& Panel(int i) const {
        return *engine_->Find(std::string(kList) + "/Content/Infrastructure" + std::to_string(i));
    }
    Infrastructure& Inf(int i) const { return *Panel(i).GetComponent<Infrastructure>(); }
    const std::string& TextOf(int panel, const std::string& path) const {
        return Panel(panel).Find(path)->text->content;
    }
    bool Enabled(int panel, int item) const { return Panel(panel).Find("Buy" + std::to_string(item))->button->enabled; }
    // The regions the shown panels list, top to bottom.
    std::vector<int> Listed() const {
        std::vector<int> regions;
        for (int i = 0; i < kInfraPanels; ++i)
            if (Panel(i).IsShown()) regions.push_back(Inf(i).region);
        return regions;
    }
    bool Flag(int region, int item) const { return s.map->infrastructure[static_cast<std::size_t>(region * 4 + item)]; }
    PrefsStore& prefs() { return *prefs_; }

    // How far below the list's top the roster starts.
    float RosterTop() const { return -rosterHead->rect.pos.y; }

    GameScene s;
    ShowCounter* gains = nullptr;
    SectionStack* stack = nullptr;
    Node* rosterHead = nullptr;

private:
    std::unique_ptr<PrefsStore> prefs_;
    Resources res_;
    std::unique_ptr<Engine> engine_;
};

TEST(InfrastructureRegions, CountryOfEveryRegionFollowsTheWorldTable) {
    const struct {
        int first, last, country;
    } ranges[] = {{104, 111, 52}, {112, 119, 53}, {120, 127, 54}, {128, 135, 55}, {136, 151, 56},
                  {152, 167, 57}, {168, 181, 58}, {182, 183, 59}, {184, 199, 60}, {200, 215, 61}};
    for (int r = 0; r < 104; ++r) EXPECT_EQ(Infrastructure::CountryOfRegion(r), r / 2) << r;
    for (const auto& range : ranges)
        for (int r = range.first; r <= range.last; ++r)
            EXPECT_EQ(Infrastructure::CountryOfRegion(r), range.country) << r;
}

TEST(InfrastructureRegions, ContinentCompleteCountsThePolarContinentsHalfSize) {
    const struct {
        int region, continents;
        bool complete;
    } cases[] = {
        {0, 0, false},  {15, 1, true},   {16, 1, false}, {95, 6, true},   {96, 6, false},
        {103, 7, true}, {104, 7, false}, {111, 8, true}, {120, 8, false}, {215, 14, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Infrastructure::ContinentComplete(c.region, c.continents), c.complete)
            << c.region << " " << c.continents;
}

TEST(InfrastructurePanels, ShowTheRegionItsCountryAndEveryItemsGainAndPrice) {
    for (const char* locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        TempDir dir;
        Section sec(dir.path(), locale);
        sec.Liberate({4, 130});
        sec.Load();
        ASSERT_EQ(sec.Listed(), (std::vector<int>{4, 130}));
        const Map& map = *sec.s.map;
        const std::string unit = sec.s.language->GetText(223);
        for (const auto& [panel, region, country] : {std::tuple{0, 4, 2}, std::tuple{1, 130, 55}}) {
            EXPECT_EQ(sec.TextOf(panel, "Region"), map.region[static_cast<std::size_t>(region)].regionName);
            EXPECT_EQ(sec.TextOf(panel, "Country"), map.country[static_cast<std::size_t>(country)].countryName);
            EXPECT_FALSE(sec.TextOf(panel, "Region").empty());
            // Earth regions show their flag, space regions the land.
            EXPECT_EQ(sec.Panel(panel).Find("Picture")->image->picture,
                      (region < 104 ? "flag_" : "land_") + std::to_string(country));
            EXPECT_EQ(sec.TextOf(panel, "BuyAll/Label"), sec.s.language->GetText(405));
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                const double gain = Economy(region) * 0.1 * (i + 1);
                const double price = BasePrice(region) * (i + 1);
                // One-character units stay on the line, in whatever bytes they are written.
                EXPECT_EQ(sec.TextOf(panel, "Item" + std::to_string(i) + "/Effect"),
                          "+ " + sec.s.calculator->ChangeNumber(gain) + "/" + unit);
                EXPECT_EQ(sec.TextOf(panel, "Buy" + std::to_string(i) + "/Label"),
                          sec.s.calculator->ChangeNumber(price));
                EXPECT_DOUBLE_EQ(sec.Inf(panel).infraCost[static_cast<std::size_t>(i)], price);
                EXPECT_DOUBLE_EQ(sec.Inf(panel).infraEffect[static_cast<std::size_t>(i)], gain);
                EXPECT_TRUE(sec.Enabled(panel, i));
                EXPECT_FALSE(sec.TextOf(panel, "Item" + std::to_string(i) + "/Name").empty());
            }
        }
    }
}

TEST(InfrastructurePanels, GainsUnderTenKeepTheirTenths) {
    TempDir dir;
    Section sec(dir.path());
    sec.s.map->region[0].economy = 1.0;
    sec.s.map->region[1].economy = 2.58;
    sec.Liberate({0, 1});
    sec.Load();
    const struct {
        int panel, item;
        const char* effect;
    } cases[] = {{0, 0, "+ 0.1/s"}, {0, 2, "+ 0.3/s"}, {0, 3, "+ 0.4/s"}, {1, 0, "+ 0.2/s"}, {1, 3, "+ 1/s"}};
    for (const auto& c : cases)
        EXPECT_EQ(sec.TextOf(c.panel, "Item" + std::to_string(c.item) + "/Effect"), c.effect)
            << c.panel << " " << c.item;
    sec.s.main->gold = 1e9;
    sec.Press(0, "Buy2");
    EXPECT_EQ(sec.s.main->txtEffectGold->content, "+ 0.3");
    sec.Press(0, "BuyAll");
    EXPECT_EQ(sec.s.main->txtEffectGold->content, "+ 0.7");
}

TEST(InfrastructurePurchases, OneItemPaysWritesItsKeyAndRaisesTheIncome) {
    TempDir dir;
    Section sec(dir.path());
    Main& m = *sec.s.main;
    sec.Liberate({4});
    sec.Load();
    const double before = m.autoGold_Base;
    Infrastructure& inf = sec.Inf(0);
    inf.CheckMinCost();
    EXPECT_DOUBLE_EQ(inf.minCost, BasePrice(4));

    // Short of gold: the press changes nothing, and the price says so.
    m.gold = BasePrice(4) * 3 - 1;
    sec.Frames(2);
    const Color poor = sec.Panel(0).Find("Buy2/Label")->text->color;
    EXPECT_NE(poor, sec.Panel(0).Find("Buy1/Label")->text->color);
    sec.Press(0, "Buy2");
    EXPECT_FALSE(sec.Flag(4, 2));
    EXPECT_EQ(sec.gains->shown, 0);
    EXPECT_EQ(sec.prefs().Find(keys::infrastructure.info.Name(4 * 4 + 2)), nullptr);

    m.gold = BasePrice(4) * 3;
    sec.Frames(2);
    EXPECT_NE(sec.Panel(0).Find("Buy2/Label")->text->color, poor);
    sec.Press(0, "Buy2");
    EXPECT_TRUE(sec.Flag(4, 2));
    EXPECT_TRUE(keys::infrastructure.Get(sec.prefs(), 4 * 4 + 2));
    const PrefsStore::Value* stored = sec.prefs().Find(keys::infrastructure.info.Name(18));
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(*stored));
    EXPECT_DOUBLE_EQ(m.gold, 0);
    EXPECT_DOUBLE_EQ(m.autoGold_Base, before + Economy(4) * 0.3);
    EXPECT_DOUBLE_EQ(m.autoGold, m.autoGold_Base);
    EXPECT_EQ(sec.gains->shown, 1);
    EXPECT_EQ(m.txtEffectGold->content, "+ 150");
    EXPECT_EQ(sec.TextOf(0, "Item2/Effect"), "MAX");
    EXPECT_EQ(sec.TextOf(0, "Buy2/Label"), "MAX");
    EXPECT_FALSE(sec.Enabled(0, 2));
    EXPECT_TRUE(sec.Enabled(0, 0));
    EXPECT_EQ(sec.Listed(), (std::vector<int>{4}));  // items left: the region stays

    // The cheapest price left; none once everything is bought.
    inf.CheckMinCost();
    EXPECT_DOUBLE_EQ(inf.minCost, BasePrice(4));
    m.gold = 1e9;
    for (int nIdx : {1, 3, 9}) inf.ClickPurchasedInfra(nIdx);  // anything but 1 to 3 buys item 0
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sec.Flag(4, i)) << i;
    EXPECT_DOUBLE_EQ(inf.minCost, 0);
    m.AutoGoldCalculator_Base();
    EXPECT_DOUBLE_EQ(m.autoGold_Base, before + Economy(4));  // the four together double the region
}

TEST(InfrastructurePurchases, BuyAllTakesTheItemsInOrderWhileTheGoldLastsAndShowsOneGain) {
    TempDir dir;
    Section sec(dir.path());
    Main& m = *sec.s.main;
    sec.Liberate({4, 9});
    sec.Load();
    const double before = m.autoGold_Base;
    // Gold for items 0 and 1 together, which is also the price of item 2 alone.
    m.gold = BasePrice(4) * (1 + 2);
    sec.Press(0, "BuyAll");
    for (const auto& [item, bought] :
         {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}, std::pair{3, false}})
        EXPECT_EQ(sec.Flag(4, item), bought) << item;
    EXPECT_TRUE(sec.Enabled(0, 2));
    EXPECT_TRUE(sec.Enabled(0, 3));
    EXPECT_DOUBLE_EQ(m.gold, 0);
    const double sum = Economy(4) * (0.1 + 0.2);
    EXPECT_DOUBLE_EQ(m.autoGold_Base, before + sum);
    EXPECT_EQ(sec.gains->shown, 1);
    EXPECT_EQ(m.txtEffectGold->content, "+ 150");

    // The rest at once; the region is done and the next one moves up, untouched.
    m.gold = 1e9;
    sec.Press(0, "BuyAll");
    EXPECT_EQ(sec.gains->shown, 2);
    EXPECT_EQ(m.txtEffectGold->content, "+ 350");
    EXPECT_EQ(sec.Listed(), (std::vector<int>{9}));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(sec.Flag(9, i)) << i;

    // Nothing affordable: no gain to show.
    m.gold = 0;
    sec.Press(0, "BuyAll");
    EXPECT_EQ(sec.gains->shown, 2);
}

TEST(InfrastructurePurchases, FinishingARegionByItsFirstItemLeavesTheNextRegionAlone) {
    TempDir dir;
    Section sec(dir.path());
    for (int item : {1, 2, 3}) keys::infrastructure.Set(sec.prefs(), 4 * 4 + item, true);
    sec.Liberate({4, 9});
    sec.Load();
    sec.s.main->gold = 1e9;
    sec.Press(0, "BuyAll");
    EXPECT_TRUE(sec.Flag(4, 0));
    EXPECT_EQ(sec.Listed(), (std::vector<int>{9}));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(sec.Flag(9, i)) << i;
    EXPECT_EQ(sec.s.main->txtEffectGold->content, "+ 50");
}

TEST(InfrastructurePurchases, ACompleteContinentPaysFiveTimesWhatTheItemShows) {
    const struct {
        int region, continents;
        double factor;
    } cases[] = {{3, 1, 5.0}, {20, 1, 1.0}, {100, 7, 5.0}, {104, 7, 1.0}, {110, 8, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        TempDir dir;
        Section sec(dir.path());
        Main& m = *sec.s.main;
        m.continentAchieve = c.continents;
        sec.Liberate({c.region});
        sec.Load();
        const double before = m.autoGold_Base;
        const double shown = Economy(c.region) * 0.2;
        EXPECT_EQ(sec.TextOf(0, "Item1/Effect"), "+ " + sec.s.calculator->ChangeNumber(shown) + "/s");
        m.gold = 1e9;
        sec.Inf(0).ClickPurchasedInfra(1);
        EXPECT_DOUBLE_EQ(m.autoGold_Base - before, shown * c.factor);
        EXPECT_EQ(m.txtEffectGold->content, "+ " + std::to_string(static_cast<long long>(shown * c.factor)));
        // The running sum agrees with the income worked out afresh.
        const double running = m.autoGold_Base;
        m.AutoGoldCalculator_Base();
        EXPECT_DOUBLE_EQ(m.autoGold_Base, running);
    }
}

TEST(InfrastructureList, ListsFourRegionsInOrderAndBringsInTheNextWhenOneIsDone) {
    TempDir dir;
    Section sec(dir.path());
    // Region 2 has everything already; 3 is not liberated.
    for (int item = 0; item < 4; ++item) keys::infrastructure.Set(sec.prefs(), 2 * 4 + item, true);
    sec.Liberate({2, 5, 7, 9, 11, 12, 140});
    sec.Load();
    EXPECT_EQ(sec.Listed(), (std::vector<int>{5, 7, 9, 11}));

    sec.s.main->gold = 1e9;
    for (int i = 0; i < 4; ++i) sec.Inf(1).ClickPurchasedInfra(i);  // the last item finishes region 7
    sec.Frames(2);
    EXPECT_EQ(sec.Listed(), (std::vector<int>{5, 9, 11, 12}));
    // The panel that took over shows its new region afresh, all for sale.
    EXPECT_EQ(sec.TextOf(1, "Region"), sec.s.map->region[9].regionName);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sec.Enabled(1, i)) << i;
    EXPECT_EQ(sec.TextOf(3, "Item0/Effect"), "+ " + sec.s.calculator->ChangeNumber(Economy(12) * 0.1) + "/s");

    for (int region : {5, 9, 11}) {
        sec.Press(0, "BuyAll");
        EXPECT_TRUE(sec.Flag(region, 3)) << region;
    }
    EXPECT_EQ(sec.Listed(), (std::vector<int>{12, 140}));
}

TEST(InfrastructureList, TheSectionGrowsByOnePanelPerRegionAndTheRosterFollows) {
    TempDir dir;
    Section sec(dir.path());
    Build& build = *sec.s.build;
    sec.Load();
    // Nothing to list: every panel hidden, no room kept for them, and the note says where
    // regions come from.
    EXPECT_EQ(sec.Listed(), std::vector<int>{});
    EXPECT_EQ(build.x, 0);
    const float empty = sec.RosterTop();
    Node* note = sec.Panel(0).Parent()->Child("InfrastructureNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text->content, sec.s.language->GetText(86));
    EXPECT_GE(empty, kTop + build.infraHeader->rect.size.y);
    EXPECT_LE(sec.rosterHead->WorldBox().max.y, note->WorldBox().min.y);

    sec.Liberate({1, 6, 8});
    sec.Load();
    ASSERT_EQ(build.x, 3);
    EXPECT_EQ(note->text->content, sec.s.language->GetText(85));
    const float pitch = sec.Panel(0).rect.pos.y - sec.Panel(1).rect.pos.y;
    EXPECT_GE(pitch, sec.Panel(0).rect.size.y);
    EXPECT_FLOAT_EQ(sec.RosterTop(), empty + 3 * pitch);
    // The roster starts below the last panel, and the list is tall enough for it.
    const Box last = sec.Panel(2).WorldBox();
    EXPECT_LE(sec.rosterHead->WorldBox().max.y, last.min.y);
    EXPECT_GE(sec.stack->ContentHeight(), sec.RosterTop() + sec.rosterHead->rect.size.y);
    for (int i = 0; i < 2; ++i) EXPECT_LE(sec.Panel(i + 1).WorldBox().max.y, sec.Panel(i).WorldBox().min.y) << i;

    // Finishing a region shrinks the section by one panel.
    sec.s.main->gold = 1e9;
    sec.Press(2, "BuyAll");
    EXPECT_EQ(build.x, 2);
    EXPECT_FLOAT_EQ(sec.RosterTop(), empty + 2 * pitch);

    // The header folds the section away and brings it back.
    Node& header = *build.infraHeader;
    EXPECT_GE(header.rect.size.y, 88.0f);  // a finger's height
    sec.Press(header);
    EXPECT_EQ(sec.Listed(), std::vector<int>{});
    EXPECT_FALSE(note->IsShown());
    EXPECT_FLOAT_EQ(sec.RosterTop(), empty - note->rect.size.y);
    sec.Press(header);
    EXPECT_EQ(sec.Listed(), (std::vector<int>{1, 6}));
    EXPECT_FLOAT_EQ(sec.RosterTop(), empty + 2 * pitch);
}

TEST(InfrastructureSave, ARestartKeepsTheBoughtItems) {
    TempDir dir;
    {
        Section sec(dir.path());
        sec.Liberate({4, 9});
        sec.Load();
        sec.s.main->gold = 1e9;
        sec.Press(0, "BuyAll");
        sec.Press(0, "Buy2");
        ASSERT_EQ(sec.Listed(), (std::vector<int>{9}));
    }
    Section sec(dir.path());
    for (int k = 0; k < kRegionCount * 4; ++k) {
        const bool bought = (k >= 16 && k < 20) || k == 9 * 4 + 2;
        EXPECT_EQ(keys::infrastructure.Get(sec.prefs(), k), bought) << k;
    }
    sec.Load();
    EXPECT_EQ(sec.Listed(), (std::vector<int>{9}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sec.Enabled(0, i), i != 2);
        EXPECT_EQ(sec.TextOf(0, "Buy" + std::to_string(i) + "/Label") == "MAX", i == 2);
    }
    EXPECT_DOUBLE_EQ(sec.s.main->autoGold_Base, Economy(4) * 2 + Economy(9) * 1.3);
}

// The section in the real game: a loaded game lists its liberated regions, buying a whole
// region doubles its income, and the next liberated region moves up.
TEST(InfrastructureInTheGame, ALoadedGameListsItsRegionsAndBuyAllDoublesTheIncome) {
    TempDir dir;
    test::SavedGame(dir.path(),
                    {{"independence0", 1}, {"independence1", 1}, {"timeNow", static_cast<int>(test::kTestClockStart)}});
    auto game = test::MakeGame(dir.path());
    game->Frame();
    const GameScene& s = game->scene();
    const std::string panel = "Canvas/BottomPanel/Lists/Production/Content/Infrastructure0";
    ASSERT_TRUE(game->engine().Find(panel)->IsShown());
    EXPECT_TRUE(game->engine().Find("Canvas/BottomPanel/Lists/Production/Content/Infrastructure1")->IsShown());
    EXPECT_FALSE(game->engine().Find("Canvas/BottomPanel/Lists/Production/Content/Infrastructure2")->IsShown());
    const double before = s.main->autoGold;
    EXPECT_DOUBLE_EQ(before, s.map->region[0].economy + s.map->region[1].economy);
    s.main->gold = 1e9;
    test::Press(*game, panel + "/BuyAll");
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(keys::infrastructure.Get(game->prefs(), k)) << k;
    EXPECT_DOUBLE_EQ(s.main->autoGold, before + s.map->region[0].economy);
    // Region 0 is finished: region 1 takes the first panel, and the second is no longer needed.
    EXPECT_EQ(game->engine().Find(panel + "/Region")->text->content, s.map->region[1].regionName);
    EXPECT_FALSE(game->engine().Find("Canvas/BottomPanel/Lists/Production/Content/Infrastructure1")->IsShown());
}

}  // namespace
}  // namespace idlefront
