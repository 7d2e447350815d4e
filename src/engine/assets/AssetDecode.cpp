/*
 * Picks an asset's kind from its path, then turns its bytes into plain data according to that
 * kind. DecodeAsset keeps no shared state and reports failure through ok and error in its result.
 */
#include "engine/assets/AssetDecode.h"

#include "engine/assets/AssetPath.h"
#include "engine/render/Texture2D.h"

namespace engine {

AssetKind AssetKindOf(std::string_view path) {
  // Tested first because this name has no extension and would otherwise fall through to Text. The
  // whole path must match.
  if (AssetPath::EqualsIgnoreCase(path, "AssetBundleManifest")) return AssetKind::Manifest;
  // Extension answers in lower case with the dot, so "UI/Icon.PNG" gives ".png" and Image.
  const std::string ext = AssetPath::Extension(path);
  if (ext == ".asset") return AssetKind::Config;
  if (ext == ".prefab" || ext == ".glb" || ext == ".gltf") return AssetKind::Template;
  if (ext == ".mesh") return AssetKind::Mesh;
  if (ext == ".mat") return AssetKind::Material;
  if (ext == ".scene") return AssetKind::Scene;
  if (ext == ".png") return AssetKind::Image;
  if (ext == ".wav") return AssetKind::Audio;
  return AssetKind::Text;
}

DecodedAsset DecodeAsset(AssetKind kind, std::string_view bytes) {
  DecodedAsset d;
  d.kind = kind;
  switch (kind) {
    case AssetKind::Text:
      d.text.assign(bytes);
      d.ok = true;
      break;
    case AssetKind::Config:
    case AssetKind::Template:
    case AssetKind::Scene:
    case AssetKind::Material:
    case AssetKind::Manifest: {
      auto doc = std::make_shared<JsonDocument>();
      std::string error;
      if (doc->parse(bytes, &error)) {
        // Set only after a successful parse, so json stays null on failure.
        d.json = std::move(doc);
        d.ok = true;
      } else {
        d.error = "JSON does not parse: " + error;
      }
      break;
    }
    case AssetKind::Image:
      d.ok = Texture2D::DecodePNG(bytes, d.width, d.height, d.pixels, &d.error);
      break;
    case AssetKind::Audio:
      d.ok = AudioClip::DecodeWav(bytes, d.wav, &d.error);
      break;
    case AssetKind::Mesh:
      // Allocated before decoding, so a non-null mesh does not mean success; ok does.
      d.mesh = std::make_shared<MeshData>();
      d.ok = DecodeMesh(bytes, *d.mesh, &d.error);
      break;
  }
  return d;
}

}  // namespace engine
