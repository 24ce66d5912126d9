#pragma once
// One notification on the desktop's notification service (org.freedesktop.Notifications, through
// libnotify): the text, no title, the channel as its category, the push item as its data, and an
// action that opens the game.

#include <chrono>
#include <string>

namespace idlefront {

struct DesktopNotification {
    std::string text;
    std::string action;   // the label of the action that opens the game
    std::string channel;  // its category; the secondary channel is posted as less urgent
    std::string data;     // the push item's JSON, or nothing
    std::string icon;     // a picture's path, or nothing
};

enum class NotificationOutcome { Opened, Closed, Failed };

// Posts `n` and waits until the player takes its action or it is closed, at most `wait`.
NotificationOutcome PostAndWait(const DesktopNotification& n, std::chrono::seconds wait, std::string& error);

}  // namespace idlefront
