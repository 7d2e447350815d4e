/*
 * Keeps one process-wide table of 32 layer names and turns names into numbers and masks by a
 * linear search through it, so the lowest layer wins when two share a name.
 */
#include "engine/object/LayerMask.h"

#include <array>

namespace engine {

namespace {

using LayerTable = std::array<std::string, LayerMask::kLayerCount>;

void fillBuiltIn(LayerTable& t) {
    for (auto& n : t) n.clear();
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
}

LayerTable& table() {
    static LayerTable* names = [] {
        auto* t = new LayerTable();
        fillBuiltIn(*t);
        return t;
    }();
    return *names;
}

}  // namespace

int32_t LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3 of
    // the built-in table.
    if (name.empty()) return -1;
    auto& t = table();
    for (int32_t i = 0; i < kLayerCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return table()[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int32_t mask = 0;
    for (std::string_view n : names) {
        int32_t layer = NameToLayer(n);
        // GetMask({"Water", "UI"}) gives 16 | 32 = 48.
        if (layer >= 0) mask |= Bit(layer);
    }
    return mask;
}

bool LayerMask::SetLayerName(int32_t layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    table()[static_cast<size_t>(layer)] = name;
    return true;
}

void LayerMask::ResetLayerNames() { fillBuiltIn(table()); }

}  // namespace engine
