// The boot's shader warm-up: one draw per shader and per keyword, each on a fresh material, in slices of
// 5 ms of real time, into a small render texture that is released at the end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "core/CoreTestFixture.h"
#include "assets/ShaderWarmup.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/ShaderAsset.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/serialize/Json.h"

namespace core_test {
namespace {

using engine::LogType;

// What the recording shader saw of one draw (its fragment runs for every pixel of the triangle).
struct Draw {
    int32_t materialId = 0;
    engine::Ptr<engine::Material> material;
    std::vector<std::string> keywords;
    engine::Ptr<engine::RenderTexture> target;
    int32_t targetWidth = 0;  // while drawn into (a released target has no pixels)
    int32_t targetHeight = 0;
};

std::vector<Draw>& Draws() {
    static std::vector<Draw> draws;
    return draws;
}

engine::ShaderAsset* RecordingShader(const char* name) {
    engine::ShaderDesc desc;
    desc.cpuFragment = [](const engine::CpuFragment& f) {
        const int32_t id = f.material->GetInstanceID();
        if (Draws().empty() || Draws().back().materialId != id) {
            engine::RenderTexture* target = engine::RenderTexture::active();
            Draws().push_back({id, const_cast<engine::Material*>(f.material), f.material->shaderKeywords(), target,
                               target ? target->width() : 0, target ? target->height() : 0});
        }
        return engine::Color::white();
    };
    return engine::ShaderAsset::Register(name, desc);
}

// A clock that moves on by a fixed step on every reading.
std::function<double()> SteppingClock(double step, std::shared_ptr<int> reads = std::make_shared<int>(0)) {
    return [step, reads] { return step * (*reads)++; };
}

class ShaderWarmupTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Draws().clear();
        first = RecordingShader("Test/WarmupFirst");
        second = RecordingShader("Test/WarmupSecond");
    }

    // Starts the warm-up on the shared scheduler (its first slice runs at once).
    engine::RoutineHandle Start(const ShaderWarmup& warmup) {
        return engine::RoutineScheduler::Shared().Run(warmup.WarmupShaders());
    }
    static bool Running(const engine::RoutineHandle& h) { return engine::RoutineScheduler::Shared().IsRunning(h); }

    engine::ShaderAsset* first = nullptr;
    engine::ShaderAsset* second = nullptr;
};

TEST_F(ShaderWarmupTest, EachKeywordDrawsOnAFreshMaterialOfItsOwn) {
    ShaderWarmup warmup;
    warmup.ShaderInfos = {{first, {}}, {second, {"KW_A", "KW_B", "KW_C"}}};
    warmup.realtimeSinceStartup = SteppingClock(0.0);
    engine::RenderTexture previous(16, 16, 0);
    engine::RenderTexture::active(&previous);
    const int64_t triangles = engine::GL::trianglesDrawn();

    engine::RoutineHandle h = Start(warmup);
    EXPECT_FALSE(Running(h));
    EXPECT_EQ(engine::GL::trianglesDrawn() - triangles, 5);
    ASSERT_EQ(Draws().size(), 5u);
    const std::vector<std::vector<std::string>> keywords = {{}, {}, {"KW_A"}, {"KW_B"}, {"KW_C"}};
    for (size_t i = 0; i < Draws().size(); ++i) {
        EXPECT_EQ(Draws()[i].keywords, keywords[i]) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(Draws()[i].materialId, Draws()[j].materialId);
    }
    // Into an 8 x 8 ARGB32 target with a 32-bit depth buffer, and back to the previous target.
    engine::RenderTexture* target = Draws()[0].target.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Draws()[0].targetWidth, 8);
    EXPECT_EQ(Draws()[0].targetHeight, 8);
    EXPECT_EQ(target->depth(), 32);
    EXPECT_EQ(target->format(), engine::RenderTextureFormat::ARGB32);
    for (const Draw& d : Draws()) EXPECT_EQ(d.target.get(), target);
    EXPECT_EQ(engine::RenderTexture::active(), &previous);
    engine::RenderTexture::active(nullptr);

    // The target is released at the end and gone after the frame; so are the materials.
    EXPECT_FALSE(target->IsCreated());
    Frames(1);
    EXPECT_FALSE(Draws()[0].target);
    for (const Draw& d : Draws()) EXPECT_FALSE(d.material);
    EXPECT_EQ(log.count(LogType::Exception), 0);
}

TEST_F(ShaderWarmupTest, AMaterialWithoutShaderIsLoggedAndSkipped) {
    ShaderWarmup warmup;
    warmup.ShaderInfos = {{nullptr, {"KW_A"}}, {first, {}}};
    warmup.realtimeSinceStartup = SteppingClock(0.0);
    const int64_t triangles = engine::GL::trianglesDrawn();
    Start(warmup);
    EXPECT_EQ(engine::GL::trianglesDrawn() - triangles, 1);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(log.count(LogType::Exception, "material with null shader '(Manual Instance)' keyword null"), 1);
    EXPECT_EQ(log.count(LogType::Exception, "material with null shader '(Manual Instance)' keyword 'KW_A'"), 1);

    // Called directly, a missing material is reported the same way and nothing changes.
    ShaderWarmup::WarmupShader(nullptr, nullptr, nullptr);
    EXPECT_EQ(log.count(LogType::Exception, "material with null shader null keyword null"), 1);
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);
}

TEST_F(ShaderWarmupTest, WorkIsSlicedBy5MillisecondsOfRealTime) {
    // Every reading moves the clock 2 ms: the first slice (whose start and render texture take two
    // readings) ends after 2 draws, every later one after 3 (each slice runs over by one draw).
    ShaderWarmup warmup;
    warmup.ShaderInfos = {{first, {"KW_A", "KW_B", "KW_C"}}, {second, {"KW_A", "KW_B", "KW_C"}}};
    warmup.realtimeSinceStartup = SteppingClock(0.002);
    engine::RoutineHandle h = Start(warmup);
    const size_t expected[] = {2, 5, 8, 8};
    EXPECT_EQ(Draws().size(), expected[0]);
    for (size_t frame = 1; frame < 4; ++frame) {
        EXPECT_TRUE(Running(h)) << frame;
        Frames(1);
        EXPECT_EQ(Draws().size(), expected[frame]) << frame;
    }
    EXPECT_FALSE(Running(h));  // the last draw filled its slice: one more frame, then the end
}

TEST_F(ShaderWarmupTest, AnEmptyListEndsAtOnceWithoutATarget) {
    ShaderWarmup warmup;
    auto reads = std::make_shared<int>(0);
    warmup.realtimeSinceStartup = SteppingClock(0.001, reads);
    const size_t kept = engine::RuntimeAssets::Count();
    EXPECT_FALSE(Running(Start(warmup)));
    EXPECT_EQ(*reads, 0);
    EXPECT_EQ(engine::RuntimeAssets::Count(), kept);
}

TEST_F(ShaderWarmupTest, TheShippedListNamesRegisteredShadersAndWarmsUpHeadless) {
    // The init scene's asset registry carries this list (as its "shaderWarmup" field).
    const char* kShipped = R"json({
  "ShaderInfos": [
    {"Shader": "Standard", "Keywords": ["_EMISSION", "_ALPHATEST_ON"]},
    {"Shader": "Mobile/Diffuse", "Keywords": []},
    {"Shader": "Legacy Shaders/Diffuse", "Keywords": []},
    {"Shader": "Unlit/Color", "Keywords": []},
    {"Shader": "Unlit/Texture", "Keywords": []},
    {"Shader": "Unlit/Transparent", "Keywords": []},
    {"Shader": "Unlit/Transparent Cutout", "Keywords": []},
    {"Shader": "Mobile/Particles/Additive", "Keywords": []},
    {"Shader": "Mobile/Particles/Alpha Blended", "Keywords": []},
    {"Shader": "Sprites/Default", "Keywords": []},
    {"Shader": "UI/Default", "Keywords": []}
  ]
})json";
    auto* registry = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(std::string(R"({"shaderWarmup": )") + kShipped + "}", *registry));
    EXPECT_EQ(log.count(LogType::Warning), 0);
    const ShaderWarmup warmup = registry->shaderWarmup;
    engine::Object::DestroyImmediate(registry->gameObject());
    ASSERT_EQ(warmup.ShaderInfos.size(), 11u);
    for (const ShaderWarmup::ShaderInfo& info : warmup.ShaderInfos) EXPECT_TRUE(info.Shader);
    EXPECT_EQ(warmup.ShaderInfos[0].Shader.get(), engine::ShaderAsset::Find("Standard"));
    EXPECT_EQ(warmup.ShaderInfos[0].Keywords, (std::vector<std::string>{"_EMISSION", "_ALPHATEST_ON"}));

    // With the engine's own real-time clock the whole list runs to its end.
    const int64_t triangles = engine::GL::trianglesDrawn();
    engine::RoutineHandle h = Start(warmup);
    for (int i = 0; i < 20 && Running(h); ++i) Frames(1);
    EXPECT_FALSE(Running(h));
    EXPECT_EQ(engine::GL::trianglesDrawn() - triangles, 13);
    EXPECT_EQ(log.count(LogType::Exception), 0);
}

}  // namespace
}  // namespace core_test
