// glTF import: channels, space conversion, skins, morph targets and clips, the template and bundle
// entries it makes, and the bad input it refuses or repairs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/GltfBuilder.h"
#include "engine/assets/GltfImport.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/core/EngineTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"

using namespace engine;
using gltf_test::Builder;
using gltf_test::json;
using testing_support::TempBundles;

namespace {

bool Import(const std::string& bytes, ImportedModel& out, std::vector<std::string>& errors,
            const std::string& name = "Models/Test.gltf") {
    // No options are passed, so no readFile callback is supplied. The name is what messages begin
    // with, and tests that write the binary form pass a .glb name instead.
    return ImportGltf(bytes, name, out, errors);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    // Each line keeps its own line break, so several messages stay apart, and a search that finds
    // something at position 0 shows that the first message starts with it.
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// A skinned strip of two joints: joint 0 at the origin, joint 1 one unit along glTF +x; two vertices
// per joint; a morph target that lifts the far vertices; one animation with a linear translation, a
// step rotation and a cubic-spline scale on joint 1.
Builder SkinnedStrip() {
    // Tests patch this model by number, so the order of the calls is part of its contract: nodes 0
    // to 3 are Armature, Root, Tip and Strip, the only mesh is 0, and the animation's samplers and
    // channels run translation, rotation, scale.
    Builder b;
    const int pos = b.Floats({0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0}, "VEC3");
    // Each vertex has four joint slots. Only the first slot of each has weight, so vertices 0 and
    // 1 follow joint 0, and vertices 2 and 3 follow joint 1.
    const int joints = b.Accessor(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, gltf_test::kUByte, "VEC4");
    const int weights = b.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int idx = b.Accessor(std::vector<uint16_t>{0, 1, 2, 2, 1, 3}, gltf_test::kUShort, "SCALAR");
    const int lift = b.Floats({0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0}, "VEC3");
    const int mesh = b.Mesh("Strip", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}, idx);
    // Mesh() has no parameters for morph targets, so the targets, their names and their resting
    // weights are patched into the JSON afterwards.
    b.doc["meshes"][static_cast<size_t>(mesh)]["primitives"][0]["targets"] = json::array({{{"POSITION", lift}}});
    b.doc["meshes"][static_cast<size_t>(mesh)]["extras"] = {{"targetNames", {"Lift"}}};
    b.doc["meshes"][static_cast<size_t>(mesh)]["weights"] = {0.25};
    const int armature = b.Node({{"name", "Armature"}});
    const int root = b.Node({{"name", "Root"}}, armature);
    const int tip = b.Node({{"name", "Tip"}, {"translation", {1, 0, 0}}}, root);
    // The node names skin 0 before the skin is written. That works because the links are plain
    // numbers, read only once the finished document is imported.
    b.Node({{"name", "Strip"}, {"mesh", mesh}, {"skin", 0}});
    // The matrices are column-major, so the translation is in the last four numbers. The tip rests
    // at x = 1, and its inverse moves by -1.
    const int ibm = b.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1}, "MAT4");
    b.doc["skins"] = json::array({{{"joints", {root, tip}}, {"inverseBindMatrices", ibm}}});
    const int t2 = b.Floats({0, 1}, "SCALAR");
    const int t3 = b.Floats({0, 0.5f, 1}, "SCALAR");
    // The first key repeats the tip's resting place, and the second has y = 2.
    const int move = b.Floats({1, 0, 0, 1, 2, 0}, "VEC3");
    const float s = std::sqrt(0.5f);
    // Quaternions are x, y, z, w. The keys are no turn at 0 s, 90 degrees about z at 0.5 s and 180
    // degrees at 1 s.
    const int turn = b.Floats({0, 0, 0, 1, 0, 0, s, s, 0, 0, 1, 0}, "VEC4");
    // Cubic spline: in-tangent, value, out-tangent per key; slope 2 per second on y at the first key.
    const int grow = b.Floats({0, 0, 0, 1, 1, 1, 0, 2, 0,  //
                               0, 0, 0, 1, 3, 1, 0, 0, 0}, "VEC3");
    b.doc["animations"] = json::array({{{"name", "Wave"}, {"extras", {{"loop", true}}},
        {"samplers", json::array({{{"input", t2}, {"output", move}, {"interpolation", "LINEAR"}},
                                  {{"input", t3}, {"output", turn}, {"interpolation", "STEP"}},
                                  {{"input", t2}, {"output", grow}, {"interpolation", "CUBICSPLINE"}}})},
        {"channels", json::array({{{"sampler", 0}, {"target", {{"node", tip}, {"path", "translation"}}}},
                                  {{"sampler", 1}, {"target", {{"node", tip}, {"path", "rotation"}}}},
                                  {{"sampler", 2}, {"target", {{"node", tip}, {"path", "scale"}}}}})}}});
    return b;
}

class GltfImportTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the types are registered. TearDown runs the other way
        // round, unloading the bundles before the base class takes its own state down.
        EngineTest::SetUp();
        RegisterEngineTypes();
    }
    void TearDown() override {
        AssetBundle::UnloadAllAssetBundles(true);
        EngineTest::TearDown();
    }
    // Imports, packs the entries into a bundle and loads the model's template.
    GameObject* Load(const std::string& bytes, const std::string& path, std::vector<std::pair<std::string, std::string>> extra = {}) {
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros return without a value,
        // which a function that returns a pointer cannot do. Callers therefore have to check for
        // null themselves. The bundle has a fixed name and stays open until TearDown, so a test
        // should load one model only.
        ImportedModel model;
        std::vector<std::string> errors, warnings;
        EXPECT_TRUE(ImportGltf(bytes, path, model, errors)) << Joined(errors);
        // Stands for a project that has a material file for "Red" alone. For other names the empty
        // path means there is none, and the renderer falls back to the default material.
        auto materialPath = [](const std::string& name) { return name == "Red" ? std::string("Models/Red.mat") : std::string(); };
        std::vector<std::pair<std::string, std::string>> entries = std::move(extra);
        for (ModelBundleEntry& e : ModelBundleEntries(model, path, materialPath, warnings))
            entries.emplace_back(e.path, std::move(e.bytes));
        bundle = AssetBundle::LoadFromFile(files.write("bundleresources", entries));
        EXPECT_NE(bundle, nullptr);
        return bundle ? bundle->LoadAsset<GameObject>(path) : nullptr;
    }
    TempBundles files;
    // Borrowed, not owned: TearDown unloads all bundles, and what was loaded from this one should
    // not be used after that.
    AssetBundle* bundle = nullptr;
};

}  // namespace

TEST_F(GltfImportTest, ChannelsAreMirroredIntoTheEnginesSpace) {
    // The same triangle with indices of one, two and four bytes has to give the same mesh, since
    // the engine keeps them all as 32-bit numbers.
    for (int indexType : {gltf_test::kUByte, gltf_test::kUShort, gltf_test::kUInt}) {
        Builder b;
        b.Triangle(indexType);
        ImportedModel m;
        std::vector<std::string> errors;
        ASSERT_TRUE(Import(b.Text(), m, errors)) << Joined(errors);
        ASSERT_EQ(m.meshes.size(), 1u);
        const MeshData& d = m.meshes[0];
        // x is mirrored, v is flipped, the triangle is reversed so that it still faces +z.
        EXPECT_EQ(d.vertices[1], Vector3(-1, 0, 0));
        // The normal has no x part, so the mirroring leaves it as it was.
        EXPECT_EQ(d.normals[0], Vector3(0, 0, 1));
        // v becomes 1 - v, so glTF's (1, 0) is stored as (1, 1).
        EXPECT_EQ(d.uvs[0][1], Vector2(1, 1));
        ASSERT_EQ(d.submeshes.size(), 1u);
        // Mirroring one axis turns a triangle inside out. Swapping its last two corners, 0 1 2 to
        // 0 2 1, turns it back.
        EXPECT_EQ(d.submeshes[0].indices, (std::vector<int32_t>{0, 2, 1}));
        // The bounds must be taken from the mirrored vertices: x runs from -1 to 0, not from 0 to
        // 1.
        EXPECT_EQ(d.bounds.min(), Vector3(-1, 0, 0));
        EXPECT_EQ(d.bounds.max(), Vector3(0, 1, 0));
    }

    // Two primitives: two submeshes over one vertex list, each with its glTF material; a strip becomes a
    // list; a primitive without normals gets them from its faces, front side out; colours and a second UV set.
    Builder b;
    const int pos = b.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, "VEC3");
    const int uv1 = b.Floats({0, 0, 1, 0, 0, 1, 1, 1}, "VEC2");
    const int col = b.Accessor(std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255},
                               gltf_test::kUByte, "VEC4", true);
    b.doc["materials"] = json::array({{{"name", "Red"}}, {{"name", "Blue"}}});
    // Mode 5 is a triangle strip, here without an index list, so the corners are simply the four
    // vertices in order.
    const int mesh = b.Mesh("Quad", {{"POSITION", pos}, {"TEXCOORD_1", uv1}, {"COLOR_0", col}}, -1, 5, 0);
    b.doc["meshes"][static_cast<size_t>(mesh)]["primitives"].push_back(
        {{"attributes", {{"POSITION", pos}}}, {"material", 1}, {"indices", b.Accessor(std::vector<uint16_t>{0, 1, 2}, gltf_test::kUShort, "SCALAR")}});
    b.Node({{"name", "Quad"}, {"mesh", mesh}, {"translation", {2, 0, 0}}, {"rotation", {0, std::sqrt(0.5), 0, std::sqrt(0.5)}}});
    ImportedModel m;
    std::vector<std::string> errors;
    ASSERT_TRUE(Import(b.Text(), m, errors)) << Joined(errors);
    const MeshData& d = m.meshes[0];
    // Both primitives name the same positions, yet each adds its own four vertices, because their
    // other channels differ.
    EXPECT_EQ(d.vertices.size(), 8u);
    ASSERT_EQ(d.submeshes.size(), 2u);
    // The strip 0 1 2 3 holds the triangles 0 1 2 and 2 1 3, the second with its first two corners
    // swapped so that both face the same way. Swapping the last two corners of each for the
    // mirroring gives 0 2 1 and 2 3 1.
    EXPECT_EQ(d.submeshes[0].indices, (std::vector<int32_t>{0, 2, 1, 2, 3, 1}));
    // The second primitive's indices are moved up by the four vertices before it: 0 1 2 becomes 4
    // 5 6, and then 4 6 5 for the mirroring.
    EXPECT_EQ(d.submeshes[1].indices, (std::vector<int32_t>{4, 6, 5}));
    EXPECT_EQ(d.normals[0], Vector3(0, 0, 1));  // glTF +z front, mirrored: still +z
    EXPECT_EQ(d.uvs[1][3], Vector2(1, 0));
    // The filler for a primitive without this UV set is a plain zero. It does not go through the v
    // flip, which would have made it (0, 1).
    EXPECT_EQ(d.uvs[1][4], Vector2(0, 0));  // the second primitive has none: zero
    EXPECT_EQ(d.colors[1], Color32(0, 255, 0, 255));
    // A primitive without colours gets opaque white, so that the neighbour's colours do not tint
    // it or turn it black.
    EXPECT_EQ(d.colors[5], Color32(255, 255, 255, 255));
    EXPECT_EQ(m.materials, (std::vector<std::string>{"Red", "Blue"}));
    ASSERT_EQ(m.root.children.size(), 1u);
    const ImportedNode& node = m.root.children[0];
    EXPECT_EQ(node.materials, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(node.position, Vector3(-2, 0, 0));
    // 90 degrees about glTF +y is 90 degrees the other way about the engine's +y.
    EXPECT_NEAR(Quaternion::Angle(node.rotation, Quaternion::Euler(0, -90, 0)), 0.0f, 0.01f);

    // In a bundle: the template draws the mesh with the materials by name, a missing one the default.
    GameObject* prototype = Load(b.Glb(), "Models/Quad.glb", {{"Models/Red.mat", R"({"colors": {"_Color": "#ff0000"}})"}});
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->name(), "Quad");
    Transform* quad = prototype->transform()->Find("Quad");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->localPosition(), Vector3(-2, 0, 0));
    Mesh* mesh0 = quad->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh0, nullptr);
    // The template and a direct load by path must give the same Mesh object, not two equal ones.
    // The mesh is addressed as the model's path followed by its own name.
    EXPECT_EQ(mesh0, bundle->LoadAsset<Mesh>("Models/Quad.glb/Quad.mesh"));
    EXPECT_EQ(mesh0->subMeshCount(), 2);
    auto materials = quad->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->name(), "Red");
    // "Blue" has no file in the bundle. Its slot is still filled, so the materials keep matching
    // the submeshes by position.
    EXPECT_EQ(materials[1], Primitives::DefaultMaterial());
}

TEST_F(GltfImportTest, SkinsMorphTargetsAndClipsComeThrough) {
    const Builder b = SkinnedStrip();
    ImportedModel m;
    std::vector<std::string> errors;
    ASSERT_TRUE(Import(b.Text(), m, errors)) << Joined(errors);
    // The sound model gives no warnings at all, so the warnings expected in the rows of bad input
    // come from the edits made there.
    EXPECT_TRUE(m.warnings.empty()) << Joined(m.warnings);
    const MeshData& d = m.meshes[0];
    ASSERT_EQ(d.bindposes.size(), 2u);
    EXPECT_EQ(d.bindposes[1].GetPosition(), Vector3(1, 0, 0));  // inverse of the tip at engine x = -1
    EXPECT_EQ(d.boneWeights[2].boneIndex0, 1);
    EXPECT_EQ(d.boneWeights[2].weight0, 1.0f);
    ASSERT_EQ(d.blendShapes.size(), 1u);
    EXPECT_EQ(d.blendShapes[0].name, "Lift");

    GameObject* prototype = Load(b.Text(), "Models/Strip.gltf");
    ASSERT_NE(prototype, nullptr);
    // The test poses a copy, which leaves the loaded template as it was.
    GameObject* copy = Instantiate(prototype);
    auto* smr = copy->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(smr, nullptr);
    Transform* root = copy->transform()->Find("Armature/Root");
    Transform* tip = copy->transform()->Find("Armature/Root/Tip");
    // The bones must be the copy's own transforms. Pointers left on the template would let the
    // copy move without its mesh following.
    EXPECT_EQ(smr->bones(), (std::vector<Transform*>{root, tip}));
    EXPECT_EQ(smr->rootBone(), root);
    // Blend shape weights run from 0 to 100 in the engine and from 0 to 1 in glTF.
    EXPECT_EQ(smr->GetBlendShapeWeight(0), 25.0f);  // glTF weight 0.25
    EXPECT_EQ(tip->localPosition(), Vector3(-1, 0, 0));

    // The morph target's weight moves its vertices (glTF +2 on y at the far end, full at weight 100).
    Mesh baked("Baked");
    smr->SetBlendShapeWeight(0, 100.0f);
    smr->BakeMesh(&baked);
    // Vertex 2 lies at (-1, 0, 0) once mirrored, and the full lift of 2 gives y = 2. Vertex 0 has
    // a lift of zero and must stay where it is.
    EXPECT_EQ(baked.vertices()[2], Vector3(-1, 2, 0));
    EXPECT_EQ(baked.vertices()[0], Vector3(0, 0, 0));
    smr->SetBlendShapeWeight(0, 50.0f);
    smr->BakeMesh(&baked);
    EXPECT_EQ(baked.vertices()[3], Vector3(-1, 2, 0));  // y 1 + half of 2
    // Bending the tip bone carries its vertices.
    smr->SetBlendShapeWeight(0, 0.0f);
    // Vertex 2 sits exactly on the tip: the bind pose takes (-1, 0, 0) to the bone's own origin,
    // and the bone then carries it to wherever the bone stands. Vertex 1 hangs on the root and
    // does not move.
    tip->localPosition(Vector3(-1, 3, 0));
    smr->BakeMesh(&baked);
    EXPECT_EQ(baked.vertices()[2], Vector3(-1, 3, 0));
    EXPECT_EQ(baked.vertices()[1], Vector3(0, 1, 0));

    // The clip, by name beside the model: linear, step and cubic-spline keys sampled at 0.5 s.
    auto* clip = bundle->LoadAsset<AnimationClip>("Models/Strip.gltf/Wave.asset");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Wave");
    EXPECT_EQ(clip->length(), 1.0f);
    EXPECT_TRUE(clip->isLooping());
    // Sampling writes the pose straight into the copy's transforms, so it replaces the position
    // set by hand above.
    clip->SampleAnimation(copy, 0.5f);
    EXPECT_NEAR(tip->localPosition().x, -1.0f, 1e-4f);
    EXPECT_NEAR(tip->localPosition().y, 1.0f, 1e-4f);  // halfway from 0 to 2
    // Step: each key holds until the next (90 degrees about glTF +z is -90 about the engine's z).
    clip->SampleAnimation(copy, 0.75f);
    // At 0.75 s the key of 0.5 s still holds. At 0.45 s the first one does, so the rotation is
    // none at all, where a blend would already have turned nearly 90 degrees.
    EXPECT_NEAR(Quaternion::Angle(tip->localRotation(), Quaternion::Euler(0, 0, -90)), 0.0f, 0.1f);
    clip->SampleAnimation(copy, 0.45f);
    EXPECT_NEAR(Quaternion::Angle(tip->localRotation(), Quaternion::identity()), 0.0f, 0.1f);
    // Cubic spline: y scale from 1 (slope 2) to 3 (slope 0): Hermite at the midpoint is 2.25.
    clip->SampleAnimation(copy, 0.5f);
    // Worked out: 0.5 x 1 + 0.125 x 2 + 0.5 x 3 - 0.125 x 0 = 2.25. A straight line between the
    // keys would give 2, so the tangents are really used.
    EXPECT_NEAR(tip->localScale().y, 2.25f, 1e-3f);
    EXPECT_NEAR(tip->localScale().x, 1.0f, 1e-4f);
}

// Bad input: each row breaks one thing of a good model and says whether the import refuses it (with the
// file and the part named) or repairs it with a warning.
TEST_F(GltfImportTest, BadInputIsRefusedOrRepairedNeverReadPastItsBuffers) {
    // `make` gets a fresh builder and returns the whole file, so a row can also ignore the builder
    // and hand over bytes that are no model. `message` only has to be part of what is reported: an
    // error when `refused` is set, otherwise a warning.
    struct Case {
        const char* what;
        std::function<std::string(Builder&)> make;  // the bytes to import
        bool refused;
        const char* message;
    };
    // Turns an edit into a complete row: build the good triangle, change one thing, write it as
    // text. The edit is captured by copy because the returned function outlives this call.
    auto text = [](std::function<void(Builder&)> edit) {
        return [edit](Builder& b) {
            b.Triangle();
            edit(b);
            return b.Text();
        };
    };
    // The same for the skinned strip, which takes the place of the empty builder handed in.
    auto skinned = [](std::function<void(Builder&)> edit) {
        return [edit](Builder& b) {
            b = SkinnedStrip();
            edit(b);
            return b.Text();
        };
    };
    // Being constexpr lets the lambdas below use it without capturing it.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"index beyond the vertices", text([](Builder& b) {
             // Index 5 points past the three vertices. It has to be caught at import, before
             // anything fetches a vertex with it.
             b.doc["meshes"][0]["primitives"][0]["indices"] = b.Accessor(std::vector<uint16_t>{0, 1, 5}, gltf_test::kUShort, "SCALAR");
         }), true, "mesh 'Tri' primitive 0 index 5 is beyond its 3 vertices"},
        {"triangle list not a multiple of 3", text([](Builder& b) {
             b.doc["meshes"][0]["primitives"][0]["indices"] = b.Accessor(std::vector<uint16_t>{0, 1}, gltf_test::kUShort, "SCALAR");
         }), true, "not a multiple of 3"},
        {"lines", text([](Builder& b) { b.doc["meshes"][0]["primitives"][0]["mode"] = 1; }), true,
         "mesh 'Tri' primitive 0 is drawn as lines"},
        {"points", text([](Builder& b) { b.doc["meshes"][0]["primitives"][0]["mode"] = 0; }), true, "drawn as points"},
        {"NaN position", text([](Builder& b) {
             // Edits like this add a new accessor and point the primitive at it. The old one stays
             // in the file unused, which is legal.
             b.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = b.Floats({0, 0, 0, nan, 0, 0, 0, 1, 0}, "VEC3");
         }), true, "mesh 'Tri' primitive 0 positions holds a value that is not a finite number"},
        {"infinite position", text([](Builder& b) {
             b.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] =
                 b.Floats({0, 0, 0, 1, 0, 0, 0, std::numeric_limits<float>::infinity(), 0}, "VEC3");
         }), true, "not a finite number"},
        {"missing buffer", text([](Builder& b) { b.doc["bufferViews"][0]["buffer"] = 3; }), true,
         "names buffer 3, which does not exist"},
        {"buffer view past its buffer", text([](Builder& b) { b.doc["bufferViews"][0]["byteLength"] = 4096; }), true,
         "lies outside buffer 0"},
        {"accessor past its view", text([](Builder& b) { b.doc["accessors"][0]["count"] = 4; }), true,
         "4 elements do not fit in buffer view 0"},
        {"accessor offset past its view", text([](Builder& b) { b.doc["accessors"][0]["byteOffset"] = 1u << 30; }),
         true, "do not fit in buffer view 0"},
        {"forged element count", text([](Builder& b) { b.doc["accessors"][0]["count"] = 1ull << 40; }), true,
         "too many"},
        {"normals of another count", text([](Builder& b) {
             b.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = b.Floats({0, 0, 1, 0, 0, 1}, "VEC3");
         }), true, "has 2 normals for 3 positions"},
        {"positions of the wrong type", text([](Builder& b) { b.doc["accessors"][0]["type"] = "VEC2"; }), true,
         "positions has elements of type VEC2"},
        {"accessor that does not exist", text([](Builder& b) { b.doc["meshes"][0]["primitives"][0]["indices"] = 99; }),
         true, "accessor"},
        {"node cycle", text([](Builder& b) {
             // The new node is number 1, a child of node 0. Making 0 its child in turn closes the
             // loop, which a plain recursive walk would follow without end.
             b.Node({{"name", "Child"}}, 0);
             b.doc["nodes"][1]["children"] = {0};
         }), true, "appears twice in the node tree"},
        {"child that does not exist", text([](Builder& b) { b.doc["nodes"][0]["children"] = {42}; }), true,
         "names child 42"},
        {"not JSON", [](Builder&) { return std::string("{\"asset\": "); }, true, "Models/Test.gltf: "},
        {"not glTF 2", [](Builder&) { return std::string(R"({"asset": {"version": "1.0"}})"); }, true,
         "the file is glTF '1.0'; only glTF 2.0 is read"},
        {"truncated glb", [](Builder& b) {
             b.Triangle();
             std::string glb = b.Glb();
             // The cut falls inside the binary chunk, so the lengths in the header and in front of
             // the chunk promise more bytes than there are.
             return glb.substr(0, glb.size() - 20);
         }, true, "Models/Test.gltf"},
        {"required extension", text([](Builder& b) { b.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }),
         true, "needs the extension KHR_draco_mesh_compression, which the import does not read"},
        {"glb magic only", [](Builder&) { return std::string("glTF\x02\0\0\0", 8); }, true, "Models/Test.gltf"},
        {"external buffer climbing out of the folder", text([](Builder&) {}), true, "Models/Test.gltf"},
        {"joint beyond the skin", skinned([](Builder& b) {
             // Only the joint number of vertex 2 is wrong: the skin has joints 0 and 1, and this
             // vertex asks for 7.
             b.doc["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] =
                 b.Accessor(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0}, gltf_test::kUByte, "VEC4");
         }), true, "names joint 7 of a skin with 2 joints"},
        {"skin joint not in the scene", skinned([](Builder& b) { b.doc["skins"][0]["joints"][1] = 77; }), true,
         "skin 0 names joint node 77"},
        {"bind matrices short", skinned([](Builder& b) {
             // Sixteen floats are a single matrix, and the skin has two joints.
             b.doc["skins"][0]["inverseBindMatrices"] = b.Floats(std::vector<float>(16, 0.0f), "MAT4");
         }), true, "fewer inverse bind matrices than joints"},
        {"animation keys against their times", skinned([](Builder& b) {
             // Sampler 0 has the two key times 0 and 1, but is left with a single vector as its
             // output.
             b.doc["animations"][0]["samplers"][0]["output"] = b.Floats({1, 0, 0}, "VEC3");
         }), true, "animation 'Wave' channel 0 has 1 values for 2 key times"},
        {"animation times backwards", skinned([](Builder& b) {
             b.doc["animations"][0]["samplers"][0]["input"] = b.Floats({1, 0}, "SCALAR");
         }), true, "key times that go backwards"},
        {"NaN animation value", skinned([](Builder& b) {
             b.doc["animations"][0]["samplers"][0]["output"] = b.Floats({1, 0, 0, nan, 2, 0}, "VEC3");
         }), true, "not a finite number"},
        {"weights that do not sum to 1", skinned([](Builder& b) {
             // The first vertex sums to 0.5 and the second to 2, hence the two vertices in the
             // message. Weights that are merely out of scale can be mended, so the import goes on.
             b.doc["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"] =
                 b.Floats({0.5f, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
         }), false, "mesh 'Strip' primitive 0: bone weights of 2 vertices did not sum to 1 and were normalized"},
        {"more than four influences", skinned([](Builder& b) {
             // Five influences spread over two sets: 0.1, 0.2, 0.05 and 0.15 in the first and 0.5
             // in the second. They sum to 1, so the row is about their number, not their scale.
             // `attrs` stays valid while accessors are added, because those go into other arrays
             // of the document.
             auto& attrs = b.doc["meshes"][0]["primitives"][0]["attributes"];
             attrs["JOINTS_0"] = b.Accessor(std::vector<uint8_t>{0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                            gltf_test::kUByte, "VEC4");
             attrs["WEIGHTS_0"] = b.Floats({0.1f, 0.2f, 0.05f, 0.15f, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
             attrs["JOINTS_1"] = b.Accessor(std::vector<uint8_t>(16, 1), gltf_test::kUByte, "VEC4");
             attrs["WEIGHTS_1"] = b.Floats({0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "VEC4");
         }), false, "1 vertices had more than 4 influences; the smallest were dropped"},
        {"morph weights animated", skinned([](Builder& b) {
             // The channel still has three numbers per key, but they no longer matter: the channel
             // is skipped with a warning and the rest of the model comes in.
             b.doc["animations"][0]["channels"][0]["target"]["path"] = "weights";
         }), false, "animation 'Wave' animates morph weights, which are not imported"},
        {"names repeated and with slashes", text([](Builder& b) {
             // Both nodes end up as "A/B" at the root. The slash has to go because Transform::Find
             // uses it to separate the names in a path, and the second "A_B" gets a suffix because
             // two siblings with one name could not be told apart there.
             b.Node({{"name", "Tri"}});
             b.doc["nodes"][0]["name"] = "A/B";
             b.doc["nodes"][1]["name"] = "A/B";
         }), false, "node 'A_B' is named 'A_B_1' (sibling names must differ)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Builder b;
        std::string bytes = c.make(b);
        // This row is finished here because the builder adds the list of buffers only while
        // writing the text, so an edit of `doc` cannot reach the URI. The comparison is by the
        // row's title, which has to stay the same in both places.
        if (std::string(c.what) == "external buffer climbing out of the folder") {
            json d = json::parse(bytes);
            d["buffers"][0]["uri"] = "../secret.bin";
            bytes = d.dump();
        }
        ImportedModel m;
        std::vector<std::string> errors;
        // Counts the calls of the file reader. Since none is expected, the path that climbs out of
        // the folder must be refused before the reader is asked, not because the reader fails.
        int asked = 0;
        GltfImportOptions options;
        options.readFile = [&asked](const std::string&, std::string&) {
            ++asked;
            return false;
        };
        const bool ok = ImportGltf(bytes, "Models/Test.gltf", m, errors, options);
        EXPECT_EQ(asked, 0);  // nothing here names a file that may be read
        if (c.refused) {
            EXPECT_FALSE(ok);
            EXPECT_NE(Joined(errors).find(c.message), std::string::npos) << Joined(errors);
            // The first error has to begin with the model's name, so that someone importing many
            // files can see which one is meant.
            EXPECT_EQ(Joined(errors).find("Models/Test.gltf: "), 0u) << Joined(errors);
        } else {
            EXPECT_TRUE(ok) << Joined(errors);
            EXPECT_NE(Joined(m.warnings).find("Models/Test.gltf: "), std::string::npos);
            EXPECT_NE(Joined(m.warnings).find(c.message), std::string::npos) << Joined(m.warnings);
        }
    }
}

TEST_F(GltfImportTest, RepairedWeightsAreNormalizedAndKeepTheLargestInfluences) {
    Builder b = SkinnedStrip();
    auto& attrs = b.doc["meshes"][0]["primitives"][0]["attributes"];
    attrs["JOINTS_0"] = b.Accessor(std::vector<uint8_t>{0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, gltf_test::kUByte, "VEC4");
    // The third vertex holds 0.4, 0.3, 0.2 and 0.0995 here and 0.0005 in the second set. Dropping
    // the smallest leaves 0.9995, close enough to 1 to pass for already normalized.
    attrs["WEIGHTS_0"] = b.Floats({0.1f, 0.2f, 0.05f, 0.15f, 2, 0, 0, 0, 0.4f, 0.3f, 0.2f, 0.0995f, 1, 0, 0, 0}, "VEC4");
    attrs["JOINTS_1"] = b.Accessor(std::vector<uint8_t>(16, 1), gltf_test::kUByte, "VEC4");
    attrs["WEIGHTS_1"] = b.Floats({0.5f, 0, 0, 0, 0, 0, 0, 0, 0.0005f, 0, 0, 0, 0, 0, 0, 0}, "VEC4");
    ImportedModel m;
    std::vector<std::string> errors;
    ASSERT_TRUE(Import(b.Text(), m, errors)) << Joined(errors);
    const BoneWeight& w = m.meshes[0].boneWeights[0];
    // 0.5, 0.2, 0.15, 0.1 kept (0.05 dropped), in that order, summing to 1.
    EXPECT_FLOAT_EQ(w.weight0, 0.5f / 0.95f);
    // The four kept weights sum to 0.95 and each is divided by that, so the smallest becomes about
    // 0.105.
    EXPECT_FLOAT_EQ(w.weight3, 0.1f / 0.95f);
    EXPECT_FLOAT_EQ(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1.0f);
    // The largest weight, 0.5, came from the second joint set, where every joint is 1. Joint and
    // weight must move together when the influences are sorted.
    EXPECT_EQ(w.boneIndex0, 1);
    EXPECT_EQ(m.meshes[0].boneWeights[1].weight0, 1.0f);  // 2 alone: normalized to 1
    // Five influences whose four largest sum to within a thousandth of 1: still scaled to sum to 1.
    const BoneWeight& v = m.meshes[0].boneWeights[2];
    EXPECT_FLOAT_EQ(v.weight3, 0.0995f / 0.9995f);
    EXPECT_NEAR(v.weight0 + v.weight1 + v.weight2 + v.weight3, 1.0f, 1e-6f);
}

TEST_F(GltfImportTest, ExternalBuffersAreReadBesideTheModelOnly) {
    Builder b;
    b.Triangle();
    json d = b.doc;
    // `doc` has no buffers of its own, so the list is written here, with buffer 0 naming a file in
    // place of the embedded data.
    d["buffers"] = json::array({{{"byteLength", b.bin.size()}, {"uri", "Tri%20data.bin"}}});
    std::vector<std::string> asked;
    GltfImportOptions options;
    // Notes each file asked for and answers with the builder's bytes, so the import needs no file
    // on disk.
    options.readFile = [&](const std::string& uri, std::string& bytes) {
        asked.push_back(uri);
        bytes = b.bin;
        return true;
    };
    ImportedModel m;
    std::vector<std::string> errors;
    ASSERT_TRUE(ImportGltf(d.dump(), "Models/Tri.gltf", m, errors, options)) << Joined(errors);
    // The file is listed under its decoded name, with a space in place of %20, since that is what
    // it is called on disk.
    EXPECT_EQ(m.externalFiles, (std::vector<std::string>{"Tri data.bin"}));
    EXPECT_EQ(m.meshes[0].vertices.size(), 3u);
    // An absolute path, a climb out of the folder, a climb hidden behind a subfolder, a URI with a
    // scheme and a Windows drive path. The third shows why looking at the start of the path is not
    // enough.
    for (const char* uri : {"/etc/passwd", "../x.bin", "a/../../x.bin", "file:///x.bin", "C:\\x.bin"}) {
        d["buffers"][0]["uri"] = uri;
        asked.clear();
        errors.clear();
        EXPECT_FALSE(ImportGltf(d.dump(), "Models/Tri.gltf", m, errors, options)) << uri;
        // The refusal must come before the reader is called. The list is cleared in each round so
        // that the good read above does not count.
        EXPECT_TRUE(asked.empty()) << uri;
    }
}

// A triangle whose positions are accessor 0 alone (no normals, UVs or indices), so that its count can be
// anything a multiple of 3; `padding` bytes of text are added to the file (in asset.extras).
Builder PositionsOnly(json positions, size_t padding) {
    Builder b;
    b.Triangle();
    b.doc["accessors"][0] = std::move(positions);
    // The normals, UVs and indices of the triangle are dropped from the primitive. They describe
    // three vertices and would clash with any other count before the limit is reached.
    b.doc["meshes"][0]["primitives"][0] = {{"attributes", {{"POSITION", 0}}}, {"mode", 4}};
    // Makes the file larger without touching the geometry, which raises the number of elements its
    // size allows.
    if (padding > 0) b.doc["asset"]["extras"] = {{"padding", std::string(padding, 'x')}};
    return b;
}

TEST_F(GltfImportTest, AccessorsThatNoBufferBacksStayWithinWhatTheFilesBytesJustify) {
    // Zeros (no buffer view) are legal; so is a sparse accessor that sets a few of them. Neither may
    // declare more than min(1,000,000, 64 x the file's bytes) elements.
    auto zeros = [](uint64_t count) {
        // There is no "bufferView" key: glTF reads such an accessor as all zeros, so a few bytes
        // of JSON can ask for any amount of memory.
        return json{{"componentType", gltf_test::kFloat}, {"count", count}, {"type", "VEC3"}, {"name", "Cloud"}};
    };
    auto sparse = [](Builder& b, uint64_t count) {
        // Sets element 1 alone to (2, 3, 4). The builder's accessors serve only to get the data
        // into buffer views, which is what the sparse part names.
        const int idx = b.Accessor(std::vector<uint32_t>{1}, gltf_test::kUInt, "SCALAR");
        const int val = b.Floats({2, 3, 4}, "VEC3");
        json a = {{"componentType", gltf_test::kFloat}, {"count", count}, {"type", "VEC3"}};
        a["sparse"] = {{"count", 1},
                       {"indices", {{"bufferView", b.doc["accessors"][static_cast<size_t>(idx)]["bufferView"]},
                                    {"componentType", gltf_test::kUInt}}},
                       {"values", {{"bufferView", b.doc["accessors"][static_cast<size_t>(val)]["bufferView"]}}}};
        return a;
    };
    struct Case {
        const char* what;
        uint64_t count;
        bool isSparse;
        size_t padding;
        bool refused;
        const char* message;
    };
    // The counts are multiples of 3 because the triangles have no index list. A file must have at
    // least 4,688 bytes to declare 300,000 elements (300,000 / 64), so 1 KB is too little and 9 KB
    // enough. At 100 KB the file's share would be some 6.4 million, and the fixed limit of
    // 1,000,000 takes over.
    const Case cases[] = {
        {"three zeros", 3, false, 0, false, ""},
        {"a sparse triangle", 3, true, 0, false, ""},
        {"300,000 zeros from a 1 KB file", 300000, false, 0, true, "elements without a buffer view, more than the "},
        {"300,000 zeros from a 9 KB file", 300000, false, 8000, false, ""},
        {"300,000 sparse elements from a 1 KB file", 300000, true, 0, true, "elements in a sparse accessor"},
        {"2,000,001 zeros from a 100 KB file", 2000001, false, 100000, true, "more than the 1000000 a model of"},
        {"2,000,001 sparse elements from a 100 KB file", 2000001, true, 100000, true, "more than the 1000000 a model of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Builder b = PositionsOnly(json::object(), c.padding);
        // Accessor 0 is filled in only now because the sparse form needs the builder to exist, so
        // that its index and value can be added to it.
        b.doc["accessors"][0] = c.isSparse ? sparse(b, c.count) : zeros(c.count);
        // The text and binary forms of one model differ in size, and so in what they may declare.
        // The expected figures are therefore worked out from the bytes really passed in.
        for (bool glb : {false, true}) {
            const std::string bytes = glb ? b.Glb() : b.Text();
            ImportedModel m;
            std::vector<std::string> errors;
            const bool ok = Import(bytes, m, errors, glb ? "Models/Test.glb" : "Models/Test.gltf");
            if (c.refused) {
                ASSERT_FALSE(ok);
                const std::string text = Joined(errors);
                // The accessor is named, with the budget the file's size gives.
                EXPECT_NE(text.find("mesh 'Tri' primitive 0 positions: accessor 0"), std::string::npos) << text;
                EXPECT_NE(text.find(c.message), std::string::npos) << text;
                EXPECT_NE(text.find("a model of " + std::to_string(bytes.size()) + " bytes may declare"), std::string::npos)
                    << text;
                // Below a million the file's size sets the limit, so the message must give 64
                // times that size. For the larger counts the figure is the fixed one, which the
                // row's own message already holds.
                if (c.count < 1000000) {
                    EXPECT_NE(text.find("more than the " + std::to_string(64 * bytes.size()) + " "), std::string::npos)
                        << text;
                }
            } else {
                ASSERT_TRUE(ok) << Joined(errors);
                ASSERT_EQ(m.meshes[0].vertices.size(), c.count);
                // Element 0 is not named by the sparse part, so it stays zero in both kinds of
                // accessor.
                EXPECT_EQ(m.meshes[0].vertices[0], Vector3::zero());
                if (c.isSparse) {
                    EXPECT_EQ(m.meshes[0].vertices[1], Vector3(-2, 3, 4));  // mirrored in x
                }
            }
        }
    }
}

TEST_F(GltfImportTest, ARequiredExtensionThatIsNotReadIsNamedBeforeTheBuffersAreLookedAt) {
    struct Case {
        const char* ext;
        std::function<void(Builder&)> shape;  // what a model compressed by it looks like
        bool refused;
    };
    const Case cases[] = {
        // The compressed data in a buffer view the accessors do not use; accessors without views.
        {"KHR_draco_mesh_compression", [](Builder& b) {
             // Without their views these accessors would count as legal zeros, and the model could
             // come in as a triangle with no extent instead of being refused.
             for (auto& a : b.doc["accessors"]) a.erase("bufferView");
             b.doc["meshes"][0]["primitives"][0]["extensions"] = {
                 {"KHR_draco_mesh_compression", {{"bufferView", 0}, {"attributes", {{"POSITION", 0}}}}}};
             // The view now claims a megabyte that the buffer does not have. If buffers were
             // checked first, the message would be about this and not about the extension.
             b.doc["bufferViews"][0]["byteLength"] = 1 << 20;
         }, true},
        // A fallback buffer without data (and without a URI in the text form).
        {"EXT_meshopt_compression", [](Builder& b) {
             // The second buffer has a length but no data, and a view of the triangle is pointed
             // at it, so reading the buffers first would fail on it.
             b.moreBuffers.push_back({{"byteLength", 4096}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}});
             b.doc["bufferViews"][0]["buffer"] = 1;
         }, true},
        {"EXT_texture_webp", [](Builder& b) {
             b.doc["images"] = json::array({{{"uri", "Wood.webp"}, {"mimeType", "image/webp"}}});
             b.doc["textures"] = json::array({{{"extensions", {{"EXT_texture_webp", {{"source", 0}}}}}}});
         }, true},
        {"KHR_mesh_quantization", [](Builder&) {}, false},
        {"KHR_texture_transform", [](Builder&) {}, false},
    };
    for (const Case& c : cases) {
        for (bool glb : {false, true}) {
            SCOPED_TRACE(std::string(c.ext) + (glb ? " .glb" : " .gltf"));
            Builder b;
            b.Triangle();
            b.doc["extensionsUsed"] = {c.ext};
            b.doc["extensionsRequired"] = {c.ext};
            c.shape(b);
            const std::string bytes = glb ? b.Glb() : b.Text();
            ImportedModel m;
            std::vector<std::string> errors;
            const bool ok = Import(bytes, m, errors, glb ? "Models/Test.glb" : "Models/Test.gltf");
            // The last two rows change nothing in the model. They show that these extensions are
            // accepted even when a file lists them as required.
            if (!c.refused) {
                EXPECT_TRUE(ok) << Joined(errors);
                continue;
            }
            ASSERT_FALSE(ok);
            // Exactly one error: the import stops at the extension and does not go on to report
            // the broken views that follow from it.
            ASSERT_EQ(errors.size(), 1u) << Joined(errors);
            EXPECT_EQ(errors[0], std::string(glb ? "Models/Test.glb" : "Models/Test.gltf") + ": the model needs the extension " +
                                     c.ext + ", which the import does not read");
        }
    }
}

TEST_F(GltfImportTest, ASkinnedRenderersBoundsComeFromTheBindPose) {
    // Quantized positions: whole numbers 0..100 that the bind matrices scale by 1/100 (and the root bone
    // stands one unit up), so at rest the strip spans 1 x 1, not 100 x 100.
    Builder b;
    const int pos = b.Accessor(std::vector<int16_t>{0, 0, 0, 0, 100, 0, 100, 0, 0, 100, 100, 0}, 5122, "VEC3");
    const int joints = b.Accessor(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, gltf_test::kUByte, "VEC4");
    const int weights = b.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int idx = b.Accessor(std::vector<uint16_t>{0, 1, 2, 2, 1, 3}, gltf_test::kUShort, "SCALAR");
    const int mesh = b.Mesh("Strip", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}, idx);
    // Root and Strip are the two roots of the scene, so Strip is child 1 of the imported model.
    // Tip, a child of Root, rests at (1, 1, 0).
    const int root = b.Node({{"name", "Root"}, {"translation", {0, 1, 0}}});
    const int tip = b.Node({{"name", "Tip"}, {"translation", {1, 0, 0}}}, root);
    b.Node({{"name", "Strip"}, {"mesh", mesh}, {"skin", 0}});
    // Inverse bind matrix = inverse(joint's rest pose) x scale(1/100), column-major.
    const float q = 0.01f;
    // Stored positions are scaled by 1/100 and then moved by minus the joint's resting place: -1
    // on y for the root, and -1 on both x and y for the tip.
    const int ibm = b.Floats({q, 0, 0, 0, 0, q, 0, 0, 0, 0, q, 0, 0, -1, 0, 1,  //
                              q, 0, 0, 0, 0, q, 0, 0, 0, 0, q, 0, -1, -1, 0, 1}, "MAT4");
    b.doc["skins"] = json::array({{{"joints", {root, tip}}, {"inverseBindMatrices", ibm}, {"skeleton", root}}});
    b.doc["extensionsUsed"] = {"KHR_mesh_quantization"};
    b.doc["extensionsRequired"] = {"KHR_mesh_quantization"};
    ImportedModel m;
    std::vector<std::string> errors;
    ASSERT_TRUE(Import(b.Text(), m, errors)) << Joined(errors);
    const ImportedNode& strip = m.root.children[1];
    ASSERT_TRUE(strip.skinned);
    EXPECT_EQ(strip.rootBone, "Root");
    // At rest the vertices span x -1..0 (mirrored) and y 0..1 of the model; the root bone stands at y 1.
    EXPECT_LT((strip.bounds.min() - Vector3(-1, -1, 0)).magnitude(), 1e-5f) << strip.bounds.min().x << " " << strip.bounds.min().y;
    EXPECT_LT((strip.bounds.max() - Vector3(0, 0, 0)).magnitude(), 1e-5f) << strip.bounds.max().x << " " << strip.bounds.max().y;
    // The mesh itself keeps its stored positions.
    EXPECT_EQ(m.meshes[0].bounds.size(), Vector3(100, 100, 0));
}

TEST_F(GltfImportTest, LinearRotationsTurnAlongTheArcBetweenTheirKeys) {
    // glTF space quaternions about y: 0, 170 and 200 degrees (the last as the far quaternion, -q, so the
    // import must take the short way), then a small 10 degree step.
    auto aboutY = [](float degrees) {
        // A quaternion holds the sine and cosine of half the angle, so degrees are multiplied by
        // pi / 360: 170 degrees gives those of 85.
        const float h = degrees * 3.14159265f / 360.0f;
        return std::vector<float>{0, std::sin(h), 0, std::cos(h)};
    };
    std::vector<float> values;
    for (float d : {0.0f, 170.0f, 200.0f, 210.0f}) {
        std::vector<float> v = aboutY(d);
        // q and -q are the same rotation, but blending the numbers from one key to the other as
        // they stand would go the long way round. The sign changes here and back again at the last
        // key, so both spans test it.
        if (d == 200.0f)
            for (float& c : v) c = -c;
        values.insert(values.end(), v.begin(), v.end());
    }
    Builder b;
    b.Triangle();
    b.doc["animations"] = json::array(
        {{{"name", "Turn"},
          {"samplers", {{{"input", b.Floats({0, 1, 1.5f, 2}, "SCALAR")}, {"output", b.Floats(values, "VEC4")}, {"interpolation", "LINEAR"}}}},
          {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "rotation"}}}}}}}});
    ImportedModel m;
    std::vector<std::string> errors;
    ASSERT_TRUE(Import(b.Text(), m, errors)) << Joined(errors);
    ASSERT_EQ(m.clips.size(), 1u);
    // One curve for each of x, y, z and w. They are sampled separately, and the result is
    // normalized because the four values together need not have length 1.
    ASSERT_EQ(m.clips[0].curves.size(), 4u);
    auto sample = [&](float t) {
        float c[4];
        for (int i = 0; i < 4; ++i) c[i] = m.clips[0].curves[static_cast<size_t>(i)].curve.Evaluate(t);
        return Quaternion::Normalize(Quaternion(c[0], c[1], c[2], c[3]));
    };
    // The engine turns the other way about y (mirrored in x): its keys are about -y.
    auto expected = [](float t) {
        const float times[] = {0, 1, 1.5f, 2};
        const float degrees[] = {0, 170, 200, 210};
        // Finds the span that holds t; a time exactly on a key belongs to the span before it, and
        // the last span is the limit. At t = 1.25 the span is 1 to 1.5, u is 0.5 and the angle is
        // 185 degrees.
        size_t k = 0;
        while (k + 2 < 4 && t > times[k + 1]) ++k;
        const float u = (t - times[k]) / (times[k + 1] - times[k]);
        return Quaternion::AngleAxis(-(degrees[k] + u * (degrees[k + 1] - degrees[k])), Vector3::up());
    };
    float worst = 0.0f;
    // 201 samples, 0.01 s apart, take in both ends and all four keys, so the largest error covers
    // the keys as well as the stretches between them.
    for (int i = 0; i <= 200; ++i) {
        const float t = 2.0f * static_cast<float>(i) / 200.0f;
        worst = std::max(worst, Quaternion::Angle(sample(t), expected(t)));
    }
    // Straight segments between the keys are off by several degrees mid-way through the 170 degree turn.
    EXPECT_LT(worst, 0.01f);
    // The authored keys stay keys, at their times (the long span gains keys between them).
    const AnimationCurve& w = m.clips[0].curves[3].curve;
    // There were four keys, so more than four shows that some were put in between. They must not
    // move the ends: the first key stays at 0 s, the last at 2 s, and the clip's length remains 2.
    EXPECT_GT(w.length(), 4);
    EXPECT_FLOAT_EQ(w[0].time, 0.0f);
    EXPECT_FLOAT_EQ(w[w.length() - 1].time, 2.0f);
    EXPECT_FLOAT_EQ(m.clips[0].length, 2.0f);
}
