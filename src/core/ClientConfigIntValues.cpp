#include "core/ClientConfigIntValues.h"

#include <optional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/Crypto.h"

void ClientConfigIntValues::ensureCapacity(int32_t max) {
    if (max < 0) max = 0;
    if (values.size() < static_cast<size_t>(max)) values.assign(static_cast<size_t>(max), 0);
}

void ClientConfigIntValues::setInt(int32_t index, int32_t value) {
    if (index >= 0 && static_cast<size_t>(index) < values.size()) {
        values[static_cast<size_t>(index)] = value;
        return;
    }
    Log::WriteError("cc setInt oob " + std::to_string(index) + " value " + std::to_string(value));
}

int32_t ClientConfigIntValues::getInt(int32_t index) const {
    if (index >= 1 && static_cast<size_t>(index) < values.size()) return values[static_cast<size_t>(index)];
    Log::WriteError("cc int value oob " + std::to_string(index));
    return 0;
}

bool ClientConfigIntValues::getIntFlag(int32_t bits) const {
    size_t slot = static_cast<size_t>(IntValues::BitValues1);
    int32_t word = slot < values.size() ? values[slot] : 0;
    return (word & bits) == bits;
}

void ClientConfigIntValues::reset() {
    for (int32_t& v : values) v = 0;
}

void ClientConfigIntValues::applyClientConfig(int32_t id, int32_t version, std::string_view base64Data) {
    if (id <= 0 || version != 1) return;
    std::optional<std::vector<uint8_t>> bytes = platform::Crypto::Base64Decode(base64Data);
    if (!bytes) {
        Log::WriteError("cc int values data is not Base64 id " + std::to_string(id));
        return;
    }
    size_t count = bytes->size() / 4;
    ensureCapacity(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* b = bytes->data() + i * 4;
        uint32_t u = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
        setInt(static_cast<int32_t>(i), static_cast<int32_t>(u));
    }
}
