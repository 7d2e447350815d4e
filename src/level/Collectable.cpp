/*
 * Turns a touched pickup into its reward and then gets the object out of the way.
 * CollectedByPlayer first runs GiveReward, which picks the reward by CollectableType, updates run
 * statistics, energy meters, skills or mission progress, and may send an icon flying to the HUD.
 * Its answer, whether something flies, goes to TryReturningToPool, which decides how the object
 * leaves the road. Run state lives in shared controllers, reached through small helpers that
 * answer null, None or false when a controller is absent, so callers check before using them.
 */
#include "level/Collectable.h"

#include <cmath>
#include <limits>
#include <string>

#include "assets/GlobalType.h"
#include "assets/ResLoad.h"
#include "characters/skills/PowerUps.h"
#include "core/AudioSystem.h"
#include "core/Debuger.h"
#include "core/EffectPlayer.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "core/RuntimeStatisticsBase.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "level/Block.h"
#include "level/LevelController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/MoveTowardsTarget.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "ui/UIController.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Enums::LaneObjectType;

namespace {

RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

// Without statistics this answers None, which switches off the mission-item case and the target
// text in GiveReward.
Enums::MissionType RunMissionType() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr ? stats->MissionType() : Enums::MissionType::None;
}

EnergyController* Energy() {
    LevelController* level = LevelController::instance();
    return level != nullptr ? level->energyController.get() : nullptr;
}

// The in-run HUD while it is open.
UiCanvas_GamePlay* ActiveHud() {
    // A closed HUD and a missing one both answer null, so callers skip the update or the flight in
    // either case.
    EnergyController* energy = Energy();
    UiCanvas_GamePlay* hud = energy != nullptr ? energy->gameplayCanvas.get() : nullptr;
    return hud != nullptr && hud->gameObject()->activeInHierarchy() ? hud : nullptr;
}

bool RunEnding() {
    const LevelController* level = LevelController::instance();
    return level != nullptr && level->RunEnding;
}

// A given asset is run as it is and type is ignored; type matters just when the asset is null and
// has to be looked up. Without a loader the null is passed on.
void StartSkill(ItemAsset* itemAsset, GLOBALTYPE type) {
    if (itemAsset == nullptr) {
        const ResLoad* loader = ResLoad::instance();
        itemAsset = loader != nullptr ? loader->FindItemAsset(type) : nullptr;
    }
    Collectable::ExecuteItemAssetSkills(itemAsset);
}

std::string VectorText(const engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

const int32_t kFadeId = engine::Shader::PropertyToID("_Fade");

}  // namespace

// ---- engine hook ----

void Collectable::OnEnable() {
    if (CollectableType == LaneObjectType::Collectable_Coin || NoShine) return;
    LevelController* level = LevelController::instance();
    if (level == nullptr) return;
    // The search includes inactive children, so a shine that was made or hidden earlier is found
    // and restarted instead of a second one being added on the next enabling.
    if (!distanceShine) distanceShine = GetComponentInChildren<EffectPlayer>(true);
    if (EffectPlayer* shine = distanceShine.get()) {
        shine->gameObject()->SetActive(true);
        shine->Play(nullptr, nullptr, shine->GetDuration(), false);
        return;
    }
    EffectPlayer* made = level->PlayEffectUnpooled(ResLoad::EffectPrefabs::Effect_PowerUp_LongDistance_Shine_Yellow, engine::Vector3(),
                                                   nullptr, nullptr, std::numeric_limits<float>::max(), false);
    if (made == nullptr) return;
    // As a child of this pickup the shine travels with it, and the zero local position puts it at
    // the pickup's origin wherever it was made.
    made->transform()->SetParent(transform(), false);
    made->transform()->localPosition(engine::Vector3());
    distanceShine = made;
}

// ---- looks ----

void Collectable::SetMaterial(engine::Material* material) {
    if (!meshRenderer) meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    engine::MeshRenderer* renderer = meshRenderer.get();
    // Without a renderer overrideMaterial stays as it was, so this method does not record a
    // material it could not apply.
    if (renderer == nullptr) return;
    renderer->sharedMaterial(material);
    overrideMaterial = material;
}

void Collectable::SetLetter(char16_t value) {
    // Stored even when there is no text mesh, because EnterLetter matches the mission word against
    // this value and not against the shown text.
    letter = value;
    engine::TextMesh* text = GetComponentInChildren<engine::TextMesh>(true);
    if (text == nullptr) return;
    char buffer[4] = {0, 0, 0, 0};
    // The letters are from the Latin alphabets of the mission words: one or two UTF-8 bytes.
    if (value < 0x80) {
        buffer[0] = static_cast<char>(value);
        text->text(std::string_view(buffer, 1));
    } else if (value < 0x800) {
        // The top five bits go into the lead byte and the low six into the second: 0xE9 becomes C3
        // A9.
        buffer[0] = static_cast<char>(0xC0 | (value >> 6));
        buffer[1] = static_cast<char>(0x80 | (value & 0x3F));
        text->text(std::string_view(buffer, 2));
    } else {
        // The rest of the char16_t range takes three bytes, split 4, 6 and 6 bits: 0x20AC becomes
        // E2 82 AC.
        buffer[0] = static_cast<char>(0xE0 | (value >> 12));
        buffer[1] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        buffer[2] = static_cast<char>(0x80 | (value & 0x3F));
        text->text(std::string_view(buffer, 3));
    }
}

// ---- the pickup ----

void Collectable::CollectedByPlayer() { TryReturningToPool(GiveReward()); }

// Answers true only when an icon was handed to the HUD for a flight; the caller then leaves the
// object in place for it. False does not mean that nothing was given: coins and power-ups are
// credited and still answer false.
bool Collectable::GiveReward() {
    const LevelController* level = LevelController::instance();
    RuntimeStatistics* stats = Stats();
    const Enums::MissionType missionType = RunMissionType();
    UIController* bar = UIController::instance();
    UICanvas* resourceCanvas = bar != nullptr ? bar->UIResourceCanvas.get() : nullptr;
    // A case may leave target or flown null. After the switch target falls back to
    // FlyTarget_Currency of the resource canvas, and flown to this object's own transform.
    engine::RectTransform* target = nullptr;
    engine::Transform* flown = nullptr;
    bool flies = false;
    bool energyIcon = false;

    switch (CollectableType) {
        case LaneObjectType::Collectable_Coin: {
            engine::Material* coinMaterial = level != nullptr ? level->CoinMaterial.get() : nullptr;
            // Read from the cached field without a search, so a coin whose meshRenderer is still
            // empty counts as one coin outside first person.
            engine::MeshRenderer* renderer = meshRenderer.get();
            // Without the level's coin material every coin is a one-coin coin.
            const bool tenfold = Brisko::Skills::FirstPersonSkill::FirstPersonActive ||
                                 (renderer != nullptr && coinMaterial != nullptr && renderer->sharedMaterial() != coinMaterial);
            const int32_t amount = tenfold ? 10 : 1;
            RuntimeStatisticsBase::Add(RUNTIMESTAT::CoinsCollected, amount);
            if (DataHandler* data = DataHandler::instance()) data->CoinsGiven(amount, Analytics::CURRENCY_SOURCE::none, false);
            Log::DebugDev(tenfold ? "COinsGive: 10" : "CoinsGiven: 1");
            // A coin that wore another material goes back to the level's coin material.
            // SetMaterial records what it applies in overrideMaterial, so the field has to be
            // cleared after that call, not before.
            if (tenfold && renderer != nullptr && coinMaterial != nullptr && renderer->sharedMaterial() != coinMaterial) {
                SetMaterial(coinMaterial);
                overrideMaterial = nullptr;
            }
            break;
        }
        case LaneObjectType::Collectable_DoubleCoins:
        case LaneObjectType::Collectable_Magnet:
        case LaneObjectType::Collectable_Pogostick:
        case LaneObjectType::Collectable_FirstPerson:
        case LaneObjectType::Collectable_SuperPowers:
            RuntimeStatisticsBase::Add(RUNTIMESTAT::CountPowerupsCollected, 1);
            // A power-up picked up while the run is ending still counts in the statistics but
            // starts no skill.
            if (RunEnding()) break;
            // Here default stands for SuperPowers, since the outer labels let just these five
            // types in. A type added to them needs its own case here too, or it would start
            // SuperPowers.
            switch (CollectableType) {
                case LaneObjectType::Collectable_DoubleCoins: StartSkill_DoubleCoins(nullptr); break;
                case LaneObjectType::Collectable_Magnet: StartSkill_Magnet(nullptr); break;
                case LaneObjectType::Collectable_Pogostick: StartSkill_Pogostick(nullptr); break;
                case LaneObjectType::Collectable_FirstPerson: StartSkill_FirstPerson(nullptr); break;
                default: StartSkill_SuperPowers(nullptr); break;
            }
            break;
        case LaneObjectType::Collectable_PowerIcon:
            RuntimeStatisticsBase::Add(RUNTIMESTAT::CountPowerCollected, 1);
            if (EnergyController* energy = Energy()) energy->AddToEnergyValue(Enums::EnergyType::Power, 1);
            if (LevelController* live = LevelController::instance()) live->CheckHidableCollectablesVisibility(gameObject());
            flies = true;
            target = resourceCanvas != nullptr ? resourceCanvas->FlyTarget_Power.get() : nullptr;
            break;
        case LaneObjectType::Collectable_EnergyIcon: {
            if (UiCanvas_GamePlay* hud = ActiveHud()) {
                hud->FreeRunCheckpointReached();
                if (engine::Text* reached = hud->FreeRunTargetsReachedText.get())
                    target = dynamic_cast<engine::RectTransform*>(reached->transform()->parent());
            }
            // The part that flies is the second child of the grandparent's first child. If a step
            // of that path is missing, flown stays null and this object flies instead.
            const engine::Transform* parent = transform()->parent();
            engine::Transform* grandparent = parent != nullptr ? parent->parent() : nullptr;
            engine::Transform* first = grandparent != nullptr && grandparent->childCount() > 0 ? grandparent->GetChild(0) : nullptr;
            flown = first != nullptr && first->childCount() > 1 ? first->GetChild(1) : nullptr;
            flies = true;
            energyIcon = true;
            break;
        }
        case LaneObjectType::Collectable_Letter:
            RuntimeStatisticsBase::Add(RUNTIMESTAT::CountMissionItemCollected, 1);
            // The letter has to be entered before the HUD is refreshed, because the refresh passes
            // on lettersCollected as EnterLetter leaves it.
            EnterLetter();
            if (EnergyController* energy = Energy()) {
                if (UiCanvas_GamePlay* hud = ActiveHud()) hud->UpdateCollectedLetters(energy->lettersCollected);
            }
            if (LevelController* live = LevelController::instance()) live->CheckLettersFromBlocks(GetComponent<LaneObject>());
            flies = true;
            if (UiCanvas_GamePlay* hud = ActiveHud()) target = hud->LetterBoxesLayout.get();
            break;
        // Gives nothing here, but the case is needed: under default the type would be logged as
        // unhandled unless it were the mission's target.
        case LaneObjectType::Collectable_SuperHero:
            break;
        default: {
            const ResLoad* loader = ResLoad::instance();
            // Mission items have no case of their own; they are recognised by matching the current
            // mission's target type. Outside a mission, or with a type that does not match, the
            // pickup is logged and gives no reward.
            if (missionType != Enums::MissionType::None && loader != nullptr && CollectableType == loader->GetCurrentMissionTargetType()) {
                RuntimeStatisticsBase::Add(RUNTIMESTAT::CountMissionItemCollected, 1);
                HandleMissionReward();
                flies = true;
                UiCanvas_GamePlay* hud = ActiveHud();
                switch (missionType) {
                    case Enums::MissionType::Refill_Timed:
                        if (hud != nullptr && hud->MissionRefillTimedBarIcon) target = hud->MissionRefillTimedBarIcon->rectTransform();
                        break;
                    case Enums::MissionType::Collect:
                    case Enums::MissionType::Grind:
                        if (hud != nullptr && hud->MissionCollectTargetIcon) target = hud->MissionCollectTargetIcon->rectTransform();
                        break;
                    case Enums::MissionType::Collect_Letters:
                        if (hud != nullptr) target = hud->LetterBoxesLayout.get();
                        break;
                    default:
                        Log::WriteError("flyAnimationTarget not set for mission " + engine::EnumToString(missionType));
                        if (hud != nullptr && hud->MissionCollectTargetIcon) target = hud->MissionCollectTargetIcon->rectTransform();
                        break;
                }
            } else {
                Log::WriteError("Unhandled collectable " + engine::EnumToString(CollectableType) + " " + Tools::getFullPath(gameObject()));
            }
            break;
        }
    }

    // Reached after every kind of pickup, coins included, and after the statistics were raised
    // above. With a saved value of 12 and 3 items counted, the HUD gets 15.
    if ((missionType == Enums::MissionType::Collect || missionType == Enums::MissionType::Grind) && stats != nullptr) {
        if (UiCanvas_GamePlay* hud = ActiveHud()) {
            DataHandler* data = DataHandler::instance();
            const int32_t targetValue = data != nullptr ? data->GetMissionTargetValue(stats->CurrentMissionIndex()) : 0;
            hud->UpdateTargetText(stats->GrindMissionSavedTargetValue() + RuntimeStatisticsBase::Get(RUNTIMESTAT::CountMissionItemCollected),
                                  targetValue);
        }
    }

    // The rewards above are already credited at this point. In first person nothing flies, and
    // false lets the caller retire the object at once.
    if (!flies || Brisko::Skills::FirstPersonSkill::FirstPersonActive) return false;
    if (target == nullptr && resourceCanvas != nullptr) target = resourceCanvas->FlyTarget_Currency.get();
    if (flown == nullptr) flown = transform();
    UiCanvas_GamePlay* hud = ActiveHud();
    if (hud == nullptr) return false;
    if (energyIcon && stats != nullptr && stats->CurrentRunBonus.RunBounusType == Enums::RunBonusType::EnergyGain) {
        // A bonus value of 3 gives 2 copies, which with the original makes three icons. The cast
        // drops fractions, so 2.9 gives 1 copy, and a value below 2 gives none. The copies are
        // cloned before the original is sent off, so they are taken from it at rest.
        const int32_t extra = static_cast<int32_t>(stats->CurrentRunBonus.RunBonusValue) - 1;
        for (int32_t n = 0; n < extra; ++n) {
            engine::GameObject* copy = engine::Instantiate(flown->gameObject(), flown->parent(), true);
            if (copy == nullptr) continue;
            // The copies sit 0.15 units out, a quarter turn apart around z: n = 0 points to 135
            // degrees and passes 0.4 after the offset, n = 1 points to 225 degrees and passes 0.6.
            const engine::Vector3 offset = engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(n) * 90.0f + 135.0f) *
                                           engine::Vector3(0.15f, 0.0f, 0.0f);
            hud->FlyObjectToPosition(copy->transform(), target, true, true, offset, static_cast<float>(n) * 0.2f + 0.4f,
                                     Enums::FlightAnimationCurves::CollectableFlyStraight, true, true);
        }
    }
    hud->FlyObjectToPosition(flown, target, true, true, engine::Vector3(), 0.0f, Enums::FlightAnimationCurves::CollectableFlyStraight,
                             true, true);
    return true;
}

// Fills the first place in the mission word that needs this letter and is not filled yet. For ANNA
// with the first A collected, another A skips index 0 and lands at index 3. A letter with no open
// place changes nothing and triggers no win check.
void Collectable::EnterLetter() {
    EnergyController* energy = Energy();
    const Mission* mission = GameUtil::GetCurrentMission();
    if (energy == nullptr || mission == nullptr) return;
    const std::string& word = mission->GetNextTargetString();
    std::string& collected = energy->lettersCollected;
    for (size_t i = 0; i < word.size(); ++i) {
        if (static_cast<char16_t>(static_cast<unsigned char>(word[i])) != letter) continue;
        if (i < collected.size() && static_cast<char16_t>(static_cast<unsigned char>(collected[i])) == letter) continue;
        // Padding to the full word length keeps each index of collected in line with the same
        // index of the word, with spaces for what is missing. For NOTE, a T picked up first gives
        // two spaces, T and one space.
        if (i >= collected.size()) collected.resize(word.size(), ' ');
        collected[i] = word[i];
        std::vector<char16_t>& left = energy->lettersLeft;
        // One entry is removed per pickup, so the second A of ANNA stays listed until it is found
        // as well. The erase invalidates the iterator, so the loop has to stop there.
        for (auto it = left.begin(); it != left.end(); ++it) {
            if (*it == letter) {
                left.erase(it);
                break;
            }
        }
        // Comes after both lists are updated, so that they already include this letter when the
        // check runs.
        energy->CheckMissionWinLose(Enums::EnergyType::Mission_Collect_Letters);
        return;
    }
}

// Chooses the meter that the item feeds and the amount: a fixed one for Refill_Timed, a share of
// the target for other missions. Without statistics nothing happens at all, the drinking included.
void Collectable::HandleMissionReward() {
    RuntimeStatistics* stats = Stats();
    EnergyController* energy = Energy();
    if (stats == nullptr) return;
    const Enums::MissionType missionType = stats->MissionType();
    DataHandler* data = DataHandler::instance();
    const ResLoad* loader = ResLoad::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    Enums::EnergyType meter = Enums::EnergyType::Mission_Run;
    float value = 0.0f;
    bool give = true;
    if (missionType == Enums::MissionType::Refill_Timed) {
        meter = Enums::EnergyType::Mission_Refill_Timed;
        // Without the tuning asset the item adds 0. The amount does not depend on a target, so
        // this branch needs none of the target checks below.
        value = tuning != nullptr ? tuning->EnergyFromBattery : 0.0f;
    } else {
        // A missing DataHandler also gives -1 and so ends in the same logged refusal as a bad
        // mission index.
        const int32_t t = data != nullptr ? data->GetMissionTargetValue(stats->CurrentMissionIndex()) : -1;
        float divisor = static_cast<float>(t);
        if (missionType == Enums::MissionType::Collect || missionType == Enums::MissionType::Grind) {
            meter = Enums::EnergyType::Mission_Collect;
            const int32_t s = stats->GrindMissionSavedTargetValue();
            if (missionType == Enums::MissionType::Grind && data != nullptr) data->UpdateMissionProgress(stats->CurrentMissionIndex(), 1, false);
            divisor = static_cast<float>(s) + static_cast<float>(t);
        }
        // A bad mission index answers -1: no step that would end the mission at once or never.
        if (t <= 0 || divisor <= 0.0f) {
            Log::WriteError("HandleMissionReward bad target " + std::to_string(t) + " for mission " +
                            std::to_string(stats->CurrentMissionIndex()));
            give = false;
        } else {
            // With a divisor of 10 each item adds 0.1001, so ten items come to 1.001. The small
            // surplus keeps float rounding from leaving the sum just short of 1.
            value = 1.001f / divisor;
        }
    }
    if (give && energy != nullptr) energy->AddToEnergyValue(meter, value, false);
    if (give && missionType != Enums::MissionType::None && energy != nullptr) {
        // The bar is refreshed after AddToEnergyValue, so the value read here is the one that
        // follows this item.
        if (UiCanvas_GamePlay* hud = ActiveHud()) {
            hud->UpdateBarFill(static_cast<int8_t>(meter), energy->GetRuntimeEnergy(meter).curValueFloat,
                               energy->WinGameAmount(Enums::EnergyType::Mission_Collect));
        }
    }
    // Does not depend on give: the runner drinks even when a bad target kept the meter unchanged.
    if (CollectableType == LaneObjectType::Collectable_WaterBottle) DrinkWater();
}

void Collectable::DrinkWater() {
    // The runner drinks: the bottle in his left hand shows for the length of the drinking clip.
    static const int32_t kDrinkWaterId = engine::Animator::StringToHash("DrinkWater");
    const LevelController* level = LevelController::instance();
    ::MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    if (hub == nullptr) return;
    engine::Animator* animator = hub->MyAnimator.get();
    if (animator != nullptr) animator->SetTrigger(kDrinkWaterId);
    engine::Transform* hand = hub->LeftHand.get();
    // The bottle is taken to be the hand's first child, so another object put first there would be
    // shown and hidden in its place.
    if (hand == nullptr || hand->childCount() == 0) return;
    engine::GameObject* bottle = hand->GetChild(0)->gameObject();
    bottle->SetActive(true);
    GameUtil::DisableObjectAfterDuration(bottle, Tools::GetAnimationClipLength(animator, "Super_Pib_Drink_Water"));
}

void Collectable::PlayPickUpEffects(const LaneObject& laneObject) {
    LevelController* level = LevelController::instance();
    if (laneObject.HitEffect != ResLoad::EffectPrefabs::None && level != nullptr) {
        const ::MainCharacterController* hub = level->MainCharacterController.get();
        // The effect starts at the pickup's position but gets the runner's transform to follow;
        // without a runner it gets the position alone.
        engine::Transform* follow = hub != nullptr ? hub->transform() : nullptr;
        level->PlayEffect(laneObject.HitEffect, transform()->position(), follow, nullptr, 0.0f, false, false, false);
    }
    if (laneObject.SoundEffect != AudioEffectClips::None) {
        if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(laneObject.SoundEffect, false);
    }
}

// Tries four ways out in order: back to the pool, the checkpoint fade, hiding under a carrier, and
// destruction for a stray object. The order matters, since a pooled pickup must go back to its
// pool even when it also sits under another lane object.
void Collectable::TryReturningToPool(bool doFlyAnimation) {
    LaneObject* laneObject = GetComponent<LaneObject>();
    Brisko::Base::ObjectPool::ObjectPoolItem* item = laneObject != nullptr ? laneObject->MyPoolItem.get() : nullptr;
    if (item != nullptr) {
        PlayPickUpEffects(*laneObject);
        Block* block = laneObject->MyBlock.get();
        // An empty MyBlock is made up for by a search up the hierarchy, which has to happen while
        // the pickup is still under its block.
        if (block == nullptr) block = GetComponentInParent<Block>(true);
        if (laneObject->moveTowardsTarget) laneObject->moveTowardsTarget->expectToBeKilled = 1;
        // Runs for flying pickups too; a flight holds back just the return to the pool on the next
        // line.
        laneObject->AboutToReturnToPool(block);
        if (!doFlyAnimation) item->ReturnToPool(true, false);
        return;
    }
    if (CollectableType == LaneObjectType::Collectable_EnergyIcon) {
        // With its collider off the checkpoint cannot be touched a second time while it fades.
        // doFlyAnimation is not consulted in this branch: the holder's graphics fade either way.
        if (engine::Collider* own = GetComponent<engine::Collider>()) own->enabled(false);
        LaneObject* holder = GetComponentInParent<LaneObject>(true);
        if (holder == nullptr) {
            Log::WriteError("LaneObject not found " + Tools::getFullPath(gameObject()));
            gameObject()->SetActive(false);
            return;
        }
        engine::RoutineScheduler::Shared().Run(EnergyCheckpointCollectAnimation(holder->LaneObjectGraphics));
        return;
    }
    // A collectable carried by another lane object (made with its carrier, not taken from a pool) is
    // released in place: it hides and stays under its carrier, which goes with its block.
    engine::Transform* parent = transform()->parent();
    // The search starts at the parent so that the pickup's own LaneObject is not mistaken for a
    // carrier.
    if (laneObject != nullptr && parent != nullptr && parent->GetComponentInParent<LaneObject>(true) != nullptr) {
        PlayPickUpEffects(*laneObject);
        if (engine::Collider* own = GetComponent<engine::Collider>()) own->enabled(false);
        if (!doFlyAnimation) gameObject()->SetActive(false);
        return;
    }
    Log::WriteError("collectable without pooling " + Tools::getFullPath(gameObject()) + " pos " +
                    VectorText(transform()->position()));
    // A flying pickup is kept alive here, because its transform may be the very one handed to the
    // HUD.
    if (!doFlyAnimation) {
        gameObject()->SetActive(false);
        engine::Object::Destroy(gameObject());
    }
}

// The pointer is taken by value, so the routine keeps its own copy across frames after the caller
// has returned.
engine::Routine Collectable::EnergyCheckpointCollectAnimation(engine::Ptr<engine::Transform> graphics) {
    engine::Transform* root = graphics.get();
    engine::Transform* first = root != nullptr && root->childCount() > 0 ? root->GetChild(0) : nullptr;
    engine::MeshRenderer* renderer = first != nullptr ? first->GetComponent<engine::MeshRenderer>() : nullptr;
    engine::Material* material = renderer != nullptr ? renderer->material() : nullptr;
    if (material == nullptr) co_return;
    engine::Ptr<engine::Material> faded(material);
    float t = 0.0f;
    for (;;) {
        // The object can go away between two frames, so the material is checked again after each
        // wait before it is written.
        if (!faded) co_return;
        if (t >= 0.2f) {
            faded->SetFloat(kFadeId, 0.0f);
            co_return;
        }
        t += engine::Time::deltaTime();
        // After 0.05 s the fade is 0.75 and after 0.1 s it is 0.5. The clamp keeps a long frame,
        // say 0.5 s, from pushing it below 0; the next pass then writes the final 0 and ends.
        faded->SetFloat(kFadeId, 1.0f - std::min(1.0f, t / 0.2f));
        co_await engine::NextFrame{};
    }
}

// ---- power-ups ----

void Collectable::StartSkill_DoubleCoins(ItemAsset* itemAsset) { StartSkill(itemAsset, GLOBALTYPE::Skill_DoubleCoins); }
// GiveReward passes null to these starters, so the skill type named in each one selects the asset.
void Collectable::StartSkill_Magnet(ItemAsset* itemAsset) { StartSkill(itemAsset, GLOBALTYPE::Skill_Magnet); }
void Collectable::StartSkill_FirstPerson(ItemAsset* itemAsset) { StartSkill(itemAsset, GLOBALTYPE::Skill_FirstPerson); }
void Collectable::StartSkill_Pogostick(ItemAsset* itemAsset) { StartSkill(itemAsset, GLOBALTYPE::Skill_Pogostick); }
void Collectable::StartSkill_SuperPowers(ItemAsset* itemAsset) { StartSkill(itemAsset, GLOBALTYPE::Skill_SuperPowers); }
