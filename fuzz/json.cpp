// JSON text: parsing, writing it back, and reading it as a configuration asset (when it names a
// "$type") or as an object template.
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Object.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"

TIBBO_FUZZ_TARGET(json) {
  tibbo::fuzz::RegisterTypesOnce();
  engine::JsonDocument doc;
  std::string error;
  if (!doc.parse(tibbo::fuzz::AsText(data, size), &error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  // What was read writes back as text that reads as the same document.
  const std::string text = doc.dump();
  engine::JsonDocument again;
  FUZZ_CHECK(again.parse(text));
  FUZZ_CHECK(again.dump() == text);

  engine::JsonValue root = doc.root();
  if (!root.isObject()) return;
  if (std::string_view typeName = root.find("$type").string(); !typeName.empty()) {
    if (std::shared_ptr<engine::ScriptableObject> asset = engine::ScriptableObject::CreateInstance(typeName)) {
      engine::ReadContext ctx("fuzz.asset");
      asset->ReadFields(root, ctx);
      engine::JsonDocument written;
      engine::WriteContext out;
      asset->WriteFields(written.writer(), out);
      (void)written.dump(2);
    }
    return;
  }
  if (engine::GameObject* prototype = engine::detail::BuildTemplatePrototype(root, "fuzz.prefab", nullptr))
    engine::Object::DestroyImmediate(prototype);
}
