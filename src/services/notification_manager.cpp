/*
 * Schedules the leave reminder, cancels it on return and pays the reward carried by the
 * notification that opened the game. Pausing and quitting both end in `Remind`, resuming in
 * `CancelAllNotifications`; where the desktop has no reminders, neither has an effect. At the
 * start the launch data is read, turned into a `PushItem` and held against its time window before
 * `GetPushItem` pays it; a failure on the way pays nothing. `isLocalOffReward` is true while
 * reminders are on, yet it is saved inverted: 0 means on.
 */
#include "services/notification_manager.h"

#include <ctime>

#include "common/game_events.h"
#include "common/number_format.h"
#include "core/grant.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "platform/reminders.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

constexpr int kTextReminder = 578;
constexpr int kTextOn = 761;
constexpr int kTextOff = 762;
constexpr int kTextSwitch = 760;
constexpr int kTextUnavailable = 763;
constexpr int kTextOpen = 765;
constexpr int kReminderHours = 6;

}  // namespace

void NotificationManager::Listen(GameEvents& events) {
    events_ = &events;
    paused_ = events.paused.Connect([this] { Remind(); }, listen::kNotifications);
    resumed_ = events.resumed.Connect([this] { CancelAllNotifications(); }, listen::kNotifications);
}

void NotificationManager::Load(const LoadPass& pass, int& marker) {
    marker = 0;
    isLocalOffReward = keys::LocalOffReward.Get(pass.prefs) == 0;
    ShowSwitch();
}

void NotificationManager::Start() {
    // Read again here because a new game runs no load, and the switch must still show the stored
    // setting.
    isLocalOffReward = keys::LocalOffReward.Get(*engine().prefs) == 0;
    ShowSwitch();
    if (launchData && !launchData->empty()) {
        std::string why;
        if (const auto data = ReadNotificationData(*launchData, &why))
            DictionaryToPushItem(*data);
        else
            engine().Log("Notification: " + why + "; it pays nothing");
    }
}

void NotificationManager::OnQuit() {
    // Cancelling comes first: it clears a reminder left by an earlier pause, and after `Remind` it
    // would remove the new one as well.
    CancelAllNotifications();
    Remind();
}

void NotificationManager::Remind() {
    // Without an item the notification's data stays empty, so a game opened from the reminder is
    // paid nothing.
    if (isLocalOffReward && mngLang)
        SendNotification(mngLang->GetText(kTextReminder), kReminderHours, 0, 0, std::nullopt, strDef);
}

bool NotificationManager::RemindersAvailable() const { return reminders && reminders->Available(); }

bool NotificationManager::SendNotification(const std::string& content, int nHour, int nMin, int nSec,
                                           const std::optional<PushItem>& pushItem, const std::string& channel) {
    if (!RemindersAvailable()) return false;
    // The three parts add up to one delay from now: the reminder's 6 hours, 0 minutes and 0
    // seconds give 21600.
    const long long seconds = 3600LL * nHour + 60LL * nMin + nSec;
    return reminders->Schedule({.text = content,
                                .action = mngLang ? mngLang->GetText(kTextOpen) : "Open",
                                .channel = channel,
                                .data = pushItem ? PushItemToJson(*pushItem) : std::string(),
                                .inSeconds = seconds});
}

bool NotificationManager::SendNotification(const std::string& content, int nGet, const std::string& strDay, int nHour,
                                           int nMin, int nSec, int nVal, int nIdx, const std::string& channel) {
    return SendNotification(content, nHour, nMin, nSec, PushItem{.get = nGet, .day = strDay, .nIdx = nIdx, .nVal = nVal},
                            channel);
}

void NotificationManager::CancelAllNotifications() {
    if (RemindersAvailable()) reminders->CancelAll();
}

void NotificationManager::SetLocalOffReward() {
    // Where reminders are not available a press changes nothing, so the stored choice is kept.
    if (!RemindersAvailable()) return;
    isLocalOffReward = !isLocalOffReward;
    keys::LocalOffReward.Set(*engine().prefs, isLocalOffReward ? 0 : 1);
    engine().prefs->FlushLater();
    ShowSwitch();
}

void NotificationManager::ShowSwitch() {
    const bool available = RemindersAvailable();
    if (togLocalOffReward && togLocalOffReward->button) togLocalOffReward->button->enabled = available;
    if (switchPill) switchPill->SetActive(available);
    if (!mngLang) return;
    if (switchName) {
        switchName->content = mngLang->GetText(available ? kTextSwitch : kTextUnavailable);
        switchName->font = mngLang->fontUsed;
    }
    if (switchState) {
        switchState->content = mngLang->GetText(isLocalOffReward ? kTextOn : kTextOff);
        switchState->font = mngLang->fontUsed;
    }
    if (switchPill && switchPill->image) switchPill->image->color = isLocalOffReward ? Color::Hex(0x5a8f3c) : Color::Hex(0x9aa0ad);
}

void NotificationManager::DictionaryToPushItem(const NotificationData& data) {
    std::string why;
    // The qualifier is needed: inside this class the bare name finds the member, which hides the
    // free function that does the conversion.
    const std::optional<PushItem> item = idlefront::DictionaryToPushItem(data, &why);
    if (!item) {
        engine().Log("Notification: " + why + "; it pays nothing");
        return;
    }
    PushItemCheck(item);
}

CivilTime NotificationManager::Today() const {
    const std::time_t t = static_cast<std::time_t>(engine().clock().Now() + kGameEpochUnixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // `tm` counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {.year = local.tm_year + 1900, .month = local.tm_mon + 1, .day = local.tm_mday, .hour = local.tm_hour};
}

void NotificationManager::PushItemCheck(const std::optional<PushItem>& pushItem) {
    if (!pushItem) return;
    if (PushItemValid(*pushItem, Today())) GetPushItem(*pushItem);
}

void NotificationManager::GetPushItem(const PushItem& pushItem) {
    Node* popup = etc->Overlay(overlay::kReward);
    if (popup) etc->OpenEtc(popup);
    if (imgItem && pushItem.nIdx >= 0 && pushItem.nIdx < 3) imgItem->picture = lstItemImg[static_cast<std::size_t>(pushItem.nIdx)];
    if (txtVal) txtVal->content = FormatN0(pushItem.nVal);
    // These kinds stand in the same order as the pictures in `lstItemImg`: 0 gold, 1 diamonds, 2
    // medals. A change to one needs the same change to the other.
    constexpr std::array<GrantKind, 3> kKinds{GrantKind::Gold, GrantKind::Diamonds, GrantKind::Medals};
    // The conversion from the notification's data does not check the range of `nIdx`. An index
    // outside 0 to 2 has no kind to pay, so the popup opened above is closed again and nothing is
    // granted.
    if (pushItem.nIdx < 0 || pushItem.nIdx >= 3) {
        if (popup && popup->IsShown()) PopupManager::_stackPop();
        return;
    }
    grants->Give({.kind = kKinds[static_cast<std::size_t>(pushItem.nIdx)],
                  .source = GrantSource::PushedReward,
                  .amount = static_cast<double>(pushItem.nVal)});
}

}  // namespace idlefront
