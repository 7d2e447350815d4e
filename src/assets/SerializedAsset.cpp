#include "assets/SerializedAsset.h"

#include <string>

#include "core/Log.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"

bool SerializedAsset::DeserializeJson(std::string_view json) {
    engine::JsonDocument doc;
    std::string error;
    if (!doc.parse(json, &error) || !doc.root().isObject()) {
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
