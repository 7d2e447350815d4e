// Render components, meshes and materials as templates author them: serialized fields, built-in meshes
// and the default material by reserved names, ".mat" and ".mesh" assets out of a bundle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/core/EngineTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Instantiate.h"

using namespace engine;
using testing_support::TempBundles;

namespace {

// A unit square in the xy plane, cut along the diagonal from vertex 0 to vertex 2, with one
// submesh per triangle. Positions, uvs and colors differ from vertex to vertex, so a decoder that
// shifts or swaps entries is caught. The tests below rely on these exact values, down to the name
// and the number of vertices.
MeshData TwoTriangles() {
    MeshData d;
    d.name = "Pair";
    d.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    d.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    d.uvs[0] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    d.colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
    // The two weights add up to 1, and boneIndex1 = 1 needs the second of the two bindposes below.
    BoneWeight w;
    w.weight0 = 0.75f;
    w.weight1 = 0.25f;
    w.boneIndex1 = 1;
    d.boneWeights.assign(4, w);
    d.bindposes = {Matrix4x4::identity(), Matrix4x4::Translate({0, -1, 0})};
    d.submeshes = {{{0, 1, 2}, MeshTopology::Triangles, 0}, {{0, 2, 3}, MeshTopology::Triangles, 0}};
    MeshData::BlendShape shape;
    shape.name = "Lift";
    // One frame at weight 100 that lifts vertices 0 and 1 by one unit and leaves the other two
    // alone; its last two lists stay empty.
    shape.frames.push_back({100.0f, {{0, 1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, {}, {}});
    d.blendShapes.push_back(shape);
    // Taken from the vertices, so it has to follow them; the square is flat, which gives a size of
    // (1, 1, 0).
    d.bounds = MeshData::BoundsOf(d.vertices);
    return d;
}

// Adds the engine's registered types and a place for temporary bundle files to the common engine
// fixture.
class AuthoredRenderTest : public tibbo::test::EngineTest {
protected:
    // The base set-up runs first; the types are registered before a test loads prefabs, which name
    // their components by strings such as "Camera".
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineTypes();
    }
    // Runs in the reverse order of SetUp: bundles go while the engine is still up, so none stays
    // open for the next test, which writes its own under the same name.
    void TearDown() override {
        AssetBundle::UnloadAllAssetBundles(true);
        EngineTest::TearDown();
    }
    // Writes the entries (path in the bundle, then content) to a bundle file and loads it. ASSERT
    // can't be used in a function that returns a value, so a failed load is recorded here and null
    // still goes back to the caller.
    AssetBundle* Open(const std::vector<std::pair<std::string, std::string>>& entries) {
        AssetBundle* b = AssetBundle::LoadFromFile(files.write("bundleresources", entries));
        EXPECT_NE(b, nullptr);
        return b;
    }
    // Destroyed with the fixture, hence after TearDown has unloaded the bundles read from it.
    TempBundles files;
};

}  // namespace

// Encodes the sample mesh, decodes it and spot-checks the channels, then feeds the decoder damaged
// variants of the same bytes. A refusal has to be a false return, not a crash or a huge
// allocation.
TEST_F(AuthoredRenderTest, MeshCodecKeepsEveryChannelAndRefusesDamagedFiles) {
    const std::string bytes = EncodeMesh(TwoTriangles());
    MeshData back;
    std::string error;
    ASSERT_TRUE(DecodeMesh(bytes, back, &error)) << error;
    EXPECT_EQ(back.name, "Pair");
    EXPECT_EQ(back.vertices.size(), 4u);
    EXPECT_EQ(back.colors[1], Color32(0, 255, 0, 255));
    EXPECT_EQ(back.uvs[0][1], Vector2(0, 1));
    EXPECT_EQ(back.boneWeights[2], TwoTriangles().boneWeights[2]);
    EXPECT_EQ(back.bindposes[1], Matrix4x4::Translate({0, -1, 0}));
    ASSERT_EQ(back.submeshes.size(), 2u);
    EXPECT_EQ(back.submeshes[1].indices, (std::vector<int32_t>{0, 2, 3}));
    ASSERT_EQ(back.blendShapes.size(), 1u);
    EXPECT_EQ(back.blendShapes[0].frames[0].deltaVertices[1], Vector3(0, 1, 0));
    EXPECT_EQ(back.bounds.size(), Vector3(1, 1, 0));

    // Every truncation, a flipped count and an index beyond the vertices are refused with a reason.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        MeshData d;
        // The prefixes are 0, 7, 14 and so on bytes long, so empty input is among those refused.
        EXPECT_FALSE(DecodeMesh(std::string_view(bytes).substr(0, cut), d, &error)) << cut;
        EXPECT_FALSE(error.empty());
    }
    std::string huge = bytes;
    // The count 4 is stored as 04 00 00 00. Changing its first and last bytes gives 0x7F0000FF,
    // about 2.1 billion and still positive as a signed number, so a check for negative counts
    // alone wouldn't stop it.
    huge[4 + 4 + 4 + 4] = '\xff';  // the vertex count's low byte: far more vertices than bytes
    huge[4 + 4 + 4 + 4 + 3] = '\x7f';
    MeshData d;
    EXPECT_FALSE(DecodeMesh(huge, d, &error));
    MeshData bad = TwoTriangles();
    // Valid indices are 0 to 3, so 4 is the first one out of range. EncodeMesh writes it as it
    // stands; the decoder is what checks it.
    bad.submeshes[0].indices[2] = 4;
    EXPECT_FALSE(DecodeMesh(EncodeMesh(bad), d, &error));
    EXPECT_NE(error.find("beyond the 4 vertices"), std::string::npos) << error;
    // One byte too many is refused as well: the input must end exactly where the mesh does.
    EXPECT_FALSE(DecodeMesh(bytes + "x", d, &error));
}

// Follows authored values through three stages: the prefab is loaded without warnings, the
// material it refers to is checked as an asset, and an instance is checked field by field. Values
// were picked to be recognisable, so a field that was skipped is likely to show.
TEST_F(AuthoredRenderTest, TemplatesSetEveryRenderComponentsFields) {
    const std::string png = Texture2D::EncodePNG(4, 2, std::vector<Color32>(8, Color32(255, 255, 255, 255)));
    // Both ways of writing a value are covered: _Color is a hex string and _Tint an object,
    // _MainTex is an object with a scale and _Detail a bare path. Assets are named by their path
    // in the bundle, built-in ones by the "builtin:" prefix, and bones by a path from the prefab's
    // root, not from the object that holds the renderer.
    AssetBundle* bundle = Open({
        {"Materials/Red.mat", R"({"shader": "Unlit/Color", "renderQueue": 2100, "keywords": ["_GLOW"],
            "colors": {"_Color": "#ff0000", "_Tint": {"r": 0, "g": 0.5, "b": 1}},
            "floats": {"_Glossiness": 0.25}, "vectors": {"_Wind": {"x": 1, "y": 2, "z": 3, "w": 4}},
            "textures": {"_MainTex": {"texture": "Sprites/Dot.png", "scale": {"x": 2, "y": 3}}, "_Detail": "Sprites/Dot.png"}})"},
        {"Meshes/Pair.mesh", EncodeMesh(TwoTriangles())},
        {"Sprites/Dot.png", png},
        {"Prefabs/Showcase.prefab", R"({
          "components": [
            {"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 300,
              "clearFlags": "SolidColor", "backgroundColor": {"r": 0, "g": 0, "b": 1, "a": 1}, "depth": 3,
              "cullingMask": 5, "orthographic": false, "rect": {"x": 0, "y": 0, "width": 0.5, "height": 1}}},
            {"type": "Light", "fields": {"type": "Point", "color": {"r": 1, "g": 0.5, "b": 0, "a": 1},
              "intensity": 2, "range": 7, "shadows": "Soft", "cullingMask": 3}}
          ],
          "children": [
            {"name": "Cube", "components": [
              {"type": "MeshFilter", "fields": {"sharedMesh": "builtin:Cube"}},
              {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Materials/Red.mat", "builtin:Default-Material"],
                 "shadowCastingMode": "ShadowsOnly", "receiveShadows": false, "sortingOrder": 7,
                 "sortingLayerName": "Front", "enabled": false}}]},
            {"name": "Rig", "children": [{"name": "A", "children": [{"name": "B"}]}]},
            {"name": "Body", "components": [
              {"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": "Meshes/Pair.mesh",
                 "sharedMaterials": ["Materials/Red.mat"], "bones": ["Rig/A", "Rig/A/B"], "rootBone": "Rig",
                 "quality": "Bone2", "updateWhenOffscreen": true,
                 "bounds": {"center": {"x": 0, "y": 1, "z": 0}, "size": {"x": 2, "y": 2, "z": 2}},
                 "blendShapeWeights": [40]}}]},
            {"name": "Sprite", "components": [
              {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Dot.png", "color": {"r": 1, "g": 0, "b": 0, "a": 1},
                 "flipX": true, "drawMode": "Sliced", "size": {"x": 3, "y": 1}, "sortingOrder": -2}}]},
            {"name": "Sparks", "components": [
              {"type": "ParticleSystem", "fields": {"main": {"duration": 2, "loop": false, "startLifetime": 0.5,
                 "maxParticles": 20, "playOnAwake": false, "simulationSpace": "World"},
                 "emission": {"rateOverTime": 30}}},
              {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": ["Materials/Red.mat"]}}]}
          ]})"},
    });
    ASSERT_NE(bundle, nullptr);
    auto* prototype = bundle->LoadAsset<GameObject>("Prefabs/Showcase.prefab");
    ASSERT_NE(prototype, nullptr);
    // Unknown material keys and references that can't be found are logged as warnings, as the next
    // test shows, so a count of zero means that the names above were understood.
    EXPECT_EQ(log.count(LogType::Warning), 0) << (log.entries().empty() ? "" : log.entries()[0].text);

    // The material asset: shader, queue, keywords, colours, floats, vectors and textures by name.
    auto* red = bundle->LoadAsset<Material>("Materials/Red.mat");
    ASSERT_NE(red, nullptr);
    // The name is the file name without its folder and extension.
    EXPECT_EQ(red->name(), "Red");
    EXPECT_EQ(red->shader(), ShaderAsset::Find("Unlit/Color"));
    EXPECT_EQ(red->renderQueue(), 2100);
    EXPECT_TRUE(red->IsKeywordEnabled("_GLOW"));
    // color() reads the "_Color" property.
    EXPECT_EQ(red->color(), Color::red());
    EXPECT_EQ(red->GetColor("_Tint"), Color(0, 0.5f, 1, 1));  // alpha left out: 1
    EXPECT_EQ(red->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(red->GetVector("_Wind"), Vector4(1, 2, 3, 4));
    // Compares pointers: asking for the same path again returns the object the material already
    // holds.
    EXPECT_EQ(red->mainTexture(), bundle->LoadAsset<Texture2D>("Sprites/Dot.png"));
    EXPECT_EQ(red->mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(red->GetTexture("_Detail"), red->mainTexture());

    // An instance: every field carried over, references into the copy, assets shared.
    GameObject* copy = Instantiate(prototype);
    auto* camera = copy->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView(), 40.0f);
    EXPECT_EQ(camera->farClipPlane(), 300.0f);
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor(), Color::blue());
    EXPECT_EQ(camera->depth(), 3.0f);
    // 5 is binary 101, so bits 0 and 2 are set.
    EXPECT_EQ(camera->cullingMask(), 5);
    EXPECT_EQ(camera->rect().width, 0.5f);
    auto* light = copy->GetComponent<Light>();
    // This is the "type" inside "fields"; the one beside "fields" names the component.
    EXPECT_EQ(light->type(), LightType::Point);
    EXPECT_EQ(light->intensity(), 2.0f);
    EXPECT_EQ(light->range(), 7.0f);
    EXPECT_EQ(light->shadows(), LightShadows::Soft);
    EXPECT_EQ(light->cullingMask(), 3);

    auto* cube = copy->transform()->Find("Cube")->gameObject();
    // The built-in name leads to the shared primitive mesh itself, not to a copy.
    EXPECT_EQ(cube->GetComponent<MeshFilter>()->sharedMesh(), Primitives::Get(PrimitiveType::Cube));
    auto* mr = cube->GetComponent<MeshRenderer>();
    // Slot order is kept, and red is the very asset loaded above: instantiating doesn't clone
    // materials.
    EXPECT_EQ(mr->sharedMaterials(), (std::vector<Material*>{red, Primitives::DefaultMaterial()}));
    EXPECT_EQ(mr->shadowCastingMode(), ShadowCastingMode::ShadowsOnly);
    EXPECT_FALSE(mr->receiveShadows());
    EXPECT_EQ(mr->sortingOrder(), 7);
    EXPECT_EQ(mr->sortingLayerName(), "Front");
    EXPECT_FALSE(mr->enabled());

    auto* smr = copy->transform()->Find("Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(smr, nullptr);
    EXPECT_EQ(smr->sharedMesh(), bundle->LoadAsset<Mesh>("Meshes/Pair.mesh"));
    EXPECT_EQ(smr->sharedMesh()->blendShapeCount(), 1);
    // The bones must be the copy's own transforms. If they still pointed into the prototype,
    // moving the copy's rig would leave its skin behind. There are two of them, matching the
    // mesh's two bindposes.
    EXPECT_EQ(smr->bones(), (std::vector<Transform*>{copy->transform()->Find("Rig/A"), copy->transform()->Find("Rig/A/B")}));
    EXPECT_EQ(smr->rootBone(), copy->transform()->Find("Rig"));
    EXPECT_EQ(smr->quality(), SkinQuality::Bone2);
    EXPECT_TRUE(smr->updateWhenOffscreen());
    EXPECT_EQ(smr->localBounds().center, Vector3(0, 1, 0));
    EXPECT_EQ(smr->localBounds().size(), Vector3(2, 2, 2));
    // Index 0 is "Lift", the mesh's only blend shape.
    EXPECT_EQ(smr->GetBlendShapeWeight(0), 40.0f);

    auto* sprite = copy->transform()->Find("Sprite")->GetComponent<SpriteRenderer>();
    // The field names a .png, yet it holds a sprite: one is made around the texture, and the
    // texture stays the shared asset.
    ASSERT_NE(sprite->sprite(), nullptr);
    EXPECT_EQ(sprite->sprite()->texture(), bundle->LoadAsset<Texture2D>("Sprites/Dot.png"));
    EXPECT_TRUE(sprite->flipX());
    EXPECT_EQ(sprite->drawMode(), SpriteDrawMode::Sliced);
    EXPECT_EQ(sprite->size(), Vector2(3, 1));
    EXPECT_EQ(sprite->sortingOrder(), -2);
    EXPECT_EQ(sprite->color(), Color::red());

    auto* sparks = copy->transform()->Find("Sparks")->GetComponent<ParticleSystem>();
    // "main" and "emission" are nested objects in the prefab, and each fills the module of the
    // same name.
    EXPECT_EQ(sparks->main().duration, 2.0f);
    EXPECT_FALSE(sparks->main().loop);
    EXPECT_EQ(sparks->main().maxParticles, 20);
    EXPECT_EQ(sparks->main().simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(sparks->emission().rateOverTime, 30.0f);
    EXPECT_FALSE(sparks->isPlaying());  // playOnAwake false
    // The renderer is a component of its own on the same object, so its material is authored apart
    // from the particle settings.
    EXPECT_EQ(copy->transform()->Find("Sparks")->GetComponent<ParticleSystemRenderer>()->sharedMaterial(), red);
}

// Bad references and bad material entries don't stop a load: what can be used is kept, the rest
// gets a fallback, and a warning says where the trouble is.
TEST_F(AuthoredRenderTest, MissingAssetsWarnAndDrawWithTheDefaultMaterial) {
    // The material has three separate mistakes, an unknown shader, an unknown key and a malformed
    // colour, and each must be reported without hiding the others.
    AssetBundle* bundle = Open({
        {"Materials/Odd.mat", R"({"shader": "NoSuchShader", "colour": 1, "colors": {"_Color": "#12"}})"},
        {"Prefabs/Broken.prefab", R"({"components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": "builtin:Cone"}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": ["Materials/Missing.mat", null, "Materials/Odd.mat"]}}]})"},
    });
    auto* prototype = bundle->LoadAsset<GameObject>("Prefabs/Broken.prefab");
    ASSERT_NE(prototype, nullptr);
    // The fragments are the asset that holds the reference, the field and the name that failed,
    // which is enough to find the entry to correct.
    EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Broken.prefab", "sharedMesh", "'builtin:Cone' not found"}));
    // For a list, the warning also gives the index of the element.
    EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Broken.prefab", "sharedMaterials[0]", "'Materials/Missing.mat' not found"}));
    // A mesh that isn't found leaves the field null, unlike a material, which has a default to
    // fall back on.
    EXPECT_EQ(prototype->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    auto* odd = bundle->LoadAsset<Material>("Materials/Odd.mat");
    // The list keeps its three slots: the missing path and the explicit null both become the
    // default material, so the third entry isn't moved to another submesh. The odd material stays
    // in place because it did load.
    EXPECT_EQ(prototype->GetComponent<MeshRenderer>()->sharedMaterials(),
              (std::vector<Material*>{Primitives::DefaultMaterial(), Primitives::DefaultMaterial(), odd}));
    // The odd material loads with the error shader and tells what it left out.
    EXPECT_EQ(odd->shader(), ShaderAsset::ErrorShader());
    // These warnings carry the material's own path, not that of the prefab that refers to it.
    EXPECT_TRUE(log.has(LogType::Warning, {"Materials/Odd.mat", "shader 'NoSuchShader' not found"}));
    EXPECT_TRUE(log.has(LogType::Warning, {"Materials/Odd.mat", "colour"}));
    EXPECT_TRUE(log.has(LogType::Warning, {"Materials/Odd.mat", "_Color", "'#12' is not a colour"}));
}
