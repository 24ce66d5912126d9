#pragma once
// Rewarded videos. Two networks serve them: `AdMob` wraps the first and owns the reward switch,
// `FacebookAd` the second with one placement per kind of video; `ThirdAdNetwork` only relays a
// finished video of a third. A request tries one network, waits a bounded time for a video, then
// hands over to the other, so a player who keeps the wait popup open is served by whichever loads
// first. Every reward comes from a video's completion, never from its start. (A third network
// only ever relays a video it showed itself; none is shown on the desktop, so it has no wrapper.)

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_events.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace idlefront {

class AdMove;
class AdNetwork;
class ETCCanvas;
class FacebookAd;
class Grants;
class HeroStore;
class Main;
class Node;
class RewardedVideo;

// The reward kinds of a request, as `AdMob.nState` holds them.
namespace advert {
inline constexpr int kDiamonds = 0;
inline constexpr int kRenewal = 1;
inline constexpr int kItemOffer = 2;
inline constexpr int kDoubleLogin = 3;
inline constexpr int kDiamondOffer = 4;
inline constexpr int kFreeDiamonds = 2;  // what a video of kind 0 pays
// Timer units a network is given to load a video before the request changes network.
inline constexpr double kWaitUnits = 15.0;
}  // namespace advert

class AdMob : public Component {
public:
    Main* main = nullptr;
    HeroStore* heroStore = nullptr;
    ETCCanvas* etcCanvas = nullptr;
    FacebookAd* facebookAd = nullptr;
    AdMove* adMove = nullptr;      // the item mover
    AdMove* adMove_Dia = nullptr;  // the diamond mover
    Node* objNoAd = nullptr;       // the notice that no video is available
    Node* objWaitImg = nullptr;    // the welcome back's waiting picture on its advert button
    Node* btnHeroStore = nullptr;
    Node* btnLoginReward = nullptr;  // the welcome back's advert button
    int nState = 0;
    std::string appId;
    std::string unitId;
    bool isTest = false;
    std::string deviceId;
    double adGold = 0.0;
    AdNetwork* network = nullptr;   // the first network's service
    RewardedVideo* ad = nullptr;    // absent until the network has started
    bool request = false;           // a load was asked for at least once
    Grants* grants = nullptr;

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"main", main},
                        {"heroStore", heroStore},
                        {"etcCanvas", etcCanvas},
                        {"facebookAd", facebookAd},
                        {"adMove", adMove},
                        {"adMove_Dia", adMove_Dia},
                        {"objNoAd", objNoAd},
                        {"objWaitImg", objWaitImg},
                        {"btnLoginReward", btnLoginReward},
                        {"network", network},
                        {"grants", grants}});
    }
    void Start() override;

    // The offers' watch buttons: kinds 0, 1, 2 and 4.
    void ShowAd(int value);
    // The same request without an offer to close: handed over from the second network.
    void Request(int value);
    // The doubled welcome back on the first network; `nCount` 1 when the request began on the second.
    void ShowAd(double douGold, int nCount);
    // The reward of the last request, when `nIdx` is its kind (a late callback still pays it).
    void OnAdRewarded(int nIdx);
    // The wait popup's cancel: both networks stop waiting.
    void StopWait();
    bool isLoaded() const;
    // Makes the welcome back's advert button ready once the first network holds a video.
    void ChangeLoginReward();
    // Hides the waiting picture and lets the welcome back's advert button be pressed.
    void LoginAdvertReady();

    // What a finished video of `kind` pays, whichever network showed it.
    void Reward(int kind, double gold);

private:
    Routine Wait();
    Routine LoginPreload();
    void ShowVideo();
    void HandOver();
};

class FacebookAd : public Component {
public:
    Main* main = nullptr;
    ETCCanvas* etcCanvas = nullptr;
    AdMob* adMob = nullptr;
    AdMove* adMove = nullptr;
    AdMove* adMove_Dia = nullptr;
    Node* objNoAd = nullptr;
    double adGold = 0.0;
    bool bInit = false;
    std::string strID, strID2, strID3, strID4;
    AdNetwork* network = nullptr;  // the second network's service
    std::array<RewardedVideo*, 4> rewardedVideoAd{};
    bool isLoaded = false, isLoaded2 = false, isLoaded3 = false, isLoaded4 = false;
    bool isError = false, isError2 = false, isError3 = false, isError4 = false;

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"etcCanvas", etcCanvas},
                        {"adMob", adMob},
                        {"adMove", adMove},
                        {"adMove_Dia", adMove_Dia},
                        {"objNoAd", objNoAd},
                        {"network", network}});
    }
    void Created() override;
    void Start() override;

    // Placements 1, 2 and 4 (kinds 0, 2 and 4); with `isRecheck` a missing video is waited for,
    // without it the no-video notice opens.
    void ShowRewardedVideo(bool isRecheck);
    void ShowMoveRewardedVideo(bool isRecheck);
    void ShowMoveDiaRewardedVideo(bool isRecheck);
    // Placement 3: the doubled welcome back.
    void ShowLoginRewardedVideo(double douGold);
    void StopWait();

    bool& Loaded(int placement);
    bool& Error(int placement);

private:
    Routine StartUp();
    Routine Wait(int placement);
    void Show(int placement, bool isRecheck);
    void Completed(int placement);
};

}  // namespace idlefront
