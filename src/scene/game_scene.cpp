#include "scene/game_scene.h"

#include "core/main.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/resources.h"
#include "production/barracks.h"
#include "production/moving_area.h"
#include "production/soldier_and_weapon.h"
#include "progression/tutorial.h"
#include "ui/floating_gain.h"
#include "ui/ui_kit.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "upgrades/build.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront {

using namespace kit;

namespace {

constexpr float kTopBarHeight = 132.0f;
constexpr float kBottomHeight = 440.0f;
constexpr std::size_t kOverlayCount = 16;
constexpr std::size_t kQuitOverlay = 1;

// Registers a UI text with the language table: it follows every change of language.
void Localise(LanguageMng& lang, Node& node, int id, bool bold = false) {
    if (node.text) lang._textlist.TextObj_List.push_back(TextObj{node.Path(), id, &*node.text, true, bold});
}

// Text ids of the screens built here.
namespace text_id {
constexpr int Cancel = 2;
constexpr int QuitQuestion = 49;
constexpr int QuitReassurance = 50;
constexpr int Quit = 51;
constexpr int TabTitles[] = {52, 53, 54, 55};
constexpr int PleaseWait = 573;
constexpr int LoadErrorTitle = 616;
}  // namespace text_id

// A resource pill on the top bar: icon on the left, bold number on the right.
Text& ResourcePill(Node& bar, const std::string& name, float x, float width, const std::string& icon) {
    Node& pill = Panel(bar, name, RectLayout::At({0.5f, 1.0f}, {x, -44.0f}, {width, 58.0f}),
                       Color::Hex(0x101728), 29.0f, false);
    Icon(pill, "Icon", RectLayout::At({0.0f, 0.5f}, {30.0f, 0.0f}, {54.0f, 54.0f}), icon);
    Node& value = Label(pill, "Value", RectLayout::At({0.0f, 0.5f}, {62.0f, 0.0f}, {width - 74.0f, 46.0f}, {0.0f, 0.5f}),
                        "0", 30, true, palette::White, TextAlign::Left);
    return *value.text;
}

void BuildTopBar(Node& canvas, Main& main, UpgradeMenuControll& upgradeMenu) {
    Node& bar = Panel(canvas, "TopBar", RectLayout::At({0.5f, 1.0f}, {0, 0}, {720.0f, kTopBarHeight}, {0.5f, 1.0f}),
                      palette::Night, 0.0f, false);
    bar.blocksInput = true;
    main.powerDisplay = &ResourcePill(bar, "Power", -236.0f, 220.0f, "icon_power");
    main.goldDisplay = &ResourcePill(bar, "Gold", -4.0f, 224.0f, "icon_gold");
    main.diamondDisplay = &ResourcePill(bar, "Diamond", 194.0f, 164.0f, "icon_diamond");
    main.medalDisplay = &ResourcePill(bar, "Medal", 194.0f, 164.0f, "icon_medal");
    bar.Child("Medal")->SetActive(false);  // shown instead of diamonds while the medal menu is open
    upgradeMenu.objDia = bar.Child("Diamond");
    upgradeMenu.objMedal = bar.Child("Medal");

    Node& income = bar.AddChild("Income");
    income.rect = RectLayout::At({0.5f, 1.0f}, {-4.0f, -104.0f}, {224.0f, 34.0f});
    Icon(income, "Icon", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {34.0f, 34.0f}), "icon_income");
    main.autoGoldDisplay = &*Label(income, "Value", RectLayout::At({0.0f, 0.5f}, {46.0f, 0.0f}, {178.0f, 30.0f}, {0.0f, 0.5f}),
                                   "0/s", 24, true, palette::Gold, TextAlign::Left)
                                 .text;

    IconButton(bar, "Options", RectLayout::At({1.0f, 1.0f}, {-42.0f, -44.0f}, {64.0f, 64.0f}), "icon_options", [] {});
}

void BuildWarTimer(Node& canvas, Main& main) {
    Node& timer = Panel(canvas, "WarTimer",
                        RectLayout::At({0.5f, 1.0f}, {0.0f, -kTopBarHeight - 16.0f}, {440.0f, 64.0f}, {0.5f, 1.0f}),
                        palette::Cream, 32.0f);
    Icon(timer, "Icon", RectLayout::At({0.0f, 0.5f}, {34.0f, 0.0f}, {52.0f, 52.0f}), "icon_timer");
    Node& bar = Panel(timer, "Progress", RectLayout::At({0.0f, 0.5f}, {68.0f, 0.0f}, {230.0f, 24.0f}, {0.0f, 0.5f}),
                      palette::Sand, 12.0f, false);
    bar.image.reset();
    bar.bar.emplace();
    main.warProgressBar = &*bar.bar;
    main.leftTimeText = &*Label(timer, "LeftTime", RectLayout::At({1.0f, 0.5f}, {-18.0f, 0.0f}, {120.0f, 44.0f}, {1.0f, 0.5f}),
                                "", 28, true, palette::Ink, TextAlign::Right)
                              .text;
    timer.SetActive(false);  // shown while a war runs
}

Node& BuildBase(Node& canvas, GameScene& s) {
    Node& base = canvas.AddChild("Base");
    base.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -kTopBarHeight + 12.0f}, {720.0f, 1280.0f - kTopBarHeight - kBottomHeight + 24.0f},
                               {0.5f, 1.0f});
    Image& bg = base.MakeImage();
    bg.picture = "bg_base_0";
    bg.preserveAspect = false;
    base.pressArea.emplace().onPress = [m = s.main] { m->CheckFinger(); };
    for (int i = 0; i < 3; ++i) {
        Node& b = base.AddChild("Barracks" + std::to_string(i));
        b.rect = RectLayout::At({0.5f, 0.5f}, {-220.0f + 220.0f * static_cast<float>(i), 60.0f}, {200.0f, 180.0f});
        s.barracks[static_cast<std::size_t>(i)] = &b.AddComponent<Barracks>();
    }
    Node& walkers = base.AddChild("Walkers");
    walkers.rect = RectLayout::Fill();
    s.movingArea = &walkers.AddComponent<MovingArea>();
    return base;
}

void BuildBottomPanel(Node& canvas, LanguageMng& lang, UpgradeMenuControll*& upgradeMenuOut) {
    Node& panel = Panel(canvas, "BottomPanel", RectLayout::At({0.5f, 0.0f}, {0, 0}, {720.0f, kBottomHeight}, {0.5f, 0.0f}),
                        palette::Cream, 0.0f, false);
    panel.blocksInput = true;
    Panel(panel, "TopEdge", RectLayout::At({0.5f, 1.0f}, {0, 0}, {720.0f, 6.0f}, {0.5f, 1.0f}), palette::Ink, 0.0f, false);

    struct Tab {
        const char* name;
        const char* icon;
        const char* title;
    };
    const Tab tabs[] = {{"Production", "tab_production", "Production"},
                        {"War", "tab_war", "War upgrades"},
                        {"Medals", "tab_medal", "Medal upgrades"},
                        {"Map", "tab_map", "World map"}};
    Node& tabBar = panel.AddChild("Tabs");
    tabBar.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -10.0f}, {700.0f, 96.0f}, {0.5f, 1.0f});
    Node& lists = panel.AddChild("Lists");
    lists.rect = RectLayout::At({0.5f, 0.0f}, {0.0f, 12.0f}, {696.0f, kBottomHeight - 128.0f}, {0.5f, 0.0f});

    std::vector<Node*> listNodes;
    for (int i = 0; i < 4; ++i) {
        const Tab& t = tabs[i];
        Node& list = Panel(lists, t.name, RectLayout::Fill(), palette::Sand, 16.0f);
        list.scroll.emplace();
        Node& content = list.AddChild("Content");
        content.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {680.0f, 80.0f}, {0.5f, 1.0f});
        Localise(lang,
                 Label(content, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -16.0f}, {640.0f, 48.0f}, {0.5f, 1.0f}), t.title,
                       kTitle, true),
                 text_id::TabTitles[i], true);
        list.SetActive(i == 0);
        listNodes.push_back(&list);
    }
    upgradeMenuOut = &listNodes[2]->AddComponent<UpgradeMenuControll>();

    for (int i = 0; i < 4; ++i) {
        Node& tab = Panel(tabBar, tabs[i].name, RectLayout::At({0.0f, 0.5f}, {52.0f + 100.0f * i, 0.0f}, {92.0f, 92.0f}),
                          i == 0 ? palette::Gold : palette::White, 20.0f);
        Icon(tab, "Icon", RectLayout::Fill(10.0f), tabs[i].icon);
        Toggle& toggle = tab.toggle.emplace();
        toggle.group = &tabBar;
        toggle.isOn = i == 0;
        Node* list = listNodes[static_cast<std::size_t>(i)];
        Image* look = &*tab.image;
        toggle.onValueChanged = [list, look](bool on) {
            list->SetActive(on);
            look->color = on ? palette::Gold : palette::White;
        };
    }
    const struct {
        const char* name;
        const char* icon;
    } buttons[] = {{"Heroes", "icon_hero"}, {"Achievements", "icon_achieve"}, {"Shop", "icon_shop"}};
    for (int i = 0; i < 3; ++i) {
        Node& b = Panel(tabBar, buttons[i].name, RectLayout::At({1.0f, 0.5f}, {-46.0f - 96.0f * (2 - i), 0.0f}, {88.0f, 88.0f}),
                        palette::Sky, 44.0f);
        Icon(b, "Icon", RectLayout::Fill(12.0f), buttons[i].icon);
        b.button.emplace();
    }
}

void BuildEffects(Node& canvas, Main& main) {
    Node& effects = canvas.AddChild("Effects");
    effects.rect = RectLayout::Fill();
    auto make = [&effects](const char* name, float x, Color color, Node*& obj, Text*& txt) {
        Node& e = Label(effects, name, RectLayout::At({0.5f, 1.0f}, {x, -kTopBarHeight - 20.0f}, {220.0f, 40.0f}), "", 30, true,
                        color);
        e.text->outline = palette::Ink;
        e.AddComponent<FloatingGain>();
        e.SetActive(false);
        obj = &e;
        txt = &*e.text;
    };
    make("Power", -236.0f, palette::White, main.objEffectPow, main.txtEffectPow);
    make("Gold", -4.0f, palette::Gold, main.objEffectGold, main.txtEffectGold);
    make("Diamond", 206.0f, Color::Hex(0x9fd4ff), main.objEffectDia, main.txtEffectDia);
}

Node& Popup(Node& parent, std::string name, Vec2 size) {
    Node& p = Panel(parent, std::move(name), RectLayout::Centre({0, 0}, size), palette::Cream, 28.0f);
    p.blocksInput = true;
    return p;
}

void BuildEtcCanvas(Node& canvas, GameScene& s) {
    Node& etcNode = canvas.AddChild("ETCCanvas");
    etcNode.rect = RectLayout::Fill();
    Node& backdrop = Panel(etcNode, "Backdrop", RectLayout::Fill(), palette::Dim, 0.0f, false);
    backdrop.blocksInput = true;
    ETCCanvas& etc = etcNode.AddComponent<ETCCanvas>();
    etc.etcObject.assign(kOverlayCount, nullptr);

    LanguageMng& lang = *s.language;
    Node& waiting = Popup(etcNode, "Waiting", {460.0f, 200.0f});
    Localise(lang, Label(waiting, "Text", RectLayout::Fill(24.0f), "Please wait...", kTitle, true), text_id::PleaseWait, true);
    etc.etcObject[0] = &waiting;

    Node& quit = Popup(etcNode, "Quit", {580.0f, 380.0f});
    Localise(lang,
             Label(quit, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -40.0f}, {520.0f, 56.0f}, {0.5f, 1.0f}), "Quit the game?",
                   kTitle, true),
             text_id::QuitQuestion, true);
    Node& body = Label(quit, "Body", RectLayout::At({0.5f, 0.5f}, {0.0f, 12.0f}, {500.0f, 96.0f}),
                       "Your army keeps working while you are away.", kBody);
    body.text->wrap = true;
    Localise(lang, body, text_id::QuitReassurance);
    Node& confirm = TextButton(quit, "Confirm", RectLayout::At({0.5f, 0.0f}, {-130.0f, 40.0f}, {220.0f, 88.0f}, {0.5f, 0.0f}),
                               "Quit", palette::Brick, [m = s.main] { m->Quit(); });
    Localise(lang, *confirm.Child("Label"), text_id::Quit, true);
    Node& cancel = TextButton(quit, "Cancel", RectLayout::At({0.5f, 0.0f}, {130.0f, 40.0f}, {220.0f, 88.0f}, {0.5f, 0.0f}),
                              "Cancel", palette::Olive, [] { PopupManager::_stackPop(); });
    Localise(lang, *cancel.Child("Label"), text_id::Cancel, true);
    etc.etcObject[kQuitOverlay] = &quit;
    s.main->exit = &quit;

    Node& wait = Popup(etcNode, "AdvertWait", {460.0f, 220.0f});
    Localise(lang, Label(wait, "Text", RectLayout::Fill(24.0f), "Loading video, please wait...", kTitle, true),
             text_id::PleaseWait, true);
    etc.objWait = &wait;

    Node& error = Popup(etcNode, "LoadError", {620.0f, 520.0f});
    Localise(lang,
             Label(error, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -36.0f}, {560.0f, 56.0f}, {0.5f, 1.0f}), "Load Error",
                   kTitle, true, palette::Brick),
             text_id::LoadErrorTitle, true);
    Node& errorText = Label(error, "Text", RectLayout::Fill(40.0f), "", 22);
    errorText.rect.size = {-80.0f, -180.0f};
    errorText.text->wrap = true;
    etc.objError = &error;
    etc.txtError = &errorText;

    for (Node* n : {&waiting, &quit, &wait, &error}) n->SetActive(false);
    s.etc = &etc;
    s.main->etcCanvas = &etcNode;
}

}  // namespace

GameScene BuildGameScene(Engine& engine) {
    GameScene s;
    Resources& res = *engine.resources;

    // Managers come first: the language table must be read before anyone asks for a text.
    Node& managers = engine.Root().AddChild("Managers");
    s.language = &managers.AddComponent<LanguageMng>();
    s.language->fontDefault = &res.GetFont("NanumGothic");
    s.language->fontNanum = &res.GetFont("NanumBarunGothic");
    s.calculator = &managers.AddComponent<Calculator>();
    s.saw = &managers.AddComponent<SoldierAndWeapon>();
    s.map = &managers.AddComponent<Map>();
    s.war = &managers.AddComponent<War>();
    s.build = &managers.AddComponent<Build>();
    s.tutorial = &managers.AddComponent<Tutorial>();
    s.heroStore = &managers.AddComponent<HeroStore>();
    s.main = &managers.AddComponent<Main>();
    s.slr = &managers.AddComponent<SaveLoadRebirth>();
    s.popups = &managers.AddComponent<PopupManager>();
    s.map->mngLang = s.language;
    s.heroStore->mngLang = s.language;
    s.calculator->mngLang = s.language;
    s.slr->main = s.main;

    Main& m = *s.main;
    m.calculator = s.calculator;
    m.mngLang = s.language;
    m.saw = s.saw;
    m.map = s.map;
    m.war = s.war;
    m.build = s.build;
    m.slr = s.slr;
    m.tuto = s.tutorial;
    m.BGM1 = &engine.AddMusicPlayer("BGM1");
    m.BGM2 = &engine.AddMusicPlayer("BGM2");

    Node& canvas = engine.Root().AddChild("Canvas");
    canvas.rect = RectLayout::Fill();
    Node& base = BuildBase(canvas, s);
    s.playArea = &base;
    m.bar = s.barracks;
    m.movingArea = s.movingArea;
    BuildWarTimer(canvas, m);
    BuildBottomPanel(canvas, *s.language, s.upgradeMenu);
    BuildTopBar(canvas, m, *s.upgradeMenu);
    BuildEffects(canvas, m);

    Node& mapCanvas = canvas.AddChild("MapCanvas", false);
    mapCanvas.rect = RectLayout::Fill();
    m.objMapCanvas = &mapCanvas;
    Node& result = Popup(canvas, "WarResult", {620.0f, 640.0f});
    result.SetActive(false);
    s.war->objResult = &result;
    Node& cloud = Popup(canvas, "Cloud", {620.0f, 560.0f});
    cloud.SetActive(false);
    m.objCloud = &cloud;

    BuildEtcCanvas(canvas, s);
    s.popups->_etcCanvas = s.etc;
    return s;
}

}  // namespace idlefront
