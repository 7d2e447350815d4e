// The level's state services while a run is live: the block stream's bookkeeping, the current block,
// sites with their fog and background, game modes, the start of a junction turn and the player's
// character object.
#include <limits>
#include <string>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "characters/CharacterInfoAsset.h"
#include "characters/CharacterModelAsset.h"
#include "characters/MenuCharController.h"
#include "characters/ShadowController.h"
#include "characters/skills/FirstPersonSkill.h"
#include "characters/skills/GameSkill.h"
#include "core/Debuger.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "engine/object/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Instantiate.h"
#include "level/LevelController.h"
#include "runner/AutopilotController.h"
#include "runner/cameras/CameraController.h"
#include "characters/MainMenuCamera.h"
#include "runner/ViewPoint.h"
#include "ui/GUIPanels.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GUIPANEL;
using Enums::BlockType;
using Enums::GameMode;
using Enums::MovementDirection;

namespace {

// Both prefab paths go without an extension. InstantiatePlayer hands AssetPaths::kPrefabExtension
// to the loader as a separate argument and joins the two only for its error messages.
constexpr const char* kCharacterPrefabPath = "Prefabs/MainCharacter";
constexpr const char* kShadowPrefabPath = "Prefabs/MainCharacterShadow";
// The key under which the start-up keeps the run background's own sky texture; a site that nothing stored
// a key for gets no texture.
constexpr int16_t kRunBackgroundSkyKey = 1;
// Largest height difference, in world units, that SetCurrentBlock still takes as level ground:
// 0.005 passes, 0.02 counts as a mismatch.
constexpr float kGroundMatchTolerance = 0.01f;

// Null while there is no loader, and possibly after that, so callers test the result and bring
// their own default.
GeneralConfigsAsset* Tuning() {
    ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// The site's numeric value is the index into SiteTemplates. A value past the end gives null, and
// so does a negative one, because the cast to size_t turns it into a huge number. An empty slot
// gives null too. The loader keeps ownership of the result.
SiteTemplate* SiteTemplateOf(Enums::Site site) {
    ResLoad* loader = ResLoad::instance();
    const auto index = static_cast<size_t>(site);
    return loader != nullptr && index < loader->SiteTemplates.size() ? loader->SiteTemplates[index].get() : nullptr;
}

bool PanelActiveOrLoading(GUIPANEL panel) {
    const Brisko::Base::GUIPanelsBase* panels = Brisko::Base::GUIPanelsBase::instance();
    return panels != nullptr && panels->isPanelActiveOrLoading(panel);
}

void RestartWeight(const std::shared_ptr<SiteTemplate::RandomWeight>& weight) {
    if (weight) weight->WeightAccumulated = 0.0f;
}

// Ends a running goggles power-up at its next update.
void EndFirstPerson() {
    // The flag is cleared before the lookups, so first person counts as off even when the item or
    // its skill can't be found.
    Brisko::Skills::FirstPersonSkill::FirstPersonActive = false;
    const ResLoad* loader = ResLoad::instance();
    ItemAsset* item = loader != nullptr ? loader->FindItemAsset(GLOBALTYPE::Skill_FirstPerson) : nullptr;
    if (item == nullptr || item->SkillGroups.empty() || item->SkillGroups.front().Skills.empty()) return;
    if (auto* skill = dynamic_cast<Brisko::Skills::GameSkill*>(item->SkillGroups.front().Skills.front().get())) {
        // No finite duration is longer than infinity, so the elapsed time passes the skill's end
        // whatever length it was given. Only the first skill of the first group is reached this
        // way.
        skill->Elapsed = std::numeric_limits<float>::infinity();
    }
}

}  // namespace

// ---- the block stream ----

void LevelController::NewBlockQueued(std::shared_ptr<BlockPromise> blockPromise, MovementDirection direction) {
    if (!blockPromise) return;
    const BlockTemplate* blockTemplate = blockPromise->Template;
    // The promise is recorded for every direction and even without a template, because
    // GetBlockFromPositionZ finds blocks through ActiveBlocks alone.
    lastBlockPromise = blockPromise;
    ActiveBlocks.push_back(blockPromise);
    if (blockTemplate == nullptr) return;
    // This must be read before the site switch below. A template whose site is None is answered
    // from CurrentSiteTemplate, which after the switch would already be the new site.
    const Enums::UsingPredefinedBlocks predefined = UsingPredefinedBlocks(blockTemplate->Site);
    // Side-route blocks stop here: they are listed as active, but they neither change the current
    // site nor add to the distance counter.
    if (direction != MovementDirection::Forward) return;
    if (blockTemplate->TransitionBlock && blockTemplate->BlockType == BlockType::SiteEntrance) {
        ChangeCurrentSiteTemplate(SiteTemplateOf(blockTemplate->TargetSite));
    }
    // World length of the block, cut down to a whole number: a product of 22.5 adds 22. The same
    // rounded value goes to the counter and to InsertSpecialBlocksBehind.
    const auto b = static_cast<int32_t>(static_cast<float>(blockTemplate->BlockLength) * Gval::LanePieceLength);
    speedUpDistanceCounter += b;
    InsertSpecialBlocksBehind(*blockPromise, b, predefined);
}

// None stands for the site that is current now. A site without a template counts as not using a
// fixed list.
Enums::UsingPredefinedBlocks LevelController::UsingPredefinedBlocks(Enums::Site site) const {
    const SiteTemplate* siteTemplate = site == Enums::Site::None ? CurrentSiteTemplate.get() : SiteTemplateOf(site);
    return siteTemplate != nullptr ? siteTemplate->predefinedBlocksUsed : Enums::UsingPredefinedBlocks::No;
}

// ---- the current block ----

Block* LevelController::GetBlockFromPositionZ(float posZ, bool alternativeRoute) const {
    // Returns the first match in list order, so if two blocks overlap, the one queued earlier
    // wins. Promises whose block does not exist yet, or is inactive in the hierarchy, are skipped.
    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        Block* block = promise ? promise->Block.get() : nullptr;
        if (block == nullptr || !block->gameObject()->activeInHierarchy()) continue;
        // A search on the side route takes side-route blocks only. A search on the main road takes
        // main-road blocks and also any block whose promise has MyJunction set.
        const bool onRoute = alternativeRoute ? block->AlternativeRoute : (!block->AlternativeRoute || promise->MyJunction);
        if (!onRoute) continue;
        const float z = block->transform()->position().z;
        const int32_t length = block->MyBlockTemplate != nullptr ? block->MyBlockTemplate->BlockLength : 0;
        // The near edge belongs to the block and the far edge to the next one, so neighbours never
        // both match. A block at z 30 that is 12 long covers 30 up to, but not including, 42.
        // Without a template the length is 0 and nothing can match.
        if (posZ >= z && posZ < z + static_cast<float>(length) * Gval::LanePieceLength) return block;
    }
    return nullptr;
}

void LevelController::SetCurrentBlock(Block* block) {
    Block* current = currentBlock.get();
    const BlockTemplate* currentTemplate = current != nullptr ? current->MyBlockTemplate : nullptr;
    // The height check runs only when the block being left is a low or high lane entrance. Every
    // other change of block is accepted without comparing heights.
    if (block != nullptr && currentTemplate != nullptr &&
        (currentTemplate->BlockType == BlockType::LowLaneEntrance || currentTemplate->BlockType == BlockType::HighLaneEntrance)) {
        const float y = block->transform()->position().y;
        // With CurrentGroundY at 0 and the new block at 4, the difference of 4 exceeds 0.01, so
        // the player is put back at the entrance's start, keeping only the x position.
        if (std::fabs(y - CurrentGroundY()) > kGroundMatchTolerance) {
            Log::WriteError("CurrentGroundY does not match block position " + std::to_string(CurrentGroundY()) + " vs " +
                            std::to_string(y) + " warping player back to start of block");
            const engine::Vector3 start = current->transform()->position();
            if (engine::Transform* player = Gval::PlayerTransform.get()) {
                player->position(engine::Vector3(player->position().x, start.y, start.z));
            }
            CurrentGroundY(start.y);
            const ::MainCharacterController* hub = MainCharacterController.get();
            if (MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr) active->ForceStopAllMovement();
            // Leaving before currentBlock is assigned keeps the entrance as the current block, so
            // its height check applies again on the next attempt to move on.
            return;
        }
    }
    currentBlock = block;
    // Null is allowed and simply clears the current block; the lane count then keeps its last
    // value.
    if (block == nullptr) return;
    if (block->MyBlockTemplate != nullptr) CurrentLaneCount(block->MyBlockTemplate->LaneCount);
    // Only an unvisited block moves from 0 to 1. A block already marked 2 by a transition or
    // junction keeps that mark when it becomes current again.
    if (block->PlayerVisitedBlock == 0) block->PlayerVisitedBlock = 1;
}

void LevelController::ExitingBlockBecauseOfTransition(Block* block) {
    if (block != nullptr && block != currentBlock.get()) {
        // The order matters for the visit mark: SetCurrentBlock may set it to 1, and the 2 written
        // afterwards is the value that stays.
        SetCurrentBlock(block);
        block->ReturnCollectablesToPool(true);
        block->PlayerVisitedBlock = 2;
    }
    // The bounds of the forced transition are reset even when the block is null or already
    // current, so ChangeSite can pass a null block and still get this part.
    forcedTransitionBlockNearZ = kInfinity;
    forcedTransitionBlockFarZ = kInfinity;
}

Enums::BlockDifficulty LevelController::CurrentMaxBlockDifficulty() const {
    const int32_t value = Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::CurrentBlockDifficulty);
    // The difficulty lives in the runtime statistics as a plain integer, so it is range-checked
    // before the cast. Anything below 0 or above VeryHard is logged and read as None.
    if (value < 0 || value > static_cast<int32_t>(Enums::BlockDifficulty::VeryHard)) {
        Log::WriteError("RuntimeStatistics value out of bound for block difficulty");
        return Enums::BlockDifficulty::None;
    }
    return static_cast<Enums::BlockDifficulty>(value);
}

void LevelController::SetCurrentMaxBlockDifficulty(Enums::BlockDifficulty difficulty) {
    // Values outside VeryEasy to VeryHard are dropped silently and the stored difficulty stays as
    // it was, so None can't be stored through this setter.
    if (difficulty < Enums::BlockDifficulty::VeryEasy || difficulty > Enums::BlockDifficulty::VeryHard) return;
    Brisko::Base::RuntimeStatisticsBase::Set(Brisko::Base::RUNTIMESTAT::CurrentBlockDifficulty, static_cast<int32_t>(difficulty));
}

void LevelController::TryIncreaseCurrentMaxBlockDifficultyByOneStep() {
    const Enums::BlockDifficulty current = CurrentMaxBlockDifficulty();
    // At VeryHard nothing happens, so repeated calls stop at the top instead of running past the
    // enumeration.
    if (current < Enums::BlockDifficulty::VeryHard) {
        SetCurrentMaxBlockDifficulty(static_cast<Enums::BlockDifficulty>(static_cast<int32_t>(current) + 1));
    }
}

// ---- sites ----

Enums::Site LevelController::CurrentSite() const {
    const SiteTemplate* site = CurrentSiteTemplate.get();
    return site != nullptr ? site->site : Enums::Site::None;
}

bool LevelController::AlwaysTryOptionalSiteChangeFirst(Enums::Site site) {
    const GeneralConfigsAsset* tuning = Tuning();
    if (tuning == nullptr || !tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::NoRandomizeTransitionOrder)) return false;
    // The site values can be replaced by the server: a site they do not list has no quick change.
    const int32_t index = static_cast<int32_t>(site) - 1;
    // The list starts with the site of value 1, so site 1 reads entry 0 and site 0 gives index -1,
    // which is rejected here before the cast to size_t.
    if (index < 0 || static_cast<size_t>(index) >= tuning->siteValues.sites.size()) {
        Log::WriteError("site value oob " + std::to_string(static_cast<int32_t>(site)) + " " + engine::EnumToString(site));
        return false;
    }
    return tuning->siteValues.sites[static_cast<size_t>(index)].tryQuickOptionalSiteChangeFirst;
}

void LevelController::ChangeCurrentSiteTemplate(SiteTemplate* newSiteTemplate) {
    SiteTemplate* old = CurrentSiteTemplate.get();
    // The accumulated weights restart only on a real change to a site marked for the quick
    // optional change. Setting the same site again leaves them alone, and the null test has to
    // come first because the site is read from the pointer.
    if (newSiteTemplate != nullptr && newSiteTemplate != old && AlwaysTryOptionalSiteChangeFirst(newSiteTemplate->site)) {
        RestartWeight(newSiteTemplate->WeightOptionalTransition);
        RestartWeight(newSiteTemplate->WeightForcedTransition);
        // The site being left restarts as well, so neither of the two carries its old accumulation
        // into later draws. On the first site of a run there may be no old one.
        if (old != nullptr) {
            RestartWeight(old->WeightOptionalTransition);
            RestartWeight(old->WeightForcedTransition);
        }
    }
    // The assignment is unconditional: null clears the current site, after which CurrentSite
    // answers None.
    CurrentSiteTemplate = newSiteTemplate;
}

std::shared_ptr<JobQueueJobs::LevelController_ChangeSite> LevelController::ChangeSite(Enums::Site newSite,
                                                                                      bool resetBlockGenerationLimit,
                                                                                      bool endOfRoad, float heightChange,
                                                                                      Block* block, bool insertAfterCurrent) {
    // Fog and background turn to the new site at once, while the change itself waits in the job
    // queue. A site without a template leaves both as they are.
    ChangeFogSiteTemplate(SiteTemplateOf(newSite), true);
    const BlockType type =
        block != nullptr && block->MyBlockTemplate != nullptr ? block->MyBlockTemplate->BlockType : BlockType::Default;
    auto job = std::make_shared<JobQueueJobs::LevelController_ChangeSite>(newSite, resetBlockGenerationLimit, endOfRoad,
                                                                          heightChange, type);
    // The job is filled in completely before it is queued. The caller gets the same shared job
    // back and can follow it.
    job->insertAfterCurrent = insertAfterCurrent;
    job->SetRandomIndex(static_cast<uint8_t>(RANDOMGENS::BasicRunnerController));
    MyJobQueue->AddToQueue(job, false);
    ExitingBlockBecauseOfTransition(block);
    return job;
}

void LevelController::ChangeFogSiteTemplate(SiteTemplate* siteTemplate, bool /*siteEncountered*/) {
    // A repeated request for the site already aimed at is ignored; otherwise each call would set
    // SiteCustomColorEffect back to 0.
    if (siteTemplate == nullptr || NextSiteTemplateForFog.get() == siteTemplate) return;
    // On the first call there is no site to come from, so both fog templates become the same one.
    if (!SiteTemplateForFog) SiteTemplateForFog = siteTemplate;
    NextSiteTemplateForFog = siteTemplate;
    SiteCustomColorEffect = 0.0f;
    CheckBackground(siteTemplate);
}

void LevelController::CheckBackground(SiteTemplate* siteTemplate) {
    if (siteTemplate == nullptr) return;
    const bool plain = siteTemplate->FogColorIsBackgroundColor;
    CameraController* cameras = CameraController::instance();
    engine::GameObject* runBackground = cameras != nullptr ? cameras->runBackground.get() : nullptr;
    if (Background* background = levelBackground.get()) {
        // Exactly one of the two backgrounds is meant to show: the level background for sites with
        // scenery, the run background for sites whose fog colour is the background colour.
        background->gameObject()->SetActive(!plain);
        background->InitBackgrounds(siteTemplate->site);
    }
    if (runBackground == nullptr) return;
    runBackground->SetActive(plain);
    engine::Transform* first = runBackground->transform()->childCount() > 0 ? runBackground->transform()->GetChild(0) : nullptr;
    auto* renderer = first != nullptr ? first->GetComponent<engine::Renderer>() : nullptr;
    engine::Material* material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    if (material == nullptr) return;
    // Key 3 for that site is what the run background asks for; nothing stores it, so that site's run
    // background has no texture.
    const int16_t key = siteTemplate->site == Enums::Site::Rezovovu_ZaradAruzu ? 3 : kRunBackgroundSkyKey;
    engine::Texture* texture = nullptr;
    // A missing key leaves the texture null, and that null is still assigned below, so the
    // previous site's picture does not stay on the material.
    if (SiteBackgroundTextures && SiteBackgroundTextures->Contains(key)) texture = SiteBackgroundTextures->Get(key).get();
    material->mainTexture(texture);
    // Both branches write colour and effect, so a site with scenery puts back white and 0 after a
    // plain site has set its fog colour and 1.
    material->color(plain ? siteTemplate->FogColor : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    static const int32_t colorEffectId = engine::Shader::PropertyToID("_ColorEffect");
    material->SetFloat(colorEffectId, plain ? 1.0f : 0.0f);
}

void LevelController::BackgroundFollow() {
    Background* background = levelBackground.get();
    const ::MainCharacterController* hub = MainCharacterController.get();
    if (background == nullptr || hub == nullptr) return;
    // Only z follows the player; x stays 0 and y is the background's own height. With the player
    // at z 120 and backgroundZPos 80, the background sits at 200.
    background->transform()->localPosition(
        engine::Vector3(0.0f, background->backgroundYPos, hub->transform()->position().z + background->backgroundZPos));
}

// ---- game modes and junctions ----

void LevelController::ChangeGameMode(GameMode newGameMode, float changeDistance, bool checkControls) {
    // Asking for the mode already running does nothing, so the power-up and the energy are not
    // touched a second time.
    if (newGameMode == CurrentGameMode) return;
    if (newGameMode == GameMode::SuperHero) {
        if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) EndFirstPerson();
        // The energy stays paused during SuperHero; EndGameMode releases it when it leaves that
        // mode.
        if (EnergyController* energy = energyController.get()) energy->paused = true;
    }
    // The mode is stored before the hub is told, so CheckGameMode finds the new value. With
    // checkControls false the hub is not notified here.
    CurrentGameMode = newGameMode;
    if (checkControls) {
        if (::MainCharacterController* hub = MainCharacterController.get()) hub->CheckGameMode(changeDistance);
    }
}

void LevelController::EndGameMode(float changeDistance) {
    if (CurrentGameMode == GameMode::Default) return;
    if (CurrentGameMode == GameMode::SuperHero) {
        if (EnergyController* energy = energyController.get()) energy->paused = false;
    }
    CurrentGameMode = GameMode::Default;
    if (::MainCharacterController* hub = MainCharacterController.get()) hub->CheckGameMode(changeDistance);
}

void LevelController::JunctionEntered(GLOBALTYPE JunctionDirection, std::shared_ptr<BlockPromise> blockPromise,
                                      Enums::Site site) {
    // A second junction is refused while RotatingWithJunction is set. This method only sets the
    // flag, so the turn has to clear it before another junction can be entered.
    if ((JunctionDirection != GLOBALTYPE::Junction_Right && JunctionDirection != GLOBALTYPE::Junction_Left) ||
        RotatingWithJunction) {
        Log::WriteError("Tried to enter junction even when transition was already on going or JunctionDirection was bad!");
        return;
    }
    ::MainCharacterController* hub = MainCharacterController.get();
    MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
    const GeneralConfigsAsset* tuning = Tuning();
    if (active != nullptr) {
        active->ForceStopAllMovement();
        // Without the general configs the jump is cancelled with a transition time of 0.
        active->CancelJump(tuning != nullptr ? tuning->MovementTransitionDuration : 0.0f, true, false);
    }
    RotatingWithJunction = true;
    BlockGenerationOnHoldUntil = kInfinity;
    forcedTransitionBlockNearZ = kInfinity;
    forcedTransitionBlockFarZ = kInfinity;
    // Take the raw pointer before the promise is moved into the job on the next statement;
    // afterwards blockPromise is empty and the junction block could no longer be reached from
    // here.
    Block* junctionBlock = blockPromise ? blockPromise->Block.get() : nullptr;
    auto turn = std::make_shared<JobQueueJobs::JunctionRotation>(JunctionDirection, std::move(blockPromise), site);
    turn->SetRandomIndex(static_cast<uint8_t>(RANDOMGENS::BasicRunnerController));
    MyJobQueue->AddToQueue(std::move(turn), false);
    Brisko::Base::RuntimeStatisticsBase::Set(Brisko::Base::RUNTIMESTAT::JunctionsTaken,
                                             Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::JunctionsTaken) + 1);
    // The camera moves to the lane nearest the player's x only outside first person. If there is
    // no player transform, x counts as 0.
    if (!Brisko::Skills::FirstPersonSkill::FirstPersonActive && active != nullptr) {
        const engine::Transform* player = Gval::PlayerTransform.get();
        active->AdjustCameraToLane(GetClosestLane(player != nullptr ? player->position().x : 0.0f));
    }
    // The same steps as in ExitingBlockBecauseOfTransition: make the junction block current,
    // return its collectables, then mark it 2, last so that it overrides the 1.
    if (junctionBlock != nullptr && junctionBlock != currentBlock.get()) {
        SetCurrentBlock(junctionBlock);
        junctionBlock->ReturnCollectablesToPool(true);
        junctionBlock->PlayerVisitedBlock = 2;
    }
}

// ---- the player object ----

engine::Transform* LevelController::InstantiatePlayer(Enums::Character character, Enums::AccessoryType accessoryOverride,
                                                     bool isSelected, Enums::CharacterType characterType,
                                                     bool clearPreviousAtlases, bool asyncMeshCombine) {
    // 1. The object.
    engine::Transform* object = isSelected ? Gval::PlayerTransform.get() : nullptr;
    // The selected character reuses the existing player object if there is one. Any other
    // character, such as a bot, always gets a new copy.
    if (object == nullptr) {
        auto* prefab = ResLoadBase::LoadBundleAsset<engine::GameObject>(kCharacterPrefabPath, AssetPaths::kPrefabExtension,
                                                                        AssetPaths::kGeneralAssetsIndex);
        if (prefab == nullptr) {
            Log::WriteError("Character template missing " + std::string(kCharacterPrefabPath) +
                            std::string(AssetPaths::kPrefabExtension));
            return nullptr;
        }
        // A hub made in a scene stands for the player until one is chosen here: a new character that is
        // not the selected one must not take that place.
        const engine::Ptr<engine::Transform> player = Gval::PlayerTransform;
        engine::GameObject* copy = engine::Instantiate(prefab);
        object = copy->transform();
        if (isSelected) {
            Gval::PlayerTransform = object;
            // The player object has to outlive scene changes, since later calls pick it up again
            // through Gval::PlayerTransform.
            engine::Object::DontDestroyOnLoad(copy);
        } else {
            Gval::PlayerTransform = player;
            if (auto* own = copy->GetComponent<::MainCharacterController>()) own->enabled(false);
        }
    }
    Debuger::Log("生成玩家：" + object->name());

    // 2. The controller.
    LevelController* level = instance();
    ::MainCharacterController* hub = nullptr;
    if (isSelected && level != nullptr) {
        // The level's hub is filled once and then kept; characters that are not selected use the
        // hub on their own object and leave the level's alone.
        if (!level->MainCharacterController) level->MainCharacterController = object->GetComponent<::MainCharacterController>();
        hub = level->MainCharacterController.get();
    } else {
        hub = object->GetComponent<::MainCharacterController>();
    }
    if (hub != nullptr) hub->characterType = characterType;

    // 3. The character.
    DataHandler* data = DataHandler::instance();
    Enums::Character selected = data != nullptr ? data->SelectedCharacter() : Enums::Character::Tibbo;
    // A selected player with no stored choice becomes Tibbo, and the choice is written back so
    // that later reads agree.
    if (isSelected && selected == Enums::Character::None) {
        selected = Enums::Character::Tibbo;
        if (data != nullptr) data->SelectedCharacter(selected);
    }
    if (character == Enums::Character::None) character = selected;

    // 4. Rig and appearance: a customizable body is rebuilt every time; another character's rig only
    // when the character changes or it has none.
    if (hub != nullptr) {
        const CharacterInfoAsset::CharacterInfo info = ResLoad::GetCharacterInfo(character);
        const CharacterModelAsset* model = info.characterModelAsset.get();
        auto rebuild = [&] {
            // The old rig is destroyed immediately, so it is already gone when
            // InitCharacterController sets up the new one.
            if (engine::Transform* old = hub->Visuals.get()) engine::Object::DestroyImmediate(old->gameObject());
            hub->InitCharacterController(character);
        };
        if (model != nullptr && model->needsCharacterRendererAsset) {
            rebuild();
            hub->InitCharacterVisuals(info.defaultAccessory, clearPreviousAtlases, asyncMeshCombine, nullptr, nullptr);
        } else {
            // This is decided before rebuild runs, because the comparison needs the hub's previous
            // character. The result is used again below to refresh the materials.
            const bool rebuilt = character != hub->currentCharacter || !hub->Visuals;
            if (rebuilt) rebuild();
            Enums::AccessoryType accessory = info.defaultAccessory;
            // The character's default accessory comes first. If it is None or COUNT, the override
            // is used, where COUNT means no override was given; after that comes the equipped
            // accessory from the saved data, or 0 without data.
            if (accessory == Enums::AccessoryType::None || accessory == Enums::AccessoryType::COUNT) {
                accessory = accessoryOverride != Enums::AccessoryType::COUNT
                                ? accessoryOverride
                                : static_cast<Enums::AccessoryType>(data != nullptr ? data->GetCharactersEquippedAccessory(character) : 0);
            }
            hub->LoadAccessory(accessory);
            hub->HandleCharacterAppearance(Enums::MissionGoal::None, character, accessory, true);
            if (rebuilt || hub->materials.empty()) hub->InitMaterials();
        }
        // The shadow is an object of its own, made once per hub and kept through rebuilds. That is
        // why it needs its own DontDestroyOnLoad for the selected player.
        if (!hub->Shadow) {
            auto* shadowPrefab = ResLoadBase::LoadBundleAsset<engine::GameObject>(kShadowPrefabPath, AssetPaths::kPrefabExtension,
                                                                                  AssetPaths::kGeneralAssetsIndex);
            if (shadowPrefab == nullptr) {
                Log::WriteError("Shadow template missing " + std::string(kShadowPrefabPath) +
                                std::string(AssetPaths::kPrefabExtension));
            } else {
                engine::GameObject* shadow = engine::Instantiate(shadowPrefab);
                hub->Shadow = shadow;
                if (isSelected) engine::Object::DontDestroyOnLoad(shadow);
            }
        }
        // The target is set on every call, also for a shadow that already existed.
        if (engine::GameObject* shadow = hub->Shadow.get()) {
            if (auto* follower = shadow->GetComponent<SimpleTargetFollower>()) follower->Target = object;
            if (auto* controller = shadow->GetComponent<ShadowController>()) controller->Target = object;
        }
    }
    MainMenuCamera* menuCamera = MainMenuCamera::instance();
    MenuCharController* lineUp = menuCamera != nullptr ? menuCamera->MenuCharacterController.get() : nullptr;
    // While the home panel is open or loading, the selected character is placed under the first
    // slot of the line-up, provided that slot exists.
    if (isSelected && menuCamera != nullptr && PanelActiveOrLoading(GUIPANEL::UiCanvas_Home) && lineUp != nullptr &&
        !lineUp->characterTeleportSlots.empty() && lineUp->characterTeleportSlots.front()) {
        object->SetParent(lineUp->characterTeleportSlots.front()->transform(), false);
    }

    // 5. The menu.
    if (menuCamera != nullptr && hub != nullptr) {
        if (engine::Animator* animator = hub->MyAnimator.get()) animator->SetTrigger("Idle");
        hub->SetCapeTrigger("Idle");
        hub->DisableCharacter();
        if (isSelected && lineUp != nullptr && lineUp->CharacterInBackground(character) &&
            !PanelActiveOrLoading(GUIPANEL::UiCanvas_CharacterUpgrade)) {
            lineUp->ResetCharacters(false);
        }
    }

    // 6. Bots in a level drive themselves.
    if (characterType == Enums::CharacterType::Bot && level != nullptr && object->GetComponent<AutopilotController>() == nullptr) {
        object->gameObject()->AddComponent<AutopilotController>();
        // The curved world bends around the player only: a bot's view point stays off.
        if (ViewPoint* view = object->GetComponent<ViewPoint>()) view->enabled(false);
        if (hub != nullptr) {
            // The menu step above disables the character whenever a menu camera exists, so a bot
            // has to be enabled again after it.
            hub->EnableCharacter();
            if (MovementController* active = hub->ActiveController.get()) active->ControlState = Enums::CONTROLSTATE::FullControl;
        }
    }

    // 7. and 8. The character's scale, and the log of its model.
    Debuger::Log("当前选择的人物ID:" + engine::EnumToString(selected));
    // The scale is set, not multiplied, so repeated calls on the same player object leave it at
    // 0.8.
    object->localScale(engine::Vector3(0.8f, 0.8f, 0.8f));
    const std::string& name = object->name();
    // The name only decides which log line is written; every character has the same scale by now.
    if (name == "MainCharacter_TechnoKid" || name == "MainCharacter_SpaceCowGirl" || name == "MainCharacter_Robokid" ||
        name == "MainCharacter_SwordKid") {
        const engine::Animator* animator = hub != nullptr ? hub->MyAnimator.get() : nullptr;
        Debuger::Log("人物预制体名称：" + (animator != nullptr ? animator->gameObject()->name() : std::string()));
        Debuger::Log("缩小模型");
    } else {
        Debuger::Log("正常模型");
    }
    return object;
}
