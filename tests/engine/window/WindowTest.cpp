// The window backend under a real (or virtual) X display with software OpenGL: what is drawn is read
// back from the frame and checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TempBundles.h"
#include "engine/core/Application.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MediaHost.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/window/XvfbDisplay.h"

using namespace engine;

namespace {

// Draws small scenes into a real window and judges them by the colours of single pixels or by the
// centre of the red area. Most tests use the fixture, which opens the window and supplies a
// blue-clearing camera and cubes; a test then calls Frames, fetches the picture with Frame and
// samples it with At or RedCentroid. Frame also stores the picture's size, which both of these
// need for indexing, so it has to come first. Shader globals outlive a test and are reset on both
// sides. The last tests drive MediaHost instead, which opens and closes its own window.
constexpr int kW = 160, kH = 120;

class WindowTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip leaves SetUp here, before the window and the material exist. GoogleTest then
        // leaves out the test body but still runs TearDown, so Window::Close is also called with
        // no window open.
        if (!tibbo::test::XvfbDisplay::Get().available())
            GTEST_SKIP() << "no X server could be started: " << tibbo::test::XvfbDisplay::Get().why();
        Shader::ResetGlobals();
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        // Frames need not wait for the display's refresh.
        o.vsync = false;
        std::string error;
        ASSERT_TRUE(Window::Open(o, error)) << error;
        // The fixture owns this material and renderers get a plain pointer to it; it is released
        // after TearDown.
        red = std::make_unique<Material>(ShaderAsset::Find("Unlit/Color"));
        red->color(Color::red());
    }
    void TearDown() override {
        Window::Close();
        Shader::ResetGlobals();
        EngineTest::TearDown();
    }

    // The camera is left at the origin looking along +z, so a cube at z = 5 is straight ahead.
    // Clearing to a solid blue lets IsBlue recognise the pixels on which nothing was drawn.
    Camera* BlueCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        Camera* c = go->AddComponent<Camera>();
        c->clearFlags(CameraClearFlags::SolidColor);
        c->backgroundColor(Color::blue());
        c->fieldOfView(60);
        return c;
    }
    // The renderer is given the caller's material by pointer, so the material has to live as long
    // as frames draw this cube.
    MeshRenderer* Cube(const Vector3& at, Material* m) {
        GameObject* go = GameObject::Create("Cube");
        go->transform()->position(at);
        go->AddComponent<MeshFilter>()->sharedMesh(Primitives::Get(PrimitiveType::Cube));
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial(m);
        return r;
    }
    // The size is compared with Screen and not with kW and kH because a test resizes the window.
    std::vector<Color32> Frame() {
        std::vector<Color32> px;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(Window::ReadLastFrame(px, w, h));
        EXPECT_EQ(w, Screen::width());
        EXPECT_EQ(h, Screen::height());
        width = w;
        height = h;
        return px;
    }
    // Rows follow one another from the bottom up: at a width of 160, pixel (3, 2) is entry 2 * 160
    // + 3 = 323. The coordinates are not checked against the size.
    Color32 At(const std::vector<Color32>& px, int x, int y) const {
        return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // Limits instead of exact values leave room for rounding; white, black and mixed colours match
    // neither this test nor IsBlue.
    static bool IsRed(Color32 c) { return c.r > 200 && c.g < 40 && c.b < 40; }
    static bool IsBlue(Color32 c) { return c.b > 200 && c.r < 40 && c.g < 40; }
    // Centre of the red pixels (bottom-left origin); count in n.
    Vector2 RedCentroid(const std::vector<Color32>& px, int& n) const {
        double sx = 0, sy = 0;
        n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (IsRed(At(px, x, y))) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        // With no red pixel the division is avoided and the result is (-1, -1), a point outside
        // the picture. Such a point can still satisfy a "less than" check, so callers look at n as
        // well.
        return n ? Vector2(static_cast<float>(sx / n), static_cast<float>(sy / n)) : Vector2(-1, -1);
    }

    std::unique_ptr<Material> red;
    int width = 0, height = 0;
};

TEST_F(WindowTest, RedCubeBeforeABlueCamera) {
    EXPECT_EQ(Screen::width(), kW);
    EXPECT_EQ(Screen::height(), kH);
    // Confirms that the window backend is the one drawing.
    EXPECT_STREQ(RenderPipeline::backend().name(), "opengl");
    BlueCamera();
    Cube({0, 0, 5}, red.get());
    Frames(2);
    std::vector<Color32> px = Frame();
    EXPECT_TRUE(IsRed(At(px, kW / 2, kH / 2))) << int(At(px, kW / 2, kH / 2).r);
    // The first pair spells out its type, which lets the other corners be written as plain braces.
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}})
        EXPECT_TRUE(IsBlue(At(px, x, y))) << x << "," << y;
    int n = 0;
    Vector2 c = RedCentroid(px, n);
    EXPECT_NEAR(c.x, kW / 2.0f, 2.0f);
    EXPECT_NEAR(c.y, kH / 2.0f, 2.0f);
}

TEST_F(WindowTest, CurvedWorldValuesMoveTheCubeOnScreen) {
    BlueCamera();
    Cube({0, 0, 5}, red.get());
    Frames(1);
    int n0 = 0;
    std::vector<Color32> flat = Frame();
    Vector2 c0 = RedCentroid(flat, n0);
    // The cube's front face, 4.5 units away at 60 degrees of view, is about 23 pixels wide, some
    // 530 pixels in all, so 100 is a loose lower limit.
    ASSERT_GT(n0, 100);

    // The world bends down ahead of the viewpoint: the cube sinks on screen.
    Shader::SetGlobalFloat("_ConstantVCurveStrength", -0.04f);
    Frames(1);
    int n1 = 0;
    Vector2 c1 = RedCentroid(Frame(), n1);
    // Has to come before the comparison below: with no red left the centre would be (-1, -1), and
    // its y would pass as "lower".
    ASSERT_GT(n1, 50);
    // At 5 units one world unit is about 21 pixels high, so 10 pixels mean a drop of roughly half
    // a unit.
    EXPECT_LT(c1.y, c0.y - 10.0f);
    EXPECT_NEAR(c1.x, c0.x, 2.0f);

    // A sideways constant bend moves it right; in the editor-edit mode the world is flat again.
    Shader::SetGlobalFloat("_ConstantVCurveStrength", 0.0f);
    Shader::SetGlobalFloat("_ConstantHCurveStrength", 0.04f);
    Frames(1);
    int n2 = 0;
    Vector2 c2 = RedCentroid(Frame(), n2);
    EXPECT_GT(c2.x, c0.x + 10.0f);
    // The sideways strength is still set, so a return to the first position is the keyword's
    // doing.
    Shader::EnableKeyword("EDITOR_EDIT_MODE");
    Frames(1);
    int n3 = 0;
    Vector2 c3 = RedCentroid(Frame(), n3);
    EXPECT_NEAR(c3.x, c0.x, 1.0f);
    EXPECT_NEAR(c3.y, c0.y, 1.0f);
}

TEST_F(WindowTest, BendSectionsAreMeasuredFromTheViewpoint) {
    BlueCamera();
    Cube({0, 0, 5}, red.get());
    Frames(1);
    int n = 0;
    Vector2 c0 = RedCentroid(Frame(), n);
    // A bend starting at the viewpoint moves things ahead sideways; the same bend far behind the
    // viewpoint (the road already turned and runs straight) leaves them where they were.
    Shader::SetGlobalFloat("_Curve1Start", 0.0f);
    Shader::SetGlobalFloat("_Curve1Length", 40.0f);
    // The bend covers z from 0 to 40 and the cube stands at 5, inside it.
    Shader::SetGlobalFloat("_Curve1Strength", 0.08f);
    Frames(1);
    Vector2 c1 = RedCentroid(Frame(), n);
    EXPECT_GT(c1.x, c0.x + 5.0f);
    // The shader's viewpoint is a value of its own and is moved together with the camera. The cube
    // stays 5 units ahead, so positions on screen remain comparable, while the bend now ends 60
    // units behind the viewpoint.
    Shader::SetGlobalVector("_ViewPoint", Vector4(0, 0, 100, 0));
    GameObject::Find("Main Camera")->transform()->position({0, 0, 100});
    GameObject::Find("Cube")->transform()->position({0, 0, 105});
    Frames(1);
    Vector2 c2 = RedCentroid(Frame(), n);
    EXPECT_NEAR(c2.x, c0.x, 1.0f);
}

TEST_F(WindowTest, LightTexturesTransparencyAndCanvasDraw) {
    BlueCamera();
    // Lit white cube: dark without a light, bright with one shining along +z onto its front face.
    Material lit(ShaderAsset::Find("Standard"));
    MeshRenderer* cube = Cube({0, 0, 5}, &lit);
    Frames(1);
    // Taken before any light exists, as the dark reference for the same pixel.
    Color32 unlitCentre = At(Frame(), kW / 2, kH / 2);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity(1.0f);
    Frames(1);
    Color32 litCentre = At(Frame(), kW / 2, kH / 2);
    EXPECT_GT(litCentre.r, unlitCentre.r + 100);

    // A texture: 2 x 1 pixels, green then yellow, point sampled across the quad facing the camera.
    cube->gameObject()->SetActive(false);
    Texture2D tex(2, 1);
    tex.SetPixel32(0, 0, Color32(0, 255, 0, 255));
    tex.SetPixel32(1, 0, Color32(255, 255, 0, 255));
    // Point sampling keeps a hard edge between the two texels; smoothing would mix green and
    // yellow around the middle.
    tex.filterMode(FilterMode::Point);
    tex.Apply();
    Material textured(ShaderAsset::Find("Unlit/Texture"));
    textured.mainTexture(&tex);
    GameObject* quad = GameObject::Create("Quad");
    // At distance 2 the unit quad is about 52 pixels wide, from x = 54 to 106, with the change
    // from green to yellow at x = 80.
    quad->transform()->position({0, 0, 2});
    quad->AddComponent<MeshFilter>()->sharedMesh(Primitives::Get(PrimitiveType::Quad));
    quad->AddComponent<MeshRenderer>()->sharedMaterial(&textured);
    // Half-transparent red over it on the right.
    Material glass(ShaderAsset::Find("Unlit/Transparent"));
    glass.color(Color(1, 0, 0, 0.5f));
    GameObject* pane = GameObject::Create("Pane");
    // Nearer than the quad, the pane is centred about 17 pixels right of the middle and is about
    // 14 pixels wide. The plain yellow sample, 15 pixels above the middle, therefore lies clear of
    // it.
    pane->transform()->position({0.25f, 0, 1.5f});
    pane->transform()->localScale({0.2f, 0.2f, 1});
    pane->AddComponent<MeshFilter>()->sharedMesh(Primitives::Get(PrimitiveType::Quad));
    pane->AddComponent<MeshRenderer>()->sharedMaterial(&glass);
    // A canvas quad in the bottom-left corner.
    ListenerId pass = RenderPipeline::AddCanvasPass([](CanvasPass& p) {
        CanvasBatch b;
        Color32 white(255, 255, 255, 255);
        // Positions are in pixels from the bottom-left corner. The two triangles share the
        // diagonal from corner 0 to corner 2.
        b.vertices = {{{0, 0, 0}, white, {0, 0}}, {{0, 10, 0}, white, {0, 1}}, {{10, 10, 0}, white, {1, 1}},
                      {{10, 0, 0}, white, {1, 0}}};
        b.indices = {0, 1, 2, 0, 2, 3};
        p.Submit(std::move(b));
    });
    Frames(1);
    // The pass is registered with the pipeline and not with a scene object, so it is taken out by
    // its id before other tests draw.
    RenderPipeline::RemoveCanvasPass(pass);
    std::vector<Color32> px = Frame();
    Color32 left = At(px, kW / 2 - 15, kH / 2 - 10);
    EXPECT_TRUE(left.g > 200 && left.r < 40 && left.b < 40) << int(left.r) << "," << int(left.g);
    Color32 right = At(px, kW / 2 + 15, kH / 2 + 15);
    EXPECT_TRUE(right.r > 200 && right.g > 200 && right.b < 40) << int(right.r) << "," << int(right.g);
    Color32 blended = At(px, kW / 2 + 17, kH / 2);  // yellow under half red
    EXPECT_NEAR(blended.r, 255, 3);
    // Half of the yellow's green shows through: 255 * 0.5 is about 128. Red is full in both layers
    // and stays at 255.
    EXPECT_NEAR(blended.g, 128, 6);
    Color32 ui = At(px, 3, 3);
    EXPECT_TRUE(ui.r > 250 && ui.g > 250 && ui.b > 250);
}

TEST_F(WindowTest, CanvasStencilMasksLaterBatches) {
    BlueCamera();
    auto quad = [](float x0, float y0, float x1, float y1, Color32 c) {
        CanvasBatch b;
        b.vertices = {{{x0, y0, 0}, c, {0, 0}}, {{x0, y1, 0}, c, {0, 1}}, {{x1, y1, 0}, c, {1, 1}}, {{x1, y0, 0}, c, {1, 0}}};
        b.indices = {0, 1, 2, 0, 2, 3};
        return b;
    };
    // The callback refers to the local quad helper, so it must be removed before this function
    // returns.
    ListenerId pass = RenderPipeline::AddCanvasPass([&](CanvasPass& p) {
        CanvasBatch mask = quad(0, 0, kW / 2.0f, static_cast<float>(kH), Color32(255, 255, 255, 255));
        mask.stencil.enabled = true;
        mask.stencil.ref = 1;
        mask.stencil.writeMask = 0xFF;
        mask.stencil.pass = CanvasStencil::Op::Replace;
        // The left half receives stencil value 1 but no colour.
        mask.stencil.colorWrite = false;
        p.Submit(std::move(mask));
        CanvasBatch masked = quad(0, 0, static_cast<float>(kW), static_cast<float>(kH), Color32(255, 0, 0, 255));
        masked.stencil.enabled = true;
        masked.stencil.ref = 1;
        // Red covers the whole screen but is kept only where the stencil holds 1, which is x below
        // 80. This works only if the mask is submitted first.
        masked.stencil.compare = CanvasStencil::Compare::Equal;
        p.Submit(std::move(masked));
    });
    Frames(2);
    RenderPipeline::RemoveCanvasPass(pass);
    std::vector<Color32> px = Frame();
    EXPECT_TRUE(IsRed(At(px, 10, kH / 2)));
    EXPECT_TRUE(IsBlue(At(px, kW - 10, kH / 2)));
}

TEST_F(WindowTest, CameraIntoARenderTextureIsReadBackAndMirroringKeepsFaces) {
    Camera* cam = BlueCamera();
    Cube({0, 0, 5}, red.get());
    RenderTexture rt(32, 32, 24);
    CameraRendering::targetTexture(cam, &rt);
    Frames(1);
    // In 32 pixels of height the cube is only about 6 pixels wide, so the centre and a far corner
    // are enough to tell cube from background.
    EXPECT_TRUE(IsRed(rt.GetPixel32(16, 16)));
    EXPECT_TRUE(IsBlue(rt.GetPixel32(0, 0)));
    // The texture is a local object and the next check reads the window, so the camera is turned
    // back to the screen.
    CameraRendering::targetTexture(cam, nullptr);

    // A mirrored projection flips the winding; inverted culling around the draw keeps the cube solid.
    struct Mirror : Behaviour, CameraCallbacks {
        void OnPreCull() override {
            Camera* c = GetComponent<Camera>();
            // Each frame starts from the plain projection. Without the reset the flip would be
            // multiplied in again, and two flips cancel out.
            c->ResetProjectionMatrix();
            c->projectionMatrix(c->projectionMatrix() * Matrix4x4::Scale({-1, 1, 1}));
        }
        void OnPreRender() override { GL::invertCulling(true); }
        // The culling switch is static state, so it is put back once this camera has drawn.
        void OnPostRender() override { GL::invertCulling(false); }
    };
    cam->gameObject()->AddComponent<Mirror>();
    Frames(1);
    EXPECT_TRUE(IsRed(At(Frame(), kW / 2, kH / 2)));
}

TEST_F(WindowTest, ResizingTheWindowResizesTheScreen) {
    BlueCamera();
    Window::SetSize(200, 100);
    // The new size may reach the program some frames after the request, so frames are run until it
    // shows, at most 20.
    for (int i = 0; i < 20 && Screen::width() != 200; ++i) Frames(1);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 100);
    Frames(1);
    std::vector<Color32> px = Frame();
    EXPECT_EQ(px.size(), 200u * 100u);
    // Column 199 did not exist at the old width of 160, so this pixel shows that the enlarged area
    // is drawn too.
    EXPECT_TRUE(IsBlue(At(px, 199, 99)));
}

TEST_F(WindowTest, ScreenshotIsAPngOfTheLastFrame) {
    Window::Close();  // the media host opens its own
    BlueCamera();
    Cube({0, 0, 5}, red.get());
    testing_support::TempBundles files;
    const std::string path = files.path("window_shot.png");
    MediaOptions o;
    o.windowWidth = kW;
    o.windowHeight = kH;
    o.screenshotPath = path;
    o.sound = false;
    std::string error;
    ASSERT_TRUE(MediaHost::Start(o, error)) << error;
    EXPECT_TRUE(MediaHost::windowed());
    Frames(3);
    // The file is read only after Finish has succeeded, and the window is closed by then.
    ASSERT_TRUE(MediaHost::Finish(error)) << error;
    EXPECT_FALSE(Window::isOpen());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int32_t w = 0, h = 0;
    std::vector<Color32> px;
    ASSERT_TRUE(Texture2D::DecodePNG(bytes, w, h, px, &error)) << error;
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // The pixels come from the file and not from Frame, so the size that At relies on is set by
    // hand.
    width = w;
    height = h;
    EXPECT_TRUE(IsRed(At(px, kW / 2, kH / 2)));
    EXPECT_TRUE(IsBlue(At(px, 1, kH - 2)));
    std::remove(path.c_str());

    // Headless runs cannot take one.
    o.headless = true;
    // The options still hold the screenshot path; together with headless that makes Start refuse
    // and give the reason.
    EXPECT_FALSE(MediaHost::Start(o, error));
    EXPECT_NE(error.find("--screenshot needs a window"), std::string::npos);
}

TEST(MediaHostDisplayTest, WithNeitherDisplayVariableTheRunIsHeadless) {
    // Kept and put back: the other tests of this program use the (virtual) display.
    std::optional<std::string> saved[2];
    const char* names[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
    for (int i = 0; i < 2; ++i) {
        // The value is copied before unsetenv, which may invalidate the pointer from getenv. An
        // empty optional stands for "was not set", which differs from an empty string.
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        unsetenv(names[i]);
    }
    MediaOptions o;
    o.sound = false;
    std::string error;
    EXPECT_FALSE(MediaHost::displayAvailable());
    // A missing display is no error in itself: Start succeeds without a window. Only the request
    // for a screenshot, added below, makes it fail.
    EXPECT_TRUE(MediaHost::Start(o, error)) << error;
    EXPECT_FALSE(MediaHost::windowed());
    EXPECT_TRUE(MediaHost::Finish(error)) << error;
    o.screenshotPath = ::testing::TempDir() + "tibbo_no_display.png";
    EXPECT_FALSE(MediaHost::Start(o, error));
    EXPECT_NE(error.find("--screenshot needs a display"), std::string::npos) << error;
    // An empty variable is no display either.
    setenv("WAYLAND_DISPLAY", "", 1);
    EXPECT_FALSE(MediaHost::displayAvailable());
    // The checks above are EXPECTs, which carry on after a failure, so this restoring loop is
    // still reached.
    for (int i = 0; i < 2; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

}  // namespace

// The windowing and driver libraries (D-Bus, PulseAudio, Mesa) keep small allocations for the life of
// the process; they are theirs, not the engine's.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name, hence the C linkage. Each line is a
    // pattern: a leak is ignored if a frame of its allocation stack matches, which also covers
    // engine memory allocated through a call from one of these libraries.
    return "leak:libdbus-1.so\nleak:libpulse\nleak:libpulsecommon\nleak:libGLX_mesa\nleak:swrast_dri\n"
           "leak:libLLVM\nleak:libX11\nleak:libxcb\nleak:libSDL2\n";
}
