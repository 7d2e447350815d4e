/*
 * Builds the byte record of a ghost run that GhostDataReader decodes, and can also invent a random
 * run for it. The constructor lays down the version, an empty event count and room for the
 * metadata; events are then appended one after another through WriteEventAndTimestamp, up to the
 * knockout that closes the run. Serialize fills in the count and the metadata and adds the
 * checksum. CreateRandom drives the same event methods from a small simulated runner, so its
 * events follow one another as lane, height and speed allow.
 */
#include "ghosts/record/GhostDataRecorder.h"

#include <cmath>
#include <span>
#include <string>

#include "core/Log.h"
#include "core/Tools.h"
#include "engine/random/Random.h"
#include "net/codec/ByteArray.h"

namespace Brisko::GhostData {

// The count and metadata are placeholders here because both are known only later; their bytes must
// exist before the first event, since Serialize overwrites them in place and the events start
// right behind them. The metadata is copied, so later changes must go to the recorder's own
// member.
GhostDataRecorder::GhostDataRecorder(const MetaData& metaData, int32_t cycle) : metaData(metaData), cycle(cycle) {
    byteData.m_data = std::make_shared<Network::ByteArray>(kInitialBufferSize);
    byteData.writeInt8(GHOST_DATA_VERSION);
    byteData.writeInt32(0);
    metaDataOffset = kMetaDataOffset;
    this->metaData.multiplayerVersion = 1;
    MetaData::ReserveBytes(byteData);
    timestampOffset = cycle * kCycleMicros;
}

// Writes the five bytes that start an event: type, then time less the cycle's offset. The caller
// must follow with exactly the payload length of that type, because the reader steps from event to
// event by the type byte alone. On false nothing was written, and the caller must write no payload
// either, or its bytes would be read as the next event.
bool GhostDataRecorder::WriteEventAndTimestamp(EventType eventType, int32_t timestamp) {
    // A knockout ends the record: outside a local playback test the reader rejects one whose last
    // event is of another type.
    if (lastEvent == EventType::Knockout_Pos3_AnimId_Vel3) {
        Log::WriteError("Knockout event already recorded " + Tools::getFullPath(transform.get()));
        return false;
    }
    byteData.writeInt8(static_cast<int8_t>(eventType));
    byteData.writeInt32(timestamp - timestampOffset);
    lastEvent = eventType;
    ++currentIndex;
    return true;
}

// The axis value is remembered only once the event is in the buffer, so a refused event leaves it
// unchanged.
void GhostDataRecorder::WriteAxis(EventType type, int32_t timestamp, float& axis, float value) {
    if (!WriteEventAndTimestamp(type, timestamp)) return;
    byteData.writeFloat(value);
    axis = value;
}

void GhostDataRecorder::WriteVector(const engine::Vector3& v) {
    byteData.writeFloat(v.x);
    byteData.writeFloat(v.y);
    byteData.writeFloat(v.z);
}

void GhostDataRecorder::SyncPosition_Pos3(int32_t timestamp, const engine::Vector3& position) {
    if (!WriteEventAndTimestamp(EventType::SyncPosition_Pos3, timestamp)) return;
    WriteVector(position);
    lastSyncPos = position;
}

void GhostDataRecorder::BeginRamp_RampData(int32_t timestamp, const RampData& ramp) {
    if (!WriteEventAndTimestamp(EventType::BeginRamp_RampData, timestamp)) return;
    const engine::Vector3 position(ramp.x, ramp.y, ramp.z);
    WriteVector(position);
    byteData.writeFloat(ramp.angle);
    lastSyncPos = position;
}

void GhostDataRecorder::Jump_ModifiedJump(int32_t timestamp, const ModifiedJump& jump) {
    if (!WriteEventAndTimestamp(EventType::Jump_ModifiedJump, timestamp)) return;
    const engine::Vector3 position(jump.x, jump.y, jump.z);
    WriteVector(position);
    byteData.writeFloat(jump.modifier);
    lastSyncPos = position;
}

// The payload is 12 + 1 + 12 = 25 bytes, in the order ReadKnockoutData takes them: position,
// animation id, velocity.
void GhostDataRecorder::Knockout_Pos3_AnimId_Vel3(int32_t timestamp, const KnockoutData& knockout) {
    if (!WriteEventAndTimestamp(EventType::Knockout_Pos3_AnimId_Vel3, timestamp)) return;
    WriteVector(knockout.position);
    byteData.writeInt8(static_cast<int8_t>(knockout.animationId));
    WriteVector(knockout.velocity);
    lastSyncPos = knockout.position;
}

// Count and metadata must be in place before the checksum, which covers every byte ahead of it.
// The recorder stays usable: more events may follow, and a later call gives a longer record with a
// new checksum.
std::vector<uint8_t> GhostDataRecorder::Serialize() {
    byteData.writeInt32Override(currentIndex, kEventCountOffset);
    metaData.Serialize(byteData, metaDataOffset);
    Network::ByteArray& buffer = *byteData.m_data;
    const int32_t length = buffer.count;
    const uint32_t crc = Crc32(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(length)));
    byteData.writeInt32(static_cast<int32_t>(crc));
    std::vector<uint8_t> record(buffer.data(), buffer.data() + buffer.count);
    // The CRC leaves the count again so that the next event overwrites it (the buffer's DataAdded takes
    // no negative counts).
    buffer.count = length;
    return record;
}

// Gives the same value for two records that differ only in time stamp and run id. The stored
// checksum in the last four bytes is left out because it changes with those fields. A record under
// four bytes gives the checksum of no data.
uint32_t GhostDataRecorder::ReplayChecksum(std::span<const uint8_t> record) {
    if (record.size() < 4) return Crc32({});
    std::vector<uint8_t> copy(record.begin(), record.end() - 4);
    // Time stamp (4 bytes) and run id (8 bytes) of a version 2 block.
    const size_t from = kMetaDataOffset + MetaData::DataLengthV1;
    for (size_t i = from; i < from + 12 && i < copy.size(); ++i) copy[i] = 0;
    return Crc32(copy);
}

// Spot 3 in cycle 2 gives 3 * 2 + 2 * 200 = 406.
float GhostDataRecorder::GetStartingOffsetZ() const {
    return static_cast<float>(metaData.spot) * 2.0f + static_cast<float>(cycle) * 200.0f;
}

// The result is a complete record with the knockout as its only event. Its time of 0 is stored as
// minus the cycle's offset. The spot can be set after construction because the metadata is written
// only by Serialize.
std::vector<uint8_t> GhostDataRecorder::CreateDummyKnockoutData(const MetaData& metaData, int32_t cycle, int32_t spot,
                                                                const KnockoutData& knockoutData) {
    GhostDataRecorder recorder(metaData, cycle);
    recorder.metaData.spot = static_cast<int16_t>(spot);
    recorder.Knockout_Pos3_AnimId_Vel3(0, knockoutData);
    return recorder.Serialize();
}

namespace {

constexpr float kCos45 = 0.70710677f;
constexpr float kRampHeight = 4.35f;
constexpr float kLandingRaise = 2.175f;
constexpr float kLaneWidth = 3.0f;
constexpr float kSpeedStep = 2.5f;
constexpr float kMinSpeed = 20.0f;
constexpr float kMaxSpeed = 60.0f;
constexpr float kRampAngle = 0.7853982f;  // 45 degrees
constexpr float kStartSpacing = 2.020202f;

// Where the synthetic run stands while it is drawn.
struct Walk {
    // Runs from 0 to 4, with x = (lane - 2) * 3, so x lies between -6 and 6.
    int32_t lane = 0;
    float x = 0.0f;
    float height = 0.0f;
    float z = 0.0f;
    float speed = kMinSpeed;
    int64_t micros = 0;
    bool inAir = false;
    bool onRamp = false;
    bool dropped = false;

    // The frames until the next event.
    int32_t Gap() const {
        if (inAir || dropped) return engine::Random::Range(30, 60);
        // The time to climb the ramp's height at 45 degrees, in whole frames: at speed 20 it is
        // 4.35 / 14.14 * 60 = 18.46, so 18 frames.
        if (onRamp) return static_cast<int32_t>(std::lround(kRampHeight / (speed * kCos45) * 60.0f));
        return engine::Random::Range(1, 200);
    }
    void Advance(int32_t frames) {
        // Uses the speed held before the coming event: 30 frames at speed 20 add 500000
        // microseconds and 10 to z.
        const double seconds = frames / 60.0;
        micros += std::llround(seconds * 1e6);
        z += speed * static_cast<float>(seconds);
    }
};

bool IsJump(EventType t) { return t == EventType::Jump || t == EventType::Jump_PosY || t == EventType::Jump_ModifiedJump; }

// The next type under the generator's rules.
EventType DrawType(const Walk& w) {
    if (w.dropped) return EventType::Land_PosY;
    if (w.onRamp) return EventType::BeginRamp_RampData;
    // A quickland does not end the flight, so several may come before the landing that does.
    if (w.inAir) return engine::Random::Range(0, 2) == 0 ? EventType::Land_PosY : EventType::Quickland;
    for (;;) {
        auto t = static_cast<EventType>(engine::Random::Range(1, 20));
        if (t == EventType::Knockout_Pos3_AnimId_Vel3 || t == EventType::Roll_PosY || t == EventType::Quickland ||
            t == EventType::Land_PosY)
            continue;
        if (t == EventType::Drop_PosY && w.height < 0.01f) continue;
        // Two landings of 2.175 reach this height. From here a jump becomes a drop and a ramp is
        // drawn again, until a drop and its landing bring the runner back to 0.
        if (w.height >= kRampHeight) {
            if (t == EventType::BeginRamp_RampData) continue;
            if (IsJump(t)) t = EventType::Drop_PosY;
        }
        // A move off the outer lanes is turned round, which keeps the lane within 0 to 4.
        if (w.lane == 0 && t == EventType::MoveLeft) t = EventType::MoveRight;
        if (w.lane == 0 && t == EventType::MoveLeft_PosX) t = EventType::MoveRight_PosX;
        if (w.lane == 4 && t == EventType::MoveRight) t = EventType::MoveLeft;
        if (w.lane == 4 && t == EventType::MoveRight_PosX) t = EventType::MoveLeft_PosX;
        if (t == EventType::SpeedUp_PosZ && w.speed >= kMaxSpeed) t = EventType::SpeedDown_PosZ;
        else if (t == EventType::SpeedDown_PosZ && w.speed <= kMinSpeed) t = EventType::SpeedUp_PosZ;
        return t;
    }
}

}  // namespace

// Fills events with the recorded types in order, the knockout last, so a test can compare them
// with the decoded record. A negative spot means a random one.
std::shared_ptr<GhostDataRecorder> GhostDataRecorder::CreateRandom(int32_t numEventsMin, int32_t numEventsMax, std::vector<EventType>& events,
                                                                   int32_t spot, int32_t cycle) {
    MetaData meta(1, 1, 1, 0, static_cast<Enums::Character>(2), 0, 0, 6, 1);
    meta.spot = static_cast<int16_t>(spot < 0 ? engine::Random::Range(0, 100) : spot);
    meta.timestamp = Tools::getSecondsSinceEpoch();
    meta.runId = engine::Random::Range(0, 10'000'000);
    for (int8_t& choice : meta.customizationSlotChoices) choice = static_cast<int8_t>(engine::Random::Range(0, 10));
    for (int8_t& color : meta.customizationSlotColors) color = static_cast<int8_t>(engine::Random::Range(0, 10));
    auto recorder = std::make_shared<GhostDataRecorder>(meta, cycle);

    // The start position of the spot in cycle 0.
    const int32_t place = meta.spot;
    Walk w;
    // Place 7 gives lane 2, x = 0 and z = -14.14. Adding 5 keeps the lane from going negative if
    // the place is.
    w.lane = ((place % 5) + 5) % 5;
    w.x = static_cast<float>(w.lane - 2) * kLaneWidth;
    w.z = -kStartSpacing * static_cast<float>(place % 100);
    const float startZ = w.z;

    const int32_t n = engine::Random::Range(numEventsMin, numEventsMax);
    events.clear();
    // Draws n - 1 events, as the knockout below is the last of the n.
    for (int32_t i = 0; i + 1 < n; ++i) {
        // The gap depends on the state left by the previous event, so it is taken before that
        // state changes; rampEnd likewise keeps whether this event closes a ramp.
        const int32_t gap = w.Gap();
        const bool rampEnd = w.onRamp;
        w.Advance(gap);
        const EventType type = DrawType(w);
        const auto t = static_cast<int32_t>(w.micros);
        GhostDataRecorder& r = *recorder;
        switch (type) {
            case EventType::MoveLeft: r.MoveLeft(t); break;
            case EventType::MoveRight: r.MoveRight(t); break;
            // Moves record x as it was before the step; the lane changes only in the second
            // switch.
            case EventType::MoveLeft_PosX: r.MoveLeft_PosX(t, w.x); break;
            case EventType::MoveRight_PosX: r.MoveRight_PosX(t, w.x); break;
            case EventType::Jump: r.Jump(t); break;
            case EventType::Jump_PosY: r.Jump_PosY(t, w.height); break;
            case EventType::Jump_ModifiedJump: r.Jump_ModifiedJump(t, {w.x, w.height, w.z, 2.0f}); break;
            case EventType::Slide: r.Slide(t); break;
            case EventType::Slide_PosY: r.Slide_PosY(t, w.height); break;
            case EventType::SpeedUp_PosZ: r.SpeedUp_PosZ(t, w.z); break;
            case EventType::SpeedDown_PosZ: r.SpeedDown_PosZ(t, w.z); break;
            case EventType::PermanentSpeedIncrease_PosZ: r.PermanentSpeedIncrease_PosZ(t, w.z); break;
            case EventType::SyncPosition_Pos3: r.SyncPosition_Pos3(t, {w.x, w.height, w.z}); break;
            case EventType::Drop_PosY: r.Drop_PosY(t, w.height); break;
            case EventType::Roll_PosY: r.Roll_PosY(t, w.height); break;
            case EventType::Quickland: r.Quickland(t); break;
            case EventType::Land_PosY:
                // Unlike the other events, a landing changes the height first, so the record holds
                // the height landed on: 0 after a drop, otherwise 2.175 more than before.
                w.height = w.dropped ? 0.0f : w.height + kLandingRaise;
                r.Land_PosY(t, w.height);
                break;
            case EventType::BeginRamp_RampData:
                if (rampEnd) {
                    // The climb over the rounded gap: 18 frames at speed 20 add 14.14 * 0.3 =
                    // 4.24. The closing event carries angle 0, the opening one 45 degrees.
                    w.height += w.speed * kCos45 * static_cast<float>(gap / 60.0);
                    r.BeginRamp_RampData(t, {w.x, w.height, w.z, 0.0f});
                } else {
                    r.BeginRamp_RampData(t, {w.x, w.height, w.z, kRampAngle});
                }
                break;
            default:
                Log::WriteError("Invalid eventType " + std::to_string(static_cast<int32_t>(type)) + " " + ToString(type));
                return nullptr;
        }
        // What the event did to the runner.
        switch (type) {
            case EventType::MoveLeft:
            case EventType::MoveLeft_PosX:
                --w.lane;
                w.x -= kLaneWidth;
                break;
            case EventType::MoveRight:
            case EventType::MoveRight_PosX:
                ++w.lane;
                w.x += kLaneWidth;
                break;
            case EventType::Jump:
            case EventType::Jump_PosY: w.inAir = true; break;
            case EventType::SpeedUp_PosZ: w.speed += kSpeedStep; break;
            case EventType::SpeedDown_PosZ: w.speed -= kSpeedStep; break;
            case EventType::Land_PosY: w.inAir = w.onRamp = w.dropped = false; break;
            case EventType::BeginRamp_RampData: w.onRamp = !rampEnd; break;
            case EventType::Drop_PosY: w.dropped = true; break;
            default: break;
        }
        events.push_back(type);
    }

    // The knockout, one more gap later (alone when fewer than one event was drawn).
    const int32_t gap = w.Gap();
    w.Advance(gap);
    KnockoutData knockout;
    knockout.position = engine::Vector3(w.x, w.height, w.z);
    knockout.animationId = 0;
    // Separate statements fix the order of the three draws, which constructor arguments would not.
    const float vx = engine::Random::Range(-1.0f, 1.0f);
    const float vy = 2.0f * std::fabs(engine::Random::Range(-1.0f, 1.0f));
    const float vz = engine::Random::Range(-1.0f, 1.0f);
    knockout.velocity = engine::Vector3(vx, vy, vz);
    recorder->Knockout_Pos3_AnimId_Vel3(static_cast<int32_t>(w.micros), knockout);
    events.push_back(EventType::Knockout_Pos3_AnimId_Vel3);
    // Set on the recorder's copy, since meta was copied at construction; Serialize picks both
    // values up.
    recorder->metaData.runDurationMillis = static_cast<int32_t>(w.micros / 1000);
    recorder->metaData.runLength = static_cast<int32_t>(w.z - startZ);
    return recorder;
}

}  // namespace Brisko::GhostData
