#pragma once
// Small UI components: a reward icon that flies to a point of the screen (NotificationItem), a speech
// bubble with a speaker icon and rows of emoji and text (SpeechBubble, Emoji), and an element that shrinks
// in the main menu (SetLocal). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/ResLoadImages.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/NotificationLog.h"

class NotificationItem : public engine::Behaviour {
public:
    enum class NOTIFICATIONITEMSHOWTYPE : uint8_t { NONE = 0, MOVEITEM = 1, ENLARGEMOVEITEM = 2 };

    NotificationLog::Notification myNotification;
    engine::Ptr<engine::RectTransform> myRectTransform;
    engine::Vector3 targetPosition;
    float dist = 10.0f;
    float speed = 0.0f;
    engine::Vector3 targetScale{1.0f, 1.0f, 1.0f};
    NOTIFICATIONITEMSHOWTYPE myNotificationShowType = NOTIFICATIONITEMSHOWTYPE::NONE;

    void show(NOTIFICATIONITEMSHOWTYPE showType, engine::Transform* target);
    void Awake() override;
    void Update() override;

private:
    bool arrived_ = false;
    void Move();
};

class Emoji : public engine::Behaviour {
public:
    engine::Ptr<engine::Image> EmojiImage;
    engine::Ptr<engine::Text> EmojiText;

    void SetupEmoji(ResLoadImages::Images emoji, const std::string& emojiText);

    template <class F>
    static void Fields(F& f) {
        f("EmojiImage", &Emoji::EmojiImage)("EmojiText", &Emoji::EmojiText);
    }
};

class SpeechBubble : public engine::Behaviour {
public:
    engine::Ptr<engine::Image> CallerImage;
    engine::Ptr<engine::Transform> EmojiHolder;
    engine::Ptr<Emoji> EmojiTemplate;

    void SetupBubble(ResLoadImages::Images speakerIcon, const std::vector<ResLoadImages::Images>& emojis,
                     const std::vector<std::string>& texts);

    template <class F>
    static void Fields(F& f) {
        f("CallerImage", &SpeechBubble::CallerImage)("EmojiHolder", &SpeechBubble::EmojiHolder)(
            "EmojiTemplate", &SpeechBubble::EmojiTemplate);
    }
};

class SetLocal : public engine::Behaviour {
public:
    void OnEnable() override;
    template <class F>
    static void Fields(F& f) {
        (void)f;
    }
};
