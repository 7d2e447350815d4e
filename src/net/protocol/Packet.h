#pragma once
// Network::Packet: the base of every server packet. A frame is an int32 length (the 6 header bytes
// included), an int16 packet id and the packet's body; every number is big-endian, every text UTF-16LE
// behind a separate byte count (see ByteData).
//
// Each packet class has a sending constructor (id: empty texts, zero lengths; the caller fills the
// fields), a reading constructor (id, frame length, reader aimed at the frame's first byte) and write.
// Reading: a negative length or count field is set to 0, the packet turns invalid and reading stops;
// afterwards m_len is the number of bytes consumed from the frame's start. The builder accepts a packet
// only when it stayed valid, the reader stayed valid and exactly the frame was consumed.
// Writing appends the whole frame behind what the writer's buffer holds. A text or byte run too long for
// its length field (an int16 byte count: 32,768 bytes, that is 16,384 UTF-16 units of text; an int8
// byte count: 64 units) or a list too long for its count field is refused before anything is appended:
// logged with the packet and the field, the packet invalid, write false.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/codec/ByteData.h"
#include "net/protocol/PacketID.h"

namespace Network {

class Packet {
public:
    static constexpr int32_t minLen = 6;

    explicit Packet(int16_t id) : m_id(id) {}
    // Starts reading: valid, the reader kept, the header skipped.
    Packet(int16_t id, int32_t frameLength, ByteData& reader) : m_bd(&reader), m_id(id), m_valid(true) {
        (void)frameLength;
        m_frameStart = reader.pos;
        if (reader.len - reader.pos < minLen) {
            reader.valid = false;
            m_valid = false;
            return;
        }
        reader.pos += minLen;
    }
    virtual ~Packet() = default;
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;

    // Appends the frame (length placeholder, id, body, then the length patched in); false when refused.
    bool write(ByteData& writer);

    // 0 for an empty text, otherwise its length in characters (UTF-16 units).
    static int32_t getStringLen(std::string_view text);

    // The reader or writer used last.
    ByteData* m_bd = nullptr;
    int16_t m_id = 0;
    // After writing: the frame length written; after reading: the bytes consumed from the frame's start.
    int32_t m_len = 0;
    bool m_valid = true;

protected:
    // Appends the body; length fields are computed here from the texts and arrays.
    virtual void writeBody(ByteData& writer) = 0;
    // Checks every text, byte run and list against its length field before anything is written.
    virtual bool lengthsFit() const { return true; }

    // ---- reading helpers: each length or count field; false when it read negative (then 0, invalid) ----
    bool readCount(int8_t& field);
    bool readCount(int16_t& field);
    bool readCount(int32_t& field);
    // Ends reading: m_len = bytes consumed from the frame's start.
    void endRead() {
        if (m_bd != nullptr) m_len = m_bd->pos - m_frameStart;
    }
    int32_t frameStart() const { return m_frameStart; }

    // ---- writing checks (log the refusal) ----
    bool textFits16(std::string_view text, const char* field) const;
    bool textFits8(std::string_view text, const char* field) const;
    bool bytesFit16(std::span<const uint8_t> bytes, const char* field) const;
    bool countFits(size_t count, int32_t max, const char* field) const;

    static int16_t textLen16(std::string_view text) { return static_cast<int16_t>(ByteData::Utf16ByteCount(text)); }
    static int8_t textLen8(std::string_view text) { return static_cast<int8_t>(ByteData::Utf16ByteCount(text)); }

private:
    friend class PacketPool;

    void refuse(const char* field, int64_t size, const char* what) const;

    int32_t m_frameStart = 0;
    // The pool's free list that takes this packet's block back; 0: not from the pool.
    uint8_t m_poolSlot = 0;
};

}  // namespace Network
