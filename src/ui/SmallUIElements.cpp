// The flying reward icon, the speech bubble and its rows, and the menu-only shrink.
#include "ui/SmallUIElements.h"

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

// ---- the flying icon ----

void NotificationItem::Awake() { myRectTransform = engine::Ptr<engine::RectTransform>(GetComponent<engine::RectTransform>()); }

// A null target keeps the targetPosition set earlier. Start position and scale are read here, so
// the icon must already be placed and sized when this is called.
void NotificationItem::show(NOTIFICATIONITEMSHOWTYPE showType, engine::Transform* target) {
    if (target != nullptr) targetPosition = target->position();
    const float toTarget = (targetPosition - transform()->position()).magnitude();
    // Despite its name, dist is the value that speed eases towards: a target 1000 units away gives
    // 50 when moving and 80 when enlarging.
    dist = toTarget * (showType == NOTIFICATIONITEMSHOWTYPE::ENLARGEMOVEITEM ? 0.08f : 0.05f);
    targetScale = transform()->localScale() * 3.0f;
    myNotificationShowType = showType;
}

void NotificationItem::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = transform();
    switch (myNotificationShowType) {
        case NOTIFICATIONITEMSHOWTYPE::MOVEITEM:
            Move();
            // The shrink uses the flight's speed, so the icon shrinks slowly at first and faster
            // as it accelerates.
            t->localScale(engine::Vector3::Lerp(t->localScale(), engine::Vector3::zero(), dt * speed * 0.85f));
            break;
        case NOTIFICATIONITEMSHOWTYPE::ENLARGEMOVEITEM:
            Move();
            // Growth has its own rate and goes on after arrival, when Move returns at once.
            t->localScale(engine::Vector3::Lerp(t->localScale(), targetScale, dt * 5.0f));
            break;
        default: break;
    }
}

void NotificationItem::Move() {
    if (arrived_) return;
    const float dt = engine::Time::deltaTime();
    // Closes dt * 6 of the gap to dist, capped at 1 so a long frame cannot overshoot. With dist 50
    // and dt 1/60, speed goes 0, 5, 9.5.
    speed = speed + (dist - speed) * std::min(1.0f, dt * 6.0f);
    engine::Transform* t = transform();
    t->position(engine::Vector3::Lerp(t->position(), targetPosition, dt * speed));
    // Each step covers a fraction of the remaining way, so being within one unit counts as
    // arrival.
    if ((t->position() - targetPosition).magnitude() > 1.0f) return;
    // Stops later updates from requesting the destruction again while the enlarged icon lingers
    // for its 4 seconds.
    arrived_ = true;
    if (myNotificationShowType == NOTIFICATIONITEMSHOWTYPE::MOVEITEM)
        engine::Object::Destroy(gameObject());
    else
        engine::Object::Destroy(gameObject(), 4.0f);
}

// ---- the speech bubble ----

void Emoji::SetupEmoji(ResLoadImages::Images emoji, const std::string& emojiText) {
    if (engine::Image* image = EmojiImage.get()) {
        if (emoji != ResLoadImages::Images::None) {
            image->sprite(ResLoad::GetImage(emoji));
            image->enabled(true);
        } else {
            // Without a picture just the image component is switched off; an empty text
            // deactivates its whole object below.
            image->enabled(false);
        }
    }
    if (engine::Text* text = EmojiText.get()) {
        if (!emojiText.empty()) {
            text->text(emojiText);
            text->gameObject()->SetActive(true);
        } else {
            text->gameObject()->SetActive(false);
        }
    }
}

void SpeechBubble::SetupBubble(ResLoadImages::Images speakerIcon, const std::vector<ResLoadImages::Images>& emojis,
                               const std::vector<std::string>& texts) {
    // Checked before anything is changed, because the loop below reads both lists with one index.
    if (emojis.size() != texts.size()) {
        Log::WriteError("Mismatch between emojis and texts length!");
        return;
    }
    if (engine::Image* caller = CallerImage.get()) caller->sprite(ResLoad::GetImage(speakerIcon));
    Emoji* original = EmojiTemplate.get();
    if (original == nullptr) return;
    for (size_t i = 0; i < emojis.size(); ++i) {
        Emoji* row = engine::Instantiate(original, engine::Vector3::zero(), engine::Quaternion::identity(),
                                         EmojiHolder ? EmojiHolder.get() : transform());
        if (row == nullptr) continue;
        row->transform()->localPosition(engine::Vector3::zero());
        row->SetupEmoji(emojis[i], texts[i]);
        // Activated last, so a row copied from an inactive template appears with its contents
        // already set.
        row->gameObject()->SetActive(true);
    }
}

// ---- the menu-only shrink ----

void SetLocal::OnEnable() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Sets an absolute scale, so enabling the element repeatedly does not shrink it further.
    if (scene != nullptr && scene->name() == "MainMenu") transform()->localScale(engine::Vector3(0.85f, 0.85f, 0.85f));
}
