#pragma once
// The local-notification controller of the scene: placeholders for local device notifications, with no
// behaviour in this game; the main object references it and does not call it.
#include <cstdint>
#include <string>

#include "engine/object/Behaviour.h"

class LocalNotificationsControllerBase : public engine::Behaviour {};

class LocalNotificationsController : public LocalNotificationsControllerBase {};

// One local device notification.
struct NotificationInfo {
    std::string title;
    std::string text;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    std::string smallIcon;
    std::string largeIcon;
};
