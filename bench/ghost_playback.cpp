// A race frame of 11 ghosts replaying their runs (the clock's steps, the due events, the movement between
// them, the position written back) against the same ghosts' bare position writes. Each ghost replays a
// 100 s run of lane changes, jumps, landings, slides, syncs and speed triggers; a ghost that reaches its
// knockout starts its run again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BaselineRatios.h"
#include "app/GameRegistration.h"
#include "assets/ResLoad.h"
#include "core/ProjectLayers.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "ghosts/GhostPlaybackController.h"
#include "ghosts/Multiplayer.h"
#include "ghosts/record/GhostDataRecorder.h"

namespace {

using namespace Brisko::GhostData;

constexpr int kGhosts = 11;
constexpr float kFrame = 1.0f / 60.0f;

// Records one run of 500 events, 200,000 microseconds apart, closed by a knockout at 100 s. The
// ghost number shifts the events by 7 ms each, so the ghosts' events do not all fall due in the
// same frame. The shift keeps the order: ghost 10's last event comes at 99.87 s, still before the
// knockout.
std::vector<uint8_t> TheRun(int ghost) {
    MetaData meta;
    meta.spot = static_cast<int16_t>(ghost);
    meta.characterId = Enums::Character::Tibbo;
    GhostDataRecorder r(meta, 0);
    // Lanes -1..1 (the three lanes of a level-less frame), back and forth.
    int lane = 0;
    int direction = -1;
    // Turns round at the outer lanes. From lane 0 heading left, the first change goes to -1; the
    // next would reach -2, so the direction flips and it goes back to 0, then to 1. The recorded x
    // is that of the lane being left, since lane moves on only at the end.
    auto change = [&](int32_t t, bool withX) {
        if (lane + direction < -1 || lane + direction > 1) direction = -direction;
        const float x = static_cast<float>(lane) * 3.0f;
        if (direction < 0) {
            if (withX) r.MoveLeft_PosX(t, x); else r.MoveLeft(t);
        } else {
            if (withX) r.MoveRight_PosX(t, x); else r.MoveRight(t);
        }
        lane += direction;
    };
    for (int i = 0; i < 500; ++i) {
        const int32_t t = i * 200'000 + ghost * 7'000;
        // 4 units every 0.2 s is 20 units a second, the speed BM_GhostFrame gives a ghost at its
        // start, so recorded positions and playback roughly agree.
        const float z = static_cast<float>(i) * 4.0f;
        switch (i % 8) {
            case 0: change(t, true); break;
            case 1: r.Jump_PosY(t, 0.0f); break;
            case 2: r.Land_PosY(t, 0.0f); break;
            case 3: r.Slide_PosY(t, 0.0f); break;
            case 4: r.SyncPosition_Pos3(t, engine::Vector3(static_cast<float>(lane) * 3.0f, 0.0f, z)); break;
            case 5: r.SpeedUp_PosZ(t, z); break;
            default: change(t, false); break;
        }
    }
    r.Knockout_Pos3_AnimId_Vel3(500 * 200'000, KnockoutData{});
    return r.Serialize();
}

// Keeps the tuning and multiplayer assets alive: the loader is handed plain pointers to them.
// `plain` holds one bare transform for each ghost, for the baseline.
struct Race {
    std::shared_ptr<GeneralConfigsAsset> tuning;
    std::shared_ptr<Multiplayer> race;
    std::vector<GhostPlaybackController*> ghosts;
    std::vector<engine::Transform*> plain;
};

// Built on the first call and shared by both benchmarks. The types, layers and components are
// registered before the first object is created, and the loader has its assets before a ghost is
// initialised.
Race& TheRace() {
    static Race r = [] {
        Race race;
        engine::LogChannel::SetConsoleEnabled(false);
        engine::RegisterEngineTypes();
        RegisterProjectLayers();
        RegisterGameComponents();
        ResLoad* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->enabled(false);
        race.tuning = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        // Matches the 3.0 by which TheRun multiplies a lane to get its x.
        race.tuning->LaneWidth = 3.0f;
        RunnerSettings::BasicRunnerSettings& s = race.tuning->BasicRunnerSettings;
        s.JumpCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        s.LaneChangeMovementCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        s.LaneChangeDuration = 0.25f;
        loader->GeneralConfigs = race.tuning.get();
        race.race = engine::ScriptableObject::CreateInstance<Multiplayer>();
        race.race->SpeedChangerDuration = 2.0f;
        loader->multiplayer = race.race.get();
        for (int i = 0; i < kGhosts; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Ghost");
            auto* ghost = object->AddComponent<GhostPlaybackController>();
            ghost->Init(std::make_shared<GhostDataReader>(TheRun(i), false), Enums::Character::Tibbo, Enums::AccessoryType::None,
                        false, 0, i + 1);
            race.ghosts.push_back(ghost);
            race.plain.push_back(engine::GameObject::Create("Plain")->transform());
        }
        return race;
    }();
    return r;
}

void BM_GhostFrame(benchmark::State& state) {
    Race& race = TheRace();
    for (auto _ : state) {
        for (GhostPlaybackController* ghost : race.ghosts) {
            // True for a ghost not yet started or stopped by its knockout. The reader's index and
            // the clock go back to zero before StartPlayback, so the run replays from its first
            // event. The restart is timed, but comes only about once in 6,000 frames, 100 s at 60
            // a second.
            if (!ghost->isPlaying) {
                ghost->MyDataReader->CurrentIndex = 0;
                ghost->currentTimestampMicros = 0;
                ghost->currentMovementSpeed = 20.0f;
                ghost->StartPlayback();
            }
            // A fixed step, not measured time, so the replayed work does not depend on how fast
            // the machine runs the loop.
            ghost->UpdateManual(kFrame, 0.0f);
        }
    }
}
BENCHMARK(BM_GhostFrame);

// The least a moving ghost must do: read the position, advance z by 20 / 60, about 0.33, and write
// it back.
void BM_BarePositionWrites(benchmark::State& state) {
    Race& race = TheRace();
    for (auto _ : state) {
        for (engine::Transform* t : race.plain) {
            engine::Vector3 p = t->position();
            p.z += 20.0f * kFrame;
            t->position(p);
        }
    }
}
BENCHMARK(BM_BarePositionWrites);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"a frame of 11 ghosts / their bare position writes", "BM_GhostFrame", "BM_BarePositionWrites"}});
}
