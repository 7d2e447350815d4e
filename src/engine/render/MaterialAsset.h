#pragma once
// Material assets: ".mat" JSON documents that a bundle loads as shared Material objects.
//
//   {
//     "shader": "Standard",                        registered shader name; default "Standard"
//     "renderQueue": -1,                           -1: the shader's queue
//     "keywords": ["_EMISSION"],                   enabled keywords
//     "colors":  {"_Color": {"r": 1, "g": 0, "b": 0, "a": 1}}   or "#ff0000" / "#ff000080"
//     "floats":  {"_Glossiness": 0.2},
//     "vectors": {"_Wind": {"x": 1, "y": 0, "z": 0, "w": 0}},
//     "textures": {"_MainTex": "Textures/Crate.png"}
//              or {"_MainTex": {"texture": "Textures/Crate.png", "scale": {"x": 2, "y": 2}, "offset": {"x": 0, "y": 0}}},
//     "enableInstancing": false
//   }
// Every member is optional; properties are named as the shaders expose them ("_Color", "_MainTex").
// The curved-world and fog values are global shader values and never part of a material. A colour
// channel that is left out is 1. Unknown members, an unknown shader (the error shader is used) and
// textures that cannot be found are Warnings naming the file; the rest still loads. The material is
// named after its file and shared by every renderer that names it; Renderer::material() makes a
// renderer's own copy.
#include <memory>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"

namespace engine {

// A new material from a ".mat" document (textures resolved through ctx's asset resolver). Main thread.
std::shared_ptr<Material> ReadMaterialAsset(JsonValue document, std::string_view name, ReadContext& ctx);

// Why a ".mat" document is not of the material shape (not an object, a member of the wrong kind), or
// empty. The packer checks this; it does not need the shaders or textures.
std::string CheckMaterialDocument(JsonValue document);

}  // namespace engine
