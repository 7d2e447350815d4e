/*
 * Holds the scaling settings of a canvas, along with the name tables and the field list that
 * expose them. Setters only store, some after limiting the value, and nothing reaches the canvas
 * until Handle runs. Handle passes the canvas's pixel size to ComputeScaleFactor, which picks the
 * formula by mode, and gives the result to the Canvas on the same object. Fields uses the same
 * getters and setters, so values arriving that way are held to the same limits.
 */
#pragma once
// CanvasScaler: sets the scale factor of the root canvas on its object before each canvas update.
//   ConstantPixelSize: scaleFactor as given.
//   ScaleWithScreenSize: from the screen size against referenceResolution: MatchWidthOrHeight blends
//     the width and height ratios logarithmically by matchWidthOrHeight (0 width, 1 height); Expand takes
//     the smaller ratio (the whole reference area stays visible), Shrink the larger.
//   ConstantPhysicalSize: the screen's dpi (fallbackScreenDPI when unknown) over the dpi of the
//     physical unit.
// World-space canvases take dynamicPixelsPerUnit.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"

namespace engine {

class CanvasScaler : public Behaviour {
public:
    // A new mode needs a case in ComputeScaleFactor, which otherwise returns 1, and a row in its
    // EnumNames table below.
    enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    // Read only in ScaleWithScreenSize; a value outside the list is treated as MatchWidthOrHeight.
    enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    // A new unit needs a case in UnitDpi, which otherwise counts 72 units per inch as for Points.
    enum class Unit : int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    ScaleMode uiScaleMode() const { return mode_; }
    void uiScaleMode(ScaleMode m) { mode_ = m; }
    float scaleFactor() const { return scaleFactor_; }
    // Zero, negative and NaN input all end up as 0.01, because the comparison fails for each of
    // them.
    void scaleFactor(float f) { scaleFactor_ = f > 0.01f ? f : 0.01f; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void referencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    // Any size is accepted here; a side of zero or less makes ComputeScaleFactor return 1.
    void referenceResolution(const Vector2& r) { referenceResolution_ = r; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void screenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    float matchWidthOrHeight() const { return match_; }
    // Limited to 0..1 so the blend stays between the two ratios: 1.5 is stored as 1.
    void matchWidthOrHeight(float m) { match_ = m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m); }
    Unit physicalUnit() const { return unit_; }
    void physicalUnit(Unit u) { unit_ = u; }
    float fallbackScreenDPI() const { return fallbackDpi_; }
    // Stored as given, and used only when Screen::dpi() reports zero or less.
    void fallbackScreenDPI(float d) { fallbackDpi_ = d; }
    float defaultSpriteDPI() const { return spriteDpi_; }
    // Kept at 1 or more because Handle divides by it.
    void defaultSpriteDPI(float d) { spriteDpi_ = d < 1.0f ? 1.0f : d; }
    float dynamicPixelsPerUnit() const { return dynamicPixelsPerUnit_; }
    // Becomes the canvas's scale factor in world space, where the Canvas setter raises anything
    // lower to 0.0001.
    void dynamicPixelsPerUnit(float v) { dynamicPixelsPerUnit_ = v; }

    // The scale factor for a screen (or camera view) of that size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Applies the scale to the canvas on this object (the canvas update calls it).
    void Handle();

    void OnDisable() override;

    // The body comes after the EnumNames overloads, which name enums nested in this class and so
    // have to follow it.
    template <class F>
    static void Fields(F& f);

private:
    // Units of the physical unit per inch.
    float UnitDpi() const;

    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    // The input for ConstantPixelSize alone; the factor in effect is the one stored in the Canvas.
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    // On a 1600 by 1200 screen both ratios are 2, so every match mode gives a factor of 2.
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    // At 0 only the width counts: a 1600 by 600 screen against the default reference gives 2,
    // while 1 would give 1.
    float match_ = 0.0f;
    Unit unit_ = Unit::Points;
    // With the default unit this gives 96 / 72, about 1.33 screen pixels per canvas unit.
    float fallbackDpi_ = 96.0f;
    // Affects the canvas's reference pixels per unit in ConstantPhysicalSize, not its scale
    // factor.
    float spriteDpi_ = 96.0f;
    float dynamicPixelsPerUnit_ = 1.0f;
};

// The unnamed parameter only selects the overload by enum type; its value is not read.
inline EnumTable<CanvasScaler::ScaleMode> EnumNames(CanvasScaler::ScaleMode) {
    static constexpr EnumEntry<CanvasScaler::ScaleMode> kNames[] = {
        {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
        {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize}};
    return kNames;
}
inline EnumTable<CanvasScaler::ScreenMatchMode> EnumNames(CanvasScaler::ScreenMatchMode) {
    static constexpr EnumEntry<CanvasScaler::ScreenMatchMode> kNames[] = {
        {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
        {"Expand", CanvasScaler::ScreenMatchMode::Expand},
        {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}};
    return kNames;
}
inline EnumTable<CanvasScaler::Unit> EnumNames(CanvasScaler::Unit) {
    static constexpr EnumEntry<CanvasScaler::Unit> kNames[] = {
        {"Centimeters", CanvasScaler::Unit::Centimeters}, {"Millimeters", CanvasScaler::Unit::Millimeters},
        {"Inches", CanvasScaler::Unit::Inches},           {"Points", CanvasScaler::Unit::Points},
        {"Picas", CanvasScaler::Unit::Picas}};
    return kNames;
}

// Hands f a name, a getter and a setter for each setting. The accessors are used instead of the
// members so that limits apply on the way in.
template <class F>
void CanvasScaler::Fields(F& f) {
    f.template property<ScaleMode>(
        "uiScaleMode", [](const CanvasScaler& s) { return s.uiScaleMode(); },
        [](CanvasScaler& s, ScaleMode v) { s.uiScaleMode(v); });
    f.template property<float>(
        "scaleFactor", [](const CanvasScaler& s) { return s.scaleFactor(); },
        [](CanvasScaler& s, float v) { s.scaleFactor(v); });
    f.template property<float>(
        "referencePixelsPerUnit", [](const CanvasScaler& s) { return s.referencePixelsPerUnit(); },
        [](CanvasScaler& s, float v) { s.referencePixelsPerUnit(v); });
    f.template property<Vector2>(
        "referenceResolution", [](const CanvasScaler& s) { return s.referenceResolution(); },
        [](CanvasScaler& s, const Vector2& v) { s.referenceResolution(v); });
    f.template property<ScreenMatchMode>(
        "screenMatchMode", [](const CanvasScaler& s) { return s.screenMatchMode(); },
        [](CanvasScaler& s, ScreenMatchMode v) { s.screenMatchMode(v); });
    // A value of 2 coming in here is stored as 1.
    f.template property<float>(
        "matchWidthOrHeight", [](const CanvasScaler& s) { return s.matchWidthOrHeight(); },
        [](CanvasScaler& s, float v) { s.matchWidthOrHeight(v); });
    f.template property<Unit>(
        "physicalUnit", [](const CanvasScaler& s) { return s.physicalUnit(); },
        [](CanvasScaler& s, Unit v) { s.physicalUnit(v); });
    f.template property<float>(
        "fallbackScreenDPI", [](const CanvasScaler& s) { return s.fallbackScreenDPI(); },
        [](CanvasScaler& s, float v) { s.fallbackScreenDPI(v); });
    // Goes through the setter's minimum of 1, which keeps the divisor in Handle above zero.
    f.template property<float>(
        "defaultSpriteDPI", [](const CanvasScaler& s) { return s.defaultSpriteDPI(); },
        [](CanvasScaler& s, float v) { s.defaultSpriteDPI(v); });
    f.template property<float>(
        "dynamicPixelsPerUnit", [](const CanvasScaler& s) { return s.dynamicPixelsPerUnit(); },
        [](CanvasScaler& s, float v) { s.dynamicPixelsPerUnit(v); });
}

}  // namespace engine
