/*
 * Writes a packet as one complete frame and gives the packet classes their shared length checks.
 * write runs lengthsFit first and only then lets the derived writeBody append its fields, so a
 * refused packet leaves the buffer untouched. The readCount overloads guard the reading side,
 * through the reader kept in m_bd.
 */
#include "net/protocol/Packet.h"

#include "core/Log.h"

namespace Network {

bool Packet::write(ByteData& writer) {
    m_bd = &writer;
    if (!lengthsFit()) {
        m_valid = false;
        return false;
    }
    if (writer.m_data == nullptr) {
        Log::WriteError("packet " + packetIdToName(m_id) + " written without a buffer");
        m_valid = false;
        return false;
    }
    // The frame's length is unknown until the body is out, so a zero goes in first and is patched
    // at start. A 16-byte body gives m_len 22, whatever the buffer held before.
    const int32_t start = writer.m_data->count;
    writer.pos = start;
    writer.writeInt32(0);
    writer.writeInt16(m_id);
    writeBody(writer);
    m_len = writer.m_data->count - start;
    writer.writeInt32Override(m_len, start);
    return true;
}

int32_t Packet::getStringLen(std::string_view text) {
    // Bytes are halved to UTF-16 units: three ASCII letters take 6 bytes and give 3.
    return text.empty() ? 0 : ByteData::Utf16ByteCount(text) / 2;
}

bool Packet::readCount(int8_t& field) {
    field = m_bd->readInt8();
    if (field >= 0) return true;
    field = 0;
    m_valid = false;
    return false;
}

bool Packet::readCount(int16_t& field) {
    field = m_bd->readInt16();
    if (field >= 0) return true;
    field = 0;
    m_valid = false;
    return false;
}

bool Packet::readCount(int32_t& field) {
    field = m_bd->readInt32();
    if (field >= 0) return true;
    field = 0;
    m_valid = false;
    return false;
}

// Only logs; write clears m_valid when lengthsFit returns false.
void Packet::refuse(const char* field, int64_t size, const char* what) const {
    Log::WriteError("packet " + std::to_string(m_id) + " " + packetIdToName(m_id) + " field " + field + " too long: " +
                    std::to_string(size) + " " + what + "; nothing written");
}

bool Packet::textFits16(std::string_view text, const char* field) const {
    const int32_t bytes = ByteData::Utf16ByteCount(text);
    // The longest text that passes has 16,383 units, 32,766 bytes.
    if (bytes < 32768) return true;
    refuse(field, bytes / 2, "UTF-16 units for an int16 byte count");
    return false;
}

bool Packet::textFits8(std::string_view text, const char* field) const {
    const int32_t bytes = ByteData::Utf16ByteCount(text);
    if (bytes < 128) return true;
    refuse(field, bytes / 2, "UTF-16 units for an int8 byte count");
    return false;
}

bool Packet::bytesFit16(std::span<const uint8_t> bytes, const char* field) const {
    if (bytes.size() < 32768) return true;
    refuse(field, static_cast<int64_t>(bytes.size()), "bytes for an int16 length");
    return false;
}

bool Packet::countFits(size_t count, int32_t max, const char* field) const {
    if (count <= static_cast<size_t>(max)) return true;
    refuse(field, static_cast<int64_t>(count), "entries for its count field");
    return false;
}

}  // namespace Network
