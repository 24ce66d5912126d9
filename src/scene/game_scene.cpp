#include "scene/game_scene.h"

#include "common/balance.h"
#include "common/balance_heroes.h"
#include "common/game_events.h"
#include "core/grant.h"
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
#include "progression/change_resource.h"
#include "progression/statistics.h"
#include "progression/story.h"
#include "progression/tutorial.h"
#include "scene/medal_tab.h"
#include "scene/screens.h"
#include "services/game_services.h"
#include "services/notification_manager.h"
#include "services/option.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/sound_cues.h"
#include "upgrades/build.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/medal_balance.h"
#include "upgrades/new_icon_handle.h"
#include "upgrades/premium_balance.h"
#include "upgrades/premium_item.h"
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
    for (Factory* f : s.factories) f->Listen(*events);
    s.main->Listen(*events);
    s.build->Listen(*events);
    s.movingArea->Listen(*events);
    s.war->events = events;
    s.slr->events = events;
    s.heroStore->Listen(*events);
    s.map->Listen(*events);
    s.achieve->Listen(*events);
    s.story->Listen(*events);
    s.tutorial->Listen(*events);
    s.notifications->Listen(*events);
    s.changeResource->Listen(*events);
}

// The gifts' owners above the core take their kinds; the givers get the path.
void WireGrants(GameScene& s) {
    Grants& grants = *s.grants;
    grants.main = s.main;
    grants.events = s.events;
    s.heroStore->ReceiveGrants(grants);
    for (PremiumItem* p : s.premium) p->ReceiveGrants(grants);
    s.slr->ReceiveGrants(grants);
    s.achieve->grants = &grants;
    s.option->grants = &grants;
    s.notifications->grants = &grants;
}

// The progression's collaborators (the achievements feed the story and the story starts the
// tutorial through the events); the load and the new game reach both.
void WireProgression(GameScene& s) {
    Achieve& a = *s.achieve;
    a.map = s.map;
    a.main = s.main;
    a.cal = s.calculator;
    a.mngLang = s.language;
    a.services = s.services;
    Story& st = *s.story;
    st.mngLang = s.language;
    Tutorial& t = *s.tutorial;
    t.main = s.main;
    t.saw = s.saw;
    t.war = s.war;
    t.map = s.map;
    t.mngLang = s.language;
}

// Every owner of saved keys joins the load, the resets and the catch-up with the ranks it names;
// owners of one rank run in the order they join here, so the arrays go in index order.
void JoinTheSave(GameScene& s) {
    PersistentRegistry& owners = s.slr->owners;
    owners.Join(*s.slr);
    owners.Join(*s.main);
    owners.Join(*s.story);
    owners.Join(*s.map);
    owners.Join(*s.achieve);
    owners.Join(*s.heroStore);
    for (std::size_t i = 0; i < 3; ++i) {
        owners.Join(*s.factoryItems[i]);
        owners.Join(*s.barrackItems[i]);
    }
    for (ItemUpgrade* u : s.itemUpgrades) owners.Join(*u);
    for (ItemUpgradeBarracks* u : s.iub) owners.Join(*u);
    for (SystemUpgrade* u : s.systemUpgrades) owners.Join(*u);
    owners.Join(*s.saw);
    owners.Join(*s.war);
    owners.Join(*s.build);
    owners.Join(*s.nih);
    owners.Join(*s.nih2);
    for (PremiumItem* p : s.premium) owners.Join(*p);
    owners.Join(*s.option);
    owners.Join(*s.notifications);
    owners.Join(*s.calculator);
    owners.Join(*s.statistics);
    for (FactoryAdd* f : s.factoryAdds) owners.Join(*f);
    for (Factory* f : s.factories) owners.Join(*f);
    for (Barracks* b : s.barracks) owners.Join(*b);
    owners.Join(*s.movingArea);
    owners.Join(*s.changeResource);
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
    s.grants = &managers.AddComponent<Grants>();
    s.language = &managers.AddComponent<LanguageMng>();
    // Without fonts-nanum the languages it draws take the built-in face (the language manager
    // says so once the fonts are looked for, when something first draws).
    s.language->fontDefault = &res.Face("NanumGothic");
    s.language->fontNanum = &res.Face("NanumBarunGothic");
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
    s.notifications = &managers.AddComponent<NotificationManager>();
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
    // The main theme plays from the start; the war theme while the battle view is open.
    m.BGM1->Play();
    engine.pressSound = "button.wav";
    managers.AddComponent<SoundCues>().Listen(*s.events);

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
    BuildMovers(canvas, s);

    BuildMapScreen(canvas, s, world);
    BuildShopScreen(canvas, s);
    BuildHeroScreens(canvas, s);

    BuildSaveNotice(canvas, s);
    BuildAchievements(canvas, s);
    BuildAchievementsOnline(canvas, s);
    BuildStory(canvas, s);
    BuildTutorial(canvas, s);
    BuildOptions(canvas, s);
    BuildCloudPanel(canvas, s);
    BuildStatistics(canvas, s);  // over the options, whose entry opens it
    BuildEtcCanvas(canvas, s);
    BuildMedalTab(*canvas.Find("BottomPanel/Lists/Medals"), s, medalBalance);
    WireBottomSheet(canvas);
    BuildReview(s);
    BuildPushReward(s);
    BuildAdverts(canvas, s);
    BuildAnswers(canvas, s);
    s.popups->_etcCanvas = s.etc;

    SaveLoadRebirth& slr = *s.slr;
    slr.canvasETC = s.etc;
    slr.saw = s.saw;
    slr.map = s.map;
    slr.main = s.main;
    m.keySources = &slr.sources;
    m.objWarResult = s.map->objResult;
    for (std::size_t i = 0; i < s.infrastructure.size(); ++i)
        s.infrastructure[i] = s.build->inf[i];
    BuildNewIcons(canvas, s);
    BuildWorldArt(canvas, s);
    WireProgression(s);
    WireEvents(s);
    WireGrants(s);
    JoinTheSave(s);
    slr.cal = s.calculator;
    slr.mngLang = s.language;
    slr.etcCanvas = &s.etc->node();
    return s;
}

}  // namespace idlefront
