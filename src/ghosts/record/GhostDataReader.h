#pragma once
// The validating reader of a ghost-run record. It decodes type, time and payload offset of every event
// at construction and reads a payload only when asked. It shares the ownership of the bytes it reads
// (no copy), so a ghost never reads freed memory. After construction only the playback cursor
// changes; the typed reads keep no position, so one reader may be read from several threads.
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "ghosts/record/GhostDataTypes.h"

namespace Brisko::GhostData {

class GhostDataReader {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    // A plain value: PackedEvent{} is all zero, a default-initialised one is left as it is (the reader
    // writes every event it keeps before handing it out).
    struct PackedEvent {
        EventType eventType;
        // The stored time, relative to the run's cycle.
        int32_t timestampMicros;
        // Byte position of the payload in the record.
        int32_t offset;
    };

    // Leaves new elements default-initialised, so that room for the declared events is not cleared first.
    template <class T>
    struct UnclearedAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnclearedAllocator<U>;
        };
        UnclearedAllocator() = default;
        template <class U>
        UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* at) noexcept {
            ::new (static_cast<void*>(at)) U;
        }
        template <class U, class... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };
    using EventList = std::vector<PackedEvent, UnclearedAllocator<PackedEvent>>;

    GhostDataReader(Bytes data, bool isLocalPlaybackTest);
    GhostDataReader(std::vector<uint8_t> data, bool isLocalPlaybackTest);

    // Every check passed and the byte reader never ran past the end.
    bool IsValid() const { return valid && byteDataValid; }
    bool SelfValid() const { return valid; }
    bool ByteDataValid() const { return byteDataValid; }
    // Where the decoding ended (0 after UseDummyKnockoutData).
    int32_t ByteDataPos() const { return byteDataPos; }
    int32_t ghostDataVersion() const { return version; }
    const EventList& events() const { return eventList; }
    int32_t EventCount() const { return static_cast<int32_t>(eventList.size()); }

    // Payload reads by event index: zero (a zero vector, an all-zero record) for an index outside the
    // events, an invalid reader or a payload past the end of the bytes.
    float ReadFloat(int32_t index) const;
    int32_t ReadInt32(int32_t index) const;
    int16_t ReadInt16(int32_t index) const;
    int8_t ReadInt8(int32_t index) const;
    engine::Vector3 ReadVector3(int32_t index) const;
    engine::Vector2 ReadVector2(int32_t index) const;
    KnockoutData ReadKnockoutData(int32_t index) const;
    RampData ReadRampData(int32_t index) const;
    ModifiedJump ReadModifiedJump(int32_t index) const;

    static bool IsLastEventTypeOk(EventType eventType) { return eventType == EventType::Knockout_Pos3_AnimId_Vel3; }

    // Payloads are read from other bytes from now on (events and metadata stay as decoded).
    void UseDummyKnockoutData(Bytes data);
    void UseDummyKnockoutData(std::vector<uint8_t> data);

    // The playback cursor (the next event to play), owned by the playback.
    int32_t CurrentIndex = 0;
    MetaData metaData;

private:
    void Decode(bool isLocalPlaybackTest);
    // The bytes of the event's payload from its start, or empty.
    std::span<const uint8_t> Payload(int32_t index) const;

    Bytes bytes;
    EventList eventList;
    int32_t version = 0;
    int32_t byteDataPos = 0;
    bool byteDataValid = true;
    bool valid = false;
};

}  // namespace Brisko::GhostData
