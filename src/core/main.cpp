/*
 * Keeps the resources, the clock and the idle income, and drives them with two routines: `Display`
 * runs every frame, saving the fast keys, checking the war, then renewing the clock and the texts,
 * and `DisplayAutoGold` pays the income once a second. Income is worked out in two stages, a base
 * from the conquests and then the factors on top, and the second stage must follow whenever the
 * base changes. Spending and earning update the balance first, then the key and the text, and for
 * gold and diamonds publish the new balance last. Input is handled apart from this in `Update`,
 * where the back key comes before the taps.
 */
#include "core/main.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>

#include "common/number_format.h"
#include "common/save_keys.h"
#include "common/spend.h"
#include "core/world.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/calculator.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

void Main::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
    // The resources and the clock live here between the frame tick's writes.
    if (keySources) {
        // The sources read the members when asked, so a save made between two frames gets the
        // current balances and not the ones last written.
        keySources->Provide(keys::timeNow.info, [this] { return static_cast<double>(ClockSecond(timeNow)); });
        keySources->Provide(keys::gold.info, [this] { return gold; });
        keySources->Provide(keys::medal.info, [this] { return medal; });
        keySources->Provide(keys::diamond.info, [this] { return static_cast<double>(diamond); });
    }
    display = Display();
}

void Main::Listen(GameEvents& gameEvents) {
    events = &gameEvents;
    // A war changes the conquests, and the income follows them.
    warSettled_ = events->warSettled.Connect(
        [this](const WarSettled&) {
            // The base comes first, because the second call multiplies the stored `autoGold_Base`.
            AutoGoldCalculator_Base();
            AutoGoldCalculator_SystemHero();
        },
        listen::kIncome);
}

void Main::Start() { LangInit(); }

void Main::LangInit() {
    if (mngLang) {
        for (Text* t : {powerDisplay, goldDisplay, medalDisplay, diamondDisplay, autoGoldDisplay})
            if (t) t->font = mngLang->fontUsed;
        // The unit words are fetched before the texts below, since the income text ends with
        // `s_second`.
        s_second = mngLang->GetText(223);
        s_minute = mngLang->GetText(224);
    }
    // The numbers with a unit word read in the new language at once, not at their next change.
    if (calculator) {
        if (powerDisplay) powerDisplay->content = calculator->ChangeNumber(power);
        if (autoGoldDisplay) autoGoldDisplay->content = calculator->ChangeNumber(autoGold) + "/" + s_second;
    }
    StartDisplay();
}

void Main::StartDisplay() {
    // This runs at the start and again at a language change. Without the stop, a second income
    // routine would run beside the first and pay twice a second.
    StopDisplay();
    // A routine that is merely stopped is handed back as it is; only an empty or finished one is
    // replaced.
    if (!display.Valid() || display.Done()) display = Display();
    StartRoutine(display);
    StartRoutine("DisplayAutoGold", DisplayAutoGold());
}

void Main::StopDisplay() {
    StopRoutine(display);
    StopRoutine("DisplayAutoGold");
}

void Main::RefreshResourceTexts() {
    if (!calculator) return;
    ShowNumber(powerDisplay, shownPower_, power, true);
    ShowNumber(goldDisplay, shownGold_, gold, true);
    ShowNumber(medalDisplay, shownMedal_, medal, true);
    // Diamonds are shown in full without unit words, so a language change alone does not remake
    // their text.
    ShowNumber(diamondDisplay, shownDiamond_, static_cast<double>(diamond), false);
}

void Main::ShowNumber(Text* text, ShownNumber& last, double value, bool shortUnits) {
    if (!text) return;
    // The same bits: -0 and 0 may read differently, and a NaN is never equal to itself.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // The key of the unit words is part of the comparison, because the same value reads
    // differently once those words change.
    const std::uint64_t units = shortUnits ? calculator->UnitsKey() : 0;
    // Others write these texts too (a purchase, a reward): one that shows something else now
    // is made again even for the same value.
    if (last.valid && last.valueBits == bits && last.units == units && text->content == last.content) return;
    text->content = shortUnits ? calculator->ChangeNumber(value) : FormatN0(value);
    last.valueBits = bits;
    last.units = units;
    last.valid = true;
    last.content = text->content;
}

void Main::WriteFastKeys() {
    PrefsStore* prefs = engine().prefs;
    if (!prefs) return;
    keys::timeNow.Set(*prefs, ClockSecond(timeNow));
    keys::gold.Set(*prefs, gold, goldWritten_);
    keys::medal.Set(*prefs, medal, medalWritten_);
    keys::diamond.Set(*prefs, diamond);
}

Routine Main::Display() {
    // The clock is read once before the loop, so the loop's first write of the time key does not
    // store the initial 0.
    timeNow = engine().clock().Now();
    RefreshResourceTexts();
    co_await NextFrame{};
    for (;;) {
        // Keys are written before the clock moves on, so the time saved is the one the previous
        // pass read. `WarCheck` uses that same time.
        WriteFastKeys();
        if (PrefsStore* prefs = engine().prefs) prefs->FlushLater();
        WarCheck();
        timeNow = engine().clock().Now();
        RefreshResourceTexts();
        co_await NextFrame{};
    }
}

Routine Main::DisplayAutoGold() {
    for (;;) {
        // The wait comes first, so starting the routine pays nothing by itself. The rate is read
        // after the wait: a factor that changes within the second counts for that whole payment.
        co_await Seconds{1.0};
        EarnGold(autoGold);
    }
}

void Main::Update() {
    Input& input = engine().input;
    if (input.BackKeyDown()) {
        // Returning here leaves `screenPressed` and `screenPresses` as they are, so the waiting
        // taps are published by a later update.
        if (objCloud && objCloud->IsShown()) return;  // the cloud panel owns the key; taps wait too
        BackKey();
    }
    if (!screenPressed) return;
    // Only the touches that began on the play area train; a finger on a button is a press of
    // that button, not a tap. Each touch reaches every barracks before the next one does.
    if (events)
        for (int touch = 0; touch < screenPresses; ++touch) events->tapped.Publish();
    // The flag and the count are cleared together; a count left behind would be published again
    // with the next touch.
    screenPressed = false;
    screenPresses = 0;
}

// One press does one thing, tried in order: close the war result on the map, handle the overlays
// that are held open, then open or pop the popup stack.
void Main::BackKey() {
    const ETCCanvas* canvas = etcCanvas ? etcCanvas->GetComponent<ETCCanvas>() : nullptr;
    // Read once up front, so every branch below decides on the stack as it was when the key was
    // pressed.
    const bool stackEmpty = PopupManager::_stackCount() == 0;
    Node* result = objWarResult;
    if (stackEmpty && objMapCanvas && objMapCanvas->IsShown() && result && result->IsShown()) {
        result->SetActive(false);
        return;
    }
    auto shown = [canvas](std::size_t i) {
        const Node* o = canvas ? canvas->Overlay(i) : nullptr;
        return o && o->IsShown();
    };
    // While one of these overlays is shown, an empty stack gets only the exit panel, without
    // `etcCanvas` beneath it.
    if (shown(overlay::kHeldOpen1) || shown(overlay::kHeldOpen2)) {
        if (stackEmpty)
            PopupManager::_stackPush(exit);
        else
            PopupManager::_stackPop();
        return;
    }
    if (stackEmpty) {
        // The order matters: `exit` goes on last and lies on top, so the next back press pops it
        // before `etcCanvas`.
        PopupManager::_stackPush(etcCanvas);
        PopupManager::_stackPush(exit);
    } else {
        PopupManager::_stackPop();
    }
}

void Main::SetPower(double armyPower) {
    power = armyPower;
    if (powerDisplay && calculator) powerDisplay->content = calculator->ChangeNumber(power);
}

Main::Main() {
    // Any change of a factor copies all the factors into the plain fields and then recomputes, so
    // the income never mixes old and new ones. The callback holds `this`, which is sound because
    // `incomeFactors` is a member of the same object.
    incomeFactors.OnChange([this] {
        heroSkillEffect = incomeFactors.Running();
        heroEconomy = incomeFactors.Value(factor::kHeroes);
        // Bounded by both sizes, since `systemEconomy` is a public vector whose length can differ
        // from the list of factor names.
        for (std::size_t i = 0; i < factor::kMedalEconomy.size() && i < systemEconomy.size(); ++i)
            systemEconomy[i] = static_cast<float>(incomeFactors.Value(factor::kMedalEconomy[i]));
        AutoGoldCalculator_SystemHero();
    });
}

// Stores the base only. `autoGold`, its text and `incomeChanged` follow when
// `AutoGoldCalculator_SystemHero` is called.
void Main::AutoGoldCalculator_Base() { autoGold_Base = income ? income->BaseIncome(continentAchieve) : 0.0; }

void Main::AutoGoldCalculator_SystemHero() {
    double product = autoGold_Base;
    // A missing slot counts as 1. With a base of 100, one medal factor of 1.5, heroes at 2 and
    // skills at 3, the income is 3 * (2 * 150) = 900 a second.
    for (std::size_t i = 0; i < 5; ++i) product *= i < systemEconomy.size() ? systemEconomy[i] : 1.0f;
    autoGold = heroSkillEffect * (heroEconomy * product);
    if (autoGoldDisplay && calculator) autoGoldDisplay->content = calculator->ChangeNumber(autoGold) + "/" + s_second;
    if (events) events->incomeChanged.Publish(autoGold);
}

void Main::LeftTime() {
    if (!war) return;
    leftTime = war->LeftSeconds(timeNow);
    // Whole minutes are shown above 60 seconds and seconds from 60 down: 125 reads as 2 minutes,
    // 61 as 1 minute, and 60 as 60 seconds.
    if (leftTimeText)
        leftTimeText->content =
            leftTime > 60 ? std::to_string(leftTime / 60) + s_minute : std::to_string(leftTime) + s_second;
    if (warProgressBar) warProgressBar->SetValue(static_cast<float>(war->Progress(timeNow)));
}

void Main::WarCheck() {
    if (!war || !war->Running()) return;
    // The display is refreshed before the war can end, so the last text and bar belong to the war
    // that was running.
    LeftTime();
    if (war->TimeUp(timeNow)) war->Survive();
}

void Main::GoldChanged() {
    // The key and the text are brought up to date before the event, so a listener finds both
    // matching the amount it is given.
    if (PrefsStore* prefs = engine().prefs) keys::gold.Set(*prefs, gold);
    if (goldDisplay && calculator) goldDisplay->content = calculator->ChangeNumber(gold);
    if (events) events->goldChanged.Publish(gold);
}

bool Main::SpendGold(double price) {
    if (!SpendIfEnough(gold, price)) return false;
    GoldChanged();
    return true;
}

bool Main::SpendMedal(double price) {
    if (!SpendIfEnough(medal, price)) return false;
    if (PrefsStore* prefs = engine().prefs) keys::medal.Set(*prefs, medal);
    if (medalDisplay && calculator) medalDisplay->content = calculator->ChangeNumber(medal);
    return true;
}

bool Main::SpendDiamond(int price) {
    if (!SpendIfEnough(diamond, price)) return false;
    if (PrefsStore* prefs = engine().prefs) keys::diamond.Set(*prefs, diamond);
    if (diamondDisplay) diamondDisplay->content = FormatN0(diamond);
    if (events) events->diamondsChanged.Publish(diamond);
    return true;
}

bool Main::Spend(Currency currency, double price) {
    switch (currency) {
        case Currency::Gold:
            return SpendGold(price);
        case Currency::Medal:
            return SpendMedal(price);
        case Currency::Diamond:
            // Diamond prices are whole; a price beyond any balance is never paid.
            if (!(price >= 0.0) || price > static_cast<double>(std::numeric_limits<int>::max())) return false;
            return SpendDiamond(static_cast<int>(price));
    }
    return false;
}

void Main::EarnGold(double amount) {
    // Written as a negated comparison so that NaN is turned away too; one NaN added to the balance
    // would stay there for good. Zero also stops here, with no write and no event.
    if (!(amount > 0.0)) return;
    gold += amount;
    GoldChanged();
}

void Main::EarnMedal(double amount) {
    if (!(amount > 0.0)) return;
    medal += amount;
    if (PrefsStore* prefs = engine().prefs) keys::medal.Set(*prefs, medal);
    if (medalDisplay && calculator) medalDisplay->content = calculator->ChangeNumber(medal);
}

void Main::EarnDiamond(int amount) {
    if (amount <= 0) return;
    // The sum is made in `long long` and then capped, as an int sum could overflow: 2147483640 +
    // 100 gives 2147483647.
    diamond = static_cast<int>(
        std::min<long long>(static_cast<long long>(diamond) + amount, std::numeric_limits<int>::max()));
    if (PrefsStore* prefs = engine().prefs) keys::diamond.Set(*prefs, diamond);
    if (diamondDisplay) diamondDisplay->content = FormatN0(diamond);
    if (events) events->diamondsChanged.Publish(diamond);
}

double Main::Balance(Currency currency) const {
    switch (currency) {
        case Currency::Gold:
            return gold;
        case Currency::Medal:
            return medal;
        case Currency::Diamond:
            return static_cast<double>(diamond);
    }
    return 0.0;
}

void Main::ShowEffect(Node* obj, Text* txt, const std::string& text) {
    if (!obj) return;
    // Hiding and showing again restarts the float even while a previous gain is showing.
    obj->SetActive(false);
    if (txt) txt->content = text;
    obj->SetActive(true);
}

void Main::EffectShowPow(const std::string& text) { ShowEffect(objEffectPow, txtEffectPow, text); }
void Main::EffectShowGold(const std::string& text) { ShowEffect(objEffectGold, txtEffectGold, text); }
void Main::EffectShowDia(const std::string& text) { ShowEffect(objEffectDia, txtEffectDia, text); }

void Main::Quit() { engine().Quit(); }

// `marker` goes up by one after each resource, so from 0 an undamaged load ends at 3. An
// unreadable medal text makes it end at 102, and an unreadable gold text at 301, whatever the
// medals did.
void Main::LoadResources(const PrefsStore& prefs, int& marker) {
    diamond = keys::diamond.Get(prefs);
    ++marker;
    // The raw texts are kept for the log line at the end, which shows what the save held rather
    // than the parsed numbers.
    const std::string medalText = keys::medal.Text(prefs);
    const std::string goldText = keys::gold.Text(prefs);
    // A text that does not parse reads as the largest finite double: a damaged save must never
    // take the player's money away.
    medal = keys::medal.Get(prefs);
    if (medal == std::numeric_limits<double>::max()) marker = 100;
    ++marker;
    gold = keys::gold.Get(prefs);
    if (gold == std::numeric_limits<double>::max()) marker = 300;
    ++marker;
    // Two empty balances beside a running income are only reported; the loaded values stand.
    if (medal == 0.0 && gold == 0.0 && autoGold != 0.0) engine().Log("Gold&medal_Error:" + medalText + "," + goldText);
}

void Main::SetStage(int stage) {
    space = stage;
    // The key is written before the event, so listeners that read the save already find the new
    // stage.
    if (PrefsStore* prefs = engine().prefs) keys::space.Set(*prefs, space);
    if (events) events->stageChanged.Publish(space);
}

void Main::LoadStage(const PrefsStore& prefs, double loadTime) {
    // The clock is set before the stage is published, so a listener that reads `timeNow` gets the
    // time of the load.
    timeNow = loadTime;
    space = keys::space.Get(prefs);
    if (events) events->stageChanged.Publish(space);
}

std::vector<Rank> Main::LoadRanks() const {
    return {{LoadStep::Resources, 1}, {LoadStep::Income}, {LoadStep::Stage, 1}};
}

void Main::Load(const LoadPass& pass, int& marker) {
    switch (pass.step) {
        case LoadStep::Resources: LoadResources(pass.prefs, marker); break;
        case LoadStep::Income:
            // The same order as after a war: the factors are applied to the base just worked out.
            AutoGoldCalculator_Base();
            AutoGoldCalculator_SystemHero();
            break;
        case LoadStep::Stage: LoadStage(pass.prefs, pass.timeNow); break;
        default: break;
    }
}

void Main::Reset(Fresh fresh) {
    // A new game changes nothing here. `SetStage` also writes the key and tells the listeners,
    // which assigning `space` alone would not.
    if (fresh == Fresh::Rebirth) SetStage(0);
}

std::vector<keys::Entry> Main::SavedKeys() const {
    return {{&keys::timeNow.info, -1}, {&keys::gold.info, -1}, {&keys::medal.info, -1}, {&keys::diamond.info, -1},
            {&keys::space.info, -1}};
}

}  // namespace idlefront
