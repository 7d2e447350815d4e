#pragma once
// Keeps the objects made at run time that no bundle or component owns (material and mesh copies, render
// textures, generated meshes). They live until they are destroyed (Object::Destroy / DestroyImmediate);
// their storage is freed by the next Collect() after that, which the render step runs every frame, so
// code that still holds a raw pointer during the frame of the destroy stays safe. Ptr<T> handles to them
// test false from the destroy on. Main thread only.
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/object/Object.h"

namespace engine::RuntimeAssets {

// Takes ownership of obj and returns it.
Object* Adopt(std::unique_ptr<Object> obj);

template <class T, class... Args>
T* Create(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Adopt(std::move(owned));
    return raw;
}

// Frees the kept objects that have been destroyed. Returns how many were freed.
size_t Collect();
// Objects kept (alive or waiting for Collect).
size_t Count();
// Destroys and frees everything kept (engine shutdown and tests).
void Clear();

}  // namespace engine::RuntimeAssets
