/*
 * Works out how far a camera blend has got and which blend applies between two named cameras. Both
 * methods only read their object, and each has a fallback: linear progress, or the caller's
 * default blend.
 */
#include "engine/vcam/CameraBlend.h"

#include "engine/math/Mathf.h"

namespace engine {

EnumTable<CameraBlendStyle> EnumNames(CameraBlendStyle) {
    static constexpr EnumEntry<CameraBlendStyle> kNames[] = {
        {"Cut", CameraBlendStyle::Cut},       {"EaseInOut", CameraBlendStyle::EaseInOut},
        {"EaseIn", CameraBlendStyle::EaseIn}, {"EaseOut", CameraBlendStyle::EaseOut},
        {"HardIn", CameraBlendStyle::HardIn}, {"HardOut", CameraBlendStyle::HardOut},
        {"Linear", CameraBlendStyle::Linear}, {"Custom", CameraBlendStyle::Custom},
    };
    return kNames;
}

float CameraBlendDefinition::Weight(float t) const {
    t = Mathf::Clamp01(t);
    switch (style) {
        case CameraBlendStyle::Cut: return 1.0f;
        case CameraBlendStyle::EaseInOut: return Mathf::SmoothStep(0.0f, 1.0f, t);
        // At t = 0.5 EaseIn gives 0.25 and HardIn 0.125; EaseOut and HardOut mirror them with 0.75
        // and 0.875.
        case CameraBlendStyle::EaseIn: return t * t;
        case CameraBlendStyle::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::HardIn: return t * t * t;
        case CameraBlendStyle::HardOut: return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::Linear: return t;
        case CameraBlendStyle::Custom:
            // A curve without keys counts as linear. The clamp holds curves that overshoot within
            // 0 to 1.
            return customCurve.keys().empty() ? t : Mathf::Clamp01(customCurve.Evaluate(t));
    }
    return t;
}

CameraBlendDefinition CameraBlendTable::GetBlendForVirtualCameras(std::string_view fromName, std::string_view toName,
                                                                  const CameraBlendDefinition& defaultBlend,
                                                                  bool* found) const {
    const Entry* anyToNew = nullptr;
    const Entry* oldToAny = nullptr;
    for (const Entry& e : blends) {
        bool fromMatches = e.from == fromName;
        bool toMatches = e.to == toName;
        // An exact pair wins at once, even after wildcard matches earlier in the list.
        if (fromMatches && toMatches) {
            if (found) *found = true;
            return e.blend;
        }
        if (anyToNew == nullptr && e.from == kAnyCamera && toMatches) anyToNew = &e;
        if (oldToAny == nullptr && fromMatches && e.to == kAnyCamera) oldToAny = &e;
    }
    // A wildcard on the from side beats one on the to side, whatever their order; within each kind
    // the first entry counts.
    const Entry* pick = anyToNew ? anyToNew : oldToAny;
    if (found) *found = pick != nullptr;
    return pick ? pick->blend : defaultBlend;
}

}  // namespace engine
