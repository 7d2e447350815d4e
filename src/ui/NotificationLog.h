#pragma once
// The message log of the main object: typed messages with a running id; adding one asks every open panel
// to refresh. Nothing in this game adds messages but the two sample builders.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/GlobalType.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

class NotificationLog {
public:
    enum class NotificationType : uint8_t {
        None = 0,
        BaseAttacked = 1,
        ServerNotification = 2,
        DailyEvent = 3,
        FriendRequest = 4,
        ClanRequest = 5,
        ClaimResource = 6,
        ClaimUpgrade = 7,
    };

    struct Notification {
        NotificationType type = NotificationType::None;
        std::string title;
        std::string fullText;
        bool readed = false;
        std::string arg1;
        float val1 = 0.0f;
        float val2 = 0.0f;
        int32_t id = 0;
        engine::Ptr<engine::Transform> instance;
        engine::Vector3 pos;
        Brisko::Base::GLOBALTYPE globalType{};
        Brisko::Base::GLOBALTYPE productType{};
    };

    NotificationLog() { listNotifications.reserve(5); }

    std::vector<Notification> listNotifications;
    // The message currently open; -1 when none.
    int32_t activeNotification = -1;
    std::vector<Notification> unClaimedItems;
    int32_t notificationRunningId = 0;
    static constexpr const char* randomNames[13] = {"Rivi",  "Vesla", "Tobo", "Kiri",  "Miro",  "Sanni", "Eppu",
                                                    "Lumi",  "Otso",  "Pihla", "Ranja", "Tuisku", "Veli"};

    // Gives the message the running id, appends it and asks the open panels to refresh.
    void addNotificationToList(Notification notification);
    // Removes the first message with that id from the main object's log; the open message is cleared.
    void removeNotificationFromList(const Notification& notification);
    void checkNotifications() {}
    void determineNotification(const Notification& notification) { (void)notification; }

    // Sample builders.
    void TEST_addNotification_FriendRequest();
    void TEST_addNotification_ServerNotification();
    static std::string TEST_getRandomName();
};
