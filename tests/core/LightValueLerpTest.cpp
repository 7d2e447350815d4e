// The scene-lighting blender across real scene loads: the first scene's blender stays and keeps its
// ambient; a later scene's light is blended in over that scene's time (at once for no time, not at all
// when the scene asks for no light changes); a target changed during a blend restarts it from where it is.
#include <string>

#include "core/CoreTestFixture.h"
#include "core/LightValueLerp.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TempBundles.h"
#include "engine/object/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "support/CountingAllocator.h"

namespace core_test {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::RenderSettings;

struct SceneLight {
    Color color;
    float intensity;
    float yaw;  // degrees about y
    float duration;
    bool noLightChanges;
    Color ambient;
    float ambientIntensity;
    int32_t cullingMask;
};

std::string ColorJson(const Color& c) {
    return R"({"r": )" + std::to_string(c.r) + R"(, "g": )" + std::to_string(c.g) + R"(, "b": )" + std::to_string(c.b) +
           R"(, "a": 1})";
}

std::string SceneJson(const std::string& name, const SceneLight& l) {
    return R"({"name": ")" + name + R"(", "renderSettings": {"ambientLight": )" + ColorJson(l.ambient) +
           R"(, "ambientIntensity": )" + std::to_string(l.ambientIntensity) + R"(},
      "roots": [
        {"name": "Sun", "transform": {"localEulerAngles": {"x": 0, "y": )" + std::to_string(l.yaw) + R"(, "z": 0}},
         "components": [
           {"type": "Light", "fields": {"type": "Directional", "color": )" + ColorJson(l.color) +
           R"(, "intensity": )" + std::to_string(l.intensity) + R"(, "cullingMask": )" + std::to_string(l.cullingMask) + R"(}},
           {"type": "LightValueLerp", "fields": {"mainLight": "Sun", "transitionDuration": )" + std::to_string(l.duration) +
           R"(, "noLightChanges": )" + (l.noLightChanges ? "true" : "false") + R"(}}]},
        {"name": "Prop"}]})";
}

const SceneLight kFirst{{1.0f, 0.8f, 0.6f, 1.0f}, 1.0f, 0.0f, 0.5f, false, {0.4f, 0.5f, 0.6f, 1.0f}, 0.8f, -1};
const SceneLight kSecond{{0.2f, 0.4f, 1.0f, 1.0f}, 2.0f, 90.0f, 0.5f, false, {0.9f, 0.1f, 0.1f, 1.0f}, 0.3f, 5};

void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class LightValueLerpTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        clock_->SetStep(0.05);
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        CoreTest::TearDown();
    }

    // A scenes bundle with "First" (kFirst) and "Second" (kSecond changed by `second`), loaded.
    void WriteScenes(const SceneLight& second) {
        const std::string prefix = "Assets/Project_Assets/BundleScenes/";
        ASSERT_NE(engine::AssetBundle::LoadFromFile(files_.write(
                      "scenes", {{prefix + "First.scene", SceneJson("First", kFirst)}, {prefix + "Second.scene", SceneJson("Second", second)}},
                      true)),
                  nullptr);
    }

    static engine::Light* SunOf(const std::string& sceneName) {
        engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
        if (scene == nullptr) return nullptr;
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (root->name() == "Sun") return root->GetComponent<engine::Light>();
        return nullptr;
    }

    testing_support::TempBundles files_;
};

TEST_F(LightValueLerpTest, ALaterScenesLightBlendsInAndTheFirstScenesAmbientStays) {
    struct Case {
        const char* name;
        float duration;
        bool noLightChanges;
    };
    for (const Case c : {Case{"a half-second blend", 0.5f, false}, Case{"no blend time", 0.0f, false},
                         Case{"no light changes", 0.5f, true}}) {
        SCOPED_TRACE(c.name);
        engine::Engine::Reset();
        RegisterGameComponents();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        SceneLight second = kSecond;
        second.duration = c.duration;
        second.noLightChanges = c.noLightChanges;
        WriteScenes(second);

        engine::SceneManager::LoadScene("First");
        LightValueLerpBase* kept = LightValueLerpBase::instance();
        ASSERT_NE(kept, nullptr);
        engine::Light* sun = kept->mainLight.get();
        ASSERT_NE(sun, nullptr);
        // The blender saw the scene's own ambient as it woke.
        ExpectColor(kept->ambientTargetColor, kFirst.ambient);
        EXPECT_FLOAT_EQ(kept->ambientTargetIntensity, kFirst.ambientIntensity);
        Frames(12);  // the first scene's values settle: ambient colour × intensity
        ExpectColor(RenderSettings::ambientLight(), kFirst.ambient * kFirst.ambientIntensity);

        engine::SceneManager::LoadScene("Second");
        EXPECT_EQ(LightValueLerpBase::instance(), kept);
        ASSERT_TRUE(engine::Ptr<engine::Light>(sun)) << "the first scene's light went with its scene";
        engine::Light* secondSun = SunOf("Second");
        ASSERT_NE(secondSun, nullptr);
        EXPECT_FALSE(secondSun->GetComponent<LightValueLerp>()->enabled());
        // The second scene's ambient is replaced by the kept one at once (already with its intensity
        // when the switch is instant).
        ExpectColor(RenderSettings::ambientLight(), c.duration == 0.0f ? kFirst.ambient * kFirst.ambientIntensity : kFirst.ambient);
        EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), kFirst.ambientIntensity);

        const Quaternion firstRotation = Quaternion::identity();
        const Quaternion secondRotation = Quaternion::Euler(0.0f, kSecond.yaw, 0.0f);
        if (c.noLightChanges) {
            Frames(12);
            EXPECT_TRUE(secondSun->enabled());
            ExpectColor(sun->color(), kFirst.color);
            EXPECT_FLOAT_EQ(sun->intensity(), kFirst.intensity);
            EXPECT_EQ(sun->cullingMask(), -1);
        } else if (c.duration == 0.0f) {
            // Switched at once, before any frame.
            EXPECT_FALSE(secondSun->enabled());
            ExpectColor(sun->color(), kSecond.color);
            EXPECT_FLOAT_EQ(sun->intensity(), kSecond.intensity);
            EXPECT_NEAR(Quaternion::Angle(sun->transform()->rotation(), secondRotation), 0.0f, 0.01f);
            EXPECT_EQ(sun->cullingMask(), kSecond.cullingMask);
        } else {
            EXPECT_FALSE(secondSun->enabled());
            ExpectColor(sun->color(), kFirst.color);  // nothing moved yet
            Frames(5);                                // half of the 0.5 s
            ExpectColor(sun->color(), Color::Lerp(kFirst.color, kSecond.color, 0.5f), 1e-3f);
            EXPECT_NEAR(sun->intensity(), 1.5f, 1e-3f);
            EXPECT_NEAR(Quaternion::Angle(sun->transform()->rotation(), Quaternion::Slerp(firstRotation, secondRotation, 0.5f)), 0.0f, 0.1f);
            Frames(6);
            ExpectColor(sun->color(), kSecond.color);
            EXPECT_FLOAT_EQ(sun->intensity(), kSecond.intensity);
            EXPECT_NEAR(Quaternion::Angle(sun->transform()->rotation(), secondRotation), 0.0f, 0.01f);
            EXPECT_EQ(sun->cullingMask(), kSecond.cullingMask);
        }
        // Whatever the light did, the ambient is the first scene's.
        Frames(12);
        ExpectColor(kept->ambientColor(), kFirst.ambient);
        EXPECT_FLOAT_EQ(kept->ambientIntensity(), kFirst.ambientIntensity);
        EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), kFirst.ambientIntensity);
        if (!c.noLightChanges) ExpectColor(RenderSettings::ambientLight(), kFirst.ambient * kFirst.ambientIntensity);
    }
}

TEST_F(LightValueLerpTest, ATargetSetTwiceInOneBlendRestartsFromThePartlyBlendedValue) {
    WriteScenes(kSecond);
    engine::SceneManager::LoadScene("First");
    LightValueLerpBase* kept = LightValueLerpBase::instance();
    ASSERT_NE(kept, nullptr);
    engine::Light* sun = kept->mainLight.get();
    Frames(12);
    ASSERT_FLOAT_EQ(sun->intensity(), 1.0f);

    kept->intensity(3.0f);
    EXPECT_FLOAT_EQ(kept->intensity(), 3.0f);  // reading gives the target
    Frames(5);
    EXPECT_NEAR(sun->intensity(), 2.0f, 1e-3f);
    kept->intensity(5.0f);
    EXPECT_NEAR(kept->currentIntensity, 2.0f, 1e-3f);  // the blend so far is kept
    EXPECT_NEAR(sun->intensity(), 2.0f, 1e-3f);
    Frames(5);
    EXPECT_NEAR(sun->intensity(), 3.5f, 1e-3f);  // halfway from 2 to 5, not from 1 or 3
    Frames(6);
    EXPECT_FLOAT_EQ(sun->intensity(), 5.0f);

    // The late step allocates nothing, blending or not.
    kept->intensity(1.0f);
    {
        tibbo::test::AllocationCounter counter;
        for (int i = 0; i < 20; ++i) kept->LateUpdate();
        EXPECT_EQ(counter.count(), 0u);
    }

    // With no blend time a new target applies at once.
    kept->transitionDuration = 0.0f;
    kept->color(Color(0.1f, 0.2f, 0.3f, 1.0f));
    ExpectColor(sun->color(), Color(0.1f, 0.2f, 0.3f, 1.0f));
    kept->ambientColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    ExpectColor(RenderSettings::ambientLight(), Color(0.5f, 0.5f, 0.5f, 1.0f) * kFirst.ambientIntensity);
}

}  // namespace
}  // namespace core_test
