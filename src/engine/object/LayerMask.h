#pragma once
// The layer table: 32 layers, numbered 0–31, with names. The engine names the built-in ones ("Default" 0,
// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5); the host fills in the project's layers
// before the game starts. A mask has bit (1 << layer) for each layer in it. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}  // NOLINT(google-explicit-constructor)
    constexpr operator int32_t() const { return value; }  // NOLINT(google-explicit-constructor)

    static constexpr int32_t kLayerCount = 32;

    // The layer's number, or -1 when no layer has that name.
    static int32_t NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0–31.
    static std::string LayerToName(int32_t layer);
    // The mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // The bit of one layer (taken modulo 32).
    static constexpr int32_t Bit(int32_t layer) { return static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u)); }

    // Host use: names a layer (an empty name clears it); false for a number outside 0–31.
    static bool SetLayerName(int32_t layer, std::string_view name);
    // Back to the built-in names only.
    static void ResetLayerNames();
};

}  // namespace engine
