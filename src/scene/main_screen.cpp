// The main screen: the top bar with the resources, the base where every press is a tap, the
// war timer and the floating gains.

#include "core/main.h"
#include "production/barracks.h"
#include "production/moving_area.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "ui/floating_gain.h"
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

}  // namespace idlefront::scene
