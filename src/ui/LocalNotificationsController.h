#pragma once
// The local-notification controller of the scene; the main object references it and does not call it.
#include "engine/object/Behaviour.h"

// TODO(stub): scheduling of local notifications.
class LocalNotificationsControllerBase : public engine::Behaviour {};

class LocalNotificationsController : public LocalNotificationsControllerBase {};
