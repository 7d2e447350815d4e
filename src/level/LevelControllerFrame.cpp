// The level controller's frame step: the run clock, the coin flip-book, the current-block check, the
// generation hold, the distance counters and the job queue within its time budget.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Gval.h"
#include "core/Main.h"
#include "data/Settings.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "level/SiteChangeJobs.h"
#include "runner/PathSliceBuilder.h"

namespace {

using RANDOMGENS = LevelController::RANDOMGENS;

constexpr float kCurrentBlockCheckInterval = 0.25f;
// The road ahead within which a forced transition ahead is given up when the hold is released.
constexpr float kForcedTransitionReleaseDistance = 40.0f;

// Missing settings or a missing features asset count as false, so site changes stay allowed.
bool NoTransitionBlocks() {
    const Settings* settings = Settings::instance();
    const FeatureOnOff* features = settings != nullptr ? settings->featuresAsset.get() : nullptr;
    return features != nullptr && features->NoTransitionBlocks;
}

}  // namespace

// Until InitializeDone, Update takes a short path that still drives the job queue and the blocks,
// because the start-up routine waits for the queue. After that the order is the clocks, the checks
// that may queue jobs, then the queue with what is left of its budget.
void LevelController::Update() {
    // Taken before any other work, so that step 5 charges everything done up to there against the
    // jobs' budget.
    const double stepStart = engine::Time::realtimeSinceStartup();
    const float dt = Brisko::Base::MainBase::deltaTime;

    // 1. and 2. The coin animation's clock and the run's duration in microseconds.
    CoinMaterialAnimationElapsed = std::fmod(CoinMaterialAnimationElapsed + dt, CoinMaterialAnimationElapsedReset);
    // The part below one microsecond is carried to the next frame, so the integer clock doesn't
    // lose it: 16000.5 plus a carried 0.75 gives 16001.25, of which 16001 is counted and 0.25
    // kept.
    const float micros = dt * 1000000.0f * runDurationDeltaTimeMultiplier + runDurationMicrosFraction;
    const float whole = std::floor(micros);
    runDurationDeltaMicros = static_cast<int32_t>(whole);
    runDurationMicros += runDurationDeltaMicros;
    runDurationMicrosFraction = micros - whole;

    // 3. Before the start-up is done only the jobs and blocks run.
    if (!InitializeDone()) {
        SetCoinMaterialsAnimationElapsed();
        // Nothing is charged here, so the jobs get the whole clamped budget.
        UpdateMyJobQueue(0.0f);
        UpdateBlocks(dt);
        return;
    }

    // 4. Now and then, check which block the player is on.
    checkCurrentBlockDelay -= dt;
    if (checkCurrentBlockDelay < 0.0f) {
        // Added rather than assigned, so an overshoot carries over: a delay of -0.01 becomes 0.24.
        checkCurrentBlockDelay += kCurrentBlockCheckInterval;
        CheckCurrentBlockChanged();
    }
    if (const engine::Transform* player = Gval::PlayerTransform.get()) {
        const float z = player->position().z;
        // A hold of -kInfinity means that there is none, and then the z tests further down pass
        // for any player position. In SuperHero mode a passed hold stays until the mode changes.
        if (BlockGenerationOnHoldUntil != -kInfinity && z > BlockGenerationOnHoldUntil &&
            CurrentGameMode != Enums::GameMode::SuperHero) {
            BlockGenerationOnHoldUntil = -kInfinity;
            // With the player at z 100, a forced transition starting at 130 is dropped (130 <=
            // 140) and one at 150 is kept. kInfinity in both fields means that none is forced.
            if (forcedTransitionBlockNearZ <= z + kForcedTransitionReleaseDistance) {
                forcedTransitionBlockNearZ = kInfinity;
                forcedTransitionBlockFarZ = kInfinity;
            }
            auto tidyUp = std::make_shared<JobQueueJobs::JunctionRotationDone>(nullptr);
            tidyUp->State = 255;
            MyJobQueue->AddToQueue(std::move(tidyUp), false);
        }
        if (checkSiteChangeDistanceCounter >= PlayerCheckDistanceInterval && z > BlockGenerationOnHoldUntil) {
            // The remainder is kept, and the interval is spent even when transition blocks are
            // switched off, so the counter doesn't pile up.
            checkSiteChangeDistanceCounter -= PlayerCheckDistanceInterval;
            if (!NoTransitionBlocks()) CheckChangeSiteTimer();
        }
        if (checkPlayerPosDistanceCounter >= PlayerCheckDistanceInterval && z > BlockGenerationOnHoldUntil) {
            // The counter isn't lowered here: CheckPlayerPosition takes off the length of the
            // block it got. Without a block the counter stays, and the next frame tries again.
            CheckPlayerPosition();
        }
    }

    // 5. The jobs with the frame's time left, the blocks, the path slices and the site colour.
    UpdateMyJobQueue(static_cast<float>(engine::Time::realtimeSinceStartup() - stepStart));
    UpdateBlocks(dt);
    CheckEnablePathSliceBuilder();
    // The effect rests at 1. From 0 it climbs for one second, and the fog's template changes over
    // when it arrives.
    if (SiteCustomColorEffect < 1.0f) {
        SiteCustomColorEffect += dt;
        if (SiteCustomColorEffect >= 1.0f) {
            SiteCustomColorEffect = 1.0f;
            SiteTemplateForFog = NextSiteTemplateForFog;
        }
    }
    // The backdrop stays ahead of the player, and its skyline drifts against the bend.
    if (Background* background = levelBackground.get(); background != nullptr && background->gameObject()->activeInHierarchy()) {
        BackgroundFollow();
        background->UpdateBackground();
    }

    // 6. A race updates its controller; otherwise the coins animate.
    if (multiplayerController) {
        multiplayerController->UpdateManual();
    } else {
        // Initialize queues the coin material only outside a race, so a race has nothing to
        // animate.
        SetCoinMaterialsAnimationElapsed();
    }
}

// Both materials get the same clock, which keeps the two kinds of coin on the same picture.
// Nothing happens until both exist.
void LevelController::SetCoinMaterialsAnimationElapsed() {
    engine::Material* coin = CoinMaterial.get();
    engine::Material* coin10x = CoinMaterial10x.get();
    if (coin == nullptr || coin10x == nullptr) return;
    coin->SetFloat(BillboardFlipbook_AnimationElapsedId, CoinMaterialAnimationElapsed);
    coin10x->SetFloat(BillboardFlipbook_AnimationElapsedId, CoinMaterialAnimationElapsed);
}

void LevelController::UpdateMyJobQueue(float secondsUsed) {
    float budget = Brisko::Base::MainBase::unscaledDeltaTime * timeForJobsMultiplier;
    // A frame without unscaled time gives the jobs nothing.
    if (!(budget > std::numeric_limits<float>::denorm_min())) return;
    budget = std::clamp(budget, minTimeForJobs, maxTimeForJobs);
    const float left = budget - secondsUsed;
    MyJobQueue->Update(left > 0.0f ? left : 0.001f);
}

void LevelController::UpdateBlocks(float deltaTime) {
    // Index and size are read anew on each pass, so a list that grows during a block's update
    // leaves no stale iterator.
    for (size_t i = 0; i < ActiveBlocks.size(); ++i) {
        if (Block* block = ActiveBlocks[i] ? ActiveBlocks[i]->Block.get() : nullptr) block->UpdateManual(deltaTime);
    }
}

// While the player rotates with a junction nothing changes, and since currentBlock stays as it
// was, a later check finds the difference again.
void LevelController::CheckCurrentBlockChanged() {
    const engine::Transform* player = Gval::PlayerTransform.get();
    if (player == nullptr) return;
    const float z = player->position().z;
    Block* block = GetBlockFromPositionZ(z, false);
    if (block == nullptr || block == currentBlock.get() || RotatingWithJunction) return;
    const ::MainCharacterController* hub = MainCharacterController.get();
    if (hub != nullptr && hub->stuntLaneMissed) {
        const int32_t length = block->MyBlockTemplate != nullptr ? block->MyBlockTemplate->BlockLength : 0;
        // Looks one length of the new block ahead, counted in lane pieces; without a template the
        // length is 0.
        ShowStuntJumpTip(GetBlockFromPositionZ(z + static_cast<float>(length) * Gval::LanePieceLength, false));
    }
    SetCurrentBlock(block);
}

// Returns the whole units of road gained, or 0 without a block. The fraction is cut once and the
// same number goes off both counters: a block of 59.8 takes 59 from each.
int32_t LevelController::CheckPlayerPosition() {
    const std::shared_ptr<BlockPromise> promise = JobQueueJobs::LevelController_ActivateNextBlock::Update(
        MyJobQueue.get(), static_cast<uint8_t>(RANDOMGENS::Update_CheckPlayerPosition), false, CurrentSiteTemplate.get(),
        Enums::MovementDirection::Forward, nullptr, true);
    if (!promise) return 0;
    const auto distance = static_cast<int32_t>(promise->Distance());
    checkPlayerPosDistanceCounter -= distance;
    siteDistanceTimer -= static_cast<float>(distance);
    return distance;
}

// Runs once the site's distance is used up and no hold stands. Distance on hold is paid in first:
// a timer of -5 with 30 on hold becomes 25, and that one check may not force a change.
void LevelController::CheckChangeSiteTimer() {
    if (BlockGenerationOnHoldUntil != -kInfinity || siteDistanceTimer > 0.0f) return;
    bool allowForcedChange = true;
    if (siteDistanceTimerOnHold > 0.0f) {
        siteDistanceTimer += siteDistanceTimerOnHold;
        siteDistanceTimerOnHold = 0.0f;
        allowForcedChange = false;
    }
    JobQueueJobs::LevelController_CheckChangeSite::Update(MyJobQueue.get(), static_cast<uint8_t>(RANDOMGENS::Update_CheckChangeSite),
                                                          allowForcedChange);
}

void LevelController::CheckEnablePathSliceBuilder() {
    PathSliceBuilder* builder = PathSliceBuilder::Instance();
    if (builder == nullptr) return;
    // An infinite delay marks a builder that hasn't started. A race sets MaxDistanceAfterTarget to
    // infinity, which no road position exceeds.
    if (builder->DelaySeconds == kInfinity && zPosForNextBlock > builder->MaxDistanceAfterTarget) builder->DelaySeconds = 0.0f;
}

// Feeds the counters that Update spends. The pooling counter restarts from 0 instead of keeping
// its remainder.
void LevelController::PlayerMovedForward(int32_t distance, Enums::CharacterType characterType) {
    if (characterType != Enums::CharacterType::Player) return;
    CheckPlayerOutOfBounds(distance);
    checkPlayerPosDistanceCounter += distance;
    checkSiteChangeDistanceCounter += distance;
    checkActivesForPoolingDistanceCounter += distance;
    if (checkActivesForPoolingDistanceCounter <= PlayerCheckDistanceInterval) return;
    checkActivesForPoolingDistanceCounter = 0;
    JobQueueJobs::LevelController_CheckActivesForPooling* job = MyJobCheckActivesForPooling.get();
    // The one pooling job object is reused, so it may be queued only from State 0; otherwise it
    // could stand in the queue twice.
    if (job == nullptr || job->State != 0 || !JobQueueJobs::LevelController_CheckActivesForPooling::CouldPoolFirst()) return;
    job->State = 1;
    job->SetRandomIndex(static_cast<uint8_t>(RANDOMGENS::Update_CheckPlayerPosition));
    MyJobQueue->AddToQueue(MyJobCheckActivesForPooling, false);
}

// Road laid 30 beyond kFirstRoadLength gives -30, so the player runs 30 further before the next
// block is asked for.
void LevelController::ResetCheckPosDistanceCounter(float distanceAdded) {
    checkSiteChangeDistanceCounter = 0;
    checkPlayerPosDistanceCounter = static_cast<int32_t>(kFirstRoadLength - distanceAdded);
}
