#include "scene/game_scene.h"

#include "common/balance.h"
#include "common/balance_heroes.h"
#include "common/game_events.h"
#include "core/main.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/resources.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "production/moving_area.h"
#include "production/soldier_and_weapon.h"
#include "progression/achieve.h"
#include "progression/achieve_balance.h"
#include "progression/story.h"
#include "progression/tutorial.h"
#include "scene/medal_tab.h"
#include "scene/screens.h"
#include "services/game_services.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "upgrades/build.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/medal_balance.h"
#include "upgrades/premium_balance.h"
#include "upgrades/system_upgrade.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {

using namespace scene;

namespace {

// The components that publish or listen get the game's events (the shop items get theirs where
// their rows are wired, in `BindShopItem`).
void WireEvents(GameScene& s) {
    GameEvents* events = s.events;
    for (Barracks* b : s.barracks) b->Listen(*events);
    s.main->Listen(*events);
    s.build->Listen(*events);
    s.movingArea->Listen(*events);
    s.war->events = events;
    s.slr->events = events;
    s.heroStore->Listen(*events);
    s.map->events = events;
    s.achieve->Listen(*events);
    s.story->Listen(*events);
    s.tutorial->Listen(*events);
}

// The progression's collaborators: the achievements feed the story, the story starts the
// tutorial, and the load and the new game reach both.
void WireProgression(GameScene& s) {
    Achieve& a = *s.achieve;
    a.story = s.story;
    a.map = s.map;
    a.main = s.main;
    a.cal = s.calculator;
    a.mngLang = s.language;
    a.services = s.services;
    Story& st = *s.story;
    st.mngLang = s.language;
    st.tutorial = s.tutorial;
    Tutorial& t = *s.tutorial;
    t.main = s.main;
    t.saw = s.saw;
    t.war = s.war;
    t.map = s.map;
    t.mngLang = s.language;
    s.slr->achieve = s.achieve;
    s.slr->story = s.story;
}

}  // namespace

GameScene BuildGameScene(Engine& engine) {
    GameScene s;
    Resources& res = *engine.resources;
    // The balance first: a damaged table stops the start before anything is built.
    const balance::Production production = balance::LoadProduction(res.ContentDir());
    const balance::WarUpgrades warUpgrades = balance::LoadWarUpgrades(res.ContentDir());
    const balance::World world = balance::LoadWorld(res.ContentDir());
    const MedalBalance medalBalance = LoadMedalBalance(res.ContentDir());
    const PremiumBalance premiumBalance = LoadPremiumBalance(res.ContentDir());
    const balance::Heroes heroes = balance::LoadHeroes(res.ContentDir());
    AchieveBalance achieveBalance = LoadAchieveBalance(res.ContentDir());

    // Managers come first: the language table must be read before anyone asks for a text.
    Node& managers = engine.Root().AddChild("Managers");
    s.events = &managers.AddComponent<GameEvents>();
    s.language = &managers.AddComponent<LanguageMng>();
    // Without fonts-nanum the languages it draws take the built-in face (the language manager says so).
    s.language->fontDefault = res.FindFont("NanumGothic");
    s.language->fontNanum = res.FindFont("NanumBarunGothic");
    s.calculator = &managers.AddComponent<Calculator>();
    s.saw = &managers.AddComponent<SoldierAndWeapon>();
    s.map = &managers.AddComponent<Map>();
    s.war = &managers.AddComponent<War>();
    s.build = &managers.AddComponent<Build>();
    s.tutorial = &managers.AddComponent<Tutorial>();
    s.services = &managers.AddComponent<GameServices>();
    s.story = &managers.AddComponent<Story>();
    s.achieve = &managers.AddComponent<Achieve>();
    s.achieve->balance = std::move(achieveBalance);
    s.heroStore = &managers.AddComponent<HeroStore>();
    s.main = &managers.AddComponent<Main>();
    s.slr = &managers.AddComponent<SaveLoadRebirth>();
    s.popups = &managers.AddComponent<PopupManager>();
    s.map->mngLang = s.language;
    s.heroStore->mngLang = s.language;
    s.heroStore->SetBalance(heroes);
    s.calculator->mngLang = s.language;

    Main& m = *s.main;
    m.calculator = s.calculator;
    m.mngLang = s.language;
    m.income = s.map;
    m.war = s.war;
    s.saw->main = s.main;
    m.BGM1 = &engine.AddMusicPlayer("BGM1");
    m.BGM2 = &engine.AddMusicPlayer("BGM2");

    Node& canvas = engine.Root().AddChild("Canvas");
    canvas.rect = RectLayout::Fill();
    Node& base = BuildBase(canvas, s);
    s.playArea = &base;
    s.movingArea->saw = s.saw;
    BuildBottomPanel(canvas, *s.language, s.upgradeMenu);
    BuildProductionTab(*canvas.Find("BottomPanel/Lists/Production"), s, production);
    BuildUpgradeTab(*canvas.Find("BottomPanel/Lists/War"), s, production, warUpgrades);
    BuildHeroSlots(canvas, s, heroes);
    BuildTopBar(canvas, m, *s.upgradeMenu);
    // The timer sits on the top bar, so it is drawn after it.
    BuildWarTimer(canvas, m);
    BuildBuffs(canvas, s, premiumBalance);
    BuildEffects(canvas, m);

    BuildMapScreen(canvas, s, world);
    BuildCloudPanel(canvas, s);
    BuildShopScreen(canvas, s);
    BuildHeroScreens(canvas, s);

    BuildSaveNotice(canvas, s);
    BuildAchievements(canvas, s);
    BuildStory(canvas, s);
    BuildTutorial(canvas, s);
    BuildOptions(canvas, s);
    BuildEtcCanvas(canvas, s);
    BuildMedalTab(*canvas.Find("BottomPanel/Lists/Medals"), s, medalBalance);
    WireBottomSheet(canvas);
    BuildReview(s);
    s.popups->_etcCanvas = s.etc;

    SaveLoadRebirth& slr = *s.slr;
    slr.canvasETC = s.etc;
    slr.bar = s.barracks;
    slr.barrackItem = s.barrackItems;
    slr.iub = s.iub;
    slr.itemUpgrade = s.itemUpgrades;
    slr.systemUpgrade = s.systemUpgrades;
    slr.factory = s.factories;
    slr.factoryItem = s.factoryItems;
    slr.factoryAdd = s.factoryAdds;
    slr.saw = s.saw;
    slr.war = s.war;
    slr.map = s.map;
    slr.build = s.build;
    slr.main = s.main;
    slr.movingArea = s.movingArea;
    slr.heroStore = s.heroStore;
    slr.heroItem = s.heroStore->heroItem;
    slr.equipHero = s.heroStore->equipHero;
    slr.heroSkill = s.heroStore->heroSkill;
    m.keySources = &slr.sources;
    m.objWarResult = s.war->objResult;
    for (std::size_t i = 0; i < s.infrastructure.size(); ++i)
        s.infrastructure[i] = s.build->inf[i];
    BuildNewIcons(canvas, s);
    WireProgression(s);
    WireEvents(s);
    slr.cal = s.calculator;
    slr.mngLang = s.language;
    slr.etcCanvas = &s.etc->node();
    return s;
}

}  // namespace idlefront
