#include "services/ad_move.h"

#include <algorithm>
#include <cmath>

#include "common/game_events.h"
#include "common/math_datas.h"
#include "common/random_number.h"
#include "core/grant.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "services/adverts.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "upgrades/premium_item.h"

namespace idlefront {

namespace {

// A routine started again under its name replaces the one running.
void Restart(Component& c, std::string_view name, Routine routine) {
    c.StopRoutine(name);
    c.StartRoutine(name, std::move(routine));
}

constexpr int kTextMinutes = 224;
constexpr int kOfferDiamonds = 4;
// The flight's path: the carrier starts off the left edge, the object flies until it is past the
// right one; a tapped object is put further still, which ends its flight.
constexpr float kStartX = -600.0f;
constexpr float kEndX = 1200.0f;
constexpr float kGoneX = 1500.0f;
constexpr float kAwayX = 1000.0f;

using Names = std::array<std::string, 3>;

}  // namespace

const Names& OfferBuffNames(int language) {
    static const Names kEnglish{"2 times faster training", "2 times larger profits", "20 touches per second"};
    static const std::array<Names, kLanguageCount> kNames{{
        kEnglish,  // Korean
        kEnglish,
        {"訓練速度２倍", "受益金２倍", "秒当２０タッチ"},
        {"训练速度2倍", "收益金2倍", "每秒20点击"},
        {"訓練速度2倍", "收益金2倍", "每秒20點擊"},
        {"2 fois la formation plus rapide pendant", "2 fois plus de profits pendant", "20 touches par seconde"},
        {"2 veces más rápido entrenamiento durante", "2 veces mayores ganancias durante", "20 toques por segundo"},
        {"2 раза быстрее, обучение в течение", "2 раза выше заработок", "20 касаний в секунду"},
        kEnglish,  // German
    }};
    return kNames[static_cast<std::size_t>(std::clamp(language, 0, kLanguageCount - 1))];
}

std::vector<std::string_view> AdMove::Unwired() const {
    std::vector<std::string_view> out =
        Missing({{"rectMover", rectMover}, {"objPopup", objPopup}, {"main", main}, {"grants", grants}, {"adMob", adMob}});
    if (!isDia)
        for (std::string_view n : Missing({{"premiumItems0", premiumItems[0]},
                                           {"premiumItems1", premiumItems[1]},
                                           {"premiumItems2", premiumItems[2]},
                                           {"mngLang", mngLang},
                                           {"txtName", txtName}}))
            out.push_back(n);
    return out;
}

void AdMove::Created() {
    if (!isDia && mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void AdMove::Start() {
    if (!isDia) LangInit();
    Place();
    Restart(*this, "Flight", Flight());
}

void AdMove::LangInit() {
    if (!mngLang) return;
    for (Text* t : {txtName, txt1Min, txt30Min})
        if (t) t->font = mngLang->fontUsed;
    strItem = OfferBuffNames(static_cast<int>(mngLang->e_country));
    strMin = mngLang->GetText(kTextMinutes);
}

bool AdMove::OverlayShown() const {
    return (objEtc && objEtc->IsShown()) || PopupManager::_stackCount() > 0;
}

bool AdMove::Flying() const { return rectMover && rectMover->ActiveSelf() && moverAt_.x < kEndX; }

void AdMove::Place() {
    if (!rectMover) return;
    rectMover->rect.pos = rectParent + moverAt_;
    // Out of its path the object is not drawn at all.
    rectMover->SetActive(moverAt_.x < kEndX);
    for (Image* img : {&*rectMover->image, imgMover})
        if (img) img->color.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha_, 0.0f, 1.0f) * 255.0f));
}

Routine AdMove::Flight() {
    RandomSource& random = engine().random;
    for (;;) {
        fMathTime = static_cast<float>((isDia ? 400 : 240) + Random::RandomNumber(random, 150));
        while (OverlayShown()) co_await NextFrame{};
        // Counted by the fixed step per frame, not by the frames' length.
        while (fMathTime > 0.0f) {
            co_await NextFrame{};
            fMathTime -= static_cast<float>(engine().time.fixedDeltaTime);
        }
        rectParent = {kStartX, 200.0f + static_cast<float>(Random::RandomNumber(random, 10000) % 300)};
        moverAt_ = {0.0f, 0.0f};
        if (!isDia) {
            nPreitemNum = Random::RandomNumber(random, 3);
            if (imgMover) imgMover->picture = sprIcons[static_cast<std::size_t>(nPreitemNum)];
        }
        alpha_ = 1.0f;
        fMathTime = 0.0f;
        fSpeed = 0.5f + 0.1f * static_cast<float>(Random::RandomNumber(random, 11));
        if (rectMover && rectMover->button) rectMover->button->enabled = true;
        while (OverlayShown()) co_await NextFrame{};
        Place();
        while (moverAt_.x < kEndX) {
            co_await NextFrame{};
            if (moverAt_.x >= kEndX) break;  // tapped away meanwhile
            fMathTime += static_cast<float>(engine().time.fixedDeltaTime);
            moverAt_.x += fSpeed * 1.5f;
            moverAt_.y = MathDatas::Sin(fMathTime * 20.0f / fSpeed) * fSpeed * 60.0f;
            Place();
        }
        Place();
        while (OverlayShown()) co_await NextFrame{};
    }
}

Routine AdMove::Fade() {
    if (rectMover && rectMover->button) rectMover->button->enabled = false;
    while (alpha_ > 0.0f) {
        co_await NextFrame{};
        alpha_ -= 0.2f;
        if (alpha_ <= 0.0f) moverAt_.x = kGoneX;
        Place();
    }
}

void AdMove::ClickMover() {
    nSelectNum = nPreitemNum;
    if (!isDia) {
        if (imgIcon) imgIcon->picture = sprIcons[static_cast<std::size_t>(nSelectNum)];
        if (txtName) txtName->content = strItem[static_cast<std::size_t>(nSelectNum)];
        if (txt1Min) txt1Min->content = "+1" + strMin;
        if (txt30Min) txt30Min->content = "+30" + strMin;
    }
    Restart(*this, "Fade", Fade());
    PopupManager::_stackPush(objPopup);
}

void AdMove::FreeItem() {
    grants->Give({.kind = GrantKind::PremiumUnit, .source = GrantSource::MovingOffer, .amount = 1, .item = nSelectNum});
    PopupManager::_stackPop();
}

void AdMove::Watch() { adMob->ShowAd(isDia ? advert::kDiamondOffer : advert::kItemOffer); }

void AdMove::AdItem() {
    PremiumItem* item = premiumItems[static_cast<std::size_t>(nSelectNum)];
    // The video pays the buff's price, which the purchase then takes back: a full run for free.
    if (item && grants->Give({.kind = GrantKind::Diamonds, .source = GrantSource::Advert, .amount = double(item->cost)}))
        item->StartSkill();
    RestartFlight();
}

void AdMove::AdDia() {
    grants->Give({.kind = GrantKind::Diamonds, .source = GrantSource::Advert, .amount = kOfferDiamonds, .showGain = true});
    engine().prefs->FlushLater();
    RestartFlight();
}

void AdMove::MoveAway() {
    moverAt_.x = kAwayX;
    Place();
}

void AdMove::RestartFlight() {
    StopRoutine("Fade");
    moverAt_.x = kGoneX;
    Place();
    Restart(*this, "Flight", Flight());
}

}  // namespace idlefront
