#pragma once
// The moving offers: an object flies across the main screen from time to time, on a wavy line;
// a tap opens its offer. The item mover offers a premium buff, a short run for free or a full run
// for a video; the diamond mover offers diamonds for a video. Both are `AdMove`, told apart by
// `isDia`.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/routine.h"

namespace idlefront {

class AdMob;
class ETCCanvas;
class Grants;
class LanguageMng;
class Main;
class Node;
class PremiumItem;
struct Image;
struct Text;

class AdMove : public Component {
public:
    Vec2 rectParent;             // the carrier of the flight path, placed at each new flight
    Node* rectMover = nullptr;   // the flying object
    Node* objEtc = nullptr;      // the overlay: while it (or any popup) shows, no flight starts
    Node* objPopup = nullptr;    // this mover's offer
    Main* main = nullptr;
    ETCCanvas* etc = nullptr;
    std::array<PremiumItem*, 3> premiumItems{};
    Image* imgMover = nullptr;   // the flying object's picture of its buff
    Image* imgIcon = nullptr;    // the popup's
    std::array<std::string, 3> sprIcons{"buff_0", "buff_1", "buff_2"};
    bool isDia = false;
    Text* txtName = nullptr;
    Text* txt1Min = nullptr;
    Text* txt30Min = nullptr;
    float fMathTime = 0.0f;
    float fSpeed = 1.0f;
    int nPreitemNum = 0;
    int nSelectNum = 0;
    std::string strMin;
    std::array<std::string, 3> strItem;
    LanguageMng* mngLang = nullptr;
    Grants* grants = nullptr;  // the free run and the advert's payment
    AdMob* adMob = nullptr;    // the popup's video

    std::vector<std::string_view> Unwired() const override;
    void Created() override;
    void Start() override;

    void ClickMover();
    void FreeItem();
    // The popup's video button.
    void Watch();
    // The rewards of the offers' videos.
    void AdItem();
    void AdDia();
    void LangInit();
    // The object leaves the screen while the offer's video plays.
    void MoveAway();

    // Where the object stands inside its carrier (for tests and the wave's shape).
    Vec2 MoverAt() const { return moverAt_; }
    bool Flying() const;

private:
    Routine Flight();
    Routine Fade();
    bool OverlayShown() const;
    void Place();
    void RestartFlight();

    Vec2 moverAt_{1500.0f, 0.0f};
    float alpha_ = 1.0f;
};

// The buff names by language, in the premium buffs' order.
const std::array<std::string, 3>& OfferBuffNames(int language);

}  // namespace idlefront
