// Badge notifications: the hub's pending events and delivery, the listeners' badges.
#include "ui/NotificationSystem.h"

#include <algorithm>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/StringExtensions.h"
#include "core/Tools.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace Brisko::Base {
engine::EnumTable<NOTIFICATION_TYPE> EnumNames(NOTIFICATION_TYPE) {
    static constexpr engine::EnumEntry<NOTIFICATION_TYPE> kNames[] = {
        {"NONE", NOTIFICATION_TYPE::NONE},
        {"EXCLAMATION_MARK", NOTIFICATION_TYPE::EXCLAMATION_MARK},
        {"AVAILABLE_COUNT", NOTIFICATION_TYPE::AVAILABLE_COUNT},
        {"POINT_TO_CLICK", NOTIFICATION_TYPE::POINT_TO_CLICK},
        {"POINT_ONLY", NOTIFICATION_TYPE::POINT_ONLY},
        {"HIGHLIGHT_ONLY", NOTIFICATION_TYPE::HIGHLIGHT_ONLY},
    };
    return kNames;
}
}  // namespace Brisko::Base

// ---- the hub ----

void NotificationSystem::Awake() {
    // A second hub is reported but still takes over, so the last one to awake is the one
    // instance() returns.
    if (instance_ != nullptr && instance_ != this) Log::WriteError("multiple instances of NotificationSystem");
    instance_ = this;
}

void NotificationSystem::OnDestroy() {
    // An older hub that goes away must not clear the pointer of the one that replaced it.
    if (instance_ == this) instance_ = nullptr;
}

bool NotificationSystem::Matches(const NotificationListener& listener, const Notification& notification) {
    // arg2 is not part of the key; two events that differ just in their count reach the same
    // listeners.
    return listener.notificationEventToListen == notification.notificationEvent && listener.arg == notification.arg;
}

// Tries delivery first and stores the event only when it stays pending, that is, when no listener
// matched. A replacement overwrites the first pending entry of the same key in place: with "3"
// pending, a new "5" leaves that entry holding "5" and the new id. Without the flag both stay
// pending.
void NotificationSystem::registerNotificationEvent(Brisko::Input::ID notificationEvent, bool canHaveMultipleListeners,
                                                   const std::string& arg, const std::string& arg2,
                                                   bool replaceNotificationWithSameEvent) {
    Notification notification{++previousEventID, notificationEvent, canHaveMultipleListeners, arg, arg2};
    if (!addNotificationToList(notification)) return;
    if (replaceNotificationWithSameEvent) {
        for (Notification& pending : notificationList) {
            if (pending.notificationEvent == notificationEvent && pending.arg == arg) {
                pending = notification;
                return;
            }
        }
    }
    notificationList.push_back(notification);
}

bool NotificationSystem::addNotificationToList(const Notification& notification) {
    // A copy: a listener's badge may register or remove listeners while it is built.
    const std::vector<engine::Ptr<NotificationListener>> listeners = notificationListeners;
    bool delivered = false;
    for (const auto& handle : listeners) {
        NotificationListener* listener = handle.get();
        if (listener == nullptr || !Matches(*listener, notification)) continue;
        // A matching key counts as delivery, even if the listener ignores the event because it is
        // inactive or already shows it.
        listener->notificationReceived(notification);
        delivered = true;
        if (!notification.canHaveMultipleListeners) return false;
    }
    return !delivered;
}

// Takes down badges first, then, with removeEvent, drops pending events of the same key. Unless
// canHaveMultipleEvents is set, both passes stop at their first match from the back: the latest
// registered listener, with or without a badge, and the last pending entry.
void NotificationSystem::destroyNotificationObjectWithEvent(Brisko::Input::ID notificationEvent, const std::string& arg,
                                                            bool removeEvent, bool canHaveMultipleEvents) {
    for (size_t i = notificationListeners.size(); i-- > 0;) {
        NotificationListener* listener = notificationListeners[i].get();
        if (listener == nullptr || listener->notificationEventToListen != notificationEvent || listener->arg != arg) continue;
        listener->removeNotificationObject();
        if (!canHaveMultipleEvents) break;
    }
    if (!removeEvent) return;
    for (size_t i = notificationList.size(); i-- > 0;) {
        if (notificationList[i].notificationEvent != notificationEvent || notificationList[i].arg != arg) continue;
        notificationList.erase(notificationList.begin() + static_cast<std::ptrdiff_t>(i));
        if (!canHaveMultipleEvents) break;
    }
}

void NotificationSystem::registerNotificationListener(NotificationListener* listener) {
    if (listener == nullptr) return;
    // Stale handles of listeners that went away are dropped on the way.
    std::erase_if(notificationListeners, [](const engine::Ptr<NotificationListener>& h) { return !h; });
    notificationListeners.emplace_back(listener);
    // Catches up on events raised before the listener registered. A repeated registration checks
    // again, and notificationReceived ignores what is already shown.
    checkListenerForNotifications(listener);
}

void NotificationSystem::removeNotificationListener(NotificationListener* listener) {
    std::erase_if(notificationListeners,
                  [listener](const engine::Ptr<NotificationListener>& h) { return !h || h.get() == listener; });
}

// Hands the listener matching pending events from the back of the list. A single-listener event is
// used up and ends the walk; one for several listeners stays pending for later registrations, and
// the walk goes on.
void NotificationSystem::checkListenerForNotifications(NotificationListener* listener) {
    if (listener == nullptr) return;
    for (size_t i = notificationList.size(); i-- > 0;) {
        if (!Matches(*listener, notificationList[i])) continue;
        // The copy stays valid through the call, and its flag is read afterwards. The erase by
        // index needs notificationReceived to leave notificationList unchanged.
        const Notification notification = notificationList[i];
        listener->notificationReceived(notification);
        if (!notification.canHaveMultipleListeners) {
            notificationList.erase(notificationList.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// ---- the listener ----

void NotificationListener::Awake() {
    if (!targetObject) targetObject = engine::Ptr<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void NotificationListener::OnEnable() {
    if (NotificationSystem* hub = NotificationSystem::instance()) hub->registerNotificationListener(this);
}

void NotificationListener::Start() {
    // Registers a listener that was enabled while no hub existed yet; otherwise it becomes a
    // second entry for the same listener.
    if (NotificationSystem* hub = NotificationSystem::instance()) hub->registerNotificationListener(this);
}

void NotificationListener::OnDisable() {
    if (NotificationSystem* hub = NotificationSystem::instance()) hub->removeNotificationListener(this);
    // Without the flag the badge and hasNotification survive the disable.
    if (destroyNotificationOnDisable) removeNotificationObject();
}

void NotificationListener::OnDestroy() {
    if (NotificationSystem* hub = NotificationSystem::instance()) hub->removeNotificationListener(this);
    if (gameObject()->activeInHierarchy() && destroyNotificationOnDisable) removeNotificationObject();
}

void NotificationListener::notificationReceived(const NotificationSystem::Notification& notification) {
    if (!isActiveAndEnabled()) return;
    // An unchanged event does not rebuild the badge: after a count of "3", another "3" stops here
    // and "4" goes on.
    if (hasNotification && showedNotification.arg == notification.arg && showedNotification.arg2 == notification.arg2) return;
    showedNotification = notification;
    hasNotification = true;
    showNotification();
    if (notificationAlwaysOnOverLayCanvas && notificationObject) Log::WriteError("TODO: Resolve 'OverlayCanvas'");
}

void NotificationListener::DestroyBadge() {
    if (notificationObject) Tools::Destroy(notificationObject->gameObject());
    notificationObject.reset();
}

void NotificationListener::MakeBadge(ResLoadEnums::LoadedImages image, const std::string* label, bool scaled) {
    engine::Transform* parent = targetObject ? targetObject->transform() : transform();
    const ResLoadEnums::LoadedImages shown =
        image == ResLoadEnums::LoadedImages::None ? ResLoadEnums::LoadedImages::GreenIndicator : image;
    engine::Transform* badge =
        Tools::addNotificationObject(kBadgeTemplate, parent, engine::TextAnchor::UpperRight, ResLoad::GetLoadedImage(shown));
    if (badge == nullptr) return;  // logged by the loader
    notificationObject = engine::Ptr<engine::Transform>(badge);
    // The difference is added, not multiplied: a scale of 1 with 0.25 becomes 1.25.
    if (scaled) badge->localScale(badge->localScale() + notificationScaleDiff);
    if (label != nullptr && badge->childCount() > 0) {
        if (auto* text = badge->GetChild(0)->GetComponent<engine::Text>()) text->text(*label);
    }
}

// Replaces the badge, so there is at most one. For a count, "3" gives a badge labelled 3, "0" or a
// negative number gives none, "!" gives the yellow one, and text that does not parse gives none.
// Types without a case here show no badge.
void NotificationListener::showNotification() {
    DestroyBadge();
    switch (notificationType) {
        case Brisko::Base::NOTIFICATION_TYPE::AVAILABLE_COUNT: {
            const std::string& count = showedNotification.arg2;
            int32_t n = 0;
            if (count == "!") {
                MakeBadge(ResLoadEnums::LoadedImages::YellowIndicator, &count, true);
            } else if (stringExtensions::TryParseWhole(count, n)) {
                if (n <= 0)
                    parentObjectClicked();
                else
                    MakeBadge(notificationImage, &count, true);
            }
            break;
        }
        case Brisko::Base::NOTIFICATION_TYPE::EXCLAMATION_MARK: MakeBadge(notificationImage, nullptr, false); break;
        default: break;
    }
}

void NotificationListener::hideNotification() {
    // The badge is kept and hasNotification stays set, so a repeat of the same event does not
    // bring it back into view.
    if (notificationObject) notificationObject->gameObject()->SetActive(false);
}

void NotificationListener::setNotificationVisible() {
    if (notificationObject) notificationObject->gameObject()->SetActive(true);
}

void NotificationListener::parentObjectClicked() {
    if (!destroyNotificationOnClick || !notificationObject) return;
    DestroyBadge();
    // Clearing this lets the same event show a badge again after the click.
    hasNotification = false;
}

// Unlike a click, this ignores destroyNotificationOnClick and also clears a notification for which
// no badge was made.
void NotificationListener::removeNotificationObject() {
    if (!hasNotification) return;
    DestroyBadge();
    hasNotification = false;
}
