/*
 * Runs the skill of the hero in one equipment slot. StartSkill chooses a routine by skill type;
 * the routine starts the cool-down and the active mark through CommonStart, does its work at once,
 * in ticks or as a named factor, waits, and closes with CommonEnd. StopSkill does the same closing
 * when a routine is cut short. The cool-down is a second routine that keeps its progress in the
 * slider, which is how another slot's skill can finish it early. UpdateEquipInfo must have set the
 * type and the times before a skill starts.
 */
#include "heroes/hero_skill.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/factor_set.h"
#include "core/main.h"
#include "heroes/hero_store.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "production/barracks.h"
#include "production/factory.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/ui_kit.h"
#include "war/war.h"

namespace idlefront {

namespace {

// Marks that only show the skill acted last this long.
constexpr double kMarkSeconds = 20.0;
// Five ticks a second of 0.4 points make 2 training points a second for each barracks.
constexpr double kDrillTick = 0.2;
constexpr float kDrillPoints = 0.4f;

}  // namespace

std::vector<std::string_view> HeroSkill::Unwired() const {
    return Missing({{"heroStore", heroStore},
                    {"bar0", bar[0]}, {"bar1", bar[1]}, {"bar2", bar[2]},
                    {"main", main},
                    {"war", war},
                    {"factoryAdd0", factoryAdd[0]}, {"factoryAdd1", factoryAdd[1]}, {"factoryAdd2", factoryAdd[2]},
                    {"factory0", factory[0]}, {"factory1", factory[1]}, {"factory2", factory[2]},
                    {"mngLang", mngLang}});
}

void HeroSkill::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
}

void HeroSkill::Start() { LangInit(); }

// StopSkill ends the cool-down too; the second call is for a cool-down that has outlasted its
// skill.
void HeroSkill::OnDisable() {
    if (skillRoutine) StopSkill();
    StopCoolTime();
}

void HeroSkill::LangInit() {
    if (!heroSkillText || !mngLang) return;
    heroSkillText->font = mngLang->fontUsed;
    heroSkillText->bold = mngLang->IsArial();
    if (heroStore && heroCode >= 0 && static_cast<std::size_t>(skillType) < heroStore->heroSkillString.size())
        heroSkillText->content = heroStore->heroSkillString[static_cast<std::size_t>(skillType)].skillName;
}

void HeroSkill::UpdateEquipInfo() {
    if (heroCode < 0 || !heroStore || static_cast<std::size_t>(heroCode) >= heroStore->hero.size()) {
        if (heroSkill) heroSkill->SetActive(false);
        if (coolTimeNode) coolTimeNode->SetActive(false);
        if (heroSkillOn) heroSkillOn->SetActive(false);
        return;
    }
    const Hero& h = heroStore->hero[static_cast<std::size_t>(heroCode)];
    const auto level = static_cast<std::size_t>(h.heroLevel);
    // Set before LangInit, which looks up the skill's name by this type. The time tables are read
    // at the level itself, so a hero of level 1 uses entry 1.
    skillType = h.skillCode;
    if (level < h.skillCoolTime.size()) coolTime = h.skillCoolTime[level];
    if (level < h.buffTime.size()) buffTime = h.buffTime[level];
    if (heroIcon) heroIcon->picture = h.heroIconSprite;
    LangInit();
    if (heroSkill) heroSkill->SetActive(true);
}

// A skill still acting is ended first, so its factor is out before the next goes in. The cool-down
// is not tested here: CoolTime holds it by disabling the button.
void HeroSkill::StartSkill() {
    if (heroCode < 0) return;
    if (skillRoutine) StopSkill();
    switch (skillType) {
        case skill::Training2: StartRoutine("Skill", Skill0(2.0f)); break;
        case skill::IncomeLump: StartRoutine("Skill", Skill1()); break;
        case skill::Income2: StartRoutine("Skill", Skill2(2.0f)); break;
        case skill::Diamond: StartRoutine("Skill", Skill3()); break;
        case skill::WarSooner:
        case skill::WarMuchSooner:
            // Only a war in progress can end sooner; without one the press costs nothing.
            if (!war || !war->Running()) return;
            // Both war skills run the same routine and differ only in the buffTime their hero
            // brings.
            StartRoutine("Skill", Skill4());
            break;
        case skill::Drill: StartRoutine("Skill", Skill5()); break;
        case skill::Rally: StartRoutine("Skill", Skill6()); break;
        case skill::Income3: StartRoutine("Skill", Skill2(3.0f)); break;
        case skill::Production: StartRoutine("Skill", Skill9()); break;
        case skill::Training3: StartRoutine("Skill", Skill0(3.0f)); break;
        default: break;
    }
}

// The effect and the cool-down start at the same moment, so they overlap: with 60 seconds of
// effect and a cool-down of 300, the player waits 240 more once the effect ends.
void HeroSkill::CommonStart(double seconds) {
    skillRoutine = true;
    activeUntil_ = engine().time.time + seconds;
    StartCoolTime();
    if (heroAni && heroStore && heroCode >= 0 && static_cast<std::size_t>(heroCode) < heroStore->hero.size())
        heroAni->animationSet = heroStore->hero[static_cast<std::size_t>(heroCode)].heroAnimator;
    if (heroSkillOn) heroSkillOn->SetActive(true);
}

void HeroSkill::CommonEnd() {
    if (heroSkillOn) heroSkillOn->SetActive(false);
    skillRoutine = false;
}

// Undoing first keeps at most one factor recorded. The name is stored with it because heroCode can
// change before the skill ends, and Undo must take out exactly what went in.
void HeroSkill::Apply(bool training, double n) {
    Undo();
    // Named after the hero, who is equipped in one slot at most. The absence is paid at the
    // ordinary rates: a skill still acting at the return has its factor left out.
    applied_ = Applied{training, fmt::format("skill.hero{}", heroCode)};
    const FactorSet::Away away{.counted = false};
    if (training) {
        for (Barracks* b : bar)
            if (b) b->trainingSpeed.Run(applied_->name, n, away);
        for (FactoryAdd* a : factoryAdd)
            if (a) a->trainingSpeed.Run(applied_->name, n, away);
    } else if (main) {
        main->incomeFactors.Run(applied_->name, n, away);
    }
}

// The record is copied and cleared before the removal, so a second call finds nothing to do;
// StopSkill can therefore call this for skills that never set a factor.
void HeroSkill::Undo() {
    if (!applied_) return;
    const Applied a = *applied_;
    applied_.reset();
    if (a.training) {
        for (Barracks* b : bar)
            if (b) b->trainingSpeed.Remove(a.name);
        for (FactoryAdd* f : factoryAdd)
            if (f) f->trainingSpeed.Remove(a.name);
    } else if (main) {
        main->incomeFactors.Remove(a.name);
    }
}

// If the routine is stopped during the wait, the lines after it do not run; StopSkill calls Undo
// and CommonEnd in their place.
Routine HeroSkill::Skill0(float n) {
    CommonStart(buffTime);
    Apply(true, static_cast<double>(n));
    co_await Seconds{buffTime};
    Undo();
    CommonEnd();
}

Routine HeroSkill::Skill1() {
    CommonStart(buffTime);
    if (main) {
        // buffTime measures the size of the lump here: autoGold 500 and buffTime 600 pay 300,000
        // at the start. The wait below only keeps the mark shown, so stopping it takes no gold
        // back.
        const double gold = main->autoGold * static_cast<double>(buffTime);
        main->EarnGold(gold);
        if (main->calculator) main->EffectShowGold("+ " + main->calculator->ChangeNumber(gold));
    }
    co_await Seconds{buffTime};
    CommonEnd();
}

Routine HeroSkill::Skill2(float n) {
    CommonStart(buffTime);
    Apply(false, static_cast<double>(n));
    co_await Seconds{buffTime};
    Undo();
    CommonEnd();
}

Routine HeroSkill::Skill3() {
    CommonStart(buffTime);
    if (main) {
        main->EarnDiamond(1);
        main->EffectShowDia("+ 1");
    }
    co_await Seconds{buffTime};
    CommonEnd();
}

Routine HeroSkill::Skill4() {
    CommonStart(kMarkSeconds);
    // buffTime is the amount handed to the war, not the length of the effect, so the mark gets its
    // own fixed time.
    if (war) war->EndSooner(static_cast<double>(buffTime));
    co_await Seconds{kMarkSeconds};
    CommonEnd();
}

Routine HeroSkill::Skill5() {
    // A buffTime of 30 gives 150 ticks of 0.2 seconds and 60 points for each working barracks. The
    // mark's time is taken from the ticks, so both end together even when a fraction of a tick is
    // cut off.
    const int ticks = static_cast<int>(std::floor(static_cast<double>(buffTime) * 5.0));
    CommonStart(ticks * kDrillTick);
    for (int k = 0; k < ticks; ++k) {
        for (Barracks* b : bar) {
            if (!b || b->count <= 0) continue;
            b->trainingPoint += kDrillPoints;
            if (b->trainingPoint >= b->trainingPoint_Max) b->TrainingSoldier();
        }
        co_await Seconds{kDrillTick};
    }
    CommonEnd();
}

Routine HeroSkill::Skill6() {
    CommonStart(buffTime);
    // Filling a slider is enough: that control's own CoolTime sees the full bar at its next pass,
    // within about a second, and opens its button. This control is left out, or its cool-down,
    // just started by CommonStart, would end at once.
    for (HeroSkill* other : heroSkillScp)
        if (other && other != this && other->coolTimeRoutine && other->coolTimeSlider) other->coolTimeSlider->SetValue(1.0f);
    co_await Seconds{buffTime};
    CommonEnd();
}

Routine HeroSkill::Skill9() {
    CommonStart(kMarkSeconds);
    for (Factory* f : factory) {
        if (!f) continue;
        if (!f->Automatic())
            f->AdvanceQueue(static_cast<double>(buffTime));
        else
            f->trainingPoint += static_cast<double>(buffTime);
    }
    co_await Seconds{kMarkSeconds};
    CommonEnd();
}

// The routine goes first so that it cannot resume after its factor is removed. The cool-down ends
// with the skill.
void HeroSkill::StopSkill() {
    StopRoutine("Skill");
    StopCoolTime();
    Undo();
    CommonEnd();
}

// Read back from the slider, so a bar filled by another skill counts as finished. With a coolTime
// of 120 and the slider at 0.25, 90 seconds are left.
int HeroSkill::CoolDownLeft() const {
    if (!coolTimeRoutine || !coolTimeSlider) return 0;
    return std::max(0, static_cast<int>(std::ceil(coolTime * (1.0f - coolTimeSlider->Value()))));
}

int HeroSkill::ActiveLeft() const {
    if (!skillRoutine) return 0;
    return std::max(0, static_cast<int>(std::ceil(activeUntil_ - engine().time.time)));
}

void HeroSkill::Update() {
    if (!timeText) return;
    // The running skill's time first: while it acts, its cool-down runs under it too.
    const int left = ActiveLeft() > 0 ? ActiveLeft() : CoolDownLeft();
    // The text is rebuilt only when the shown second changes; 125 reads 2:05. shownLeft_ starts at
    // −1, so the first frame writes even a zero.
    if (left == shownLeft_) return;
    shownLeft_ = left;
    timeText->content = left > 0 ? fmt::format("{}:{:02}", left / 60, left % 60) : std::string{};
    timeText->color = ActiveLeft() > 0 ? kit::palette::Gold : kit::palette::White;
}

void HeroSkill::StartCoolTime() {
    StopCoolTime();
    coolTimeRoutine = true;
    StartRoutine("CoolTime", CoolTime());
}

// A stopped routine never reaches its own clearing of the flag, so it is cleared here.
void HeroSkill::StopCoolTime() {
    StopRoutine("CoolTime");
    coolTimeRoutine = false;
}

Routine HeroSkill::CoolTime() {
    if (coolTimeSlider) coolTimeSlider->SetValue(0.0f);
    if (coolTimeNode) coolTimeNode->SetActive(true);
    if (skillButton && skillButton->button) skillButton->button->enabled = false;
    // One pass a second: i counts the passes, so at i = 30 of a coolTime of 120 the bar stands at
    // 0.25. A full bar is noticed at the top of the next pass, whoever filled it. Without a slider
    // there is nothing to count on, and the cool-down ends at once.
    for (int i = 0;; ++i) {
        if (!coolTimeSlider || coolTimeSlider->Value() >= 1.0f) {
            if (skillButton && skillButton->button) skillButton->button->enabled = true;
            if (coolTimeNode) coolTimeNode->SetActive(false);
            coolTimeRoutine = false;
            co_return;
        }
        coolTimeSlider->SetValue(coolTime > 0.0f ? static_cast<float>(i) / coolTime : 1.0f);
        co_await Seconds{1.0};
    }
}

}  // namespace idlefront
