/*
 * Runs the render pipeline for whole frames without a graphics device and checks what it would
 * hand to a drawing backend. Most tests place cubes in front of a camera, advance the engine with
 * Frames, then read the camera views that the fixture's backend copied, along with the pipeline's
 * frame statistics and isVisible on the renderers. Those views describe the latest frame alone, so
 * expectations have to follow the Frames call they belong to. Skinned meshes and particle systems
 * are checked on the components themselves. Backend, shader globals and time scale are
 * process-wide state, which tests put back where it could affect others.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineTestFixture.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/StaticBatchingUtility.h"

using namespace engine;

namespace {

// Keeps copies of the views it is given.
class RecordingBackend final : public RenderBackend {
public:
    // Not owned: points at the fixture's vector, which has to outlive this backend.
    std::vector<CameraView>* views;
    explicit RecordingBackend(std::vector<CameraView>* v) : views(v) {}
    const char* name() const override { return "recording"; }
    // Emptying the list here means that after Frames(2) it holds the second frame's views, not
    // both.
    void BeginFrame(int32_t, int32_t) override { views->clear(); }
    void DrawCamera(const CameraView& view) override { views->push_back(view); }
    void DrawCanvas(std::span<const CanvasBatch>) override {}
    void EndFrame() override {}
};

// Installs the recording backend around each test. Tests that need the null backend replace it
// themselves with SetBackend(nullptr).
class PipelineTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A square screen gives an aspect ratio of 1, so the view is as wide as it is high when
        // cubes are placed sideways.
        Screen::SetResolution(400, 400);
        RenderPipeline::EnsureInstalled();
        RenderPipeline::SetBackend(std::make_unique<RecordingBackend>(&views));
        opaque = std::make_unique<Material>(ShaderAsset::Find("Unlit/Color"));
        transparent = std::make_unique<Material>(ShaderAsset::Find("Unlit/Transparent"));
    }
    void TearDown() override {
        // The backend sits in static pipeline state and points at views, a member of this fixture.
        // It has to be replaced before the fixture is destroyed, or the pipeline would keep a
        // dangling pointer.
        RenderPipeline::SetBackend(nullptr);
        EngineTest::TearDown();
    }
    // The camera keeps its default transform. The cubes meant to be seen are therefore placed at
    // positive z, and a negative z means behind it.
    Camera* MakeCamera(const char* name = "Camera", float depth = 0) {
        GameObject* go = GameObject::Create(name);
        Camera* c = go->AddComponent<Camera>();
        c->depth(depth);
        return c;
    }
    // Builds the least that can be drawn: a position, a mesh filter with the shared cube
    // primitive, and a renderer with one material.
    MeshRenderer* MakeCube(const Vector3& at, Material* m, const char* name = "Cube") {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(at);
        go->AddComponent<MeshFilter>()->sharedMesh(Primitives::Get(PrimitiveType::Cube));
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial(m);
        return r;
    }
    // Draw lists of the last recorded frame, one entry per drawn camera in drawing order.
    std::vector<CameraView> views;
    std::unique_ptr<Material> opaque, transparent;
};

// The level shaders draw a box where the bend moves it: a box whose straight bounds lie outside the view
// but which the bend brings into it is drawn; a shader that does not bend, or the editor keyword that
// switches the bend off, keeps the straight bounds.
TEST_F(PipelineTest, CurvedShadersAreCulledByTheirBentBounds) {
    MakeCamera();
    ShaderDesc flat;
    flat.curvedWorld = false;
    Material straight(ShaderAsset::Register("Test/Straight", flat));
    // At x 80, z 100 the cube starts outside the view. A shift of -80 brings it to x 0, while the
    // same shift takes "bent out" from x 0 to -80.
    MeshRenderer* bentIn = MakeCube({80, 0, 100}, opaque.get(), "bent in");
    MeshRenderer* notBending = MakeCube({80, 0, 100.5f}, &straight, "not bending");
    MeshRenderer* bentOut = MakeCube({0, 0, 100}, opaque.get(), "bent out");
    MeshRenderer* near = MakeCube({0, 0, 5}, opaque.get(), "near");
    Frames(2);  // isVisible covers the last frame too
    EXPECT_FALSE(bentIn->isVisible());
    EXPECT_TRUE(bentOut->isVisible());

    // x += -0.008 * z^2: 80 units to the left at z 100, a few hundredths at z 5.
    Shader::SetGlobalFloat("_ConstantHCurveStrength", -0.008f);
    Frames(2);
    // Bend is -0.008 * 100 * 100 = -80. "not bending" stays hidden at almost the same place
    // because its shader has curvedWorld off.
    EXPECT_TRUE(bentIn->isVisible());
    EXPECT_FALSE(notBending->isVisible());
    EXPECT_FALSE(bentOut->isVisible());
    EXPECT_TRUE(near->isVisible());

    // A bend section from the viewpoint (z 0) on does the same.
    Shader::SetGlobalFloat("_ConstantHCurveStrength", 0.0f);
    // The constant curve is back at 0, so this section alone has to account for the 80 units. It
    // spans z 0 to 200, which includes the cubes at z 100.
    Shader::SetGlobalFloat("_Curve1Start", 0.0f);
    Shader::SetGlobalFloat("_Curve1Length", 200.0f);
    Shader::SetGlobalFloat("_Curve1Strength", -0.016f);  // -0.016 * 0.5 * 100^2 = -80 at z 100
    Frames(2);
    EXPECT_TRUE(bentIn->isVisible());
    EXPECT_FALSE(bentOut->isVisible());

    // The section's curve values stay set, so the swap back to the straight result comes from the
    // keyword alone.
    Shader::EnableKeyword("EDITOR_EDIT_MODE");
    Frames(2);
    EXPECT_FALSE(bentIn->isVisible());
    EXPECT_TRUE(bentOut->isVisible());
    // The keyword is global to Shader, so leaving it on would switch the bend off for whatever
    // runs later.
    Shader::DisableKeyword("EDITOR_EDIT_MODE");
}

TEST_F(PipelineTest, CamerasDrawInDepthOrderWithTheirHooksAround) {
    std::vector<std::string> order;
    struct Hooks : Behaviour, CameraCallbacks {
        // Set right after AddComponent and before the first frame, since the hooks dereference it
        // without a check.
        std::vector<std::string>* order = nullptr;
        void OnPreCull() override { order->push_back(gameObject()->name() + ":cull"); }
        void OnPreRender() override { order->push_back(gameObject()->name() + ":pre"); }
        void OnPostRender() override { order->push_back(gameObject()->name() + ":post"); }
    };
    // Created before "back" but with the higher depth (5 against -1), so a pipeline that drew in
    // creation order would fail the test.
    Camera* front = MakeCamera("front", 5);
    Camera* back = MakeCamera("back", -1);
    front->gameObject()->AddComponent<Hooks>()->order = &order;
    back->gameObject()->AddComponent<Hooks>()->order = &order;
    ListenerId id = CameraRendering::onPostRender().Add([&](Camera* c) { order.push_back(c->gameObject()->name() + ":event"); });
    Frames(1);
    // The listener captures the local vector by reference, so it must be gone before the test
    // returns.
    CameraRendering::onPostRender().Remove(id);
    // One camera finishes completely, including the global event after its own post hook, before
    // the next one starts culling.
    EXPECT_EQ(order, (std::vector<std::string>{"back:cull", "back:pre", "back:post", "back:event", "front:cull",
                                               "front:pre", "front:post", "front:event"}));
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].camera, back);
    EXPECT_EQ(RenderPipeline::lastFrameStats().cameras, 2);

    // A disabled camera draws nothing.
    front->enabled(false);
    Frames(1);
    EXPECT_EQ(views.size(), 1u);
}

TEST_F(PipelineTest, CullingMaskLayersAndTheViewVolumeDecideWhatIsDrawn) {
    Camera* cam = MakeCamera();
    MeshRenderer* ahead = MakeCube({0, 0, 10}, opaque.get(), "ahead");
    MeshRenderer* behind = MakeCube({0, 0, -10}, opaque.get(), "behind");
    MeshRenderer* onLayer = MakeCube({1, 0, 10}, opaque.get(), "layer8");
    onLayer->gameObject()->layer(8);
    MeshRenderer* off = MakeCube({-1, 0, 10}, opaque.get(), "disabled");
    off->enabled(false);
    Frames(1);
    ASSERT_EQ(views.size(), 1u);
    // The two are "ahead" and "layer8", as the camera's initial mask lets layer 8 through.
    EXPECT_EQ(views[0].opaque.size(), 2u);
    // Only "behind" counts as culled. The disabled renderer is not a candidate, so it appears
    // neither as drawn nor as culled.
    EXPECT_EQ(RenderPipeline::lastFrameStats().renderersCulled, 1);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(off->isVisible());

    // Clears just bit 8 and leaves the other layers as they were, which removes "layer8" from the
    // list.
    cam->cullingMask(cam->cullingMask() & ~LayerMask::Bit(8));
    Frames(1);
    EXPECT_EQ(views[0].opaque.size(), 1u);
    EXPECT_EQ(views[0].opaque[0].renderer, ahead);

    // A culling matrix looking backwards finds the cube behind; the view matrices stay the camera's.
    Matrix4x4 flip = Matrix4x4::Scale({1, 1, -1});
    // The flip is the rightmost factor, so it acts on world points first: the cube at z -10 is
    // tested as if at z 10, and "ahead" at z 10 as if at -10. Layer 8 is still masked out, which
    // leaves exactly one draw.
    cam->cullingMatrix(cam->projectionMatrix() * cam->worldToCameraMatrix() * flip);
    Frames(1);
    ASSERT_EQ(views[0].opaque.size(), 1u);
    EXPECT_EQ(views[0].opaque[0].renderer, behind);
    cam->ResetCullingMatrix();

    // Inverted culling set before drawing reaches the backend for that camera.
    struct Invert : Behaviour, CameraCallbacks {
        // The pre-render hook runs before the view reaches the backend, so the flag is recorded in
        // it. The post-render hook clears it again, because the flag is global and would otherwise
        // carry over to the next camera.
        void OnPreRender() override { GL::invertCulling(true); }
        void OnPostRender() override { GL::invertCulling(false); }
    };
    cam->gameObject()->AddComponent<Invert>();
    Frames(1);
    EXPECT_TRUE(views[0].invertCulling);
    EXPECT_FALSE(GL::invertCulling());
}

TEST_F(PipelineTest, OpaqueFirstThenTransparentBackToFront) {
    MakeCamera();
    MeshRenderer* t1 = MakeCube({0, 0, 5}, transparent.get(), "near");
    MeshRenderer* t2 = MakeCube({0, 0, 20}, transparent.get(), "far");
    MeshRenderer* o = MakeCube({0, 0, 8}, opaque.get(), "solid");
    Material overlay(ShaderAsset::Find("Unlit/Transparent"));
    // By distance alone this cube at z 30 would come first among the transparent ones. The higher
    // queue outranks distance and puts it last.
    overlay.renderQueue(4000);
    MeshRenderer* top = MakeCube({0, 0, 30}, &overlay, "overlay");
    Frames(1);
    ASSERT_EQ(views.size(), 1u);
    ASSERT_EQ(views[0].opaque.size(), 1u);
    EXPECT_EQ(views[0].opaque[0].renderer, o);
    ASSERT_EQ(views[0].transparent.size(), 3u);
    // Within the same queue the farther cube (z 20) precedes the nearer one (z 5), so that
    // blending builds up from back to front.
    EXPECT_EQ(views[0].transparent[0].renderer, t2);
    EXPECT_EQ(views[0].transparent[1].renderer, t1);
    EXPECT_EQ(views[0].transparent[2].renderer, top);
}

TEST_F(PipelineTest, MaterialSlotsDrawTheirSubmeshes) {
    MakeCamera();
    Mesh two("two");
    two.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // The slots are declared before SetTriangles fills them. Both triangles share the four
    // vertices and take three indices each, so the second submesh begins at index 3.
    two.subMeshCount(2);
    two.SetTriangles({0, 1, 2}, 0);
    two.SetTriangles({0, 2, 3}, 1);
    GameObject* go = GameObject::Create("two");
    go->transform()->position({0, 0, 5});
    go->AddComponent<MeshFilter>()->sharedMesh(&two);
    auto* r = go->AddComponent<MeshRenderer>();
    Material second(ShaderAsset::Find("Standard"));
    r->sharedMaterials({opaque.get(), &second});
    Frames(1);
    ASSERT_EQ(views[0].opaque.size(), 2u);
    // Adding the two starts (0 + 3) avoids relying on which of the two materials is drawn first.
    int starts = views[0].opaque[0].indexStart + views[0].opaque[1].indexStart;
    EXPECT_EQ(starts, 3);  // one call starts at 0, the other at the second submesh
}

TEST_F(PipelineTest, StaticBatchingMergesNeighbouringPiecesIntoOneCall) {
    MakeCamera();
    GameObject* root = GameObject::Create("block");
    std::vector<MeshRenderer*> cubes;
    for (int i = 0; i < 10; ++i) {
        // Lays out two rows of five: i = 7 gives x = 7 % 5 - 2 = 0 and y = 7 / 5 = 1. The integer
        // division is intended.
        MeshRenderer* r = MakeCube({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5), 10}, opaque.get());
        r->transform()->SetParent(root->transform());
        cubes.push_back(r);
    }
    Frames(1);
    EXPECT_EQ(views[0].opaque.size(), 10u);
    // Ten cubes of 12 triangles make 120. Merging has to keep this number while the number of
    // calls falls to one.
    int64_t triangles = RenderPipeline::lastFrameStats().triangles;

    StaticBatchingUtility::Combine(root);
    EXPECT_TRUE(cubes[0]->isPartOfStaticBatch());
    Frames(1);
    ASSERT_EQ(views[0].opaque.size(), 1u);
    EXPECT_EQ(views[0].opaque[0].pieces, 10);
    EXPECT_EQ(RenderPipeline::lastFrameStats().triangles, triangles);
    // Counts the renderers behind the call, not the calls, so it stays at 10.
    EXPECT_EQ(RenderPipeline::lastFrameStats().renderersDrawn, 10);

    // A renderer switched off leaves a gap: the rest draws in two runs.
    cubes[4]->enabled(false);
    Frames(1);
    EXPECT_EQ(views[0].opaque.size(), 2u);
    // Multiplying before dividing keeps the integer arithmetic exact: 120 * 9 / 10 = 108.
    EXPECT_EQ(RenderPipeline::lastFrameStats().triangles, triangles * 9 / 10);
    // Combining again does not take renderers that are already batched.
    size_t meshes = StaticBatchingUtility::combinedMeshes().size();
    StaticBatchingUtility::Combine(root);
    EXPECT_EQ(StaticBatchingUtility::combinedMeshes().size(), meshes);
}

TEST_F(PipelineTest, NullBackendCountsWhatWouldBeDrawn) {
    RenderPipeline::SetBackend(nullptr);
    // Passing nullptr selects the null backend instead of leaving none, which is why backend() can
    // return a reference.
    auto* null = dynamic_cast<NullRenderBackend*>(&RenderPipeline::backend());
    ASSERT_NE(null, nullptr);
    MakeCamera();
    for (int i = 0; i < 3; ++i) MakeCube({static_cast<float>(i), 0, 10}, opaque.get());
    // The counters run on across frames, so the checks below use differences from this copy.
    NullRenderBackend::Totals before = null->totals();
    Frames(2);
    EXPECT_EQ(null->totals().frames - before.frames, 2);
    // Two frames of three cubes, one call per cube. This relies on the null backend being given
    // draw lists, a switch the last test of this file turns off and on again.
    EXPECT_EQ(null->totals().drawCalls - before.drawCalls, 6);
    EXPECT_EQ(null->totals().triangles - before.triangles, 2 * 3 * 12);
}

TEST_F(PipelineTest, CameraIntoARenderTextureUsesTheTexturesSize) {
    Camera* cam = MakeCamera();
    RenderTexture rt(64, 32, 24);
    CameraRendering::targetTexture(cam, &rt);
    Frames(1);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].target, &rt);
    // The test never calls Create itself; drawing into the texture has to do so.
    EXPECT_TRUE(rt.IsCreated());
    // The rectangle follows the 64 x 32 target and not the 400 x 400 screen.
    EXPECT_EQ(views[0].pixelRect, Rect(0, 0, 64, 32));
    // Detached before the test ends because rt is a local that the camera would otherwise still
    // point to.
    CameraRendering::targetTexture(cam, nullptr);
    Frames(1);
    EXPECT_EQ(views[0].target, nullptr);
}

TEST_F(PipelineTest, SkinnedMeshBakesBlendShapesAndBones) {
    Mesh mesh("skin");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.SetTriangles({0, 1, 2}, 0);
    mesh.AddBlendShapeFrame("up", 100.0f, std::vector<Vector3>(3, Vector3(0, 2, 0)), {}, {});
    std::vector<BoneWeight> w(3);
    // Full weight on the first influence, whose bone index keeps its default, so each vertex
    // follows the single bone rigidly.
    for (auto& bw : w) bw.weight0 = 1.0f;
    mesh.boneWeights(w);
    mesh.bindposes({Matrix4x4::identity()});
    GameObject* go = GameObject::Create("char");
    GameObject* bone = GameObject::Create("bone");
    bone->transform()->SetParent(go->transform());
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh(&mesh);
    // A mesh alone can be drawn as it is. Assigning bones is what makes a bake necessary.
    EXPECT_FALSE(smr->NeedsBake());
    smr->bones({bone->transform()});
    EXPECT_TRUE(smr->NeedsBake());

    Mesh baked;
    // Weights use the scale of the shape's frame, which was added at 100: 50 applies half of the
    // (0, 2, 0) offset, that is (0, 1, 0).
    smr->SetBlendShapeWeight(0, 50.0f);
    EXPECT_EQ(smr->GetBlendShapeWeight(0), 50.0f);
    bone->transform()->localPosition({3, 0, 0});
    smr->BakeMesh(&baked);
    ASSERT_EQ(baked.vertexCount(), 3);
    // Vertex 1 starts at (0, 1, 0), the shape lifts it to (0, 2, 0), then the bone moves it to (3,
    // 2, 0).
    EXPECT_EQ(baked.vertices()[1], Vector3(3, 2, 0));  // +1 up from the shape at half weight, +3 from the bone
    EXPECT_EQ(baked.GetTriangles(0), mesh.GetTriangles(0));

    // Bounds of a skinned renderer are in its root bone's space.
    smr->rootBone(bone->transform());
    smr->localBounds(Bounds(Vector3::zero(), Vector3(4, 4, 4)));
    // The local bounds are centred on zero, so the world centre is the bone's position.
    EXPECT_EQ(smr->bounds().center, Vector3(3, 0, 0));
}

TEST_F(PipelineTest, ParticleSystemKeepsTimeAndStandsInForPlayback) {
    GameObject* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();  // plays on awake
    EXPECT_TRUE(ps->isPlaying());
    // The system is already playing, so it is stopped and emptied before its settings change;
    // otherwise time and particles from the awake playback would mix into the checks.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main().duration = 2.0f;
    ps->main().loop = false;
    ps->main().startLifetime = 0.5f;
    ps->emission().rateOverTime = 10.0f;

    ps->Play();
    Frames(5);  // 0.5 s
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0.5f, 1e-4f);
    EXPECT_GT(ps->particleCount(), 0);
    // One frame is 0.1 s, so 5 + 21 frames reach 2.6 s, just beyond the 2 s duration plus 0.5 s
    // lifetime.
    Frames(21);  // past the 2 s duration and the last particle's life (2.5 s)
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());

    // By hand: Simulate leaves it paused at that time; a child follows with withChildren.
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    auto* cps = child->AddComponent<ParticleSystem>();
    // The system had already played to its end, yet the time is exactly 1.0 afterwards: the
    // simulation starts over instead of adding to the old time.
    ps->Simulate(1.0f, true, true);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_NEAR(ps->time(), 1.0f, 1e-4f);
    EXPECT_TRUE(cps->isPaused());
    Frames(3);
    EXPECT_NEAR(ps->time(), 1.0f, 1e-4f);
    // Play after a pause continues from 1.0, so one more frame gives 1.1 and not 0.1.
    ps->Play();
    Frames(1);
    EXPECT_NEAR(ps->time(), 1.1f, 1e-4f);

    ps->main().useUnscaledTime = true;
    // With scaled time stopped, the step from 1.1 to 1.2 can only come from unscaled time.
    Time::timeScale(0.0f);
    Frames(1);
    EXPECT_NEAR(ps->time(), 1.2f, 1e-4f);
    // The scale is global and has to be back at 1 for code that runs afterwards.
    Time::timeScale(1.0f);
}

}  // namespace

namespace {

TEST_F(PipelineTest, SpriteRendererDrawsItsSpriteAsATintedQuad) {
    MakeCamera();
    Texture2D tex(64, 32, "sheet");
    // The rectangle is the right half of the sheet, so u starts at 32 / 64 = 0.5. At 16 pixels per
    // unit its 32 x 32 pixels make a quad of 2 x 2 units.
    std::shared_ptr<Sprite> sprite = Sprite::Create(&tex, Rect(32, 0, 32, 32), {0.0f, 0.5f}, 16.0f);
    GameObject* go = GameObject::Create("sprite");
    go->transform()->position({0, 0, 5});
    auto* sr = go->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sharedMaterial()->shader(), ShaderAsset::Find("Sprites/Default"));
    Frames(1);
    EXPECT_TRUE(views[0].transparent.empty());  // no sprite, nothing to draw
    sr->sprite(sprite.get());
    sr->color(Color(1, 0, 0, 0.5f));
    EXPECT_EQ(sr->size(), Vector2(2, 2));
    Bounds b = sr->bounds();
    EXPECT_EQ(b.min(), Vector3(0, -1, 5));  // pivot at the left edge's middle
    EXPECT_EQ(b.max(), Vector3(2, 1, 5));
    Frames(1);
    ASSERT_EQ(views[0].transparent.size(), 1u);
    const DrawCall& c = views[0].transparent[0];
    // The sheet reaches the backend through the draw call's override, not through a material set
    // up by the test.
    EXPECT_EQ(c.mainTextureOverride, &tex);
    EXPECT_EQ(c.tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(c.mesh->rawUVs(0)[0], Vector2(0.5f, 0.0f));  // the sprite's rectangle in the sheet
    sr->flipX(true);
    // Flipping mirrors about the pivot, not about the quad's centre: x 0..2 becomes -2..0.
    EXPECT_EQ(sr->bounds().min(), Vector3(-2, -1, 5));
}

}  // namespace

namespace {

// Headless (the switch off), the null backend gets no lists: hooks and events still run in their order,
// nothing is culled, sorted or marked drawn; any other backend still gets its lists.
TEST_F(PipelineTest, NullBackendWithoutViewsOnlyRunsTheCamerasHooks) {
    std::vector<std::string> order;
    struct Hooks : Behaviour, CameraCallbacks {
        std::vector<std::string>* order = nullptr;
        void OnPreCull() override { order->push_back("cull"); }
        void OnPreRender() override { order->push_back("pre"); }
        void OnPostRender() override { order->push_back("post"); }
    };
    Camera* camera = MakeCamera();
    camera->gameObject()->AddComponent<Hooks>()->order = &order;
    ListenerId id = CameraRendering::onPostRender().Add([&](Camera*) { order.push_back("event"); });
    MeshRenderer* cube = MakeCube({0, 0, 10}, opaque.get());

    RenderPipeline::SetBackend(nullptr);
    auto* null = dynamic_cast<NullRenderBackend*>(&RenderPipeline::backend());
    ASSERT_NE(null, nullptr);
    // With the switch off the hooks must still run, since game code may depend on them, while the
    // list building is skipped.
    RenderPipeline::SetNullBackendBuildsViews(false);
    const NullRenderBackend::Totals before = null->totals();
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"cull", "pre", "post", "event", "cull", "pre", "post", "event"}));
    EXPECT_EQ(null->totals().frames - before.frames, 2);
    EXPECT_EQ(null->totals().drawCalls, before.drawCalls);
    EXPECT_EQ(RenderPipeline::lastFrameStats().drawCalls, 0);
    // The cube stands in plain view at z 10. It reports false because no culling pass marked it.
    EXPECT_FALSE(cube->isVisible());

    // A backend that draws gets its lists whatever the switch says.
    RenderPipeline::SetBackend(std::make_unique<RecordingBackend>(&views));
    Frames(1);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].opaque.size(), 1u);
    EXPECT_TRUE(cube->isVisible());

    // Switched back on, the null backend counts what would be drawn again.
    RenderPipeline::SetBackend(nullptr);
    // Fetched again because the recording backend had taken the earlier one's place.
    null = dynamic_cast<NullRenderBackend*>(&RenderPipeline::backend());
    // The switch is static, so turning it on again also restores what
    // NullBackendCountsWhatWouldBeDrawn needs.
    RenderPipeline::SetNullBackendBuildsViews(true);
    Frames(1);
    // Compared without a baseline, so this holds only if the null backend's count is 0 before this
    // frame.
    EXPECT_EQ(null->totals().drawCalls, 1);
    CameraRendering::onPostRender().Remove(id);
}

}  // namespace
