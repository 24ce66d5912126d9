#pragma once
// The leave reminder and the rewards that notifications carry. When the player leaves, a reminder
// is scheduled six hours ahead (unless switched off in the options); coming back cancels it. A
// game opened from a notification pays the reward in its data, in its time window.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/persistent.h"
#include "common/save_keys.h"
#include "common/signal.h"
#include "platform/component.h"
#include "services/push_item.h"

namespace idlefront {

class ETCCanvas;
class GameEvents;
class Grants;
class LanguageMng;
class Main;
class Node;
class PrefsStore;
class Reminders;
struct Image;
struct Text;

class NotificationManager : public Component, public Persistent {
public:
    Main* main = nullptr;
    ETCCanvas* etc = nullptr;
    Image* imgItem = nullptr;  // the reward popup's picture
    std::array<std::string, 3> lstItemImg{"icon_gold", "icon_diamond", "icon_medal"};
    Text* txtVal = nullptr;
    Node* togLocalOffReward = nullptr;  // the reminder switch in the options
    bool isLocalOffReward = true;
    std::string strDef = "default_channel";
    std::string strSec = "secondary_channel";
    Grants* grants = nullptr;
    LanguageMng* mngLang = nullptr;
    Reminders* reminders = nullptr;  // the desktop's timer; none: reminders are not available
    std::optional<std::string> launchData;  // the data of the notification the game was opened from
    // The switch's words: its state, or that the desktop has no reminders.
    Text* switchName = nullptr;
    Node* switchPill = nullptr;
    Text* switchState = nullptr;

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"main", main}, {"etc", etc}, {"grants", grants}, {"mngLang", mngLang}, {"txtVal", txtVal}});
    }
    void Start() override;
    void OnQuit() override;
    void Listen(GameEvents& events);

    // Schedules a notification `content` on `channel`, `nHour`:`nMin`:`nSec` from now.
    bool SendNotification(const std::string& content, int nHour, int nMin, int nSec,
                          const std::optional<PushItem>& pushItem, const std::string& channel);
    bool SendNotification(const std::string& content, int nGet, const std::string& strDay, int nHour, int nMin, int nSec,
                          int nVal, int nIdx, const std::string& channel);
    void CancelAllNotifications();
    // The reminder switch.
    void SetLocalOffReward();
    bool RemindersAvailable() const;
    void DictionaryToPushItem(const NotificationData& data);
    void PushItemCheck(const std::optional<PushItem>& pushItem);
    void GetPushItem(const PushItem& pushItem);
    // The local calendar of the game's clock, which the player's clock changes cannot move.
    CivilTime Today() const;

    std::vector<Rank> LoadRanks() const override { return {{LoadStep::Options}}; }
    void Load(const LoadPass& pass, int& marker) override;
    std::vector<keys::Entry> SavedKeys() const override { return {{&keys::LocalOffReward.info, -1}}; }

private:
    void ShowSwitch();
    void Remind();

    GameEvents* events_ = nullptr;
    Subscription paused_, resumed_;
};

}  // namespace idlefront
