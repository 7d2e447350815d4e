// Navigation surfaces: what a bake takes from the meshes under it, and random points on the result.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineTestFixture.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RuntimeAssets.h"

using namespace engine;

namespace tibbo::test {
namespace {

class NavMeshSurfaceTest : public EngineTest {
protected:
    void TearDown() override {
        RuntimeAssets::Clear();
        EngineTest::TearDown();
    }

    // One triangle tilted `slope` degrees about x from lying flat, front up (a zero slope is flat).
    static Mesh* Slope(float slopeDegrees) {
        const float s = std::sin(slopeDegrees * Mathf::Deg2Rad);
        const float c = std::cos(slopeDegrees * Mathf::Deg2Rad);
        Mesh* mesh = RuntimeAssets::Create<Mesh>("slope");
        mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, s, c}, {1, 0, 0}});
        mesh->SetTriangles(std::vector<int32_t>{0, 1, 2}, 0);
        return mesh;
    }
    // A 4 × 4 square in the x–z plane from the origin, front up, and optionally its copy facing down.
    static Mesh* Square(bool alsoUnderside = false) {
        Mesh* mesh = RuntimeAssets::Create<Mesh>("square");
        mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
        std::vector<int32_t> tris{0, 1, 2, 0, 2, 3};
        if (alsoUnderside) tris.insert(tris.end(), {0, 2, 1, 0, 3, 2});
        mesh->SetTriangles(tris, 0);
        return mesh;
    }
    static GameObject* WithMesh(Mesh* mesh, Transform* parent, const Vector3& position) {
        GameObject* go = GameObject::Create(mesh->name());
        go->transform()->SetParent(parent, false);
        go->transform()->position(position);
        go->AddComponent<MeshFilter>()->sharedMesh(mesh);
        return go;
    }
};

TEST_F(NavMeshSurfaceTest, ABakeKeepsTheUpFacingTrianglesUnderItUpToTheSteepestSlope) {
    GameObject* root = GameObject::Create("surface");
    auto* surface = root->AddComponent<NavMeshSurface>();
    EXPECT_EQ(surface->navMeshData(), nullptr);

    WithMesh(Square(true), root->transform(), {10, 1, 0});  // walkable from above only
    struct Case {
        float slope;
        bool walkable;
    };
    const Case slopes[] = {{0, true}, {30, true}, {44.9f, true}, {46, false}, {90, false}, {180, false}};
    for (const Case& c : slopes) WithMesh(Slope(c.slope), root->transform(), {0, 0, 0});
    // Not under the surface, or not active: left out.
    WithMesh(Square(), nullptr, {-50, 0, 0});
    WithMesh(Square(), root->transform(), {0, -20, 0})->SetActive(false);

    surface->BuildNavMesh();
    const NavMeshData* data = surface->navMeshData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->triangleCount(), 2 + 3);
    EXPECT_NEAR(data->area(), 16.0f + 3 * 0.5f, 1e-4f);
    const Bounds b = data->sourceBounds();
    EXPECT_NEAR(b.min().x, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max().x, 14.0f, 1e-5f);
    EXPECT_NEAR(b.min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max().y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.max().z, 4.0f, 1e-5f);

    // The data stays as baked when the meshes move, until the next bake.
    root->transform()->position({0, 5, 0});
    EXPECT_NEAR(surface->navMeshData()->sourceBounds().max().y, 1.0f, 1e-5f);
    surface->BuildNavMesh();
    EXPECT_NEAR(surface->navMeshData()->sourceBounds().max().y, 6.0f, 1e-5f);
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

TEST_F(NavMeshSurfaceTest, RandomPointsLieOnTheWalkableArea) {
    GameObject* root = GameObject::Create("surface");
    WithMesh(Square(), root->transform(), {0, 2, 0});
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->BuildNavMesh();
    Random::InitState(5);
    int32_t leftHalf = 0;
    for (int i = 0; i < 400; ++i) {
        Vector3 p;
        ASSERT_TRUE(surface->navMeshData()->RandomPoint(p));
        EXPECT_NEAR(p.y, 2.0f, 1e-5f);
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_LE(p.x, 4.0f + 1e-5f);
        EXPECT_GE(p.z, -1e-5f);
        EXPECT_LE(p.z, 4.0f + 1e-5f);
        leftHalf += p.x < 2.0f ? 1 : 0;
    }
    // Even over the area: about half of the points on each half.
    EXPECT_GT(leftHalf, 150);
    EXPECT_LT(leftHalf, 250);
}

TEST_F(NavMeshSurfaceTest, NothingWalkableBakesEmptyDataWithAWarning) {
    GameObject* root = GameObject::Create("walls");
    WithMesh(Slope(90), root->transform(), {0, 0, 0});
    root->AddComponent<MeshFilter>();  // no mesh
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->BuildNavMesh();
    ASSERT_NE(surface->navMeshData(), nullptr);
    EXPECT_EQ(surface->navMeshData()->triangleCount(), 0);
    EXPECT_EQ(surface->navMeshData()->area(), 0.0f);
    Vector3 p{7, 7, 7};
    EXPECT_FALSE(surface->navMeshData()->RandomPoint(p));
    EXPECT_TRUE(ExactlyEqual(p, Vector3(7, 7, 7)));
    EXPECT_TRUE(log.has(LogType::Warning, {"NavMeshSurface 'walls'", "no walkable mesh"}));
}

}  // namespace
}  // namespace tibbo::test
