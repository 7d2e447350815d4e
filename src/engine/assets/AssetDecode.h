#pragma once
// Engine-internal: what kind of asset a path holds, and the thread-safe decoding of its bytes (the part
// of a load that the worker thread does).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Color.h"
#include "engine/render/MeshData.h"
#include "engine/serialize/JsonValue.h"

namespace engine {

// Model files (".glb", ".gltf") hold, inside a bundle, the object template the packer converted them to;
// their meshes are ".mesh" entries below the model's path.
enum class AssetKind : uint8_t { Text, Config, Template, Scene, Image, Audio, Manifest, Mesh, Material };

AssetKind AssetKindOf(std::string_view path);

struct DecodedAsset {
  AssetKind kind = AssetKind::Text;
  bool ok = false;
  std::string error;  // why decoding failed
  std::string text;
  std::shared_ptr<JsonDocument> json;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Color32> pixels;
  AudioClip::WavData wav;
  std::shared_ptr<MeshData> mesh;
};

// Decodes `bytes` as `kind`. Any thread.
DecodedAsset DecodeAsset(AssetKind kind, std::string_view bytes);

}  // namespace engine
