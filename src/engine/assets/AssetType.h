#pragma once
// The type a load asks for. A load "typed" by T answers the path's asset as a T (nullptr when it is not
// one); an untyped load answers the path's default object. For object templates a component type gives
// the root object's component of that type (Transform gives the root's transform); for PNG images
// Sprite gives a sprite over the whole image, while the default object is the Texture2D.
#include <type_traits>
#include <typeinfo>

#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

namespace engine {

struct AssetType {
  const std::type_info* info = &typeid(Object);
  // From the object that a path holds to the requested view of it (nullptr when there is none).
  Object* (*pick)(Object* main) = [](Object* main) { return main; };

  bool isDefault() const { return *info == typeid(Object); }
  bool is(const std::type_info& t) const { return *info == t; }

  template <class T>
  static AssetType Of() {
    static_assert(std::is_base_of_v<Object, T>, "assets are engine objects");
    AssetType t;
    t.info = &typeid(T);
    if constexpr (std::is_same_v<T, Object>) {
      // the default object as it is
    } else if constexpr (std::is_base_of_v<Component, T>) {
      t.pick = [](Object* main) -> Object* {
        if (auto* go = dynamic_cast<GameObject*>(main)) return go->GetComponent<T>();
        return dynamic_cast<T*>(main);
      };
    } else {
      t.pick = [](Object* main) -> Object* { return dynamic_cast<T*>(main); };
    }
    return t;
  }
};

}  // namespace engine
