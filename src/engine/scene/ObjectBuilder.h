#pragma once
// Engine-internal: the one builder of object trees, from JSON (templates and scenes) and from live
// objects (copies). Game code uses Instantiate.h and SceneManager.h instead.
#include <string_view>

#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"

namespace engine {

class GameObject;
class Scene;

namespace detail {

// Builds the dormant object tree of a template document (kept outside every scene, never awake). nullptr,
// with an Error naming `sourcePath`, when the document is not a template.
GameObject* BuildTemplatePrototype(JsonValue document, std::string_view sourcePath, AssetReferenceResolver* assets);

}  // namespace detail
}  // namespace engine
