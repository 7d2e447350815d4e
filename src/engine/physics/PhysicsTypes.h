#pragma once
// Registers the physics module's component types (BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, Rigidbody) under those names, so that scenes and object templates can carry colliders
// with their fields. Call once at start-up, before the first scene or template that uses them is loaded;
// calling again does nothing.
namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
