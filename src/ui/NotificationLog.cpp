// The message log and its sample builders.
#include "ui/NotificationLog.h"

#include "core/Main.h"
#include "engine/random/Random.h"
#include "ui/GUIPanels.h"

void NotificationLog::addNotificationToList(Notification notification) {
    // Whatever id the caller set is overwritten. The counter starts at 0 and is not lowered on
    // removal, so a removed message's id is not handed out again.
    notification.id = notificationRunningId++;
    listNotifications.push_back(std::move(notification));
    // Runs after the append, so panels that read the list find the new message; without a panels
    // object the message is still kept.
    if (Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance())
        panels->UpdateAllGUIPanelsData(Brisko::Base::GUIPANELUPDATEACTION::Notification);
}

void NotificationLog::removeNotificationFromList(const Notification& notification) {
    Main* main = Main::instance();
    NotificationLog* log = main != nullptr && main->notificationLog ? main->notificationLog.get() : this;
    for (auto it = log->listNotifications.begin(); it != log->listNotifications.end(); ++it) {
        // Ids alone decide the match. The loop must end after the erase, which invalidates the
        // iterator.
        if (it->id == notification.id) {
            log->listNotifications.erase(it);
            break;
        }
    }
    activeNotification = -1;
}

void NotificationLog::TEST_addNotification_FriendRequest() {
    Notification n;
    n.type = NotificationType::FriendRequest;
    n.title = "Friend invite";
    n.fullText = TEST_getRandomName() + " added you as a friend.";
    addNotificationToList(std::move(n));
}

void NotificationLog::TEST_addNotification_ServerNotification() {
    Notification n;
    n.type = NotificationType::ServerNotification;
    n.title = "Notification";
    n.fullText = "The servers will be down for maintenance for a short while tonight.";
    addNotificationToList(std::move(n));
}

// 13 is the length of randomNames; the two have to change together.
std::string NotificationLog::TEST_getRandomName() { return randomNames[engine::Random::Range(0, 13)]; }
