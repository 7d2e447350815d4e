// glTF models, text or binary (the "glTF" magic selects the binary form); a buffer file that a ".gltf"
// names reads the input itself. An accepted model holds together (every mesh passes its own check, node
// meshes and materials index what exists, positions and clip lengths are finite) and packs into bundle
// entries whose meshes decode again.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "engine/assets/GltfImport.h"
#include "engine/render/MeshData.h"

// The libFuzzer program carries the glTF reader's own code, so that the fuzzer sees its coverage too (the
// system's shared library is not instrumented); its definitions stand in for the library's.
#ifdef TIBBO_FUZZ_LIBFUZZER
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
#endif

namespace {

void CheckNode(const engine::ImportedNode& node, const engine::ImportedModel& model) {
  FUZZ_CHECK(node.mesh >= -1 && node.mesh < static_cast<int32_t>(model.meshes.size()));
  FUZZ_CHECK(std::isfinite(node.position.x) && std::isfinite(node.position.y) && std::isfinite(node.position.z));
  for (int32_t m : node.materials) FUZZ_CHECK(m >= -1 && m < static_cast<int32_t>(model.materials.size()));
  for (float w : node.blendShapeWeights) FUZZ_CHECK(std::isfinite(w));
  for (const engine::ImportedNode& child : node.children) CheckNode(child, model);
}

}  // namespace

TIBBO_FUZZ_TARGET(gltf) {
  tibbo::fuzz::QuietLogs();
  const std::string_view bytes = tibbo::fuzz::AsText(data, size);
  engine::GltfImportOptions options;
  options.readFile = [bytes](const std::string&, std::string& out) {
    out.assign(bytes);
    return true;
  };
  engine::ImportedModel model;
  std::vector<std::string> errors;
  if (!engine::ImportGltf(bytes, "Models/Fuzz.gltf", model, errors, options)) {
    FUZZ_CHECK(!errors.empty());
    return;
  }
  for (const engine::MeshData& mesh : model.meshes) {
    FUZZ_CHECK(mesh.Check().empty());
    for (const engine::Vector3& p : mesh.vertices) FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  CheckNode(model.root, model);
  for (const engine::ImportedClip& clip : model.clips) FUZZ_CHECK(std::isfinite(clip.length) && clip.length >= 0.0f);

  std::vector<std::string> warnings;
  const std::vector<engine::ModelBundleEntry> entries =
      engine::ModelBundleEntries(model, "Models/Fuzz.gltf", [](const std::string&) { return std::string(); }, warnings);
  FUZZ_CHECK(entries.size() == 1 + model.meshes.size() + model.clips.size());
  for (size_t i = 0; i < model.meshes.size(); ++i) {
    engine::MeshData again;
    std::string error;
    FUZZ_CHECK(engine::DecodeMesh(entries[1 + i].bytes, again, &error));
    FUZZ_CHECK(again.vertices.size() == model.meshes[i].vertices.size());
  }
}
