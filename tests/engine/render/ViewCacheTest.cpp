// BuildView keeps renderers' bounds, their bent form and each camera's order of its lists from one view
// to the next. What it keeps must never show: whatever moves, bends or re-sorts, its lists are the lists
// built from nothing (BuildViewUncached).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineTestFixture.h"
#include "engine/core/Screen.h"
#include "engine/math/Vector4.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderAsset.h"

using namespace engine;

namespace {

// Every test gets one camera at the origin and two materials of each kind. The renderers receive
// raw pointers to materials that the fixture owns.
class ViewCacheTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A square target makes the horizontal field of view equal to the vertical one, so the
        // half width worked out for the cases below holds along x.
        Screen::SetResolution(400, 400);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();  // at the origin, looking along +z
        for (auto& m : opaque) m = std::make_unique<Material>(ShaderAsset::Find("Unlit/Color"));
        for (auto& m : glass) m = std::make_unique<Material>(ShaderAsset::Find("Unlit/Transparent"));
    }
    void TearDown() override {
        // The bend is driven by global shader values that outlive a test. Left set, they would
        // shift the bounds in whatever test runs next.
        Shader::ResetGlobals();
        EngineTest::TearDown();
    }
    MeshRenderer* MakeCube(const Vector3& at, Material* m, const char* name = "Cube") {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(at);
        go->AddComponent<MeshFilter>()->sharedMesh(Primitives::Get(PrimitiveType::Cube));
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial(m);
        return r;
    }
    // The renderers of one list of a fresh BuildView, in order.
    std::vector<const Renderer*> Drawn(bool transparentList = false) {
        // Builds the view anew on each call. Calling Drawn twice with no change in between
        // therefore exercises the path where everything kept is still valid.
        RenderPipeline::BuildView(*camera, view);
        std::vector<const Renderer*> out;
        for (const DrawCall& c : transparentList ? view.transparent : view.opaque) out.push_back(c.renderer);
        return out;
    }
    // Searches the opaque list only, so it is meant for renderers with an opaque material.
    bool IsDrawn(const Renderer* r) {
        for (const Renderer* d : Drawn())
            if (d == r) return true;
        return false;
    }

    Camera* camera = nullptr;
    CameraView view;
    std::unique_ptr<Material> opaque[2], glass[2];
};

// A renderer culled or drawn by bounds the view kept must be culled or drawn where it is now, whatever
// changed them: its own move, turn or scale, its parent's move, its local bounds, its mesh's bounds.
TEST_F(ViewCacheTest, KeptBoundsFollowWhatMovesTheRenderer) {
    // One case is a starting pose, a single change, and whether the cube is drawn on either side
    // of it. In "scaled into view", for example, the unit cube at x 8 spans 7.5 to 8.5 and lies
    // outside the view; at scale 8 it spans 4 to 12 and reaches inside 5.77.
    struct Case {
        const char* what;
        std::function<void(MeshRenderer&, Transform& parent)> before;  // the pose the first view sees
        bool drawnBefore;
        std::function<void(MeshRenderer&, Transform& parent)> change;
        bool drawnAfter;
    };
    // Makes a function that sets the local position, usable both as starting pose and as change.
    // The point is captured by value because the returned function outlives this call.
    auto at = [](Vector3 p) { return [p](MeshRenderer& r, Transform&) { r.transform()->localPosition(p); }; };
    // Half the view is tan(30 degrees) x 10 = 5.77 units wide at z 10.
    const std::vector<Case> cases = {
        {"moved out", at({0, 0, 10}), true, at({100, 0, 10}), false},
        {"moved in", at({100, 0, 10}), false, at({0, 0, 10}), true},
        {"parent moved out", at({0, 0, 10}), true, [](MeshRenderer&, Transform& p) { p.position({100, 0, 0}); }, false},
        {"scaled into view", at({8, 0, 10}), false,
         [](MeshRenderer& r, Transform&) { r.transform()->localScale({8, 1, 1}); }, true},
        {"turned out of view",
         [](MeshRenderer& r, Transform&) {
             // At length 20 the cube spans x 4 to 24, so its near end is in view. Turned by 90
             // degrees it spans only 13.5 to 14.5 in x and 0 to 20 in z; even at z 20 the half
             // width is just 11.5, so it is out, though its position never changed.
             r.transform()->localPosition({14, 0, 10});
             r.transform()->localScale({20, 1, 1});
         },
         true, [](MeshRenderer& r, Transform&) { r.transform()->localEulerAngles({0, 90, 0}); }, false},
        {"local bounds set elsewhere", at({0, 0, 10}), true,
         [](MeshRenderer& r, Transform&) { r.localBounds(Bounds({100, 0, 0}, {1, 1, 1})); }, false},
        {"local bounds reset",
         [](MeshRenderer& r, Transform&) {
             r.transform()->localPosition({0, 0, 10});
             // The transform stays in view and only the bounds lie 100 units away, so the cube is
             // culled by its bounds alone until the reset returns them to the mesh's.
             r.localBounds(Bounds({100, 0, 0}, {1, 1, 1}));
         },
         false, [](MeshRenderer& r, Transform&) { r.ResetLocalBounds(); }, true},
        {"mesh bounds moved",
         [](MeshRenderer& r, Transform&) {
             r.transform()->localPosition({0, 0, 10});
             // The change below writes to the mesh itself. A copy keeps the shared primitive cube,
             // which the other cases draw, as it was.
             r.GetComponent<MeshFilter>()->sharedMesh(Instantiate(Primitives::Get(PrimitiveType::Cube)));
         },
         true, [](MeshRenderer& r, Transform&) { r.GetComponent<MeshFilter>()->sharedMesh()->bounds(Bounds({100, 0, 0}, {1, 1, 1})); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform* parent = GameObject::Create("Parent")->transform();
        MeshRenderer* r = MakeCube({0, 0, 0}, opaque[0].get());
        r->transform()->SetParent(parent, false);
        c.before(*r, *parent);
        // This look before the change is what fills the kept bounds. Without it the change would
        // meet a first build and a stale value could not be noticed.
        EXPECT_EQ(IsDrawn(r), c.drawnBefore);
        EXPECT_EQ(IsDrawn(r), c.drawnBefore) << "a second view from what was kept";
        c.change(*r, *parent);
        EXPECT_EQ(IsDrawn(r), c.drawnAfter);
        EXPECT_EQ(IsDrawn(r), c.drawnAfter) << "a second view from what was kept";
        // Takes the child cube along with the parent, and at once, so that the next case starts
        // with no cube from this one.
        Object::DestroyImmediate(parent->gameObject());
    }
}

// The order a camera's lists kept from the last view gives way when one call's key changes.
TEST_F(ViewCacheTest, AChangedSortKeyReSorts) {
    MeshRenderer* a = MakeCube({-1, 0, 10}, opaque[0].get(), "a");
    MeshRenderer* b = MakeCube({1, 0, 12}, opaque[1].get(), "b");
    MeshRenderer* near = MakeCube({-1, 0, 8}, glass[0].get(), "near");
    MeshRenderer* far = MakeCube({1, 0, 14}, glass[0].get(), "far");
    using List = std::vector<const Renderer*>;
    // Opaque calls with different materials are ordered by material instance id. The test reads
    // the ids instead of assuming that the first material made has the lower one.
    const bool aFirst = opaque[0]->GetInstanceID() < opaque[1]->GetInstanceID();
    const List byMaterial = aFirst ? List{a, b} : List{b, a};
    const List swapped = aFirst ? List{b, a} : List{a, b};
    ASSERT_EQ(Drawn(), byMaterial);
    ASSERT_EQ(Drawn(true), (List{far, near})) << "back to front";
    ASSERT_EQ(Drawn(true), (List{far, near}));

    // Opaque: by material first.
    a->sharedMaterial(opaque[1].get());
    b->sharedMaterial(opaque[0].get());
    EXPECT_EQ(Drawn(), swapped);
    // Opaque, one material: front to back.
    a->sharedMaterial(opaque[0].get());
    b->sharedMaterial(opaque[0].get());
    EXPECT_EQ(Drawn(), (List{a, b}));
    // Takes a from distance 10 to 16, past b at 12.
    a->transform()->position({-1, 0, 16});
    EXPECT_EQ(Drawn(), (List{b, a}));

    // Transparent: the one moved behind the other draws first.
    near->transform()->position({-1, 0, 20});
    EXPECT_EQ(Drawn(true), (List{near, far}));
    // A sorting order puts a call after every lower one, whatever its distance.
    near->sortingOrder(1);
    EXPECT_EQ(Drawn(true), (List{far, near}));
    // A camera turned round sees the distances the other way.
    near->sortingOrder(0);
    near->transform()->position({-1, 0, 8});
    EXPECT_EQ(Drawn(true), (List{far, near}));
    // Seen from z 30 looking back, near at z 8 is 22 away and far at z 14 is 16 away, so near
    // becomes the one drawn first. No renderer moved, so the distances must be taken afresh from
    // the camera.
    camera->transform()->position({0, 0, 30});
    camera->transform()->eulerAngles({0, 180, 0});
    EXPECT_EQ(Drawn(true), (List{near, far}));
}

// Over frames of random changes (moves, turns, materials, sorting orders, the bend and its view point,
// renderers switched off and on) and two cameras, the kept view is the view built from nothing.
TEST_F(ViewCacheTest, KeptViewsMatchViewsBuiltFromNothing) {
    // A second camera looks across the scene from the side. Building the two views in turn shows
    // that the order kept for one camera does not leak into the other's.
    Camera* side = GameObject::Create("Side")->AddComponent<Camera>();
    side->transform()->position({30, 5, 20});
    side->transform()->eulerAngles({10, -90, 0});
    Transform* group = GameObject::Create("Group")->transform();
    std::vector<MeshRenderer*> renderers;
    // A fixed seed makes every run take the same steps, so a failing frame can be reproduced.
    uint32_t seed = 7u;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly, and dividing by 2 to the 24th
        // gives a fraction from 0 to just under 1. The multiplication above may wrap, which is
        // well defined for unsigned values.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    Material* materials[4] = {opaque[0].get(), opaque[1].get(), glass[0].get(), glass[1].get()};
    for (int i = 0; i < 60; ++i) {
        // Values inside braces are evaluated from left to right, so the three coordinates take the
        // random numbers in a fixed order whatever the compiler.
        MeshRenderer* r = MakeCube({next(-15, 15), next(-3, 3), next(2, 60)}, materials[i % 4]);
        // Hangs 20 of the 60 cubes under the group, keeping their world positions. One move of the
        // group then has to invalidate the bounds of all of them.
        if (i % 3 == 0) r->transform()->SetParent(group, true);
        renderers.push_back(r);
    }
    CameraView kept, fresh;
    // Builds one camera's view both ways and compares call by call. A failed ASSERT leaves only
    // this lambda, which is why the frame loop checks HasFatalFailure itself.
    auto same = [&](Camera& cam, const char* label) {
        SCOPED_TRACE(label);
        RenderPipeline::BuildView(cam, kept);
        RenderPipeline::BuildViewUncached(cam, fresh);
        for (bool transparentList : {false, true}) {
            const auto& a = transparentList ? kept.transparent : kept.opaque;
            const auto& b = transparentList ? fresh.transparent : fresh.opaque;
            // Must stop here on a mismatch, because the loop below indexes both lists by the size
            // of the first.
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].renderer, b[i].renderer) << "call " << i;
                EXPECT_EQ(a[i].material, b[i].material);
                // Compared exactly, without a tolerance: a kept value has to equal the freshly
                // computed one, not just come close.
                EXPECT_EQ(a[i].distance, b[i].distance);
                EXPECT_EQ(a[i].sortingOrder, b[i].sortingOrder);
                for (int k = 0; k < 16; ++k) EXPECT_EQ(a[i].localToWorld.m[k], b[i].localToWorld.m[k]);
            }
        }
    };
    int drawnSomewhere = 0, culledSomewhere = 0;
    for (int frame = 0; frame < 120; ++frame) {
        for (int k = 0; k < 6; ++k) {
            // The upper limit stays below 60 because the result can round up to the limit itself;
            // the cast then still gives at most index 59. The other picks cast to an integer
            // follow the same pattern.
            MeshRenderer* r = renderers[static_cast<size_t>(next(0, 59.99f))];
            switch (static_cast<int>(next(0, 7.99f))) {
                case 0: r->transform()->position({next(-40, 40), next(-3, 3), next(-10, 80)}); break;
                case 1: r->transform()->Rotate(0, next(0, 90), 0); break;
                case 2: r->transform()->localScale({next(0.5f, 6), 1, next(0.5f, 3)}); break;
                case 3: r->sharedMaterial(materials[static_cast<int>(next(0, 3.99f))]); break;
                case 4: r->sortingOrder(static_cast<int32_t>(next(0, 2.99f))); break;
                case 5: r->enabled(!r->enabled()); break;
                case 6: group->position({next(-5, 5), 0, next(-5, 5)}); break;
                default: Shader::SetGlobalFloat("_ConstantHCurveStrength", next(-0.01f, 0.01f)); break;
            }
        }
        // The view point and one curve strength change on their own schedule and not with every
        // frame, so bent bounds are tested both when they can be reused and when the bend has
        // changed under renderers that did not move.
        if (frame % 4 == 0) Shader::SetGlobalVector("_ViewPoint", Vector4(0, 0, next(0, 30), 1));
        if (frame % 10 == 0) Shader::SetGlobalFloat("_VCurve1Strength", next(-5, 5));
        if (frame % 10 == 5) camera->transform()->Rotate(0, next(-10, 10), 0);
        same(*camera, "main");
        same(*side, "side");
        // At this point kept holds the side camera's view, the last one built.
        drawnSomewhere += static_cast<int>(kept.opaque.size() + kept.transparent.size());
        culledSomewhere += 60 - static_cast<int>(kept.opaque.size() + kept.transparent.size());
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(drawnSomewhere, 0);
    EXPECT_GT(culledSomewhere, 0) << "nothing was culled: the culling went untested";
}

// The bend worked out once per view bends bounds as the bend itself does.
TEST(FrameBendTest, BendsBoundsAsTheBendDoes) {
    // Mixes strengths of both signs on each axis, so that the curves work against each other and a
    // dropped or swapped term changes the result.
    CurvedWorld::Values curves;
    curves.active = true;
    curves.viewZ = 12.0f;
    curves.constH = -0.002f;
    curves.constV = 0.0005f;
    curves.hStart[0] = 20.0f, curves.hLength[0] = 80.0f, curves.hStrength[0] = 0.003f;
    curves.hStart[1] = -10.0f, curves.hLength[1] = 30.0f, curves.hStrength[1] = -0.01f;
    curves.vStart[0] = 5.0f, curves.vLength[0] = 50.0f, curves.vStrength[0] = 3.0f;
    curves.vStart[1] = 60.0f, curves.vLength[1] = 20.0f, curves.vStrength[1] = -2.0f;
    // Leaves only the two vertical curves, which covers a bend where the sideways part and both
    // constants are zero.
    CurvedWorld::Values hillsOnly = curves;
    hillsOnly.constH = hillsOnly.constV = hillsOnly.hStrength[0] = hillsOnly.hStrength[1] = 0.0f;
    // Keeps all strengths and clears only the flag, so a FrameBend that overlooked the flag would
    // give different bounds from Values::Bend.
    CurvedWorld::Values off = curves;
    off.active = false;
    for (const CurvedWorld::Values& v : {curves, hillsOnly, off, CurvedWorld::Values{}}) {
        // Built once per set of values and then used for every box, while Values::Bend is called
        // on the plain values each time.
        const CurvedWorld::FrameBend once(v);
        // Sweeps 49 depths from well behind the view point at 12 to far beyond it. The half depths
        // below run from a flat box to one 80 units deep, which can reach across several curve
        // starts at once.
        for (float z = -40.0f; z < 140.0f; z += 3.7f)
            for (float ez : {0.0f, 0.5f, 6.0f, 40.0f}) {
                const Bounds b({1.5f, -0.5f, z}, {2.0f, 1.0f, ez});
                const Bounds want = v.Bend(b), got = once.Bend(b);
                // Exact equality again: both ways must give the same floats, or culling would
                // depend on which one was used.
                EXPECT_EQ(got.center.x, want.center.x) << z << " " << ez;
                EXPECT_EQ(got.center.y, want.center.y) << z << " " << ez;
                EXPECT_EQ(got.extents.x, want.extents.x) << z << " " << ez;
                EXPECT_EQ(got.extents.y, want.extents.y) << z << " " << ez;
                EXPECT_EQ(got.center.z, want.center.z);
                EXPECT_EQ(got.extents.z, want.extents.z);
            }
    }
}

}  // namespace
