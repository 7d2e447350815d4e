// Image geometry: simple with preserved aspect, nine-slice, tiled, and the five fill methods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestUtil.h"

using namespace engine;
using namespace tibbo::test;

namespace {

// Puts an image of known size on the test canvas, changes its settings and compares the generated
// mesh with numbers worked out by hand. SetUp supplies one bordered sprite and one covering the
// lower half of the texture, and the tests hand these, or no sprite, to MakeImage. Most checks
// read vertex positions and texture coordinates, while Area sums the triangles so that gaps and
// overlaps show up as a wrong total. The fill methods run from a table through FillTable, which
// inherits the same helpers. The mesh is asked for again after a setter, so each check sees the
// new state.
class ImageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        texture = std::make_unique<Texture2D>(30, 30, "Frame");
        // The border vector is 10 on each side, so the 30 x 30 sprite divides into nine cells of
        // 10 x 10 pixels.
        framed = Sprite::Create(texture.get(), Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100.0f, Vector4(10, 10, 10, 10));
        // No border is passed here, and the 30 x 15 rectangle gives the 2:1 shape that the aspect
        // test relies on.
        wide = Sprite::Create(texture.get(), Rect(0, 0, 30, 15), {0.5f, 0.5f}, 100.0f);
    }
    Image* MakeImage(Vector2 size, Sprite* sprite) {
        Image* img = UiObject("Image", root(), size)->AddComponent<Image>();
        img->sprite(sprite);
        return img;
    }
    // Area covered by the mesh's triangles, and whether every triangle turns the same way.
    static float Area(const VertexHelper& vh, bool* sameWinding = nullptr) {
        float area = 0.0f;
        int pos = 0, neg = 0;
        const auto& v = vh.vertices();
        const auto& idx = vh.indices();
        // Written as i + 2 < size so that an empty index list ends the loop at once; the unsigned
        // size() - 2 would wrap around. An empty mesh therefore has area 0 and counts as evenly
        // wound.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vector3& a = v[idx[i]].position;
            const Vector3& b = v[idx[i + 1]].position;
            const Vector3& c = v[idx[i + 2]].position;
            // The cross product is twice the signed area, positive for counter-clockwise corners.
            // Half of a 100 x 100 quad gives 10000 here and adds 5000 below.
            const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // Absolute values are summed, so triangles of opposite winding can't cancel out, and
            // overlapping ones count twice.
            area += std::fabs(cross) * 0.5f;
            // Triangles within the tolerance of zero area have no usable direction and count for
            // neither side.
            if (cross > 1e-6f) ++pos;
            if (cross < -1e-6f) ++neg;
        }
        if (sameWinding) *sameWinding = pos == 0 || neg == 0;
        return area;
    }

    // Declared before the sprites, which are made from its raw pointer: members are destroyed in
    // reverse order, so the texture goes last.
    std::unique_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> framed;
    std::shared_ptr<Sprite> wide;
};

TEST_F(ImageTest, SimpleAndPreserveAspect) {
    Image* img = MakeImage({100, 100}, wide.get());
    const auto& v = img->mesh().vertices();
    // Vertex 0 is the bottom-left corner and vertex 2 the top-right one; the checks below index on
    // that order.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, Vector3(-50, -50, 0));
    EXPECT_EQ(v[2].position, Vector3(50, 50, 0));
    // The sprite covers the lower half of the texture.
    EXPECT_EQ(v[2].uv, Vector2(1.0f, 0.5f));

    // A 2:1 sprite in a 100 x 100 rectangle keeps the full width and gets a height of 100 * 15 /
    // 30 = 50, hence y from -25 to 25.
    img->preserveAspect(true);
    const auto& p = img->mesh().vertices();
    EXPECT_NEAR(p[0].position.y, -25, 1e-4f);
    EXPECT_NEAR(p[2].position.y, 25, 1e-4f);
    EXPECT_NEAR(p[2].position.x, 50, 1e-4f);
    // The pivot places the drawn part: at the bottom with pivot y 0.
    Rt(img->gameObject())->pivot({0.5f, 0.0f});
    // With pivot y 0 the rectangle runs from 0 to 100. The 50 high picture starts at 0 instead of
    // being centred, which would put its lower edge at 25.
    EXPECT_NEAR(img->mesh().vertices()[0].position.y, 0, 1e-4f);

    // The native size is that of the sprite's rectangle, 30 x 15, not that of the 30 x 30 texture.
    img->SetNativeSize();
    EXPECT_EQ(Rt(img->gameObject())->sizeDelta(), Vector2(30, 15));
    EXPECT_FLOAT_EQ(img->preferredWidth(), 30);
}

TEST_F(ImageTest, SlicedKeepsBordersAndStretchesTheRest) {
    Image* img = MakeImage({100, 60}, framed.get());
    img->type(Image::Type::Sliced);
    const auto& v = img->mesh().vertices();
    // Nine cells with four vertices each: neighbouring cells don't share vertices, so the count
    // tells how many quads were made.
    ASSERT_EQ(v.size(), 9u * 4u);
    // Column and row edges: borders 10 wide (sprite pixels at 1 pixel per unit).
    std::vector<float> xs, ys;
    for (const UIVertex& u : v) {
        // Exact comparison is intended: an edge that two cells place even slightly apart would
        // enter the list twice and fail the comparison below.
        if (std::find(xs.begin(), xs.end(), u.position.x) == xs.end()) xs.push_back(u.position.x);
        if (std::find(ys.begin(), ys.end(), u.position.y) == ys.end()) ys.push_back(u.position.y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(xs, (std::vector<float>{-50, -40, 40, 50}));
    EXPECT_EQ(ys, (std::vector<float>{-30, -20, 20, 30}));
    // The corner quads map the border thirds of the texture.
    for (const UIVertex& u : v) {
        // This edge belongs to both the left and the middle column, and both must map it to 10 /
        // 30 of the texture, or a seam would show. The edge at y 20 likewise maps to 20 / 30.
        if (u.position.x == -40) {
            EXPECT_NEAR(u.uv.x, 1.0f / 3.0f, 1e-5f);
        }
        if (u.position.y == 20) {
            EXPECT_NEAR(u.uv.y, 2.0f / 3.0f, 1e-5f);
        }
    }
    EXPECT_NEAR(Area(img->mesh()), 100 * 60, 1e-2f);

    // Dropping the centre removes one quad, 100 - 20 = 80 wide and 60 - 20 = 40 high.
    img->fillCenter(false);
    EXPECT_EQ(img->mesh().vertices().size(), 8u * 4u);
    EXPECT_NEAR(Area(img->mesh()), 100 * 60 - 80 * 40, 1e-2f);

    // Narrower than both borders: they shrink in proportion and the middle column vanishes.
    img->fillCenter(true);
    // The borders want 10 + 10 = 20 but have 16, so each becomes 10 * 16 / 20 = 8 and they meet at
    // x 0. Two columns by three rows leave six quads; the height still has room for its borders.
    Rt(img->gameObject())->sizeDelta({16, 60});
    const auto& n = img->mesh().vertices();
    EXPECT_EQ(n.size(), 6u * 4u);
    for (const UIVertex& u : n) EXPECT_TRUE(u.position.x == -8 || u.position.x == 0 || u.position.x == 8);

    // A higher pixels-per-unit multiplier makes the borders thinner.
    Rt(img->gameObject())->sizeDelta({100, 60});
    img->pixelsPerUnitMultiplier(2.0f);
    // Finds the inner edge of the left border, the smallest x to the right of the outer edge at
    // -50. Multiplier 2 halves the border to 5, which gives -45.
    float minX = 1e9f;
    for (const UIVertex& u : img->mesh().vertices())
        if (u.position.x > -50) minX = std::min(minX, u.position.x);
    EXPECT_FLOAT_EQ(minX, -45);
}

TEST_F(ImageTest, TiledRepeatsTheCentre) {
    Image* img = MakeImage({50, 30}, framed.get());
    img->type(Image::Type::Tiled);
    // Centre 30 x 10 split into tiles of 10 x 10: three, plus 8 border pieces.
    EXPECT_EQ(img->mesh().vertices().size(), (3u + 8u) * 4u);
    EXPECT_NEAR(Area(img->mesh()), 50 * 30, 1e-2f);
}

// One row of the fill table. The region alone would accept a fill that is too small and the area
// alone one in the wrong place, so a row gives both.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    // The meaning depends on the method: in the table 1 is the right side for Horizontal, but the
    // top for Vertical.
    int32_t origin;
    bool clockwise;
    float amount;
    Rect region;  // in a 100 x 100 rectangle centred on the origin: where the fill must lie
    float area;
};

class FillTable : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTable, FillsTheRightPart) {
    const FillCase& c = GetParam();
    // Without a sprite the texture coordinates run from 0 to 1 over the rectangle, which keeps the
    // formula in the loop simple.
    Image* img = MakeImage({100, 100}, nullptr);
    img->type(Image::Type::Filled);
    img->fillMethod(c.method);
    img->fillOrigin(c.origin);
    img->fillClockwise(c.clockwise);
    img->fillAmount(c.amount);
    bool same = false;
    EXPECT_NEAR(Area(img->mesh(), &same), c.area, 0.5f) << c.name;
    EXPECT_TRUE(same) << c.name;
    for (const UIVertex& v : img->mesh().vertices()) {
        // In the "nothing" row the region is a point at the centre, so a mesh with area 0 may hold
        // no vertices away from it.
        EXPECT_GE(v.position.x, c.region.xMin() - 1e-3f) << c.name;
        EXPECT_LE(v.position.x, c.region.xMax() + 1e-3f) << c.name;
        EXPECT_GE(v.position.y, c.region.yMin() - 1e-3f) << c.name;
        EXPECT_LE(v.position.y, c.region.yMax() + 1e-3f) << c.name;
        // Texture coordinates follow the position over the whole sprite.
        EXPECT_NEAR(v.uv.x, (v.position.x + 50) / 100, 1e-4f) << c.name;
        EXPECT_NEAR(v.uv.y, (v.position.y + 50) / 100, 1e-4f) << c.name;
    }
}

using FM = Image::FillMethod;
// Clockwise from the bottom leads to the left, so a quarter of Radial360 is the lower-left 50 x 50
// square, 2500. An eighth from the right turns 45 degrees downwards and covers half such a square,
// 1250. Vertical from the top at 0.4 keeps y from 10 to 50. Test names must be plain identifiers,
// so the suite numbers them and the readable name appears in failure messages.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTable,
    ::testing::Values(
        FillCase{"horizontal from left", FM::Horizontal, 0, true, 0.25f, Rect(-50, -50, 25, 100), 2500},
        FillCase{"horizontal from right", FM::Horizontal, 1, true, 0.25f, Rect(25, -50, 25, 100), 2500},
        FillCase{"vertical from top", FM::Vertical, 1, true, 0.4f, Rect(-50, 10, 100, 40), 4000},
        FillCase{"radial 360 from bottom, clockwise", FM::Radial360, 0, true, 0.25f, Rect(-50, -50, 50, 50), 2500},
        FillCase{"radial 360 from bottom, counter-clockwise", FM::Radial360, 0, false, 0.25f, Rect(0, -50, 50, 50),
                 2500},
        FillCase{"radial 360 from top, half", FM::Radial360, 2, true, 0.5f, Rect(0, -50, 50, 100), 5000},
        FillCase{"radial 360 an eighth from right", FM::Radial360, 1, true, 0.125f, Rect(0, -50, 50, 50), 1250},
        FillCase{"radial 180 from bottom, half", FM::Radial180, 0, true, 0.5f, Rect(-50, -50, 50, 100), 5000},
        FillCase{"radial 90 from bottom-left, half", FM::Radial90, 0, true, 0.5f, Rect(-50, -50, 100, 100), 5000},
        FillCase{"radial 90 from top-right, ccw quarter", FM::Radial90, 2, false, 1.0f, Rect(-50, -50, 100, 100),
                 10000},
        FillCase{"nothing", FM::Radial360, 0, true, 0.0f, Rect(0, 0, 0, 0), 0}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ImageTest, RawImageShowsAPartOfItsTexture) {
    RawImage* raw = UiObject("Raw", root(), {40, 20})->AddComponent<RawImage>();
    raw->texture(texture.get());
    // The right half and lowest quarter of the texture. The native size follows that part: 30 *
    // 0.5 = 15 by 30 * 0.25 = 7.5.
    raw->uvRect(Rect(0.5f, 0.0f, 0.5f, 0.25f));
    const auto& v = raw->mesh().vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].uv, Vector2(0.5f, 0.0f));
    EXPECT_EQ(v[2].uv, Vector2(1.0f, 0.25f));
    EXPECT_EQ(raw->mainTexture(), texture.get());
    raw->SetNativeSize();
    EXPECT_EQ(Rt(raw->gameObject())->sizeDelta(), Vector2(15, 7.5f));
}

// The table row for this fill allows the whole rectangle and so checks just the area of 5000. Here
// the side of the diagonal y = x is checked, for both directions; the tolerance admits vertices
// lying on the diagonal.
TEST_F(ImageTest, RadialNinetyHalfIsTheTriangleNextToTheStartEdge) {
    Image* img = MakeImage({100, 100}, nullptr);
    img->type(Image::Type::Filled);
    img->fillMethod(Image::FillMethod::Radial90);
    img->fillOrigin(static_cast<int32_t>(Image::Origin90::BottomLeft));
    img->fillAmount(0.5f);
    // Clockwise from the left edge: the upper-left triangle (above the diagonal).
    for (const UIVertex& v : img->mesh().vertices()) EXPECT_GE(v.position.y - v.position.x, -1e-3f);
    img->fillClockwise(false);
    for (const UIVertex& v : img->mesh().vertices()) EXPECT_LE(v.position.y - v.position.x, 1e-3f);
}

TEST_F(ImageTest, AMaterialOnTheFillShaderFillsTheImageByItsFillAmount) {
    Image* img = MakeImage({100, 60}, nullptr);
    // The type isn't set to Filled, so any cut in the mesh below comes from the material.
    img->fillMethod(Image::FillMethod::Horizontal);
    Material material(ShaderAsset::Find("UI/Fill"));
    // Unset, the shader's default fills the whole image; the image's own type and amount are not used.
    img->fillAmount(0.1f);
    img->material(&material);
    EXPECT_NEAR(Area(img->mesh()), 100 * 60, 1e-2f);
    struct Case {
        float amount, area;
    };
    // A quarter of the width is 25 x 60, zero leaves no area, and 1.5 is limited to the full
    // rectangle.
    for (const Case& k : {Case{0.25f, 25 * 60}, Case{0.0f, 0}, Case{1.5f, 100 * 60}}) {
        // The material is already on the image; the next mesh() call has to pick up the changed
        // value without the material being assigned again.
        material.SetFloat("_fillAmount", k.amount);
        EXPECT_NEAR(Area(img->mesh()), k.area, 1e-2f) << k.amount;
    }
    // Another shader leaves the image simple.
    Material plain(ShaderAsset::Find("UI/Default"));
    plain.SetFloat("_fillAmount", 0.25f);
    img->material(&plain);
    EXPECT_NEAR(Area(img->mesh()), 100 * 60, 1e-2f);
    // Both materials are locals of this test while the image stays in the scene, so the pointer is
    // cleared before they are destroyed.
    img->material(nullptr);
}

TEST_F(ImageTest, AGradientColoursItsTextFromBottomToTopWhileEnabled) {
    GameObject* go = UiObject("Text", root(), {300, 80});
    Text* text = go->AddComponent<Text>();
    text->fontSize(40);
    text->text("Hi");
    text->color(Color::white());
    Gradient* gradient = go->AddComponent<Gradient>();
    gradient->topColor = Color(1, 0, 0, 1);
    gradient->bottomColor = Color(0, 0, 1, 1);
    // Fetches the mesh on each call and returns the two colours by value, so a result stays usable
    // after the mesh changes. It takes the address of the first vertex and therefore needs a mesh
    // that isn't empty, which the assertion before the first call ensures.
    auto lowAndHigh = [&] {
        const auto& v = text->mesh().vertices();
        const UIVertex* lo = &v.front();
        const UIVertex* hi = &v.front();
        for (const UIVertex& u : v) {
            if (u.position.y < lo->position.y) lo = &u;
            if (u.position.y > hi->position.y) hi = &u;
        }
        return std::pair<Color32, Color32>(lo->color, hi->color);
    };
    ASSERT_FALSE(text->mesh().vertices().empty());
    auto [low, high] = lowAndHigh();
    EXPECT_EQ(low.b, 255);
    EXPECT_EQ(high.r, 255);
    EXPECT_EQ(high.b, 0);
    gradient->enabled(false);
    std::tie(low, high) = lowAndHigh();
    // The gradient's bottom colour has no red and its top colour no blue, so 255 in both shows
    // that the white text colour is back.
    EXPECT_EQ(low.r, 255);
    EXPECT_EQ(high.b, 255) << "off: the text's own colour";
}

}  // namespace
