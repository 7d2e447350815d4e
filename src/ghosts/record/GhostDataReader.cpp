#include "ghosts/record/GhostDataReader.h"

#include <array>
#include <string>

#include "core/Log.h"
#include "net/codec/ByteData.h"

namespace Brisko::GhostData {

namespace {

constexpr int32_t kMaxEvents = 100'000;
// The smallest event: type byte and time.
constexpr int32_t kMinEventLength = 5;

// The longest event: type, time and a knockout's 25 bytes.
constexpr int32_t kMaxEventLength = 5 + KnockoutData::Size;

std::string Unsigned(uint32_t value) { return std::to_string(value); }

// Bytes from one event's type byte to the next one's, by type byte; 0 for a type that may not stand in a
// record.
constexpr std::array<uint8_t, 256> kEventSteps = [] {
    std::array<uint8_t, 256> steps{};
    for (int32_t type = 0; type < 256; ++type)
        if (IsRecordedType(type)) steps[static_cast<size_t>(type)] = static_cast<uint8_t>(5 + kEventDataLengths[static_cast<size_t>(type)]);
    return steps;
}();

int32_t BigEndian32(const uint8_t* at) {
    return static_cast<int32_t>((uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]});
}

}  // namespace

GhostDataReader::GhostDataReader(Bytes data, bool isLocalPlaybackTest) : bytes(std::move(data)) {
    if (!bytes) bytes = std::make_shared<const std::vector<uint8_t>>();
    Decode(isLocalPlaybackTest);
}

GhostDataReader::GhostDataReader(std::vector<uint8_t> data, bool isLocalPlaybackTest)
    : GhostDataReader(std::make_shared<const std::vector<uint8_t>>(std::move(data)), isLocalPlaybackTest) {}

void GhostDataReader::Decode(bool isLocalPlaybackTest) {
    const std::vector<uint8_t>& data = *bytes;
    Network::ByteData r;
    r.SetReadData(std::span<const uint8_t>(data.data(), data.size()));
    const int32_t length = r.len;
    valid = false;

    // 1. The version.
    version = r.readInt8();
    if (version != 1 && version != 2) {
        Log::WriteError("Invalid version " + std::to_string(version));
        byteDataPos = r.pos;
        byteDataValid = r.valid;
        return;
    }
    // 2. The event count against the bytes there are.
    const int32_t n = r.readInt32();
    const int64_t minLength = int64_t{kMinEventLength} * n + 5;
    if (n <= 0 || n > kMaxEvents || length < minLength) {
        if (isLocalPlaybackTest) {
            metaData.Deserialize(r, version);
            valid = true;
        } else {
            Log::WriteError("Invalid data stream. length " + std::to_string(length) + " events " + std::to_string(n) +
                            " min length expected " + std::to_string(minLength));
        }
        byteDataPos = r.pos;
        byteDataValid = r.valid;
        return;
    }
    // 3. The checksum of everything before the stored one (at least 10 bytes are there) is computed where
    // it is compared, once the scan has found the record whole: nothing of it is needed before.
    // 4. The metadata and room for the events.
    // (n is bounded by the bytes: every event takes at least five. The room is not cleared: the events
    // kept are written below, the rest cut off.)
    eventList.resize(static_cast<size_t>(n));
    metaData.Deserialize(r, version);
    // 5. Type, time and payload offset of each event; payloads are skipped.
    // The scan reads the bytes straight (the codec's rules: a read that does not fit ends the reader where
    // that read began).
    bool typesOk = true;
    const uint8_t* at = data.data();
    int32_t pos = r.pos;
    bool inside = r.valid;
    PackedEvent* const out = eventList.data();
    int32_t index = 0;
    // Events that start at least one longest event before the end fit whole: no bound to check, and the
    // step to the next one comes from its type byte alone. The first type that may not stand, and the
    // events near the end, are left to the exact loop below.
    if (inside && length >= kMaxEventLength) {
        const uint8_t* p = at + pos;
        const uint8_t* const lastWhole = at + (length - kMaxEventLength);
        PackedEvent* o = out;
        PackedEvent* const end = out + n;
        while (o != end && p <= lastWhole) {
            const uint8_t type = *p;
            const uint32_t step = kEventSteps[type];
            if (step == 0) break;
            o->eventType = static_cast<EventType>(type);
            o->timestampMicros = BigEndian32(p + 1);
            o->offset = static_cast<int32_t>(p + 5 - at);
            ++o;
            // One branch per step length: a predicted branch lets the next event's bytes load before this
            // step is known.
            switch (step) {
                case 5 + 0: p += 5 + 0; break;
                case 5 + 4: p += 5 + 4; break;
                case 5 + 12: p += 5 + 12; break;
                case 5 + 16: p += 5 + 16; break;
                default: p += step; break;
            }
        }
        index = static_cast<int32_t>(o - out);
        pos = static_cast<int32_t>(p - at);
    }
    for (; inside && index < n; ++index) {
        if (pos + 1 > length) {
            inside = false;
            break;
        }
        const auto type = static_cast<int8_t>(at[pos]);
        if (!IsRecordedType(type)) {
            const auto asType = static_cast<EventType>(static_cast<uint8_t>(type));
            Log::WriteError("GhostData invalid EventType " + std::to_string(type) + " " + (type < 0 ? std::to_string(type) : ToString(asType)) +
                            " at index " + std::to_string(index) + "/" + std::to_string(n - 1));
            typesOk = false;
            ++pos;
            break;
        }
        ++pos;
        if (pos + 4 > length) {
            inside = false;
            break;
        }
        out[index] = {static_cast<EventType>(type), BigEndian32(at + pos), pos + 4};
        pos += 4;
        const int32_t payload = kEventDataLengths[static_cast<uint8_t>(type)];
        if (pos + payload > length) {
            ++index;
            inside = false;
            break;
        }
        pos += payload;
    }
    eventList.resize(static_cast<size_t>(index));
    r.pos = pos;
    r.valid = inside;
    // 6. The stored checksum and the checks, in order.
    const auto stored = static_cast<uint32_t>(r.readInt32());
    byteDataPos = r.pos;
    byteDataValid = r.valid;
    if (!typesOk) {
    } else if (!r.valid) {
        Log::WriteError("GhostData not valid. End position " + std::to_string(r.pos) + " data length " + std::to_string(length));
    } else if (r.pos != length) {
        Log::WriteError("GhostData length mismatch. End position " + std::to_string(r.pos) + " data length " + std::to_string(length));
    } else if (const uint32_t computed = Crc32(std::span<const uint8_t>(data.data(), static_cast<size_t>(length - 4)));
               computed != stored) {
        Log::WriteError("GhostData checksum mismatch! calculated " + Unsigned(computed) + " given " + Unsigned(stored));
    } else if (!isLocalPlaybackTest && !IsLastEventTypeOk(eventList.back().eventType)) {
        const EventType last = eventList.back().eventType;
        Log::WriteError("GhostData bad last event " + std::to_string(static_cast<int32_t>(last)) + " " + ToString(last));
    } else {
        valid = true;
    }
    // 7. An invalid reader keeps no events.
    if (!IsValid()) EventList().swap(eventList);
}

std::span<const uint8_t> GhostDataReader::Payload(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(eventList.size()) || !byteDataValid) return {};
    const int32_t offset = eventList[static_cast<size_t>(index)].offset;
    if (offset < 0 || static_cast<size_t>(offset) > bytes->size()) return {};
    return std::span<const uint8_t>(bytes->data() + offset, bytes->size() - static_cast<size_t>(offset));
}

namespace {

Network::ByteData Over(std::span<const uint8_t> payload) {
    Network::ByteData r;
    r.SetReadData(payload);
    return r;
}

engine::Vector3 Vector(Network::ByteData& r) {
    const float x = r.readFloat();
    const float y = r.readFloat();
    const float z = r.readFloat();
    return engine::Vector3(x, y, z);
}

}  // namespace

float GhostDataReader::ReadFloat(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    return r.readFloat();
}
int32_t GhostDataReader::ReadInt32(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    return r.readInt32();
}
int16_t GhostDataReader::ReadInt16(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    return r.readInt16();
}
int8_t GhostDataReader::ReadInt8(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    return r.readInt8();
}
engine::Vector3 GhostDataReader::ReadVector3(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    const engine::Vector3 v = Vector(r);
    return r.valid ? v : engine::Vector3();
}
engine::Vector2 GhostDataReader::ReadVector2(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    const float x = r.readFloat();
    const float y = r.readFloat();
    return r.valid ? engine::Vector2(x, y) : engine::Vector2();
}
KnockoutData GhostDataReader::ReadKnockoutData(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    KnockoutData k;
    k.position = Vector(r);
    k.animationId = static_cast<uint8_t>(r.readInt8());
    k.velocity = Vector(r);
    return r.valid ? k : KnockoutData{};
}
RampData GhostDataReader::ReadRampData(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    const engine::Vector3 p = Vector(r);
    const float angle = r.readFloat();
    return r.valid ? RampData{p.x, p.y, p.z, angle} : RampData{};
}
ModifiedJump GhostDataReader::ReadModifiedJump(int32_t index) const {
    Network::ByteData r = Over(Payload(index));
    const engine::Vector3 p = Vector(r);
    const float modifier = r.readFloat();
    return r.valid ? ModifiedJump{p.x, p.y, p.z, modifier} : ModifiedJump{};
}

void GhostDataReader::UseDummyKnockoutData(Bytes data) {
    bytes = data ? std::move(data) : std::make_shared<const std::vector<uint8_t>>();
    byteDataPos = 0;
    byteDataValid = true;
}

void GhostDataReader::UseDummyKnockoutData(std::vector<uint8_t> data) {
    UseDummyKnockoutData(std::make_shared<const std::vector<uint8_t>>(std::move(data)));
}

}  // namespace Brisko::GhostData
