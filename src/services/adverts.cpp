#include "services/adverts.h"

#include "core/grant.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "platform/rewarded_video.h"
#include "services/ad_move.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

// A routine started again under its name replaces the one running.
void Restart(Component& c, std::string_view name, Routine routine) {
    c.StopRoutine(name);
    c.StartRoutine(name, std::move(routine));
}

// The second network's placements by video kind, and back.
int KindOfPlacement(int placement) {
    constexpr std::array<int, 4> kKinds{advert::kDiamonds, advert::kItemOffer, advert::kDoubleLogin,
                                        advert::kDiamondOffer};
    return kKinds[static_cast<std::size_t>(placement)];
}

std::string WaitName(int placement) { return "FacebookAdWait" + std::to_string(placement + 1); }

bool Shown(const Node* n) { return n && n->IsShown(); }

// The wait popup opens over the overlay; it is the same popup whichever network waits.
void OpenWait(ETCCanvas& etc) {
    if (!Shown(etc.objWait)) etc.OpenEtc(etc.objWait);
}

void CloseWait(ETCCanvas& etc) {
    if (Shown(etc.objWait)) PopupManager::_stackPop();
}

}  // namespace

// ---- the first network ----

void AdMob::Start() {
    ad = nullptr;
    network->Initialize([this] {
        RewardedVideo& video = network->Create(unitId);
        video.onCompleted = [this] { OnAdRewarded(nState); };
        // A closed video asks for the next at once, so one is on its way for the next request.
        video.onClosed = [this] { ad->Load(); };
        ad = &video;
        request = true;
        ad->Load();
    });
}

bool AdMob::isLoaded() const { return ad && ad->IsLoaded(); }

void AdMob::ShowVideo() {
    if (ad) ad->Show();
}

void AdMob::ShowAd(int value) {
    PopupManager::_stackPop();
    Request(value);
}

void AdMob::Request(int value) {
    nState = value;
    adGold = 0.0;
    if (ad) {
        if (ad->IsLoaded())
            ShowVideo();
        else
            Restart(*this, "AdMobWait", Wait());
        return;
    }
    // The first network is still starting: the second serves the request at once, or says it cannot.
    switch (value) {
        case advert::kDiamonds:
            facebookAd->ShowRewardedVideo(false);
            break;
        case advert::kItemOffer:
            facebookAd->ShowMoveRewardedVideo(false);
            break;
        case advert::kDiamondOffer:
            facebookAd->ShowMoveDiaRewardedVideo(false);
            break;
        default:
            break;
    }
}

void AdMob::ShowAd(double douGold, int nCount) {
    nState = advert::kDoubleLogin;
    adGold = douGold;
    if (ad) {
        if (ad->IsLoaded())
            ShowVideo();
        else
            ChangeLoginReward();
        return;
    }
    // One request changes network at most once.
    if (nCount == 0) facebookAd->ShowLoginRewardedVideo(adGold);
}

Routine AdMob::Wait() {
    OpenWait(*etcCanvas);
    double timer = advert::kWaitUnits;
    while (Shown(etcCanvas->objWait) && timer > 0.0 && !isLoaded()) {
        co_await NextFrame{};
        // The fixed step, not the frame's length: the wait lasts as many frames on every machine.
        timer -= engine().time.fixedDeltaTime;
        if (isLoaded()) timer = -1.0;
    }
    if (!Shown(etcCanvas->objWait)) co_return;  // the player cancelled
    CloseWait(*etcCanvas);
    if (isLoaded()) {
        ShowVideo();
        co_return;
    }
    ad->Load();
    HandOver();
}

void AdMob::HandOver() {
    switch (nState) {
        case advert::kDiamonds:
            facebookAd->ShowRewardedVideo(true);
            break;
        case advert::kItemOffer:
            facebookAd->ShowMoveRewardedVideo(true);
            break;
        case advert::kDiamondOffer:
            facebookAd->ShowMoveDiaRewardedVideo(true);
            break;
        default:
            break;  // the renewal exists on this network only
    }
}

void AdMob::StopWait() {
    PopupManager::_stackPop();
    StopRoutine("AdMobWait");
    facebookAd->StopWait();
}

void AdMob::ChangeLoginReward() {
    if (ad) ad->Load();
    Restart(*this, "AdMobLoginPreload", LoginPreload());
}

Routine AdMob::LoginPreload() {
    const Node* popup = etcCanvas->Overlay(overlay::kLoginReward);
    while (Shown(popup) && !isLoaded()) co_await NextFrame{};
    if (isLoaded())
        LoginAdvertReady();
    else if (ad)
        ad->Load();
}

void AdMob::LoginAdvertReady() {
    if (objWaitImg) objWaitImg->SetActive(false);
    if (btnLoginReward && btnLoginReward->button) btnLoginReward->button->enabled = true;
}

void AdMob::OnAdRewarded(int nIdx) {
    if (nIdx != nState) return;
    Reward(nState, adGold);
}

void AdMob::Reward(int kind, double gold) {
    switch (kind) {
        case advert::kDiamonds:
            grants->Give({.kind = GrantKind::Diamonds,
                          .source = GrantSource::Advert,
                          .amount = advert::kFreeDiamonds,
                          .showGain = true});
            engine().prefs->FlushLater();
            break;
        case advert::kRenewal:
            grants->Give({.kind = GrantKind::HeroRenewal, .source = GrantSource::Advert});
            break;
        case advert::kItemOffer:
            adMove->AdItem();
            break;
        case advert::kDoubleLogin:
            // Twice the welcome back's gold comes on top of what it already paid.
            grants->Give({.kind = GrantKind::DoubledWelcomeBack, .source = GrantSource::Advert, .amount = 2.0 * gold});
            break;
        case advert::kDiamondOffer:
            adMove_Dia->AdDia();
            break;
        default:
            break;
    }
}

// ---- the second network ----

void FacebookAd::Created() { network->Initialize(nullptr); }

void FacebookAd::Start() { Restart(*this, "FacebookAdStart", StartUp()); }

bool& FacebookAd::Loaded(int placement) {
    std::array<bool*, 4> flags{&isLoaded, &isLoaded2, &isLoaded3, &isLoaded4};
    return *flags[static_cast<std::size_t>(placement)];
}

bool& FacebookAd::Error(int placement) {
    std::array<bool*, 4> flags{&isError, &isError2, &isError3, &isError4};
    return *flags[static_cast<std::size_t>(placement)];
}

Routine FacebookAd::StartUp() {
    co_await WaitUntil{[this] { return network->Initialized(); }};
    bInit = true;
    const std::array<const std::string*, 4> ids{&strID, &strID2, &strID3, &strID4};
    for (int p = 0; p < 4; ++p) {
        RewardedVideo& video = network->Create(*ids[static_cast<std::size_t>(p)]);
        video.onLoaded = [this, p] {
            Loaded(p) = true;
            Error(p) = false;
            if (p == 2) adMob->LoginAdvertReady();
        };
        video.onLoadFailed = [this, p] { Error(p) = true; };
        video.onCompleted = [this, p] { Completed(p); };
        rewardedVideoAd[static_cast<std::size_t>(p)] = &video;
    }
    for (RewardedVideo* v : rewardedVideoAd) v->Load();
}

void FacebookAd::Completed(int placement) {
    rewardedVideoAd[static_cast<std::size_t>(placement)]->Load();
    adMob->Reward(KindOfPlacement(placement), adGold);
}

void FacebookAd::ShowRewardedVideo(bool isRecheck) { Show(0, isRecheck); }
void FacebookAd::ShowMoveRewardedVideo(bool isRecheck) { Show(1, isRecheck); }
void FacebookAd::ShowMoveDiaRewardedVideo(bool isRecheck) { Show(3, isRecheck); }

void FacebookAd::Show(int placement, bool isRecheck) {
    RewardedVideo* video = rewardedVideoAd[static_cast<std::size_t>(placement)];
    if (video && Loaded(placement)) {
        // The mover whose offer this is leaves the screen while its video plays.
        if (placement == 1) adMove->MoveAway();
        if (placement == 3) adMove_Dia->MoveAway();
        Loaded(placement) = false;
        video->Show();
        return;
    }
    if (isRecheck) {
        Restart(*this, WaitName(placement), Wait(placement));
        return;
    }
    if (video) video->Load();
    etcCanvas->OpenEtc(objNoAd);
}

void FacebookAd::ShowLoginRewardedVideo(double douGold) {
    adGold = douGold;
    RewardedVideo* video = rewardedVideoAd[2];
    if (video && isLoaded3) {
        isLoaded3 = false;
        video->Show();
        return;
    }
    adMob->ShowAd(douGold, 1);
}

Routine FacebookAd::Wait(int placement) {
    RewardedVideo* video = rewardedVideoAd[static_cast<std::size_t>(placement)];
    // A placement that already failed hands over at once, without a popup.
    const bool skip = Error(placement);
    if (!skip) {
        OpenWait(*etcCanvas);
        double timer = advert::kWaitUnits;
        while (Shown(etcCanvas->objWait) && timer > 0.0 && !Loaded(placement)) {
            co_await NextFrame{};
            timer -= engine().time.fixedDeltaTime;
            if (Loaded(placement)) timer = -1.0;
            if (placement == 0 && Error(placement)) break;
        }
        if (!Shown(etcCanvas->objWait)) co_return;
        CloseWait(*etcCanvas);
    }
    if (Loaded(placement)) {
        Loaded(placement) = false;
        if (placement == 1) adMove->MoveAway();
        if (placement == 3) adMove_Dia->MoveAway();
        if (video) video->Show();
        co_return;
    }
    if (video) video->Load();
    adMob->Request(KindOfPlacement(placement));
}

void FacebookAd::StopWait() {
    for (int p = 0; p < 4; ++p) StopRoutine(WaitName(p));
}

}  // namespace idlefront
