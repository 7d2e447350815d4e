/*
 * Builds a query hit and finds its transform through the weakly held collider.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace engine {

RaycastHit::RaycastHit(Collider* collider, const Vector3& point, const Vector3& normal, float distance)
    : collider_(collider), point_(point), normal_(normal), distance_(distance) {}

Transform* RaycastHit::transform() const {
    // Fetched once, so the null test and the call use the same pointer.
    Collider* c = collider_.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
