/*
 * Checks render textures, copies, blits and immediate-mode drawing by reading back single pixels
 * computed on the CPU. Sources are mostly gradients whose pixels encode their own coordinates, so
 * a wrong offset or a flipped row shows up as a wrong colour. Shading goes through cpuFragment
 * functions registered with the test shaders. Drawing and ReadPixels work on the static active
 * target, so a test selects it first, and the fixture clears it at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/EngineTestFixture.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class RenderTextureTest : public tibbo::test::EngineTest {
protected:
    void TearDown() override {
        // The active target is a static pointer, often to a texture local to the test. Blit also
        // leaves its destination active, so tests that never set it need this too.
        RenderTexture::active(nullptr);
        EngineTest::TearDown();
    }
    // A texture whose pixel (x, y) holds (x, y, 7, 255).
    static std::unique_ptr<Texture2D> Gradient(int w, int h) {
        auto t = std::make_unique<Texture2D>(w, h, "gradient");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t->SetPixel32(x, y, Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255));
        // Point filtering makes Sample return a texel unchanged. Blending between neighbours would
        // spoil the exact comparisons.
        t->filterMode(FilterMode::Point);
        return t;
    }
};

TEST_F(RenderTextureTest, CreateAllocatesClearPixelsAndRefusesImpossibleSizes) {
    RenderTexture rt(16, 8, 24);
    // The constructor records only the description; pixels exist from Create on.
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_TRUE(rt.Create());
    EXPECT_EQ(rt.width(), 16);
    EXPECT_EQ(rt.height(), 8);
    EXPECT_EQ(rt.GetPixel32(3, 3), Color32(0, 0, 0, 0));

    // 262144 squared is 2^36 pixels, a product that would wrap to 0 in 32 bits. The refusal is an
    // error in the log and a false result.
    RenderTexture huge(262144, 262144, 0);
    EXPECT_FALSE(huge.Create());
    EXPECT_FALSE(huge.IsCreated());
    EXPECT_TRUE(log.contains(LogType::Error, "262144x262144"));

    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_TRUE(rt.pixelData().empty());
}

TEST_F(RenderTextureTest, RegionCopiesMoveExactlyTheRegion) {
    auto srcOwner = Gradient(8, 8);
    Texture2D& src = *srcOwner;
    RenderTexture dst(16, 16, 0);
    // Remembered to check that a copy advances the revision, by which a change of content can be
    // noticed.
    uint64_t rev = dst.revision();
    Graphics::CopyTexture(&src, 0, 0, 2, 3, 4, 2, &dst, 0, 0, 10, 12);
    EXPECT_GT(dst.revision(), rev);
    EXPECT_EQ(dst.GetPixel32(10, 12), Color32(2, 3, 7, 255));
    // The far corner of the 4 x 2 region: source (2 + 3, 3 + 1) = (5, 4) lands at (10 + 3, 12 +
    // 1).
    EXPECT_EQ(dst.GetPixel32(13, 13), Color32(5, 4, 7, 255));
    EXPECT_EQ(dst.GetPixel32(14, 13), Color32(0, 0, 0, 0));  // just outside
    EXPECT_EQ(dst.GetPixel32(10, 14), Color32(0, 0, 0, 0));

    // Regions that do not fit, and whole copies of other sizes, change nothing.
    Graphics::CopyTexture(&src, 0, 0, 6, 0, 4, 2, &dst, 0, 0, 0, 0);
    // Here the target is too small, as 14 + 4 goes past 16. The call before it overruns the
    // source, 6 + 4 past 8, and the one after it pairs 8 x 8 with 16 x 16. Each logs one error.
    Graphics::CopyTexture(&src, 0, 0, 0, 0, 4, 4, &dst, 0, 0, 14, 0);
    Graphics::CopyTexture(&src, &dst);
    EXPECT_EQ(log.count(LogType::Error), 3);
    EXPECT_EQ(dst.GetPixel32(0, 0), Color32(0, 0, 0, 0));

    Texture2D same(8, 8);
    Graphics::CopyTexture(&src, &same);
    EXPECT_EQ(same.GetPixels32(), src.GetPixels32());
}

TEST_F(RenderTextureTest, BlitCopiesOrShadesThroughTheMaterialPass) {
    auto srcOwner = Gradient(4, 4);
    Texture2D& src = *srcOwner;
    RenderTexture dst(4, 4, 0);
    Graphics::Blit(&src, &dst);
    // Blit makes its destination the active target and leaves it so.
    EXPECT_EQ(RenderTexture::active(), &dst);
    EXPECT_EQ(dst.pixelData(), src.pixelData());

    ShaderDesc invert;
    invert.cpuFragment = [](const CpuFragment& f) {
        Color c = f.mainTexture->Sample(f.uv.x, f.uv.y);
        return Color(1.0f - c.r, c.g, f.material->GetFloat("_Blue"), 1.0f);
    };
    Material m(ShaderAsset::Register("Test/Invert", invert));
    m.SetFloat("_Blue", 1.0f);
    RenderTexture shaded(4, 4, 0);
    Graphics::Blit(&src, &shaded, &m, 0);
    // Red 1 inverts to 255 - 1 = 254, green 2 passes through, and blue is the material's 1.0,
    // written as 255.
    EXPECT_EQ(shaded.GetPixel32(1, 2), Color32(254, 2, 255, 255));
}

TEST_F(RenderTextureTest, ImmediateModeTriangleFillsHalfTheTarget) {
    // The shader warm-up's draw: an orthographic triangle (0,0) (0,1) (1,1) into an 8x8 target.
    RenderTexture rt(8, 8, 32);
    ASSERT_TRUE(rt.Create());
    RenderTexture::active(&rt);
    // Clear acts on the active target, so it has to follow the line that selects rt.
    GL::Clear(true, true, Color::clear());
    ShaderDesc white;
    white.cpuFragment = [](const CpuFragment&) { return Color::white(); };
    Material m(ShaderAsset::Register("Test/White", white));
    // The matching PopMatrix restores the matrix, which is global state, after LoadOrtho has
    // replaced it with a unit square.
    GL::PushMatrix();
    GL::LoadOrtho();
    // The pass has to be set before Begin, as it decides how the following triangle is shaded.
    ASSERT_TRUE(m.SetPass(0));
    // The counter is cumulative, hence the comparison with its earlier value.
    int64_t before = GL::trianglesDrawn();
    GL::Begin(GL::TRIANGLES);
    GL::Vertex3(0, 0, 0);
    GL::Vertex3(0, 1, 0);
    GL::Vertex3(1, 1, 0);
    GL::End();
    GL::PopMatrix();
    EXPECT_EQ(GL::trianglesDrawn(), before + 1);
    int filled = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = rt.GetPixel32(x, y).a == 255;
            filled += on;
            if (x < y) {
                EXPECT_TRUE(on) << x << "," << y;  // above the diagonal
            } else if (x > y) {
                EXPECT_FALSE(on) << x << "," << y;  // below it
            }
        }
    // The diagonal's pixel centres lie on the edge: the fill rule takes all of them or none.
    EXPECT_TRUE(filled == 28 || filled == 36) << filled;
}

TEST_F(RenderTextureTest, AtlasDrawWithATopLeftPixelMatrixLandsAtTheUvRectangle) {
    // Drawing as the runtime atlaser does: origin top left, rectangle (x, H - y - h, w, h). The texture
    // must end up upright at rows y .. y + h - 1 (bottom-up), matching u' = x/W + u w/W, v' = y/H + v h/H.
    const int W = 32, H = 32, x = 8, y = 16, w = 8, h = 4;
    auto partOwner = Gradient(w, h);
    Texture2D& part = *partOwner;
    RenderTexture atlas(W, H, 0);
    ShaderDesc tinted;
    tinted.cpuFragment = [](const CpuFragment& f) {
        // The tint is white here, so the product equals the sampled texel and the comparison below
        // can be exact.
        return f.mainTexture->Sample(f.uv.x, f.uv.y) * f.material->GetColor("_Color1");
    };
    Material copy(ShaderAsset::Register("Test/AtlasCopy", tinted));
    copy.SetColor("_Color1", Color(1, 1, 1, 1));

    RenderTexture* previous = RenderTexture::active();
    RenderTexture::active(&atlas);
    GL::PushMatrix();
    // Passing the height as bottom and 0 as top puts the origin at the top left.
    GL::LoadPixelMatrix(0, static_cast<float>(W), static_cast<float>(H), 0);
    // The rectangle starts at 32 - 16 - 4 = 12 from the top and covers rows 12 to 15 there, which
    // are rows 19 down to 16 counted from the bottom.
    Graphics::DrawTexture(Rect(x, static_cast<float>(H - y - h), w, h), &part, &copy, 0);
    GL::PopMatrix();
    RenderTexture::active(previous);

    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) EXPECT_EQ(atlas.GetPixel32(x + i, y + j), part.GetPixel32(i, j)) << i << "," << j;
    // Pixels just left of, above and below the rectangle must stay clear, which catches an error
    // of one pixel.
    EXPECT_EQ(atlas.GetPixel32(x - 1, y), Color32(0, 0, 0, 0));
    EXPECT_EQ(atlas.GetPixel32(x, y + h), Color32(0, 0, 0, 0));
    EXPECT_EQ(atlas.GetPixel32(x, y - 1), Color32(0, 0, 0, 0));
}

TEST_F(RenderTextureTest, ReadPixelsCopiesFromTheActiveTarget) {
    RenderTexture rt(4, 4, 0);
    auto srcOwner = Gradient(4, 4);
    Texture2D& src = *srcOwner;
    Graphics::Blit(&src, &rt);
    Texture2D out(8, 8);
    RenderTexture::active(&rt);
    // Copies 3 x 3 pixels from (1, 1) to (5, 5), so the last one, (3, 3), lands on (7, 7), the
    // corner of the 8 x 8 texture.
    out.ReadPixels(Rect(1, 1, 3, 3), 5, 5);
    EXPECT_EQ(out.GetPixel32(5, 5), Color32(1, 1, 7, 255));
    EXPECT_EQ(out.GetPixel32(7, 7), Color32(3, 3, 7, 255));
    // Starts at 2 and needs 4 pixels, which goes past the 4 pixel target.
    out.ReadPixels(Rect(2, 2, 4, 4), 0, 0);
    EXPECT_TRUE(log.contains(LogType::Error, "out of bounds"));
    RenderTexture::active(nullptr);
    out.ReadPixels(Rect(0, 0, 1, 1), 0, 0);
    EXPECT_TRUE(log.contains(LogType::Error, "no render texture is active"));
}

TEST_F(RenderTextureTest, TemporariesAreReusedOnceReleased) {
    RenderTexture* a = RenderTexture::GetTemporary(8, 8);
    RenderTexture* b = RenderTexture::GetTemporary(8, 8);
    EXPECT_NE(a, b);
    // Temporaries arrive already created, unlike a RenderTexture built through its constructor.
    EXPECT_TRUE(a->IsCreated());
    RenderTexture::ReleaseTemporary(a);
    // This takes the released texture out again, so a has to be released a second time below.
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8), a);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

}  // namespace
