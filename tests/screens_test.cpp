// The screens as a player reads them: every label of every screen in every language in its box,
// none over another, and the lines that tell what the game did or cannot do.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/game.h"
#include "core/main.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/sdl/frontend.h"
#include "production/soldier_and_weapon.h"
#include "progression/achieve.h"
#include "progression/story.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "test_support.h"
#include "text/language_mng.h"
#include "ui/floating_gain.h"
#include "ui/ui_kit.h"
#include "war/war.h"

namespace idlefront {
namespace {

using test::MakeGame;
using test::Press;
using test::SkipTheOpening;
using test::TempDir;

const std::string kLists = "Canvas/BottomPanel/Lists/";

std::string Content(const Engine& engine, const std::string& path) {
    const Node* n = engine.Find(path);
    return n && n->text ? n->text->content : "(no text at " + path + ")";
}

bool Overlap(const Box& a, const Box& b, float slack = 1.0f) {
    return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y &&
           b.min.y + slack < a.max.y;
}

bool Inside(const Box& inner, const Box& outer, float slack = 1.0f) {
    return inner.min.x + slack >= outer.min.x && inner.max.x <= outer.max.x + slack && inner.min.y + slack >= outer.min.y &&
           inner.max.y <= outer.max.y + slack;
}

// The screen a label belongs to: a child of the canvas, or one popup of the overlay canvas.
std::string LayerOf(const Node& n) {
    std::vector<const Node*> chain;
    for (const Node* p = &n; p; p = p->Parent()) chain.push_back(p);
    // chain: n ... Canvas, root
    for (std::size_t i = chain.size(); i-- > 0;)
        if (chain[i]->Name() == "Canvas" && i >= 1) {
            const Node* top = chain[i - 1];
            if (top->Name() == "ETCCanvas" && i >= 2) return top->Name() + "/" + chain[i - 2]->Name();
            return top->Name();
        }
    return "";
}

const Node* ScrollAncestor(const Node& n) {
    for (const Node* p = n.Parent(); p; p = p->Parent())
        if (p->scroll) return p;
    return nullptr;
}

// The shown labels and the panels that hide what lies under them, in the order they are drawn.
struct Drawn {
    std::vector<const Node*> texts;
    std::vector<std::pair<const Node*, std::size_t>> covers;  // with their place in the order
    std::map<const Node*, std::size_t> place;
};

void CollectShown(const Node& n, Drawn& out) {
    if (!n.IsShown()) return;
    const std::size_t at = out.place.size();
    out.place[&n] = at;
    // The gains float out of their place for a moment by design (the timer test holds them).
    if (n.text && !n.text->content.empty() && !n.GetComponent<FloatingGain>()) out.texts.push_back(&n);
    if (n.blocksInput && n.image) out.covers.emplace_back(&n, at);
    for (const auto& c : n.Children()) CollectShown(*c, out);
}

bool IsUnder(const Node& n, const Node& ancestor) {
    for (const Node* p = n.Parent(); p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

// Under a panel drawn after it (a popup, the raised bottom panel, the war in progress on the map).
bool Covered(const Node& text, const Drawn& drawn) {
    const std::size_t at = drawn.place.at(&text);
    for (const auto& [cover, place] : drawn.covers)
        if (place > at && !IsUnder(*cover, text) && Overlap(text.WorldBox(), cover->WorldBox())) return true;
    return false;
}

struct FontCloser {
    void operator()(TTF_Font* f) const noexcept { TTF_CloseFont(f); }
};

// The width a one-line text takes at the smallest size its label allows, as the window draws it
// at `scale` (pixels per canvas unit), in canvas units; the face as the painter picks it.
class Measure {
public:
    explicit Measure(Resources& resources) : resources_(resources) {}

    float Width(const Text& text, float scale) {
        const Font& builtin = resources_.GetFont("Arial.ttf");
        const Font* face = text.font ? text.font : &builtin;
        const int size = text.bestFit ? std::min(text.bestFitMin, text.bestFitMax) : text.fontSize;
        const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
        TTF_Font* f = Open(*face, px, text.bold);
        if (face != &builtin) {
            TTF_Font* probe = Open(*face, 16, false);
            for (unsigned char c : text.content)
                if (c < 0x80 && c > 0x20 && !TTF_GlyphIsProvided32(probe, c)) f = Open(builtin, px, text.bold);
        }
        int w = 0, h = 0;
        TTF_SizeUTF8(f, text.content.c_str(), &w, &h);
        return static_cast<float>(w) / scale;
    }

private:
    TTF_Font* Open(const Font& font, int px, bool bold) {
        const bool boldFile = bold && !font.boldFile.empty();
        const std::string file = (boldFile ? font.boldFile : font.file).string();
        auto key = std::make_tuple(file, font.faceIndex, px, bold);
        auto& slot = fonts_[key];
        if (!slot) {
            slot.reset(TTF_OpenFontIndex(file.c_str(), px, font.faceIndex));
            if (slot && bold && !boldFile) TTF_SetFontStyle(slot.get(), TTF_STYLE_BOLD);
        }
        return slot.get();
    }

    Resources& resources_;
    std::map<std::tuple<std::string, long, int, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
};

// Every shown label of the screen as it stands, in every language: inside its parent, over no
// other label of its screen, and whole at the smallest size it may shrink to, on the canvas and
// on a 360 x 640 window.
void ExpectEveryLabelReads(Game& game, const std::string& screen) {
    LanguageMng& lang = *game.scene().language;
    Measure measure(game.resources());
    const int chosen = static_cast<int>(lang.e_country);
    for (int pick = 0; pick < kLanguageCount; ++pick) {
        lang.SelectLanguage(pick);
        game.Frames(2);
        const std::string_view language = kLanguageAttributes[static_cast<std::size_t>(lang.e_country)];
        Drawn drawn;
        CollectShown(*game.engine().Find("Canvas"), drawn);
        std::vector<const Node*> inView;
        for (const Node* t : drawn.texts) {
            // A row partly scrolled out of its list is cut by the list, as it should be.
            if (const Node* list = ScrollAncestor(*t); list && !Inside(t->WorldBox(), list->WorldBox())) continue;
            if (Covered(*t, drawn)) continue;
            inView.push_back(t);
            const std::string where = screen + ", " + std::string(language) + ": " + t->Path() + " \"" + t->text->content + "\"";
            EXPECT_TRUE(Inside(t->WorldBox(), t->Parent()->WorldBox())) << where << " runs past its parent";
            if (t->text->wrap || t->text->content.find('\n') != std::string::npos) continue;
            for (const float scale : {1.0f, 0.5f})
                EXPECT_LE(measure.Width(*t->text, scale), t->WorldBox().Width() + 1.0f)
                    << where << " is cut at " << 720 * scale << " x " << 1280 * scale;
        }
        for (std::size_t i = 0; i < inView.size(); ++i)
            for (std::size_t j = i + 1; j < inView.size(); ++j) {
                const Node& a = *inView[i];
                const Node& b = *inView[j];
                if (LayerOf(a) != LayerOf(b)) continue;
                EXPECT_FALSE(Overlap(a.WorldBox(), b.WorldBox()))
                    << screen << ", " << language << ": " << a.Path() << " \"" << a.text->content << "\" overlaps "
                    << b.Path() << " \"" << b.text->content << "\"";
            }
    }
    lang.SelectLanguage(chosen);
    game.Frames(1);
}

// A saved game a day after its first war was won, with soldiers at home and gold for the shops.
void VeteranSave(const std::filesystem::path& dir) {
    // Soldiers for a close win over region 6, whose war lasts long enough to be watched.
    test::SavedGame(dir, {{"barrackItemCount0", 1},
                          {"soldierPop0", test::RecruitsToBeat(6, 1.1)},
                          {"independence0", 1},
                          {"timeNow", static_cast<int>(test::kTestClockStart) - 86400}});
}

TEST(Screens, EveryLabelOfANewGameReadsInEveryLanguage) {
    sdl::Library sdl(false);
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frames(3);
    const struct {
        const char* screen;
        std::vector<std::string> presses;  // from the screen before
    } steps[] = {
        {"production", {}},
        {"production lowered", {kLists + "Production/Content/Fold"}},
        {"war upgrades", {kLists + "Production/Content/Fold", "Canvas/BottomPanel/Tabs/War"}},
        {"medal upgrades", {"Canvas/BottomPanel/Tabs/Medals"}},
        {"rebirth", {kLists + "Medals/Content/Rebirth"}},
        {"map", {"Canvas/ETCCanvas/Rebirth/Close", "Canvas/BottomPanel/Tabs/Map"}},
        {"region with nobody to send", {"Canvas/MapCanvas/Region0"}},
        {"premium shop", {"Canvas/RegionInfo/Close", "Canvas/BottomPanel/Tabs/Shop"}},
        {"options", {"Canvas/Shop/Close", "Canvas/TopBar/Options"}},
        {"language list", {"Canvas/Options/Panel/Language"}},
        {"options with the visit taken", {"Canvas/Options/Languages/Close", "Canvas/Options/Panel/SocialReward"}},
        {"statistics", {"Canvas/Options/Panel/Statistics"}},
        {"cloud panel", {"Canvas/Statistics/Panel/Close", "Canvas/Options/Panel/Cloud"}},
        {"cloud save without a server", {"Canvas/Cloud/Save"}},
        {"saved games", {"Canvas/Cloud/Busy/Close", "Canvas/Cloud/Select"}},
    };
    for (const auto& step : steps) {
        for (const std::string& p : step.presses) Press(*game, p);
        ExpectEveryLabelReads(*game, step.screen);
    }
}

TEST(Screens, EveryLabelOfAGameUnderWayReadsInEveryLanguage) {
    sdl::Library sdl(false);
    TempDir dir;
    VeteranSave(dir.path());
    auto game = MakeGame(dir.path());
    game->Frames(3);
    game->scene().main->gold = 1e9;
    const std::string offer = kLists + "War/Content/ItemUpgrade0/Buy";
    const struct {
        const char* screen;
        std::vector<std::string> presses;
    } steps[] = {
        {"welcome back", {}},
        {"war upgrades with the offer of 10 and 20", {"Canvas/ETCCanvas/LoginReward/Close", "Canvas/BottomPanel/Tabs/War",
                                                      offer, offer, offer}},
        {"army", {"Canvas/BottomPanel/Tabs/Production", kLists + "Production/Content/Weapons"}},
        {"infrastructure", {kLists + "Production/Content/Infrastructure"}},
        // A close war, which lasts long enough to be watched.
        {"region forecast", {"Canvas/BottomPanel/Tabs/Map", "Canvas/MapCanvas/Region6"}},
        {"war under way", {"Canvas/RegionInfo/StartWar"}},
        {"battle view", {"Canvas/MapCanvas/DuringTheWar/Watch"}},
    };
    for (const auto& step : steps) {
        for (const std::string& p : step.presses) Press(*game, p);
        ExpectEveryLabelReads(*game, step.screen);
    }
    game->scene().war->Survive();
    game->Frames(70);
    ExpectEveryLabelReads(*game, "battle view with the result");
    Press(*game, "Canvas/WarScene/Close");
    ExpectEveryLabelReads(*game, "war result");
    Press(*game, "Canvas/WarResult/Close");
    game->scene().main->EarnDiamond(1000);
    Press(*game, "Canvas/BottomPanel/Tabs/Shop");
    for (int i = 0; i < 3; ++i) Press(*game, "Canvas/Shop/Premium" + std::to_string(i) + "/Buy");
    ExpectEveryLabelReads(*game, "premium shop with the buffs running");
    Press(*game, "Canvas/Shop/Close");
    ExpectEveryLabelReads(*game, "the buffs running");
}

TEST(Screens, EveryLabelOfTheStoryTheTutorialAndTheAchievementsReadsInEveryLanguage) {
    sdl::Library sdl(false);
    {
        TempDir dir;
        auto game = MakeGame(dir.path());
        game->Frames(3);
        ExpectEveryLabelReads(*game, "the opening story");
        for (int bubble = 0; bubble < 4; ++bubble) Press(*game, "Canvas/Story/Bubble/Next");
        ExpectEveryLabelReads(*game, "the tutorial");
        Press(*game, "Canvas/BottomPanel/Tabs/Production");
        Press(*game, kLists + "Production/Content/BarrackItem0/Buy");
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        ExpectEveryLabelReads(*game, "the tutorial on the map");
        Press(*game, "Canvas/MapCanvas/Region0");
        ExpectEveryLabelReads(*game, "the tutorial over the region popup");
    }
    TempDir dir;
    test::SavedGame(dir.path(), {{"storyCount", 6},
                                 {"achieveIndependenceCity", 21},
                                 {"achieveTraining", 150},
                                 {"fourthCityIndependence", 2},
                                 {"timeNow", static_cast<int>(test::kTestClockStart)}});
    auto game = MakeGame(dir.path());
    game->Frames(3);
    Story& story = *game->scene().story;
    Press(*game, "Canvas/BottomPanel/Tabs/Achievements");
    ExpectEveryLabelReads(*game, "achievements");
    Press(*game, "Canvas/Achievements/Online");
    ExpectEveryLabelReads(*game, "online achievements, signed out");
    Press(*game, "Canvas/AchievementsOnline/Close");
    game->scene().achieve->Claim(achieve_line::kContinent);
    ExpectEveryLabelReads(*game, "review request");
    Press(*game, "Canvas/ETCCanvas/Review/Later");
    Press(*game, "Canvas/Achievements/Close");
    story.Story6();
    Press(*game, "Canvas/Story/Ending0/Skip");
    ExpectEveryLabelReads(*game, "first ending");
    Press(*game, "Canvas/Story/Ending0/Continue");
    ExpectEveryLabelReads(*game, "after the first ending");
    Press(*game, "Canvas/Story/Bubble/Next");
    Press(*game, "Canvas/Story/Bubble/Next");
    Press(*game, "Canvas/Story/Ending1/Skip");
    ExpectEveryLabelReads(*game, "second ending");
    Press(*game, "Canvas/Story/Ending1/Continue");
    for (int episode = 0; episode < 3; ++episode) {
        story.CallSeason2Story(7 + episode);
        ExpectEveryLabelReads(*game, "episode " + std::to_string(episode));
        Press(*game, "Canvas/Story/Episode/Close");
    }
}

// The list tabs rise over the base: five rows and more in view, the barracks still above them
// and the base in view still taking the taps; the fold button lowers the list to the whole base.
TEST(Screens, AListTabShowsFiveRowsAndLeavesTheBarracksInView) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frames(3);
    Engine& engine = game->engine();
    const struct {
        const char* tab;
        const char* row;
    } cases[] = {{"Production", "BarrackItem0"}, {"War", "ItemUpgrade0"}};
    const Node& barracks = *engine.Find("Canvas/Base/Barracks0");
    for (const auto& c : cases) {
        Press(*game, "Canvas/BottomPanel/Tabs/" + std::string(c.tab));
        const Node& list = *engine.Find(kLists + c.tab);
        const Node& content = *list.Child("Content");
        int whole = 0;
        for (const auto& row : content.Children())
            if (row->IsShown() && row->rect.size.y >= scene::kRowHeight && Inside(row->WorldBox(), list.WorldBox())) ++whole;
        EXPECT_GE(whole, 5) << c.tab;
        EXPECT_GE(barracks.WorldBox().min.y - 30.0f, list.WorldBox().max.y) << c.tab << ": the barracks' progress is covered";
        const Node& base = *engine.Find("Canvas/Base");
        EXPECT_GE(base.WorldBox().Height(), 280.0f) << c.tab << ": too little base left to tap";
        EXPECT_LE(base.WorldBox().min.y, engine.Find("Canvas/BottomPanel")->WorldBox().max.y + 12.0f) << c.tab;
    }
    Press(*game, kLists + "War/Content/Fold");
    EXPECT_TRUE(engine.Click(*engine.Find("Canvas/Base/Factory0/Lock")).outcome != PressCheck::Outcome::Covered);
    EXPECT_GE(engine.Find("Canvas/Base")->WorldBox().Height(), 700.0f);
    // The map needs the base's room: the panel stays low with it, whatever the player chose.
    Press(*game, kLists + "War/Content/Fold");
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    EXPECT_FLOAT_EQ(engine.Find("Canvas/BottomPanel")->rect.size.y, scene::kBottomHeight);
    Press(*game, "Canvas/BottomPanel/Tabs/Production");
    EXPECT_FLOAT_EQ(engine.Find("Canvas/BottomPanel")->rect.size.y, scene::kSheetRaised);
}

// The gains float up from under the top bar and the timer stands on it: a gain is read whole
// through its whole rise while a war runs.
TEST(Screens, TheGainsFloatClearOfTheWarTimer) {
    TempDir dir;
    VeteranSave(dir.path());
    auto game = MakeGame(dir.path());
    game->Frames(3);
    Press(*game, "Canvas/ETCCanvas/LoginReward/Close");
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region2");
    Press(*game, "Canvas/RegionInfo/StartWar");
    Engine& engine = game->engine();
    const Node& timer = *engine.Find("Canvas/WarTimer");
    ASSERT_TRUE(timer.IsShown());
    for (const char* gain : {"Power", "Gold", "Diamond"}) {
        Node& g = *engine.Find("Canvas/Effects/" + std::string(gain));
        Box path = g.WorldBox();
        path.max.y += g.GetComponent<FloatingGain>()->rise;
        EXPECT_FALSE(Overlap(path, timer.WorldBox())) << gain;
    }
}

// With nobody at home the region popup says why a war cannot start, where the forecast stands,
// and the start looks unavailable; with an army the forecast shows the outcome in its colour.
TEST(Screens, TheRegionPopupTellsWhyAWarCannotStartAndColoursTheForecast) {
    const struct {
        int soldiers;
        int region;
        bool noArmy;
        const char* forecast;
        Color colour;
    } cases[] = {
        {0, 0, true, "", kit::role::Disabled},
        {40, 0, false, "Victory!", kit::role::SuccessText},
        {1, 15, false, "Defeat", kit::role::WarningText},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto game = MakeGame(dir.path());
        game->Frame();
        SkipTheOpening(*game);
        game->scene().saw->Add(0, c.soldiers);
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        Press(*game, "Canvas/MapCanvas/Region" + std::to_string(c.region));
        Engine& engine = game->engine();
        const std::string at = "soldiers " + std::to_string(c.soldiers);
        EXPECT_EQ(engine.Find("Canvas/RegionInfo/NoArmy")->IsShown(), c.noArmy) << at;
        EXPECT_EQ(engine.Find("Canvas/RegionInfo/Forecast")->IsShown(), !c.noArmy) << at;
        EXPECT_EQ(engine.Find("Canvas/RegionInfo/ForecastName")->IsShown(), !c.noArmy) << at;
        const Node& forecast = *engine.Find("Canvas/RegionInfo/Forecast");
        const Color start = engine.Find("Canvas/RegionInfo/StartWar")->image->color;
        if (c.noArmy) {
            EXPECT_EQ(Content(engine, "Canvas/RegionInfo/NoArmy"), "No soldiers to send yet: train some first!");
            EXPECT_EQ(start, c.colour) << at;
            Press(*game, "Canvas/RegionInfo/StartWar");
            EXPECT_FALSE(game->scene().war->Running()) << at;
            EXPECT_TRUE(engine.Find("Canvas/RegionInfo/NoArmy")->IsShown()) << at;
        } else {
            EXPECT_EQ(forecast.text->content, c.forecast) << at;
            EXPECT_EQ(forecast.text->color, c.colour) << at;
            EXPECT_EQ(start, kit::role::Confirm) << at;
        }
    }
}

// The result lists the ranks from the lowest up, then the weapons, and says the outcome in the
// colour of its meaning.
TEST(Screens, TheWarResultListsTheRanksThenTheWeaponsAndColoursTheOutcome) {
    const struct {
        int soldiers;
        int region;
        const char* outcome;
        Color colour;
    } cases[] = {{40, 0, "Victory!", kit::role::SuccessText}, {1, 15, "Defeat", kit::role::WarningText}};
    for (const auto& c : cases) {
        TempDir dir;
        auto game = MakeGame(dir.path());
        game->Frame();
        SkipTheOpening(*game);
        game->scene().saw->Add(0, c.soldiers);
        Press(*game, "Canvas/BottomPanel/Tabs/Map");
        Press(*game, "Canvas/MapCanvas/Region" + std::to_string(c.region));
        Press(*game, "Canvas/RegionInfo/StartWar");
        game->scene().war->Survive();
        game->Frames(2);
        const Node& victory = *game->engine().Find("Canvas/WarResult/Victory");
        EXPECT_EQ(victory.text->content, c.outcome);
        EXPECT_EQ(victory.text->color, c.colour) << c.outcome;

        std::vector<int> order;
        for (int slot = 0; slot < kPopulationSlots; ++slot)
            if (!IsWeaponSlot(slot)) order.push_back(slot);
        for (int slot = 0; slot < kPopulationSlots; ++slot)
            if (IsWeaponSlot(slot)) order.push_back(slot);
        float above = std::numeric_limits<float>::infinity();
        for (const int slot : order) {
            const Node& row = *game->engine().Find("Canvas/WarResult/Slots/Content/Slot" + std::to_string(slot));
            EXPECT_LT(row.rect.pos.y, above) << "slot " << slot << " stands out of its place";
            above = row.rect.pos.y;
        }
    }
}

// The welcome back tells when the reward stopped counting, in the player's language, and only
// then; it is paid as it shows, so it closes with OK.
TEST(Screens, TheWelcomeBackSaysWhenTheRewardStoppedCountingAtSixHours) {
    const struct {
        int away;
        const char* locale;
        bool capped;
        const char* cap;
    } cases[] = {
        {3600, "en_US.UTF-8", false, ""},
        {21600, "en_US.UTF-8", false, ""},
        {21601, "en_US.UTF-8", true, "Only your first 6 hours away were counted."},
        {86400, "de_DE.UTF-8", true, "Nur die ersten 6 Stunden Abwesenheit zählen."},
    };
    for (const auto& c : cases) {
        TempDir dir;
        test::SavedGame(dir.path(), {{"barrackItemCount0", 1}, {"timeNow", static_cast<int>(test::kTestClockStart) - c.away}});
        auto game = MakeGame(dir.path(), c.locale);
        game->Frames(3);
        Engine& engine = game->engine();
        ASSERT_TRUE(engine.Find("Canvas/ETCCanvas/LoginReward")->IsShown()) << c.away;
        const Node& cap = *engine.Find("Canvas/ETCCanvas/LoginReward/Cap");
        EXPECT_EQ(cap.IsShown(), c.capped) << c.away;
        if (c.capped) {
            EXPECT_EQ(cap.text->content, c.cap) << c.away;
        }
        LanguageMng& lang = *game->scene().language;
        EXPECT_EQ(Content(engine, "Canvas/ETCCanvas/LoginReward/Close/Label"), lang.GetText(scene::text_id::Ok));
        if (std::string(c.locale).starts_with("en")) {
            EXPECT_EQ(Content(engine, "Canvas/ETCCanvas/LoginReward/Away"),
                      "You were away for " + std::to_string(c.away / 60) + " min.");
        }
    }
}

// Six building rows, six names, in every language; each level in the player's word for it, on
// a new game too.
TEST(Screens, EveryBuildingRowHasANameOfItsOwnAndALevelInThePlayersWord) {
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frames(3);
    Engine& engine = game->engine();
    LanguageMng& lang = *game->scene().language;
    const std::string content = kLists + "Production/Content/";
    const struct {
        int pick;
        const char* level;
    } words[] = {{1, " Lv. 0"}, {7, " Ур. 0"}, {8, " St. 0"}, {5, " Niv. 0"}};
    for (const auto& w : words) {
        lang.SelectLanguage(w.pick);
        game->Frames(2);
        const std::string_view language = kLanguageAttributes[static_cast<std::size_t>(lang.e_country)];
        std::set<std::string> names;
        for (const char* row : {"BarrackItem", "FactoryItem", "FactoryAdd"})
            for (int i = 0; i < 3; ++i) names.insert(Content(engine, content + row + std::to_string(i) + "/Name"));
        EXPECT_EQ(names.size(), 9u) << language;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Content(engine, content + "BarrackItem" + std::to_string(i) + "/Level"), w.level) << language;
            EXPECT_EQ(Content(engine, content + "FactoryAdd" + std::to_string(i) + "/Level"), w.level) << language;
        }
    }
    // The level follows a purchase in the language shown.
    lang.SelectLanguage(7);
    game->scene().main->gold = 1e6;
    Press(*game, content + "BarrackItem1/Buy");
    EXPECT_EQ(Content(engine, content + "BarrackItem1/Level"), " Ур. 1");
}

TEST(Screens, EveryLabelOfTheHeroScreensReadsInEveryLanguage) {
    sdl::Library sdl(false);
    TempDir dir;
    // Two heroes owned, one of them equipped; the cards offer an owned hero and a grade A one.
    test::SavedGame(dir.path(), {{"heroLevel0", 3}, {"heroLevel9", 2}, {"equipHeroCode0", 0}, {"heroItemCode1", 9},
                                 {"heroItemCode2", 11}, {"diamond", 500}, {"renewalCount", 3},
                                 {"timeNow", static_cast<int>(test::kTestClockStart)}});
    auto game = MakeGame(dir.path());
    game->Frames(3);
    const std::string info = "Canvas/HeroInfo/";
    const struct {
        const char* screen;
        std::vector<std::string> presses;
    } steps[] = {
        {"hero slots", {}},
        {"hero slots beside the running buffs",
         {"Canvas/BottomPanel/Tabs/Shop", "Canvas/Shop/Premium0/Buy", "Canvas/Shop/Premium1/Buy", "Canvas/Shop/Premium2/Buy",
          "Canvas/Shop/Close"}},
        {"hero shop", {"Canvas/BottomPanel/Tabs/Heroes"}},
        {"hero purchase", {"Canvas/HeroShop/Card1/BuyDiamond"}},
        {"hero information", {info + "Purchase/Cancel", "Canvas/HeroShop/Heroes/Content/Hero3"}},
        {"hero equip", {info + "Panel/Close", "Canvas/HeroShop/Heroes/Content/Hero9"}},
        {"hero unequip", {info + "Equip/Cancel", "Canvas/HeroShop/Heroes/Content/Hero0"}},
        {"renewal question", {info + "Unequip/Cancel", "Canvas/HeroShop/FreeRenewal"}},
    };
    for (const auto& step : steps) {
        for (const std::string& p : step.presses) Press(*game, p);
        ExpectEveryLabelReads(*game, step.screen);
    }
}

// The skill names under the slots, in every language: a name of several words breaks between
// them, and a name of one long word ("Trommelwirbel") shrinks onto its line, never broken inside.
TEST(Screens, ASkillNameUnderASlotBreaksOnlyBetweenItsWords) {
    sdl::Library sdl(false);
    // Heroes of every skill type, four slots at a time.
    const std::vector<std::vector<int>> lineups{{3, 8, 10, 13}, {2, 9, 1, 5}, {0, 4, 14}};
    for (const auto& lineup : lineups) {
        TempDir dir;
        std::vector<std::pair<std::string, int>> save{{"timeNow", static_cast<int>(test::kTestClockStart)}};
        for (std::size_t slot = 0; slot < lineup.size(); ++slot) {
            save.emplace_back("heroLevel" + std::to_string(lineup[slot]), 1);
            save.emplace_back("equipHeroCode" + std::to_string(slot), lineup[slot]);
        }
        test::SavedGame(dir.path(), save);
        auto game = MakeGame(dir.path());
        game->Frames(3);
        LanguageMng& lang = *game->scene().language;
        Measure measure(game->resources());
        for (int pick = 0; pick < kLanguageCount; ++pick) {
            lang.SelectLanguage(pick);
            game->Frames(2);
            for (std::size_t slot = 0; slot < lineup.size(); ++slot) {
                const Node& name = *game->engine().Find("Canvas/HeroSlots/Slot" + std::to_string(slot) + "/Skill/Name");
                const Text& text = *name.text;
                ASSERT_FALSE(text.content.empty());
                std::istringstream words(text.content);
                for (std::string word; words >> word;) {
                    // A name wrapped as it comes is drawn at its largest size whenever its lines
                    // fit the box; one that keeps its words whole shrinks until each of them fits.
                    Text alone = text;
                    alone.content = word;
                    if (text.wrap && !text.wholeWords) {
                        alone.fontSize = text.bestFit ? text.bestFitMax : text.fontSize;
                        alone.bestFit = false;
                    }
                    for (const float scale : {1.0f, 0.5f})
                        EXPECT_LE(measure.Width(alone, scale), name.WorldBox().Width() + 1.0f)
                            << kLanguageAttributes[static_cast<std::size_t>(lang.e_country)] << ": \"" << word
                            << "\" of \"" << text.content << "\" is broken inside the word at " << 720 * scale << " x "
                            << 1280 * scale;
                }
            }
        }
    }
}

// A long game's base: four heroes in the slots with their skills' times, barracks of three-digit
// levels, the three factories built; every label reads in every language on the smallest window,
// the batch labels stand clear of the slots, the factories' bars clear of the crates and drums at
// the base's foot, each factory in its own picture, and a sold card's stamp off the hero's face.
TEST(Screens, TheBaseOfALongGameReadsInEveryLanguage) {
    sdl::Library sdl(false);
    TempDir dir;
    std::vector<std::pair<std::string, int>> save = {{"soldierPop0", 5000}, {"diamond", 500},
                                                     {"heroItemCode0", 4}, {"timeNow", test::kLoadSecond}};
    for (int i = 0; i < 3; ++i) {
        save.emplace_back("barrackItemCount" + std::to_string(i), 100 + 50 * i);
        save.emplace_back("factoryItemCount" + std::to_string(i), 1);
    }
    const int heroes[] = {1, 7, 10, 13};
    for (int slot = 0; slot < 4; ++slot) {
        save.emplace_back("heroLevel" + std::to_string(heroes[slot]), 1);
        save.emplace_back("equipHeroCode" + std::to_string(slot), heroes[slot]);
    }
    save.emplace_back("heroLevel4", 1);
    save.emplace_back("heroItemSoldOut0", 1);
    for (int r = 0; r < 16; ++r) save.emplace_back("independence" + std::to_string(r), 1);
    test::SavedGame(dir.path(), save);
    auto game = MakeGame(dir.path());
    game->Frames(3);
    Engine& engine = game->engine();
    if (engine.Find("Canvas/ETCCanvas/LoginReward")->IsShown()) Press(*game, "Canvas/ETCCanvas/LoginReward/Close");
    for (int s = 0; s < 4 * 12; ++s) game->Frame(0.25);  // batches trained: their labels up
    ExpectEveryLabelReads(*game, "the base of a long game");
    Press(*game, kLists + "Production/Content/Fold");
    ExpectEveryLabelReads(*game, "the base of a long game, lowered");

    for (int i = 0; i < 3; ++i) {
        const std::string barracks = "Canvas/Base/Barracks" + std::to_string(i);
        const Node& batch = *engine.Find(barracks + "/Batch");
        if (i == 0) {
            ASSERT_FALSE(batch.text->content.empty()) << barracks;
        }
        for (const auto& slot : engine.Find("Canvas/HeroSlots")->Children())
            for (const char* part : {"", "Skill", "CoolDown", "SkillTime"}) {
                const Node* n = *part ? slot->Child(part) : slot.get();
                if (n && n->IsShown()) {
                    EXPECT_FALSE(Overlap(batch.WorldBox(), n->WorldBox())) << barracks << " batch under " << n->Path();
                }
            }
        // The base's picture keeps its crates and drums in its last 50 units.
        const Node& bar = *engine.Find("Canvas/Base/Factory" + std::to_string(i) + "/Building/Progress");
        EXPECT_GE(bar.WorldBox().min.y, engine.Find("Canvas/Base/Ground")->WorldBox().min.y + 50.0f) << bar.Path();
    }
    std::set<std::string> works;
    for (int i = 0; i < 3; ++i) works.insert(engine.Find("Canvas/Base/Factory" + std::to_string(i) + "/Building/Picture")->image->picture);
    EXPECT_EQ(works.size(), 3u);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(Content(engine, "Canvas/HeroSlots/Slot" + std::to_string(slot) + "/SkillTime/Value").empty()) << slot;

    Press(*game, "Canvas/BottomPanel/Tabs/Heroes");
    ExpectEveryLabelReads(*game, "the hero shop with a card sold");
    const Box stamp = engine.Find("Canvas/HeroShop/Card0/SoldOut")->WorldBox();
    Box face = engine.Find("Canvas/HeroShop/Card0/Figure")->WorldBox();
    face.min.y = face.max.y - face.Height() * 0.6f;
    ASSERT_TRUE(engine.Find("Canvas/HeroShop/Card0/SoldOut")->IsShown());
    EXPECT_FALSE(Overlap(stamp, face)) << "the stamp covers the hero's face";
}

// The question before a lost war and the word a refused press says read in every language.
TEST(Screens, TheDefeatQuestionAndTheRefusalsReadInEveryLanguage) {
    sdl::Library sdl(false);
    TempDir dir;
    test::SavedGame(dir.path(), {{"independence0", 1}, {"barrackItemCount0", 1}, {"soldierPop0", 3},
                                 {"timeNow", test::kLoadSecond}});
    auto game = MakeGame(dir.path());
    game->Frames(3);
    const auto touch = [&](const std::string& path) {
        const Vec2 at = game->engine().Find(path)->WorldBox().Centre();
        game->engine().input.PressDown(5, at);
        game->Frame();
        game->engine().input.PressUp(5, at);
        game->Frames(2);
        ASSERT_TRUE(game->engine().Find("Canvas/Answers/Toast")->IsShown()) << path;
        ExpectEveryLabelReads(*game, "the word of " + path);
    };
    touch("Canvas/HeroSlots/Slot0");
    Press(*game, "Canvas/BottomPanel/Tabs/Map");
    Press(*game, "Canvas/MapCanvas/Region15");
    Press(*game, "Canvas/RegionInfo/StartWar");
    ASSERT_TRUE(game->engine().Find("Canvas/RegionInfo/DefeatConfirm")->IsShown());
    ExpectEveryLabelReads(*game, "the defeat question");
    Press(*game, "Canvas/RegionInfo/DefeatConfirm/Yes");
    touch("Canvas/MapCanvas/Region3");
}

TEST(Screens, TheGameAsTextItsQuestionAndItsRefusalsReadInEveryLanguage) {
    sdl::Library sdl(false);
    TempDir dir;
    auto game = MakeGame(dir.path());
    game->Frames(3);
    Press(*game, "Canvas/TopBar/Options");
    Press(*game, "Canvas/Options/Panel/Export");
    ExpectEveryLabelReads(*game, "the game copied");
    Press(*game, "Canvas/Options/SaveTextNotice/Close");
    Press(*game, "Canvas/Options/Panel/Import");
    ASSERT_TRUE(game->engine().Find("Canvas/Options/ImportConfirm")->IsShown());
    ExpectEveryLabelReads(*game, "the import question");
    Press(*game, "Canvas/Options/ImportConfirm/No");
    // Each refusal the player can meet, the longest words among them.
    const std::string copied = game->engine().device.Clipboard();
    for (const std::string& pasted : {std::string(), "IdleFront0" + copied.substr(10), copied.substr(0, 11) + "0" + copied.substr(12),
                                      copied.substr(0, copied.rfind(' '))}) {
        game->engine().device.SetClipboard(pasted);
        Press(*game, "Canvas/Options/Panel/Import");
        ASSERT_TRUE(game->engine().Find("Canvas/Options/SaveTextNotice")->IsShown());
        ExpectEveryLabelReads(*game, "the refusal of \"" + pasted.substr(0, 24) + "\"");
        Press(*game, "Canvas/Options/SaveTextNotice/Close");
    }
}

}  // namespace
}  // namespace idlefront
