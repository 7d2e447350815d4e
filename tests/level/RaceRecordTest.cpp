// The player's ghost record of a race from end to end: the recorder the race start makes (spot, cycle,
// character, account and the character's saved customization), finished and stored as a database row by
// the level, and read back from that row.
#include <cstdint>
#include <memory>
#include <vector>

#include "characters/CharacterRenderer.h"
#include "characters/CharacterRendererAsset.h"
#include "data/DataHandler.h"
#include "data/database/AccountData.h"
#include "data/database/DatabaseJobs.h"
#include "data/database/DatabaseTestSupport.h"
#include "ghosts/Multiplayer.h"
#include "ghosts/record/GhostDataReader.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "level/LevelTestFixture.h"
#include "screens/meta/UiCanvas_MultiplayerLobby.h"

namespace level_test {
namespace {

using Brisko::UserDataHandling::IntValues;
using Slot = Enums::CustomatizationType;

// The bytes of a customization array, unsigned.
template <class Array>
std::vector<int32_t> Unsigned(const Array& array) {
    std::vector<int32_t> out;
    for (auto b : array) out.push_back(static_cast<uint8_t>(b));
    return out;
}

class RaceRecordTest : public LevelTest {
protected:
    void TearDown() override {
        MainBase::account.reset();
        LevelTest::TearDown();
    }
};

TEST_F(RaceRecordTest, TheStoredRowReadsBackWithItsValuesAndTheLookSavedAtTheStart) {
    dbtest::TempFolder folder;
    std::unique_ptr<Brisko::Database::Database> database = dbtest::StartDatabase();
    ASSERT_TRUE(dbtest::Boot(*database));

    // The character's look: nine slots listed in the save's order (win animation before outfit), with
    // choices and colours above 127 where a signed byte would show.
    struct SavedSlot {
        Slot slot;
        IntValues choiceKey, colorKey;
        int32_t choice, color;
    };
    const SavedSlot saved[] = {
        {Slot::Torso, IntValues::CustomPib_Slot_Torso, IntValues::CustomPib_Color_Torso, 3, 11},
        {Slot::Antenna, IntValues::CustomPib_Slot_Antenna, IntValues::CustomPib_Color_Antenna, 1, 12},
        {Slot::Eyes, IntValues::CustomPib_Slot_Eyes, IntValues::CustomPib_Color_Eyes, 4, 13},
        {Slot::Teeth, IntValues::CustomPib_Slot_Teeth, IntValues::CustomPib_Color_Teeth, 2, 14},
        {Slot::WinAnimation, IntValues::CustomPib_Slot_WinAnimation, IntValues::CustomPib_Color_WinAnimation, 7, 17},
        {Slot::Outfit, IntValues::CustomPib_Slot_Outfit, IntValues::CustomPib_Color_Outfit, 5, 15},
        {Slot::Accessory, IntValues::CustomPib_Slot_Accessory, IntValues::CustomPib_Color_Accessory, 6, 16},
        {Slot::Gloves, IntValues::CustomPib_Slot_Gloves, IntValues::CustomPib_Color_Gloves, 200, 18},
        {Slot::Shoes, IntValues::CustomPib_Slot_Shoes, IntValues::CustomPib_Color_Shoes, 9, 0x1F0},  // low byte 240
    };
    DataHandler* data = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
    auto look = engine::ScriptableObject::CreateInstance<CharacterRendererAsset>();
    look->name("CustomPibRenderer");
    for (const SavedSlot& s : saved) {
        data->userData()->setInt(s.choiceKey, s.choice);
        data->userData()->setInt(s.colorKey, s.color);
        CharacterRendererAsset::CustomizationSlot slot;
        slot.slot = s.slot;
        slot.choiceIndexEquippedSaveValue = s.choiceKey;
        slot.colorIndexEquippedSaveValue = s.colorKey;
        look->customizationSlots.push_back(slot);
    }
    auto* renderer = player_->AddComponent<CharacterRenderer>();
    renderer->rendererAsset = look.get();
    hub_->characterRenderer = renderer;
    hub_->currentCharacter = Enums::Character::CustomPib;
    MainBase::account = std::make_shared<Brisko::Database::AccountData>();
    MainBase::account->accountId = 0x1234'5678'9ABCLL;

    // A race of one qualifier with one arena; a seed whose first draw from 0 to 99 is 97: with 5
    // opponents the start is cycle 1, spot 2.
    auto race = engine::ScriptableObject::CreateInstance<Multiplayer>();
    race->Qualifiers.resize(1);
    race->Qualifiers[0].arenas.resize(1);
    race->Qualifiers[0].arenas[0].Used = true;
    loader_->multiplayer = race.get();
    uint32_t seed = 1;
    while (engine::MT19937(seed).genrand_intRange(0, 99) != 97) ++seed;
    main_->LevelGenerationSeed = seed;
    tuning_->multiplayerSettings.qualifierOpponentCount = 5;
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    stats().multiplayerQualifierIndex = 0;
    UiCanvas_MultiplayerLobby::currentStatus = UiCanvas_MultiplayerLobby::LoadingStatus::None;
    LevelController* level = CreateLevel();
    ASSERT_TRUE(RunUntilLive(level));
    const std::shared_ptr<Brisko::GhostData::GhostDataRecorder> recorder = hub_->ghostDataRecorder;
    ASSERT_TRUE(recorder);

    // What the level's customization fill gives for this look, on a recorder of its own.
    Brisko::GhostData::GhostDataRecorder filled(Brisko::GhostData::MetaData{}, 0);
    LevelController::FillCustomizationChoices(&filled, look.get());
    const std::vector<int32_t> choices{3, 1, 4, 2, 5, 6, 7, 200, 9};
    const std::vector<int32_t> colors{11, 12, 13, 14, 15, 16, 17, 18, 240};
    ASSERT_EQ(Unsigned(filled.metaData.customizationSlotChoices), choices) << "slot type - 1 indexes the bytes";
    ASSERT_EQ(Unsigned(filled.metaData.customizationSlotColors), colors);

    // The run: a jump, then the knockout that closes the record; the level finishes and stores it.
    recorder->Jump_PosY(12'000'000, 0.5f);
    Brisko::GhostData::KnockoutData knockout;
    knockout.position = engine::Vector3(-3.0f, 0.0f, 640.0f);
    knockout.animationId = 2;
    recorder->Knockout_Pos3_AnimId_Vel3(47'000'000, knockout);
    level->runDurationMicros = 47'250'999;
    features_->networking = false;
    features_->saveOwnGhostDatas = true;
    features_->ghostLocalPlaybackTest = false;
    level->SaveGhostDataAsync(recorder, 650);

    auto read = std::make_shared<Brisko::Database::ReadGhostData>(1);
    database->executeAsync(read);
    ASSERT_TRUE(dbtest::WaitDone(*database, read));
    ASSERT_NE(read->ghostData, nullptr) << "the run was stored";
    const Brisko::Database::ReadGhostData::GhostData& row = *read->ghostData;
    // 650 less the start offset of spot 2 in cycle 1 (2 x 2 + 200).
    EXPECT_EQ(row.distance, 446);
    EXPECT_EQ(row.multiplayerVersion, 1);
    EXPECT_EQ(row.arenaId, 1);
    EXPECT_EQ(row.qualifierId, 1);
    EXPECT_EQ(row.spot, 2);
    EXPECT_EQ(row.score, 0);
    EXPECT_EQ(row.characterId, static_cast<int32_t>(Enums::Character::CustomPib));
    EXPECT_GE(row.runId, 1);
    EXPECT_GT(row.timestamp, 0);

    const Brisko::GhostData::GhostDataReader reader(row.rawData.array, false);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.ghostDataVersion(), 2);
    ASSERT_EQ(reader.EventCount(), 2);
    EXPECT_EQ(reader.events()[0].eventType, Brisko::GhostData::EventType::Jump_PosY);
    EXPECT_EQ(reader.events()[0].timestampMicros, 2'000'000) << "times are kept from the start of cycle 1";
    EXPECT_EQ(reader.ReadFloat(0), 0.5f);
    EXPECT_EQ(reader.ReadKnockoutData(1).position, knockout.position);
    EXPECT_EQ(reader.ReadKnockoutData(1).animationId, 2);
    const Brisko::GhostData::MetaData& stored = reader.metaData;
    EXPECT_EQ(stored.multiplayerVersion, row.multiplayerVersion);
    EXPECT_EQ(stored.multiplayerArenaId, row.arenaId);
    EXPECT_EQ(stored.qualifierId, row.qualifierId);
    EXPECT_EQ(stored.spot, row.spot);
    EXPECT_EQ(static_cast<int32_t>(stored.characterId), row.characterId);
    EXPECT_EQ(stored.runDurationMillis, 47250);
    EXPECT_EQ(stored.runLength, row.distance);
    EXPECT_EQ(stored.score, row.score);
    EXPECT_EQ(stored.playerId, 0x1234'5678'9ABCLL);
    EXPECT_EQ(stored.timestamp, row.timestamp);
    EXPECT_EQ(stored.runId, row.runId);
    EXPECT_EQ(Unsigned(stored.customizationSlotChoices), choices);
    EXPECT_EQ(Unsigned(stored.customizationSlotColors), colors);
    // The rig's race start logs about what it lacks; nothing about the record or its row.
    for (const char* part : {"GhostData", "MetaData", "Knockout event already recorded", "No database", "CustomizationSlot"})
        EXPECT_EQ(log.count(part), 0) << part;
}

}  // namespace
}  // namespace level_test
