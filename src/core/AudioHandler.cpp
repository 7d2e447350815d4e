/*
 * Moves its own transform to a followed target plus an offset, and does nothing while either
 * transform is missing.
 */
#include "core/AudioHandler.h"

#include "engine/object/GameObject.h"

void AudioHandler::Awake() {
    Instance = this;
    MyTransform = transform();
}

void AudioHandler::LateUpdate() {
    engine::Transform* target = FollowTarget.get();
    engine::Transform* own = MyTransform.get();
    if (target == nullptr || own == nullptr) return;
    own->position(target->position() + FollowOffset);
}

void AudioHandler::OnDestroy() {
    // A newer anchor may already have replaced this one and must stay registered.
    if (Instance == this) Instance = nullptr;
}
