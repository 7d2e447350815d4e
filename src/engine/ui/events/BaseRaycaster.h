#pragma once
// A raycaster answers which of its elements lie under a pointer. Enabled raycasters are listed for the
// event system's RaycastAll, which merges their answers (EventSystem.h).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class Camera;

class BaseRaycaster : public Behaviour {
public:
    // Appends the elements under eventData.position.
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    // The camera the elements are seen through (nullptr for screen overlays).
    virtual Camera* eventCamera() const { return nullptr; }
    // Orders raycasters before their elements are compared (higher first).
    virtual int32_t sortOrderPriority() const { return std::numeric_limits<int32_t>::min(); }
    virtual int32_t renderOrderPriority() const { return std::numeric_limits<int32_t>::min(); }
    // Results of raycasters with the same root are ordered by drawing depth.
    virtual const BaseRaycaster* rootRaycaster() const { return this; }

    void OnEnable() override;
    void OnDisable() override;

    // The enabled raycasters, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& GetRaycasters();
};

}  // namespace engine
