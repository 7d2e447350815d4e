#pragma once
// The touch input handler: turns touches into UI clicks or runner actions.
#include <cstdint>
#include <limits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace Brisko::Base {

// TODO(stub): touch tracking, swipes, click handlers, the stuck-input guard and the native touches.
class InputHandlerBase : public engine::Behaviour {
public:
    static InputHandlerBase* instance() { return instance_; }

    // The NaN vector: the world hit point of a ray that hit nothing.
    static constexpr engine::Vector3 V3nan{std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::quiet_NaN()};

    void Awake() override;
    void OnDestroy() override;

    // Every touch currently tracked gets a click handler that ignores it, so it cannot act when it ends.
    void IgnoreAllCurrentTouches();
    // How many times this was asked for (until touch tracking exists).
    int32_t ignoreAllCurrentTouchesCount = 0;

    // Pays the first-use costs before the first real touch: a began and an ended touch of finger 0 at
    // screen point (0, 0), then one world ray of length rayDist against layerMask from the active
    // camera's screen point (0, 0) (from the origin straight forward while there is no active camera).
    // The ray's hit point lands in currentClickPosWorld.
    void Warmup();

    // A ray from the main object's active camera through the screen point, rayLength long, against the
    // layers: on a hit stores the point in currentClickPosWorld and answers the hit transform; on a miss,
    // or without an active camera, currentClickPosWorld becomes V3nan and the answer is null.
    engine::Transform* fireRayImpl(const engine::Vector2& inputPos, float rayLength, int32_t layer);

    // The debug window is not part of this game: always false.
    bool inputPositionInsideDebugWindow(const engine::Vector2&) const { return false; }

    template <class F>
    static void Fields(F& f) {
        f("layerMask", &InputHandlerBase::layerMask);
    }

    // The physics layers of the world ray (set in the scene).
    int32_t layerMask = 0;
    // Raised when this frame's input has been consumed; while above 0 no new touch starts.
    int32_t inputUsedForFrame = 0;
    // Milliseconds that inputUsedForFrame has stayed raised during loading.
    int32_t inputUsedForFrameStuck = 0;
    // The touches in progress in the current frame.
    int32_t touchCount = 0;
    // The world hit point of the last world ray, V3nan when it hit nothing.
    engine::Vector3 currentClickPosWorld = V3nan;
    // The world ray's length.
    static constexpr float rayDist = 1000.0f;

private:
    static inline InputHandlerBase* instance_ = nullptr;
};

}  // namespace Brisko::Base

class InputHandler : public Brisko::Base::InputHandlerBase {};
