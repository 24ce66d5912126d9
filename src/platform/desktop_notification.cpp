/*
 * Shows one notification and blocks in a GLib main loop until a callback quits it. The click,
 * close and timeout callbacks share one Waiting, which lives on the stack of PostAndWait and
 * reaches them as their user pointer. The outcome starts as Closed and only a click changes it, so
 * a timeout also reports Closed.
 */
#include "platform/desktop_notification.h"

#include <libnotify/notify.h>

namespace idlefront {

namespace {

struct Waiting {
    GMainLoop* loop = nullptr;
    guint timer = 0;
    NotificationOutcome outcome = NotificationOutcome::Closed;
};

void Opened(NotifyNotification*, char*, gpointer user) {
    auto* w = static_cast<Waiting*>(user);
    // A close signal arriving after the click leaves this in place, since Closed writes no
    // outcome.
    w->outcome = NotificationOutcome::Opened;
    g_main_loop_quit(w->loop);
}

void Closed(NotifyNotification*, gpointer user) { g_main_loop_quit(static_cast<Waiting*>(user)->loop); }

gboolean TimedOut(gpointer user) {
    auto* w = static_cast<Waiting*>(user);
    // Returning G_SOURCE_REMOVE destroys this source, so the zero keeps PostAndWait from removing
    // its id again.
    w->timer = 0;
    g_main_loop_quit(w->loop);
    return G_SOURCE_REMOVE;
}

}  // namespace

NotificationOutcome PostAndWait(const DesktopNotification& n, std::chrono::seconds wait, std::string& error) {
    if (!notify_is_initted() && !notify_init("Idle Front")) {
        error = "the desktop's notification service cannot be reached";
        return NotificationOutcome::Failed;
    }
    Waiting w;
    w.loop = g_main_loop_new(nullptr, FALSE);
    NotifyNotification* note = notify_notification_new("", n.text.c_str(), n.icon.empty() ? nullptr : n.icon.c_str());
    notify_notification_set_category(note, n.channel.c_str());
    notify_notification_set_urgency(note, n.channel == "secondary_channel" ? NOTIFY_URGENCY_LOW : NOTIFY_URGENCY_NORMAL);
    notify_notification_set_timeout(note, NOTIFY_EXPIRES_NEVER);
    // The new variant is floating and the hint takes it over, so nothing here frees it.
    if (!n.data.empty()) notify_notification_set_hint(note, "x-idlefront-data", g_variant_new_string(n.data.c_str()));
    // The default action: a click on the notification itself opens the game.
    notify_notification_add_action(note, "default", n.action.c_str(), Opened, &w, nullptr);
    g_signal_connect(note, "closed", G_CALLBACK(Closed), &w);
    GError* failure = nullptr;
    NotificationOutcome outcome = NotificationOutcome::Failed;
    if (notify_notification_show(note, &failure)) {
        w.timer = g_timeout_add_seconds(static_cast<guint>(wait.count()), TimedOut, &w);
        g_main_loop_run(w.loop);
        outcome = w.outcome;
        // Still set when a click or close ended the wait; left running, the timer would later
        // write to a dead `w`.
        if (w.timer) g_source_remove(w.timer);
    } else {
        error = failure ? failure->message : "the notification was not shown";
        if (failure) g_error_free(failure);
    }
    g_object_unref(G_OBJECT(note));
    g_main_loop_unref(w.loop);
    return outcome;
}

}  // namespace idlefront
