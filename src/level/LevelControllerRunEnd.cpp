// The level's share of the block stream and the run's end: the free-run checkpoint and stunt blocks
// inserted behind queued blocks, the booking of a run once it ends (by play mode), the player's and the
// bots' ghost runs, the stunt-jump tip and arrows, and the block text of crash reports.
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/AssetPaths.h"
#include "assets/AsyncLoad.h"
#include "assets/ResLoadBase.h"
#include "core/DataUtils.h"
#include "core/Debuger.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RenderTimeCollector.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "data/Settings.h"
#include "data/database/DatabaseBase.h"
#include "data/database/DatabaseJobs.h"
#include "engine/anim/Animator.h"
#include "engine/object/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "level/Block.h"
#include "level/BlockJobs.h"
#include "level/LaneAsset.h"
#include "level/LevelController.h"
#include "net/protocol/PacketHandler.h"
#include "runner/BasicRunnerController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "screens/run/UiCanvas_GamePlay.h"

using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::GhostData::GhostDataRecorder;
using Brisko::UserDataHandling::IntValues;
using Enums::BlockType;
using Enums::MovementDirection;

namespace {

// Resource path without its extension; StuntJumpTipRoutine passes the prefab extension separately
// when it loads the bundle asset.
constexpr const char* kStuntJumpTipPath = "Prefabs/Misc/Stunt_Jump_Tip";
// Distance along z, in world units, at which a waiting tip is switched on. A player at z 100
// brings up a tip at 170, while one at 171 waits.
constexpr float kStuntJumpTipAppearDistance = 70.0f;
// The race's upload: shared-data packet 32 of type 1 (ghost runs), action 4 (store).
constexpr int16_t kPacketSharedData = 32;
constexpr int16_t kSharedDataTypeGhostRun = 1;
constexpr int8_t kSharedDataActionStore = 4;
constexpr int16_t kGhostMultiplayerVersion = 1;

// Null without a Main, so callers in this file must cover a missing statistics object. Most of
// them treat it as play mode None or skip their booking.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

UserData* Store() {
    DataHandler* data = DataHandler::instance();
    return data != nullptr ? data->userData() : nullptr;
}

const FeatureOnOff* Features() {
    const Settings* settings = Settings::instance();
    return settings != nullptr ? settings->featuresAsset.get() : nullptr;
}

SiteTemplate* SiteTemplateOf(Enums::Site site) {
    ResLoad* loader = ResLoad::instance();
    // A negative site turns into a huge unsigned index here, so the one size check below turns
    // away both ends of the range.
    const auto index = static_cast<size_t>(site);
    return loader != nullptr && index < loader->SiteTemplates.size() ? loader->SiteTemplates[index].get() : nullptr;
}

// The transition-table block at the index, or none.
BlockTemplate* TransitionBlock(SiteTemplate* siteTemplate, int32_t index) {
    // The index comes from site data, so both a missing table and an index outside it give null.
    // Callers decide whether that is worth a log line.
    BlockInfo* table = siteTemplate != nullptr ? siteTemplate->TransitionBlocks.get() : nullptr;
    if (table == nullptr || index < 0 || static_cast<size_t>(index) >= table->Blocks.size()) return nullptr;
    return &table->Blocks[static_cast<size_t>(index)];
}

// Whole units, rounded down: a block of 3 pieces at a piece length of 7.5 would give floor(22.5) =
// 22. A null template counts as zero length, so subtracting the result from a counter changes
// nothing.
int32_t LengthUnits(const BlockTemplate* blockTemplate) {
    return blockTemplate != nullptr ? static_cast<int32_t>(std::floor(static_cast<float>(blockTemplate->BlockLength) * Gval::LanePieceLength))
                                    : 0;
}

// The in-run HUD while it is open.
UiCanvas_GamePlay* Hud(const LevelController& level) {
    // A canvas that exists but is inactive in the hierarchy counts as no HUD. The checkpoint
    // branch of InsertSpecialBlocksBehind is therefore skipped while the HUD is hidden.
    const EnergyController* energy = level.energyController.get();
    UiCanvas_GamePlay* hud = energy != nullptr ? energy->gameplayCanvas.get() : nullptr;
    return hud != nullptr && hud->gameObject()->activeInHierarchy() ? hud : nullptr;
}

// "<name> z<start>-><end> y<y>[ tr][ alt]".
void DescribeBlock(std::string& out, const Block& block) {
    const engine::Vector3 p = block.transform()->position();
    const BlockTemplate* t = block.MyBlockTemplate;
    // Without a template the length is zero, so the text shows the same z for start and end. The
    // flags " tr" and " alt" are independent and can both follow.
    const float length = t != nullptr ? static_cast<float>(t->BlockLength) * Gval::LanePieceLength : 0.0f;
    out += block.gameObject()->name();
    out += " z";
    out += DataUtils::floatToString(p.z, 1);
    out += "->";
    out += DataUtils::floatToString(p.z + length, 1);
    out += " y";
    out += DataUtils::floatToString(p.y, 1);
    if (t != nullptr && t->TransitionBlock) out += " tr";
    if (block.AlternativeRoute) out += " alt";
}

// A checked slot of a race array sized by the server-replaceable race asset; logged when outside.
template <class T>
T* Slot(std::vector<T>& values, size_t index, const char* name) {
    // The pointer goes into the vector itself, so it must be used before anything resizes that
    // vector. A null result tells the caller to skip its write; the run's booking goes on without
    // that entry.
    if (index < values.size()) return &values[index];
    Log::WriteError(std::string("race qualifier index oob ") + name + " " + std::to_string(index) + " size " +
                    std::to_string(values.size()));
    return nullptr;
}

}  // namespace

// ---- the block stream ----

void LevelController::InsertSpecialBlocksBehind(BlockPromise& promise, int32_t b, Enums::UsingPredefinedBlocks predefined) {
    // Runs once per queued block and may insert a checkpoint, a stunt block or both behind it.
    // Each inserted block's distance is added to promise.extraDistanceAdded, which is how the
    // caller learns how much longer the stream has become.
    const BlockTemplate* blockTemplate = promise.Template;
    if (blockTemplate == nullptr) return;
    RuntimeStatistics* stats = Stats();
    const Enums::PLAYMODE mode = stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;

    // The free-run checkpoint: when the next target lies no farther than this block's end.
    UiCanvas_GamePlay* hud = Hud(*this);
    // Any nonzero checkpointSpawned blocks a second checkpoint. Transition blocks and promises
    // with a critical order are passed over as well, so nothing is put behind them; the test is
    // simply made again for the next block.
    if (mode == Enums::PLAYMODE::free_run && hud != nullptr && !hud->energyMaxed && checkpointSpawned == 0 &&
        !blockTemplate->TransitionBlock && promise.criticalOrder == 0) {
        const engine::Transform* player = Gval::PlayerTransform.get();
        // In SuperHero mode, or with no player, the block's z is used as it stands instead of its
        // distance from the player.
        const float p = CurrentGameMode == Enums::GameMode::SuperHero || player == nullptr ? 0.0f : player->position().z;
        const int64_t d = hud->FreeRunCheckpointDistance();
        // Distance from the player to the block's far end, with b as the block's length. Block at
        // z 1400, player at 1000 and b = 100 give 500; a checkpoint distance of 500 then leaves 0
        // and the checkpoint is inserted, while 501 leaves 1 and waits for a later block.
        const double ahead = static_cast<double>(promise.Position.z - p) + static_cast<double>(b);
        SiteTemplate* site = SiteTemplateOf(blockTemplate->Site);
        if (static_cast<double>(d) - ahead <= 0.0 && site != nullptr && site->CheckpointBlockIndex >= 0) {
            // Set before the spawn, which raises it to 2 once the checkpoint template is found. If
            // the lookup fails it stays at 1, and that still keeps this branch from trying again
            // with the next block.
            checkpointSpawned = 1;
            const std::shared_ptr<BlockPromise> checkpoint = SpawnEnergyCheckpoint(site);
            hud->FreeRunCheckpointSpawned();
            if (checkpoint) promise.extraDistanceAdded += checkpoint->Distance();
        }
    }

    // Stunt blocks: none while the site plays a fixed block list.
    if (predefined == Enums::UsingPredefinedBlocks::Yes) return;
    // A mission for stunt points gets stunt blocks even when the player has not unlocked stunts.
    const bool stuntMission = stats != nullptr && stats->MissionType() == Enums::MissionType::Get_StuntPoints;
    DataHandler* data = DataHandler::instance();
    // The counter gathers queued distance and stands still while stunts are locked and the mission
    // is of another type, so blocks queued in that time don't count towards the spacing.
    if ((data != nullptr && data->IsStuntsUnlocked()) || stuntMission) stuntBlockSpawnCounter += static_cast<float>(b);
    const GeneralConfigsAsset* tuning = ResLoad::instance() != nullptr ? ResLoad::instance()->generalConfigsAsset() : nullptr;
    // With no loaded config, a default-constructed one supplies the spacing. A plain zero would
    // let the distance test pass for nearly every block.
    float spacing = tuning != nullptr ? static_cast<float>(tuning->StuntBlockSpacing) : static_cast<float>(GeneralConfigsAsset().StuntBlockSpacing);
    if (mode == Enums::PLAYMODE::mission && stuntMission) {
        // The mission's own spacing, taken for its current completion, replaces the general one.
        // If no current mission is found the general spacing stays.
        if (const Mission* mission = GameUtil::GetCurrentMission()) spacing = static_cast<float>(mission->GetTargetSpacing(mission->completion));
    }
    // This return and the ones below leave the counter as it is, so a stunt that is due but can't
    // be placed here is tried again behind the next block.
    if (stuntBlockSpawnCounter < spacing) return;
    const BlockTemplate* last = lastBlockPromise ? lastBlockPromise->Template : nullptr;
    // Keeps two stunt blocks from following each other directly, however far the counter has run
    // ahead.
    if (last != nullptr && last->BlockType == BlockType::Stunt) return;
    if (blockTemplate->TransitionBlock || promise.criticalOrder != 0) return;
    // Index -1 asks for a random stunt block of this block's site. The result is null when the
    // site has none, and the counter then keeps its distance.
    const std::shared_ptr<BlockPromise> stunt = SpawnStuntBlock(SiteTemplateOf(blockTemplate->Site), -1, MovementDirection::Forward);
    if (!stunt) return;
    promise.extraDistanceAdded += stunt->Distance();
    // Takes off one spacing instead of clearing the counter, so the overshoot counts towards the
    // next stunt: 340 gathered at a spacing of 300 leaves 40.
    stuntBlockSpawnCounter -= spacing;
}

// Shared path for checkpoint and stunt blocks. The promise is positioned first, then its
// instantiate job and its load-and-activate work are queued, and last NewBlockQueued records it.
// The caller gets the promise, whose block object may not exist yet.
std::shared_ptr<BlockPromise> LevelController::InsertBlock(BlockTemplate* blockTemplate, MovementDirection direction) {
    constexpr auto kDefault = static_cast<uint8_t>(RANDOMGENS::Default);
    auto promise = std::make_shared<BlockPromise>(blockTemplate);
    JobQueueJobs::LevelController_ActivateBlock::PositionBlock(*promise, direction);
    // Without a job queue no block is built, but the promise is still positioned and recorded, and
    // callers still receive it.
    if (JobQueue* queue = MyJobQueue.get()) {
        auto job = std::make_shared<JobQueueJobs::LevelController_InstantiateBlock>(promise, direction != MovementDirection::Forward);
        job->SetRandomIndex(kDefault);
        queue->AddToQueue(std::move(job), false);
        JobQueueJobs::LevelController_LoadAndActivateBlock::Update(queue, kDefault, false, promise, false, Enums::Site::None,
                                                                   direction);
    }
    NewBlockQueued(promise, direction);
    return promise;
}

std::shared_ptr<BlockPromise> LevelController::SpawnEnergyCheckpoint(SiteTemplate* siteTemplate) {
    // CheckpointBlockIndex points into the site's transition table. A negative index means the
    // site has no checkpoint block and gives null without a log line; an index past the table's
    // end is logged.
    BlockTemplate* blockTemplate = siteTemplate != nullptr ? TransitionBlock(siteTemplate, siteTemplate->CheckpointBlockIndex) : nullptr;
    if (blockTemplate == nullptr) {
        // A site without a checkpoint block (or a table shorter than its index) gets none.
        if (siteTemplate != nullptr && siteTemplate->CheckpointBlockIndex >= 0) {
            Log::WriteError("checkpoint block index oob " + std::to_string(siteTemplate->CheckpointBlockIndex) + " " +
                            engine::EnumToString(siteTemplate->site));
        }
        return nullptr;
    }
    // 2 marks a checkpoint whose template was found, as opposed to the 1 set by
    // InsertSpecialBlocksBehind before the attempt.
    checkpointSpawned = 2;
    std::shared_ptr<BlockPromise> promise = InsertBlock(blockTemplate, MovementDirection::Forward);
    const int32_t length = LengthUnits(blockTemplate);
    // The inserted block's length is taken off both distance counters. A 60 unit checkpoint lowers
    // checkPlayerPosDistanceCounter and siteDistanceTimer by 60 each.
    checkPlayerPosDistanceCounter -= length;
    siteDistanceTimer -= static_cast<float>(length);
    return promise;
}

std::shared_ptr<BlockPromise> LevelController::SpawnStuntBlock(SiteTemplate* siteTemplate, int32_t index,
                                                               MovementDirection movementDirection) {
    // A site without stunt blocks is an ordinary case and gives null without a log line. It also
    // has to be caught before the random draw, which would otherwise get the range 0 to -1.
    if (siteTemplate == nullptr || siteTemplate->StuntBlockIndexes.empty()) return nullptr;
    const auto count = static_cast<int32_t>(siteTemplate->StuntBlockIndexes.size());
    // A negative index means a random choice; zero or more picks that entry of the site's list.
    if (index < 0) index = RandomInt(0, count - 1, RANDOMGENS::Default);
    if (index >= count) {
        Log::WriteError("SpawnStuntBlock index oob " + std::to_string(index) + " max " + std::to_string(count));
        return nullptr;
    }
    // Two lookups: the entry in StuntBlockIndexes is itself an index into the transition table.
    // With a list of 4 and 9, index 1 picks table block 9. Each step has its own bounds check and
    // log line.
    BlockTemplate* blockTemplate = TransitionBlock(siteTemplate, siteTemplate->StuntBlockIndexes[static_cast<size_t>(index)]);
    if (blockTemplate == nullptr) {
        Log::WriteError("stunt block index oob " + std::to_string(siteTemplate->StuntBlockIndexes[static_cast<size_t>(index)]) +
                        " " + engine::EnumToString(siteTemplate->site));
        return nullptr;
    }
    return InsertBlock(blockTemplate, movementDirection);
}

void LevelController::CheckEnergyCheckpointMissed() {
    // Both 1 and 2 count here. The new checkpoint comes from the current site's template, not from
    // the site of a queued block.
    if (checkpointSpawned != 0) SpawnEnergyCheckpoint(CurrentSiteTemplate.get());
}

// ---- the run's end ----

int32_t LevelController::CurrentRunScore() {
    const RuntimeStatistics* stats = Stats();
    const bool mission = stats != nullptr && stats->PlayMode == Enums::PLAYMODE::mission;
    // Every mode other than mission reads the free-run distance, a race included. RunEnded uses
    // this value for its report line and for the free-run best score.
    return RuntimeStatisticsBase::Get(mission ? RUNTIMESTAT::MissionDistanceRan : RUNTIMESTAT::FreeRunDistanceRunned);
}

engine::Event<const std::string&>& LevelController::runEndedLine() {
    // Created on the first call and shared by all callers for the rest of the program, so
    // listeners can subscribe without a live level.
    static engine::Event<const std::string&> event;
    return event;
}

// Ends the run once, in a fixed order: book it by play mode, shape the cause of death, return
// collectables, pay the stunt coins, then send the report lines. The cause must be shaped before
// the lines are built, because the first one quotes it.
void LevelController::RunEnded(Analytics::GAME_RESULT result) {
    if (runEndedCalled) {
        Log::WriteError(std::string("RunEnded already called with result ") + Analytics::GameResultName(runEndedResult) +
                        " current result " + Analytics::GameResultName(result));
        return;
    }
    // Set before any booking, so a second call, even one made from within the steps below, is
    // logged and dropped. Without it streaks, best scores and coins could be booked twice.
    runEndedCalled = true;
    runEndedResult = result;
    RunEnding = true;
    if (RenderTimeCollector* fps = RenderTimeCollector::instance()) fps->snapshotsToCapture = 0;

    const RuntimeStatistics* stats = Stats();
    const Enums::PLAYMODE mode = stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;
    UserData* store = Store();
    std::string bestLine;
    switch (mode) {
        case Enums::PLAYMODE::multiplayer: BookRaceRunEnd(result); break;
        case Enums::PLAYMODE::mission: BookMissionRunEnd(result); break;
        case Enums::PLAYMODE::free_run: {
            const int32_t score = CurrentRunScore();
            // The old best is read before the write so that the line can show both. With 1200
            // stored and a score of 1500 it reads "run best 1500 was 1200"; with a score of 900 it
            // reads "run best 1200 was 1200".
            const int32_t was = store != nullptr ? store->getInt(IntValues::BestScore_FreeRun) : 0;
            if (store != nullptr && was < score) store->setInt(IntValues::BestScore_FreeRun, score);
            const int32_t best = store != nullptr ? store->getInt(IntValues::BestScore_FreeRun) : std::max(was, score);
            bestLine = "run best " + std::to_string(best) + " was " + std::to_string(was);
            break;
        }
        default: Log::WriteError("Unhandled playMode " + engine::EnumToString(mode)); break;
    }

    if (result == Analytics::GAME_RESULT::mission_complete || result == Analytics::GAME_RESULT::give_up) {
        // A completed or abandoned run has no cause of death, so text left from an earlier hit in
        // the same run is dropped and the report shows "-".
        reasonOfDeath.clear();
    } else if (!reasonOfDeath.empty()) {
        std::string_view reason = reasonOfDeath;
        constexpr std::string_view kObstacle = "Obstacle_";
        if (reason.substr(0, kObstacle.size()) == kObstacle) reason.remove_prefix(kObstacle.size());
        // Offsets are rounded down, not towards zero: "Obstacle_Barrier" at x 1.7 and z -2.3
        // becomes "[Barrier,1,-3]". The view still points into reasonOfDeath while the new text is
        // built, which works because the assignment happens last.
        reasonOfDeath = "[" + std::string(reason) + "," + std::to_string(static_cast<int64_t>(std::floor(reasonOfDeathOffset.x))) +
                        "," + std::to_string(static_cast<int64_t>(std::floor(reasonOfDeathOffset.z))) + "]";
    }

    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        // A promise may not have its block yet, so both pointers are tested. Blocks that are
        // switched off are passed over.
        Block* block = promise ? promise->Block.get() : nullptr;
        if (block != nullptr && block->gameObject()->activeSelf()) block->ReturnCollectablesToPool(true);
    }

    if (DataHandler* data = DataHandler::instance()) {
        data->CoinsGiven(ConvertStuntScoreToCoins(RuntimeStatisticsBase::Get(RUNTIMESTAT::StuntScoreGained)),
                         Analytics::CURRENCY_SOURCE::stunt_score_conversion, true);
    }
    Debuger::Log("CoinsGiven ++ ");

    const std::string line = std::string("run ended ") + Analytics::GameResultName(result) + " distance " +
                             std::to_string(CurrentRunScore()) + " coins " +
                             std::to_string(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected)) + " cause " +
                             (reasonOfDeath.empty() ? std::string("-") : reasonOfDeath);
    runEndedLine().Invoke(line);
    // Sent second, and just for free runs, as no other mode fills bestLine.
    if (!bestLine.empty()) runEndedLine().Invoke(bestLine);
}

void LevelController::BookRaceRunEnd(Analytics::GAME_RESULT result) {
    RuntimeStatistics* stats = Stats();
    if (stats == nullptr) return;
    const size_t q = stats->multiplayerQualifierIndex;
    // Giving up marks the qualifier as quit and adds a placement if one is still due; any other
    // result stores the distance run instead. The totals further down rely on these entries being
    // written first.
    if (result == Analytics::GAME_RESULT::give_up) {
        if (RuntimeStatistics::MultiplayerResult* slot = Slot(stats->multiplayerResults, q, "multiplayerResults"))
            *slot = RuntimeStatistics::MultiplayerResult::quit;
        // Placements grow by one per qualifier, so a shorter list than the results means one is
        // still to be added. Two opponents ahead give place 3; without a race controller the
        // player is placed first.
        if (stats->multiplayerPlacements.size() < stats->multiplayerResults.size()) {
            const int32_t ahead = multiplayerController ? multiplayerController->opponentsAheadPlayer : 0;
            stats->multiplayerPlacements.push_back(static_cast<uint8_t>(ahead + 1));
        }
    } else if (int32_t* slot = Slot(stats->multiplayerQualDistances, q, "multiplayerQualDistances")) {
        *slot = stats->GetValue(RUNTIMESTAT::MultiplayerDistanceRunned);
    }

    UserData* store = Store();
    const bool last = stats->IsLastQualifier();
    // Without a placement for this qualifier the best placement stays.
    if (last && store != nullptr && q < stats->multiplayerPlacements.size()) {
        const int32_t placement = stats->multiplayerPlacements[q];
        const int32_t best = store->getInt(IntValues::BestMultiplayerScore);
        // A lower placement is better and 0 means none is stored yet. A stored 3 is replaced by 2
        // but not by 4.
        if (best == 0 || best > placement) store->setInt(IntValues::BestMultiplayerScore, placement);
    }

    stats->multiplayerRunsDuration += stats->GetValue(RUNTIMESTAT::SecondsRunned);
    // Adds to the entry instead of replacing it, unlike the distance above.
    if (int32_t* slot = Slot(stats->multiplayerKeepRunningUsed, q, "multiplayerKeepRunningUsed"))
        *slot += stats->GetValue(RUNTIMESTAT::KeepRunningUsed);

    const size_t placements = stats->multiplayerPlacements.size();
    int64_t sum = 0;
    // Bounded by both lists, which can differ in length; distances without a placement are left
    // out.
    for (size_t i = 0; i < placements && i < stats->multiplayerQualDistances.size(); ++i) sum += stats->multiplayerQualDistances[i];
    // The distance is multiplied by the number of placements, at most 3: distances of 1000 and
    // 1500 with two placements give 2500 * 2 = 5000. The product is formed in 64 bits and clamped
    // below to fit the 32-bit field.
    const int64_t trophyDistance = sum * static_cast<int64_t>(std::min<size_t>(placements, 3));
    stats->tropyRoadDistanceTravelled =
        static_cast<int32_t>(std::clamp<int64_t>(trophyDistance, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // Booked when the race is over for the player, by the last qualifier or by not qualifying. The
    // total already covers the earlier qualifiers, so booking it after each one would count them
    // again.
    if ((last || !stats->multiplayerQualified) && store != nullptr)
        store->modifyInt(IntValues::PendingMPDistanceForTR, stats->tropyRoadDistanceTravelled);

    const ::MainCharacterController* hub = MainCharacterController.get();
    // A recording is saved when its last event is the knockout, so one that ends on some other
    // event is not stored or sent.
    if (hub != nullptr && hub->ghostDataRecorder && hub->ghostDataRecorder->lastEvent == Brisko::GhostData::EventType::Knockout_Pos3_AnimId_Vel3) {
        const BasicRunnerController* basic = hub->BasicRunner.get();
        SaveGhostDataAsync(hub->ghostDataRecorder, basic != nullptr ? basic->GetRunDistanceTravelled() : 0);
    }
    const FeatureOnOff* features = Features();
    if (features != nullptr && features->saveBotGhostDatas) StoreBotGhostRuns();
}

void LevelController::StoreBotGhostRuns() {
    const FeatureOnOff* features = Features();
    if (!multiplayerController || features == nullptr) return;
    for (const engine::Ptr<engine::Transform>& entry : multiplayerController->multiplayerCharacters) {
        engine::Transform* character = entry.get();
        const ::MainCharacterController* controller = character != nullptr ? character->GetComponent<::MainCharacterController>() : nullptr;
        GhostDataRecorder* recorder = controller != nullptr ? controller->ghostDataRecorder.get() : nullptr;
        // The same rule as for the player's recording: the last event must be the knockout.
        // Characters without a controller or recorder are skipped too.
        if (recorder == nullptr || recorder->lastEvent != Brisko::GhostData::EventType::Knockout_Pos3_AnimId_Vel3) continue;
        const BasicRunnerController* basic = controller->BasicRunner.get();
        const int32_t travelled = basic != nullptr ? basic->GetRunDistanceTravelled() : 0;
        recorder->metaData.runDurationMillis = runDurationMicros / 1000;
        // The travelled distance less the recorder's starting offset, cut to whole units: 950
        // travelled from an offset of 20.5 gives 930.
        recorder->metaData.runLength = travelled - static_cast<int32_t>(recorder->GetStartingOffsetZ());
        // Runs below the configured minimum are dropped before they are serialized and before a
        // random number is drawn for them.
        if (recorder->metaData.runLength < features->botMinDistanceToSave) continue;
        std::vector<uint8_t> record = recorder->Serialize();
        const int64_t r = randGens[0] ? randGens[0]->genrand_int64() : 0;
        // The smallest 64-bit value has no positive counterpart, so it is kept as it is instead of
        // being passed to llabs.
        const int64_t negated = r == std::numeric_limits<int64_t>::min() ? r : -std::llabs(r);
        // Bot runs get ids of -1 or below, while RunIdFromDraw gives the player's runs 1 or above,
        // so the sign tells them apart. A draw of 42 gives -42; 0, 1 or a missing generator gives
        // -1.
        const int64_t runId = negated < -1 ? negated : -1;
        StoreGhostRun(recorder->metaData, recorder->metaData.runLength, runId, Tools::getSecondsSinceEpoch(), std::move(record));
    }
}

void LevelController::BookMissionRunEnd(Analytics::GAME_RESULT result) {
    UserData* store = Store();
    if (store == nullptr) return;
    const int32_t w = store->getInt(IntValues::MissionWinLoseInRow);
    int32_t next = 0;
    if (result == Analytics::GAME_RESULT::mission_complete) {
        // The value counts wins upwards and losses downwards, and a change of outcome starts again
        // at 1 or -1. After 3 wins a loss gives min(3, 0) - 1 = -1, the next loss -2, and a win
        // after that 1.
        next = w < 0 ? 1 : w + 1;
    } else {
        next = std::min(w, 0) - 1;
        const GeneralConfigsAsset* tuning = DataHandler::Tuning();
        using Flags = GeneralConfigsAsset::BOOLEANFLAGS;
        // Energy is taken here just when mission energy is enabled and set to be charged on loss.
        // Every result other than mission_complete counts as a loss, giving up included.
        if (tuning != nullptr && !tuning->CheckFlag(Flags::MissionEnergyDisabled) && tuning->CheckFlag(Flags::MissionEnergyDecreaseOnLossOnly)) {
            if (DataHandler* data = DataHandler::instance()) data->UseOneEnergy();
        }
    }
    const RuntimeStatistics* stats = Stats();
    if (stats != nullptr && stats->StarsGained)
        store->modifyInt(IntValues::PendingMPDistanceForTR, RuntimeStatisticsBase::Get(RUNTIMESTAT::MissionDistanceRan));
    store->setInt(IntValues::MissionWinLoseInRow, next);
}

// ---- ghost runs ----

int64_t LevelController::RunIdFromDraw(int64_t draw) {
    // The absolute value wraps: the smallest 64-bit value stays negative and gives 1.
    const auto magnitude = static_cast<int64_t>(draw < 0 ? 0u - static_cast<uint64_t>(draw) : static_cast<uint64_t>(draw));
    // Keeps ids at 1 or above: draws of -5 and 5 both give 5, and 0 gives 1.
    return magnitude > 1 ? magnitude : 1;
}

int64_t LevelController::GetRandomRunId(engine::MT19937& mtRandom) { return RunIdFromDraw(mtRandom.genrand_int64()); }

// Used for the player's and the bots' runs. Distance, id and time come as arguments, so the bots'
// negative id can be stored without being written to their metadata.
void LevelController::StoreGhostRun(const Brisko::GhostData::MetaData& metaData, int32_t distance, int64_t runId,
                                    int32_t timestamp, std::vector<uint8_t> record) {
    auto row = std::make_shared<Brisko::Database::ReadGhostData::GhostData>();
    row->multiplayerVersion = kGhostMultiplayerVersion;
    row->arenaId = metaData.multiplayerArenaId;
    row->qualifierId = metaData.qualifierId;
    row->spot = metaData.spot;
    row->timestamp = timestamp;
    row->score = metaData.score;
    row->distance = distance;
    row->characterId = static_cast<int32_t>(metaData.characterId);
    row->runId = runId;
    row->rawData = HugeByteArray(std::move(record));
    Brisko::Database::DatabaseBase* database = Brisko::Database::DatabaseBase::_instance();
    if (database == nullptr) {
        Log::WriteError("No database to store the ghost run " + std::to_string(runId));
        return;
    }
    // The job shares ownership of the row, so the row outlives this call while the database works
    // on it.
    database->executeAsync(std::make_shared<Brisko::Database::CreateGhostData>(std::move(row)));
}

void LevelController::SaveGhostDataAsync(const std::shared_ptr<GhostDataRecorder>& recorder, int32_t distance) {
    if (!recorder) return;
    // Counts every call that has a recorder, whether or not the run is then sent or stored.
    ++ghostDataSaves;
    Brisko::GhostData::MetaData& meta = recorder->metaData;
    meta.runDurationMillis = runDurationMicros / 1000;
    meta.runLength = distance - static_cast<int32_t>(recorder->GetStartingOffsetZ());
    Main* main = Main::instance();
    // Serves when there is no Main, so that the run still gets an id.
    engine::MT19937 fallback;
    meta.runId = GetRandomRunId(main != nullptr ? main->RandomGenerator : fallback);
    meta.timestamp = Tools::getSecondsSinceEpoch();
    // Taken after the metadata above is filled in. The upload and the local row below both use
    // these same bytes.
    std::vector<uint8_t> record = recorder->Serialize();
    std::printf("ghost run recorded events %d bytes %zu crc %08x\n", recorder->EventCount(), record.size(),
                static_cast<unsigned>(GhostDataRecorder::ReplayChecksum(record)));

    const FeatureOnOff* features = Features();
    if (features == nullptr) return;
    if (features->networking && features->sendOwnGhostDataToServer) {
        Network::PacketSharedData packet(kPacketSharedData);
        // A copy, because the local store below moves the record away and both switches can be on
        // for one run.
        packet._data = record;
        packet.type = kSharedDataTypeGhostRun;
        packet.action = kSharedDataActionStore;
        packet.elemCount = 1;
        packet.timestamp = meta.timestamp;
        // The packet has one byte for the arena, so just the low eight bits are sent: arena 300
        // would go out as 44. The locally stored row keeps the full id.
        packet.metaData = Network::GhostDataPackMetaData(meta.qualifierId, static_cast<uint8_t>(meta.multiplayerArenaId & 0xFF), 1)
                              .ToBytes();
        if (!PacketHandler::SendPacket_SharedData(packet, true)) {
            Log::WriteError("ghost run upload refused " + std::to_string(meta.runId));
        }
    }
    // Independent of the upload: a refused packet is logged and the run is still stored here. In
    // the local playback test the run isn't stored.
    if (features->saveOwnGhostDatas && !features->ghostLocalPlaybackTest) {
        StoreGhostRun(meta, meta.runLength, meta.runId, meta.timestamp, std::move(record));
    }
}

// ---- stunt-jump tip and arrows ----

namespace {

// The box of the first stunt area that has one, or none.
const engine::BoxCollider* FirstStuntAreaBox(const Block& block) {
    if (!block.stuntAreas) return nullptr;
    for (const engine::Ptr<LaneAsset>& entry : *block.stuntAreas) {
        const LaneAsset* area = entry.get();
        if (area == nullptr) continue;
        if (const auto* box = area->GetComponent<engine::BoxCollider>()) return box;
    }
    return nullptr;
}

}  // namespace

void LevelController::ShowStuntJumpTip(Block* block) {
    if (block == nullptr || !block->stuntAreas || block->stuntAreas->empty()) return;
    // Level and block go in as engine pointers, not raw ones, because the routine lives on over
    // many frames and tests them again after it has waited.
    engine::StartCoroutine(*this, StuntJumpTipRoutine(engine::Ptr<LevelController>(this), engine::Ptr<Block>(block)));
}

engine::Routine LevelController::StuntJumpTipRoutine(engine::Ptr<LevelController> self, engine::Ptr<Block> block) {
    std::shared_ptr<AsyncLoad> load =
        ResLoadBase::LoadBundleAssetAsync(kStuntJumpTipPath, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    if (!self) co_return;
    engine::Transform* prefab = load ? load->transform() : nullptr;
    if (prefab == nullptr) {
        Log::WriteError("Stunt_Jump_Tip prefab not found");
        co_return;
    }
    std::vector<engine::Ptr<engine::GameObject>> tips;
    // The block is tested after the load as well. If it is gone or has no box the list stays
    // empty, and the routine ends without making a tip.
    const engine::BoxCollider* box = block ? FirstStuntAreaBox(*block) : nullptr;
    if (box != nullptr) {
        engine::GameObject* tip = engine::Instantiate(prefab->gameObject(), box->bounds().max(), engine::Quaternion::identity());
        // Placed at the maximum corner of the box's bounds and kept hidden until the player is
        // near.
        tip->SetActive(false);
        tips.emplace_back(tip);
    }
    // The first pass runs in the same frame as the instantiation; later passes wait a frame each.
    // The routine ends when the list is empty.
    for (bool first = true; !tips.empty(); first = false) {
        if (!first) co_await engine::NextFrame{};
        if (!self) co_return;
        const engine::Transform* player = Gval::PlayerTransform.get();
        const float playerZ = player != nullptr ? player->position().z : 0.0f;
        const ::MainCharacterController* hub = self->MainCharacterController.get();
        const BasicRunnerController* basic = hub != nullptr ? hub->BasicRunner.get() : nullptr;
        const bool stunt = basic != nullptr && basic->StuntInProgress();
        // Runs backwards so that erasing an entry doesn't shift those still to be visited.
        for (size_t i = tips.size(); i-- > 0;) {
            engine::GameObject* tip = tips[i].get();
            // The tip was destroyed elsewhere; dropping the entry lets the loop end.
            if (tip == nullptr) {
                tips.erase(tips.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const float z = tip->transform()->position().z;
            // A tip goes once the player has passed it, or as soon as any stunt is under way, even
            // if it was still hidden.
            if (z < playerZ || stunt) {
                engine::Object::Destroy(tip);
                tips.erase(tips.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // Passed tips are already removed, so the distance here is the way still ahead. The
            // activeSelf test makes the Appear trigger fire once and not on every frame.
            if (!tip->activeSelf() && std::fabs(playerZ - z) <= kStuntJumpTipAppearDistance) {
                tip->SetActive(true);
                if (engine::Animator* animator = tip->GetComponentInChildren<engine::Animator>()) animator->SetTrigger("Appear");
            }
        }
    }
}

void LevelController::AddArrowsToStuntLanes(Block* block) {
    if (block == nullptr || !block->stuntAreas || block->stuntAreas->empty()) return;
    // Runs on the shared scheduler, whereas the tip's routine is started on the level itself.
    engine::RoutineScheduler::Shared().Run(AddArrowsToStuntLanes(*block->stuntAreas));
}

// ---- crash-report text ----

std::optional<std::string> LevelController::GetCurrentBlockString() {
    const LevelController* level = instance();
    const engine::Transform* player = Gval::PlayerTransform.get();
    // No level, no player or no block under the player gives no text at all, so the crash report
    // can tell that apart from an empty description.
    if (level == nullptr || player == nullptr) return std::nullopt;
    const float z = player->position().z;
    const Block* current = level->GetBlockFromPositionZ(z, level->RotatingWithJunction);
    if (current == nullptr) return std::nullopt;
    std::string text;
    DescribeBlock(text, *current);
    for (const std::shared_ptr<BlockPromise>& promise : level->ActiveBlocks) {
        const Block* block = promise ? promise->Block.get() : nullptr;
        // Looks for a block that starts at or beyond the player; promises whose block isn't built
        // yet are passed over.
        if (block == nullptr || block == current || promise->Position.z < z) continue;
        // Blocks of the route the player isn't on are left out, unless the promise belongs to a
        // junction.
        if (block->AlternativeRoute != level->RotatingWithJunction && !promise->MyJunction) continue;
        text += ' ';
        DescribeBlock(text, *block);
        // The first match in list order is enough, so the text holds at most two blocks, such as
        // "A z100.0->130.0 y0.0 B z130.0->160.0 y0.0 tr".
        break;
    }
    return text;
}
