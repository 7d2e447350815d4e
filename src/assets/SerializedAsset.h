#pragma once
// SerializedAsset: the base of the configuration assets that the server may replace at run time (the
// general tuning asset, the mission list, the multiplayer asset). A replacement arrives as a versioned
// payload whose JSON text overwrites the fields it names on a fresh asset of the same class.
#include <cstdint>
#include <string_view>

#include "engine/assets/ScriptableObject.h"

// TODO(stub): the byte form (DeserializeBinary, m_len, m_bd), the pre/post (de)serialize hooks, Serialize
// and SerializeTest; only the version fields and the JSON overwrite are here.
class SerializedAsset : public engine::ScriptableObject {
public:
    // Result of the last deserialization.
    bool m_valid = false;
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

    // Overwrites the fields that the JSON object names (the others keep their values). A text that does
    // not parse logs "asset json deserialize fail <name> message <error>" and answers false.
    bool DeserializeJson(std::string_view json);

    template <class F>
    static void Fields(F& f) {
        f("RecordChanges", &SerializedAsset::RecordChanges)("Changed", &SerializedAsset::Changed);
    }

protected:
    SerializedAsset() = default;
};
