/*
 * Chooses, loads and scrolls what is seen behind the road. InitBackgrounds branches on the play
 * mode: a race starts a routine that loads a prefab over several frames, while any other mode
 * prepares the city's width and speeds at once. In each UpdateBackground the speeds are first
 * brought in line with the road's bend, then every layer and cloud moves by them and wraps once it
 * has left on the positive x side.
 */
#include "level/Background.h"

#include <string>

#include "assets/AssetPaths.h"
#include "assets/AsyncLoad.h"
#include "assets/ResLoadBase.h"
#include "core/Debuger.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "level/CurveController.h"

namespace {

// The fog of the second race backdrop.
const engine::Color kRaceV2FogColor(32.0f / 255.0f, 122.0f / 255.0f, 172.0f / 255.0f, 1.0f);
constexpr float kRaceV2FogOffset = 80.0f;
constexpr float kRaceV2FogDensity = 0.06f;

// Null while there is no Main; IsRace then answers false, so the setup falls back to the city.
const RuntimeStatistics* Stats() {
    const Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

bool IsRace() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
}

}  // namespace

void Background::Awake() { myTransform = transform(); }

// Stops a load that is still waiting, so the routine doesn't resume for a destroyed backdrop.
void Background::OnDestroy() {
    if (LoadBGHandle) engine::StopCoroutine(*this, LoadBGHandle);
    LoadBGHandle = {};
}

void Background::InitBackgrounds(Enums::Site /*site*/) {
    CurveController* curves = CurveController::Instance();
    // Switches the fog override off first. Only the second race backdrop turns it on again, so its
    // fog would otherwise stay for the next run.
    if (curves != nullptr) curves->SetOverrideFogSettings(false, engine::Color::white(), 0.0f, 0.0f);
    if (IsRace()) {
        const RuntimeStatistics* stats = Stats();
        Enums::LevelBackground backdrop = Enums::LevelBackground::Multiplayer;
        if (stats->multiplayerAppearanceID >= 2) {
            backdrop = Enums::LevelBackground::MultiplayerV2;
            if (curves != nullptr) curves->SetOverrideFogSettings(true, kRaceV2FogColor, kRaceV2FogOffset, kRaceV2FogDensity);
        }
        // Stops an unfinished load before starting another, so two routines can't both put a copy
        // under the holder.
        if (LoadBGHandle) engine::StopCoroutine(*this, LoadBGHandle);
        LoadBGHandle = engine::StartCoroutine(*this, LoadBackground(backdrop));
        return;
    }
    const engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    screenWidth = mesh != nullptr ? mesh->bounds().extents.x : 0.0f;
    citySpeed = engine::Vector3(citySpeedBase, 0.0f, 0.0f);
    cloudSpeed = engine::Vector3(cloudSpeedBase, 0.0f, 0.0f);
    // Resets the remembered bend so that the next UpdateDeviation sees a change and replaces the
    // base speeds set above.
    prevDeviationX = -1.0f;
    currentBackground = Enums::LevelBackground::City;
    backgroundLoaded = true;
    Debuger::Log("level background " + std::string(engine::EnumName(currentBackground)));
}

engine::Routine Background::LoadBackground(Enums::LevelBackground background) {
    // The object can go away while the routine waits, so this pointer is checked after the wait,
    // before any member is touched.
    engine::Ptr<Background> self(this);
    backgroundLoaded = false;
    const std::string path = std::string(kRaceBackdropFolder) + std::string(engine::EnumName(background));
    std::shared_ptr<AsyncLoad> load =
        ResLoadBase::LoadBundleAssetAsync(path, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    if (!self) co_return;
    engine::Transform* source = load ? load->transform() : nullptr;
    if (source != nullptr) {
        // The old backdrop is destroyed only once its replacement has loaded; a failed load leaves
        // it standing.
        if (engine::Transform* previous = loadedBackground.get()) engine::Object::Destroy(previous->gameObject());
        engine::GameObject* copy = engine::Instantiate(source->gameObject(), cityBackgroundHolder.get());
        loadedBackground = copy != nullptr ? copy->transform() : nullptr;
    }
    // Reached after a failed load too, so IsBackgroundLoaded doesn't stay false. Only the log line
    // below is tied to success.
    backgroundLoaded = true;
    currentBackground = background;
    LoadBGHandle = {};
    if (source != nullptr) Debuger::Log("level background " + std::string(engine::EnumName(background)));
}

void Background::UpdateBackground() {
    UpdateDeviation();
    const float dt = Brisko::Base::MainBase::deltaTime;
    for (const engine::Ptr<engine::Transform>& layer : cityBackgrounds) {
        engine::Transform* t = layer.get();
        if (t == nullptr) continue;
        engine::Vector3 p = t->localPosition() + citySpeed * dt;
        // p.x - cityExtentsX is the layer's left edge. With a half width of 50 and a screenWidth
        // of 60, the layer wraps at x = 110 and restarts at -100.
        if (p.x - cityExtentsX >= screenWidth) p.x = -2.0f * cityExtentsX;
        t->localPosition(p);
    }
    for (const engine::Ptr<engine::Transform>& cloud : clouds) {
        engine::Transform* t = cloud.get();
        if (t == nullptr) continue;
        engine::Vector3 p = t->localPosition() + cloudSpeed * dt;
        if (p.x - cloudExtentsX >= screenWidth) {
            p.x = -2.0f * cloudExtentsX;
            // A new height on each wrap keeps a returning cloud from repeating its last pass.
            p.y = engine::Random::Range(cloudsMinHeight, cloudsMaxHeight);
        }
        t->localPosition(p);
    }
}

void Background::UpdateDeviation() {
    const CurveController* curves = CurveController::Instance();
    const float deviation = curves != nullptr ? curves->GetXDeviation() : 0.0f;
    if (deviation == prevDeviationX) return;
    prevDeviationX = deviation;
    // Only the sign of the bend counts, not its size. With a base speed of 0.1, a straight road
    // gives 0.1, a positive bend -1 and a negative bend 1.
    float e = 1.0f;
    if (deviation > 0.0f) e = -10.0f;
    if (deviation < 0.0f) e = 10.0f;
    citySpeed = engine::Vector3(citySpeedBase * e, 0.0f, 0.0f);
    cloudSpeed = engine::Vector3(cloudSpeedBase * e, 0.0f, 0.0f);
}
