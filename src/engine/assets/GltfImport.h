#pragma once
// glTF 2.0 import (".gltf" and ".glb"), done by the content packer so that the game reads only bundles.
// The only file that includes the glTF reader is GltfImport.cpp.
//
// What a model becomes (Models/Crate.glb as the example):
//   "Models/Crate.glb"                 the object template of its node tree (the model's prefab): a root
//                                      object named after the file, the default scene's root nodes below
//                                      it, each with its name and local pose, MeshFilter + MeshRenderer for
//                                      a mesh, SkinnedMeshRenderer for a mesh with a skin or morph targets
//                                      (bones, root bone and bounds set)
//   "Models/Crate.glb/<mesh>.mesh"     one Mesh per glTF mesh (per mesh and skin when one mesh has several
//                                      skins): positions, normals, tangents, 2 UV sets, colours, one
//                                      submesh per primitive, bone weights and bind poses, morph targets as
//                                      blend shapes (weight 100 = glTF 1.0, names from extras.targetNames)
//   "Models/Crate.glb/<clip>.asset"    one AnimationClip per glTF animation, curves on the transform paths
//                                      of the template ("Armature/Hips" ...): localPosition, localRotation
//                                      (quaternion channels) and localScale; linear and step keys as they
//                                      are, cubic splines as Hermite keys, linear rotations as Hermite
//                                      arcs that follow the spherical interpolation glTF defines (extra
//                                      keys where a span turns far); "extras": {"loop": true} loops
// Materials are named by the glTF material name: the packer maps each to "<model folder>/<name>.mat";
// a primitive without a material, or a name without a ".mat" file, gets the default material (the packer
// warns). Images and textures inside the file are not read: materials come from the ".mat" files.
//
// Space: glTF is right-handed, the engine left-handed; the import mirrors x (positions, normals,
// rotations, matrices, animation keys), flips v of UVs and reverses each triangle's order, so a model
// keeps its facing (+z forward, y up) and its front faces. tools/model_gen writes through the same
// convention in reverse.
//
// A skinned renderer's bounds are those of its mesh skinned at the rest pose (bind matrices and the bones'
// rest poses), in the root bone's space.
//
// Bad input never crashes and never reads outside a buffer: every accessor is checked against its buffer
// view and buffer. Refused (ImportGltf answers false with the reasons): a file that does not parse, a
// required extension the import does not read (checked before anything else, so the message names it),
// missing or short buffers, an accessor without a buffer view or a sparse one that declares more than
// min(1,000,000, 64 x the bytes of the model's file and buffers) elements, indices or joints out of range,
// a points or lines primitive, attributes of
// unequal counts, NaN or infinite positions, bind matrices, morph deltas or animation values. Repaired with
// a warning naming the file and the mesh: bone weights that do not sum to 1 (normalized), more than four
// influences (the four largest kept, then normalized), triangle strips and fans (made lists), names that are empty, repeated
// or hold '/' (made unique and path-safe), morph-weight animation (left out).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshData.h"

namespace engine {

struct ImportedNode {
    std::string name;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale{1.0f, 1.0f, 1.0f};
    int32_t mesh = -1;               // index into ImportedModel::meshes
    std::vector<int32_t> materials;  // per submesh: index into ImportedModel::materials, -1 the default
    bool skinned = false;            // drawn by a SkinnedMeshRenderer
    std::vector<std::string> bones;  // paths from the template root, in bind-pose order
    std::string rootBone;            // path from the template root (empty: the node itself)
    Bounds bounds;                   // skinned: local bounds in the root bone's space
    std::vector<float> blendShapeWeights;  // 0..100
    std::vector<ImportedNode> children;
};

struct ImportedClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
};

struct ImportedModel {
    ImportedNode root;  // named after the file
    std::vector<MeshData> meshes;
    std::vector<ImportedClip> clips;
    std::vector<std::string> materials;      // glTF material names, one per glTF material
    std::vector<std::string> externalFiles;  // buffer files a ".gltf" named and the import read (not images)
    std::vector<std::string> warnings;       // "<file>: <what was repaired>"
};

struct GltfImportOptions {
    // Reads a file that a ".gltf" names by a relative URI (external buffers), into bytes; false when it
    // cannot. URIs that are absolute or climb out of the model's folder ("..") are refused before this
    // is asked. Without a reader every external file is missing.
    std::function<bool(const std::string& uri, std::string& bytes)> readFile;
};

// Imports a model from its bytes; `name` is its file path (for messages, and its file name for the root
// object; a ".glb" name or the "glTF" magic selects the binary form). On false `errors` holds the
// reasons, each "<name>: <reason>"; `out` is then unspecified. Safe on any bytes (the fuzzing entry).
bool ImportGltf(std::string_view bytes, std::string_view name, ImportedModel& out, std::vector<std::string>& errors,
                const GltfImportOptions& options = {});

struct ModelBundleEntry {
    std::string path;
    std::string bytes;
};

// The bundle entries of an imported model packed at `modelPath` (layout above). materialPath maps a glTF
// material name to the asset path of its material, or to an empty text for the default material (then a
// warning is added to `warnings`).
std::vector<ModelBundleEntry> ModelBundleEntries(const ImportedModel& model, std::string_view modelPath,
                                                 const std::function<std::string(const std::string&)>& materialPath,
                                                 std::vector<std::string>& warnings);

}  // namespace engine
