// Authored templates in a window: a built-in cube with a red material, a renderer whose material is
// missing, and the content's model demo (imported models, a skinned runner, a sprite). Every frame is
// kept as a PNG in <build>/test-output/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TempBundles.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/scene/Instantiate.h"
#include "engine/window/XvfbDisplay.h"

using namespace engine;
using testing_support::TempBundles;

namespace {

constexpr int kW = 240, kH = 180;

std::filesystem::path BuildFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path(); }

class ModelWindowTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!tibbo::test::XvfbDisplay::Get().available())
            GTEST_SKIP() << "no X server could be started: " << tibbo::test::XvfbDisplay::Get().why();
        RegisterEngineTypes();
        Shader::ResetGlobals();
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        std::string error;
        ASSERT_TRUE(Window::Open(o, error)) << error;
    }
    void TearDown() override {
        AssetBundle::UnloadAllAssetBundles(true);
        Window::Close();
        Shader::ResetGlobals();
        EngineTest::TearDown();
    }
    // The last frame (top row first), also written to <build>/test-output/<name>.png.
    std::vector<Color32> Shot(const std::string& name) {
        std::vector<Color32> px;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(Window::ReadLastFrame(px, w, h));
        std::vector<Color32> top(px.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                top[static_cast<size_t>(y * w + x)] = px[static_cast<size_t>((h - 1 - y) * w + x)];
        const std::filesystem::path dir = BuildFolder() / "test-output";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(Window::SaveScreenshot((dir / (name + ".png")).string(), error)) << error;
        width = w;
        height = h;
        return top;
    }
    Color32 At(const std::vector<Color32>& px, int x, int y) const {
        return px[static_cast<size_t>(y * width + x)];
    }
    int Count(const std::vector<Color32>& px, bool (*match)(Color32)) const {
        int n = 0;
        for (Color32 c : px) n += match(c) ? 1 : 0;
        return n;
    }
    static bool IsRed(Color32 c) { return c.r > 200 && c.g < 40 && c.b < 40; }
    static bool IsBackground(Color32 c) { return c.b > 200 && c.r < 40 && c.g < 40; }

    // A camera 5 units before the origin, clearing to blue, a light along +z, and the template.
    GameObject* Stage(AssetBundle* bundle, const char* prefab) {
        auto* prototype = bundle->LoadAsset<GameObject>(prefab);
        EXPECT_NE(prototype, nullptr);
        if (!prototype) return nullptr;
        return Instantiate(prototype);
    }

    TempBundles files;
    int width = 0, height = 0;
};

const char* kStage = R"({
  "children": [
    {"name": "Camera", "transform": {"localPosition": {"z": -5}},
     "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": {"r": 0, "g": 0, "b": 1, "a": 1}}}]},
    {"name": "Sun", "components": [{"type": "Light", "fields": {"intensity": 1}}]},
    {"name": "Cube", "transform": {"localEulerAngles": {"y": 30}},
     "components": [{"type": "MeshFilter", "fields": {"sharedMesh": "builtin:Cube"}},
                    {"type": "MeshRenderer", "fields": {"sharedMaterials": ["%MATERIAL%"]}}]}
  ]})";

std::string StageWith(const std::string& material) {
    std::string s = kStage;
    s.replace(s.find("%MATERIAL%"), 10, material);
    return s;
}

}  // namespace

TEST_F(ModelWindowTest, ABuiltinCubeWithARedMaterialDrawsRed) {
    AssetBundle* bundle = AssetBundle::LoadFromFile(files.write(
        "bundleresources", {{"Materials/Red.mat", R"({"shader": "Unlit/Color", "colors": {"_Color": "#ff0000"}})"},
                            {"Prefabs/Stage.prefab", StageWith("Materials/Red.mat")}}));
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(Stage(bundle, "Prefabs/Stage.prefab"), nullptr);
    Frames(2);
    std::vector<Color32> px = Shot("model_red_builtin_cube");
    EXPECT_TRUE(IsRed(At(px, kW / 2, kH / 2))) << int(At(px, kW / 2, kH / 2).r);
    EXPECT_TRUE(IsBackground(At(px, 2, 2)));
    // A unit cube turned 30 degrees, 5 units away at 60 degrees of view: about a fifth of the height.
    const int red = Count(px, IsRed);
    EXPECT_GT(red, kW * kH / 40);
    EXPECT_LT(red, kW * kH / 6);
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

TEST_F(ModelWindowTest, AMissingMaterialWarnsAndDrawsWithTheDefault) {
    AssetBundle* bundle = AssetBundle::LoadFromFile(
        files.write("bundleresources", {{"Prefabs/Stage.prefab", StageWith("Materials/Gone.mat")}}));
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(Stage(bundle, "Prefabs/Stage.prefab"), nullptr);
    EXPECT_TRUE(log.has(LogType::Warning, {"Prefabs/Stage.prefab", "sharedMaterials[0]", "'Materials/Gone.mat' not found"}));
    Frames(2);
    std::vector<Color32> px = Shot("model_default_material_cube");
    // The default material: lit white, so the faces the light reaches are light grey, none red.
    const Color32 c = At(px, kW / 2, kH / 2);
    EXPECT_GT(c.r, 120);
    EXPECT_NEAR(c.r, c.g, 8);
    EXPECT_NEAR(c.g, c.b, 8);
    EXPECT_EQ(Count(px, IsRed), 0);
}

TEST_F(ModelWindowTest, TheContentModelDemoDraws) {
    const std::filesystem::path packed = BuildFolder() / "StreamingAssets" / "bundleresources";
    if (!std::filesystem::exists(packed)) GTEST_SKIP() << "content not packed";
    AssetBundle* bundle = AssetBundle::LoadFromFile(packed.string());
    ASSERT_NE(bundle, nullptr);
    GameObject* demo = Stage(bundle, "Demo/ModelDemo.prefab");
    ASSERT_NE(demo, nullptr);
    Frames(10);  // the runner is half a stride in
    std::vector<Color32> px = Shot("model_demo");
    EXPECT_EQ(log.count(LogType::Warning), 0) << (log.entries().empty() ? "" : log.entries()[0].text);
    auto near = [](Color32 a, Color32 b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    };
    int sky = 0, red = 0, shirt = 0, ramp = 0;
    for (Color32 c : px) {
        sky += near(c, Color32(140, 184, 224, 255), 6) ? 1 : 0;
        red += IsRed(c) ? 1 : 0;
        shirt += c.b > 120 && c.r < 90 && c.g < 140 && c.b > c.g + 40 ? 1 : 0;  // lit #2d6cdf
        ramp += c.r > 150 && c.g > 100 && c.b < 90 && c.r > c.g ? 1 : 0;           // lit #d9a441
    }
    EXPECT_GT(sky, kW * kH / 5);      // the demo camera clears to its sky colour
    EXPECT_GT(red, kW * kH / 100);    // the built-in cube with the red material
    EXPECT_GT(shirt, kW * kH / 1000);  // the skinned runner's shirt
    EXPECT_GT(ramp, kW * kH / 200);   // the imported ramp
}
