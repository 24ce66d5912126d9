/*
 * Stages a war that is computed elsewhere. StartWar sets the scenery and starts two routines that
 * run side by side: SoldierDisplay sends the figures in and notes what each place plays in
 * soldierSet_ and enemySet_, and WarProgressBar samples the war once a second, lays figures down
 * by those same arrays and closes the view at the end. Both use war and main unchecked, so
 * StartWar has to turn back without them.
 */
#include "heroes/war_scene.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/main.h"
#include "heroes/equip_hero.h"
#include "heroes/hero_store.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "production/factory.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "war/war.h"

namespace idlefront {

namespace {

constexpr int kTextVictory = 141;
constexpr int kTextDefeat = 143;
// The population slots of the three weapons, in the order tank, aircraft, battleship.
constexpr int kWeaponSlots[3] = {14, 18, 20};
constexpr float kAdvanceSpeed = 50.0f;  // canvas units a second
constexpr float kAdvanceFrom = 60.0f;   // how far behind its place a figure sets off

std::size_t Placed(const std::array<std::string, 4>& sets) {
    return static_cast<std::size_t>(std::ranges::count_if(sets, [](const std::string& s) { return !s.empty(); }));
}

void Show(Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

}  // namespace

// The bounds are exclusive: region 15 gives 0, region 16 gives 1, and 184 or more gives 6. Every
// int lands in 0 to 6, which fits the seven entries of bg.
int WarScene::BackgroundOf(int regionIndex) {
    static constexpr int kBelow[6] = {16, 104, 112, 120, 136, 184};
    for (int i = 0; i < 6; ++i)
        if (regionIndex < kBelow[i]) return i;
    return 6;
}

bool WarScene::Open() const { return warCanvas && warCanvas->IsShown(); }

void WarScene::StartWar() {
    if (!war || !main || !warCanvas) return;
    if (mngLang)
        for (Text* t : {attackerPowText, attackerAdjPowText, defenderPowText, resultText})
            if (t) t->font = mngLang->fontUsed;
    if (main->BGM1) main->BGM1->Stop();
    if (main->BGM2) main->BGM2->Play();
    region = war->region;
    Show(resultButton, false);
    Show(resultBanner, false);

    for (std::size_t i = 0; i < 4; ++i) {
        const int code = equipHero[i] ? equipHero[i]->heroCode : -1;
        const bool held = heroStore && code >= 0 && static_cast<std::size_t>(code) < heroStore->hero.size();
        if (held && hero[i]) hero[i]->animationSet = heroStore->hero[static_cast<std::size_t>(code)].heroAnimator;
        Show(hero_obj[i], held);
    }
    if (background) background->picture = bg[static_cast<std::size_t>(BackgroundOf(region))];

    const std::array<Node*, 3> objects{tank_obj, flight_obj, battleShip_obj};
    const std::array<Image*, 3> images{tank_img, flight_img, battleShip_img};
    const std::array<const std::array<std::string, 3>*, 3> pictures{&tank, &flight, &battleShip};
    for (std::size_t w = 0; w < 3; ++w) {
        const bool sent = war->popBefore[static_cast<std::size_t>(kWeaponSlots[w])] > 0;
        Show(objects[w], sent);
        if (sent && images[w]) {
            const int level = factoryItem[w] ? factoryItem[w]->factoryLevel : 0;
            images[w]->picture = (*pictures[w])[static_cast<std::size_t>(WeaponPicture(level))];
        }
    }
    if (imgIOSGls.size() > 4 && imgIOSGls[4]) imgIOSGls[4]->rect.size = {104.0f, 200.0f};

    // Home positions are taken once, on the first war. Advance shifts the nodes, so taking them
    // again while a figure is still walking would store a place off its line.
    if (!homesKept_) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (soldier_obj[i]) soldierHome_[i] = soldier_obj[i]->rect.pos;
            if (enemy_obj[i]) enemyHome_[i] = enemy_obj[i]->rect.pos;
        }
        homesKept_ = true;
    }
    if (!Open()) PopupManager::_stackPush(warCanvas);
    StartRoutine(progress_ = WarProgressBar());
    StartRoutine("SoldierDisplay", SoldierDisplay());
}

// Shifts the figure by fromX and lets it walk back: from home x 200 with fromX -60 it sets off at
// 140 and, at 50 units a second, arrives after 1.2 seconds. The node has to stand at home
// beforehand, since the target is worked out from its position.
void WarScene::Advance(std::size_t move, Node& place, Figure& figure, const std::string& set, float fromX) {
    place.rect.pos.x += fromX;
    figure.animationSet = set + "_walk";
    moves_[move] = engine().MoveTo(place, {place.rect.pos.x - fromX, place.rect.pos.y}, kAdvanceSpeed);
}

void WarScene::Update() {
    for (std::size_t m = 0; m < moves_.size(); ++m) {
        if (!moves_[m] || !moves_[m]->done) continue;
        moves_[m].reset();
        const bool ours = m < 4;
        Figure* f = ours ? soldier_img[m] : enemy_img[m - 4];
        const std::string& set = ours ? soldierSet_[m] : enemySet_[m - 4];
        // A figure that fell on its way already plays the fall set; only one still walking changes
        // over here.
        if (f && f->animationSet == set + "_walk") f->animationSet = set;
    }
}

void WarScene::OnDisable() {
    if (!main || !main->BGM2 || !main->BGM2->playing) return;
    main->BGM2->Stop();
    if (main->BGM1) main->BGM1->Play();
}

// With 4 figures and a start of 100, 40 left is a loss of 0.6, so 2.4 is cut to 2 fallen. The cap
// of shown - 1 keeps the last figure up even when rounding turns a tiny rest into a full loss.
// More strength than at the start clamps to no loss, and a start of zero fells nobody while
// strength is left.
std::size_t WarScene::Fallen(double left, double start, std::size_t shown) {
    if (shown == 0) return 0;
    if (left <= 0.0) return shown;
    if (!(start > 0.0)) return 0;
    const double lost = std::clamp(1.0 - left / start, 0.0, 1.0);
    return std::min(shown - 1, static_cast<std::size_t>(lost * static_cast<double>(shown)));
}

void WarScene::Fall(std::size_t count, const std::array<Figure*, 4>& figures, const std::array<Node*, 4>& places,
                    const std::array<std::string, 4>& sets) {
    // Counting begins at place 0 on each call and includes figures already down, so repeating a
    // count fells no one new. Hidden places and places without a set use up none of it.
    for (std::size_t i = 0; i < 4 && count > 0; ++i) {
        if (!figures[i] || !places[i] || !places[i]->ActiveSelf() || sets[i].empty()) continue;
        figures[i]->animationSet = sets[i] + "_fall";
        --count;
    }
}

Routine WarScene::SoldierDisplay() {
    for (auto& m : moves_) m.reset();
    soldierSet_.fill({});
    enemySet_.fill({});
    for (std::size_t i = 0; i < 4; ++i) {
        Show(enemy_obj[i], false);
        Show(soldier_obj[i], false);
        if (soldier_obj[i]) soldier_obj[i]->rect.pos = soldierHome_[i];
        if (enemy_obj[i]) enemy_obj[i]->rect.pos = enemyHome_[i];
    }
    std::size_t used = 0;
    // Only four places exist, and the highest filled slots get them. With slots 10, 9 and 3
    // filled, places 0, 1 and 2 play the sets j / 4, that is 2, 2 and 0.
    for (int j = 10; j >= 0 && used < 4; --j) {
        if (war->popBefore[static_cast<std::size_t>(j)] > 0) {
            const std::size_t place = used++;
            Show(soldier_obj[place], true);
            if (grade_img[place]) grade_img[place]->picture = grade[static_cast<std::size_t>(j)];
            soldierSet_[place] = soldier[static_cast<std::size_t>(j / 4)];
            if (soldier_obj[place] && soldier_img[place])
                Advance(place, *soldier_obj[place], *soldier_img[place], soldierSet_[place], -kAdvanceFrom);
        }
        co_await Seconds{0.07};
    }
    // In space the defenders hold one place fewer.
    for (std::size_t e = main->space > 0 ? 1 : 0; e < 4; ++e) {
        // When e starts at 1, enemySet_[0] stays empty, so Placed counts three defenders and Fall
        // passes over the first place.
        Show(enemy_obj[e], true);
        enemySet_[e] = enemy;
        if (enemy_obj[e] && enemy_img[e]) Advance(4 + e, *enemy_obj[e], *enemy_img[e], enemy, kAdvanceFrom);
        co_await Seconds{0.3};
    }
}

Routine WarScene::WarProgressBar() {
    for (;;) {
        if (!war->Running()) {
            if (resultText && mngLang) {
                resultText->content = mngLang->GetText(war->victory ? kTextVictory : kTextDefeat);
                resultText->color = war->victory ? Color::Hex(0x8ccf4d) : Color::Hex(0xf08a6c);
            }
            Show(resultBanner, true);
            // The side that lost lies on the field.
            if (war->victory)
                Fall(4, enemy_img, enemy_obj, enemySet_);
            else
                Fall(4, soldier_img, soldier_obj, soldierSet_);
            Show(resultButton, true);
            co_await Seconds{5.0};
            // This stops progress_, the very routine that is running, so further work belongs
            // before the call.
            CloseWarScene();
            co_return;
        }
        const double t = main->timeNow - war->startBattleTime + 1.0;
        battleTime = t;
        const WarState now = war->Battle(t);
        attackerPow = now.attackerPow;
        // Below zero the strength shows as 0 and the side is hidden. At exactly zero the nodes
        // stay, and Fallen lays all of them down.
        if (attackerPow < 0.0) {
            attackerPow = 0.0;
            for (Node* n : {tank_obj, flight_obj, battleShip_obj}) Show(n, false);
            for (Node* n : soldier_obj) Show(n, false);
        }
        attackerAdjPow = attackerPow * war->adjustedAttackerRatio;
        defenderPow = now.defenderPow;
        if (defenderPow < 0.0) {
            defenderPow = 0.0;
            for (Node* n : enemy_obj) Show(n, false);
        }
        // Losses are measured on the unadjusted strength. The placed figures are counted afresh
        // each second because some may still be on their way in.
        Fall(Fallen(attackerPow, war->playerBasePow, Placed(soldierSet_)), soldier_img, soldier_obj, soldierSet_);
        Fall(Fallen(defenderPow, war->enemyDefensivePow, Placed(enemySet_)), enemy_img, enemy_obj, enemySet_);
        if (warProgress) warProgress->SetValue(static_cast<float>(attackerAdjPow / (attackerAdjPow + defenderPow)));
        if (cal) {
            if (attackerPowText) attackerPowText->content = fmt::format("({})", cal->ChangeNumber(attackerPow));
            if (attackerAdjPowText) attackerAdjPowText->content = cal->ChangeNumber(attackerAdjPow);
            if (defenderPowText) defenderPowText->content = cal->ChangeNumber(defenderPow);
        }
        co_await Seconds{1.0};
    }
}

void WarScene::CloseWarScene() {
    // The tracks are swapped before the canvas goes, so OnDisable finds BGM2 stopped and does not
    // start BGM1 a second time.
    StopRoutine(progress_);
    if (main && main->BGM1) main->BGM1->Play();
    if (main && main->BGM2) main->BGM2->Stop();
    Show(resultButton, false);
    if (warCanvas && PopupManager::_checkTopStack(warCanvas))
        PopupManager::_stackPop();
    else
        Show(warCanvas, false);
}

}  // namespace idlefront
