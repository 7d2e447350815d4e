/*
 * Holds the settings of two self-sizing components and hooks them into the layout passes.
 * ContentSizeFitter treats the axes apart, one per pass, while AspectRatioFitter works only in the
 * vertical pass because it derives one side from the other. The setters just store a value, which
 * takes effect when a later SetLayout call reads it. Fields and EnumNames expose the same settings
 * by name.
 */
#pragma once
// Fitters size their own rectangle.
//   ContentSizeFitter: to the minimum or preferred size of its content (the layout elements on its
//     object: a text, an image, a layout group), per axis; Unconstrained leaves the axis alone.
//   AspectRatioFitter: keeps width / height at aspectRatio: the width sets the height, the height the
//     width, or it fits inside (FitInParent) or covers (EnvelopeParent) the parent's rectangle, centred.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return fit_[0]; }
    void horizontalFit(FitMode m) { fit_[0] = m; }
    FitMode verticalFit() const { return fit_[1]; }
    void verticalFit(FitMode m) { fit_[1] = m; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

    // Both modes live in one array, so each is registered under its own name through the
    // accessors.
    template <class F>
    static void Fields(F& f) {
        f.template property<FitMode>(
            "horizontalFit", [](const ContentSizeFitter& c) { return c.horizontalFit(); },
            [](ContentSizeFitter& c, FitMode m) { c.horizontalFit(m); });
        f.template property<FitMode>(
            "verticalFit", [](const ContentSizeFitter& c) { return c.verticalFit(); },
            [](ContentSizeFitter& c, FitMode m) { c.verticalFit(m); });
    }

private:
    void Fit(int axis);
    // Indexed by axis, 0 for horizontal and 1 for vertical, the same numbers that Fit takes.
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// The unnamed argument only selects the overload by enum type. A mode added to FitMode needs an
// entry here to have a name.
inline EnumTable<ContentSizeFitter::FitMode> EnumNames(ContentSizeFitter::FitMode) {
    static constexpr EnumEntry<ContentSizeFitter::FitMode> kNames[] = {
        {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
        {"MinSize", ContentSizeFitter::FitMode::MinSize},
        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
    return kNames;
}

class AspectRatioFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class AspectMode : int32_t {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };

    AspectMode aspectMode() const { return mode_; }
    void aspectMode(AspectMode m) { mode_ = m; }
    float aspectRatio() const { return ratio_; }
    // The lower bound keeps Fit's divisions by ratio_ away from zero. Zero, negative values and
    // NaN all fail the comparison and become 0.001.
    void aspectRatio(float r) { ratio_ = r > 0.001f ? r : 0.001f; }

    // Left empty because the whole fit, including a width change, happens once in the vertical
    // pass, after the horizontal pass has set the widths.
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override { Fit(); }

    template <class F>
    static void Fields(F& f) {
        f.template property<AspectMode>(
            "aspectMode", [](const AspectRatioFitter& a) { return a.aspectMode(); },
            [](AspectRatioFitter& a, AspectMode m) { a.aspectMode(m); });
        // Written through the setter, so a ratio that arrives by this property gets the lower
        // bound too.
        f.template property<float>(
            "aspectRatio", [](const AspectRatioFitter& a) { return a.aspectRatio(); },
            [](AspectRatioFitter& a, float r) { a.aspectRatio(r); });
    }

private:
    void Fit();
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1.0f;
};

inline EnumTable<AspectRatioFitter::AspectMode> EnumNames(AspectRatioFitter::AspectMode) {
    static constexpr EnumEntry<AspectRatioFitter::AspectMode> kNames[] = {
        {"None", AspectRatioFitter::AspectMode::None},
        {"WidthControlsHeight", AspectRatioFitter::AspectMode::WidthControlsHeight},
        {"HeightControlsWidth", AspectRatioFitter::AspectMode::HeightControlsWidth},
        {"FitInParent", AspectRatioFitter::AspectMode::FitInParent},
        {"EnvelopeParent", AspectRatioFitter::AspectMode::EnvelopeParent}};
    return kNames;
}

}  // namespace engine
