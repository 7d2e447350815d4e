// The shipped menu and level lighting in a window under a (virtual) X display: the light and ambient of
// the "MainMenu" and "Level" scenes, taken from the packed bundle, on a grey lit sphere that stays across
// the loads. The menu's warm light shows first; as the level's scene loads, its cool light blends in over
// its 0.5 s while the menu's ambient stays. The frames at the start, halfway and the end are checked
// pixel by pixel and kept as <build>/test-output/light_blend_*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/LightValueLerpBase.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/TempBundles.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/JsonValue.h"
#include "engine/window/XvfbDisplay.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 160, kH = 160;

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// The lighting of a shipped scene alone: its render settings and its "Directional Light" root.
std::string LightingOf(const engine::AssetBundle& scenes, const std::string& name) {
    std::shared_ptr<const engine::JsonDocument> doc =
        scenes.LoadDocument("Assets/Project_Assets/BundleScenes/" + name + ".scene");
    if (doc == nullptr) return {};
    std::string light;
    engine::JsonValue roots = doc->root().find("roots");
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].find("name").string() == "Directional Light") light = roots[i].dump();
    if (light.empty() || doc->root().find("renderSettings").missing()) return {};
    return R"({"name": ")" + name + R"(Lighting", "renderSettings": )" + doc->root().find("renderSettings").dump() +
           R"(, "roots": [)" + light + "]}";
}

class LightBlendWindowTest : public CoreTest {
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
        clock_->SetStep(0.05);
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        if (windowOpen_) engine::Window::Close();
        CoreTest::TearDown();
    }

    // The camera and the sphere, kept across scene loads.
    void Stage() {
        engine::GameObject* camera = engine::GameObject::Create("Camera");
        camera->transform()->position(engine::Vector3(0.0f, 0.0f, -3.0f));
        auto* cam = camera->AddComponent<engine::Camera>();
        cam->clearFlags(engine::CameraClearFlags::SolidColor);
        cam->backgroundColor(engine::Color(0.05f, 0.05f, 0.05f, 1.0f));
        engine::Object::DontDestroyOnLoad(camera);
        engine::GameObject* sphere = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere, "Sphere");
        auto* grey = engine::RuntimeAssets::Create<engine::Material>(engine::ShaderAsset::Find("Standard"));
        grey->color(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
        sphere->GetComponent<engine::MeshRenderer>()->sharedMaterial(grey);
        engine::Object::DontDestroyOnLoad(sphere);
    }

    // The centre of the sphere (facing the camera) in the last frame, which is kept as a PNG.
    engine::Color32 Shot(const std::string& name) {
        std::vector<engine::Color32> px;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(engine::Window::ReadLastFrame(px, w, h));
        const fs::path out = BuildFolder() / "test-output";
        fs::create_directories(out);
        std::string error;
        EXPECT_TRUE(engine::Window::SaveScreenshot((out / ("light_blend_" + name + ".png")).string(), error)) << error;
        if (w != kW || h != kH) return {};
        return px[static_cast<size_t>(kH / 2) * kW + kW / 2];
    }

    bool windowOpen_ = false;
    testing_support::TempBundles files_;
};

TEST_F(LightBlendWindowTest, TheLevelsCoolLightBlendsInOverTheMenusWarmOne) {
    std::string menu, level;
    {
        engine::AssetBundle* shipped = engine::AssetBundle::LoadFromFile((BuildFolder() / "StreamingAssets" / "bundlescenes").string());
        ASSERT_NE(shipped, nullptr);
        menu = LightingOf(*shipped, "MainMenu");
        level = LightingOf(*shipped, "Level");
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }
    ASSERT_FALSE(menu.empty()) << "the menu scene has no directional light or no render settings";
    ASSERT_FALSE(level.empty()) << "the level scene has no directional light or no render settings";
    const std::string prefix = "Assets/Project_Assets/BundleScenes/";
    ASSERT_NE(engine::AssetBundle::LoadFromFile(files_.write(
                  "scenes", {{prefix + "MainMenuLighting.scene", menu}, {prefix + "LevelLighting.scene", level}}, true)),
              nullptr);

    Stage();
    engine::SceneManager::LoadScene("MainMenuLighting");
    ASSERT_NE(LightValueLerpBase::instance(), nullptr);
    Frames(12);  // the menu's light settles
    const engine::Color32 warm = Shot("menu");

    engine::SceneManager::LoadScene("LevelLighting");
    Frames(1);
    const engine::Color32 start = Shot("level_start");
    Frames(4);  // 0.25 s: halfway
    const engine::Color32 half = Shot("level_half");
    Frames(6);
    const engine::Color32 cool = Shot("level_done");

    // The menu's light is warm (more red than blue), the level's cool (more blue than red); the warmth
    // (red less blue) falls steadily through the blend. (The channels on their own need not: the light
    // also turns and brightens.)
    auto warmth = [](const engine::Color32& c) { return static_cast<int>(c.r) - static_cast<int>(c.b); };
    EXPECT_GT(warmth(warm), 10) << int(warm.r) << " " << int(warm.g) << " " << int(warm.b);
    EXPECT_LT(warmth(cool), -10) << int(cool.r) << " " << int(cool.g) << " " << int(cool.b);
    EXPECT_LE(warmth(start), warmth(warm));
    EXPECT_GT(warmth(start), warmth(half) + 10) << "one frame in, the level's light is not there yet";
    EXPECT_GT(warmth(half), warmth(cool) + 10) << "halfway, the level's light is not all there";
    EXPECT_EQ(log.count(engine::LogType::Warning), 0);
}

}  // namespace
}  // namespace core_test
