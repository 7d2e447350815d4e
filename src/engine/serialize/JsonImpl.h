#pragma once
// Internal to the engine's .cpp files: the JSON library behind JsonValue and JsonDocument.
// Headers that other code includes must not include this one.
#include <nlohmann/json.hpp>

namespace engine {

// Objects keep their members in document order, so written files read in declaration order.
using Json = nlohmann::ordered_json;

}  // namespace engine
