#pragma once
// The tile-layout toolkit's configuration asset: camera values for the layout's view, and per theme the
// decoration templates and the edge tiles of area masses, by GLOBALTYPE. (The general asset settings name
// where it lives, ResourcesLocationLayoutConfigsAsset, but nothing loads it yet.)
#include <cstdint>
#include <vector>

#include "assets/GlobalType.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"
#include "level/LevelLayoutAssetBase.h"

namespace Brisko::Base {

enum class FocusCameraSetting : int32_t { Above90Rotation = 0 };
inline engine::EnumTable<FocusCameraSetting> EnumNames(FocusCameraSetting) {
    static constexpr engine::EnumEntry<FocusCameraSetting> kNames[] = {{"Above90Rotation", FocusCameraSetting::Above90Rotation}};
    return kNames;
}

struct EditingSettings {
    bool CenterObjectsTo1x1UnitGrid = false;
    bool SimpleEditingObjectPlacement = false;

    template <class F>
    static void Fields(F& f) {
        f("CenterObjectsTo1x1UnitGrid", &EditingSettings::CenterObjectsTo1x1UnitGrid)(
            "SimpleEditingObjectPlacement", &EditingSettings::SimpleEditingObjectPlacement);
    }
};

// How the camera looks at a layout: Euler rotation in degrees, orthographic size and pivot.
struct CameraValues {
    engine::Vector3 Rotation;
    float SizeForOrtho = 0.0f;
    engine::Vector3 Pivot;

    CameraValues() = default;
    CameraValues(const engine::Vector3& rotation, const engine::Vector3& pivot, float sizeForOrtho)
        : Rotation(rotation), SizeForOrtho(sizeForOrtho), Pivot(pivot) {}

    template <class F>
    static void Fields(F& f) {
        f("Rotation", &CameraValues::Rotation)("SizeForOrtho", &CameraValues::SizeForOrtho)("Pivot", &CameraValues::Pivot);
    }
};

class LevelLayoutConfigsAssetBase : public engine::ScriptableObject {
public:
    FocusCameraSetting focusCameraSetting = FocusCameraSetting::Above90Rotation;
    Brisko::Base::EditingSettings editingSettings;
    std::vector<CameraValues> cameraValues;
    engine::Ptr<LevelLayoutAssetBase> FixedLevelLayoutAssetBase;
    CameraValues cameraValuesDefault{engine::Vector3(90.0f, 0.0f, 0.0f), engine::Vector3(0.0f, 0.0f, 0.0f), 10.3f};

    // The camera values of focusCameraSetting; without them the console line "Camera focused with default
    // values!" and the default values.
    CameraValues GetCameraFocusValues() const;

    template <class F>
    static void Fields(F& f) {
        f("focusCameraSetting", &LevelLayoutConfigsAssetBase::focusCameraSetting)(
            "editingSettings", &LevelLayoutConfigsAssetBase::editingSettings)(
            "cameraValues", &LevelLayoutConfigsAssetBase::cameraValues)(
            "FixedLevelLayoutAssetBase", &LevelLayoutConfigsAssetBase::FixedLevelLayoutAssetBase)(
            "cameraValuesDefault", &LevelLayoutConfigsAssetBase::cameraValuesDefault);
    }
};

struct DecorativeInfo {
    engine::Ptr<engine::Transform> prefab;

    template <class F>
    static void Fields(F& f) {
        f("prefab", &DecorativeInfo::prefab);
    }
};

struct DecorativeObjects {
    GLOBALTYPE globalType = GLOBALTYPE::None;
    std::vector<DecorativeInfo> decorativeInfo;

    template <class F>
    static void Fields(F& f) {
        f("globalType", &DecorativeObjects::globalType)("decorativeInfo", &DecorativeObjects::decorativeInfo);
    }
};

struct ThemeDecorativeObjects {
    std::vector<Brisko::Base::DecorativeObjects> decorativeObjects;

    template <class F>
    static void Fields(F& f) {
        f("decorativeObjects", &ThemeDecorativeObjects::decorativeObjects);
    }
};

class LevelLayoutConfigsAsset : public LevelLayoutConfigsAssetBase {
public:
    // Indexed by ThemeType.
    std::vector<ThemeDecorativeObjects> ThemesDecorativeObjects;
    std::vector<ThemeDecorativeObjects> ThemesAreaMassDecorativeObjects;

    template <class F>
    static void Fields(F& f) {
        LevelLayoutConfigsAssetBase::Fields(f);
        f("ThemesDecorativeObjects", &LevelLayoutConfigsAsset::ThemesDecorativeObjects)(
            "ThemesAreaMassDecorativeObjects", &LevelLayoutConfigsAsset::ThemesAreaMassDecorativeObjects);
    }
};

}  // namespace Brisko::Base
