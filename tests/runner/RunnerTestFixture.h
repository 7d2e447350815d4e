#pragma once
// Fixture for the runner: a headless engine on a fixed 60 Hz clock with the project's layers, the main
// object (frame times and run statistics), the asset registry holding a tuning asset, and helpers that
// build a character as the character template does (hub, a recording basic runner, the two other modes,
// the stand and slide colliders, a model with an animator), a level stand-in with road built up to a
// given z, and hand-placed boxes on the level's layers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/JobQueue.h"
#include "assets/ResLoad.h"
#include "core/CoreTestFixture.h"
#include "core/Gval.h"
#include "core/ProjectLayers.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/Settings.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "level/Block.h"
#include "level/BlockPromise.h"
#include "level/Collectable.h"
#include "level/CurveController.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "engine/scene/Instantiate.h"
#include "runner/BasicRunnerController.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/SuperHeroController.h"
#include "runner/cameras/TargetFollower.h"
#include "runner/WallRunController.h"
#include "screens/run/UiCanvas_GamePlay.h"

namespace runner_test {

using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

inline std::string Describe(const char* what, float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%s %.2f", what, static_cast<double>(value));
    return buffer;
}

inline std::string NameOf(const engine::Collider* collider) {
    return collider != nullptr ? collider->gameObject()->name() : std::string("none");
}

// A basic runner that records what the mover and the hub hand it, in order. Its start sequence answers
// CallAgain for the first startCallsUntilDone asks.
class RecordingRunner : public BasicRunnerController {
public:
    std::vector<std::string> events;
    int32_t startCallsUntilDone = 0;
    int32_t startCalls = 0;
    int32_t inits = 0;
    bool holdAnswer = true;

    void OnEnter(engine::RaycastHit& hit) override {
        events.push_back("enter " + NameOf(hit.collider()));
        BasicRunnerController::OnEnter(hit);
    }
    void OnStay(engine::RaycastHit& hit) override {
        events.push_back("stay " + NameOf(hit.collider()));
        BasicRunnerController::OnStay(hit);
    }
    void OnExit(engine::Collider* other) override { events.push_back("exit " + NameOf(other)); }
    void Init(float initDistance) override {
        ++inits;
        BasicRunnerController::Init(initDistance);
    }
    void MoveRight(float d) override { events.push_back(Describe("MoveRight", d)); }
    void MoveLeft(float d) override { events.push_back(Describe("MoveLeft", d)); }
    void Jump(float d) override { events.push_back(Describe("Jump", d)); }
    void Slide(float d) override { events.push_back(Describe("Slide", d)); }
    bool Hold() override {
        events.emplace_back("Hold");
        return holdAnswer;
    }
    void Release() override { events.emplace_back("Release"); }
    void HeadOnCollision(LaneObject* obstacle) override {
        events.push_back("head " + (obstacle != nullptr ? obstacle->gameObject()->name() : std::string("none")));
    }
    void SideCollision(LaneObject* obstacle) override {
        events.push_back("side " + (obstacle != nullptr ? obstacle->gameObject()->name() : std::string("none")));
    }
    void ChangeMovementState(Enums::MOVEMENTSTATE nextState) override {
        events.push_back("state " + std::string(engine::EnumName(nextState)));
        MovementState = nextState;
    }
    UPDATE_STATUS CheckStartStatus() override {
        ++startCalls;
        return startCalls > startCallsUntilDone ? UPDATE_STATUS::Done : UPDATE_STATUS::CallAgain;
    }

    // The recorded events that start with `prefix`.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
};

struct Character {
    engine::GameObject* object = nullptr;
    MainCharacterController* hub = nullptr;
    RecordingRunner* runner = nullptr;
    WallRunController* wall = nullptr;
    SuperHeroController* flyer = nullptr;
    engine::SphereCollider* stand = nullptr;
    engine::Animator* animator = nullptr;
};

class RunnerTest : public core_test::CoreTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        CoreTest::SetUp();
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(kFrame));
        MainBase::mainThread = std::this_thread::get_id();
        RegisterProjectLayers();
        Gval::ReloadLayers();
        main_ = CreateMain();
        stats().PlayMode = Enums::PLAYMODE::free_run;

        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        tuning_->LaneWidth = 2.5f;
        tuning_->LayerHeight = 5.0f;
        tuning_->SpeedIncreaseSteps = 5;
        tuning_->MaxPower = 3;
        tuning_->RampSideHitMaxStep = 1.0f;
        tuning_->BasicRunnerSettings.MovementSpeed = 20.0f;
        tuning_->BasicRunnerSettings.MaxMovementSpeed = 40.0f;
        // The shapes the shipped tuning uses: an eased sideways move, 0 -> 1 -> 0 hops and jumps.
        RunnerSettings::BasicRunnerSettings& basic = tuning_->BasicRunnerSettings;
        basic.LaneChangeMovementCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        basic.LaneChangeJumpCurve = Hump();
        basic.JumpCurve = Hump();
        basic.PogostickJumpCurve = Hump();
        missions_ = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader_->enabled(false);
        loader_->GeneralConfigs = tuning_.get();
        loader_->missionsAsset = missions_.get();

        // Errors go to the error log (not the crash reporter), as the game's features asset says.
        features_ = engine::ScriptableObject::CreateInstance<FeatureOnOff>();
        engine::GameObject* settingsObject = engine::GameObject::Create("Settings");
        settingsObject->SetActive(false);
        settingsObject->AddComponent<Settings>()->featuresAssetBase = features_.get();
        settingsObject->SetActive(true);

        controller_ = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        for (const char* name : {"OnGround", "HasHighJump"}) {
            engine::AnimatorControllerParameter p;
            p.name = name;
            p.type = engine::AnimatorControllerParameterType::Bool;
            controller_->parameters.push_back(p);
        }
        // The slide lasts its clip, as the template's does.
        controller_->AddClip("Super_Pib_Slide", 0.8f);
        engine::AnimatorControllerLayer& layer = controller_->layers.emplace_back();
        layer.AddState("Run");
        layer.AddState("Slide", "Super_Pib_Slide");
        controller_->MarkChanged();
        log.clear();
    }

    void TearDown() override {
        LevelController::instance(nullptr);
        engine::RoutineScheduler::Shared().KillAll();
        engine::Engine::Reset();
        Gval::PlayerTransform.reset();
        MovingObject::MaxMovementPerFrame = 5.0f;
        MainCharacterController::commandListener = nullptr;
        CoreTest::TearDown();
    }

    RuntimeStatistics& stats() { return *main_->RuntimeStatisticsValues; }

    // 0 at both ends, 1 at the middle, flat there.
    static engine::AnimationCurve Hump() {
        return engine::AnimationCurve({engine::Keyframe(0.0f, 0.0f), engine::Keyframe(0.5f, 1.0f), engine::Keyframe(1.0f, 0.0f)});
    }

    static int32_t Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

    // A character as the template builds it, at `position`, not yet enabled for a run.
    Character MakeCharacter(Enums::CharacterType type = Enums::CharacterType::Player,
                            const engine::Vector3& position = engine::Vector3()) {
        Character c;
        c.object = engine::GameObject::Create("Runner");
        c.object->SetActive(false);
        c.object->layer(Layer("MainCharacter"));
        c.object->transform()->position(position);
        c.hub = c.object->AddComponent<MainCharacterController>();
        engine::GameObject* stand = Child(c.object, "StandCollider");
        c.stand = stand->AddComponent<engine::SphereCollider>();
        c.stand->center(engine::Vector3(0.0f, 0.6f, 0.0f));
        c.stand->radius(0.6f);
        auto* slide = Child(c.object, "SlideCollider")->AddComponent<engine::CapsuleCollider>();
        slide->center(engine::Vector3(0.0f, 0.3f, 0.0f));
        slide->radius(0.3f);
        slide->height(1.6f);
        slide->direction(2);
        engine::GameObject* model = Child(c.object, "Model");
        c.animator = model->AddComponent<engine::Animator>();
        c.animator->runtimeAnimatorController(controller_.get());
        engine::GameObject* ground = Child(c.object, "GroundCheck");
        ground->transform()->localPosition(engine::Vector3(0.0f, -0.3f, 0.0f));
        c.runner = c.object->AddComponent<RecordingRunner>();
        c.runner->StandCollider = c.stand;
        c.runner->SlideCollider = slide;
        c.runner->GroundCheck = ground->transform();
        c.wall = c.object->AddComponent<WallRunController>();
        c.wall->StandCollider = c.stand;
        c.flyer = c.object->AddComponent<SuperHeroController>();
        c.flyer->StandCollider = c.stand;
        c.hub->MyAnimator = c.animator;
        c.hub->characterType = type;
        c.object->SetActive(true);
        return c;
    }

    // The level stand-in (its start-up never runs) with its meters and HUD, made the live level, with
    // activated road from z 0 to roadEnd.
    LevelController* MakeLevel(float roadEnd = 300.0f) {
        engine::GameObject* object = engine::GameObject::Create("LevelController");
        object->SetActive(false);
        energy_ = object->AddComponent<EnergyController>();
        level_ = object->AddComponent<LevelController>();
        level_->energyController = energy_;
        hud_ = engine::GameObject::Create("HUD")->AddComponent<UiCanvas_GamePlay>();
        energy_->gameplayCanvas = hud_;
        // As once the level has loaded (Power set up) and the player's runner is alive (meters running).
        energy_->InitMission(Enums::MissionType::None);
        energy_->paused = false;
        LevelController::instance(level_);
        if (roadEnd > 0.0f) AddRoad(0.0f, roadEnd);
        return level_;
    }

    // An activated block of the main road from z `from` to at least `to`.
    void AddRoad(float from, float to) {
        auto blockTemplate = std::make_unique<BlockTemplate>();
        blockTemplate->BlockLength = static_cast<int32_t>(std::ceil((to - from) / Gval::LanePieceLength));
        blockTemplate->LaneCount = 3;
        auto promise = std::make_shared<BlockPromise>(blockTemplate.get());
        promise->Position = engine::Vector3(0.0f, 0.0f, from);
        engine::GameObject* object = engine::GameObject::Create("Block");
        object->transform()->position(promise->Position);
        Block* block = object->AddComponent<Block>();
        block->MyStatus = Enums::ObjectStatus::Active;
        block->MyBlockTemplate = blockTemplate.get();
        promise->Block = block;
        level_->ActiveBlocks.push_back(promise);
        templates_.push_back(std::move(blockTemplate));
    }

    // A box collider on a layer, centred at `center`; obstacles and ramps carry a lane object, collectables
    // a collectable and a lane object.
    engine::BoxCollider* Box(const char* name, const char* layer, const engine::Vector3& center, const engine::Vector3& size,
                             engine::Transform* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->layer(Layer(layer));
        if (parent != nullptr) object->transform()->SetParent(parent, false);
        object->transform()->position(center);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->size(size);
        const std::string kind = layer;
        if (kind == "Trigger" || kind == "Collectable") box->isTrigger(true);
        if (kind == "Obstacle" || kind == "Ramp" || kind == "Collectable") {
            auto* laneObject = object->AddComponent<LaneObject>();
            laneObject->MyCollider = box;
            // The box keeps the size given here; the object is set up as a block's.
            laneObject->CustomShape = true;
            laneObject->MySiblingIndex = 0;
        }
        if (kind == "Collectable") {
            // A coin handed out by a pool, as the level places them: collected, it goes back to the pool.
            // Made inactive so that it is a coin when it first wakes (no distance shine).
            object->SetActive(false);
            object->AddComponent<Collectable>()->CollectableType = Enums::LaneObjectType::Collectable_Coin;
            object->SetActive(true);
            if (!coinPool_) coinPool_ = std::make_unique<Brisko::Base::ObjectPool>("Coins", 64);
            coinPool_->AddItemToPool(object->transform(), 0, false);
            Brisko::Base::ObjectPool::ObjectPoolItem* item = coinPool_->TakeItem(0, nullptr, true);
            auto* laneObject = object->GetComponent<LaneObject>();
            laneObject->MyPoolItem = item;
            // It belongs to no block's template slot, like a coin dropped onto the road.
            laneObject->isExtraCollectable = 2;
            object->name(name);
        }
        return box;
    }

    // Puts a character into the run: a player with the live level, enabled through the hub.
    Character RunningCharacter(const engine::Vector3& position = engine::Vector3()) {
        if (level_ == nullptr) MakeLevel();
        Character c = MakeCharacter(Enums::CharacterType::Player, position);
        level_->MainCharacterController = c.hub;
        c.hub->EnableCharacter();
        return c;
    }

    // One sweep and hit pass of the late step with the given displacement (the character does not move).
    static void Sweep(RecordingRunner* runner, const engine::Vector3& movement) {
        runner->StartCenterPosition = runner->GetCenterInWorld(0.0f);
        runner->Movement = movement;
        runner->CollidedOnThisFrame -= 1;
        runner->CheckMovement();
        runner->CheckHits();
        runner->CheckExit();
        runner->CleanUp();
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->layer(parent->layer());
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    Main* main_ = nullptr;
    ResLoad* loader_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning_;
    std::shared_ptr<MissionsAsset> missions_;
    std::shared_ptr<FeatureOnOff> features_;
    std::shared_ptr<engine::AnimatorController> controller_;
    LevelController* level_ = nullptr;
    EnergyController* energy_ = nullptr;
    UiCanvas_GamePlay* hud_ = nullptr;
    std::vector<std::unique_ptr<BlockTemplate>> templates_;
    std::unique_ptr<Brisko::Base::ObjectPool> coinPool_;
};

// The packed character template and Tibbo's model on a 3000-unit level with a job queue and a camera
// director with its running dolly; Live makes a character of the template ready to run. Skips when the
// content is not packed.
class PackedCharacterTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        const std::filesystem::path packed =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets" / "bundleresources";
        if (!std::filesystem::exists(packed)) GTEST_SKIP() << "content not packed";
        bundle_ = engine::AssetBundle::LoadFromFile(packed.string());
        ASSERT_NE(bundle_, nullptr);
        prototype_ = bundle_->LoadAsset<engine::GameObject>("Prefabs/MainCharacter.prefab");
        model_ = bundle_->LoadAsset<engine::GameObject>("Prefabs/Characters/Models/Tibbo.prefab");
        ASSERT_NE(prototype_, nullptr);
        ASSERT_NE(model_, nullptr);
        cameras_ = engine::GameObject::Create("Cameras")->AddComponent<CameraController>();
        cameras_->RunningCameraDolly = engine::GameObject::Create("Dolly")->AddComponent<TargetFollower>();
        MakeLevel(3000.0f);
        level_->MyJobQueue = std::make_unique<JobQueue>();
    }
    void TearDown() override {
        RunnerTest::TearDown();
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }

    // A character made from the template, enabled for the run, with its four routines started.
    MainCharacterController* Live(Enums::CharacterType type = Enums::CharacterType::Player) {
        engine::GameObject* object = engine::Instantiate(prototype_);
        auto* hub = object->GetComponent<MainCharacterController>();
        hub->MyAnimator = engine::Instantiate(model_, object->transform(), false)->GetComponent<engine::Animator>();
        hub->characterType = type;
        if (type == Enums::CharacterType::Player) level_->MainCharacterController = hub;
        hub->EnableCharacter();
        Frames(4);
        return hub;
    }

    engine::AssetBundle* bundle_ = nullptr;
    engine::GameObject* prototype_ = nullptr;
    engine::GameObject* model_ = nullptr;
    CameraController* cameras_ = nullptr;
};

}  // namespace runner_test
