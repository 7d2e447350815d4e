// The curved world: the bend sections laid ahead of the player, the fade-in, the global values with the
// fog, the flattening, the deviation at the player, and the backdrop that scrolls against it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/random/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "level/Background.h"
#include "level/CurveController.h"
#include "level/LevelTestFixture.h"

namespace {

using level_test::LevelTest;
using Settings = CurveController::CurveSettings;

float Global(const char* name) { return engine::Shader::GetGlobalFloat(name); }

// Positions along z alone drive every case here. The backdrop tests below derive from this fixture
// too, so they place the player and build the controller the same way.
class CurvedWorldTest : public LevelTest {
protected:
    // The component lives on its game object, so the returned pointer is good only until that
    // object is destroyed. The loops below destroy it through gameObject().
    CurveController* MakeCurves() {
        engine::GameObject* object = engine::GameObject::Create("CurveController");
        return object->AddComponent<CurveController>();
    }
    // This only moves the transform. The controller and the backdrop take up the new z at the next
    // call that reads it, such as CheckCurves, GetXDeviation or UpdateBackground.
    void PlayerAt(float z) { player_->transform()->position(engine::Vector3(0.0f, 0.0f, z)); }
};

TEST_F(CurvedWorldTest, SectionsAreLaidAheadOfThePlayerAndLeapfrog) {
    const Settings defaults;
    for (int32_t seed : {1, 7, 42, 1000, 123456}) {
        engine::Random::InitState(seed);
        CurveController* curves = MakeCurves();
        curves->ChangeCurveSettings(&defaults);
        PlayerAt(10.0f);
        curves->CheckCurves();
        // These are copies, so they still hold the first layout after CheckCurves has moved the
        // sections, and the checks further down can compare against it.
        const RangedInt h1 = curves->HCurve1Range, h2 = curves->HCurve2Range;
        // The gap before section 1 is 0 to 1999, counted from the player: with z at 10 the start
        // lies between 10 and 10 + 1999 = 2009. The length is drawn separately, from 500 to 1999.
        EXPECT_GE(h1.MinValue, 10) << seed;
        EXPECT_LE(h1.MinValue, 2009) << seed;
        EXPECT_GE(h1.Range(), 500) << seed;
        EXPECT_LE(h1.Range(), 1999) << seed;
        // The second gap is counted from the end of section 1, not from the player, so the two
        // horizontal sections never overlap when first laid.
        EXPECT_GE(h2.MinValue, h1.MaxValue) << seed;
        EXPECT_LE(h2.MinValue, h1.MaxValue + 1999) << seed;
        EXPECT_GE(h2.Range(), 500) << seed;
        // Without RandomizeVerticalCurve the vertical sections stay flat.
        EXPECT_EQ(curves->VCurve1Range.MaxValue, 0);
        EXPECT_EQ(curves->VCurve2Range.MaxValue, 0);
        EXPECT_EQ(curves->VCurve1Strength, 0.0f);

        // Nothing changes while the player is inside; past section 1 it goes beyond section 2.
        PlayerAt(static_cast<float>(h1.MaxValue));
        // The end itself still counts as inside. By the bounds above it is at most 2009 + 1999 =
        // 4008, so the half added next is exact in a float and puts the player just past it.
        curves->CheckCurves();
        EXPECT_EQ(curves->HCurve1Range.MinValue, h1.MinValue);
        PlayerAt(static_cast<float>(h1.MaxValue) + 0.5f);
        curves->CheckCurves();
        // Only the section that was passed is laid again. Section 2 keeps its place and becomes
        // the nearer one.
        EXPECT_GE(curves->HCurve1Range.MinValue, h2.MaxValue) << seed;
        EXPECT_EQ(curves->HCurve2Range.MinValue, h2.MinValue) << seed;
        // No frame runs in this test, so the controller is removed immediately rather than left
        // beside the one the next seed creates.
        engine::Object::DestroyImmediate(curves->gameObject());
    }
}

TEST_F(CurvedWorldTest, OneEngineSeedLaysTheSameSections) {
    Settings settings;
    // With the vertical sections switched on, their random draws and strengths become part of the
    // comparison as well.
    settings.RandomizeVerticalCurve = true;
    std::vector<int32_t> runs[2];
    for (std::vector<int32_t>& run : runs) {
        // Seeding inside the loop restarts the sequence. Without it the second run would carry on
        // from where the first stopped and lay other sections.
        engine::Random::InitState(7);
        CurveController* curves = MakeCurves();
        curves->ChangeCurveSettings(&settings);
        // By the bounds of the test above, the first section ends at 1 + 1999 + 1999 = 3999 at the
        // latest. By z 6000 it has therefore been passed, and the runs also compare sections that
        // were laid again.
        for (float z : {1.0f, 3000.0f, 6000.0f, 9000.0f}) {
            PlayerAt(z);
            curves->CheckCurves();
            for (const RangedInt* r : {&curves->HCurve1Range, &curves->HCurve2Range, &curves->VCurve1Range, &curves->VCurve2Range}) {
                run.push_back(r->MinValue);
                run.push_back(r->MaxValue);
            }
            // The strength is stored in whole thousandths to fit the integer list: 12.3456 becomes
            // 12345. A difference smaller than that could go unnoticed.
            run.push_back(static_cast<int32_t>(curves->VCurve1Strength * 1000.0f));
        }
        engine::Object::DestroyImmediate(curves->gameObject());
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The vertical strengths come out with both signs over a few seeds, within the range.
    bool negative = false, positive = false;
    // The seeds are fixed, so whether both signs turn up does not change from one run to the next.
    for (int32_t seed = 1; seed <= 16; ++seed) {
        engine::Random::InitState(seed);
        CurveController* curves = MakeCurves();
        curves->ChangeCurveSettings(&settings);
        PlayerAt(1.0f);
        curves->CheckCurves();
        // The sign is free but the size is not, hence the absolute values below. Each seed sets
        // exactly one of the two flags, because the conditional yields the variable itself and the
        // assignment goes to it.
        const float s = curves->VCurve1Strength;
        EXPECT_GE(std::abs(s), 10.0f);
        EXPECT_LE(std::abs(s), 20.0f);
        (s < 0.0f ? negative : positive) = true;
        EXPECT_GE(curves->VCurve1Range.MinValue, 1);
        EXPECT_GE(curves->VCurve2Range.MinValue, curves->VCurve1Range.MaxValue);
        engine::Object::DestroyImmediate(curves->gameObject());
    }
    EXPECT_TRUE(negative && positive);
}

// A section bends one way in its first half and the other way in its second. For 100 to 300 with
// strength 20 the middle is 200: z 150 gives 20 and z 250 gives -20. The start, the middle, the
// end and everything outside give exactly 0.
TEST_F(CurvedWorldTest, DeviationOfASectionByItsHalves) {
    const struct {
        float z;
        float expected;
    } cases[] = {{150.0f, 20.0f}, {250.0f, -20.0f}, {200.0f, 0.0f}, {100.0f, 0.0f}, {300.0f, 0.0f}, {99.0f, 0.0f}};
    Settings settings;
    settings.HCurve1Strength = 20.0f;
    settings.HCurve2Strength = 5.0f;
    CurveController* curves = MakeCurves();
    EXPECT_EQ(curves->GetXDeviation(), 0.0f);  // no settings yet
    curves->ChangeCurveSettings(&settings);
    // The sections are set by hand, and neither CheckCurves nor a frame runs afterwards, so no
    // random layout replaces them.
    curves->HCurve1Range = RangedInt(100, 300);
    // Far beyond the largest z tested, 300, so section 2 adds nothing to the horizontal deviation
    // until it is moved further down.
    curves->HCurve2Range = RangedInt(1000, 1100);
    // The same range as horizontal section 1 with the opposite strength, so the vertical result
    // must mirror the horizontal one. The vertical strength is a field of the controller, while
    // the horizontal ones come from the settings.
    curves->VCurve2Range = RangedInt(100, 300);
    curves->VCurve2Strength = -20.0f;
    for (const auto& c : cases) {
        EXPECT_EQ(CurveController::SectionDeviation(RangedInt(100, 300), 20.0f, c.z), c.expected) << c.z;
        PlayerAt(c.z);
        EXPECT_EQ(curves->GetXDeviation(), c.expected) << c.z;
        // Where 0 is expected this compares with -0.0, which still passes because the two are
        // equal as floats.
        EXPECT_EQ(curves->GetYDeviation(), -c.expected) << c.z;
    }
    // The two horizontal sections add up, and the fade-in does not apply.
    curves->HCurve2Range = RangedInt(140, 180);
    curves->CurveStrength = 0.0f;
    PlayerAt(150.0f);
    EXPECT_EQ(curves->GetXDeviation(), 25.0f);
}

TEST_F(CurvedWorldTest, NewSettingsFadeInOverHalfASecondOfRealTime) {
    Settings a, b;
    a.ConstantVCurveStrength = -0.002f;
    a.HCurve1Strength = 0.004f;
    CurveController* curves = MakeCurves();
    PlayerAt(10.0f);
    Frames(1);
    EXPECT_EQ(Global("_ConstantVCurveStrength"), 0.0f);  // nothing is written before settings

    curves->ChangeCurveSettings(&a);
    EXPECT_EQ(curves->CurveStrength, 0.0f);
    // The fade runs on real time: a stopped game (time scale 0, as at the race start) fades in all the same.
    Main::SetTimescale(0.0f, false);
    // The strength grows by 2 per second: 15 frames at 60 per second are 0.25 s and give 0.5. The
    // bend strengths are multiplied by it on their way to the shader, so -0.002 arrives as -0.001.
    Frames(15);  // a quarter second
    EXPECT_NEAR(curves->CurveStrength, 0.5f, 1e-4f);
    EXPECT_NEAR(Global("_ConstantVCurveStrength"), -0.001f, 1e-6f);
    EXPECT_NEAR(Global("_Curve1Strength"), 0.002f, 1e-6f);
    // That makes 31 frames where 30 would do, so rounding in the summed steps cannot leave the
    // strength just short. The exact comparison with 1 also shows that it is capped, since 31
    // steps would come to about 1.033.
    Frames(16);
    EXPECT_EQ(curves->CurveStrength, 1.0f);
    EXPECT_FLOAT_EQ(Global("_ConstantVCurveStrength"), -0.002f);
    EXPECT_FLOAT_EQ(Global("_Curve1Strength"), 0.004f);
    EXPECT_EQ(Global("_Curve1Start"), static_cast<float>(curves->HCurve1Range.MinValue));
    EXPECT_EQ(Global("_Curve1Length"), static_cast<float>(curves->HCurve1Range.Range()));

    // The same object again keeps the strength; another one restarts it.
    curves->ChangeCurveSettings(&a);
    EXPECT_EQ(curves->CurveStrength, 1.0f);
    curves->ChangeCurveSettings(&b);
    EXPECT_EQ(curves->CurveStrength, 0.0f);
    Frames(1);
    // One frame brings the strength to 2/60, about 0.033. The other factor, 0.001, is the default
    // first strength, which b leaves unchanged.
    EXPECT_NEAR(Global("_Curve1Strength"), 0.001f * 2.0f / 60.0f, 1e-8f);
    // The time scale is set through a static call and does not go away with the controller, so it
    // is put back to 1 here.
    Main::SetTimescale(1.0f, false);
}

TEST_F(CurvedWorldTest, FogIsTheSiteBlendOrTheOverrideAndNeverZero) {
    Settings settings;
    CurveController* curves = MakeCurves();
    curves->ChangeCurveSettings(&settings);
    // No level: flat fog, and the density is kept above 0.
    curves->UpdateGlobal();
    EXPECT_EQ(Global("_FogOffset"), 0.0f);
    EXPECT_EQ(Global("_FogDensity"), 1e-11f);
    EXPECT_EQ(engine::Shader::GetGlobalColor("_FogColor"), engine::Color::white());

    LevelController* level = CreateLevel();
    // The level receives only a raw pointer to this template, so the local owner has to live
    // through the UpdateGlobal calls that blend with it.
    auto next = engine::ScriptableObject::CreateInstance<SiteTemplate>();
    site_->FogColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    site_->FogDistance = 40.0f;
    site_->FogDensity = 0.1f;
    next->FogColor = engine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    next->FogDistance = 80.0f;
    next->FogDensity = 0.02f;
    level->SiteTemplateForFog = site_.get();
    level->NextSiteTemplateForFog = next.get();
    // A quarter of the way from the site to the next one: the offset is 40 + 0.25 * (80 - 40) =
    // 50, the density 0.1 + 0.25 * (0.02 - 0.1) = 0.08, and the colour three parts red to one part
    // blue.
    level->SiteCustomColorEffect = 0.25f;
    curves->UpdateGlobal();
    EXPECT_FLOAT_EQ(Global("_FogOffset"), 50.0f);
    EXPECT_FLOAT_EQ(Global("_FogDensity"), 0.08f);
    EXPECT_EQ(engine::Shader::GetGlobalColor("_FogColor"), engine::Color(0.75f, 0.0f, 0.25f, 1.0f));

    // The level still has both templates, so this shows that the override wins over the blend. Its
    // density of 0 is raised to the same tiny minimum.
    curves->SetOverrideFogSettings(true, engine::Color(0.0f, 1.0f, 0.0f, 1.0f), 12.0f, 0.0f);
    curves->UpdateGlobal();
    EXPECT_EQ(Global("_FogOffset"), 12.0f);
    EXPECT_EQ(Global("_FogDensity"), 1e-11f);
    EXPECT_EQ(engine::Shader::GetGlobalColor("_FogColor"), engine::Color(0.0f, 1.0f, 0.0f, 1.0f));

    // A missing blend target: flat fog again.
    curves->SetOverrideFogSettings(false, engine::Color::white(), 0.0f, 0.0f);
    // The current site is still set with a distance of 40, yet the offset becomes 0: one missing
    // end of the blend drops the fog altogether instead of falling back to the other.
    level->NextSiteTemplateForFog = nullptr;
    curves->UpdateGlobal();
    EXPECT_EQ(Global("_FogOffset"), 0.0f);
}

TEST_F(CurvedWorldTest, ResetFlattensWhatTheLiveControllerDoesNotKeep) {
    // Writes recognisable values straight into the shader globals, so that a value Reset leaves
    // alone can be told from one it flattens. The keyword is turned off for the same reason, as
    // Reset turns it on.
    auto bend = [] {
        engine::Shader::SetGlobalFloat("_ConstantVCurveStrength", -0.5f);
        engine::Shader::SetGlobalFloat("_ConstantHCurveStrength", 0.25f);
        engine::Shader::SetGlobalFloat("_Curve2Start", 70.0f);
        engine::Shader::SetGlobalFloat("_VCurve1Length", 30.0f);
        engine::Shader::SetGlobalVector("_ViewPoint", engine::Vector4(1.0f, 2.0f, 3.0f, 0.0f));
        engine::Shader::SetGlobalFloat("_FogOffset", 60.0f);
        engine::Shader::SetGlobalFloat("_FogDensity", 0.05f);
        CurveController::SetEditorEditModeKeyword(false);
    };
    CurveController* curves = MakeCurves();
    // Reset is static, yet it obeys the flags of the live controller. Keeping the curve covers the
    // view point too, but not the fog, which is flattened here.
    curves->KeepCurveOnPause = true;
    bend();
    CurveController::Reset();
    EXPECT_EQ(Global("_ConstantVCurveStrength"), -0.5f);
    EXPECT_EQ(Global("_Curve2Start"), 70.0f);
    EXPECT_EQ(engine::Shader::GetGlobalVector("_ViewPoint"), engine::Vector4(1.0f, 2.0f, 3.0f, 0.0f));
    EXPECT_EQ(Global("_FogOffset"), 0.0f);
    EXPECT_EQ(Global("_FogDensity"), 1e-11f);
    EXPECT_TRUE(engine::Shader::IsKeywordEnabled("EDITOR_EDIT_MODE"));

    curves->KeepCurveOnPause = false;
    curves->KeepFogOnPause = true;
    // The first Reset has already flattened the fog, so the values are written again before the
    // opposite pair of flags is tried.
    bend();
    CurveController::Reset();
    EXPECT_EQ(Global("_ConstantVCurveStrength"), 0.0f);
    EXPECT_EQ(Global("_ConstantHCurveStrength"), 0.25f);  // never flattened
    // Flattening does not mean zero everywhere: the strength goes to 0, but a section's start goes
    // to -5 and its length to 420000.
    EXPECT_EQ(Global("_Curve2Start"), -5.0f);
    EXPECT_EQ(Global("_VCurve1Length"), 420000.0f);
    EXPECT_EQ(engine::Shader::GetGlobalVector("_ViewPoint"), engine::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Global("_FogOffset"), 60.0f);
}

// ---- the backdrop ----

class BackgroundTest : public CurvedWorldTest {
protected:
    // Adds the two race backdrops to the entries of the base fixture, under the paths from which a
    // race loads them. The child in the first prefab ends up a grandchild of the holder, so it
    // does not count in the childCount check below.
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override {
        auto entries = LevelTest::bundleEntries();
        entries.emplace_back("Prefabs/Backgrounds/Multiplayer.prefab", R"({"name": "Multiplayer", "children": [{"name": "Stands"}]})");
        entries.emplace_back("Prefabs/Backgrounds/MultiplayerV2.prefab", R"({"name": "MultiplayerV2"})");
        return entries;
    }

    // A backdrop 400 wide with a city layer 100 wide and a cloud 20 wide.
    Background* MakeBackground() {
        engine::GameObject* object = engine::GameObject::Create("Background");
        // InitBackgrounds measures the screen width from this mesh, so the filter has to be in
        // place before it is called.
        object->AddComponent<engine::MeshFilter>()->sharedMesh(engine::Primitives::Get(engine::PrimitiveType::Cube));
        object->transform()->localScale(engine::Vector3(400.0f, 100.0f, 1.0f));
        Background* background = object->AddComponent<Background>();
        engine::GameObject* holder = engine::GameObject::Create("CityBackgroundHolder");
        // Passing false keeps the local pose, so the parent's scale of 400 does not alter the
        // child's local coordinates, which are what the scroll tests compare.
        holder->transform()->SetParent(object->transform(), false);
        background->cityBackgroundHolder = holder->transform();
        engine::GameObject* layer = engine::GameObject::Create("Layer");
        layer->transform()->SetParent(holder->transform(), false);
        background->cityBackgrounds.emplace_back(layer->transform());
        engine::GameObject* cloud = engine::GameObject::Create("Cloud");
        cloud->transform()->SetParent(object->transform(), false);
        cloud->transform()->localPosition(engine::Vector3(0.0f, 30.0f, 5.0f));
        background->clouds.emplace_back(cloud->transform());
        // Extents are half widths: 50 for the layer that is 100 wide, 10 for the cloud that is 20
        // wide.
        background->cityExtentsX = 50.0f;
        background->cloudExtentsX = 10.0f;
        return background;
    }
};

TEST_F(BackgroundTest, TheCityIsReadyAtOnceAndItsLayersDriftAgainstTheBend) {
    Settings settings;
    settings.HCurve1Strength = 0.002f;
    CurveController* curves = MakeCurves();
    curves->ChangeCurveSettings(&settings);
    curves->HCurve1Range = RangedInt(100, 300);
    Background* background = MakeBackground();
    EXPECT_FALSE(background->IsBackgroundLoaded());
    background->InitBackgrounds(Enums::Site::Zodirozo_Zoredev);
    EXPECT_TRUE(background->IsBackgroundLoaded());
    EXPECT_EQ(background->currentBackground, Enums::LevelBackground::City);
    EXPECT_EQ(background->screenWidth, 0.5f);  // the mesh's own extent: the unit cube's
    EXPECT_TRUE(log.contains(engine::LogType::Log, "level background City"));

    // The scroll speeds follow the deviation's sign: base speed on the straight, 10 times against a bend.
    background->screenWidth = 200.0f;
    engine::Transform* layer = background->cityBackgrounds[0].get();
    engine::Transform* cloud = background->clouds[0].get();
    // The bend runs from 100 to 300. Before and after it the city drifts right at 0.1. In the
    // first half the deviation is positive and the drift is -1, in the second half it is negative
    // and the drift is 1.
    const struct {
        float playerZ;
        float cityPerSecond;
    } cases[] = {{50.0f, 0.1f}, {150.0f, -1.0f}, {250.0f, 1.0f}, {350.0f, 0.1f}};
    for (const auto& c : cases) {
        PlayerAt(c.playerZ);
        // The layer keeps its position from one case to the next, so each case measures the step
        // and not the place.
        const float x = layer->localPosition().x;
        background->UpdateBackground();
        EXPECT_NEAR(layer->localPosition().x - x, c.cityPerSecond * Brisko::Base::MainBase::deltaTime, 1e-6f) << c.playerZ;
        // Clouds move at three times the speed of the city: 0.3 on the straight and 3 either way
        // in the bend.
        EXPECT_NEAR(background->cloudSpeed.x, c.cityPerSecond * 3.0f, 1e-5f) << c.playerZ;
    }

    // A layer wraps at the right edge only: back to -2 x its extent, keeping y and z; a cloud also takes
    // a new height.
    layer->localPosition(engine::Vector3(249.99f, 1.0f, 2.0f));
    // Both start 0.01 short of their edge, so that a single update at the bend speed carries them
    // over it.
    cloud->localPosition(engine::Vector3(209.99f, 30.0f, 5.0f));
    PlayerAt(250.0f);  // drifting right
    background->UpdateBackground();
    EXPECT_EQ(layer->localPosition(), engine::Vector3(-100.0f, 1.0f, 2.0f));
    EXPECT_EQ(cloud->localPosition().x, -20.0f);
    // The height is random, so only its range can be checked.
    EXPECT_GE(cloud->localPosition().y, 20.0f);
    EXPECT_LE(cloud->localPosition().y, 40.0f);
    EXPECT_EQ(cloud->localPosition().z, 5.0f);
    layer->localPosition(engine::Vector3(-400.0f, 1.0f, 2.0f));
    PlayerAt(150.0f);  // drifting left, far past the left edge: never wrapped
    background->UpdateBackground();
    EXPECT_LT(layer->localPosition().x, -400.0f);
}

TEST_F(BackgroundTest, ARaceLoadsTheBackdropOfItsAppearance) {
    // The play mode decides the path: the site passed in is the one from the city test, but a race
    // picks its backdrop by the appearance.
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    CurveController* curves = MakeCurves();
    Background* background = MakeBackground();
    const struct {
        uint8_t appearance;
        Enums::LevelBackground backdrop;
        bool fogOverridden;
    } cases[] = {{1, Enums::LevelBackground::Multiplayer, false}, {2, Enums::LevelBackground::MultiplayerV2, true},
                 {0, Enums::LevelBackground::Multiplayer, false}};
    for (const auto& c : cases) {
        stats().multiplayerAppearanceID = c.appearance;
        // Switched on before every case, so a false afterwards proves that InitBackgrounds cleared
        // it and not that it was never set.
        curves->OverrideFogSettings = true;
        background->InitBackgrounds(Enums::Site::Zodirozo_Zoredev);
        // The prefab arrives over several frames. The limit of 30 turns a load that never finishes
        // into a failed assertion instead of an endless loop.
        for (int i = 0; i < 30 && !background->IsBackgroundLoaded(); ++i) Frames(1);
        ASSERT_TRUE(background->IsBackgroundLoaded());
        EXPECT_EQ(background->currentBackground, c.backdrop);
        EXPECT_EQ(curves->OverrideFogSettings, c.fogOverridden);
        if (c.fogOverridden) {
            EXPECT_EQ(curves->OverrideFogColor, engine::Color(32.0f / 255.0f, 122.0f / 255.0f, 172.0f / 255.0f, 1.0f));
            EXPECT_EQ(curves->OverrideFogOffset, 80.0f);
            EXPECT_EQ(curves->OverrideFogDensity, 0.06f);
        }
        // One backdrop under the holder: the previous one was destroyed.
        ASSERT_TRUE(background->loadedBackground);
        EXPECT_EQ(background->loadedBackground->parent(), background->cityBackgroundHolder.get());
        // Gives a destroy that waits for the end of the frame time to take effect before the
        // children are counted. If old backdrops stayed, the count would reach 4 by the third
        // case.
        Frames(1);
        EXPECT_EQ(background->cityBackgroundHolder->childCount(), 2);  // the city layer and the backdrop
    }
    EXPECT_TRUE(log.contains(engine::LogType::Log, "level background MultiplayerV2"));
}

// Goes back to the entries of the base fixture, without the two race backdrops, so the load has
// nothing to find.
class MissingRaceBackdropTest : public BackgroundTest {
protected:
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override { return LevelTest::bundleEntries(); }
};

TEST_F(MissingRaceBackdropTest, AMissingBackdropStillCountsAsLoaded) {
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    stats().multiplayerAppearanceID = 1;
    Background* background = MakeBackground();
    background->InitBackgrounds(Enums::Site::Zodirozo_Zoredev);
    for (int i = 0; i < 30 && !background->IsBackgroundLoaded(); ++i) Frames(1);
    // Loaded means that the attempt is over, not that a backdrop exists, so code that waits on it
    // goes on after a failure. Whoever uses loadedBackground has to check it first, and
    // currentBackground still names the one asked for.
    EXPECT_TRUE(background->IsBackgroundLoaded());
    EXPECT_FALSE(background->loadedBackground);
    EXPECT_EQ(background->currentBackground, Enums::LevelBackground::Multiplayer);
}

}  // namespace
