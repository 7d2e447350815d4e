#pragma once
// Blends between virtual cameras: how long and along which curve the brain moves from one camera to the
// next, and a table of them by camera names (a configuration asset).
//
//   {"$type": "CameraBlendTable", "blends": [
//     {"from": "Cam_Left", "to": "Cam_Right", "blend": {"style": "EaseInOut", "time": 0.3}},
//     {"from": "*", "to": "Cam_Close", "blend": {"style": "Cut"}}]}
// "*" stands for any camera. A look-up takes the first entry naming both cameras, else the first from
// any camera to the new one, else the first from the old one to any, else the default blend.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"

namespace engine {

// Cut: at once. EaseInOut: slow at both ends; EaseIn: slow start; EaseOut: slow end; HardIn / HardOut:
// the same, steeper; Linear; Custom: the curve over [0, 1].
enum class CameraBlendStyle : int32_t { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, HardIn = 4, HardOut = 5, Linear = 6, Custom = 7 };
EnumTable<CameraBlendStyle> EnumNames(CameraBlendStyle);

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  // seconds
    AnimationCurve customCurve;

    CameraBlendDefinition() = default;
    CameraBlendDefinition(CameraBlendStyle s, float t) : style(s), time(t) {}

    // Seconds the blend takes (0 for a cut).
    float BlendTime() const { return style == CameraBlendStyle::Cut ? 0.0f : (time > 0.0f ? time : 0.0f); }
    // Weight of the new camera at normalized time t.
    float Weight(float t) const;

    template <class F>
    static void Fields(F& f) {
        f("style", &CameraBlendDefinition::style)("time", &CameraBlendDefinition::time)(
            "customCurve", &CameraBlendDefinition::customCurve);
    }
};

class CameraBlendTable : public ScriptableObject {
public:
    static constexpr std::string_view kAnyCamera = "*";

    struct Entry {
        std::string from;
        std::string to;
        CameraBlendDefinition blend;
        template <class F>
        static void Fields(F& f) {
            f("from", &Entry::from)("to", &Entry::to)("blend", &Entry::blend);
        }
    };
    std::vector<Entry> blends;

    // The blend for a change between cameras of those names; `found` tells whether the table had one.
    CameraBlendDefinition GetBlendForVirtualCameras(std::string_view fromName, std::string_view toName,
                                                    const CameraBlendDefinition& defaultBlend, bool* found = nullptr) const;

    template <class F>
    static void Fields(F& f) {
        f("blends", &CameraBlendTable::blends);
    }
};

}  // namespace engine
