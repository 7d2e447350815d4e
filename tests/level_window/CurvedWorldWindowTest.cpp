// The curved world and the level's backdrop in a window under a (virtual) X display: the shipped level
// scene's backdrop (taken from the packed bundle) behind a straight road of boxes that the curve
// controller bends to the right. The frame is kept as <build>/test-output/curved_world.png and checked
// pixel by pixel: the skyline's three layer colours and a cloud in the upper band, the road's far end
// bent off the centre, and a red box whose straight place lies outside the view but which the bend
// brings into it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/Gval.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/TempBundles.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/JsonValue.h"
#include "engine/window/XvfbDisplay.h"
#include "level/Background.h"
#include "level/CurveController.h"
#include "runner/ViewPoint.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 320, kH = 240;

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// The shipped level scene's "Background" root alone, in a scene of its own.
std::string BackdropScene(const engine::AssetBundle& scenes) {
    std::shared_ptr<const engine::JsonDocument> doc = scenes.LoadDocument("Assets/Project_Assets/BundleScenes/Level.scene");
    if (doc == nullptr) return {};
    engine::JsonValue roots = doc->root().find("roots");
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].find("name").string() == "Background")
            return R"({"name": "LevelBackdrop", "roots": [)" + roots[i].dump() + "]}";
    return {};
}

bool Near(const engine::Color32& c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

class CurvedWorldWindowTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!fs::exists(BuildFolder() / "StreamingAssets" / engine::AssetBundleManifest::kFileName))
            GTEST_SKIP() << "content not packed";
        if (!tibbo::test::XvfbDisplay::Get().available())
            GTEST_SKIP() << "no X server could be started: " << tibbo::test::XvfbDisplay::Get().why();
        engine::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        std::string error;
        ASSERT_TRUE(engine::Window::Open(o, error)) << error;
        windowOpen_ = true;
    }
    void TearDown() override {
        Gval::PlayerTransform.reset();
        engine::Engine::Reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        if (windowOpen_) engine::Window::Close();
        CoreTest::TearDown();
    }

    engine::Material* Colour(float r, float g, float b) {
        auto* m = engine::RuntimeAssets::Create<engine::Material>(engine::ShaderAsset::Find("Unlit/Color"));
        m->color(engine::Color(r, g, b, 1.0f));
        return m;
    }
    engine::GameObject* Box(const engine::Vector3& at, const engine::Vector3& size, engine::Material* m) {
        engine::GameObject* box = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube, "Box");
        box->transform()->position(at);
        box->transform()->localScale(size);
        box->GetComponent<engine::MeshRenderer>()->sharedMaterial(m);
        return box;
    }

    bool windowOpen_ = false;
    testing_support::TempBundles files_;
};

TEST_F(CurvedWorldWindowTest, TheSkylineStandsBehindTheBentRoad) {
    std::string scene;
    {
        engine::AssetBundle* shipped = engine::AssetBundle::LoadFromFile((BuildFolder() / "StreamingAssets" / "bundlescenes").string());
        ASSERT_NE(shipped, nullptr);
        scene = BackdropScene(*shipped);
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }
    ASSERT_FALSE(scene.empty()) << "the level scene has no Background root";
    ASSERT_NE(engine::AssetBundle::LoadFromFile((BuildFolder() / "StreamingAssets" / "bundleresources").string()), nullptr);
    ASSERT_NE(engine::AssetBundle::LoadFromFile(
                  files_.write("scenes", {{"Assets/Project_Assets/BundleScenes/LevelBackdrop.scene", scene}}, true)),
              nullptr);
    engine::SceneManager::LoadScene("LevelBackdrop");
    Frames(1);

    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->transform()->position(engine::Vector3(0.0f, 4.0f, -8.0f));
    camera->transform()->eulerAngles(engine::Vector3(8.0f, 0.0f, 0.0f));
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->clearFlags(engine::CameraClearFlags::SolidColor);
    cam->backgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    cam->farClipPlane(1000.0f);

    // The player at the road's start publishes the view point.
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->AddComponent<ViewPoint>();
    Gval::PlayerTransform = player->transform();

    // A sharp bend to the right from the player on, at full strength at once.
    CurveController::CurveSettings settings;
    settings.ConstantVCurveStrength = 0.0f;
    settings.HCurve1Strength = 0.015f;
    settings.HCurve2Strength = 0.0f;
    auto* curves = engine::GameObject::Create("CurveController")->AddComponent<CurveController>();
    curves->ChangeCurveSettings(&settings);
    curves->HCurve1Range = RangedInt(0, 600);
    curves->HCurve2Range = RangedInt(600, 1200);
    curves->CurveStrength = 1.0f;
    CurveController::SetEditorEditModeKeyword(false);

    Background* background = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "Background") background = root->GetComponent<Background>();
    ASSERT_NE(background, nullptr);
    background->InitBackgrounds(Enums::Site::Zodirozo_Zoredev);
    EXPECT_TRUE(background->IsBackgroundLoaded());
    EXPECT_EQ(background->screenWidth, 200.0f);
    // Where the level keeps it for a player 120 units on, so the red box below stands in front of it.
    background->transform()->position(engine::Vector3(0.0f, background->backgroundYPos, 240.0f));

    // The road: grey slabs every 6 units out to z 114, striped every third one lighter.
    engine::Material* grey = Colour(0.35f, 0.35f, 0.38f);
    engine::Material* light = Colour(0.6f, 0.6f, 0.62f);
    for (int i = 0; i < 20; ++i)
        Box(engine::Vector3(0.0f, -0.25f, 6.0f * static_cast<float>(i)), engine::Vector3(7.5f, 0.5f, 5.5f), i % 3 == 0 ? light : grey);

    // The red box at z 140: its straight place lies far to the left, outside the view; the bend brings it
    // to just left of the centre.
    Frames(2);  // the view point and the curve values are in place
    const engine::CurvedWorld::Values bend = engine::CurvedWorld::Read();
    const float bendAt140 = bend.Offset(140.0f).x;
    const float boxX = -10.0f - bendAt140;
    const float halfWidthAt140 = std::tan(cam->fieldOfView() * 0.5f * 3.14159265f / 180.0f) * cam->aspect() * 148.0f;
    ASSERT_LT(boxX + 2.0f, -halfWidthAt140) << "the box's straight place is not outside the view";
    engine::GameObject* red = Box(engine::Vector3(boxX, 1.5f, 140.0f), engine::Vector3(4.0f, 3.0f, 4.0f), Colour(1.0f, 0.0f, 0.0f));
    Frames(2);

    std::vector<engine::Color32> px;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(engine::Window::ReadLastFrame(px, w, h));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    const fs::path out = BuildFolder() / "test-output";
    fs::create_directories(out);
    std::string error;
    EXPECT_TRUE(engine::Window::SaveScreenshot((out / "curved_world.png").string(), error)) << error;
    auto at = [&](int x, int y) { return px[static_cast<size_t>(kH - 1 - y) * kW + x]; };  // y 0: the top row

    // The upper band: each layer colour, a cloud and the sky.
    int layers[3] = {0, 0, 0}, cloud = 0, sky = 0;
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW; ++x) {
            const engine::Color32 c = at(x, y);
            layers[0] += Near(c, 0x5A, 0x4E, 0x8C);
            layers[1] += Near(c, 0x6E, 0x62, 0xA0);
            layers[2] += Near(c, 0x82, 0x76, 0xB4);
            cloud += Near(c, 0xF0, 0xF0, 0xF0, 3);
            sky += Near(c, 0xF2, 0xB8, 0x80);
        }
    EXPECT_GT(layers[0], 100) << "near city layer";
    EXPECT_GT(layers[1], 100) << "middle city layer";
    EXPECT_GT(layers[2], 100) << "far city layer";
    EXPECT_GT(cloud, 30) << "clouds";
    EXPECT_GT(sky, 200) << "sky";

    // The road: under the camera it runs straight ahead; its far end is bent to the right.
    auto isRoad = [](const engine::Color32& c) { return Near(c, 89, 89, 97, 8) || Near(c, 153, 153, 158, 8); };
    EXPECT_TRUE(isRoad(at(kW / 2, kH - 10)));
    double sum = 0;
    int count = 0;
    int farRow = -1;
    for (int y = kH / 2; y < kH && farRow < 0; ++y) {
        for (int x = 0; x < kW; ++x)
            if (isRoad(at(x, y))) {
                sum += x;
                ++count;
            }
        if (count > 0) farRow = y;
    }
    ASSERT_GT(count, 0) << "no road in the lower half";
    EXPECT_GT(sum / count, kW / 2 + 20) << "the road's far end is not bent to the right (row " << farRow << ")";

    // The red box is drawn where the bend put it.
    int reds = 0;
    for (const engine::Color32& c : px) reds += Near(c, 255, 0, 0, 10);
    EXPECT_GT(reds, 10) << "the box bent into view was culled";
    EXPECT_TRUE(red->GetComponent<engine::MeshRenderer>()->isVisible());
}

}  // namespace
}  // namespace core_test

// The windowing and driver libraries (D-Bus, PulseAudio, Mesa) keep small allocations for the life of
// the process; they are theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libpulse\nleak:libpulsecommon\nleak:libGLX_mesa\nleak:swrast_dri\n"
           "leak:libLLVM\nleak:libX11\nleak:libxcb\nleak:libSDL2\n";
}
