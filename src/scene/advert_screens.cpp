// The rewarded videos and the moving offers: the two networks and their wrappers, the player of
// the game's own clips, the flying offers and their popups, the notice that no video is there.

#include <string>

#include "core/main.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/rewarded_video.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "services/ad_move.h"
#include "services/notification_manager.h"
#include "services/advert_settings.h"
#include "services/adverts.h"
#include "services/video_player.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"
#include "upgrades/premium_item.h"

namespace idlefront::scene {

using namespace kit;

namespace {

// These numbers go to Localise as text ids, so they must match the entries of the language table.
constexpr int kWatchVideo = 571;
constexpr int kNoVideo = 572;
constexpr int kOfferTitle = 757;
constexpr int kFree = 758;
constexpr int kDiamondOfferText = 759;
constexpr int kPushRewardTitle = 764;
constexpr Vec2 kMoverSize{120.0f, 165.0f};

// The button is made with an empty caption, and Localise then supplies the words through its child
// "Label". That child is dereferenced without a check, so TextButton must keep creating it under
// this name.
Node& CloseButton(Node& popup, LanguageMng& lang, std::function<void()> onClick) {
    Node& close = TextButton(popup, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, std::move(onClick));
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    return close;
}

// Hangs from the popup's top edge, 28 units down. The callers pass a width 60 less than the
// popup's own, such as 500 in a popup 560 wide, which leaves 30 free on either side.
Node& Title(Node& popup, LanguageMng& lang, int id, float width) {
    Node& title = Label(popup, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -28.0f}, {width, 52.0f}, {0.5f, 1.0f}), "", kTitle, true);
    Localise(lang, title, id, true);
    return title;
}

// A flying offer: the balloon, and its offer riding in front of the basket.
Node& MakeMover(Node& layer, const std::string& name, const std::string& picture, AdMove& mover) {
    Node& n = layer.AddChild(name);
    // The balloon waits 1500 units right of the layer's middle and is inactive when this function
    // ends, so building it shows nothing.
    n.rect = RectLayout::Centre({1500.0f, 0.0f}, kMoverSize);
    n.MakeImage().picture = "mover_balloon";
    // The handler keeps a reference to the mover. That holds because the mover is a component of
    // the layer and the balloon is the layer's child.
    n.button.emplace().onClick = [&mover] { mover.ClickMover(); };
    Node& icon = Icon(n, "Icon", RectLayout::At({0.5f, 0.0f}, {0.0f, 6.0f}, {64.0f, 64.0f}, {0.5f, 0.0f}), picture);
    // The mover keeps raw pointers into the nodes. Resetting or replacing the icon's image later
    // would leave imgMover dangling.
    mover.rectMover = &n;
    mover.imgMover = &*icon.image;
    n.SetActive(false);
    return n;
}

// Builds the popup with its variable parts blank or provisional, then hands the mover pointers to
// the icon, the name and the two time texts. One popup can thus serve whichever item is on offer.
void BuildItemOffer(Node& canvas, LanguageMng& lang, AdMove& mover) {
    Node& popup = Popup(canvas, "ItemOffer", {560.0f, 660.0f});
    Title(popup, lang, kOfferTitle, 500.0f);
    Node& icon = Icon(popup, "Icon", RectLayout::At({0.5f, 1.0f}, {0.0f, -96.0f}, {128.0f, 128.0f}, {0.5f, 1.0f}), "buff_0");
    Node& name = Label(popup, "Name", RectLayout::At({0.5f, 1.0f}, {0.0f, -236.0f}, {500.0f, 72.0f}, {0.5f, 1.0f}), "", 28, true);
    name.text->wrap = true;
    // A long name wraps and may shrink to fit its box, but it never grows beyond size 28.
    name.text->bestFit = true;
    name.text->bestFitMax = 28;
    // Builds one row, time on the left and button on the right, and returns the time's text for
    // the mover to keep. The label is centred at -130 and 220 wide, so it ends at -20; the button
    // is centred at 110 and 260 wide, so it starts there. Widening either makes them overlap.
    auto option = [&](const std::string& button, const std::string& time, float y, int label, Color color,
                      std::function<void()> onClick) {
        Node& t = Label(popup, time, RectLayout::At({0.5f, 1.0f}, {-130.0f, y}, {220.0f, 88.0f}, {0.5f, 1.0f}), "", kTitle,
                        true, palette::Olive);
        Node& b = TextButton(popup, button, RectLayout::At({0.5f, 1.0f}, {110.0f, y}, {260.0f, 88.0f}, {0.5f, 1.0f}), "",
                             color, std::move(onClick));
        Localise(lang, *b.Child("Label"), label, true);
        return &*t.text;
    };
    // Rows are 88 high. The first runs from -330 to -418 and the second from -436 to -524, while
    // the Close button's top lies at -544 in this popup of 660. A third row would need a taller
    // popup.
    mover.txt1Min = option("Free", "FreeTime", -330.0f, kFree, role::Confirm, [&mover] { mover.FreeItem(); });
    mover.txt30Min = option("Watch", "WatchTime", -436.0f, kWatchVideo, role::Info, [&mover] { mover.Watch(); });
    // Closing pops the popup stack instead of hiding this node, so the offer has to be opened
    // through PopupManager for the two to match.
    CloseButton(popup, lang, [] { PopupManager::_stackPop(); });
    mover.objPopup = &popup;
    mover.imgIcon = &*icon.image;
    mover.txtName = &*name.text;
    popup.SetActive(false);
}

// The picture and the words are fixed here, so the mover receives only the popup. Its imgIcon,
// txtName, txt1Min and txt30Min are not set for this offer, and code shared by both movers must
// allow for that.
void BuildDiamondOffer(Node& canvas, LanguageMng& lang, AdMove& mover) {
    Node& popup = Popup(canvas, "DiamondOffer", {540.0f, 560.0f});
    Title(popup, lang, kOfferTitle, 480.0f);
    Icon(popup, "Icon", RectLayout::At({0.5f, 1.0f}, {0.0f, -96.0f}, {128.0f, 128.0f}, {0.5f, 1.0f}), "icon_diamond");
    Node& text = Label(popup, "Text", RectLayout::At({0.5f, 1.0f}, {0.0f, -236.0f}, {480.0f, 80.0f}, {0.5f, 1.0f}), "", kBody);
    text.text->wrap = true;
    Localise(lang, text, kDiamondOfferText);
    Node& watch = TextButton(popup, "Watch", RectLayout::At({0.5f, 1.0f}, {0.0f, -336.0f}, {300.0f, 88.0f}, {0.5f, 1.0f}), "",
                             role::Info, [&mover] { mover.Watch(); });
    Localise(lang, *watch.Child("Label"), kWatchVideo, true);
    CloseButton(popup, lang, [] { PopupManager::_stackPop(); });
    mover.objPopup = &popup;
    popup.SetActive(false);
}

// The house advert's clip over the whole screen.
VideoPlayer& BuildVideo(Node& canvas, GameScene& s, double clipSeconds) {
    LanguageMng& lang = *s.language;
    Node& video = Panel(canvas, "Video", RectLayout::Fill(), palette::Night, 0.0f, false);
    // Touches must not reach the screens underneath while the clip covers them.
    video.blocksInput = true;
    VideoPlayer& player = video.AddComponent<VideoPlayer>();
    player.mngLang = &lang;
    player.clipSeconds = clipSeconds;
    Node& stage = Panel(video, "Stage", RectLayout::Centre({0.0f, -20.0f}, {680.0f, 820.0f}), Color::Hex(0xb5e6fb), 28.0f);
    Panel(stage, "Ground", RectLayout::At({0.5f, 0.0f}, {0.0f, 0.0f}, {680.0f, 260.0f}, {0.5f, 0.0f}), Color::Hex(0xe3bd7e),
          28.0f, false);
    player.stage = &stage;
    // The picture name follows the index, so a larger marchers array needs more soldier pictures.
    // They start at x -900 with a half width of 85, so their right edge is at -815, well outside
    // the stage, whose left edge is at -340.
    for (std::size_t i = 0; i < player.marchers.size(); ++i)
        player.marchers[i] = &Icon(stage, "Soldier" + std::to_string(i), RectLayout::Centre({-900.0f, -80.0f}, {170.0f, 210.0f}),
                                   "soldier_" + std::to_string(i));
    player.land = &Icon(stage, "Land", RectLayout::Centre({0.0f, 20.0f}, {520.0f, 520.0f}), "land_0");
    // The flag starts with its centre at 420, just above the stage's top edge at 410.
    player.flag = &Icon(stage, "Flag", RectLayout::Centre({0.0f, 420.0f}, {110.0f, 110.0f}), "flag_0");
    player.tipIcon = &Icon(stage, "Tip", RectLayout::Centre({0.0f, 40.0f}, {260.0f, 260.0f}), "buff_0");
    Node& caption = Label(video, "Caption", RectLayout::At({0.5f, 1.0f}, {0.0f, -150.0f}, {640.0f, 96.0f}, {0.5f, 1.0f}), "",
                          kTitle, true, palette::White);
    caption.text->wrap = true;
    caption.text->bestFit = true;
    caption.text->bestFitMax = kTitle;
    player.caption = &*caption.text;
    Node& count = Panel(video, "Countdown", RectLayout::At({1.0f, 1.0f}, {-24.0f, -36.0f}, {96.0f, 96.0f}, {1.0f, 1.0f}),
                        palette::Gold, 48.0f);
    player.countdown = &*Label(count, "Value", RectLayout::Fill(8.0f), "15", kTitle, true).text;
    // The press goes to the player and not to the popup stack as in the offers, so the player
    // itself learns that the clip was closed.
    Node& close = TextButton(video, "Close", RectLayout::At({0.0f, 1.0f}, {24.0f, -40.0f}, {200.0f, 88.0f}, {0.0f, 1.0f}), "",
                             role::Cancel, [&player] { player.Close(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    Node& bar = video.AddChild("Progress");
    bar.rect = RectLayout::At({0.5f, 0.0f}, {0.0f, 48.0f}, {640.0f, 20.0f}, {0.5f, 0.0f});
    bar.bar.emplace();
    player.progress = &bar;
    video.SetActive(false);
    return player;
}

}  // namespace

// Must run before BuildAdverts, which dereferences s.adMove and s.adMoveDia. The main, language
// and grants pointers are copied here, so they must already be set in the scene's record.
void BuildMovers(Node& canvas, GameScene& s) {
    Node& layer = canvas.AddChild("Movers");
    layer.rect = RectLayout::Fill();
    // Both movers sit on the layer and not on their balloons. The first reference is still used
    // after the second component is added, so AddComponent must not move existing components.
    AdMove& item = layer.AddComponent<AdMove>();
    AdMove& dia = layer.AddComponent<AdMove>();
    dia.isDia = true;
    MakeMover(layer, "Item", "buff_0", item);
    MakeMover(layer, "Diamond", "icon_diamond", dia);
    for (AdMove* m : {&item, &dia}) {
        m->main = s.main;
        m->mngLang = s.language;
        m->grants = s.grants;
    }
    s.adMove = &item;
    s.adMoveDia = &dia;
}

// Runs after the screens it wires: it looks up the hero tab, the login reward, the renewal advert
// and the shop by path. It also needs the movers, the overlay canvas and s.slr in place.
void BuildAdverts(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    const AdvertSettings settings = LoadAdvertSettings(s.events->engine().resources->ContentDir());
    Node& managers = s.events->node();

    AdNetwork& first = managers.AddComponent<AdNetwork>();
    first.name = "first";
    first.tuning = settings.first;
    AdNetwork& second = managers.AddComponent<AdNetwork>();
    second.name = "second";
    second.tuning = settings.second;
    s.adNetworks = {&first, &second};

    ETCCanvas& etc = *s.etc;
    Node& etcNode = etc.node();
    // A single notice serves both wrappers and is also registered in etcObject, so a change to it
    // shows wherever it is opened from.
    Node& noAd = Popup(etcNode, "NoAdvert", {520.0f, 340.0f});
    Node& noAdText = Label(noAd, "Text", RectLayout::At({0.5f, 1.0f}, {0.0f, -40.0f}, {460.0f, 140.0f}, {0.5f, 1.0f}), "", kBody);
    noAdText.text->wrap = true;
    Localise(lang, noAdText, kNoVideo);
    CloseButton(noAd, lang, [] { PopupManager::_stackPop(); });
    noAd.SetActive(false);
    etc.etcObject[overlay::kNoAdvert] = &noAd;

    // The two wrappers point to each other, so both are created before either is wired. AdMob uses
    // the first network and FacebookAd the second.
    AdMob& adMob = managers.AddComponent<AdMob>();
    FacebookAd& fb = managers.AddComponent<FacebookAd>();
    adMob.main = s.main;
    adMob.heroStore = s.heroStore;
    adMob.etcCanvas = &etc;
    adMob.facebookAd = &fb;
    adMob.adMove = s.adMove;
    adMob.adMove_Dia = s.adMoveDia;
    adMob.objNoAd = &noAd;
    // These lookups go by node name and their results are stored unchecked. Renaming a tab or a
    // login reward node breaks the link without a compile error.
    adMob.btnHeroStore = canvas.Find("BottomPanel/Tabs/Heroes");
    adMob.btnLoginReward = etcNode.Find("LoginReward/Advert");
    adMob.objWaitImg = etcNode.Find("LoginReward/Advert/Waiting");
    adMob.appId = settings.appId;
    adMob.unitId = settings.unitId;
    adMob.network = &first;
    adMob.grants = s.grants;
    fb.main = s.main;
    fb.etcCanvas = &etc;
    fb.adMob = &adMob;
    fb.adMove = s.adMove;
    fb.adMove_Dia = s.adMoveDia;
    fb.objNoAd = &noAd;
    // The placements are matched by position, so their order in the settings decides which id
    // lands in which field.
    fb.strID = settings.placements[0];
    fb.strID2 = settings.placements[1];
    fb.strID3 = settings.placements[2];
    fb.strID4 = settings.placements[3];
    fb.network = &second;
    s.adMob = &adMob;
    s.facebookAd = &fb;
    s.slr->adMob = &adMob;
    s.slr->facebookAd = &fb;

    // These buttons were built before the wrapper existed and get their handlers only now. The
    // assignment replaces any earlier handler, and a button that is not found is skipped.
    if (Node* cancel = etc.objWait ? etc.objWait->Child("Cancel") : nullptr)
        cancel->button->onClick = [&adMob] { adMob.StopWait(); };
    if (Node* watch = canvas.Find("HeroInfo/RenewalAdvert/Watch"))
        watch->button->onClick = [&adMob] { adMob.ShowAd(advert::kRenewal); };
    // The shop closes as the offer does, so the gain floats over the purse it lands in.
    if (Node* watch = canvas.Find("Shop/FreeDiamonds/Watch"))
        watch->button->onClick = [&adMob] { adMob.ShowAd(advert::kDiamonds); };

    AdMove& item = *s.adMove;
    AdMove& dia = *s.adMoveDia;
    BuildItemOffer(canvas, lang, item);
    BuildDiamondOffer(canvas, lang, dia);
    // Completes what BuildMovers could not fill in, since the AdMob wrapper did not exist then.
    for (AdMove* m : {&item, &dia}) {
        m->objEtc = &etcNode;
        m->etc = &etc;
        m->adMob = &adMob;
    }
    // Copied index by index for the item mover only. The scene's premium array must be at least as
    // long as the mover's.
    for (std::size_t i = 0; i < item.premiumItems.size(); ++i) item.premiumItems[i] = s.premium[i];

    // Last, so the clip plays over every screen and popup.
    VideoPlayer& player = BuildVideo(canvas, s, settings.clipSeconds);
    s.video = &player;
    // Both networks present through the same player. They live on the managers node and the player
    // under the canvas, so the player must outlive any call to present.
    for (AdNetwork* n : {&first, &second}) n->present = [&player](RewardedVideo& v) { player.Play(v); };
}

// The notification manager receives pointers to the icon and the amount. The gold icon and "0" are
// only starting contents, and s.notifications and s.etc must exist before this runs.
void BuildPushReward(GameScene& s) {
    LanguageMng& lang = *s.language;
    ETCCanvas& etc = *s.etc;
    NotificationManager& n = *s.notifications;
    Node& popup = Popup(etc.node(), "PushReward", {520.0f, 480.0f});
    Title(popup, lang, kPushRewardTitle, 460.0f);
    Node& icon = Icon(popup, "Icon", RectLayout::At({0.5f, 1.0f}, {0.0f, -100.0f}, {128.0f, 128.0f}, {0.5f, 1.0f}), "icon_gold");
    Node& value = Label(popup, "Value", RectLayout::At({0.5f, 1.0f}, {0.0f, -244.0f}, {440.0f, 60.0f}, {0.5f, 1.0f}), "0", kTitle,
                        true, palette::Olive);
    // Built by hand because CloseButton would give it the cancel colour and the Close text. The
    // node is still named "Close", and its place and size are the same.
    Node& ok = TextButton(popup, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}), "",
                          role::Confirm, [] { PopupManager::_stackPop(); });
    Localise(lang, *ok.Child("Label"), text_id::Ok, true);
    popup.SetActive(false);
    etc.etcObject[overlay::kReward] = &popup;
    n.main = s.main;
    n.etc = &etc;
    n.mngLang = &lang;
    n.imgItem = &*icon.image;
    n.txtVal = &*value.text;
}

}  // namespace idlefront::scene
