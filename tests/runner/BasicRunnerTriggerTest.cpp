// The basic runner's level triggers on a character made from the template, on a flat road with a fixed
// 60 Hz clock: the trigger geometry, the player-only junction, the hole's three outcomes, the ramp entry,
// the unlisted types, and the lane-height change of a layer changer with its waits and landing.
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/JobQueue.h"
#include "core/LoadingScreen.h"
#include "engine/assets/AssetBundle.h"
#include "engine/object/Object.h"
#include "engine/scene/Instantiate.h"
#include "level/LevelTrigger.h"
#include "runner/cameras/CameraController.h"
#include "runner/RunnerTestFixture.h"
#include "runner/cameras/TargetFollower.h"

namespace runner_test {
namespace {

using Brisko::Base::GLOBALTYPE;
using engine::Vector3;
using Enums::MOVEMENTSTATE;

// Fixture for calling the basic runner's trigger reactions directly: MakeBlock builds the road
// piece, Trigger hangs a typed box under it, and Enter hands that box to the runner. The tests
// then read the hub, the runner and the shared level_, which lives on from one case of a test to
// the next, so a loop has to reset whatever level state it checks.
class BasicRunnerTriggerTest : public PackedCharacterTest {
protected:
    // A block at z of the given type, whose template leads to site 1 (and site 2 as its second target).
    Block* MakeBlock(Enums::BlockType type, float z) {
        auto blockTemplate = std::make_unique<BlockTemplate>();
        blockTemplate->BlockType = type;
        blockTemplate->TargetSite = Enums::Site::Zodirozo_Zoredev;
        blockTemplate->TargetSite2 = Enums::Site::Raridedu_Rooftops;
        blockTemplate->LaneCount = 3;
        engine::GameObject* object = engine::GameObject::Create("Junction");
        object->transform()->position(Vector3(0.0f, 0.0f, z));
        Block* block = object->AddComponent<Block>();
        block->MyBlockTemplate = blockTemplate.get();
        block->MyBlockPromise = std::make_shared<BlockPromise>(blockTemplate.get());
        // Ownership goes to templates_ last, because the two raw pointers above are read from
        // blockTemplate and it is null after the move. The template itself does not relocate, so
        // the block and its promise keep pointing at it for as long as templates_ holds it.
        templates_.push_back(std::move(blockTemplate));
        return block;
    }

    // A trigger box of the type under the block (under a lane object of the block), its far face farFace
    // ahead of the runner's z.
    engine::BoxCollider* Trigger(Block* block, GLOBALTYPE type, float runnerZ, float farFace, float x = 0.0f) {
        engine::GameObject* holder = engine::GameObject::Create("LaneObject");
        // With false the holder keeps its local placement under the block instead of its world
        // placement. The chain block, holder, box also gives the path that the logging test
        // expects.
        holder->transform()->SetParent(block->transform(), false);
        auto* laneObject = holder->AddComponent<LaneObject>();
        laneObject->MyBlock = block;
        // The box is 2 deep, so its centre goes 1 before the far face. With the runner at z 0 and
        // farFace 5 the centre is at 4 and the box spans 3 to 5.
        engine::BoxCollider* box = Box("Trigger", "Trigger", Vector3(x, 1.0f, runnerZ + farFace - 1.0f), Vector3(7.5f, 2.0f, 2.0f),
                                       holder->transform());
        box->gameObject()->AddComponent<LevelTrigger>()->GlobalType = type;
        return box;
    }

    static void Enter(MainCharacterController* hub, engine::Collider* collider) {
        // The hit is written by hand, facing back along z at distance 0, so the reaction runs at
        // once without a physics step and without moving the runner into the box.
        engine::RaycastHit hit(collider, collider->transform()->position(), Vector3(0.0f, 0.0f, -1.0f), 0.0f);
        hub->BasicRunner->OnEnter(hit);
    }

    static float Z(const MainCharacterController* hub) { return hub->transform()->position().z; }

};

// Checks what GetTriggerGeometry derives from a box: site, lane, edge and distance. The second
// site needs both a two-way block and the right trigger; changing either one alone falls back to
// the first site, which the last three cases show.
TEST_F(BasicRunnerTriggerTest, TheGeometryReadsTheBoxAndOnlyTheRightTriggerOfATwoWayJunctionTakesTheSecondSite) {
    MainCharacterController* hub = Live();
    struct Case {
        Enums::BlockType block;
        GLOBALTYPE type;
        Enums::Site site;
    };
    for (const Case& k : {Case{Enums::BlockType::Junction_LeftAndRight, GLOBALTYPE::Junction_Right, Enums::Site::Raridedu_Rooftops},
                          Case{Enums::BlockType::Junction_LeftAndRight, GLOBALTYPE::Junction_Left, Enums::Site::Zodirozo_Zoredev},
                          Case{Enums::BlockType::Junction_LeftAndRight, GLOBALTYPE::StartingBlockTrigger, Enums::Site::Zodirozo_Zoredev},
                          Case{Enums::BlockType::Junction_Right, GLOBALTYPE::Junction_Right, Enums::Site::Zodirozo_Zoredev}}) {
        SCOPED_TRACE(std::string(engine::EnumName(k.block)) + " " + std::string(engine::EnumName(k.type)));
        Block* block = MakeBlock(k.block, Z(hub));
        // The box starts at x 1.9 with its far face 5 ahead; the centre offset set next shifts
        // both, so a result that read the transform alone would give a distance of 5 instead of
        // 5.5.
        engine::BoxCollider* box = Trigger(block, k.type, Z(hub), 5.0f, 1.9f);
        // The box's own centre counts: x 1.9 + 0.6 is nearest lane 1, and the far face moves 0.5 on.
        box->center(Vector3(0.6f, 0.0f, 0.5f));
        const BasicRunnerController::TriggerGeometry g = hub->BasicRunner->GetTriggerGeometry(*box, k.type);
        EXPECT_EQ(g.targetSite, k.site);
        EXPECT_EQ(g.targetLane, 1);
        // The edge is the z of the box's transform, without the 0.5 of its centre offset, unlike
        // the distance below.
        EXPECT_FLOAT_EQ(g.edgeZPosition, box->transform()->position().z);
        // Distance from the runner's z to the far face: the transform is 4 ahead, the centre
        // offset adds 0.5 and half the depth adds 1, which makes 5.5.
        EXPECT_NEAR(g.changeDistance, 5.5f, 1e-4f);
    }
}

// Runs the same junction entry for a player and for a bot. The three effects are each compared
// with the flag player, so the bot's pass proves that none of them happens for a bot.
TEST_F(BasicRunnerTriggerTest, OnlyThePlayersJunctionTriggerTurnsTheRoad) {
    for (const Enums::CharacterType type : {Enums::CharacterType::Player, Enums::CharacterType::Bot}) {
        SCOPED_TRACE(std::string(engine::EnumName(type)));
        const bool player = type == Enums::CharacterType::Player;
        MainCharacterController* hub = Live(type);
        Block* block = MakeBlock(Enums::BlockType::Junction_Right, Z(hub));
        Enter(hub, Trigger(block, GLOBALTYPE::Junction_Right, Z(hub), 3.0f));
        EXPECT_EQ(level_->RotatingWithJunction, player);
        EXPECT_EQ(hub->BasicRunner->ControlState == Enums::CONTROLSTATE::NoControl, player);
        // INT_MAX is a frame number that no real frame reaches, so this marker cannot be mistaken
        // for one left by an ordinary hit.
        EXPECT_EQ(hub->BasicRunner->CollidedOnThisFrame == INT_MAX, player);
        // The level outlives the case. Left set by the player's pass, this flag would make the
        // bot's pass fail although the bot had turned nothing.
        level_->RotatingWithJunction = false;
        engine::Object::Destroy(hub->gameObject());
        engine::Object::Destroy(block->gameObject());
        Frames(1);
    }
}

// One hole, entered under five conditions. Invulnerability gives a safe continue move, a far face
// close ahead gives a stumble, and otherwise the player dies. A bot falls without dying, so it
// shows in neither the level's reason of death nor the hub's state.
TEST_F(BasicRunnerTriggerTest, AHoleWarpsTheInvulnerableStumblesAtItsRimAndOtherwiseKills) {
    struct Case {
        const char* name;
        Enums::CharacterType type;
        bool invulnerable;
        bool freeFalling;
        // Distance from the runner to the hole's far face. The cases use 0.5 for the rim and 5 for
        // well before it; they do not pin the exact limit between the two.
        float farFace;
        int32_t safeMoves;
        int32_t stumbles;
        bool dies;
    };
    const auto P = Enums::CharacterType::Player;
    // The second and third cases differ in the free-falling state alone: at the same 0.5 from the
    // rim, a runner already falling gets no stumble and dies.
    for (const Case& k : {Case{"invulnerable", P, true, false, 5.0f, 1, 0, false},
                          Case{"at the far rim", P, false, false, 0.5f, 0, 1, false},
                          Case{"at the far rim, free-falling", P, false, true, 0.5f, 0, 0, true},
                          Case{"well before the rim", P, false, false, 5.0f, 0, 0, true},
                          Case{"a bot", Enums::CharacterType::Bot, false, false, 5.0f, 0, 0, false}}) {
        SCOPED_TRACE(k.name);
        // Cleared for each case, since the level is shared and a death in an earlier case would
        // leave "Hole" behind for one that must not die.
        level_->reasonOfDeath.clear();
        MainCharacterController* hub = Live(k.type);
        BasicRunnerController* runner = hub->BasicRunner.get();
        hub->isInvulnerable = k.invulnerable;
        if (k.freeFalling) runner->MovementState = MOVEMENTSTATE::FreeFalling;
        // The block starts 10 behind the runner so that the hole's offset from it is clearly not
        // zero. For a far face 5 ahead the hole's centre is 4 ahead, and the offset is 14.
        Block* block = MakeBlock(Enums::BlockType::Default, Z(hub) - 10.0f);
        engine::BoxCollider* hole = Trigger(block, GLOBALTYPE::Hole, Z(hub), k.farFace);
        // Starts from a known 0, so that the 1 expected at the end of the case for a player's
        // death or a bot's fall can come only from entering the hole.
        runner->CollidedOnThisFrame = 0;
        Enter(hub, hole);
        EXPECT_EQ(hub->safeContinueMoves, k.safeMoves);
        // A stumble is a side hit of the hub.
        EXPECT_EQ(hub->PartialHitOn, k.stumbles > 0);
        // The stumble turns into a quick landing with a roll waiting. A jump in progress is to be
        // broken off and no jump request may remain, or the runner could leave the ground again
        // instead of rolling.
        if (k.stumbles > 0) {
            EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::QuickLanding);
            EXPECT_TRUE(runner->RollRequestPending);
            EXPECT_TRUE(runner->JumpInterruptionPending);
            EXPECT_FALSE(runner->JumpRequestPending);
        }
        // The player's death: the hub is out and the runner falls.
        EXPECT_EQ(hub->State() == MainCharacterController::CharacterState::Dead, k.dies);
        EXPECT_EQ(level_->reasonOfDeath, k.dies ? "Hole" : "");
        if (k.dies) {
            EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::FreeFalling);
            EXPECT_TRUE(hub->continueTimerRunning);
            const Vector3 offset = hole->transform()->position() - block->transform()->position();
            // The death position is kept relative to the block, not in world space, so the
            // expected value is the hole's position less the block's.
            EXPECT_FLOAT_EQ(level_->reasonOfDeathOffset.z, offset.z);
        }
        // A fall (a bot's too) lets the next frame's obstacle hits through.
        EXPECT_EQ(runner->CollidedOnThisFrame, k.dies || k.type == Enums::CharacterType::Bot ? 1 : 0);
        engine::Object::Destroy(hub->gameObject());
        engine::Object::Destroy(block->gameObject());
        Frames(1);
    }
}

// EnterRamp is called directly with each combination of lane change and stunt. Entry needs no
// stunt and, during a lane change, a requested lane that matches the ramp's own.
TEST_F(BasicRunnerTriggerTest, ARampMetDuringALaneChangeElsewhereOrAStuntIsIgnored) {
    struct Case {
        const char* name;
        bool laneChange;
        int32_t requestedLane;
        bool stunt;
        bool entered;
    };
    for (const Case& k : {Case{"running at it", false, 0, false, true},
                          Case{"changing onto its lane", true, 1, false, true},
                          Case{"changing to another lane", true, -1, false, false},
                          Case{"in a stunt", false, 0, true, false}}) {
        SCOPED_TRACE(k.name);
        MainCharacterController* hub = Live();
        BasicRunnerController* runner = hub->BasicRunner.get();
        // Both lane-change cases put the ramp at x 2.5, the place of lane 1, while the runner
        // stands elsewhere. Requested lane 1 therefore matches it and -1 does not.
        const float rampX = k.laneChange ? 2.5f : 0.0f;
        // The ramp is 10 long with its centre 5 ahead, so its near end lies exactly at the
        // runner's z.
        engine::BoxCollider* ramp = Box("Ramp", "Ramp", Vector3(rampX, 0.5f, Z(hub) + 5.0f), Vector3(2.5f, 1.0f, 10.0f));
        runner->LaneChangeInProgress = k.laneChange;
        runner->RequestedLane = k.requestedLane;
        runner->StuntState = k.stunt ? Enums::StuntState::PerformingStunt : Enums::StuntState::None;
        // This step enters the expected snap: 0.3 for the frame plus the fixed 0.4 puts the runner
        // 0.7 behind where it was.
        runner->Movement = Vector3(0.0f, 0.0f, 0.3f);
        const Vector3 before = hub->transform()->position();
        engine::RaycastHit hit(ramp, ramp->transform()->position(), Vector3(0.0f, 0.0f, -1.0f), 0.0f);
        runner->EnterRamp(hit);
        EXPECT_EQ(runner->IsOnRamp, k.entered);
        const Vector3 after = hub->transform()->position();
        // Position is checked for the snapped entry and for the refusals. Plain running onto the
        // ramp matches neither branch and is judged by IsOnRamp alone.
        if (k.laneChange && k.entered) {
            // Snapped onto the ramp, a frame's step and 0.4 back.
            EXPECT_FLOAT_EQ(after.x, rampX);
            EXPECT_NEAR(after.z, before.z - 0.7f, 1e-4f);
        } else if (!k.entered) {
            // A refused ramp must leave the runner exactly where it was, so the whole vector is
            // compared without a tolerance.
            EXPECT_EQ(after, before);
        }
        runner->StuntState = Enums::StuntState::None;
        engine::Object::Destroy(hub->gameObject());
        engine::Object::Destroy(ramp->gameObject());
        Frames(1);
    }
}

// Two groups of types are told apart here: nine that must each log one error naming the type and
// the object's path, and three that must pass without an error.
TEST_F(BasicRunnerTriggerTest, TypesWithoutAReactionAreLoggedWithTheTriggersPath) {
    MainCharacterController* hub = Live();
    Block* block = MakeBlock(Enums::BlockType::Default, Z(hub));
    for (const GLOBALTYPE type :
         {GLOBALTYPE::Lane_Right, GLOBALTYPE::Lane_Left, GLOBALTYPE::GloveTutorialTrigger, GLOBALTYPE::CollectableTutorialTrigger,
          GLOBALTYPE::AI_Jump_Trigger, GLOBALTYPE::AI_Slide_Trigger, GLOBALTYPE::AI_Left_Trigger, GLOBALTYPE::AI_Right_Trigger,
          GLOBALTYPE::WaitForHoldTrigger}) {
        // Cleared for each type, so the count of 1 belongs to this entry and a type that logs
        // twice is caught.
        log.clear();
        Enter(hub, Trigger(block, type, Z(hub), 3.0f));
        EXPECT_EQ(log.count(engine::LogType::Error, "Unhandled trigger hit " + std::string(engine::EnumName(type)) +
                                                        " path /Junction/LaneObject/Trigger"),
                  1)
            << engine::EnumName(type);
    }
    // Cleared once before the three quiet types; the check after the loop covers them together.
    log.clear();
    for (const GLOBALTYPE type : {GLOBALTYPE::MainCharacter, GLOBALTYPE::GameModeLoader, GLOBALTYPE::EndTrigger}) {
        Enter(hub, Trigger(block, type, Z(hub), 3.0f));
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

// The cases form one sequence on the same two characters and the same line, so their order
// matters: each starts from the lap count and modifiers that the one before it left.
TEST_F(BasicRunnerTriggerTest, TheFinishLineSpeedsEveryoneUpFromTheSecondCrossingAndCountsThePlayersLaps) {
    MainCharacterController* player = Live();
    MainCharacterController* bot = Live(Enums::CharacterType::Bot);
    Block* block = MakeBlock(Enums::BlockType::Default, Z(player));
    engine::BoxCollider* line = Trigger(block, GLOBALTYPE::Multiplayer_FinishLine, Z(player), 3.0f);
    struct Case {
        const char* name;
        MainCharacterController* who;
        // The lap count is the player's. The bot's crossing leaves it at 1, yet the bot speeds up
        // on its own first crossing because the player has already made one.
        int32_t laps;
        float playerModifier;
        float botModifier;
    };
    for (const Case& k : {Case{"the player's first crossing", player, 1, 1.0f, 1.0f},
                          Case{"a bot after it", bot, 1, 1.0f, 1.2f},
                          Case{"the player's second crossing", player, 2, 1.2f, 1.2f}}) {
        SCOPED_TRACE(k.name);
        k.who->BasicRunner->Movement = Vector3(0.0f, 0.0f, 0.5f);
        // Read before the crossing, since whether this frame's step should grow is decided by
        // comparing the modifier before and after.
        const float before = k.who->BasicRunner->LaneSpeedUpModifier;
        Enter(k.who, line);
        EXPECT_EQ(stats().multiplayerLapID, k.laps);
        EXPECT_FLOAT_EQ(player->BasicRunner->LaneSpeedUpModifier, k.playerModifier);
        EXPECT_FLOAT_EQ(bot->BasicRunner->LaneSpeedUpModifier, k.botModifier);
        const bool faster = k.who->BasicRunner->LaneSpeedUpModifier > before;
        // The speed-up also reaches the movement already worked out for this frame: 0.5 times 1.2
        // gives 0.6. A crossing that does not raise the modifier leaves 0.5.
        EXPECT_FLOAT_EQ(k.who->BasicRunner->Movement.z, faster ? 0.6f : 0.5f) << "this frame's step";
    }
}

// A layer is 5 units of height, counted from the current ground rather than from zero: from 5, two
// layers up give 15, one down gives 0 and none leaves 5.
TEST_F(BasicRunnerTriggerTest, ARunLayerChangerLeavesARampFirstAndMovesTheGroundByItsLayersFromWhereItIs) {
    struct Case {
        const char* name;
        float layers;
        float ground;
    };
    for (const Case& k : {Case{"no layers", 0.0f, 5.0f}, Case{"two layers up", 2.0f, 15.0f}, Case{"one down", -1.0f, 0.0f}}) {
        SCOPED_TRACE(k.name);
        MainCharacterController* hub = Live();
        BasicRunnerController* runner = hub->BasicRunner.get();
        // Set anew for each case, because the crossing moves the shared level's ground and the
        // next case would otherwise count from there.
        level_->CurrentGroundY(5.0f);
        runner->IsOnRamp = true;
        Block* block = MakeBlock(Enums::BlockType::Default, Z(hub));
        engine::BoxCollider* changer = Trigger(block, GLOBALTYPE::RunLayerChanger, Z(hub), 3.0f);
        // The number of layers is read from the lane object's ReactToPlayerDist. The trigger's
        // parent is the holder made by Trigger, which carries that lane object, so it must be set
        // before Enter.
        changer->transform()->parent()->GetComponent<LaneObject>()->ReactToPlayerDist = k.layers;
        Enter(hub, changer);
        // The flag was raised by hand above, so this proves that the changer ends the ramp, even
        // in the case that moves the ground by no layers.
        EXPECT_FALSE(runner->IsOnRamp);
        EXPECT_FLOAT_EQ(level_->CurrentGroundY(), k.ground);
        engine::Object::Destroy(hub->gameObject());
        engine::Object::Destroy(block->gameObject());
        Frames(1);
    }
}

// Adds the change of level over a ramp. It skips the trigger box: Changer supplies just the lane
// object and its block, and the tests call EnteredLayerChanger themselves, then drive the change
// frame by frame with RampFrames.
class LaneHeightChangeTest : public BasicRunnerTriggerTest {
protected:
    // A layer changer of the block type with `pieces` lane pieces of ramp, entered at the runner.
    LaneObject* Changer(MainCharacterController* hub, Enums::BlockType type) {
        Block* block = MakeBlock(type, Z(hub));
        engine::GameObject* object = engine::GameObject::Create("Changer");
        object->transform()->SetParent(block->transform(), false);
        auto* laneObject = object->AddComponent<LaneObject>();
        laneObject->MyBlock = block;
        return laneObject;
    }
    // Frames until the change is over (at most limit), running the level's jobs; the frames on the ramp.
    int RampFrames(BasicRunnerController* runner, int limit = 1200) {
        int ramp = 0;
        // The limit of 1200 frames is 20 s at 60 Hz. A change that never finishes ends the loop
        // there and fails the caller's next check instead of hanging the run.
        for (int i = 0; i < limit && runner->LaneHeightChangeInProgress; ++i) {
            Frames(1);
            level_->MyJobQueue->Update(1.0f);
            // Looked at after the frame has run. Frames without rise or decline control, such as a
            // wait at the edge, do not count, so the result measures the ramp alone.
            if (Enums::HasControl(runner->ControlState, Enums::CONTROLSTATE::RiseControl) ||
                Enums::HasControl(runner->ControlState, Enums::CONTROLSTATE::DeclineControl)) {
                ++ramp;
            }
        }
        return ramp;
    }
};

TEST_F(LaneHeightChangeTest, TheRampLastsItsSlopeOverTheBaseSpeedAndLandsOnTheNewLevelWithFullControl) {
    struct Case {
        const char* name;
        Enums::BlockType type;
        int32_t pieces;
        // Expected ramp time, from the slope's length at 20 units/s. Ten pieces run 60 units while
        // the level changes by 40, so the slope is about 72.1 and takes about 3.6 s. Forty pieces
        // would run 240 units and take about 12.2 s, which is refused and replaced by 2 s.
        float seconds;
        float ground;
        bool bad;
    };
    // Eight layers of 5 units; the base speed is 20 units/s.
    for (const Case& k : {Case{"up over 10 pieces", Enums::BlockType::HighLaneEntrance, 10, std::sqrt(60.0f * 60.0f + 40.0f * 40.0f) / 20.0f, 40.0f, false},
                          Case{"down over 10 pieces", Enums::BlockType::LowLaneEntrance, 10, std::sqrt(60.0f * 60.0f + 40.0f * 40.0f) / 20.0f, -40.0f, false},
                          Case{"a ramp of 12 s", Enums::BlockType::HighLaneEntrance, 40, 2.0f, 40.0f, true}}) {
        SCOPED_TRACE(k.name);
        log.clear();
        // The previous case left the ground at its own target height, so ground and current block
        // are put back before the next character is made.
        level_->CurrentGroundY(0.0f);
        level_->currentBlock = nullptr;
        MainCharacterController* hub = Live();
        BasicRunnerController* runner = hub->BasicRunner.get();
        runner->CurrentLane = 0;
        // Lane -1 is the target and the edge is the runner's own z, so there is no road left to
        // cover before the ramp.
        runner->EnteredLayerChanger(-1, Enums::Site::None, k.pieces, Z(hub), Changer(hub, k.type));
        EXPECT_TRUE(runner->LaneHeightChangeInProgress);
        EXPECT_FALSE(Enums::HasControl(runner->ControlState, Enums::CONTROLSTATE::InputControl)) << "no input on the way";
        const int frames = RampFrames(runner);
        EXPECT_FALSE(runner->LaneHeightChangeInProgress);
        // Allows two and a half frames either way, since the count is in whole frames and 3.6 s is
        // not a whole number of them.
        EXPECT_NEAR(static_cast<float>(frames) / 60.0f, k.seconds, 2.5f / 60.0f);
        // The overlong ramp must log its error once and still land correctly; every check below
        // applies to it as well.
        EXPECT_EQ(log.count(engine::LogType::Error, "Bad duration "), k.bad ? 1 : 0);
        EXPECT_FLOAT_EQ(level_->CurrentGroundY(), k.ground);
        EXPECT_NEAR(hub->transform()->position().y, k.ground, 1e-3f);
        EXPECT_NEAR(hub->transform()->position().x, -2.5f, 1e-4f) << "on the target lane";
        EXPECT_EQ(runner->CurrentLane, -1);
        EXPECT_EQ(runner->ControlState, Enums::CONTROLSTATE::FullControl);
        // The layer is Bottom whether the change went up or down, because the new height is
        // carried by the level's ground.
        EXPECT_EQ(runner->CurrentLayer, Enums::LAYER::Bottom);
        // Obstacle hits count again from the landing's frame on.
        EXPECT_LE(runner->CollidedOnThisFrame, 0);
        EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
        // The next frames run on the new level without falling.
        Frames(10);
        EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
        EXPECT_NEAR(hub->transform()->position().y, k.ground, 1e-3f);
        engine::Object::Destroy(hub->gameObject());
        Frames(1);
    }
}

// The ramp must not begin while a block of the new road is inactive. The test holds one block
// back, sees the runner wait, then activates it and follows the change to its end.
TEST_F(LaneHeightChangeTest, BlocksNotYetActivatedHoldTheRunnerAtTheEdgeUnderTheLoadingScreen) {
    // The screen is not passed to the runner; the test keeps the pointer just to read whether it
    // is showing and for what reason.
    auto* screen = engine::GameObject::Create("LoadingScreen")->AddComponent<Brisko::Base::LoadingScreenBase>();
    AddRoad(3000.0f, 3100.0f);
    Block* waiting = level_->ActiveBlocks.back()->Block.get();
    // Taking the last active block out of its active state is what creates the wait.
    waiting->MyStatus = Enums::ObjectStatus::None;
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    runner->EnteredLayerChanger(0, Enums::Site::None, 10, Z(hub), Changer(hub, Enums::BlockType::HighLaneEntrance));
    // Half a second with the edge at the runner's feet: long enough for the ramp to have begun if
    // nothing held it.
    Frames(30);
    EXPECT_TRUE(runner->LaneHeightChangeInProgress);
    EXPECT_EQ(runner->ControlState, Enums::CONTROLSTATE::MovementControl) << "not on the ramp yet";
    EXPECT_TRUE(screen->transparentLoadingScreenVisible);
    EXPECT_EQ(screen->loadingScreenReason, Brisko::Base::LoadingScreenReason::HeightChangePreChangeSite);
    // This is the one thing changed, so the hiding of the screen and the start of the rise within
    // two frames follow from it.
    waiting->MyStatus = Enums::ObjectStatus::Active;
    Frames(2);
    EXPECT_FALSE(screen->transparentLoadingScreenVisible);
    EXPECT_EQ(runner->ControlState, Enums::CONTROLSTATE::RiseControl);
    // Runs the rest of the ramp so that the wait is also shown not to spoil the landing: full
    // control must come back.
    RampFrames(runner);
    EXPECT_EQ(runner->ControlState, Enums::CONTROLSTATE::FullControl);
}

}  // namespace
}  // namespace runner_test
