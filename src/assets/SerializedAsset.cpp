/*
 * Turns a versioned payload into field values: Deserialize picks the JSON or the byte reader by
 * version and runs it between the two hooks, and both readers leave their result in m_valid as
 * well as returning it. The byte form goes through DeserializeBinaryImpl, whose base version only
 * logs, so a subclass that uses that form must override it.
 */
#include "assets/SerializedAsset.h"

#include <string>

#include "core/Log.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"
#include "net/codec/ByteData.h"

bool SerializedAsset::Deserialize(int16_t version, std::span<const uint8_t> bytes) {
    RuntimeDeserialized = true;
    RuntimeVersion = true;
    // A refused version returns before PreDeserialize, so neither hook runs and m_valid keeps its
    // earlier value, though both flags above are already set.
    if (version != SerializedVersion()) return false;
    std::any state = PreDeserialize();
    bool result = false;
    // With the default versions, 1 < 32767 selects JSON.
    if (version < BinarySerializeSinceVersion()) {
        result = DeserializeJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } else {
        result = DeserializeBinary(bytes);
    }
    PostDeserialize(std::move(state));
    return result;
}

bool SerializedAsset::DeserializeJson(std::string_view json) {
    engine::JsonDocument doc;
    std::string error;
    if (!doc.parse(json, &error) || !doc.root().isObject()) {
        // Text such as [1] can parse and still have no object at its root; either failure leaves
        // the fields untouched.
        if (error.empty()) error = "not a JSON object";
        Log::WriteError("asset json deserialize fail " + name() + " message " + error);
        m_valid = false;
        return false;
    }
    engine::ReadContext ctx(name());
    ReadFields(doc.root(), ctx);
    m_valid = true;
    return true;
}

bool SerializedAsset::DeserializeBinary(std::span<const uint8_t> bytes) {
    Network::ByteData reader;
    reader.SetReadData(bytes);
    m_bd = &reader;
    // Cleared first, so a byte reader that never sets it makes the load fail.
    m_valid = false;
    const auto length = static_cast<int32_t>(bytes.size());
    DeserializeBinaryImpl(reader, length);
    // The reader is a local, so the pointer must not outlive this call.
    m_bd = nullptr;
    // A mismatch is only logged; the answer still comes from m_valid alone.
    if (m_len != length) {
        Log::WriteError("DeserializeBinary not all bytes used " + std::to_string(m_len) + " needed " + std::to_string(length));
    }
    return m_valid;
}

std::string SerializedAsset::SerializeJson(bool pretty) const {
    engine::JsonDocument doc;
    engine::WriteContext ctx;
    WriteFields(doc.writer(), ctx);
    return doc.dump(pretty ? 2 : -1);
}

void SerializedAsset::DeserializeBinaryImpl(Network::ByteData& reader, int32_t length) {
    (void)reader;
    (void)length;
    Log::WriteError("DeserializeBinary not implemented " + name());
}

std::vector<uint8_t> SerializedAsset::SerializeBinaryImpl() {
    Log::WriteError("SeserializeBinary not implemented " + name());
    return {};
}
