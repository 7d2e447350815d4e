/*
 * Checks the mesh as a store of vertex channels and submesh index lists: what it accepts, what it
 * derives from them and who owns the arrays. Vertices go in first, because the other channels are
 * checked against their number and indices against their range; a refused call logs an error and
 * leaves the mesh as it was. Arrays can be moved in, shared between copies or held by outside
 * references, and a change goes to new storage whenever someone else still holds the old one. The
 * fixture's log lets the tests count refusals.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/EngineTestFixture.h"
#include "engine/object/Ptr.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RuntimeAssets.h"
#include "support/CountingAllocator.h"

using namespace engine;

namespace {

class MeshTest : public tibbo::test::EngineTest {};

// A unit square in the z = 0 plane, listed clockwise as seen from -z. The triangles 0 1 2 and 0 2
// 3 therefore face -z.
std::vector<Vector3> Square() { return {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}; }

TEST_F(MeshTest, EveryChannelRoundTrips) {
    Mesh mesh("m");
    mesh.SetVertices(Square());
    std::vector<Vector3> normals(4, Vector3::back());
    std::vector<Vector4> tangents(4, Vector4(1, 0, 0, -1));
    std::vector<Color32> colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {1, 2, 3, 4}};
    std::vector<BoneWeight> weights(4);
    weights[2].boneIndex0 = 1;
    weights[2].weight0 = 1.0f;
    std::vector<Matrix4x4> poses = {Matrix4x4::identity(), Matrix4x4::Translate({0, 1, 0})};
    mesh.SetNormals(normals);
    mesh.SetTangents(tangents);
    mesh.SetColors(colors);
    mesh.boneWeights(weights);
    mesh.bindposes(poses);
    // The first u coordinate carries the channel number, so a mix-up of channels shows: uv2 is
    // channel 1 and reads 1, uv8 is channel 7 and reads 7.
    for (int32_t c = 0; c < Mesh::kMaxUvChannels; ++c)
        mesh.SetUVs(c, {{c * 1.0f, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3}, 0);

    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.normals(), normals);
    EXPECT_EQ(mesh.tangents().size(), 4u);
    EXPECT_EQ(mesh.tangents()[3].w, -1.0f);
    EXPECT_EQ(mesh.colors32(), colors);
    EXPECT_NEAR(mesh.colors()[3].a, 4.0f / 255.0f, 1e-6f);
    EXPECT_EQ(mesh.boneWeights(), weights);
    EXPECT_EQ(mesh.bindposes().size(), 2u);
    EXPECT_EQ(mesh.bindposes()[1], poses[1]);
    EXPECT_EQ(mesh.uv8()[0].x, 7.0f);
    EXPECT_EQ(mesh.uv2()[0].x, 1.0f);
    EXPECT_EQ(mesh.triangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));

    // Float colours are stored at 8 bits.
    mesh.SetColors(std::vector<Color>(4, Color(0.5f, 0.25f, 1.0f, 1.0f)));
    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75 gives
    // 64.
    EXPECT_EQ(mesh.colors32()[0], Color32(128, 64, 255, 255));

    // A copy carries everything, under the same name; Instantiate appends "(Clone)".
    Mesh copy(mesh);
    EXPECT_EQ(copy.name(), "m");
    EXPECT_EQ(copy.vertices(), mesh.vertices());
    EXPECT_EQ(copy.uv8(), mesh.uv8());
    EXPECT_EQ(copy.GetTriangles(0), mesh.GetTriangles(0));
    Mesh* clone = Instantiate(&mesh);
    EXPECT_EQ(clone->name(), "m(Clone)");
    EXPECT_NE(clone->GetInstanceID(), mesh.GetInstanceID());
}

TEST_F(MeshTest, ChannelsOfTheWrongLengthOrOutOfRangeIndicesAreRefused) {
    Mesh mesh("bad");
    mesh.SetVertices(Square());
    // One normal for four vertices: the channel is refused as a whole, so it stays empty and is
    // not padded.
    mesh.SetNormals({Vector3::up()});
    EXPECT_TRUE(mesh.normals().empty());
    mesh.SetUVs(0, {{0, 0}, {1, 1}});
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_TRUE(log.contains(LogType::Error, "out of bounds"));

    // With four vertices the highest valid index is 3.
    mesh.SetTriangles({0, 1, 4}, 0);
    EXPECT_TRUE(mesh.GetTriangles(0).empty());
    // Two indices do not make a whole triangle.
    mesh.SetTriangles({0, 1}, 0);
    EXPECT_TRUE(mesh.GetTriangles(0).empty());
    mesh.SetTriangles({0, 1, 2}, 3);  // no such submesh
    EXPECT_TRUE(log.contains(LogType::Error, "Submesh index 3"));

    // Fewer vertices than the triangles use are refused; the mesh keeps its vertices.
    mesh.SetTriangles({0, 1, 3}, 0);
    // The triangle above uses index 3 and so needs four vertices; accepting two would leave it
    // pointing past the end.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_TRUE(log.contains(LogType::Error, "too small"));
}

TEST_F(MeshTest, RvalueSettersTakeTheArraysOverAndRefusedOnesLeaveThem) {
    Mesh mesh("m");
    std::vector<Vector3> vertices = Square();
    std::vector<Vector3> normals(4, Vector3::back());
    std::vector<Vector4> tangents(4, Vector4(1, 0, 0, -1));
    std::vector<Vector2> uvs(4, Vector2(0.5f, 0.5f));
    std::vector<Color32> colors(4, Color32(1, 2, 3, 4));
    std::vector<int32_t> tris = {0, 1, 2, 0, 2, 3};
    // The addresses are taken before the moves, since the vectors give up their storage
    // afterwards. Equal addresses later prove that the mesh adopted the arrays and did not copy
    // them.
    const void* storage[] = {vertices.data(), normals.data(), tangents.data(), uvs.data(), colors.data(), tris.data()};
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(tangents));
    mesh.SetUVs(2, std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(tris), 0);
    EXPECT_EQ(mesh.vertices().data(), storage[0]);
    EXPECT_EQ(mesh.normals().data(), storage[1]);
    EXPECT_EQ(mesh.tangents().data(), storage[2]);
    EXPECT_EQ(mesh.GetUVs(2).data(), storage[3]);
    EXPECT_EQ(mesh.colors32().data(), storage[4]);
    EXPECT_EQ(mesh.rawIndices(0).data(), storage[5]);
    // The bounds came from SetTriangles, which reads the vertices already moved in; the flat
    // square has no depth.
    EXPECT_EQ(mesh.bounds().size(), Vector3(1, 1, 0));

    std::vector<Vector3> wrong(3, Vector3::up());
    std::vector<int32_t> outOfRange = {0, 1, 9};
    mesh.SetNormals(std::move(wrong));
    mesh.SetTriangles(std::move(outOfRange), 0);
    // Reading the vectors after std::move is intended: the cast alone moves nothing, and a setter
    // that refuses must leave the caller's data in place.
    EXPECT_EQ(wrong.size(), 3u);
    EXPECT_EQ(outOfRange.size(), 3u);
    EXPECT_EQ(mesh.normals()[0], Vector3::back());
    EXPECT_EQ(mesh.rawIndices(0).size(), 6u);
    EXPECT_EQ(log.count(LogType::Error), 2);
}

TEST_F(MeshTest, SubmeshesKeepTheirOwnIndicesAndBaseVertex) {
    Mesh mesh;
    std::vector<Vector3> v = Square();
    v.push_back({5, 5, 5});
    v.push_back({6, 5, 5});
    v.push_back({6, 6, 5});
    mesh.SetVertices(v);
    // The second submesh has to exist before triangles can be set on it.
    mesh.subMeshCount(2);
    mesh.SetTriangles({0, 1, 2}, 0);
    // The indices are relative to base vertex 4, the first one after the square, so 0 1 2 stand
    // for vertices 4 5 6.
    mesh.SetTriangles({0, 1, 2}, 1, true, 4);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int32_t>{4, 5, 6}));
    // The flat list joins the submeshes in order with the base vertex already added; the start of
    // submesh 1 is 3 because submesh 0 holds three indices.
    EXPECT_EQ(mesh.triangles(), (std::vector<int32_t>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(mesh.GetIndexStart(1), 3);
    EXPECT_EQ(mesh.GetBaseVertex(1), 4);
    SubMeshDescriptor d = mesh.GetSubMesh(1);
    EXPECT_EQ(d.firstVertex, 4);
    EXPECT_EQ(d.vertexCount, 3);
    // The submesh has bounds of its own, which leave out the square near the origin.
    EXPECT_EQ(d.bounds.min(), Vector3(5, 5, 5));

    // Setting the flat triangle list makes it one submesh again.
    mesh.triangles({0, 1, 2, 0, 2, 3});
    EXPECT_EQ(mesh.subMeshCount(), 1);
}

TEST_F(MeshTest, BoundsFollowTheTrianglesNotTheVertices) {
    Mesh mesh;
    // The last vertex lies far out and is not used by the first triangle, so it shows whether
    // bounds are taken from triangles or from vertices.
    mesh.SetVertices({{-1, 0, 0}, {1, 2, 0}, {0, 0, 3}, {100, 100, 100}});
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero());  // setting vertices does not recalculate
    mesh.SetTriangles({0, 1, 2}, 0);
    EXPECT_EQ(mesh.bounds().min(), Vector3(-1, 0, 0));
    EXPECT_EQ(mesh.bounds().max(), Vector3(1, 2, 3));
    // The triangle now reaches the far vertex, but the false flag leaves the old box until
    // RecalculateBounds is called.
    mesh.SetTriangles({0, 1, 3}, 0, false);
    EXPECT_EQ(mesh.bounds().max(), Vector3(1, 2, 3));  // calculateBounds false keeps them
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds().max(), Vector3(100, 100, 100));
    // The constructor takes a centre and a full size, while extents are half of it: 4 becomes 2.
    mesh.bounds(Bounds(Vector3::zero(), Vector3(4, 4, 4)));
    EXPECT_EQ(mesh.bounds().extents, Vector3(2, 2, 2));
}

TEST_F(MeshTest, RecalculatedNormalsFaceTheClockwiseSide) {
    Mesh mesh;
    mesh.SetVertices(Square());
    mesh.SetTriangles({0, 1, 2, 0, 2, 3}, 0);  // clockwise seen from -z
    mesh.RecalculateNormals();
    // For the first triangle the edges are (0, 1, 0) and (1, 1, 0), and their cross product is (0,
    // 0, -1), which is back.
    for (const Vector3& n : mesh.normals()) EXPECT_EQ(n, Vector3::back());
}

// Back-face culling drops the faces whose clockwise side looks away: every builtin primitive's triangles
// must turn their front (clockwise) side the way their vertex normals point.
TEST_F(MeshTest, BuiltinPrimitivesWindTheirTrianglesTowardsTheirNormals) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                               PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad}) {
        const Mesh* mesh = Primitives::Get(type);
        ASSERT_NE(mesh, nullptr);
        const std::vector<Vector3>& v = mesh->vertices();
        const std::vector<Vector3>& n = mesh->normals();
        const std::vector<int32_t> tris = mesh->triangles();
        int32_t wrong = 0, checked = 0;
        // The condition is written as t + 2 < size because size - 2 would wrap around for an empty
        // list of unsigned size.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vector3 a = v[tris[t]], b = v[tris[t + 1]], c = v[tris[t + 2]];
            // The cross product of the edges points to the clockwise side here, and its length is
            // twice the triangle's area.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            // Where vertices coincide the area is almost zero and the direction is mere rounding
            // noise, so such a triangle says nothing about winding.
            if (face.sqrMagnitude() < 1e-12f) continue;  // a pole's sliver
            // The sum is not normalized, because only the sign of the dot product matters. Using
            // all three corners evens out smooth normals that lean away from the face.
            const Vector3 normal = n[tris[t]] + n[tris[t + 1]] + n[tris[t + 2]];
            ++checked;
            if (Vector3::Dot(face, normal) <= 0.0f) ++wrong;
        }
        // Without this a primitive with no usable triangles would pass with zero wrong ones.
        EXPECT_GT(checked, 0) << mesh->name();
        EXPECT_EQ(wrong, 0) << mesh->name() << " has " << wrong << " of " << checked << " triangles facing away";
    }
}

TEST_F(MeshTest, UploadedMeshIsNoLongerReadableButKeepsItsDataForDrawing) {
    Mesh mesh("gpu");
    mesh.SetVertices(Square());
    mesh.SetTriangles({0, 1, 2}, 0);
    uint64_t before = mesh.revision();
    // The argument true gives up read access. The revision has to grow as well, although no
    // channel changed.
    mesh.UploadMeshData(true);
    EXPECT_GT(mesh.revision(), before);
    EXPECT_FALSE(mesh.isReadable());
    // The public getter returns an empty array and logs the mesh's name; the raw accessors below
    // still reach the data.
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_TRUE(log.contains(LogType::Error, "Not allowed to access vertices on mesh 'gpu'"));
    // Writing is refused as well, so the four vertices stay in place of the single one given.
    mesh.SetVertices({{1, 1, 1}});
    EXPECT_EQ(mesh.rawVertices().size(), 4u);
    EXPECT_EQ(mesh.rawIndices(0).size(), 3u);
    EXPECT_EQ(mesh.vertexCount(), 4);
}

TEST_F(MeshTest, ManyVerticesWidenTheIndexFormat) {
    Mesh mesh;
    EXPECT_EQ(mesh.indexFormat(), IndexFormat::UInt16);
    // 16 bits address 65536 vertices at most, so 70000 force the wider format without being asked.
    mesh.SetVertices(std::vector<Vector3>(70000));
    EXPECT_EQ(mesh.indexFormat(), IndexFormat::UInt32);
    // Going back is ignored while the vertices do not fit. Cut to 16 bits, index 69999 would
    // become 69999 - 65536 = 4463 and name another vertex.
    mesh.indexFormat(IndexFormat::UInt16);
    EXPECT_EQ(mesh.indexFormat(), IndexFormat::UInt32);
    mesh.SetTriangles({0, 1, 69999}, 0);
    EXPECT_EQ(mesh.GetTriangles(0)[2], 69999);
}

TEST_F(MeshTest, BlendShapesKeepNamedFramesInWeightOrder) {
    Mesh mesh;
    mesh.SetVertices(Square());
    std::vector<Vector3> up(4, Vector3::up());
    mesh.AddBlendShapeFrame("Smile", 50.0f, up, {}, {});
    mesh.AddBlendShapeFrame("Smile", 100.0f, std::vector<Vector3>(4, Vector3(0, 3, 0)), {}, {});
    // 20 comes after 100 and is refused, so the shape keeps two frames.
    mesh.AddBlendShapeFrame("Smile", 20.0f, up, {}, {});  // weights must grow
    // One delta for four vertices is refused before the shape is created, which is why "Blink" has
    // no index afterwards.
    mesh.AddBlendShapeFrame("Blink", 100.0f, {Vector3::up()}, {}, {});  // wrong length
    EXPECT_EQ(mesh.blendShapeCount(), 1);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Smile"), 0);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Blink"), -1);
    EXPECT_EQ(mesh.GetBlendShapeFrameCount(0), 2);
    EXPECT_EQ(mesh.GetBlendShapeFrameWeight(0, 1), 100.0f);
    std::vector<Vector3> dv, dn, dt;
    // Frame 1 is the one of weight 100. Its normal and tangent deltas were not given, so those
    // arrays come back empty, not filled with zeros.
    mesh.GetBlendShapeFrameVertices(0, 1, dv, dn, dt);
    EXPECT_EQ(dv[0], Vector3(0, 3, 0));
    EXPECT_TRUE(dn.empty());
    EXPECT_EQ(log.count(LogType::Error), 2);
}

TEST_F(MeshTest, RuntimeCopiesAreFreedAfterTheyAreDestroyed) {
    Mesh original("o");
    // Clears out what was destroyed earlier, so that the later Collect counts this copy alone.
    RuntimeAssets::Collect();
    Mesh* copy = Instantiate(&original);
    size_t kept = RuntimeAssets::Count();
    Ptr<Mesh> handle(copy);
    // Destroying empties the handle at once, but the object is still counted until Collect frees
    // it.
    Object::DestroyImmediate(copy);
    EXPECT_FALSE(handle);
    EXPECT_EQ(RuntimeAssets::Collect(), 1u);
    EXPECT_EQ(RuntimeAssets::Count(), kept - 1);
}

// A shared reference keeps the values it was taken with: the mesh's next change goes into new storage
// (the mesh reads the new values), and the reference outlives the mesh itself.
TEST_F(MeshTest, SharedChannelsKeepTheirValuesWhateverHappensToTheMesh) {
    // Held by pointer so that the mesh can be destroyed before the references taken from it.
    auto mesh = std::make_unique<Mesh>("m");
    mesh->SetVertices(Square());
    mesh->SetNormals(std::vector<Vector3>(4, Vector3::back()));
    mesh->SetColors(std::vector<Color32>(4, Color32(1, 2, 3, 4)));
    mesh->SetTangents(std::vector<Vector4>(4, Vector4(1, 0, 0, -1)));
    mesh->SetUVs(1, std::vector<Vector2>(4, Vector2(0.5f, 0.5f)));
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    auto vertices = mesh->shareVertices();
    auto normals = mesh->shareNormals();
    auto colors = mesh->shareColors32();
    auto tangents = mesh->shareTangents();
    auto uvs = mesh->shareUVs(1);
    auto indices = mesh->shareRawIndices(0);
    ASSERT_TRUE(vertices && normals && colors && tangents && uvs && indices);
    // The same address shows that sharing hands out the mesh's own storage and copies nothing.
    EXPECT_EQ(vertices->data(), mesh->vertices().data());
    EXPECT_EQ(mesh->shareUVs(0), nullptr);  // an empty channel
    EXPECT_EQ(mesh->shareRawIndices(1), nullptr);  // no such submesh

    // Every way of changing a channel: copy and move setters, in-place recalculation, clearing.
    std::vector<Vector3> moved = {{9, 9, 9}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh->SetVertices(std::move(moved));
    mesh->RecalculateNormals();
    mesh->SetColors(std::vector<Color>(4, Color(1, 1, 1, 1)));
    mesh->SetUVs(1, std::vector<Vector2>(4, Vector2(2, 2)));
    mesh->SetUVs(0, std::vector<Vector2>(4, Vector2(0, 0)));
    mesh->RecalculateTangents();
    mesh->SetTriangles({2, 1, 0}, 0);
    // The mesh itself must read the new values; keeping the old ones for the references must not
    // block the change.
    EXPECT_EQ(mesh->vertices()[0], Vector3(9, 9, 9));
    EXPECT_EQ(mesh->GetUVs(1)[0], Vector2(2, 2));
    EXPECT_EQ(mesh->rawIndices(0), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_NE(mesh->colors32()[0], Color32(1, 2, 3, 4));

    mesh->Clear();
    // From here on the references are the sole owners of the old arrays, and the comparisons below
    // read them after the mesh is gone.
    mesh.reset();
    EXPECT_EQ(*vertices, Square());
    EXPECT_EQ(*normals, std::vector<Vector3>(4, Vector3::back()));
    EXPECT_EQ(*colors, std::vector<Color32>(4, Color32(1, 2, 3, 4)));
    EXPECT_EQ(*tangents, std::vector<Vector4>(4, Vector4(1, 0, 0, -1)));
    EXPECT_EQ(*uvs, std::vector<Vector2>(4, Vector2(0.5f, 0.5f)));
    EXPECT_EQ(*indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    // No setter was refused, and asking for an empty channel or a missing submesh gave null
    // without logging an error.
    EXPECT_EQ(log.count(LogType::Error), 0);
}

// Copies share storage until one side changes; a mesh that owns its storage alone rewrites it in place,
// so a mesh refilled every frame allocates nothing.
TEST_F(MeshTest, CopiesAreIndependentAndASoleOwnerRewritesInPlace) {
    Mesh original("o");
    original.SetVertices(Square());
    original.SetTriangles({0, 1, 2}, 0);
    Mesh copy(original);
    // The copy is the side that changes here, so the original must keep its values although both
    // began with the same storage.
    copy.SetVertices({{5, 5, 5}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    copy.SetTriangles({0, 2, 3}, 0);
    EXPECT_EQ(original.vertices(), Square());
    EXPECT_EQ(original.rawIndices(0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(copy.vertices()[0], Vector3(5, 5, 5));

    // The source arrays are built before counting starts, so the counter sees the allocations of
    // the setters alone.
    const std::vector<Vector3> up(4, Vector3::up()), down(4, Vector3::down());
    const std::vector<Vector2> uvs(4, Vector2(0.5f, 0.5f));
    const std::vector<Color32> colors(4, Color32(1, 2, 3, 4));
    auto refill = [&](const std::vector<Vector3>& normals) {
        original.SetNormals(normals);
        original.SetUVs(0, uvs);
        original.SetColors(colors);
    };
    // The first fill may allocate, as these channels are still empty; the later ones have the same
    // length and can reuse the storage.
    refill(up);
    tibbo::test::AllocationCounter counter;
    refill(down);
    refill(up);
    EXPECT_EQ(counter.count(), 0u);

    // While a reference is out the next change allocates, and the reference keeps the old values.
    auto held = original.shareNormals();
    // Reset after the reference is taken, so that what is counted belongs to the refill.
    counter.reset();
    refill(down);
    EXPECT_GE(counter.count(), 1u);
    EXPECT_EQ(*held, up);
    EXPECT_EQ(original.normals(), down);
    // Giving the reference back makes the mesh the sole owner again, and the refill returns to
    // writing in place.
    held.reset();
    counter.reset();
    refill(up);
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(MeshTest, UnreadableMeshesShareNothing) {
    Mesh mesh("m");
    mesh.SetVertices(Square());
    mesh.SetTriangles({0, 1, 2}, 0);
    mesh.UploadMeshData(true);
    EXPECT_EQ(mesh.shareVertices(), nullptr);
    EXPECT_EQ(mesh.shareRawIndices(0), nullptr);
    // Each refused request logs one error, unlike a request for an empty channel, which returns
    // null silently.
    EXPECT_EQ(log.count(LogType::Error), 2);
}

// The setter for index lists whose range the caller knows: it checks the range it is told, not each index,
// and takes the bounds given.
TEST_F(MeshTest, TrianglesInRangeTakeTheGivenBoundsAndRefuseAMaximumPastTheVertices) {
    Mesh mesh("m");
    mesh.SetVertices(Square());
    // A box that does not match the square on purpose: were the bounds recalculated, the centre
    // would be (0.5, 0.5, 0) and not (1, 2, 3).
    const Bounds given(Vector3(1, 2, 3), Vector3(2, 2, 2));
    std::vector<int32_t> tris = {0, 1, 2, 0, 2, 3};
    const void* storage = tris.data();
    // The arguments after the list are submesh 0 and highest index 3, the largest allowed with
    // four vertices.
    mesh.SetTrianglesInRange(std::move(tris), 0, 3, given);
    EXPECT_EQ(mesh.rawIndices(0).data(), storage);
    EXPECT_EQ(mesh.bounds().center, given.center);
    EXPECT_EQ(mesh.bounds().extents, given.extents);
    EXPECT_EQ(mesh.GetTopology(0), MeshTopology::Triangles);

    struct Case {
        std::vector<int32_t> tris;
        int32_t submesh, maxIndex;
    };
    // One reason for refusal per case: a stated maximum of 4 with four vertices, although the
    // indices themselves would fit; two indices, not a whole triangle; and submesh 1, which does
    // not exist.
    for (const Case& c : {Case{{0, 1, 2}, 0, 4}, Case{{0, 1}, 0, 1}, Case{{0, 1, 2}, 1, 2}}) {
        // The case is const and is needed for the comparison, so a copy is offered to the setter.
        std::vector<int32_t> refused = c.tris;
        mesh.SetTrianglesInRange(std::move(refused), c.submesh, c.maxIndex, Bounds());
        EXPECT_EQ(refused, c.tris);
        EXPECT_EQ(mesh.rawIndices(0).size(), 6u);
    }
    EXPECT_EQ(log.count(LogType::Error), 3);
    // The empty bounds passed with the refused lists must not have replaced the earlier ones.
    EXPECT_EQ(mesh.bounds().center, given.center);
}

}  // namespace
