// The ghost-run record: its byte layout, the recorder, the validating reader and the synthetic runs.
#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "ghosts/record/GhostDataReader.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "support/LogCapture.h"

namespace {

using namespace Brisko::GhostData;
using Bytes = std::vector<uint8_t>;

// The bytes are widened to uint32_t before the shift, because a plain uint8_t promotes to int and
// a top byte of 0x80 or more shifted by 24 would reach the sign bit. The index is unchecked, so
// callers need at + 3 inside the buffer.
uint32_t Be32(const Bytes& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}
uint16_t Be16(const Bytes& b, size_t at) { return static_cast<uint16_t>((b[at] << 8) | b[at + 1]); }
uint64_t Be64(const Bytes& b, size_t at) { return (uint64_t{Be32(b, at)} << 32) | Be32(b, at + 4); }
// Floats are compared as raw bit patterns here, so a layout check proves the exact stored bytes,
// with no tolerance and with the sign of zero counted.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
// The caller passes n so that the trailing four-byte CRC can be left out of its own sum.
uint32_t ZlibCrc(const Bytes& b, size_t n) { return static_cast<uint32_t>(crc32(0L, b.data(), static_cast<uInt>(n))); }
// Overwrites four bytes in place, high byte first: i = 0 shifts by 24, i = 3 by 0. The buffer must
// already reach at + 3, since nothing is appended.
void PutBe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// Writes a fresh CRC over everything before the last four bytes.
void Reseal(Bytes& b) { PutBe32(b, b.size() - 4, ZlibCrc(b, b.size() - 4)); }

// Gives the fields distinct values where it can, so that a swapped or shifted field shows up as a
// wrong number. The first argument, 7, is the multiplayer version; a recorded run stores 1 in its
// place, which the layout test relies on.
MetaData SampleMeta() {
    MetaData m(7, 0x0102, 3, 7, Enums::Character::Vesla, 61234, 1500, 900, 0x0102030405060708LL);
    m.timestamp = 1'700'000'000;
    // A negative id sets the top bit, so the round trip also covers sign handling over all 64
    // bits.
    m.runId = -0x1122334455667788LL;
    for (int i = 0; i < MetaData::CustomizationSlotCount; ++i) {
        // Choices run 1 to 9 and colours -1 to -9, so the two neighbouring nine-byte arrays cannot
        // be mistaken for each other, and the colours test signed storage.
        m.customizationSlotChoices[i] = static_cast<int8_t>(i + 1);
        m.customizationSlotColors[i] = static_cast<int8_t>(-1 - i);
    }
    return m;
}

KnockoutData SampleKnockout() {
    KnockoutData k;
    // These numbers are exact in binary floating point, which lets the tests compare them with
    // plain equality after a round trip.
    k.position = engine::Vector3(1.5f, -2.25f, 300.0f);
    k.animationId = 4;
    k.velocity = engine::Vector3(0.5f, 3.0f, -1.0f);
    return k;
}

// The one-knockout record: cycle 1, knocked out at race clock 12.345678 s.
Bytes KnockoutRecord() {
    // Cycle 1 shifts stored times by 10,000,000 microseconds, so the clock value 12,345,678 below
    // is written as 2,345,678.
    GhostDataRecorder r(SampleMeta(), 1);
    r.Knockout_Pos3_AnimId_Vel3(12'345'678, SampleKnockout());
    return r.Serialize();
}

// A valid record of several events of each payload size, ending on a knockout.
Bytes MixedRecord(int32_t cycle = 0) {
    // With cycle 0 the stored times equal the clock values passed in. The payloads are 4, 0, 12,
    // 16, 16, 4 and 25 bytes, 77 in total, so the record is 66 + 7 * 5 + 77 + 4 = 182 bytes long.
    // The offsets in the lazy-read test depend on this order.
    GhostDataRecorder r(SampleMeta(), cycle);
    r.MoveLeft_PosX(1000, 3.0f);
    r.Quickland(2000);
    r.SyncPosition_Pos3(3000, {1.0f, 2.0f, 3.0f});
    r.BeginRamp_RampData(4000, {4.0f, 5.0f, 6.0f, 0.5f});
    r.Jump_ModifiedJump(5000, {7.0f, 8.0f, 9.0f, 2.0f});
    r.Land_PosY(6000, 2.175f);
    r.Knockout_Pos3_AnimId_Vel3(7000, SampleKnockout());
    return r.Serialize();
}

// ---- layout ----

TEST(GhostRecordLayoutTest, TheOneKnockoutRecordHasEveryFieldAtItsOffsetBigEndian) {
    const Bytes b = KnockoutRecord();
    // The sum is 66 header bytes, 5 for type and time, 25 of knockout payload and 4 of CRC. It is
    // an ASSERT because the fixed indexes below would read outside a shorter buffer.
    ASSERT_EQ(b.size(), 100u);
    EXPECT_EQ(b[0], 2) << "version";
    EXPECT_EQ(Be32(b, 1), 1u) << "event count";
    // The metadata block at 5.
    EXPECT_EQ(Be16(b, 5), 1u) << "a recorded run's multiplayer version is always 1";
    EXPECT_EQ(Be16(b, 7), 0x0102u);
    EXPECT_EQ(b[9], 3) << "qualifier";
    EXPECT_EQ(Be16(b, 10), 7u) << "spot";
    EXPECT_EQ(Be32(b, 12), static_cast<uint32_t>(Enums::Character::Vesla));
    EXPECT_EQ(Be32(b, 16), 61234u);
    EXPECT_EQ(Be32(b, 20), 1500u);
    EXPECT_EQ(Be32(b, 24), 900u);
    EXPECT_EQ(Be64(b, 28), 0x0102030405060708ULL);
    EXPECT_EQ(Be32(b, 36), 1'700'000'000u);
    EXPECT_EQ(Be64(b, 40), static_cast<uint64_t>(-0x1122334455667788LL));
    // The two arrays fill 48 to 56 and 57 to 65, which puts the first event at 66. A change to the
    // slot count would move every offset after them.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(static_cast<int8_t>(b[48 + i]), i + 1) << "choice " << i;
        EXPECT_EQ(static_cast<int8_t>(b[57 + i]), -1 - i) << "colour " << i;
    }
    // The event at 66: type, time relative to cycle 1, the knockout payload.
    EXPECT_EQ(b[66], 12);
    // 12,345,678 minus one cycle of 10,000,000. The value is read as signed because an event
    // before the cycle's start is stored as a negative time.
    EXPECT_EQ(static_cast<int32_t>(Be32(b, 67)), 2'345'678);
    EXPECT_EQ(Be32(b, 71), Bits(1.5f));
    EXPECT_EQ(Be32(b, 75), Bits(-2.25f));
    EXPECT_EQ(Be32(b, 79), Bits(300.0f));
    EXPECT_EQ(b[83], 4) << "animation id";
    EXPECT_EQ(Be32(b, 84), Bits(0.5f));
    EXPECT_EQ(Be32(b, 88), Bits(3.0f));
    EXPECT_EQ(Be32(b, 92), Bits(-1.0f));
    EXPECT_EQ(Be32(b, 96), ZlibCrc(b, 96)) << "zlib's CRC-32 of everything before it";
}

// Writes one event into a fresh recorder per table row and measures how far the record grows.
// Growth is the five bytes of type and time plus the payload, so a writer that disagrees with
// EventDataLength fails on the row of its own type.
TEST(GhostRecordLayoutTest, EachEventWritesItsTypeTimeAndPayloadLength) {
    struct Case {
        EventType type;
        int32_t payload;
        std::function<void(GhostDataRecorder&)> write;
    };
    const Case cases[] = {
        {EventType::MoveLeft, 0, [](GhostDataRecorder& r) { r.MoveLeft(1); }},
        {EventType::MoveLeft_PosX, 4, [](GhostDataRecorder& r) { r.MoveLeft_PosX(1, 1.0f); }},
        {EventType::MoveRight, 0, [](GhostDataRecorder& r) { r.MoveRight(1); }},
        {EventType::MoveRight_PosX, 4, [](GhostDataRecorder& r) { r.MoveRight_PosX(1, 1.0f); }},
        {EventType::Jump, 0, [](GhostDataRecorder& r) { r.Jump(1); }},
        {EventType::Jump_PosY, 4, [](GhostDataRecorder& r) { r.Jump_PosY(1, 1.0f); }},
        {EventType::Slide, 0, [](GhostDataRecorder& r) { r.Slide(1); }},
        {EventType::Slide_PosY, 4, [](GhostDataRecorder& r) { r.Slide_PosY(1, 1.0f); }},
        {EventType::SpeedUp_PosZ, 4, [](GhostDataRecorder& r) { r.SpeedUp_PosZ(1, 1.0f); }},
        {EventType::SpeedDown_PosZ, 4, [](GhostDataRecorder& r) { r.SpeedDown_PosZ(1, 1.0f); }},
        {EventType::SyncPosition_Pos3, 12, [](GhostDataRecorder& r) { r.SyncPosition_Pos3(1, {}); }},
        {EventType::Knockout_Pos3_AnimId_Vel3, 25, [](GhostDataRecorder& r) { r.Knockout_Pos3_AnimId_Vel3(1, {}); }},
        {EventType::Land_PosY, 4, [](GhostDataRecorder& r) { r.Land_PosY(1, 1.0f); }},
        {EventType::BeginRamp_RampData, 16, [](GhostDataRecorder& r) { r.BeginRamp_RampData(1, {}); }},
        {EventType::Drop_PosY, 4, [](GhostDataRecorder& r) { r.Drop_PosY(1, 1.0f); }},
        {EventType::Jump_ModifiedJump, 16, [](GhostDataRecorder& r) { r.Jump_ModifiedJump(1, {}); }},
        {EventType::Roll_PosY, 4, [](GhostDataRecorder& r) { r.Roll_PosY(1, 1.0f); }},
        {EventType::Quickland, 0, [](GhostDataRecorder& r) { r.Quickland(1); }},
        {EventType::PermanentSpeedIncrease_PosZ, 4, [](GhostDataRecorder& r) { r.PermanentSpeedIncrease_PosZ(1, 1.0f); }},
    };
    for (const Case& k : cases) {
        // A new recorder is needed for each row: the event must land at offset 66, and the
        // knockout row closes its recorder to further events.
        GhostDataRecorder r(MetaData{}, 0);
        // Serializing before the first event is allowed and gives the bare header with its CRC, 70
        // bytes. The CRC does not stay in the way, because the event written next takes its place.
        const size_t empty = r.Serialize().size();
        k.write(r);
        const Bytes b = r.Serialize();
        EXPECT_EQ(b.size(), empty + 5 + static_cast<size_t>(k.payload)) << ToString(k.type);
        EXPECT_EQ(b[66], static_cast<uint8_t>(k.type)) << ToString(k.type);
        EXPECT_EQ(EventDataLength(k.type), k.payload) << ToString(k.type);
        EXPECT_EQ(r.lastEvent, k.type);
    }
    // None and MAX are 0 and 20, the markers on either side of the real types, and have no
    // payload.
    EXPECT_EQ(EventDataLength(EventType::None), 0);
    EXPECT_EQ(EventDataLength(EventType::MAX), 0);
}

TEST(GhostRecordLayoutTest, AVersionOneRecordReadsBackWithoutTimeStampRunIdOrCustomization) {
    // Version 1: 31 metadata bytes, then one knockout.
    Bytes v2 = KnockoutRecord();
    // Bytes 0 to 35 hold the version, the count and the metadata fields that version 1 shares with
    // version 2.
    Bytes b(v2.begin(), v2.begin() + 36);
    b[0] = 1;
    // Skips bytes 36 to 65, the 4 of the timestamp, 8 of the run id and 18 of customization. That
    // makes 100 - 30 = 70 bytes. The old CRC comes along with the event and is wrong for the new
    // contents, hence the Reseal.
    b.insert(b.end(), v2.begin() + 66, v2.end());
    Reseal(b);
    ASSERT_EQ(b.size(), 70u);
    tibbo::test::LogCapture log;
    GhostDataReader reader(b, false);
    ASSERT_TRUE(reader.IsValid()) << (log.entries().empty() ? "" : log.entries()[0].text);
    EXPECT_EQ(reader.ghostDataVersion(), 1);
    MetaData expected = SampleMeta();
    // The stored 1 is expected, not the 7 that SampleMeta passes in. The fields version 1 lacks
    // must come back as zero.
    expected.multiplayerVersion = 1;
    expected.timestamp = 0;
    expected.runId = 0;
    expected.customizationSlotChoices.fill(0);
    expected.customizationSlotColors.fill(0);
    EXPECT_EQ(reader.metaData, expected) << reader.metaData.ToString();
    ASSERT_EQ(reader.EventCount(), 1);
    // The payload now starts at 41 instead of 71, so a correct z shows that the reader takes the
    // header length from the version.
    EXPECT_EQ(reader.ReadKnockoutData(0).position.z, 300.0f);
}

// ---- recorder ----

TEST(GhostRecorderTest, NothingIsWrittenAfterAKnockout) {
    tibbo::test::LogCapture log;
    engine::GameObject* runner = engine::GameObject::Create("Runner");
    GhostDataRecorder r(MetaData{}, 0);
    // The error message takes the character's name from this transform, which is what the
    // "/Runner" check below looks for.
    r.transform = runner->transform();
    r.Knockout_Pos3_AnimId_Vel3(5, SampleKnockout());
    const Bytes closed = r.Serialize();
    r.Jump_PosY(6, 9.0f);
    r.Knockout_Pos3_AnimId_Vel3(7, {});
    // This calls the shared first step of writing an event directly; its false return tells that
    // type and time were refused.
    EXPECT_FALSE(r.WriteEventAndTimestamp(EventType::Quickland, 8));
    EXPECT_EQ(r.EventCount(), 1);
    // Comparing whole records also catches a payload written without its type and time, which
    // would shift everything after it.
    EXPECT_EQ(r.Serialize(), closed) << "neither type nor payload";
    // The value comes from the accepted knockout. The refused jump to 9.0 and the refused second
    // knockout with zeros must leave the last position alone as well.
    EXPECT_EQ(r.lastSyncPos.y, -2.25f);
    // Three refusals are counted: the jump, the second knockout and the direct call.
    EXPECT_EQ(log.count(engine::LogType::Error, "Knockout event already recorded "), 3);
    EXPECT_EQ(log.count(engine::LogType::Error, "Knockout event already recorded /Runner"), 3) << "names the recorded character";
    engine::Object::Destroy(runner);
}

TEST(GhostRecorderTest, TimesAreStoredRelativeToTheCycle) {
    struct Case {
        int32_t cycle;
        int32_t clock;
        int32_t stored;
    };
    // The stored time is clock - cycle * 10,000,000: in cycle 1 a clock of 3,000,000 gives
    // -7,000,000, and in cycle 2 a clock of 25,000,001 gives 5,000,001.
    for (const Case& k : {Case{1, 3'000'000, -7'000'000}, Case{0, 3'000'000, 3'000'000}, Case{2, 25'000'001, 5'000'001}}) {
        GhostDataRecorder r(MetaData{}, k.cycle);
        EXPECT_EQ(r.timestampOffset, k.cycle * 10'000'000);
        r.Quickland(k.clock);
        EXPECT_EQ(static_cast<int32_t>(Be32(r.Serialize(), 67)), k.stored) << k.cycle << " " << k.clock;
    }
}

// The last position starts at 9 on the three axes, so an axis that an event does not carry has to
// stay 9. A speed change at 6.0 must give {9, 9, 6}, while events with a full position replace the
// three.
TEST(GhostRecorderTest, EachEventKindKeepsItsAxisOfTheLastPosition) {
    struct Case {
        const char* name;
        std::function<void(GhostDataRecorder&)> write;
        engine::Vector3 expected;
    };
    const Case cases[] = {
        {"lane change x", [](GhostDataRecorder& r) { r.MoveRight_PosX(0, 3.0f); }, {3, 9, 9}},
        {"jump y", [](GhostDataRecorder& r) { r.Jump_PosY(0, 4.0f); }, {9, 4, 9}},
        {"roll y", [](GhostDataRecorder& r) { r.Roll_PosY(0, 5.0f); }, {9, 5, 9}},
        {"speed z", [](GhostDataRecorder& r) { r.SpeedDown_PosZ(0, 6.0f); }, {9, 9, 6}},
        {"permanent speed z", [](GhostDataRecorder& r) { r.PermanentSpeedIncrease_PosZ(0, 7.0f); }, {9, 9, 7}},
        {"sync", [](GhostDataRecorder& r) { r.SyncPosition_Pos3(0, {1, 2, 3}); }, {1, 2, 3}},
        {"ramp", [](GhostDataRecorder& r) { r.BeginRamp_RampData(0, {4, 5, 6, 0.7f}); }, {4, 5, 6}},
        {"modified jump", [](GhostDataRecorder& r) { r.Jump_ModifiedJump(0, {7, 8, 1, 2}); }, {7, 8, 1}},
        {"knockout", [](GhostDataRecorder& r) { r.Knockout_Pos3_AnimId_Vel3(0, SampleKnockout()); }, {1.5f, -2.25f, 300}},
        {"no payload", [](GhostDataRecorder& r) { r.Slide(0); }, {9, 9, 9}},
    };
    for (const Case& k : cases) {
        GhostDataRecorder r(MetaData{}, 0);
        r.lastSyncPos = engine::Vector3(9, 9, 9);
        k.write(r);
        EXPECT_EQ(r.lastSyncPos.x, k.expected.x) << k.name;
        EXPECT_EQ(r.lastSyncPos.y, k.expected.y) << k.name;
        EXPECT_EQ(r.lastSyncPos.z, k.expected.z) << k.name;
    }
}

TEST(GhostRecorderTest, SerializingTwiceGivesTheSameBytesAndTheNextEventReplacesTheCrc) {
    GhostDataRecorder r(SampleMeta(), 0);
    r.Jump_PosY(100, 1.0f);
    const Bytes first = r.Serialize();
    EXPECT_EQ(r.Serialize(), first);
    r.Land_PosY(200, 2.0f);
    const Bytes second = r.Serialize();
    // Nine bytes are five of type and time plus one float. Had the first CRC been kept, the growth
    // would be 13.
    ASSERT_EQ(second.size(), first.size() + 9);
    EXPECT_EQ(Be32(second, 1), 2u);
    // The comparison leaves out the version and count in front, since the count goes from 1 to 2,
    // and the first record's CRC at the end.
    EXPECT_TRUE(std::equal(first.begin() + 5, first.end() - 4, second.begin() + 5)) << "the first event stays";
    EXPECT_EQ(second[first.size() - 4], static_cast<uint8_t>(EventType::Land_PosY)) << "where the CRC stood";
    EXPECT_EQ(Be32(second, second.size() - 4), ZlibCrc(second, second.size() - 4));
}

TEST(GhostRecorderTest, TheStartOffsetIsTwoPerSpotAndTwoHundredPerCycle) {
    MetaData m;
    m.spot = 7;
    // 7 * 2 + 1 * 200 = 214.
    EXPECT_EQ(GhostDataRecorder(m, 1).GetStartingOffsetZ(), 214.0f);
    m.spot = 0;
    EXPECT_EQ(GhostDataRecorder(m, 0).GetStartingOffsetZ(), 0.0f);
}

// ---- reader ----

TEST(GhostReaderTest, ACorruptRecordIsRefusedWithItsMessageAndNoEvents) {
    const Bytes good = KnockoutRecord();
    Bytes landing;
    {
        GhostDataRecorder r(SampleMeta(), 0);
        r.Land_PosY(10, 2.0f);
        landing = r.Serialize();
    }
    // The CRC is not refreshed, so these records carry a stale checksum as well as a bad count.
    // The message expected is still the one about the count.
    auto withCount = [&](int32_t n) {
        Bytes b = good;
        PutBe32(b, 1, static_cast<uint32_t>(n));
        return b;
    };
    // Byte 66 is the type of the record's single event. Resealing makes the type the only fault,
    // so the checksum cannot be what refuses it.
    auto withType = [&](uint8_t type) {
        Bytes b = good;
        b[66] = type;
        Reseal(b);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        bool flag;
        std::string message;
        // True for faults the reader lets pass when its second argument is true: a last event
        // other than a knockout, and counts that do not fit the data.
        bool validWithFlag;
    };
    Bytes changed = good;
    // Byte 40 is the first of the run id, so the record still parses to its end and only the
    // checksum can reveal the change.
    changed[40] ^= 0x10;
    Bytes crc = good;
    crc[99] ^= 1;
    Bytes added = good;
    added.push_back(0);
    Bytes removed(good.begin(), good.end() - 1);
    Bytes version3 = good;
    version3[0] = 3;
    Bytes tooFew = withCount(20);  // 20 events need 105 bytes
    // The minimum length in the messages is 5 * count + 5, giving 5 for count 0, 0 for count -1
    // and 500,010 for count 100,001. The first two fit within the 100 bytes, so they are refused
    // for the count itself. Type 0xFF is reported as -1 because the type byte is read as signed.
    const Case cases[] = {
        {"a byte changed", changed, false, "GhostData checksum mismatch! calculated ", false},
        {"the CRC changed", crc, false, "given " + std::to_string(Be32(crc, 96)), false},
        {"a byte added", added, false, "GhostData length mismatch. End position 100 data length 101", false},
        {"a byte removed", removed, false, "GhostData not valid. End position ", false},
        {"last event a landing", landing, false, "GhostData bad last event 13 Land_PosY", true},
        {"count 0", withCount(0), false, "Invalid data stream. length 100 events 0 min length expected 5", true},
        {"count -1", withCount(-1), false, "Invalid data stream. length 100 events -1 min length expected 0", true},
        {"count 100001", withCount(100001), false, "events 100001 min length expected 500010", true},
        {"too few bytes", tooFew, false, "Invalid data stream. length 100 events 20 min length expected 105", true},
        {"type 0", withType(0), false, "GhostData invalid EventType 0 None at index 0/0", false},
        {"type 20", withType(20), false, "GhostData invalid EventType 20 MAX at index 0/0", false},
        {"type -1", withType(0xFF), false, "GhostData invalid EventType -1", false},
        {"version 3", version3, false, "Invalid version 3", false},
    };
    for (const Case& k : cases) {
        for (const bool flag : {false, true}) {
            // A new capture for each pass keeps a message from an earlier case from satisfying
            // this one.
            tibbo::test::LogCapture log;
            GhostDataReader reader(k.bytes, flag);
            if (flag && k.validWithFlag) {
                EXPECT_TRUE(reader.IsValid()) << k.name << " in a local playback test";
                // An accepted record has no refusal to look for, so the checks below are skipped.
                continue;
            }
            EXPECT_FALSE(reader.IsValid()) << k.name;
            EXPECT_TRUE(reader.events().empty()) << k.name;
            EXPECT_EQ(reader.ReadKnockoutData(0).animationId, 0) << k.name;
            EXPECT_TRUE(log.contains(engine::LogType::Error, k.message)) << k.name << " flag " << flag;
        }
    }
    // The flag keeps the landing's events; counts that no record holds leave none.
    EXPECT_EQ(GhostDataReader(landing, true).EventCount(), 1);
    EXPECT_EQ(GhostDataReader(withCount(0), true).EventCount(), 0);
}

TEST(GhostReaderTest, PayloadsAreReadLazilyAtTheirOffsets) {
    const Bytes b = MixedRecord();
    GhostDataReader reader(b, false);
    ASSERT_TRUE(reader.IsValid());
    // The position after construction is the full length, so the reader has gone past the CRC too.
    EXPECT_EQ(reader.ByteDataPos(), static_cast<int32_t>(b.size()));
    EXPECT_EQ(reader.metaData.runId, SampleMeta().runId);
    // Each offset is the previous one plus that event's payload plus 5 for the next type and time:
    // 71 + 4 + 5 = 80, then 80 + 0 + 5 = 85, then 85 + 12 + 5 = 102. For Quickland, which has no
    // payload, the offset is already where the next event begins.
    const std::vector<int32_t> offsets = {71, 80, 85, 102, 123, 144, 153};
    ASSERT_EQ(reader.EventCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(reader.events()[i].offset, offsets[i]) << i;
        EXPECT_EQ(reader.events()[i].timestampMicros, 1000 * (i + 1)) << i;
    }
    EXPECT_EQ(reader.ReadFloat(0), 3.0f);
    EXPECT_EQ(reader.ReadVector3(2).z, 3.0f);
    // Reading a smaller type than the event holds is allowed and yields its leading bytes, here x
    // and y of the three floats.
    EXPECT_EQ(reader.ReadVector2(2).y, 2.0f);
    const RampData ramp = reader.ReadRampData(3);
    EXPECT_EQ(ramp.x, 4.0f);
    EXPECT_EQ(ramp.angle, 0.5f);
    const ModifiedJump jump = reader.ReadModifiedJump(4);
    EXPECT_EQ(jump.modifier, 2.0f);
    EXPECT_EQ(reader.ReadFloat(5), 2.175f);
    const KnockoutData k = reader.ReadKnockoutData(6);
    EXPECT_EQ(k.animationId, 4);
    EXPECT_EQ(k.velocity.y, 3.0f);
    // The integer reads return raw big-endian payload bytes, not converted numbers: 3.0f is
    // 0x40400000, so the 16-bit read gives 0x4040. In event 6 the first byte of 1.5f is 0x3F.
    EXPECT_EQ(reader.ReadInt32(0), static_cast<int32_t>(Bits(3.0f)));
    EXPECT_EQ(reader.ReadInt16(0), static_cast<int16_t>(Bits(3.0f) >> 16));
    EXPECT_EQ(reader.ReadInt8(6), static_cast<int8_t>(Bits(1.5f) >> 24));
    // Outside the events: zero, as an invalid reader answers.
    for (int32_t index : {-1, 7, 1 << 30}) {
        EXPECT_EQ(reader.ReadFloat(index), 0.0f) << index;
        EXPECT_EQ(reader.ReadKnockoutData(index).position.z, 0.0f) << index;
        EXPECT_EQ(reader.ReadModifiedJump(index).modifier, 0.0f) << index;
    }
    // A refused index is the caller's error and does not turn the reader invalid.
    EXPECT_TRUE(reader.IsValid());
}

// Long enough that most events lie far from the end and the last ones close to it.
TEST(GhostReaderTest, EveryEventOfALongRecordIsCheckedUpToTheLastByte) {
    GhostDataRecorder r(SampleMeta(), 0);
    std::vector<EventType> types;
    // Time, index and float value are the same number here, so a mismatch points straight at the
    // event. Five payload sizes, 0, 4, 12, 16 and 16, repeat eight times before the knockout.
    for (int32_t i = 0; i < 40; ++i) {
        const float f = static_cast<float>(i);
        switch (i % 5) {
            case 0: r.MoveLeft(i), types.push_back(EventType::MoveLeft); break;
            case 1: r.Jump_PosY(i, f), types.push_back(EventType::Jump_PosY); break;
            case 2: r.SyncPosition_Pos3(i, {f, f, f}), types.push_back(EventType::SyncPosition_Pos3); break;
            case 3: r.BeginRamp_RampData(i, {f, f, f, 0.5f}), types.push_back(EventType::BeginRamp_RampData); break;
            default: r.Jump_ModifiedJump(i, {f, f, f, 2.0f}), types.push_back(EventType::Jump_ModifiedJump); break;
        }
    }
    r.Knockout_Pos3_AnimId_Vel3(40, SampleKnockout());
    types.push_back(EventType::Knockout_Pos3_AnimId_Vel3);
    const Bytes good = r.Serialize();
    const int32_t n = static_cast<int32_t>(types.size());

    GhostDataReader reader(good, false);
    ASSERT_TRUE(reader.IsValid());
    ASSERT_EQ(reader.EventCount(), n);
    // The first payload follows the header and the first event's type and time, 66 + 5 = 71.
    int32_t offset = GhostDataRecorder::kHeaderLength + 5;
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_EQ(reader.events()[i].eventType, types[i]) << i;
        EXPECT_EQ(reader.events()[i].timestampMicros, i) << i;
        EXPECT_EQ(reader.events()[i].offset, offset) << i;
        // Steps over this event's payload and the next event's type and time.
        offset += EventDataLength(types[i]) + 5;
    }
    // After the last event the loop has also added 5 for an event that does not exist. Taking that
    // off and adding the 4 CRC bytes must give the whole length.
    EXPECT_EQ(offset - 5 + 4, static_cast<int32_t>(good.size()));
    EXPECT_EQ(reader.ReadKnockoutData(n - 1).velocity.y, 3.0f);

    // A bad type at any event is named with its index.
    for (int32_t i = 0; i < n; ++i) {
        // 0 and 20 are the values just below and just above the real types.
        for (const uint8_t type : {uint8_t{0}, uint8_t{20}}) {
            Bytes b = good;
            // An event's offset points at its payload, so its type byte lies five bytes earlier.
            b[static_cast<size_t>(reader.events()[i].offset - 5)] = type;
            Reseal(b);
            tibbo::test::LogCapture log;
            // The flag is on to show that a bad type is refused even then.
            GhostDataReader bad(b, true);
            EXPECT_FALSE(bad.IsValid()) << i;
            EXPECT_TRUE(bad.events().empty()) << i;
            // The number after the slash is the last index, 40 for these 41 events, not the count.
            EXPECT_TRUE(log.contains(engine::LogType::Error, "GhostData invalid EventType " + std::to_string(type) + " " +
                                                                 ToString(static_cast<EventType>(type)) + " at index " +
                                                                 std::to_string(i) + "/" + std::to_string(n - 1)))
                << i;
        }
    }
    // Cut anywhere after the header: refused, and no read goes past the bytes there are (each cut is held
    // in storage of its own length).
    const auto minLength = static_cast<size_t>(5 * n + 5);
    // For 41 events the minimum is 5 * 41 + 5 = 210 bytes. Shorter cuts are refused by the length
    // check up front. Cuts of 210 bytes or more pass it, and the reader finds out while going
    // through the events that the data ends early.
    for (size_t cut = GhostDataRecorder::kHeaderLength; cut < good.size(); ++cut) {
        auto bytes = std::make_shared<const Bytes>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        tibbo::test::LogCapture log;
        GhostDataReader cutReader(bytes, false);
        EXPECT_FALSE(cutReader.IsValid()) << cut;
        EXPECT_TRUE(cutReader.events().empty()) << cut;
        EXPECT_LE(cutReader.ByteDataPos(), static_cast<int32_t>(cut)) << cut;
        EXPECT_TRUE(log.contains(engine::LogType::Error, cut < minLength ? "Invalid data stream." : "GhostData not valid. End position "))
            << cut;
    }
}

TEST(GhostReaderTest, TheReaderSharesItsBytesAndAKnockoutFillerReplacesThem) {
    auto bytes = std::make_shared<const Bytes>(MixedRecord());
    // The weak pointer sees when the bytes are freed without keeping them alive itself.
    std::weak_ptr<const Bytes> watch = bytes;
    GhostDataReader reader(bytes, false);
    // Drops the test's own share, so from here on the reader alone keeps the record in memory.
    bytes.reset();
    ASSERT_FALSE(watch.expired()) << "the reader owns a share, not a copy";
    EXPECT_EQ(reader.ReadKnockoutData(6).position.x, 1.5f);

    KnockoutData filler;
    filler.position = engine::Vector3(-3.0f, 0.0f, -14.0f);
    filler.animationId = 4;
    MetaData m = SampleMeta();
    // A filler's knockout payload sits at 71, where the mixed record's first payload is.
    reader.UseDummyKnockoutData(GhostDataRecorder::CreateDummyKnockoutData(m, 0, 7, filler));
    EXPECT_TRUE(watch.expired()) << "the old bytes are let go";
    EXPECT_TRUE(reader.ByteDataValid());
    // The event list still describes the mixed record, and its offsets are now applied to the
    // filler's bytes. Event 0 at 71 happens to meet the knockout payload.
    EXPECT_EQ(reader.EventCount(), 7) << "events are not read again";
    EXPECT_EQ(reader.ReadKnockoutData(0).position.z, -14.0f);
    // Event 6 points at 153, beyond the filler's 100 bytes, so the read must answer zero instead
    // of running past the end.
    EXPECT_EQ(reader.ReadKnockoutData(6).animationId, 0) << "past the filler's end";
}

// Runs two uses side by side: reads through one const reader shared by the threads, and readers
// built by each thread over the same bytes. Both depend on reads leaving the reader and its bytes
// unchanged.
TEST(GhostReaderTest, FourThreadsReadOneRecordAtOnce) {
    const auto bytes = std::make_shared<const Bytes>(MixedRecord());
    const GhostDataReader shared(bytes, false);
    std::vector<std::thread> threads;
    // Each thread adds to its own element, so the counters need no lock.
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                GhostDataReader own(bytes, false);
                const bool same = own.IsValid() && own.EventCount() == 7 && shared.ReadKnockoutData(6).animationId == 4 &&
                                  own.ReadRampData(3).angle == 0.5f && shared.ReadFloat(5) == 2.175f;
                good[t] += same ? 1 : 0;
            }
        });
    }
    // The threads must be joined before the counters are read and before the vector goes out of
    // scope, as destroying a joinable std::thread ends the program.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(good, std::vector<int>(4, 200));
}

// ---- synthetic runs ----

TEST(GhostSyntheticRunTest, OneSeedGivesOneRun) {
    std::vector<EventType> first, second;
    engine::Random::InitState(42);
    auto a = GhostDataRecorder::CreateRandom(10, 500, first, 3, 0);
    // The first run has used up numbers from the shared generator, so it has to be set back to the
    // same seed for the second.
    engine::Random::InitState(42);
    auto b = GhostDataRecorder::CreateRandom(10, 500, second, 3, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(first, second);
    // Equality is asked of ReplayChecksum, not of the full bytes, so this test does not promise
    // that whole records match.
    EXPECT_EQ(GhostDataRecorder::ReplayChecksum(a->Serialize()), GhostDataRecorder::ReplayChecksum(b->Serialize()));
}

// Replays each generated run through a small model of lane, speed, air and ramp state. An event is
// judged against the state left by the ones before it, and only then updates that state, so the
// order of the checks in the loop matters.
TEST(GhostSyntheticRunTest, RunsOfManySeedsAreValidAndKeepTheirRules) {
    for (int32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        std::vector<EventType> types;
        // On seeds divisible by three the fourth argument is -1, otherwise seed % 100, and the
        // last one alternates between 0 and 1. Seed 9 passes -1 and 1, seed 10 passes 10 and 0.
        // The spot read back must lie in 0 to 99 in either case.
        auto recorder = GhostDataRecorder::CreateRandom(10, 300, types, seed % 3 == 0 ? -1 : seed % 100, seed % 2);
        ASSERT_TRUE(recorder) << seed;
        GhostDataReader reader(recorder->Serialize(), false);
        ASSERT_TRUE(reader.IsValid()) << seed;
        ASSERT_EQ(reader.EventCount(), static_cast<int32_t>(types.size())) << seed;
        ASSERT_GE(types.size(), 10u);
        ASSERT_LT(types.size(), 300u);
        const MetaData& m = reader.metaData;
        EXPECT_EQ(m.multiplayerVersion, 1);
        EXPECT_EQ(m.score, 6);
        EXPECT_EQ(m.playerId, 1);
        EXPECT_GE(m.spot, 0);
        EXPECT_LT(m.spot, 100);
        // The starting lane follows from the spot, numbered 0 to 4: spot 7 starts in lane 2.
        int lane = m.spot % 5;
        float speed = 20.0f;
        bool air = false, ramp = false, dropped = false;
        // Starts far below zero because times relative to a later cycle can be negative.
        int32_t previous = -1'000'000'000;
        for (int32_t i = 0; i < reader.EventCount(); ++i) {
            const EventType t = reader.events()[i].eventType;
            ASSERT_EQ(t, types[i]) << seed << " " << i;
            const int32_t time = reader.events()[i].timestampMicros;
            // Strictly greater, so two events at the same time fail too.
            EXPECT_GT(time, previous) << seed << " " << i;
            previous = time;
            if (i + 1 == reader.EventCount()) {
                EXPECT_EQ(t, EventType::Knockout_Pos3_AnimId_Vel3);
                EXPECT_GE(reader.ReadKnockoutData(i).velocity.y, 0.0f);
                break;
            }
            EXPECT_NE(t, EventType::Knockout_Pos3_AnimId_Vel3) << seed << " " << i;
            // A ramp's end has the same event type as its start and is told apart by an angle of
            // 0. It must be handled here and skipped with continue, or the start check at the
            // bottom of the loop would demand an angle above 0.01.
            if (ramp) {
                ASSERT_EQ(t, EventType::BeginRamp_RampData) << "a ramp ends " << seed << " " << i;
                EXPECT_EQ(reader.ReadRampData(i).angle, 0.0f);
                ramp = false;
                continue;
            }
            if (t == EventType::Land_PosY) {
                EXPECT_TRUE(air || dropped) << "landings only in the air " << seed << " " << i;
            }
            // Quickland is allowed in the air but does not end the flight in this model; a
            // Land_PosY has to follow before other moves.
            if (air || dropped) {
                EXPECT_TRUE(t == EventType::Land_PosY || t == EventType::Quickland) << seed << " " << i;
            }
            if (t == EventType::MoveLeft || t == EventType::MoveLeft_PosX) {
                EXPECT_GT(lane, 0) << "no left move in lane 0 " << seed << " " << i;
                --lane;
            }
            if (t == EventType::MoveRight || t == EventType::MoveRight_PosX) {
                EXPECT_LT(lane, 4) << seed << " " << i;
                ++lane;
            }
            if (t == EventType::SpeedUp_PosZ) speed += 2.5f;
            if (t == EventType::SpeedDown_PosZ) speed -= 2.5f;
            // Steps of 2.5 from 20 are exact in a float, so the limits need no tolerance. Sixteen
            // net increases reach the upper one.
            EXPECT_GE(speed, 20.0f) << seed << " " << i;
            EXPECT_LE(speed, 60.0f) << seed << " " << i;
            if (t == EventType::Jump || t == EventType::Jump_PosY) air = true;
            if (t == EventType::Drop_PosY) dropped = true;
            if (t == EventType::Land_PosY) air = dropped = false;
            if (t == EventType::BeginRamp_RampData) {
                EXPECT_GT(reader.ReadRampData(i).angle, 0.01f);
                ramp = true;
            }
        }
    }
}

TEST(GhostSyntheticRunTest, FewerThanOneEventGivesTheKnockoutAlone) {
    engine::Random::InitState(7);
    std::vector<EventType> types;
    // With bounds of 0 and 1 there is no room for other events, yet the closing knockout is still
    // written, so the record stays valid for the reader.
    auto recorder = GhostDataRecorder::CreateRandom(0, 1, types, 4, 0);
    ASSERT_TRUE(recorder);
    EXPECT_EQ(types, std::vector<EventType>{EventType::Knockout_Pos3_AnimId_Vel3});
    GhostDataReader reader(recorder->Serialize(), false);
    EXPECT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.EventCount(), 1);
}

TEST(GhostSyntheticRunTest, AKnockoutFillerIsOneKnockoutAtTheStartWithTheGivenSpot) {
    MetaData m = SampleMeta();
    KnockoutData k = SampleKnockout();
    // The spot argument 41 must win over the 7 in the metadata, while the run id is carried over
    // unchanged.
    const Bytes b = GhostDataRecorder::CreateDummyKnockoutData(m, 2, 41, k);
    ASSERT_EQ(b.size(), 100u);
    GhostDataReader reader(b, false);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.metaData.spot, 41);
    EXPECT_EQ(reader.metaData.runId, m.runId);
    // 0 - 2 * 10,000,000 = -20,000,000.
    EXPECT_EQ(reader.events()[0].timestampMicros, -20'000'000) << "race clock 0 in cycle 2";
    EXPECT_EQ(reader.ReadKnockoutData(0).position.y, -2.25f);
}

}  // namespace
