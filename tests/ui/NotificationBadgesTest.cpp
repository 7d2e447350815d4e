// Badge notifications: pending events and late listeners, count badges, double registrations, withdrawal,
// listeners that go away; the message log; the flying icon; the speech bubble's list check; the menu-only
// shrink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "ui/NotificationLog.h"
#include "ui/NotificationSystem.h"
#include "ui/SmallUIElements.h"
#include "ui/UiTest.h"

namespace {

using Brisko::Base::NOTIFICATION_TYPE;
using Brisko::Input::ID;

// Shared setup for the tests below: one hub that routes events to listeners, plus a resources
// bundle holding the badge prefab. Events are matched to listeners by event id and arg, so each
// test uses its own arg strings on the same Button_Chests id.
class NotificationBadgesTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Badge() reads the text from child 0 of the badge, so Count must remain the first child
        // of this prefab and keep its Text component.
        files_.write("resources", {{"Prefabs/GUI/NotificationObject.prefab",
                                    R"({"name": "NotificationObject", "transform": {"type": "RectTransform"},
                                        "children": [{"name": "Count", "transform": {"type": "RectTransform"},
                                                      "components": [{"type": "Text"}]}]})"}});
        engine::Resources::folder(files_.dir());
        hub_ = engine::GameObject::Create("Hub")->AddComponent<NotificationSystem>();
    }
    // The resources folder is static state that outlives the fixture, so it is reset here before
    // the base class tears down.
    void TearDown() override {
        engine::Resources::folder("");
        UiTest::TearDown();
    }

    // Builds a listener the way a loaded button would appear. The object stays inactive until
    // every field is set, because activating it registers the listener with the hub, which then
    // matches on those fields. With startNow the listener ends up registered twice.
    NotificationListener* Listener(const char* arg, NOTIFICATION_TYPE type, bool startNow = true) {
        engine::GameObject* go = engine::GameObject::Create(std::string("Button ") + arg);
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        auto* l = go->AddComponent<NotificationListener>();
        l->notificationEventToListen = ID::Button_Chests;
        l->arg = arg;
        l->notificationType = type;
        l->destroyNotificationOnClick = true;
        go->SetActive(true);
        if (startNow) Frames(1);  // its start registers it again
        return l;
    }
    // Reduces a badge to one comparable string: "none" without a badge object, "badge 3" for a
    // badge with text 3, and plain "badge" when child 0 has no Text component.
    static std::string Badge(const NotificationListener* l) {
        if (!l->notificationObject) return "none";
        auto* text = l->notificationObject->GetChild(0)->GetComponent<engine::Text>();
        return text != nullptr ? "badge " + text->text() : "badge";
    }
    // Counts entries instead of testing for presence, since the same listener can be on the hub's
    // list more than once.
    int Registrations(const NotificationListener* l) const {
        int n = 0;
        for (const auto& h : hub_->notificationListeners) n += h.get() == l;
        return n;
    }

    testing_support::TempBundles files_;
    NotificationSystem* hub_ = nullptr;
};

TEST_F(NotificationBadgesTest, AnEventBeforeItsListenerWaitsAndASingleListenerEventIsTakenOffTheList) {
    // The first flag marks an event for many listeners; the last asks it to replace a waiting
    // event with the same id and arg. No listener exists yet, so both events go onto the pending
    // list.
    hub_->registerNotificationEvent(ID::Button_Chests, false, "a", "3", false);
    hub_->registerNotificationEvent(ID::Button_Chests, true, "b", "!", false);
    ASSERT_EQ(hub_->notificationList.size(), 2u);
    NotificationListener* a = Listener("a", NOTIFICATION_TYPE::AVAILABLE_COUNT);
    NotificationListener* b = Listener("b", NOTIFICATION_TYPE::AVAILABLE_COUNT);
    EXPECT_EQ(Badge(a), "badge 3");
    EXPECT_EQ(Badge(b), "badge !");
    // The multi-listener event stays for later listeners.
    ASSERT_EQ(hub_->notificationList.size(), 1u);
    EXPECT_EQ(hub_->notificationList[0].arg, "b");
}

TEST_F(NotificationBadgesTest, CountBadges) {
    // One listener goes through all the steps, so each row depends on the badge left by the row
    // before it; reordering them changes what counts as a repeat.
    NotificationListener* l = Listener("a", NOTIFICATION_TYPE::AVAILABLE_COUNT);
    struct Step {
        const char* arg2;
        const char* badge;
        bool rebuilt;
    };
    const Step steps[] = {
        {"3", "badge 3", true},
        {"3", "badge 3", false},  // the same arg and arg2 change nothing
        {"5", "badge 5", true},
        {"0", "none", true},      // 0 removes the badge and shows none
        {"x", "none", true},      // not a number: nothing shown
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arg2);
        // The pointer is compared only for rows that must keep their badge. A rebuilt badge could
        // be given the same address, so a difference is not asserted for the others.
        const engine::Transform* before = l->notificationObject.get();
        hub_->registerNotificationEvent(ID::Button_Chests, false, "a", s.arg2, false);
        EXPECT_EQ(Badge(l), s.badge);
        if (!s.rebuilt) {
            EXPECT_EQ(l->notificationObject.get(), before);
        }
    }
    // An exclamation-mark listener shows a badge without text.
    NotificationListener* mark = Listener("m", NOTIFICATION_TYPE::EXCLAMATION_MARK);
    hub_->registerNotificationEvent(ID::Button_Chests, false, "m", "", false);
    EXPECT_TRUE(mark->notificationObject);
}

TEST_F(NotificationBadgesTest, AListenerRegisteredTwiceShowsAMultiListenerEventOnceAndLeavesEntirely) {
    NotificationListener* l = Listener("a", NOTIFICATION_TYPE::AVAILABLE_COUNT);
    EXPECT_EQ(Registrations(l), 2) << "enabled and started";
    hub_->registerNotificationEvent(ID::Button_Chests, true, "a", "2", false);
    const engine::Transform* badge = l->notificationObject.get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(Badge(l), "badge 2");

    // Disabled: no registration is left behind (a later event cannot reach it), then destroyed.
    l->enabled(false);
    // One disable has to remove both registrations, not just the first match.
    EXPECT_EQ(Registrations(l), 0);
    l->enabled(true);
    // Enabling adds a single entry; the second one seen earlier came from the start step, which
    // does not run here.
    EXPECT_EQ(Registrations(l), 1);
    engine::Object::Destroy(l->gameObject());
    // Destruction takes effect during the frame, so the list is checked only after one has run.
    Frames(1);
    // Either outcome is accepted: the entry is gone, or it remains as a handle that no longer
    // points to a live listener.
    EXPECT_TRUE(hub_->notificationListeners.empty() || !hub_->notificationListeners.back());
    hub_->registerNotificationEvent(ID::Button_Chests, true, "a", "4", false);
    hub_->destroyNotificationObjectWithEvent(ID::Button_Chests, "a", true, true);
    EXPECT_TRUE(hub_->notificationList.empty());
}

TEST_F(NotificationBadgesTest, WithdrawingAndReplacingPendingEvents) {
    hub_->registerNotificationEvent(ID::Button_Chests, false, "p", "1", true);
    // Replacing leaves one entry holding "2". The next call for p passes false and is appended,
    // giving "2" and "3".
    hub_->registerNotificationEvent(ID::Button_Chests, false, "p", "2", true);
    ASSERT_EQ(hub_->notificationList.size(), 1u) << "the second took the first one's place";
    EXPECT_EQ(hub_->notificationList[0].arg2, "2");
    hub_->registerNotificationEvent(ID::Button_Chests, false, "p", "3", false);
    EXPECT_EQ(hub_->notificationList.size(), 2u);

    NotificationListener* l = Listener("q", NOTIFICATION_TYPE::AVAILABLE_COUNT);
    hub_->registerNotificationEvent(ID::Button_Chests, false, "q", "7", false);
    ASSERT_TRUE(l->notificationObject);
    // The third argument is false here and the visible badge is removed; the call for p passes
    // true to withdraw a waiting event.
    hub_->destroyNotificationObjectWithEvent(ID::Button_Chests, "q", false, false);
    EXPECT_FALSE(l->notificationObject);
    hub_->destroyNotificationObjectWithEvent(ID::Button_Chests, "p", true, false);
    // A count of one also shows that the delivered q event left nothing pending.
    ASSERT_EQ(hub_->notificationList.size(), 1u) << "only the newest went";
    EXPECT_EQ(hub_->notificationList[0].arg2, "2");
}

TEST_F(NotificationBadgesTest, TheLogNumbersItsMessagesAndRemovesThemById) {
    NotificationLog log;
    log.TEST_addNotification_FriendRequest();
    log.TEST_addNotification_ServerNotification();
    ASSERT_EQ(log.listNotifications.size(), 2u);
    EXPECT_EQ(log.listNotifications[0].id, 0);
    EXPECT_EQ(log.listNotifications[1].id, 1);
    EXPECT_EQ(log.listNotifications[0].title, "Friend invite");
    EXPECT_NE(log.listNotifications[0].fullText.find(" added you as a friend."), std::string::npos);
    log.activeNotification = 0;
    // A copy is taken because a reference into the list would not survive the removal of its own
    // element.
    const NotificationLog::Notification first = log.listNotifications[0];
    log.removeNotificationFromList(first);
    ASSERT_EQ(log.listNotifications.size(), 1u);
    // The remaining message keeps id 1 although it is now at index 0, so ids must not be used as
    // list positions.
    EXPECT_EQ(log.listNotifications[0].id, 1);
    // Removing the active message resets the selection to -1.
    EXPECT_EQ(log.activeNotification, -1);
}

TEST_F(NotificationBadgesTest, AFlyingIconStartsAtAFractionOfItsDistanceAndGoesOnArrival) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->position({100, 0, 0});
    engine::GameObject* go = engine::GameObject::Create("Item");
    auto* item = go->AddComponent<NotificationItem>();
    item->show(NotificationItem::NOTIFICATIONITEMSHOWTYPE::MOVEITEM, target->transform());
    // The item starts at the origin, 100 units from the target, and 5 is 0.05 of that distance.
    EXPECT_FLOAT_EQ(item->dist, 5.0f);
    // This handle turns false once the item is destroyed; the raw pointer go may be used only
    // while it is true.
    engine::Ptr<engine::GameObject> alive(go);
    int frames = 0;
    float lastDistance = 100.0f;
    while (alive && frames < 2000) {
        // Measured before the frame is stepped, so after the loop it holds the distance at the
        // start of the frame that destroyed the item.
        lastDistance = (go->transform()->position() - engine::Vector3(100, 0, 0)).magnitude();
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(alive) << "never arrived";
    EXPECT_LE(lastDistance, 1.5f) << "destroyed before it was within reach";
}

TEST_F(NotificationBadgesTest, SpeechBubbleListsMustMatchAndSetLocalShrinksOnlyInTheMainMenu) {
    auto* bubble = engine::GameObject::Create("Bubble")->AddComponent<SpeechBubble>();
    // One emoji against an empty second list: the lengths differ, and the error is logged.
    bubble->SetupBubble(ResLoadImages::Images::None, {ResLoadImages::Images::Emoji_Arrow}, {});
    EXPECT_TRUE(Logged("Mismatch between emojis and texts length!"));

    engine::GameObject* element = engine::GameObject::Create("Element");
    // Kept inactive while the component is added, so that its enabling happens at the
    // SetActive(true) below.
    element->SetActive(false);
    element->AddComponent<SetLocal>();
    element->SetActive(true);  // the active scene here is not the main menu
    EXPECT_EQ(element->transform()->localScale(), engine::Vector3::one());
}

}  // namespace
