// Canvases: scaler modes, screen and camera placement, drawing order, batching, masks and canvas
// groups as the batches show them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestUtil.h"
#include "support/CountingAllocator.h"

using namespace engine;
using namespace tibbo::test;

namespace {

class CanvasTest : public UiTest {
protected:
    Image* MakeImage(Transform* parent, Vector2 size, Vector2 pos = {}, Sprite* sprite = nullptr) {
        GameObject* go = UiObject("Image", parent, size);
        Rt(go)->anchoredPosition(pos);
        Image* img = go->AddComponent<Image>();
        img->sprite(sprite);
        return img;
    }
    static Rect BoundsOf(const CanvasBatch& b) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UIVertex& v : b.vertices) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

struct ScalerCase {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    int32_t w, h;
    float scale;
};

class ScalerTable : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTable, ScaleWithScreenSize) {
    const ScalerCase& c = GetParam();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080, 1920});
    scaler->screenMatchMode(c.mode);
    scaler->matchWidthOrHeight(c.match);
    Screen::SetResolution(c.w, c.h);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // The root rectangle is the screen in canvas units and covers the screen exactly.
    EXPECT_NEAR(root()->rect().width, c.w / c.scale, 1e-2f);
    EXPECT_NEAR(root()->rect().height, c.h / c.scale, 1e-2f);
    Vector3 w[4];
    root()->GetWorldCorners(w);
    EXPECT_NEAR(w[0].x, 0, 1e-2f);
    EXPECT_NEAR(w[2].y, static_cast<float>(c.h), 1e-2f);
}

using MM = CanvasScaler::ScreenMatchMode;
INSTANTIATE_TEST_SUITE_P(Modes, ScalerTable,
                         ::testing::Values(ScalerCase{MM::MatchWidthOrHeight, 0.5f, 540, 960, 0.5f},
                                           ScalerCase{MM::MatchWidthOrHeight, 0.0f, 1080, 2400, 1.0f},
                                           ScalerCase{MM::MatchWidthOrHeight, 1.0f, 1080, 2400, 1.25f},
                                           // width ratio 2, height ratio 0.5: halfway in log space is 1
                                           ScalerCase{MM::MatchWidthOrHeight, 0.5f, 2160, 960, 1.0f},
                                           ScalerCase{MM::Expand, 0.0f, 1080, 2400, 1.0f},
                                           ScalerCase{MM::Shrink, 0.0f, 1080, 2400, 1.25f}));

TEST_F(CanvasTest, ConstantPixelSizeAndPhysicalSize) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->scaleFactor(2.0f);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(root()->rect().width, 400);
    Image* img = MakeImage(root(), {10, 10});
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(canvas->batches().size(), 1u);
    EXPECT_EQ(BoundsOf(canvas->batches()[0]), Rect(390, 290, 20, 20));  // 10 canvas units = 20 pixels
    (void)img;
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    Screen::dpi(320);
    scaler->physicalUnit(CanvasScaler::Unit::Inches);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 320);
}

TEST_F(CanvasTest, BatchesMergeSameTextureInDrawingOrder) {
    Texture2D tex(8, 8, "Atlas");
    auto a = Sprite::Create(&tex, Rect(0, 0, 4, 4));
    auto b = Sprite::Create(&tex, Rect(4, 4, 4, 4));
    MakeImage(root(), {10, 10}, {-100, 0}, a.get());
    MakeImage(root(), {10, 10}, {0, 0}, b.get());
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(canvas->batches().size(), 1u);
    EXPECT_EQ(canvas->batches()[0].texture, &tex);
    EXPECT_EQ(canvas->batches()[0].vertices.size(), 8u);
    EXPECT_EQ(canvas->batches()[0].indices.size(), 12u);
    // A text in between has a batch of its own; an image beside it still joins the first batch (drawing
    // it earlier changes nothing), one over the text's glyphs must come after them.
    Text* t = UiObject("Label", root(), {200, 40})->AddComponent<Text>();
    t->text("Shop");
    MakeImage(root(), {10, 10}, {150, 0}, a.get());
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(canvas->batches().size(), 2u);
    EXPECT_EQ(canvas->batches()[0].vertices.size(), 12u);
    EXPECT_EQ(canvas->batches()[1].texture, t->mainTexture());
    MakeImage(root(), {10, 10}, {-95, 0}, a.get());
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(canvas->batches().size(), 3u);
    EXPECT_EQ(canvas->batches()[2].texture, &tex);
    EXPECT_EQ(canvas->batches()[2].vertices.size(), 4u);
    // Indices address their own batch's vertices.
    for (const CanvasBatch& batch : canvas->batches())
        for (int32_t i : batch.indices) EXPECT_LT(i, static_cast<int32_t>(batch.vertices.size()));
    // The frame's canvas pass hands the same batches to the renderer.
    Frames(1);
    EXPECT_EQ(RenderPipeline::lastFrameStats().canvasBatches, 3);
}

TEST_F(CanvasTest, CanvasGroupAlphaAndRendererColourReachTheVertices) {
    GameObject* panel = UiObject("Panel", root(), {200, 200});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha(0.5f);
    Image* img = MakeImage(panel->transform(), {10, 10});
    img->color(Color(1, 1, 1, 0.8f));
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(canvas->batches().size(), 1u);
    EXPECT_EQ(canvas->batches()[0].vertices[0].color.a, 102);  // 0.8 * 0.5 * 255
    img->CrossFadeColor(Color(1, 0, 0, 1), 0.0f, true, true);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(canvas->batches()[0].vertices[0].color.g, 0);
    // A group at alpha 0 draws nothing; ignoreParentGroups starts over.
    group->alpha(0.0f);
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(canvas->batches().empty());
    auto* inner = img->gameObject()->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups(true);
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(canvas->batches().size(), 1u);
    EXPECT_EQ(canvas->batches()[0].vertices[0].color.a, 204);
}

TEST_F(CanvasTest, CrossFadesRunOverFramesInUnscaledTime) {
    Image* img = MakeImage(root(), {10, 10});
    Time::timeScale(0.0f);
    img->CrossFadeAlpha(0.0f, 0.4f, true);
    Frames(2);  // 0.2 s of the fade
    EXPECT_NEAR(img->rendererAlpha(), 0.5f, 0.01f);
    Frames(3);
    EXPECT_FLOAT_EQ(img->rendererAlpha(), 0.0f);
    // In scaled time nothing moves while time stands still.
    img->CrossFadeAlpha(1.0f, 0.4f, false);
    Frames(3);
    EXPECT_FLOAT_EQ(img->rendererAlpha(), 0.0f);
}

TEST_F(CanvasTest, MaskClipsItsChildren) {
    GameObject* window = UiObject("Window", root(), {100, 100});
    Image* windowImage = window->AddComponent<Image>();
    Mask* mask = window->AddComponent<Mask>();
    Image* inside = MakeImage(window->transform(), {300, 50});
    Image* outside = MakeImage(window->transform(), {20, 20}, {200, 0});
    Canvas::ForceUpdateCanvases();
    // Children are clipped to the mask's screen rectangle; a child wholly outside is not drawn.
    EXPECT_TRUE(inside->clipped());
    EXPECT_EQ(inside->clipRect(), Rect(350, 250, 100, 100));
    EXPECT_FALSE(inside->culled());
    EXPECT_TRUE(outside->culled());
    EXPECT_FALSE(windowImage->clipped());
    // Stencil: the mask graphic writes level 1; its children test against it.
    EXPECT_EQ(windowImage->stencilValue(), 1);
    EXPECT_EQ(inside->stencilValue(), 1);
    // Drawn as: the mask graphic setting stencil bit 1, the child where the stencil is 1 (and inside the
    // scissor rectangle), then the mask graphic again clearing the bit for whatever follows.
    using SC = CanvasStencil::Compare;
    using SO = CanvasStencil::Op;
    ASSERT_EQ(canvas->batches().size(), 3u);
    const CanvasStencil& write = canvas->batches()[0].stencil;
    EXPECT_TRUE(write.enabled);
    EXPECT_EQ(write.compare, SC::Always);
    EXPECT_EQ(write.pass, SO::Replace);
    EXPECT_EQ(write.ref, 1);
    EXPECT_TRUE(write.colorWrite);
    EXPECT_FALSE(canvas->batches()[0].clip);
    const CanvasStencil& test = canvas->batches()[1].stencil;
    EXPECT_EQ(test.compare, SC::Equal);
    EXPECT_EQ(test.ref, 1);
    EXPECT_EQ(test.readMask, 1);
    EXPECT_EQ(test.writeMask, 0);
    EXPECT_TRUE(canvas->batches()[1].clip);
    EXPECT_EQ(canvas->batches()[1].clipRect, Rect(350, 250, 100, 100));
    const CanvasStencil& erase = canvas->batches()[2].stencil;
    EXPECT_EQ(erase.pass, SO::Zero);
    EXPECT_EQ(erase.writeMask, 1);
    EXPECT_FALSE(erase.colorWrite);
    EXPECT_EQ(BoundsOf(canvas->batches()[2]), Rect(350, 250, 100, 100));
    // A graphic after the mask is not masked.
    Image* after = MakeImage(root(), {10, 10}, {300, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(canvas->batches().back().stencil.enabled);
    Object::DestroyImmediate(after->gameObject());

    // A nested mask narrows the clip and adds a stencil level.
    GameObject* sub = UiObject("Sub", window->transform(), {40, 200});
    sub->AddComponent<Image>();
    sub->AddComponent<Mask>();
    Image* deep = MakeImage(sub->transform(), {500, 500});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(deep->stencilValue(), 3);
    EXPECT_EQ(deep->clipRect(), Rect(380, 250, 40, 100));

    // The nested mask writes bit 2 where bit 1 is set; its children need both.
    bool sawNested = false;
    for (const CanvasBatch& b : canvas->batches())
        if (b.stencil.pass == SO::Replace && b.stencil.ref == 3) {
            EXPECT_EQ(b.stencil.compare, SC::Equal);
            EXPECT_EQ(b.stencil.readMask, 1);
            EXPECT_EQ(b.stencil.writeMask, 3);
            sawNested = true;
        }
    EXPECT_TRUE(sawNested);

    // Hidden mask graphic: still writes the stencil, draws no colour; unmaskable graphics ignore masks.
    mask->showMaskGraphic(false);
    inside->maskable(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(inside->clipped());
    EXPECT_FALSE(canvas->batches()[0].stencil.colorWrite);
    EXPECT_EQ(inside->stencilValue(), 0);
    // A disabled mask does nothing.
    mask->enabled(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(outside->culled());
}

TEST_F(CanvasTest, RectMaskClipsWithoutAGraphic) {
    GameObject* view = UiObject("View", root(), {100, 100});
    view->AddComponent<RectMask2D>();
    Image* a = MakeImage(view->transform(), {300, 20});
    Image* gone = MakeImage(view->transform(), {20, 20}, {0, -300});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(a->clipRect(), Rect(350, 250, 100, 100));
    EXPECT_EQ(a->stencilValue(), 0);
    EXPECT_TRUE(gone->culled());
    ASSERT_EQ(canvas->batches().size(), 1u);
    EXPECT_TRUE(canvas->batches()[0].clip);
}

TEST_F(CanvasTest, DrawingOrderOfCanvases) {
    GameObject* top = UiObject("Top", nullptr);
    Canvas* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder(5);
    GameObject* nested = UiObject("Popup", root());
    Canvas* nestedCanvas = nested->AddComponent<Canvas>();
    nestedCanvas->overrideSorting(true);
    nestedCanvas->sortingOrder(10);
    MakeImage(nested->transform(), {10, 10});
    MakeImage(top->transform(), {10, 10});
    MakeImage(root(), {10, 10});

    GameObject* camObject = GameObject::Create("Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    GameObject* world = UiObject("CameraCanvas", nullptr);
    Canvas* camCanvas = world->AddComponent<Canvas>();
    camCanvas->renderMode(RenderMode::ScreenSpaceCamera);
    camCanvas->worldCamera(cam);
    camCanvas->sortingOrder(100);
    camCanvas->planeDistance(10);
    MakeImage(world->transform(), {10, 10});

    Canvas::ForceUpdateCanvases();
    const auto& order = CanvasUpdater::drawOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], camCanvas);  // camera canvases first, whatever their sorting order
    EXPECT_EQ(order[1], canvas);
    EXPECT_EQ(order[2], topCanvas);
    EXPECT_EQ(order[3], nestedCanvas);
    EXPECT_EQ(nestedCanvas->batches().size(), 1u);
    EXPECT_EQ(canvas->batches().size(), 1u);  // the nested canvas's image is not in its parent's batches
    EXPECT_EQ(nestedCanvas->renderOrder(), 3);
    EXPECT_FLOAT_EQ(nestedCanvas->scaleFactor(), canvas->scaleFactor());
}

// A steady UI (several batches on the root canvas, a mask, a nested canvas of its own) is rebuilt, batched
// and handed to the renderer every frame without allocating once the first frames have sized the lists.
TEST_F(CanvasTest, SteadyFramesAllocateNothing) {
    Texture2D tex(8, 8, "Atlas");
    auto sprite = Sprite::Create(&tex, Rect(0, 0, 4, 4));
    MakeImage(root(), {10, 10}, {-100, 0}, sprite.get());
    Text* label = UiObject("Label", root(), {200, 40})->AddComponent<Text>();
    label->text("Shop");
    MakeImage(root(), {10, 10}, {-95, 0}, sprite.get());
    GameObject* window = UiObject("Window", root(), {100, 100});
    window->AddComponent<Image>();
    window->AddComponent<Mask>();
    MakeImage(window->transform(), {300, 50});
    GameObject* popup = UiObject("Popup", root());
    popup->AddComponent<Canvas>()->overrideSorting(true);
    MakeImage(popup->transform(), {10, 10}, {}, sprite.get());
    Frames(3);
    const int32_t batches = RenderPipeline::lastFrameStats().canvasBatches;
    ASSERT_GE(batches, 6);

    AllocationCounter counter;
    Frames(5);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(RenderPipeline::lastFrameStats().canvasBatches, batches);
}

TEST_F(CanvasTest, CameraCanvasFillsTheCameraView) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform()->position({1, 2, -5});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView(60);
    canvas->renderMode(RenderMode::ScreenSpaceCamera);
    canvas->worldCamera(cam);
    canvas->planeDistance(10);
    Image* img = MakeImage(root(), {100, 100});
    Stretch(Rt(img->gameObject()));
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(root()->position().z, 5, 1e-3f);
    EXPECT_NEAR(root()->lossyScale().y, 2 * 10 * std::tan(30 * Mathf::Deg2Rad) / 600, 1e-5f);
    ASSERT_EQ(canvas->batches().size(), 1u);
    const Rect r = BoundsOf(canvas->batches()[0]);
    EXPECT_NEAR(r.x, 0, 0.05f);
    EXPECT_NEAR(r.y, 0, 0.05f);
    EXPECT_NEAR(r.width, 800, 0.1f);
    EXPECT_NEAR(r.height, 600, 0.1f);
    EXPECT_EQ(canvas->eventCamera(), cam);
}

}  // namespace
