#pragma once
// AudioHandler: the anchor of the scene's listening and positional audio objects. It follows a target
// (the running character) late in each frame, at the target's position + FollowOffset. The boot detaches
// it from its parent and keeps it across scene loads; the level sets the target when a run starts.
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/MathFields.h"

class AudioHandler : public engine::Behaviour {
public:
    // The newest anchor (nullptr once it is destroyed).
    static inline AudioHandler* Instance = nullptr;

    engine::Ptr<engine::Transform> FollowTarget;
    engine::Vector3 FollowOffset{};
    engine::Ptr<engine::Transform> MyTransform;

    template <class F>
    static void Fields(F& f) {
        f("FollowOffset", &AudioHandler::FollowOffset);
    }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
};
