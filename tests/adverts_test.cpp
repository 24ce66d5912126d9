// The rewarded videos: the two house networks, the wait and its hand-over, the rewards by kind,
// the welcome back's doubling, and the moving offers that fly across the base.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "common/game_events.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/hero_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/rewarded_video.h"
#include "services/ad_move.h"
#include "services/advert_settings.h"
#include "services/adverts.h"
#include "services/video_player.h"
#include "test_support.h"
#include "ui/popup_manager.h"
#include "upgrades/premium_item.h"

namespace idlefront {
namespace {

using test::Press;
using test::TempDir;

constexpr double kNever = 3600.0;

std::unique_ptr<Game> AdvertGame(const std::filesystem::path& dir, std::array<double, 2> delay,
                                 std::array<double, 2> fail = {0.0, 0.0}, std::uint64_t seed = 7) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = test::SourceContent();
    c.clockStart = test::kTestClockStart;
    c.seed = seed;
    c.locale = "en_US.UTF-8";
    c.adDelay = delay;
    c.adFail = fail;
    return std::make_unique<Game>(c);
}

// Frames until `done` holds, at most `most`; the frames it took, or nothing.
std::optional<int> FramesUntil(Game& game, const std::function<bool()>& done, int most) {
    for (int f = 0; f < most; ++f) {
        if (done()) return f;
        game.Frame();
    }
    return done() ? std::optional<int>(most) : std::nullopt;
}

bool Shown(Game& game, const std::string& path) {
    const Node* n = game.engine().Find(path);
    return n && n->IsShown();
}

// Which network waits for a video in this frame: 1 the first, 2 the second, 0 neither.
int Waiting(const GameScene& s) {
    if (s.adMob->IsRoutineRunning("AdMobWait")) return 1;
    for (int p = 1; p <= 4; ++p)
        if (s.facebookAd->IsRoutineRunning("FacebookAdWait" + std::to_string(p))) return 2;
    return 0;
}

struct Paid {
    int diamonds = 0;
    int renewals = 0;
    int buffUnits = 0;
};

Paid Holdings(const GameScene& s) {
    return {s.main->diamond, s.heroStore->renewalCount, s.premium[0]->count};
}

TEST(RewardedVideo, ARequestAlternatesBetweenTheNetworksUntilOneLoadsAndPaysItsKind) {
    struct Case {
        const char* name;
        int kind;
        std::array<double, 2> delay;  // the network that loads first serves the request
        const char* serves;
        Paid gain;
    };
    const std::vector<Case> cases{
        {"free diamonds from the first network", advert::kDiamonds, {40.0, kNever}, "first", {2, 0, 0}},
        {"free diamonds from the second network", advert::kDiamonds, {kNever, 20.0}, "second", {2, 0, 0}},
        {"the item offer's full run", advert::kItemOffer, {kNever, 20.0}, "second", {0, 0, 1}},
        {"the diamond offer", advert::kDiamondOffer, {40.0, kNever}, "first", {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto game = AdvertGame(dir.path(), c.delay);
        game->Frame();
        test::SkipTheOpening(*game);
        GameScene& s = game->scene();
        const Paid before = Holdings(s);
        std::vector<int> turns;
        s.adMob->ShowAd(c.kind);
        const auto served = FramesUntil(*game, [&] {
            const int w = Waiting(s);
            if (w != 0 && (turns.empty() || turns.back() != w)) turns.push_back(w);
            return s.video->Playing();
        }, 60 * 60);
        ASSERT_TRUE(served);
        // The first network is tried first, then they take turns, 15 units each.
        ASSERT_GE(turns.size(), 2u);
        for (std::size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i], i % 2 == 0 ? 1 : 2) << i;
        EXPECT_EQ(s.video->Video()->Network().name, c.serves);
        EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/AdvertWait"));
        EXPECT_TRUE(Shown(*game, "Canvas/Video"));
        // Nothing is paid when the video starts, only at its end.
        EXPECT_EQ(Holdings(s).diamonds, before.diamonds);
        s.video->WatchedToEnd();
        game->Frame();
        const Paid after = Holdings(s);
        EXPECT_EQ(after.diamonds - before.diamonds, c.gain.diamonds);
        EXPECT_EQ(after.buffUnits - before.buffUnits, c.gain.buffUnits);
        EXPECT_FALSE(Shown(*game, "Canvas/Video"));
        EXPECT_EQ(PopupManager::_stackCount(), 0);
    }
}

TEST(RewardedVideo, CancellingTheWaitStopsBothNetworksAndPaysNothing) {
    // Cancelled while the first network waits, and while the second does.
    for (const double cancelAt : {5.0, 20.0}) {
        SCOPED_TRACE(cancelAt);
        TempDir dir;
        auto game = AdvertGame(dir.path(), {kNever, kNever});
        game->Frame();
        test::SkipTheOpening(*game);
        GameScene& s = game->scene();
        const int diamonds = s.main->diamond;
        s.adMob->ShowAd(advert::kDiamonds);
        game->Frames(static_cast<int>(cancelAt * 60));
        ASSERT_TRUE(Shown(*game, "Canvas/ETCCanvas/AdvertWait"));
        EXPECT_EQ(Waiting(s), cancelAt < 12.5 ? 1 : 2);
        Press(*game, "Canvas/ETCCanvas/AdvertWait/Cancel");
        EXPECT_EQ(Waiting(s), 0);
        EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/AdvertWait"));
        game->Frames(60 * 40);
        EXPECT_EQ(Waiting(s), 0);
        EXPECT_FALSE(s.video->Playing());
        EXPECT_EQ(s.main->diamond, diamonds);
        EXPECT_EQ(PopupManager::_stackCount(), 0);
    }
}

TEST(RewardedVideo, TheRenewalIsTheFirstNetworksOnlyAndATimeOutEndsItWithoutAVideo) {
    {
        TempDir dir;
        auto game = AdvertGame(dir.path(), {kNever, 1.0});
        game->Frame();
        test::SkipTheOpening(*game);
        game->Frames(120);
        GameScene& s = game->scene();
        s.heroStore->renewalCount = 0;
        s.adMob->ShowAd(advert::kRenewal);
        EXPECT_EQ(Waiting(s), 1);
        game->Frames(60 * 13);
        // Past its 15 units the request ends: the second network, though loaded, is not asked.
        EXPECT_EQ(Waiting(s), 0);
        EXPECT_FALSE(s.video->Playing());
        EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/AdvertWait"));
        EXPECT_EQ(s.heroStore->renewalCount, 0);
    }
    {
        TempDir dir;
        auto game = AdvertGame(dir.path(), {1.0, kNever});
        game->Frame();
        test::SkipTheOpening(*game);
        game->Frames(120);
        GameScene& s = game->scene();
        s.heroStore->renewalCount = 0;
        s.heroStore->ClickRenewal(0);
        ASSERT_TRUE(Shown(*game, "Canvas/HeroInfo/RenewalAdvert"));
        Press(*game, "Canvas/HeroInfo/RenewalAdvert/Watch");
        ASSERT_TRUE(s.video->Playing());
        s.video->WatchedToEnd();
        game->Frame();
        EXPECT_EQ(s.heroStore->renewalCount, 3);
    }
}

TEST(RewardedVideo, WithoutTheFirstNetworkARequestGoesStraightToTheSecondOrSaysNoVideo) {
    TempDir dir;
    auto game = AdvertGame(dir.path(), {kNever, kNever});
    game->Frame();
    test::SkipTheOpening(*game);
    GameScene& s = game->scene();
    // As if the first network had not finished starting.
    RewardedVideo* first = s.adMob->ad;
    s.adMob->ad = nullptr;
    s.adMob->ShowAd(advert::kItemOffer);
    EXPECT_EQ(Waiting(s), 0);
    EXPECT_TRUE(Shown(*game, "Canvas/ETCCanvas/NoAdvert"));
    Press(*game, "Canvas/ETCCanvas/NoAdvert/Close");
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    s.adMob->ad = first;
}

TEST(RewardedVideo, ASecondNetworkThatFailsHandsBackAtOnce) {
    TempDir dir;
    auto game = AdvertGame(dir.path(), {30.0, 0.5}, {0.0, 1.0});
    game->Frame();
    test::SkipTheOpening(*game);
    game->Frames(120);
    GameScene& s = game->scene();
    EXPECT_TRUE(s.facebookAd->isError);
    s.adMob->ShowAd(advert::kDiamonds);
    game->Frames(60 * 13);
    // The first network's wait ran out; the failed placement sent the request straight back.
    EXPECT_EQ(Waiting(s), 1);
    ASSERT_TRUE(FramesUntil(*game, [&] { return s.video->Playing(); }, 60 * 30));
    EXPECT_EQ(s.video->Video()->Network().name, "first");
}

TEST(WelcomeBack, TheAdvertButtonLightsOnceAVideoIsReadyAndDoublesTheRewardOnce) {
    for (const std::array<double, 2> delay : {std::array<double, 2>{kNever, 3.0}, std::array<double, 2>{3.0, kNever}}) {
        SCOPED_TRACE(delay[0]);
        TempDir dir;
        test::SavedGame(dir.path(), {{"independence0", 1}, {"timeNow", test::kLoadSecond - 3600}});
        auto game = AdvertGame(dir.path(), delay);
        game->Frame();
        GameScene& s = game->scene();
        ASSERT_TRUE(Shown(*game, "Canvas/ETCCanvas/LoginReward"));
        Node& advert = *game->engine().Find("Canvas/ETCCanvas/LoginReward/Advert");
        EXPECT_FALSE(advert.button->enabled);
        EXPECT_TRUE(Shown(*game, "Canvas/ETCCanvas/LoginReward/Advert/Waiting"));
        ASSERT_TRUE(FramesUntil(*game, [&] { return advert.button->enabled; }, 60 * 30));
        EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/LoginReward/Advert/Waiting"));
        const double login = s.slr->douGold;
        ASSERT_GT(login, 0.0);
        const double before = s.main->gold;
        Press(*game, "Canvas/ETCCanvas/LoginReward/Advert");
        ASSERT_TRUE(s.video->Playing());
        s.video->WatchedToEnd();
        game->Frame();
        EXPECT_NEAR(s.main->gold - before, 2.0 * login, 1e-6 * login);
        EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/LoginReward"));
        EXPECT_EQ(PopupManager::_stackCount(), 0);
        // A late second completion of the same welcome back pays nothing more.
        const double doubled = s.main->gold;
        s.adMob->Reward(advert::kDoubleLogin, login);
        EXPECT_DOUBLE_EQ(s.main->gold, doubled);
    }
}

TEST(AdvertSettings, TheCommandLinePairsAreTwoNumbersInRange) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"1,2", false}, {"0,0.5", true}, {"0.25,1", true}, {"1", false},
                                           {"1,", false}, {",1", false}, {"a,1", false}, {"1,2,3", false},
                                           {"-1,0", false}, {"2,0", false}, {"nan,0", false}, {"1 ,0", false}})
        EXPECT_EQ(ParseNetworkPair(c.text, 0.0, 1.0).has_value(), c.ok) << c.text;
    EXPECT_EQ(ParseNetworkPair("1,2", 0.0, 3600.0), (std::array<double, 2>{1.0, 2.0}));
    const AdvertSettings settings = LoadAdvertSettings(test::SourceContent());
    EXPECT_DOUBLE_EQ(settings.clipSeconds, 15.0);
    EXPECT_EQ(settings.placements.size(), 4u);
}

// ---- the shop's free diamonds ----

const std::string kFreeWatch = "Canvas/Shop/FreeDiamonds/Watch";

// The shop opened and its free diamonds asked for, as a player does.
void PressFreeDiamonds(Game& game) {
    Press(game, "Canvas/BottomPanel/Tabs/Shop");
    ASSERT_TRUE(Shown(game, "Canvas/Shop"));
    ASSERT_TRUE(game.engine().Find(kFreeWatch)->button->enabled);
    Press(game, kFreeWatch);
    // The shop closes as an offer does.
    EXPECT_FALSE(Shown(game, "Canvas/Shop"));
}

TEST(FreeDiamonds, TheShopsVideoPaysTwoDiamondsOnceAtItsEndAndNothingClosedEarly) {
    struct Case {
        const char* name;
        std::function<void(Game&)> end;
        int paid;
    };
    const std::vector<Case> cases{
        {"played out", [](Game& g) { g.Frames(60 * 16); }, advert::kFreeDiamonds},
        {"the script's end", [](Game& g) { g.scene().video->WatchedToEnd(); }, advert::kFreeDiamonds},
        {"its close control", [](Game& g) { Press(g, "Canvas/Video/Close"); }, 0},
        {"the back key", [](Game& g) { g.engine().input.BackKey(); g.Frame(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto game = AdvertGame(dir.path(), {1.0, 1.0});
        game->Frame();
        test::SkipTheOpening(*game);
        game->Frames(120);
        GameScene& s = game->scene();
        const int diamonds = s.main->diamond;
        PressFreeDiamonds(*game);
        ASSERT_TRUE(s.video->Playing());
        game->Frames(60 * 5);  // a third of the clip
        EXPECT_EQ(game->engine().Find("Canvas/Video/Countdown/Value")->text->content, "10");
        EXPECT_EQ(s.main->diamond, diamonds);  // nothing while it plays
        c.end(*game);
        game->Frames(2);
        EXPECT_FALSE(s.video->Playing());
        EXPECT_FALSE(Shown(*game, "Canvas/Video"));
        EXPECT_EQ(s.main->diamond, diamonds + c.paid);
        // Paid once: neither a late end of the same video nor the next frames pay again.
        s.video->WatchedToEnd();
        game->Frames(60 * 20);
        EXPECT_EQ(s.main->diamond, diamonds + c.paid);
        // The network has asked for its next video meanwhile.
        EXPECT_TRUE(s.adMob->isLoaded());
        game->engine().prefs->Flush();
        EXPECT_EQ(keys::diamond.Get(*game->engine().prefs), diamonds + c.paid);
        EXPECT_EQ(PopupManager::_stackCount(), 0);
    }
}

TEST(FreeDiamonds, TheShopsRequestChangesNetworkWhenOneFails) {
    struct Case {
        const char* name;
        std::array<double, 2> fail;
        const char* serves;
    };
    const std::vector<Case> cases{
        // The first network's wait runs its 15 units out, then the second's loaded video plays.
        {"the first network fails", {1.0, 0.0}, "second"},
        // The first network serves at once; the failing second is never asked.
        {"the second network fails", {0.0, 1.0}, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto game = AdvertGame(dir.path(), {1.0, 1.0}, c.fail);
        game->Frame();
        test::SkipTheOpening(*game);
        game->Frames(120);
        GameScene& s = game->scene();
        const int diamonds = s.main->diamond;
        PressFreeDiamonds(*game);
        ASSERT_TRUE(FramesUntil(*game, [&] { return s.video->Playing(); }, 60 * 30));
        EXPECT_EQ(s.video->Video()->Network().name, c.serves);
        EXPECT_FALSE(Shown(*game, "Canvas/ETCCanvas/AdvertWait"));
        s.video->WatchedToEnd();
        game->Frame();
        EXPECT_EQ(s.main->diamond, diamonds + advert::kFreeDiamonds);
    }
}

TEST(FreeDiamonds, WithNoVideoTheButtonWaitsForOneOrSaysThereIsNone) {
    TempDir dir;
    auto game = AdvertGame(dir.path(), {kNever, kNever});
    game->Frame();
    test::SkipTheOpening(*game);
    game->Frames(120);
    GameScene& s = game->scene();
    const int diamonds = s.main->diamond;
    // The first network has started but holds no video: the button stays pressable and its press
    // waits, network by network, until the player gives up.
    PressFreeDiamonds(*game);
    EXPECT_TRUE(Shown(*game, "Canvas/ETCCanvas/AdvertWait"));
    EXPECT_EQ(Waiting(s), 1);
    Press(*game, "Canvas/ETCCanvas/AdvertWait/Cancel");
    EXPECT_EQ(Waiting(s), 0);
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    // With the first network still starting, the second says at once that it has nothing.
    RewardedVideo* first = s.adMob->ad;
    s.adMob->ad = nullptr;
    PressFreeDiamonds(*game);
    EXPECT_EQ(Waiting(s), 0);
    EXPECT_TRUE(Shown(*game, "Canvas/ETCCanvas/NoAdvert"));
    Press(*game, "Canvas/ETCCanvas/NoAdvert/Close");
    EXPECT_EQ(PopupManager::_stackCount(), 0);
    s.adMob->ad = first;
    EXPECT_EQ(s.main->diamond, diamonds);
}

// ---- the clips ----

TEST(VideoClip, TheParadeMarchesInsideItsPanelAndIsNeverEmpty) {
    TempDir dir;
    auto game = AdvertGame(dir.path(), {1.0, 1.0});
    game->Frame();
    test::SkipTheOpening(*game);
    game->Frames(120);
    GameScene& s = game->scene();
    s.adMob->ShowAd(advert::kDiamonds);
    ASSERT_TRUE(s.video->Playing());
    const Node& stage = *game->engine().Find("Canvas/Video/Stage");
    const Node& lead = *s.video->marchers[0];
    ASSERT_TRUE(lead.IsShown());  // the first clip is the parade
    const float start = lead.rect.pos.x;
    bool moved = false;
    // The first frame a marcher leaves the panel, or the parade stands empty, fails the clip.
    while (s.video->Playing()) {
        int opaque = 0;
        for (const Node* m : s.video->marchers) {
            ASSERT_TRUE(m->IsShown());
            const Box b = m->WorldBox();
            const Box panel = stage.WorldBox();
            ASSERT_TRUE(b.min.x >= panel.min.x && b.max.x <= panel.max.x && b.min.y >= panel.min.y &&
                        b.max.y <= panel.max.y)
                << m->Path() << " from x " << b.min.x << " to " << b.max.x << " past the panel's " << panel.min.x
                << " to " << panel.max.x << ", " << s.video->Left() << " s before the end";
            if (m->image->color.a == 255) ++opaque;
        }
        ASSERT_GE(opaque, 1) << "an empty parade " << s.video->Left() << " s before the end";
        moved = moved || lead.rect.pos.x != start;
        game->Frame();
    }
    EXPECT_TRUE(moved);
}

// ---- the moving offers ----

// The fixed steps a flight's countdown takes at one step per frame.
int Frames(double units, Game& game) { return static_cast<int>(std::ceil(units / game.engine().time.fixedDeltaTime)); }

TEST(MovingOffer, TheItemMoverFliesInItsWindowAndItsFreeRunStartsAMinuteWithoutCharging) {
    TempDir dir;
    auto game = AdvertGame(dir.path(), {kNever, kNever});
    game->Frame();
    test::SkipTheOpening(*game);
    GameScene& s = game->scene();
    AdMove& mover = *s.adMove;
    const long long& frame = game->engine().time.frameCount;
    ASSERT_TRUE(FramesUntil(*game, [&] { return mover.Flying(); }, Frames(400, *game)));
    // Its countdown runs from the game's start, a fixed step a frame.
    EXPECT_GE(frame, Frames(240, *game));
    EXPECT_LE(frame, Frames(390, *game) + 20);
    // The wave: its height is 60 times the speed.
    float highest = 0.0f;
    for (int f = 0; f < 300; ++f) {
        game->Frame();
        highest = std::max(highest, std::fabs(mover.MoverAt().y));
    }
    EXPECT_LE(highest, 60.0f * mover.fSpeed + 1e-3f);
    EXPECT_GT(highest, 0.0f);
    const int diamonds = s.main->diamond;
    Press(*game, "Canvas/Movers/Item");
    ASSERT_TRUE(Shown(*game, "Canvas/ItemOffer"));
    const int buff = mover.nSelectNum;
    EXPECT_EQ(game->engine().Find("Canvas/ItemOffer/Name")->text->content, OfferBuffNames(1)[buff]);
    EXPECT_EQ(game->engine().Find("Canvas/ItemOffer/FreeTime")->text->content, "+1min");
    Press(*game, "Canvas/ItemOffer/Free");
    EXPECT_FALSE(Shown(*game, "Canvas/ItemOffer"));
    PremiumItem& item = *s.premium[static_cast<std::size_t>(buff)];
    EXPECT_EQ(item.countFree, 1);
    EXPECT_EQ(item.count, 0);
    EXPECT_EQ(s.main->diamond, diamonds);
    EXPECT_TRUE(Shown(*game, "Canvas/Buffs/Buff" + std::to_string(buff)));
    // The tapped object fades and its flight ends.
    game->Frames(10);
    EXPECT_FALSE(mover.Flying());
    game->Frames(61 * 60);
    EXPECT_EQ(item.countFree, 0);
    EXPECT_FALSE(item.Running());
    // The diamond mover keeps its own, longer countdown.
    ASSERT_TRUE(FramesUntil(*game, [&] { return s.adMoveDia->Flying(); }, Frames(560, *game)));
    EXPECT_GE(frame, Frames(400, *game));
    EXPECT_LE(frame, Frames(550, *game) + 20);
}

TEST(MovingOffer, TheDiamondMoversVideoPaysFourDiamondsOnceAndNoFlightStartsUnderAPopup) {
    TempDir dir;
    auto game = AdvertGame(dir.path(), {1.0, 1.0});
    game->Frame();
    test::SkipTheOpening(*game);
    GameScene& s = game->scene();
    AdMove& mover = *s.adMoveDia;
    // Under an open popup no flight begins, however long it stays open; it begins once it closes.
    Press(*game, "Canvas/TopBar/Options");
    game->Frames(Frames(560, *game));
    EXPECT_FALSE(mover.Flying());
    Press(*game, "Canvas/Options/Panel/Close");
    const auto flown = FramesUntil(*game, [&] { return mover.Flying(); }, 5);
    ASSERT_TRUE(flown);
    game->Frames(60);
    const int diamonds = s.main->diamond;
    Press(*game, "Canvas/Movers/Diamond");
    ASSERT_TRUE(Shown(*game, "Canvas/DiamondOffer"));
    Press(*game, "Canvas/DiamondOffer/Watch");
    ASSERT_TRUE(s.video->Playing());
    EXPECT_FALSE(Shown(*game, "Canvas/DiamondOffer"));
    s.video->WatchedToEnd();
    game->Frames(2);
    EXPECT_EQ(s.main->diamond, diamonds + 4);
    game->Frames(60 * 20);
    EXPECT_EQ(s.main->diamond, diamonds + 4);
    // A fresh countdown began: the next flight is a full window away.
    EXPECT_FALSE(mover.Flying());
}

TEST(MovingOffer, TheItemOffersVideoPaysAFullRunAtNoCost) {
    TempDir dir;
    auto game = AdvertGame(dir.path(), {1.0, 1.0});
    game->Frame();
    test::SkipTheOpening(*game);
    GameScene& s = game->scene();
    AdMove& mover = *s.adMove;
    ASSERT_TRUE(FramesUntil(*game, [&] { return mover.Flying(); }, Frames(400, *game)));
    game->Frames(60);
    Press(*game, "Canvas/Movers/Item");
    const int buff = mover.nSelectNum;
    const int diamonds = s.main->diamond;
    Press(*game, "Canvas/ItemOffer/Watch");
    ASSERT_TRUE(s.video->Playing());
    s.video->WatchedToEnd();
    game->Frame();
    EXPECT_EQ(s.premium[static_cast<std::size_t>(buff)]->count, 1);
    EXPECT_EQ(s.main->diamond, diamonds);
}

TEST(MovingOffer, TheBuffNamesFollowTheLanguageAndKoreanAndGermanReadEnglish) {
    EXPECT_EQ(OfferBuffNames(0), OfferBuffNames(1));
    EXPECT_EQ(OfferBuffNames(8), OfferBuffNames(1));
    EXPECT_EQ(OfferBuffNames(2)[0], "訓練速度２倍");
    EXPECT_EQ(OfferBuffNames(7)[2], "20 касаний в секунду");
    EXPECT_EQ(OfferBuffNames(1)[1], "2 times larger profits");
}

}  // namespace
}  // namespace idlefront
