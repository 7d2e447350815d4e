#pragma once
// Collision: what a contact between two bodies reports to one of them: the relative velocity of the two
// at the contact and the other body (with its collider and object when there are any).
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Vector3 relativeVelocity;
    Ptr<Rigidbody> rigidbody;
    Ptr<Collider> collider;
    Ptr<GameObject> gameObject;
};

}  // namespace engine
