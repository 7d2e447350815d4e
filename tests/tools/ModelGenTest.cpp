// model_gen end to end: descriptions -> glTF files -> the packer's import -> a bundle the engine loads.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"

namespace fs = std::filesystem;
using namespace engine;
using testing_support::TempBundles;

namespace {

// A status of -1 stands for a tool that gave no exit code and so equals neither of the codes
// expected below.
struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs a tool from the tools folder beside the test executable's own. The arguments go to the
// shell as they are, so callers have to put quotes round paths themselves.
ToolRun Tool(const std::string& name, const std::string& args) {
  const std::string path = (fs::path(AssetPath::ExecutableDirectory()).parent_path() / "tools" / name).string();
  ToolRun run;
  FILE* pipe = popen(("'" + path + "' " + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof(buf), pipe)) run.output.append(buf, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// Wood is named first, by Body, and Metal second, by Lid, which fixes the order of submeshes and
// materials. Each part adds something the test can count: its corners, its indices or one side of
// the bounds.
const char* kCrate = R"({
  "materials": {"Wood": {"color": "#8b5a2b"}, "Metal": {"color": [0.5, 0.5, 0.5], "floats": {"_Glossiness": 0.7}}},
  "parts": [
    {"name": "Body", "shape": "box", "size": [1, 2, 3], "position": [0, 1, 0], "material": "Wood"},
    {"name": "Lid", "shape": "slab", "size": [1.2, 0.2, 3.2], "bevel": 0.05, "position": [0, 2.1, 0], "material": "Metal"},
    {"name": "Ramp", "shape": "wedge", "size": [1, 1, 2], "position": [0, 0.5, -2.5], "material": "Wood"},
    {"name": "Pipe", "shape": "cylinder", "radius": 0.25, "height": 1, "segments": 8, "position": [2, 0.5, 0],
     "rotation": [0, 0, 90], "material": "Metal"}
  ]
})";

// A humanoid with a run clip: the left thigh swings +-30 degrees, the hips bob 0.1 up at 0.5 s.
const char* kRunner = R"({
  "materials": {"Skin": {"color": "#f0c090"}},
  "skeleton": {"name": "Pibmie", "bones": [{"name": "Backpack", "parent": "Chest", "position": [0, 0.1, -0.15]}]},
  "parts": [
    {"name": "Head", "shape": "box", "size": [0.3, 0.3, 0.3], "bone": "Head", "position": [0, 0.15, 0], "material": "Skin"},
    {"name": "Thigh", "shape": "box", "size": [0.12, 0.42, 0.12], "bone": "UpperLeg_L", "position": [0, -0.21, 0], "material": "Skin"},
    {"name": "Torso", "shape": "box", "size": [0.4, 0.5, 0.2], "weights": {"Spine": 1, "Chest": 1}, "position": [0, 0.2, 0], "material": "Skin"}
  ],
  "shapes": [{"name": "Squash", "parts": {"Head": {"scale": [1, 0.5, 1], "offset": [0, -0.05, 0]}}}],
  "clipFiles": ["Runner.clips.json"]
})";

// The keys are pairs of time and value. Run gives its length and loops; Idle gives neither and
// uses step interpolation, so its value jumps at a key.
const char* kRunnerClips = R"([
  {"name": "Super_Pib_Run", "length": 1.0, "loop": true, "bones": {
     "UpperLeg_L": {"rotation": [[0, [30, 0, 0]], [0.5, [-30, 0, 0]], [1.0, [30, 0, 0]]]},
     "Hips": {"position": [[0, [0, 0, 0]], [0.5, [0, 0.1, 0]], [1.0, [0, 0, 0]]]}}},
  {"name": "Super_Pib_Idle", "interpolation": "step", "bones": {"Head": {"rotation": [[0, [0, 0, 0]], [0.4, [0, 20, 0]]]}}}
])";

// The four folders are the stages of the path: in holds descriptions, out what model_gen makes of
// them, content the hand-written assets, and packed the finished bundles.
class ModelGen : public ::testing::Test {
 protected:
  // The engine starts from scratch for each test, and its types are registered before a bundle is
  // loaded. The content folder is made even when a test puts nothing into it, since the packer is
  // always given it.
  void SetUp() override {
    Engine::Reset();
    RegisterEngineTypes();
    fs::create_directories(in.path("bundleresources/Models/Props"));
    fs::create_directories(in.path("bundleresources/Characters"));
    fs::create_directories(content.path("bundleresources"));
  }
  void TearDown() override {
    // Bundles are unloaded while the engine they were loaded into still stands; the reset comes
    // after.
    AssetBundle::UnloadAllAssetBundles(true);
    Engine::Reset();
  }
  // Generates, packs and opens the bundle.
  AssetBundle* Build() {
    // model_gen has to run first, because the packer reads its output folder as --extra. The exit
    // codes are checked with EXPECT since ASSERT cannot be used in a function that returns a
    // value; callers then stop on a null bundle.
    ToolRun gen = Tool("model_gen", "--in '" + in.dir() + "' --out '" + out.dir() + "'");
    EXPECT_EQ(gen.status, 0) << gen.output;
    ToolRun pack = Tool("bundle_packer", "--content '" + content.dir() + "' --extra '" + out.dir() + "' --out '" +
                                         packed.path("sa") + "' --resources-out '" + packed.path("res") + "'");
    EXPECT_EQ(pack.status, 0) << pack.output;
    // Kept for the tests: a packer that succeeds may still print warnings.
    packOutput = pack.output;
    return AssetBundle::LoadFromFile(packed.path("sa/bundleresources"));
  }

  TempBundles in, out, content, packed;
  std::string packOutput;
};

}  // namespace

TEST_F(ModelGen, AnAssemblyOfPrimitivesRoundTrips) {
  in.writeRaw("bundleresources/Models/Props/Crate.json", kCrate);
  AssetBundle* bundle = Build();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(packOutput.find("warning"), std::string::npos) << packOutput;
  // The description Crate.json becomes Crate.glb under the same path, and the mesh sits on a child
  // node named after the file, not on the root.
  auto* crate = bundle->LoadAsset<GameObject>("Models/Props/Crate.glb");
  ASSERT_NE(crate, nullptr);
  Transform* node = crate->transform()->Find("Crate");
  ASSERT_NE(node, nullptr);
  Mesh* mesh = node->GetComponent<MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  // Box 24 + slab (5 sides, 4 chamfers, top: 10 quads) 40 + wedge 3 quads and 2 triangles 18 + cylinder
  // 2 caps of 8 and 8 side quads 48.
  EXPECT_EQ(mesh->vertexCount(), 24 + 40 + 18 + 48);
  // One submesh per material, in the order the parts first name them.
  ASSERT_EQ(mesh->subMeshCount(), 2);
  // A box has 6 quads of 6 indices, 36. The wedge's 3 quads and 2 triangles give 18 + 6 = 24.
  EXPECT_EQ(mesh->GetIndexCount(0), 36 + 24);    // box and wedge
  // The slab's 10 quads give 60. Each cap of the cylinder is an eight-sided face of 6 triangles,
  // 36 for both, and the 8 side quads add 48, so 84.
  EXPECT_EQ(mesh->GetIndexCount(1), 60 + 84);    // slab and cylinder
  const Bounds b = mesh->bounds();
  // The lid is the widest part at 1.2, so it sets the left side at -0.6. It also sets the top, 2.1
  // + 0.1, and the far z, 1.6. The ramp sets the near z: -2.5 - 1 = -3.5.
  EXPECT_NEAR(b.min().x, -0.6f, 1e-4f);
  EXPECT_NEAR(b.max().x, 2.5f, 1e-4f);  // the pipe lies along x, half its height beyond 2
  EXPECT_NEAR(b.min().y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max().y, 2.2f, 1e-4f);
  EXPECT_NEAR(b.min().z, -3.5f, 1e-4f);
  EXPECT_NEAR(b.max().z, 1.6f, 1e-4f);
  auto materials = node->GetComponent<MeshRenderer>()->sharedMaterials();
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0]->name(), "Wood");
  // Compares pointers: the model refers to the Wood.mat asset of its folder and does not carry a
  // material of its own.
  EXPECT_EQ(materials[0], bundle->LoadAsset<Material>("Models/Props/Wood.mat"));
  EXPECT_EQ(Color32(materials[0]->color()), Color32(0x8b, 0x5a, 0x2b, 255));
  EXPECT_EQ(materials[1]->name(), "Metal");
  EXPECT_FLOAT_EQ(materials[1]->GetFloat("_Glossiness"), 0.7f);

  // Every face is front side out: its corners turn the way its normals point, away from the part's centre.
  const auto& v = mesh->vertices();
  const auto& n = mesh->normals();
  for (int s = 0; s < 2; ++s) {
    const std::vector<int32_t> tris = mesh->GetTriangles(s);
    for (size_t i = 0; i < tris.size(); i += 3) {
      // The cross product of two edges points to the side from which the corners turn the right
      // way. A positive dot product with the stored normal means both agree; a triangle without
      // area gives 0 and fails too.
      const Vector3 face = Vector3::Cross(v[tris[i + 1]] - v[tris[i]], v[tris[i + 2]] - v[tris[i]]);
      EXPECT_GT(Vector3::Dot(face, n[tris[i]]), 0.0f) << "submesh " << s << " triangle " << i / 3;
    }
  }
}

TEST_F(ModelGen, AHumanoidIsSkinnedAndItsClipsPoseTheBones) {
  in.writeRaw("bundleresources/Characters/Runner.json", kRunner);
  in.writeRaw("bundleresources/Characters/Runner.clips.json", kRunnerClips);
  AssetBundle* bundle = Build();
  ASSERT_NE(bundle, nullptr);
  auto* prototype = bundle->LoadAsset<GameObject>("Characters/Runner.glb");
  ASSERT_NE(prototype, nullptr);
  // The clips below pose this copy. The prototype stays at rest and serves again for the blend
  // shape.
  GameObject* runner = Instantiate(prototype);
  auto* smr = runner->GetComponentInChildren<SkinnedMeshRenderer>(true);
  ASSERT_NE(smr, nullptr);
  // The 17 bones of the humanoid and the extra one, as the rig "Pibmie".
  const std::vector<Transform*> bones = smr->bones();
  ASSERT_EQ(bones.size(), 18u);
  for (Transform* bone : bones) ASSERT_NE(bone, nullptr);
  // The root bone is the node with the skeleton's name, above the hips, and not the hips
  // themselves.
  EXPECT_EQ(smr->rootBone(), runner->transform()->Find("Pibmie"));
  Transform* hips = runner->transform()->Find("Pibmie/Hips");
  Transform* knee = runner->transform()->Find("Pibmie/Hips/UpperLeg_L/LowerLeg_L");
  ASSERT_NE(hips, nullptr);
  ASSERT_NE(knee, nullptr);
  EXPECT_NE(runner->transform()->Find("Pibmie/Hips/Spine/Chest/Backpack"), nullptr);
  EXPECT_EQ(hips->position(), Vector3(0, 0.95f, 0));
  EXPECT_EQ(knee->position(), Vector3(-0.1f, 0.48f, 0));

  // At 0.5 s of the run: the hips 0.1 higher, the thigh turned -30 degrees about x, so the knee (0.42
  // below the hip joint) has swung forward.
  auto* run = bundle->LoadAsset<AnimationClip>("Characters/Runner.glb/Super_Pib_Run.asset");
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->isLooping());
  EXPECT_FLOAT_EQ(run->length(), 1.0f);
  run->SampleAnimation(runner, 0.5f);
  // The clip's key is 0.1 and the rest height 0.95: position keys are offsets from the rest pose,
  // not positions in their own right.
  EXPECT_NEAR(hips->position().y, 1.05f, 1e-4f);
  const Vector3 hip = runner->transform()->Find("Pibmie/Hips/UpperLeg_L")->position();
  const Vector3 expected = hip + Quaternion::Euler(-30, 0, 0) * Vector3(0, -0.42f, 0);
  EXPECT_NEAR((knee->position() - expected).magnitude(), 0.0f, 1e-4f);
  // The sine of 30 degrees times 0.42 is 0.21, so the bound of 0.2 also catches a turn in the
  // wrong direction, which would give -0.21.
  EXPECT_GT(knee->position().z, 0.2f);
  // The skinned thigh follows its bone: its lower end is beside the knee, in front of the hip.
  Mesh baked("Baked");
  // Baking computes the vertices in the current pose, so it must come after the clip has been
  // sampled.
  smr->BakeMesh(&baked);
  float kneeZ = 0.0f;
  // Picks the vertices near the knee's height on the left side; the thigh box reaches from x -0.16
  // to -0.04. Its front lower edge should be at about 0.21 + 0.05, well past the 0.15 asked for.
  for (const Vector3& p : baked.vertices())
    if (std::fabs(p.y - knee->position().y) < 0.08f && p.x < -0.03f) kneeZ = std::max(kneeZ, p.z);
  EXPECT_GT(kneeZ, 0.15f);

  auto* idle = bundle->LoadAsset<AnimationClip>("Characters/Runner.glb/Super_Pib_Idle.asset");
  ASSERT_NE(idle, nullptr);
  Transform* head = runner->transform()->Find("Pibmie/Hips/Spine/Chest/Neck/Head");
  // At 0.3 s the first key still holds. Linear interpolation would already show 15 degrees here.
  idle->SampleAnimation(runner, 0.3f);
  EXPECT_NEAR(Quaternion::Angle(head->localRotation(), Quaternion::identity()), 0.0f, 0.01f);
  idle->SampleAnimation(runner, 0.4f);
  EXPECT_NEAR(Quaternion::Angle(head->localRotation(), Quaternion::Euler(0, 20, 0)), 0.0f, 0.05f);

  // The blend shape squashes the head: at 100 its top (rest 1.9) is at 1.75 + 0.15 / 2 - 0.05.
  Mesh* mesh = smr->sharedMesh();
  ASSERT_EQ(mesh->blendShapeCount(), 1);
  EXPECT_EQ(mesh->GetBlendShapeName(0), "Squash");
  // A second copy, because the first has been posed by both clips and its head no longer stands at
  // its rest height.
  GameObject* still = Instantiate(prototype);
  auto* rest = still->GetComponentInChildren<SkinnedMeshRenderer>(true);
  // Bakes anew on each call, so it sees the weight set just before. The result is the highest
  // vertex of the whole body, which is the head's top.
  auto top = [&] {
    rest->BakeMesh(&baked);
    float y = -1e9f;
    for (const Vector3& p : baked.vertices()) y = std::max(y, p.y);
    return y;
  };
  EXPECT_NEAR(top(), 1.9f, 1e-4f);
  rest->SetBlendShapeWeight(0, 100.0f);
  EXPECT_NEAR(top(), 1.775f, 1e-4f);
  // Half the weight moves the vertices half the way, to 1.8375.
  rest->SetBlendShapeWeight(0, 50.0f);
  EXPECT_NEAR(top(), (1.9f + 1.775f) / 2.0f, 1e-4f);
}

TEST_F(ModelGen, ControllersPlayTheClipsOfAModel) {
  in.writeRaw("bundleresources/Characters/Runner.json", kRunner);
  in.writeRaw("bundleresources/Characters/Runner.clips.json", kRunnerClips);
  fs::create_directories(content.path("bundleresources/Characters"));
  // A clip is listed either as an object with a name, which renames it for the controller, or as a
  // bare path, which keeps its own name. The third path leads to no clip.
  content.writeRaw("bundleresources/Characters/Runner.asset", R"({"$type": "AnimatorController",
    "clips": [{"asset": "Characters/Runner.glb/Super_Pib_Run.asset", "name": "Run"},
              "Characters/Runner.glb/Super_Pib_Idle.asset", {"asset": "Characters/Runner.glb/Nope.asset", "name": "Nope"}],
    "layers": [{"name": "Base", "defaultState": "Run", "states": [{"name": "Run", "clip": "Run"}]}]})");
  // The prefab has the generated model as its template and adds just the Animator, so the mesh and
  // the bones come from the glb.
  content.writeRaw("bundleresources/Characters/Runner.prefab", R"({"template": "Characters/Runner.glb",
    "components": [{"type": "Animator", "fields": {"controller": "Characters/Runner.asset"}}]})");
  AssetBundle* bundle = Build();
  ASSERT_NE(bundle, nullptr);
  auto* controller = bundle->LoadAsset<AnimatorController>("Characters/Runner.asset");
  ASSERT_NE(controller, nullptr);
  // The clip that was not found keeps its place in the list, so the positions of the others do not
  // shift.
  ASSERT_EQ(controller->clips.size(), 3u);
  EXPECT_EQ(controller->clips[0]->name(), "Run");
  EXPECT_TRUE(controller->clips[0]->isLooping());
  EXPECT_EQ(controller->clips[0]->curves().size(), 3u + 4u);  // hips position, thigh rotation
  EXPECT_EQ(controller->clips[1]->name(), "Super_Pib_Idle");
  EXPECT_TRUE(controller->clips[2]->curves().empty());  // not found: warned, empty

  // The character's template is the model with an animator on top; the animator poses the rig.
  auto* prototype = bundle->LoadAsset<GameObject>("Characters/Runner.prefab");
  ASSERT_NE(prototype, nullptr);
  GameObject* runner = Instantiate(prototype);
  auto* animator = runner->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // The default state Run starts at 0, so half a second brings it to the key where the hips are
  // 0.1 above 0.95.
  animator->Update(0.5f);
  EXPECT_NEAR(runner->transform()->Find("Pibmie/Hips")->localPosition().y, 1.05f, 1e-3f);
}

// One bad description fails the whole folder: the crate is correct here, and still none of its
// files may be written.
TEST_F(ModelGen, BadDescriptionsFailWithTheirPathAndWriteNothing) {
  in.writeRaw("bundleresources/Models/Props/Crate.json", kCrate);
  in.writeRaw("bundleresources/Models/Props/Cone.json", R"({"materials": {"Wood": {"color": "#00ff00"}},
      "parts": [{"shape": "cone", "material": "Wood"}, {"shape": "box", "material": "Gold", "bone": "Head"}]})");
  in.writeRaw("bundleresources/Models/Props/Broken.json", R"({"parts": [)");
  // All faults are expected from this one run, two of them in the same part of Cone.json, so the
  // tool must go on after the first.
  ToolRun gen = Tool("model_gen", "--in '" + in.dir() + "' --out '" + out.dir() + "'");
  EXPECT_EQ(gen.status, 1);
  EXPECT_NE(gen.output.find("Cone.json: parts[0].shape: must be \"box\", \"cylinder\", \"wedge\" or \"slab\""),
            std::string::npos) << gen.output;
  EXPECT_NE(gen.output.find("Cone.json: parts[1].material: names 'Gold', which \"materials\" does not define"),
            std::string::npos) << gen.output;
  EXPECT_NE(gen.output.find("Cone.json: parts[1]: \"bone\" and \"weights\" need a \"skeleton\""), std::string::npos)
      << gen.output;
  // Only the beginning of the parser's message is compared; its details belong to the JSON
  // library.
  EXPECT_NE(gen.output.find("Broken.json: description: [json.exception.parse_error"), std::string::npos) << gen.output;
  EXPECT_FALSE(fs::exists(out.path("bundleresources/Models/Props/Crate.glb")));

  // A material of one name defined differently by two descriptions of a folder.
  fs::remove(in.path("bundleresources/Models/Props/Broken.json"));
  // Cone is now valid by itself. The clash is with the crate: both would write Wood.mat in the
  // same folder, with different colours.
  in.writeRaw("bundleresources/Models/Props/Cone.json",
              R"({"materials": {"Wood": {"color": "#00ff00"}}, "parts": [{"shape": "box", "material": "Wood"}]})");
  gen = Tool("model_gen", "--in '" + in.dir() + "' --out '" + out.dir() + "'");
  EXPECT_EQ(gen.status, 1);
  EXPECT_NE(gen.output.find("material 'Wood' differs from the one"), std::string::npos) << gen.output;
}

// Three runs over the same output folder: one that creates, one with nothing changed and one after
// the description was deleted.
TEST_F(ModelGen, FilesOfRemovedDescriptionsGo) {
  in.writeRaw("bundleresources/Models/Props/Crate.json", kCrate);
  ASSERT_EQ(Tool("model_gen", "--in '" + in.dir() + "' --out '" + out.dir() + "'").status, 0);
  EXPECT_TRUE(fs::exists(out.path("bundleresources/Models/Props/Crate.glb")));
  EXPECT_TRUE(fs::exists(out.path("bundleresources/Models/Props/Metal.mat")));
  // Taken between two runs on equal input. A rewrite with the same content would still change the
  // time and be noticed.
  const auto stamp = fs::last_write_time(out.path("bundleresources/Models/Props/Crate.glb"));
  ASSERT_EQ(Tool("model_gen", "--in '" + in.dir() + "' --out '" + out.dir() + "'").status, 0);
  EXPECT_EQ(fs::last_write_time(out.path("bundleresources/Models/Props/Crate.glb")), stamp);  // unchanged, not rewritten
  fs::remove(in.path("bundleresources/Models/Props/Crate.json"));
  ASSERT_EQ(Tool("model_gen", "--in '" + in.dir() + "' --out '" + out.dir() + "'").status, 0);
  EXPECT_FALSE(fs::exists(out.path("bundleresources/Models/Props/Crate.glb")));
  // The material file came from the description as well, so it has to go along with the model.
  EXPECT_FALSE(fs::exists(out.path("bundleresources/Models/Props/Metal.mat")));
}
