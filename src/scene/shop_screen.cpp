// The premium shop and what it sells: the three buffs' icons on the main screen while they run,
// the shop panel with a row per buff, and the "new" badges of the building and upgrade tabs.

#include <string>
#include <vector>

#include "common/game_events.h"
#include "common/number_format.h"
#include "core/main.h"
#include "persistence/save_load_rebirth.h"
#include "platform/component.h"
#include "production/barrack_item.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "production/item_upgrade_barracks.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"
#include "upgrades/build.h"
#include "upgrades/infrastructure.h"
#include "upgrades/item_upgrade.h"
#include "upgrades/new_icon_handle.h"
#include "upgrades/premium_balance.h"
#include "upgrades/premium_item.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr Vec2 kBuffSize{128.0f, 44.0f};
constexpr float kBuffGap = 4.0f;
constexpr Color kChip = Color::Hex(0x101728, 220);
constexpr int kFreeDiamonds = 569;
constexpr int kFreeDiamondsText = 570;
constexpr int kWatchVideo = 571;
constexpr Vec2 kShopSize{660.0f, 1196.0f};
constexpr float kShopRowTop = 244.0f;
constexpr float kShopRowGap = 8.0f;
constexpr float kPremiumRowHeight = 228.0f;

// The running buffs stand in a column at the right edge, packed from the top: one buff alone
// sits at the top whichever it is.
class BuffRow : public Component {
public:
    std::vector<Node*> buffs;

    void Update() override {
        float y = 0.0f;
        for (Node* b : buffs) {
            if (!b->ActiveSelf()) continue;
            if (b->rect.pos.y != y) b->rect.pos.y = y;
            y -= kBuffSize.y + kBuffGap;
        }
    }
};

// The shop panel's diamonds follow the purse while the panel is open.
class ShopPanel : public Component {
public:
    Main* main = nullptr;
    Text* diamonds = nullptr;

    std::vector<std::string_view> Unwired() const override { return Missing({{"main", main}, {"diamonds", diamonds}}); }
    // Refreshing on opening as well means the panel does not wait for its first Update to show the
    // current count.
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh() {
        // Formats the text only when the count differs from the one last written, so the per-frame
        // call is usually just a comparison.
        if (main && diamonds && shown_ != main->diamond) {
            shown_ = main->diamond;
            diamonds->content = FormatN0(shown_);
        }
    }
    // The diamond count last written. It starts at -1, which differs from a count of zero, so the
    // first refresh replaces the label's placeholder even with an empty purse.
    int shown_ = -1;
};

}  // namespace

void BuildBuffs(Node& canvas, GameScene& s, const PremiumBalance& premium) {
    // At the right edge, from the top bar's second line (right of the income) down over the sky,
    // beside the hero slots and above the barracks: the base stays in view around them.
    Node& row = canvas.AddChild("Buffs");
    row.rect = RectLayout::At({1.0f, 1.0f}, {-6.0f, -84.0f}, {kBuffSize.x, 3 * kBuffSize.y + 2 * kBuffGap}, {1.0f, 1.0f});
    BuffRow& packer = row.AddComponent<BuffRow>();
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        Node& chip = Panel(row, "Buff" + std::to_string(i), RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, kBuffSize, {0.5f, 1.0f}),
                           kChip, kBuffSize.y / 2.0f, false);
        Node& icon = Icon(chip, "Icon", RectLayout::At({0.0f, 0.5f}, {2.0f, 0.0f}, {50.0f, 50.0f}, {0.0f, 0.5f}),
                          "buff_" + std::to_string(i));
        Node& left = Label(chip, "TimeLeft", RectLayout::At({0.0f, 0.5f}, {54.0f, 0.0f}, {68.0f, 40.0f}, {0.0f, 0.5f}), "",
                           24, true, palette::White);
        left.text->bestFit = true;
        left.text->bestFitMax = 24;
        left.text->outline = palette::Ink;
        chip.SetActive(false);
        packer.buffs.push_back(&chip);

        // The buffs' components live on the row, which is always shown: their routines keep
        // counting while no buff is on screen.
        PremiumItem& item = row.AddComponent<PremiumItem>();
        s.premium[at] = &item;
        BindShopItem(item, s, i);
        item.mngLang = s.language;
        item.bar = s.barracks;
        item.factoryAdd = s.factoryAdds;
        item.buffTime = premium.buffs[at].buffTime;
        item.buffFreeTime = premium.buffs[at].buffFreeTime;
        item.cost = premium.buffs[at].cost;
        item.buffImage = &chip;
        item.imgBuffIcon = &icon;
        item.buffCountTimeText = &*left.text;
    }
}

void BuildShopScreen(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    // As tall as the hero shop and standing where it stands, below the top bar: the three buffs
    // and the free diamonds under them fit without squeezing a row.
    Node& shop = Popup(canvas, "Shop", kShopSize);
    shop.rect = RectLayout::Centre({0.0f, -40.0f}, kShopSize);
    ShopPanel& panel = shop.AddComponent<ShopPanel>();
    panel.main = s.main;

    Node& banner = Icon(shop, "Banner", RectLayout::At({0.5f, 1.0f}, {0.0f, -14.0f}, {632.0f, 158.0f}, {0.5f, 1.0f}),
                        "shop_banner");
    banner.image->preserveAspect = false;
    // On the banner's ribbon, between the chest and the diamonds: a long title shrinks to it.
    Node& title = Label(banner, "Title", RectLayout::At({0.5f, 0.5f}, {0.0f, -4.0f}, {320.0f, 60.0f}), "", 44, true,
                        palette::White);
    title.text->outline = palette::Ink;
    title.text->bestFit = true;
    title.text->bestFitMax = 44;
    Localise(lang, title, text_id::ShopTitle, true);

    Node& purse = Panel(shop, "Diamonds", RectLayout::At({0.5f, 1.0f}, {0.0f, -176.0f}, {240.0f, 60.0f}, {0.5f, 1.0f}),
                        palette::Night, 30.0f, false);
    Icon(purse, "Icon", RectLayout::At({0.0f, 0.5f}, {34.0f, 0.0f}, {50.0f, 50.0f}), "icon_diamond");
    Node& value = Label(purse, "Value", RectLayout::At({0.0f, 0.5f}, {68.0f, 0.0f}, {156.0f, 46.0f}, {0.0f, 0.5f}), "0", 30,
                        true, palette::White, TextAlign::Left);
    panel.diamonds = &*value.text;

    for (int i = 0; i < 3; ++i) {
        PremiumItem& item = *s.premium[static_cast<std::size_t>(i)];
        const float top = kShopRowTop + (kPremiumRowHeight + kShopRowGap) * static_cast<float>(i);
        Node& row = Panel(shop, "Premium" + std::to_string(i),
                          RectLayout::At({0.5f, 1.0f}, {0.0f, -top}, {620.0f, kPremiumRowHeight}, {0.5f, 1.0f}),
                          palette::White, 22.0f);
        const RectLayout iconBox = RectLayout::At({0.0f, 0.5f}, {16.0f, 0.0f}, {150.0f, 150.0f}, {0.0f, 0.5f});
        Panel(row, "Frame", iconBox, palette::Sand, 20.0f, false);
        Icon(row, "Icon", RectLayout::At({0.0f, 0.5f}, {24.0f, 0.0f}, {134.0f, 134.0f}, {0.0f, 0.5f}),
             "buff_" + std::to_string(i));
        Node& name = Label(row, "Name", RectLayout::At({0.0f, 1.0f}, {184.0f, -18.0f}, {420.0f, 40.0f}, {0.0f, 1.0f}), "", 30,
                           true, palette::Ink, TextAlign::Left);
        name.text->bestFit = true;
        name.text->bestFitMax = 30;
        Localise(lang, name, text_id::PremiumName + i, true);
        Node& effect = Label(row, "Effect", RectLayout::At({0.0f, 1.0f}, {184.0f, -60.0f}, {420.0f, 62.0f}, {0.0f, 1.0f}), "",
                             24, false, palette::Subtle, TextAlign::Left);
        effect.text->wrap = true;
        effect.text->bestFit = true;
        effect.text->bestFitMax = 24;
        Localise(lang, effect, text_id::PremiumEffect + i);
        Node& left = Label(row, "TimeLeft", RectLayout::At({0.0f, 0.0f}, {184.0f, 28.0f}, {200.0f, 40.0f}, {0.0f, 0.0f}), "",
                           24, true, role::Info, TextAlign::Left);
        left.text->bestFit = true;
        left.text->bestFitMax = 24;
        Node& buy = TextButton(row, "Buy", RectLayout::At({1.0f, 0.0f}, {-16.0f, 16.0f}, {200.0f, 88.0f}, {1.0f, 0.0f}), "",
                               role::Confirm, [&item] { item.StartSkill(); }, 30);
        Icon(buy, "Diamond", RectLayout::At({0.0f, 0.5f}, {36.0f, 0.0f}, {44.0f, 44.0f}), "icon_diamond");
        // The price stands on the button, beside its diamond; it takes no press of its own.
        Node& price = Label(row, "Price", RectLayout::At({1.0f, 0.0f}, {-30.0f, 38.0f}, {120.0f, 44.0f}, {1.0f, 0.0f}), "", 30,
                            true, palette::White);
        item.purchasedButton = &buy;
        item.costText = &*price.text;
        item.shopTimeText = &*left.text;
    }

    // Free diamonds for a video, under the buffs they buy. The adverts wire the button's press.
    const float freeTop = kShopRowTop + 3.0f * (kPremiumRowHeight + kShopRowGap);
    Node& free =
        Panel(shop, "FreeDiamonds", RectLayout::At({0.5f, 1.0f}, {0.0f, -freeTop}, {620.0f, 128.0f}, {0.5f, 1.0f}),
              palette::White, 22.0f);
    Panel(free, "Frame", RectLayout::At({0.0f, 0.5f}, {14.0f, 0.0f}, {104.0f, 104.0f}, {0.0f, 0.5f}), palette::Sand,
          18.0f, false);
    Icon(free, "Icon", RectLayout::At({0.0f, 0.5f}, {20.0f, 4.0f}, {84.0f, 84.0f}, {0.0f, 0.5f}), "icon_diamond");
    Icon(free, "Video", RectLayout::At({0.0f, 0.0f}, {72.0f, 10.0f}, {52.0f, 52.0f}, {0.0f, 0.0f}), "icon_video");
    Node& freeName = Label(free, "Name", RectLayout::At({0.0f, 1.0f}, {132.0f, -12.0f}, {256.0f, 38.0f}, {0.0f, 1.0f}),
                           "", 30, true, palette::Ink, TextAlign::Left);
    freeName.text->bestFit = true;
    freeName.text->bestFitMax = 30;
    Localise(lang, freeName, kFreeDiamonds, true);
    Node& freeText = Label(free, "Text", RectLayout::At({0.0f, 0.0f}, {132.0f, 10.0f}, {256.0f, 64.0f}, {0.0f, 0.0f}),
                           "", 22, false, palette::Subtle, TextAlign::Left);
    freeText.text->wrap = true;
    freeText.text->bestFit = true;
    freeText.text->bestFitMax = 22;
    Localise(lang, freeText, kFreeDiamondsText);
    Node& watch = TextButton(free, "Watch", RectLayout::At({1.0f, 0.5f}, {-16.0f, 0.0f}, {212.0f, 88.0f}, {1.0f, 0.5f}),
                             "", role::Info, nullptr, 28);
    Node& watchLabel = *watch.Child("Label");
    watchLabel.text->bestFit = true;
    watchLabel.text->bestFitMax = 28;
    Localise(lang, watchLabel, kWatchVideo, true);

    Node& close = TextButton(shop, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 20.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}),
                             "", role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    shop.SetActive(false);

    Node& open = *canvas.Find("BottomPanel/Tabs/Shop");
    open.button->onClick = [&shop] {
        if (!shop.IsShown()) PopupManager::_stackPush(&shop);
    };
}

void BuildNewIcons(Node& canvas, GameScene& s) {
    auto badge = [&canvas](const char* tab) -> Node& {
        Node& t = *canvas.Find(std::string("BottomPanel/Tabs/") + tab);
        Node& b = Icon(t, "NewIcon", RectLayout::At({1.0f, 1.0f}, {10.0f, 10.0f}, {44.0f, 44.0f}, {1.0f, 1.0f}), "badge_new");
        b.SetActive(false);
        return b;
    };
    // On the tab buttons, which are always shown: the badge routines run whatever list is open.
    // The upgrade tab: each war upgrade and barracks upgrade a thing of its own.
    const auto one = [](const ShopItem* item) {
        NewIconHandle::Thing thing;
        thing.items = {item};
        return thing;
    };
    Node& war = *canvas.Find("BottomPanel/Tabs/War");
    NewIconHandle& nih = war.AddComponent<NewIconHandle>();
    nih.main = s.main;
    for (ItemUpgrade* u : s.itemUpgrades) {
        nih.things.push_back(one(u));
        nih.offers.push_back(u);
    }
    for (ItemUpgradeBarracks* u : s.iub) {
        nih.things.push_back(one(u));
        nih.offers.push_back(u);
    }
    nih.recountAfter = {Shop::WarUpgrade, Shop::BarracksUpgrade};
    nih.newIconImage = &badge("War");
    nih.Listen(*s.events);
    war.toggle->onValueChanged = [previous = war.toggle->onValueChanged, &nih](bool on) {
        if (previous) previous(on);
        nih.UpgradeToggle(on);
    };
    s.nih = &nih;

    // The building tab: the barracks, the factories (their weapon levels are sold for diamonds,
    // so a built factory is complete here) and the infrastructure panels listed, as one thing.
    Node& production = *canvas.Find("BottomPanel/Tabs/Production");
    NewIconHandle& nih2 = production.AddComponent<NewIconHandle>();
    nih2.main = s.main;
    for (BarrackItem* b : s.barrackItems) nih2.things.push_back(one(b));
    for (FactoryItem* f : s.factoryItems) nih2.things.push_back(one(f));
    NewIconHandle::Thing infrastructure;
    infrastructure.options = {0, 1, 2, 3};
    infrastructure.listed = [&build = *s.build] { return build.x; };
    for (Infrastructure* panel : s.infrastructure) infrastructure.items.push_back(panel);
    nih2.things.push_back(std::move(infrastructure));
    nih2.firstPurchase = s.barrackItems[0];
    nih2.recountAfter = {Shop::Barracks, Shop::Factory, Shop::Infrastructure};
    nih2.recountAfterVictory = true;
    nih2.newIconImage = &badge("Production");
    nih2.Listen(*s.events);
    s.nih2 = &nih2;
}

}  // namespace idlefront::scene
