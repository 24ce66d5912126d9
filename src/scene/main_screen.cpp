// The main screen: the top bar with the resources, the base where every press is a tap, the
// war timer and the floating gains.

#include "common/game_events.h"
#include "core/main.h"
#include "persistence/save_notice.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/moving_area.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "ui/floating_gain.h"
#include "ui/keep_in_place.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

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

    // Right of the war timer, which shares the bar's second line.
    Node& income = bar.AddChild("Income");
    income.rect = RectLayout::At({0.5f, 1.0f}, {110.0f, -104.0f}, {224.0f, 34.0f});
    Icon(income, "Icon", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {34.0f, 34.0f}), "icon_income");
    main.autoGoldDisplay = &*Label(income, "Value", RectLayout::At({0.0f, 0.5f}, {46.0f, 0.0f}, {178.0f, 30.0f}, {0.0f, 0.5f}),
                                   "0/s", 24, true, palette::Gold, TextAlign::Left)
                                 .text;

    // Opens the options panel, which gives it its press when it is built.
    IconButton(bar, "Options", RectLayout::At({1.0f, 1.0f}, {-42.0f, -44.0f}, {64.0f, 64.0f}), "icon_options", {});
}

void BuildWarTimer(Node& canvas, Main& main) {
    // On the top bar's second line, left of the income: the gains float up from under the bar,
    // through the base's sky, and never cross it.
    Node& timer = Panel(canvas, "WarTimer",
                        RectLayout::At({0.5f, 1.0f}, {-346.0f, -84.0f}, {330.0f, 42.0f}, {0.0f, 1.0f}),
                        palette::Cream, 21.0f, false);
    Icon(timer, "Icon", RectLayout::At({0.0f, 0.5f}, {22.0f, 0.0f}, {36.0f, 36.0f}), "icon_timer");
    Node& bar = Panel(timer, "Progress", RectLayout::At({0.0f, 0.5f}, {44.0f, 0.0f}, {170.0f, 18.0f}, {0.0f, 0.5f}),
                      palette::Sand, 9.0f, false);
    bar.image.reset();
    bar.bar.emplace();
    main.warProgressBar = &*bar.bar;
    main.leftTimeText = &*Label(timer, "LeftTime", RectLayout::At({1.0f, 0.5f}, {-12.0f, 0.0f}, {100.0f, 34.0f}, {1.0f, 0.5f}),
                                "", 24, true, palette::Ink, TextAlign::Right)
                              .text;
    timer.SetActive(false);  // shown while a war runs
}

Node& BuildBase(Node& canvas, GameScene& s) {
    // The play area ends where the bottom panel begins, so that a press anywhere on the base in
    // view is a tap (the panel sets its height as it rises and falls). What stands on the base
    // keeps its place from the top, whatever part of it is in view.
    Node& base = canvas.AddChild("Base");
    base.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -kTopBarHeight + 12.0f}, {720.0f, kBaseHeight}, {0.5f, 1.0f});
    Image& bg = Icon(base, "Ground", RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {720.0f, kBaseHeight}, {0.5f, 1.0f}),
                     "bg_base_0")
                    .image.value();
    bg.preserveAspect = false;
    bg.opaque = true;
    // The camp's oak at the edge of the parade ground: the moon base has none. It stands still,
    // so that an idle base has nothing to draw again.
    Icon(base, "Tree", RectLayout::At({0.5f, 1.0f}, {318.0f, -372.0f}, {80.0f, 100.0f}), "earth_tree");
    base.pressArea.emplace().onPress = [m = s.main](Vec2) { m->CheckFinger(); };
    for (int i = 0; i < 3; ++i) BuildBarracks(base, s, i);
    for (int i = 0; i < 3; ++i) BuildFactory(base, s, i);
    BuildWalkers(base, s);
    return base;
}

void BuildBarracks(Node& base, GameScene& s, int i) {
    const auto at = static_cast<std::size_t>(i);
    // Hidden until it is built.
    Node& b = base.AddChild("Barracks" + std::to_string(i), false);
    b.rect = RectLayout::At({0.5f, 1.0f}, {-230.0f + 230.0f * static_cast<float>(i), -188.0f}, {200.0f, 180.0f});
    b.MakeImage().picture = "barracks_" + std::to_string(i);
    Barracks& bar = b.AddComponent<Barracks>();
    s.barracks[at] = &bar;

    Node& soldier = b.AddChild("Soldier");
    soldier.rect = RectLayout::At({0.5f, 0.0f}, {62.0f, 36.0f}, {52.0f, 78.0f});
    soldier.MakeImage().picture = "soldier_" + std::to_string(i);
    // The grade of the batch in training, worn on both shoulders.
    // The world's looks place them on the figure of the stage.
    Node& g1 = Icon(soldier, "Grade1", RectLayout::At({0.5f, 0.0f}, {-24.0f, 45.0f}, {24.0f, 24.0f}), "grade_0");
    Node& g2 = Icon(soldier, "Grade2", RectLayout::At({0.5f, 0.0f}, {24.0f, 45.0f}, {24.0f, 24.0f}), "grade_0");
    // On the soldier and just in front of it, each time it is shown with a new batch's grade.
    for (Node* g : {&g1, &g2}) {
        SoldierGrade& keep = soldier.AddComponent<SoldierGrade>();
        keep.rectParent = &soldier;
        keep.rectGrade = g;
    }
    bar.soldier = &soldier;
    bar.grade1 = &*g1.image;
    bar.grade2 = &*g2.image;
    for (std::size_t g = 0; g < 4; ++g) bar.gradeSprite[g] = "grade_" + std::to_string(g);

    Node& track = Panel(b, "Progress", RectLayout::At({0.5f, 0.0f}, {0.0f, -14.0f}, {170.0f, 18.0f}), palette::Sand, 9.0f);
    track.image.reset();
    bar.trainingProgress = &track.bar.emplace();
    // Inside the top of the barracks, clear of the hero slots and their skills in the sky above.
    Node& label = Label(b, "Batch", RectLayout::At({0.5f, 1.0f}, {0.0f, -40.0f}, {190.0f, 34.0f}), "", 26, true,
                        palette::White);
    label.text->outline = palette::Ink;
    bar.numberText = &*label.text;
}

void BuildFactory(Node& base, GameScene& s, int i) {
    const auto at = static_cast<std::size_t>(i);
    // The slot stays; the building, the lock and the automatic badge take turns in it.
    Node& slot = base.AddChild("Factory" + std::to_string(i));
    // Its bars stand clear of the crates and drums at the foot of the base.
    slot.rect = RectLayout::At({0.5f, 1.0f}, {-230.0f + 230.0f * static_cast<float>(i), -566.0f}, {200.0f, 180.0f});
    Factory& f = slot.AddComponent<Factory>();
    s.factories[at] = &f;
    Node& building = slot.AddChild("Building", false);
    building.rect = RectLayout::Fill();
    // Each factory wears its own works: tanks, aircraft, ships.
    const std::string works = "factory_" + std::to_string(i);
    Node& look = Icon(building, "Picture", RectLayout::Fill(), works);
    f.factoryImage = &*look.image;
    f.factoryOn = f.factoryOff = works;
    Node& lock = Panel(slot, "Lock", RectLayout::Centre({0.0f, 0.0f}, {150.0f, 130.0f}), Color::Hex(0x1d2640, 90), 24.0f,
                       false);
    Icon(lock, "Icon", RectLayout::Centre({0.0f, 0.0f}, {84.0f, 84.0f}), "icon_lock");
    f.lockImage = &lock;
    Node& autoBadge = Panel(slot, "Auto", RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {150.0f, 40.0f}), role::Info, 20.0f);
    Icon(autoBadge, "Icon", RectLayout::At({0.0f, 0.5f}, {20.0f, 0.0f}, {34.0f, 34.0f}), "icon_auto");
    Node& autoText = Label(autoBadge, "Text", RectLayout::At({0.0f, 0.5f}, {40.0f, 0.0f}, {104.0f, 32.0f}, {0.0f, 0.5f}),
                           "AUTO", 24, true, palette::White);
    f.txtAuto = &*autoText.text;
    f.autoImage = &autoBadge;
    autoBadge.SetActive(false);

    Node& queue = building.AddChild("Queue");
    queue.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, 8.0f}, {190.0f, 36.0f});
    static constexpr const char* kWeaponPictures[] = {"weapon_0", "weapon_2", "weapon_3"};
    for (std::size_t w = 0; w < kFactoryQueue; ++w) {
        Node& pic = Icon(queue, "Weapon" + std::to_string(w),
                         RectLayout::At({0.0f, 0.5f}, {19.0f + 38.0f * static_cast<float>(w), 0.0f}, {36.0f, 26.0f}),
                         kWeaponPictures[at]);
        pic.SetActive(false);
        f.weaponImage[w] = &pic;
    }
    Node& progress = Panel(building, "Progress", RectLayout::At({0.5f, 0.0f}, {0.0f, -4.0f}, {170.0f, 16.0f}), palette::Sand, 8.0f);
    progress.image.reset();
    f.trainingProgressBar = &progress.bar.emplace();
    Node& autoProgress = Panel(building, "AutoProgress", RectLayout::At({0.5f, 0.0f}, {0.0f, -4.0f}, {170.0f, 16.0f}),
                               palette::Sand, 8.0f);
    autoProgress.image.reset();
    autoProgress.bar.emplace().fill = palette::Sky;
    autoProgress.SetActive(false);
    f.trainingProgress = &autoProgress;
    Node& flash = Icon(building, "Weapon", RectLayout::At({0.5f, 0.5f}, {0.0f, 30.0f}, {72.0f, 48.0f}), kWeaponPictures[at]);
    flash.AddComponent<FloatingGain>();
    flash.SetActive(false);
    f.weapon = &flash;
    Node& label = Label(building, "Label", RectLayout::At({0.5f, 0.5f}, {0.0f, 70.0f}, {180.0f, 32.0f}), "", 24, true,
                        palette::White);
    label.text->outline = palette::Ink;
    f.numberText = &*label.text;
    // Queue one more weapon: the price on the button.
    Node& order = TextButton(building, "Order", RectLayout::At({1.0f, 0.0f}, {4.0f, 36.0f}, {120.0f, 56.0f}, {1.0f, 0.0f}),
                             "", role::Confirm, [&f] { f.PurchasedItem(); }, 22);
    Icon(order, "Coin", RectLayout::At({0.0f, 0.5f}, {20.0f, 0.0f}, {28.0f, 28.0f}), "icon_gold");
    Node& price = *order.Child("Label");
    price.rect = RectLayout::At({0.0f, 0.5f}, {36.0f, 0.0f}, {78.0f, 34.0f}, {0.0f, 0.5f});
    f.costText = &*price.text;
    order.SetActive(false);
    f.trainingButton = &order;
}

void BuildWalkers(Node& base, GameScene& s) {
    // The yard between the barracks and the factories, under the raised panel with them.
    Node& walkers = base.AddChild("Walkers");
    walkers.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {720.0f, kBaseHeight}, {0.5f, 1.0f});
    MovingArea& area = walkers.AddComponent<MovingArea>();
    s.movingArea = &area;
    for (std::size_t w = 0; w < kWalkers; ++w) {
        Node& walker = walkers.AddChild("Walker" + std::to_string(w));
        walker.rect = RectLayout::Centre({-120.0f + 120.0f * static_cast<float>(w), 0.0f}, {52.0f, 78.0f});
        walker.figure.emplace().animationSet = "walker_0";
        Node& badge = Icon(walker, "Rank", RectLayout::At({0.5f, 0.36f}, {0.0f, 0.0f}, {22.0f, 22.0f}), "rank_0");
        area.soldier[w] = &walker;
        area.gradeImage[w] = &*badge.image;
        walker.AddComponent<SoldierMoving>();
        SoldierGrade& keep = walker.AddComponent<SoldierGrade>();
        keep.rectParent = &walker;
        keep.rectGrade = &badge;
    }
    for (std::size_t r = 0; r < area.grade.size(); ++r) area.grade[r] = "rank_" + std::to_string(r);
    // Each walking group wears the uniform of its ranks; the badge sits on the chest.
    static constexpr const char* kGroupLooks[] = {"walker_0", "walker_1", "walker_2", "walker_4", "walker_5"};
    for (std::size_t g = 0; g < kWalkingGroups; ++g) {
        area.ani[g] = kGroupLooks[g];
        area.gradeCoordinate[g] = {0.5f, 0.36f};
    }
}

void BuildEffects(Node& canvas, Main& main) {
    Node& effects = canvas.AddChild("Effects");
    effects.rect = RectLayout::Fill();
    // Just under the top bar, under their pill; a short rise keeps them below the bar's second
    // line, where the war timer stands.
    auto make = [&effects](const char* name, float x, Color color, Node*& obj, Text*& txt) {
        Node& e = Label(effects, name, RectLayout::At({0.5f, 1.0f}, {x, -kTopBarHeight - 34.0f}, {220.0f, 40.0f}), "", 30, true,
                        color);
        e.text->outline = palette::Ink;
        e.AddComponent<FloatingGain>().rise = 20.0f;
        e.SetActive(false);
        obj = &e;
        txt = &*e.text;
    };
    make("Power", -236.0f, palette::White, main.objEffectPow, main.txtEffectPow);
    make("Gold", -4.0f, palette::Gold, main.objEffectGold, main.txtEffectGold);
    make("Diamond", 206.0f, Color::Hex(0x9fd4ff), main.objEffectDia, main.txtEffectDia);
}

void BuildSaveNotice(Node& canvas, GameScene& s) {
    // At the foot of the play area, above the bottom panel: the base stays playable around it.
    Node& banner = Panel(canvas, "SaveNotice",
                         RectLayout::At({0.5f, 0.0f}, {0.0f, kBottomHeight + 14.0f}, {680.0f, 168.0f}, {0.5f, 0.0f}),
                         role::Danger, 18.0f);
    Node& text = Label(banner, "Text", RectLayout::Fill(12.0f), "", 24, true, palette::White);
    text.text->bestFitMax = 24;
    text.text->wrap = true;
    SaveNotice& notice = s.events->node().AddComponent<SaveNotice>();
    banner.button.emplace().onClick = [&notice] { notice.Dismiss(); };
    notice.mngLang = s.language;
    notice.badNews = role::Danger;
    notice.goodNews = role::Confirm;
    notice.notice = &banner;
    notice.text = &*text.text;
    banner.SetActive(false);
}

}  // namespace idlefront::scene
