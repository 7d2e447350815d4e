#pragma once
// Badge notifications. The hub NotificationSystem keeps badge events keyed by an input identifier (the
// button that shows the badge) and a text argument; a NotificationListener on a button registers with the
// hub and shows a badge (an exclamation mark or a count) while an event for its key is delivered to it.
// Nothing in this game raises badge events; screens may. The hub holds its listeners by weak handle, and a
// listener that is disabled or destroyed leaves the hub's list entirely. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/InputID.h"

class NotificationListener;

namespace Brisko::Base {
enum class NOTIFICATION_TYPE : uint8_t {
    NONE = 0,
    EXCLAMATION_MARK = 1,
    AVAILABLE_COUNT = 2,
    POINT_TO_CLICK = 3,
    POINT_ONLY = 4,
    HIGHLIGHT_ONLY = 5,
};
engine::EnumTable<NOTIFICATION_TYPE> EnumNames(NOTIFICATION_TYPE);
}  // namespace Brisko::Base

class NotificationSystem : public engine::Behaviour {
public:
    struct Notification {
        int32_t notificationID = 0;
        Brisko::Input::ID notificationEvent = Brisko::Input::ID::None;
        bool canHaveMultipleListeners = false;
        std::string arg;
        std::string arg2;
    };

    static NotificationSystem* instance() { return instance_; }

    std::vector<Notification> notificationList;
    std::vector<engine::Ptr<NotificationListener>> notificationListeners;
    int32_t previousEventID = 0;

    void registerNotificationEvent(Brisko::Input::ID notificationEvent, bool canHaveMultipleListeners,
                                   const std::string& arg, const std::string& arg2, bool replaceNotificationWithSameEvent);
    void destroyNotificationObjectWithEvent(Brisko::Input::ID notificationEvent, const std::string& arg, bool removeEvent,
                                            bool canHaveMultipleEvents);
    void registerNotificationListener(NotificationListener* listener);
    // Removes every registration of the listener (it may have registered when enabled and again at start).
    void removeNotificationListener(NotificationListener* listener);
    void checkListenerForNotifications(NotificationListener* listener);

    void Awake() override;
    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        (void)f;
    }

private:
    static inline NotificationSystem* instance_ = nullptr;
    // Delivers to the matching listeners; true when it stays pending.
    bool addNotificationToList(const Notification& notification);
    static bool Matches(const NotificationListener& listener, const Notification& notification);
};

class NotificationListener : public engine::Behaviour {
public:
    static constexpr const char* kBadgeTemplate = "Prefabs/GUI/NotificationObject";

    bool tutorialRelated = false;
    Brisko::Input::ID notificationEventToListen = Brisko::Input::ID::None;
    std::string arg;
    Brisko::Base::NOTIFICATION_TYPE notificationType = Brisko::Base::NOTIFICATION_TYPE::NONE;
    ResLoadEnums::LoadedImages notificationImage = ResLoadEnums::LoadedImages::None;
    engine::Vector3 notificationScaleDiff;
    engine::Ptr<engine::RectTransform> targetObject;
    bool destroyNotificationOnClick = false;
    bool destroyNotificationOnDisable = false;
    bool notificationAlwaysOnOverLayCanvas = false;

    bool hasNotification = false;
    NotificationSystem::Notification showedNotification;
    engine::Ptr<engine::Transform> notificationObject;

    void notificationReceived(const NotificationSystem::Notification& notification);
    bool handleAndRemoveNotification(const NotificationSystem::Notification& notification) {
        notificationReceived(notification);
        return true;
    }
    void showNotification();
    void hideNotification();
    void setNotificationVisible();
    void parentObjectClicked();
    void removeNotificationObject();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        using L = NotificationListener;
        f("tutorialRelated", &L::tutorialRelated)("notificationEventToListen", &L::notificationEventToListen)(
            "arg", &L::arg)("notificationType", &L::notificationType)("notificationImage", &L::notificationImage)(
            "notificationScaleDiff", &L::notificationScaleDiff)("targetObject", &L::targetObject)(
            "destroyNotificationOnClick", &L::destroyNotificationOnClick)("destroyNotificationOnDisable",
                                                                          &L::destroyNotificationOnDisable)(
            "notificationAlwaysOnOverLayCanvas", &L::notificationAlwaysOnOverLayCanvas);
    }

private:
    void DestroyBadge();
    // Made badge and its number on the listener's target.
    void MakeBadge(ResLoadEnums::LoadedImages image, const std::string* label, bool scaled);
};
