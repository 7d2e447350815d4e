#pragma once
// SerializedAsset: the base of the configuration assets that the server may replace at run time (the
// general tuning asset, the mission list, the multiplayer asset). A replacement arrives as a versioned
// payload: below BinarySerializeSinceVersion it is JSON text that overwrites the fields it names on a fresh
// asset of the same class, from there on a byte form that the subclass reads.
#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ScriptableObject.h"

namespace Network {
class ByteData;
}

class SerializedAsset : public engine::ScriptableObject {
public:
    // Result of the last deserialization.
    bool m_valid = false;
    // Payload bytes consumed while the byte form was read (set by the subclass).
    int32_t m_len = 0;
    // The reader over the payload while the byte form is read; cleared afterwards.
    Network::ByteData* m_bd = nullptr;
    // Set when the asset was built from a payload at run time.
    bool RuntimeDeserialized = false;
    // Set on assets created at run time (by a payload or as a working copy); false on the built-in one.
    bool RuntimeVersion = false;
    bool RecordChanges = true;
    // Revision of the contents: a server payload replaces the built-in asset only when its Changed is greater.
    int32_t Changed = 0;

    ~SerializedAsset() override = default;

    virtual int16_t SerializedVersion() const { return 1; }
    // The first version that uses the byte form; every version below uses JSON text.
    virtual int16_t BinarySerializeSinceVersion() const { return 32767; }
    // A hook for editing tools.
    virtual bool DrawCustomInspector() const { return false; }
    virtual std::any PreSerialize() { return {}; }
    virtual void PostSerialize(std::any state) { (void)state; }
    virtual std::any PreDeserialize() { return {}; }
    virtual void PostDeserialize(std::any state) { (void)state; }

    // Rebuilds the asset from a payload of that version: false (nothing logged) for a version other than
    // SerializedVersion(); otherwise the JSON or the byte form by the version, between the two hooks.
    bool Deserialize(int16_t version, std::span<const uint8_t> bytes);
    // Overwrites the fields that the JSON object names (the others keep their values). A text that does
    // not parse logs "asset json deserialize fail <name> message <error>" and answers false.
    bool DeserializeJson(std::string_view json);
    // Reads the byte form through DeserializeBinaryImpl; a payload not read to its end is logged.
    bool DeserializeBinary(std::span<const uint8_t> bytes);

    // The asset's fields as JSON text (field names as keys).
    std::string SerializeJson(bool pretty) const;
    // Serializing is a task of the editing tools: no bytes, empty text.
    std::vector<uint8_t> Serialize(bool pretty) const {
        (void)pretty;
        return {};
    }
    std::string SerializeTest(bool pretty) const {
        (void)pretty;
        return {};
    }
    std::vector<uint8_t> SerializeBinary() { return SerializeBinaryImpl(); }

    template <class F>
    static void Fields(F& f) {
        f("RecordChanges", &SerializedAsset::RecordChanges)("Changed", &SerializedAsset::Changed);
    }

protected:
    SerializedAsset() = default;

    // The byte form of the subclass: must set m_valid and m_len.
    virtual void DeserializeBinaryImpl(Network::ByteData& reader, int32_t length);
    virtual std::vector<uint8_t> SerializeBinaryImpl();
};
