#pragma once
// Marks read only by the authoring editor. They carry their parameters and have no effect at run time.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/object/Behaviour.h"

struct HugeArrayAttribute {};

struct EnumDrawerPrefilledAttribute {
    enum class SortMode : int32_t { NoSort = 0, AlphabeticAscending = 1, AlphabeticDescending = 2 };

    std::string text;
    std::string methodName;
    SortMode sortMode = SortMode::NoSort;

    EnumDrawerPrefilledAttribute(std::string_view t, std::string_view method = "", SortMode mode = SortMode::NoSort)
        : text(t), methodName(method), sortMode(mode) {}
};

struct EnumMaskAttribute {
    const std::type_info* EnumType = nullptr;
    explicit EnumMaskAttribute(const std::type_info& type) : EnumType(&type) {}
};

struct ScaledFloatAttribute {
    float Scale = 1.0f;
    explicit ScaledFloatAttribute(float scale) : Scale(scale) {}
};

struct ExpandableAttribute {};

// Selects an asset in the authoring editor; nothing at run time.
class EditorSelectAsset : public engine::Behaviour {
public:
    std::string path;
    bool select = false;

    static void Attach(engine::GameObject* /*target*/, engine::GameObject* /*prefab*/) {}
};

class CustomContextMenu {};
