#include "engine/scene/ObjectBuilder.h"

namespace engine::detail {

GameObject* BuildTemplatePrototype(JsonValue, std::string_view, AssetReferenceResolver*) {
  return nullptr;  // TODO(stub): object builder
}

}  // namespace engine::detail
