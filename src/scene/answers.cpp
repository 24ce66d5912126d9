// The answers to a finger: a tap shows what it gave where it landed, a press that cannot act says
// why near its control, and a war the forecast calls lost asks before it sends the army.

#include <algorithm>

#include <fmt/format.h>

#include "common/number_format.h"
#include "core/shop_item.h"
#include "heroes/equip_hero.h"
#include "persistence/cloud_store.h"
#include "heroes/hero_skill.h"
#include "heroes/hero_store.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "production/soldier_and_weapon.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/answers.h"
#include "ui/floating_gain.h"
#include "ui/hotkeys.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"
#include "upgrades/build.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/premium_item.h"
#include "upgrades/system_upgrade.h"
#include "war/map.h"
#include "war/war.h"

namespace idlefront::scene {

using namespace kit;

namespace {

// Why a quote refuses, in the player's words.
int WhyText(const Offer& offer) {
    switch (offer.why) {
        case Offer::Why::AtMax: return text_id::AtTheTop;
        case Offer::Why::Locked: return text_id::NotUnlocked;
        case Offer::Why::Short: return text_id::ShortOf[static_cast<int>(offer.currency)];
        case Offer::Why::NoOffer: return text_id::NotOnOffer;
        case Offer::Why::Ok: break;
    }
    return 0;
}

// Held by the handlers it makes: only what outlives the build (the scene's record does not).
struct Answers {
    LanguageMng* lang = nullptr;
    Toast* toast = nullptr;

    void Say(int id, const Node& near) const { toast->Say(lang->GetText(id), near.WorldBox().Centre()); }
    void Say(const std::string& words, const Node& near) const { toast->Say(words, near.WorldBox().Centre()); }

    // The extra factory names what it waits for: its factory, or the north won.
    int Why(const ShopItem& item, const Offer& offer) const {
        if (const auto* add = dynamic_cast<const FactoryAdd*>(&item); add && offer.why == Offer::Why::Locked)
            return !add->factoryItem || add->factoryItem->count <= 0 ? text_id::BuildFactoryFirst : text_id::AfterTheNorth;
        return WhyText(offer);
    }

    // A button of `item` says why whenever a press of it buys nothing: pressed while disabled,
    // or, for a button that stays pressable while short (`pressable`), pressed while short.
    void Refusing(Node* button, ShopItem& item, bool pressable = false, int option = 1) const {
        if (!button || !button->button) return;
        Button& b = *button->button;
        const Answers self = *this;
        b.onRefused = [self, button, &item, option] {
            const Offer o = item.Quote(option);
            if (!o.ok()) self.Say(self.Why(item, o), *button);
        };
        if (!pressable) return;
        b.onClick = [self, button, &item, option, click = std::move(b.onClick)] {
            const Offer o = item.Quote(option);
            if (click) click();
            if (!o.ok()) self.Say(self.Why(item, o), *button);
        };
    }
};

// The echoes belong to the base: drawn over its soldiers and under every panel and popup, so one
// still rising when a popup opens stays behind it.
void BuildTapEchoes(GameScene& s) {
    Node& base = *s.playArea;
    Node& taps = base.AddChild("Taps");
    taps.rect = RectLayout::Fill();
    TapEcho& echo = taps.AddComponent<TapEcho>();
    for (std::size_t i = 0; i < TapEcho::kPool; ++i) {
        Node& e = Label(taps, "Tap" + std::to_string(i), RectLayout::Centre({0.0f, 0.0f}, {160.0f, 40.0f}), "", 30, true,
                        palette::White);
        e.text->outline = palette::Ink;
        FloatingGain& gain = e.AddComponent<FloatingGain>();
        gain.rise = 90.0f;
        gain.seconds = 0.7;
        e.SetActive(false);
        echo.echoes[i] = &gain;
        echo.texts[i] = &*e.text;
    }
    // Every press on the base is a tap: it trains, and it shows what it gave at the finger.
    const std::array<Barracks*, 3> barracks = s.barracks;
    LanguageMng* lang = s.language;
    auto& press = s.playArea->pressArea->onPress;
    press = [barracks, lang, &echo, &taps, tap = std::move(press)](Vec2 at) {
        if (tap) tap(at);
        const bool trains = std::any_of(barracks.begin(), barracks.end(), [](const Barracks* b) { return b && b->count > 0; });
        // The echo's place is kept from the middle of the base.
        const Vec2 centre = taps.WorldBox().Centre();
        if (trains)
            echo.Show(lang->GetText(text_id::TapEcho, {fmt::format("{:g}", Barracks::kTapPoints)}),
                      {at.x - centre.x, at.y - centre.y});
    };
}

Toast& BuildToast(Node& answers) {
    Node& box = Panel(answers, "Toast", RectLayout::Centre({0.0f, 0.0f}, {500.0f, 104.0f}), palette::Night, 24.0f);
    box.image->border = palette::Gold;
    Node& text = Label(box, "Text", RectLayout::Fill(14.0f), "", 24, true, palette::White);
    text.text->wholeWords = true;
    text.text->wrap = true;
    text.text->bestFit = true;
    text.text->bestFitMax = 24;
    text.text->bestFitMin = 16;
    Toast& toast = box.AddComponent<Toast>();
    toast.text = &*text.text;
    box.SetActive(false);
    return toast;
}

// Before a war the forecast loses: what is at stake, and the choice.
void BuildDefeatConfirm(GameScene& s, LanguageMng& lang) {
    Map& map = *s.map;
    War& war = *s.war;
    Node& info = *map.regionInformation;
    // Over the whole region popup, dimmed, so that its own start button cannot be read as the answer.
    Node& ask = info.AddChild("DefeatConfirm");
    ask.rect = RectLayout::Fill();
    ask.blocksInput = true;
    Panel(ask, "Backdrop", RectLayout::Fill(), palette::Dim, 28.0f, false).blocksInput = true;
    Panel(ask, "Card", RectLayout::Centre({0.0f, 0.0f}, {560.0f, 440.0f}), palette::Cream, 28.0f).image->border = role::Danger;
    Localise(lang, Label(ask, "Title", RectLayout::Centre({0.0f, 186.0f}, {500.0f, 48.0f}), "", kTitle, true,
                         role::WarningText),
             text_id::DefeatTitle, true);
    Node& stake = Label(ask, "Stake", RectLayout::Centre({0.0f, 44.0f}, {500.0f, 200.0f}), "", kBody);
    stake.text->wrap = true;
    stake.text->wholeWords = true;
    stake.text->bestFit = true;
    stake.text->bestFitMin = 18;
    Node& yes = TextButton(ask, "Yes", RectLayout::Centre({-130.0f, -132.0f}, {240.0f, 88.0f}), "",
                           role::Danger, [&war] {
                               PopupManager::_stackPop();
                               war.StartWar();
                           });
    Localise(lang, *yes.Child("Label"), text_id::DefeatYes, true);
    Node& no = TextButton(ask, "No", RectLayout::Centre({130.0f, -132.0f}, {240.0f, 88.0f}), "",
                          role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *no.Child("Label"), text_id::DefeatNo, true);
    ask.SetActive(false);

    SoldierAndWeapon* saw = s.saw;
    Calculator* cal = s.calculator;
    LanguageMng* words = &lang;
    Text* stakeText = &*stake.text;
    map.startWarButton->button->onClick = [&map, &war, saw, cal, words, stakeText, &ask] {
        const WarForecast f = war.Forecast(Map::RegionIndex(map.continent, map.regionNumber), saw->soldierPop);
        // With nobody to send the start does nothing and the popup already says why.
        if (war.Running() || !(saw->Power() > 0.0) || f.victory()) {
            war.StartWar();
            return;
        }
        stakeText->content = words->GetText(text_id::DefeatStake, {cal->ChangeNumber(saw->Power())});
        PopupManager::_stackPush(&ask);
    };
}

// A finger held on a level's button buys as many levels as the purse covers, and says how many.
void WireBuyMax(const Answers& say, GameScene& s) {
    std::vector<std::pair<Node*, ShopItem*>> levels;
    for (BarrackItem* item : s.barrackItems)
        if (item) levels.emplace_back(item->purchasedButton, item);
    for (ItemUpgradeBarracks* item : s.iub)
        if (item) levels.emplace_back(item->purchasedButton, item);
    for (ItemUpgrade* item : s.itemUpgrades)
        if (item) levels.emplace_back(item->purchasedButton, item);
    for (SystemUpgrade* item : s.systemUpgrades)
        if (item) levels.emplace_back(item->purchasedButton, item);
    for (auto [button, item] : levels) {
        if (!button || !button->button) continue;
        button->button->onHold = [say, button, item] {
            if (const int n = item->BuyMax(); n > 0)
                say.Say(say.lang->GetText(text_id::LevelsBought, {std::to_string(n)}), *button);
        };
    }
}

void WireRefusals(const Answers& say, GameScene& s, Node& canvas) {
    for (BarrackItem* item : s.barrackItems)
        if (item) say.Refusing(item->purchasedButton, *item);
    for (ItemUpgradeBarracks* item : s.iub)
        if (item) say.Refusing(item->purchasedButton, *item);
    for (ItemUpgrade* item : s.itemUpgrades)
        if (item) say.Refusing(item->purchasedButton, *item);
    for (SystemUpgrade* item : s.systemUpgrades)
        if (item) say.Refusing(item->purchasedButton, *item);
    for (FactoryItem* item : s.factoryItems)
        if (item) {
            say.Refusing(item->purchasedButton, *item);
            say.Refusing(item->levelButton, *item, true);  // the weapon levels stay pressable while short
        }
    for (FactoryAdd* item : s.factoryAdds)
        if (item) say.Refusing(item->purchasedButton, *item);
    for (PremiumItem* item : s.premium)
        if (item) say.Refusing(item->purchasedButton, *item);
    // The infrastructure's items stay pressable while short: each says why on its own press.
    for (Infrastructure* panel : s.build->inf)
        if (panel)
            for (int k = 0; k < kInfraItems; ++k)
                say.Refusing(panel->purchasedButton[static_cast<std::size_t>(k)], *panel, true, k);
    if (s.map->endWarNow) say.Refusing(&s.map->endWarNow->node(), *s.map->endWarNow, true);

    // While a war runs the region buttons start nothing: they say so.
    War* war = s.war;
    for (Node* region : s.map->warButton) {
        if (!region || !region->button) continue;
        region->button->onClick = [say, war, region, select = std::move(region->button->onClick)] {
            if (war->Running()) say.Say(text_id::WarUnderWay, *region);
            if (select) select();
        };
    }

    // The cloud panel answers one request at a time (the sign-in holds it a second after its
    // answer): a press meanwhile says so instead of nothing.
    if (CloudStore* cloud = s.cloud)
        for (const char* name : {"Cloud/SignIn", "Cloud/Save", "Cloud/Load", "Cloud/Select"}) {
            Node* button = canvas.Find(name);
            if (!button || !button->button) continue;
            button->button->onClick = [say, cloud, button, click = std::move(button->button->onClick)] {
                if (cloud->Working())
                    say.Say(text_id::CloudStillAnswering, *button);
                else if (click)
                    click();
            };
        }

    // A hero bought while a war locks the slots joins them when it ends: the purchase says so.
    if (Node* buy = canvas.Find("HeroInfo/Purchase/Confirm"); buy && buy->button) {
        HeroStore* heroes = s.heroStore;
        buy->button->onClick = [say, heroes, buy, click = std::move(buy->button->onClick)] {
            const std::size_t before = heroes->WaitingForTheWar().size();
            if (click) click();
            if (heroes->WaitingForTheWar().size() > before) say.Say(text_id::HeroWaitsForWar, *buy);
        };
    }

    // An empty hero slot points to the hero shop; a skill cooling down says when it is ready.
    HeroStore& store = *s.heroStore;
    for (std::size_t i = 0; i < store.equipHero.size(); ++i) {
        EquipHero* equip = store.equipHero[i];
        HeroSkill* skill = store.heroSkill[i];
        if (!equip || !equip->equipHeroButton || !equip->equipHeroButton->button) continue;
        Node* slot = equip->equipHeroButton;
        slot->button->onClick = [say, equip, slot] {
            if (equip->heroCode < 0) say.Say(text_id::EmptyHeroSlot, *slot);
            equip->ClickButton();
        };
        if (skill && skill->skillButton && skill->skillButton->button) {
            Node* control = skill->skillButton;
            LanguageMng* lang = s.language;
            control->button->onRefused = [say, skill, control, lang] {
                const int left = skill->CoolDownLeft();
                if (left > 0)
                    say.Say(lang->GetText(text_id::SkillReadyIn, {fmt::format("{}:{:02}", left / 60, left % 60)}), *control);
            };
        }
    }
}

}  // namespace

void BuildAnswers(Node& canvas, GameScene& s) {
    // Over every screen, taking no touch of its own.
    Node& answers = canvas.AddChild("Answers");
    answers.rect = RectLayout::Fill();
    BuildTapEchoes(s);
    const Answers say{s.language, &BuildToast(answers)};
    BuildDefeatConfirm(s, *s.language);
    WireRefusals(say, s, canvas);
    WireBuyMax(say, s);
    // The keyboard: 1 to 7 the bottom tabs as they stand, Space a tap on the base.
    Hotkeys& keys = answers.AddComponent<Hotkeys>();
    for (const char* tab : {"Production", "War", "Medals", "Map", "Heroes", "Achievements", "Shop"})
        keys.tabs.push_back(canvas.Find(std::string("BottomPanel/Tabs/") + tab));
    keys.base = s.playArea;
}

}  // namespace idlefront::scene
