// A timed power-up in a real run on the shipped content: a fresh save has none of the timed power-ups
// unlocked; with the unlocks and a saved magnet level, a free run is started as the start button starts
// one, a magnet pick-up is handed to the collect entry (the level does not place power-ups yet), and the
// magnet runs for the saved level's duration on the main object's executer, worn on the runner's backpack,
// and ends with its flag cleared and the power-off sound; killed while the run ends, it ends silently.
#include <cmath>
#include <filesystem>
#include <string>

#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "characters/skills/PowerUps.h"
#include "characters/skills/SkillExecuter.h"
#include "core/AudioSystem.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/ProjectLayers.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/render/MediaHost.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "level/Collectable.h"
#include "level/LevelController.h"
#include "platform/Application.h"
#include "runner/MainCharacterController.h"
#include "ui/EventHandler.h"
#include "ui/InputID.h"
#include "ui/Loc.h"
#include "support/ShippedGameTest.h"

namespace {

using Brisko::Base::GAMESTATE;
using Brisko::Base::GLOBALTYPE;
using Brisko::Base::MainBase;
using Brisko::Skills::MagnetSkill;

class PowerUpRunTest : public testing_support::ShippedGameTest {
protected:
    void TearDown() override {
        MagnetSkill::MagnetActive = false;
        ShippedGameTest::TearDown();
    }
};

TEST_F(PowerUpRunTest, ACollectedMagnetRunsForItsSavedLevelAndEndsWithTheOffSoundUnlessTheRunEnds) {
    ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
    DataHandler* data = DataHandler::instance();
    ASSERT_NE(data, nullptr);
    const GLOBALTYPE timed[] = {GLOBALTYPE::Skill_DoubleCoins, GLOBALTYPE::Skill_Magnet, GLOBALTYPE::Skill_Pogostick,
                                GLOBALTYPE::Skill_FirstPerson};
    for (GLOBALTYPE type : timed) {
        EXPECT_FALSE(data->IsPowerUpUnlocked(type)) << "a fresh save spawns no " << engine::EnumName(type);
        data->UnlockPowerUp(type);
    }
    const Enums::Character character = data->SelectedCharacter();
    const Brisko::UserDataHandling::IntValues slot =
        ResLoad::instance()->characterInfoAsset->GetCharacterPowerUpSaveValue(character, GLOBALTYPE::Skill_Magnet);
    ASSERT_NE(slot, Brisko::UserDataHandling::IntValues::None);
    data->userData()->setInt(slot, 2);

    FixSeeds();
    EventHandlerBase::instance()->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "1", nullptr);
    ASSERT_TRUE(StepUntil([] { return MainBase::instance()->gameState() == GAMESTATE::Game; }));
    LevelController* level = LevelController::instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(StepUntil([level] { return level->InitializeDone(); }));
    // The magnet's time is what is looked at: the runner goes through the road's obstacles unharmed (no
    // death, no glove tip holding the run).
    ASSERT_TRUE(level->MainCharacterController);
    level->MainCharacterController->isInvulnerable = true;
    Frames(30);

    ItemAsset* magnet = ResLoad::instance()->FindItemAsset(GLOBALTYPE::Skill_Magnet);
    ASSERT_NE(magnet, nullptr);
    AudioSystem* audio = AudioSystem::instance();
    ASSERT_NE(audio, nullptr);
    const float startedAt = engine::Time::time();
    Collectable::ExecuteItemAssetSkills(magnet);
    EXPECT_TRUE(MagnetSkill::MagnetActive);
    EXPECT_EQ(audio->previousEffectClip, AudioEffectClips::SFX_PowerUp_Magnet);
    auto* skill = dynamic_cast<MagnetSkill*>(magnet->SkillGroups.at(0).Skills.at(0).get());
    ASSERT_NE(skill, nullptr);
    const RuntimeStatistics& stats = *Main::instance()->RuntimeStatisticsValues;
    const float bonus = stats.CurrentRunBonus.RunBounusType == Enums::RunBonusType::MagnetDuration
                            ? stats.CurrentRunBonus.RunBonusValue
                            : 1.0f;
    const float expected = ResLoad::instance()->characterInfoAsset->GetCharacterInfo(character).PowerUps.empty()
                               ? 0.0f
                               : data->GetCharacterPowerUpCurrentDuration(character, GLOBALTYPE::Skill_Magnet) * bonus;
    EXPECT_FLOAT_EQ(skill->Duration, expected);
    EXPECT_GT(skill->Duration, 10.0f) << "level 2 lasts longer than level 0";
    char on[64];
    std::snprintf(on, sizeof(on), "power-up Magnet on %g", static_cast<double>(expected));
    EXPECT_EQ(log.count(on), 1);

    Frames(3);
    MainCharacterController* hub = level->MainCharacterController.get();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->BackpackBone.get(), nullptr);
    EXPECT_EQ(hub->BackpackBone->childCount(), 1) << "the magnet model is worn on the backpack";

    const int frames = static_cast<int>(std::ceil(expected * 60.0f)) + 10;
    ASSERT_TRUE(StepUntil([] { return !MagnetSkill::MagnetActive; }, frames));
    // The game time that passed while it ran is its duration, give or take the frames of its start and end.
    const float ran = engine::Time::time() - startedAt;
    EXPECT_GE(ran, expected - 0.05f);
    EXPECT_LE(ran, expected + 0.1f);
    EXPECT_EQ(log.count("power-up Magnet off"), 1);
    EXPECT_EQ(audio->previousEffectClip, AudioEffectClips::SFX_PowerUp_Off);
    EXPECT_EQ(log.count(engine::LogType::Error, "Magnet3D not found"), 0);
    Frames(2);
    SkillExecuter* executer = MainBase::instance()->skillExecuter.get();
    EXPECT_TRUE(executer->itemAssetActivations.empty());

    // While the run is ending the end of a power-up is silent.
    Collectable::ExecuteItemAssetSkills(magnet);
    Frames(3);
    ASSERT_TRUE(MagnetSkill::MagnetActive);
    audio->previousEffectClip = AudioEffectClips::None;
    level->RunEnding = true;
    executer->KillAllSkills();
    level->RunEnding = false;
    EXPECT_FALSE(MagnetSkill::MagnetActive);
    EXPECT_EQ(log.count("power-up Magnet off"), 2);
    EXPECT_EQ(audio->previousEffectClip, AudioEffectClips::None);
}

}  // namespace
