#pragma once
// Serialized references held in Ptr<T> fields. In JSON a reference is one of:
//   null                      no object
//   "Body/Arm"                for game objects and components: the object at that path inside the same
//                             scene or template (names of children from the template's root; in a
//                             scene the first name is a root object's; "" or "." is the root itself).
//                             For any other type (sprites, textures, clips, configuration assets ...):
//                             the asset at that path.
//   {"ref": "Body/Arm"}       an object inside the same scene or template, as above
//   {"asset": "Sprites/Icon_Coin.png"}   an asset by path
//   {"id": 1234}              a live object by instance id (what writing a reference produces)
// A reference to a component picks the first component of that type on the object the path names.
// References inside a scene or template are resolved after the whole tree is built, so they may point
// forwards. A reference that finds nothing warns (with the source and field) and stays empty.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/AssetResolve.h"
#include "engine/assets/AssetType.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/Codec.h"

namespace engine {

namespace detail {

// The live object with that instance id, or nullptr.
Object* FindObjectByInstanceId(int32_t instanceId);

// The object of the requested kind that a found target stands for: a game object for a component
// (its object) and the first T on a game object for a component type.
template <class T>
T* ReferenceTarget(Object* found) {
  if (!found) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    if (auto* go = dynamic_cast<GameObject*>(found)) return go;
    if (auto* c = dynamic_cast<Component*>(found)) return c->gameObject();
    return nullptr;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    if (auto* t = dynamic_cast<T*>(found)) return t;
    if (auto* go = dynamic_cast<GameObject*>(found)) return go->GetComponent<T>();
    if (auto* c = dynamic_cast<Component*>(found)) return c->gameObject()->GetComponent<T>();
    return nullptr;
  } else {
    return dynamic_cast<T*>(found);
  }
}

template <class T>
constexpr bool IsSceneObjectType() {
  return std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T> || std::is_same_v<T, Object>;
}

}  // namespace detail

template <class T>
struct Codec<Ptr<T>> {
  static void Read(Ptr<T>& value, JsonValue json, ReadContext& ctx) {
    if (json.isNull()) {
      value.reset();
      return;
    }
    std::string_view text;
    if (json.getString(text)) {
      if constexpr (detail::IsSceneObjectType<T>())
        return readObjectRef(value, json, ctx);
      else
        return readAsset(value, text, ctx);
    }
    if (!json.isObject()) return ctx.mismatch("reference", json);
    if (JsonValue ref = json.find("ref"); !ref.missing()) return readObjectRef(value, ref, ctx);
    if (JsonValue asset = json.find("asset"); asset.isString()) return readAsset(value, asset.string(), ctx);
    if (JsonValue id = json.find("id"); id.isNumber()) {
      int64_t n = 0;
      Object* found = id.getInt64(n) ? detail::FindObjectByInstanceId(static_cast<int32_t>(n)) : nullptr;
      T* target = detail::ReferenceTarget<T>(found);
      if (!target) ctx.warn("no live object with instance id " + id.dump());
      value = Ptr<T>(target);
      return;
    }
    ctx.mismatch("reference ({\"ref\"}, {\"asset\"} or {\"id\"})", json);
  }

  // Read for a holder that cannot be written later (a property with a setter): a scene-object reference
  // is resolved once the whole scene or template is built, and only then handed to assign; anything else
  // is read at once and handed over at once.
  static void ReadThrough(Ptr<T> current, JsonValue json, ReadContext& ctx, std::function<void(Ptr<T>)> assign) {
    JsonValue ref;
    if constexpr (detail::IsSceneObjectType<T>()) {
      if (json.isString()) ref = json;
    }
    if (ref.missing() && json.isObject()) ref = json.find("ref");
    if (ref.missing()) {
      Read(current, json, ctx);
      assign(std::move(current));
      return;
    }
    if (!ref.isString()) return ctx.mismatch("path text", ref);
    if (!ctx.objects) {
      ctx.warn("reference '" + std::string(ref.string()) + "' can only be resolved inside a scene or template");
      return;
    }
    ctx.objects->defer(ref, ctx.fieldPath(), [assign = std::move(assign)](Object* found) {
      Ptr<T> target(detail::ReferenceTarget<T>(found));
      const bool ok = static_cast<bool>(target);
      assign(std::move(target));
      return ok;
    });
  }

  static void Write(const Ptr<T>& value, JsonWriter out, WriteContext& ctx) {
    T* target = value.get();
    if (!target) {
      out.setNull();
      return;
    }
    if (ctx.objects) {
      ctx.objects->write(target, out);
      return;
    }
    out.member("id").setInt(static_cast<const Object*>(target)->GetInstanceID());
  }

 private:
  static void readObjectRef(Ptr<T>& value, JsonValue ref, ReadContext& ctx) {
    if (!ref.isString()) return ctx.mismatch("path text", ref);
    if (!ctx.objects) {
      ctx.warn("reference '" + std::string(ref.string()) + "' can only be resolved inside a scene or template");
      return;
    }
    Ptr<T>* field = &value;
    ctx.objects->defer(ref, ctx.fieldPath(), [field](Object* found) {
      *field = Ptr<T>(detail::ReferenceTarget<T>(found));
      return static_cast<bool>(*field);
    });
  }

  static void readAsset(Ptr<T>& value, std::string_view path, ReadContext& ctx) {
    if constexpr (std::is_base_of_v<Object, T>) {
      const AssetType type = AssetType::Of<T>();
      Object* found = ctx.assets ? ctx.assets->resolveAsset(path, type) : detail::ResolveAssetAnywhere(path, type);
      if (!found) {
        ctx.warn("asset '" + std::string(path) + "' not found");
        return;
      }
      value = Ptr<T>(static_cast<T*>(found));
    }
  }
};

template <class T>
struct RefRemap<Ptr<T>> {
  static void Apply(Ptr<T>& value, const ObjectRemap& map) {
    if (T* target = value.get()) {
      Object* mapped = map.map(target);
      if (mapped != target) value = Ptr<T>(dynamic_cast<T*>(mapped));
    }
  }
};

}  // namespace engine
