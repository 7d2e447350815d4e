/*
 * Works out how far the bend shifts a world point at a given z, and moves and grows bounds to
 * match. Read takes a snapshot of the shader globals into Values; Offset turns a depth into an (x,
 * y) shift relative to viewZ, and Bend samples that shift at three depths of a box. FrameBend
 * holds a second copy of the formula with the view point's terms worked out beforehand, so a
 * change to one Offset or Bend has to be made in the other too. A field added to Values also needs
 * adding to Same and Read.
 */
#include "engine/render/CurvedWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"

namespace engine::CurvedWorld {

namespace {

// Property ids looked up by name once, since GetIds keeps a single static instance. Array index i
// stands for the shader name numbered i + 1, so hStart[0] is "_Curve1Start".
struct Ids {
    int32_t constH = Shader::PropertyToID("_ConstantHCurveStrength");
    int32_t constV = Shader::PropertyToID("_ConstantVCurveStrength");
    int32_t viewPoint = Shader::PropertyToID("_ViewPoint");
    int32_t hStart[2], hLength[2], hStrength[2], vStart[2], vLength[2], vStrength[2];
    Ids() {
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i + 1);
            hStart[i] = Shader::PropertyToID("_Curve" + n + "Start");
            hLength[i] = Shader::PropertyToID("_Curve" + n + "Length");
            hStrength[i] = Shader::PropertyToID("_Curve" + n + "Strength");
            vStart[i] = Shader::PropertyToID("_VCurve" + n + "Start");
            vLength[i] = Shader::PropertyToID("_VCurve" + n + "Length");
            vStrength[i] = Shader::PropertyToID("_VCurve" + n + "Strength");
        }
    }
};

const Ids& GetIds() {
    static const Ids ids;
    return ids;
}

// The shader's BendOffset, BendSlope and HillHeight.
float BendOffset(float z, float s, float l) {
    // A section without length adds nothing. Returning here also keeps std::clamp from getting an
    // upper bound below its lower one, which is undefined.
    if (l <= 0.0f) return 0.0f;
    const float t = std::clamp(z - s, 0.0f, l);
    const float h = 0.5f * l;
    // Two parabolas that meet at half length. With l = 10, t = 5 gives 25 - 12.5 = 12.5, the same
    // as the first branch would; t = 10 gives 25, and the clamp holds that value for larger z.
    return t < h ? 0.5f * t * t : h * h - 0.5f * (l - t) * (l - t);
}

// Derivative of BendOffset by z: it climbs to l / 2 in the middle and falls back to zero. With s =
// 0 and l = 10, z = 3 gives 3 and z = 8 gives 2.
float BendSlope(float z, float s, float l) {
    if (l <= 0.0f || z <= s || z >= s + l) return 0.0f;
    const float t = z - s;
    return t < 0.5f * l ? t : l - t;
}

// Sine squared: 0 at both ends, 1 in the middle, 0.5 a quarter of the way in. It starts and ends
// with zero slope, so the hill joins level ground without a crease. The guard also prevents a
// division by zero.
float HillHeight(float z, float s, float l) {
    if (l <= 0.0f || z <= s || z >= s + l) return 0.0f;
    const float k = std::sin(3.14159265f * (z - s) / l);
    return k * k;
}

}  // namespace

// Looks at strengths only, as starts and lengths have no effect without one. A section with
// strength but zero length counts as not flat; that costs some work but gives the same bounds.
bool Values::Flat() const {
    if (!active) return true;
    if (constH != 0.0f || constV != 0.0f) return false;
    for (int i = 0; i < 2; ++i)
        if (hStrength[i] != 0.0f || vStrength[i] != 0.0f) return false;
    return true;
}

Vector2 Values::Offset(float z) const {
    if (!active) return Vector2(0.0f, 0.0f);
    const float v = viewZ;
    const float d = z - v;
    float x = constH * d * d;
    float y = constV * d * d;
    for (int i = 0; i < 2; ++i) {
        // Removing both the height and the slope at the view point leaves no sideways shift or
        // turn there. With strength 1, start 0, length 10, v = 2 and z = 4: 8 - 2 - 2 * 2 = 2.
        x += hStrength[i] * (BendOffset(z, hStart[i], hLength[i]) - BendOffset(v, hStart[i], hLength[i]) -
                             BendSlope(v, hStart[i], hLength[i]) * d);
        // Only the hill's height at the view point is removed, not its slope, so the ground may
        // still tilt there.
        y += vStrength[i] * (HillHeight(z, vStart[i], vLength[i]) - HillHeight(v, vStart[i], vLength[i]));
    }
    return Vector2(x, y);
}

Bounds Values::Bend(const Bounds& b) const {
    if (Flat()) return b;
    const float zs[3] = {b.center.z - b.extents.z, b.center.z, b.center.z + b.extents.z};
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const Vector2 o = Offset(zs[i]);
        if (i == 0 || o.x < minX) minX = o.x;
        if (i == 0 || o.x > maxX) maxX = o.x;
        if (i == 0 || o.y < minY) minY = o.y;
        if (i == 0 || o.y > maxY) maxY = o.y;
    }
    Bounds out = b;
    // The centre moves by the middle of the sampled shifts and the extents grow by half their
    // spread. Shifts of 0, 1 and 4 in x move the centre by 2 and widen the extent by 2, covering
    // the box at both extremes. Depth stays as it was.
    out.center.x += 0.5f * (minX + maxX);
    out.center.y += 0.5f * (minY + maxY);
    out.extents.x += 0.5f * (maxX - minX);
    out.extents.y += 0.5f * (maxY - minY);
    return out;
}

// Compares floats exactly, so a NaN in one of them makes a snapshot differ even from itself.
bool Same(const Values& a, const Values& b) {
    if (a.active != b.active || a.viewZ != b.viewZ || a.constH != b.constH || a.constV != b.constV) return false;
    for (int i = 0; i < 2; ++i)
        if (a.hStart[i] != b.hStart[i] || a.hLength[i] != b.hLength[i] || a.hStrength[i] != b.hStrength[i] ||
            a.vStart[i] != b.vStart[i] || a.vLength[i] != b.vLength[i] || a.vStrength[i] != b.vStrength[i])
            return false;
    return true;
}

FrameBend::FrameBend(const Values& values) : v_(values), flat_(values.Flat()) {
    const float v = v_.viewZ;
    for (int i = 0; i < 2; ++i) {
        viewOffset_[i] = BendOffset(v, v_.hStart[i], v_.hLength[i]);
        viewSlope_[i] = BendSlope(v, v_.hStart[i], v_.hLength[i]);
        viewHill_[i] = HillHeight(v, v_.vStart[i], v_.vLength[i]);
    }
}

// Values::Offset term by term (a section without strength adds nothing and is skipped).
Vector2 FrameBend::Offset(float z) const {
    // Needs no test of active: inactive values count as flat, and Bend returns before calling
    // this.
    const float d = z - v_.viewZ;
    float x = v_.constH * d * d;
    float y = v_.constV * d * d;
    for (int i = 0; i < 2; ++i) {
        if (v_.hStrength[i] != 0.0f)
            x += v_.hStrength[i] * (BendOffset(z, v_.hStart[i], v_.hLength[i]) - viewOffset_[i] - viewSlope_[i] * d);
        if (v_.vStrength[i] != 0.0f) y += v_.vStrength[i] * (HillHeight(z, v_.vStart[i], v_.vLength[i]) - viewHill_[i]);
    }
    return Vector2(x, y);
}

Bounds FrameBend::Bend(const Bounds& b) const {
    // A default-constructed FrameBend is flat as well, so it returns bounds unchanged.
    if (flat_) return b;
    const float zs[3] = {b.center.z - b.extents.z, b.center.z, b.center.z + b.extents.z};
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const Vector2 o = Offset(zs[i]);
        if (i == 0 || o.x < minX) minX = o.x;
        if (i == 0 || o.x > maxX) maxX = o.x;
        if (i == 0 || o.y < minY) minY = o.y;
        if (i == 0 || o.y > maxY) maxY = o.y;
    }
    Bounds out = b;
    out.center.x += 0.5f * (minX + maxX);
    out.center.y += 0.5f * (minY + maxY);
    out.extents.x += 0.5f * (maxX - minX);
    out.extents.y += 0.5f * (maxY - minY);
    return out;
}

Values Read() {
    const Ids& ids = GetIds();
    Values v;
    // While the keyword is on, the numbers below are still read, and Same still compares them, but
    // Flat and Offset ignore them.
    v.active = !Shader::IsKeywordEnabled("EDITOR_EDIT_MODE");
    v.viewZ = Shader::GetGlobalVector(ids.viewPoint).z;
    v.constH = Shader::GetGlobalFloat(ids.constH);
    v.constV = Shader::GetGlobalFloat(ids.constV);
    for (int i = 0; i < 2; ++i) {
        v.hStart[i] = Shader::GetGlobalFloat(ids.hStart[i]);
        v.hLength[i] = Shader::GetGlobalFloat(ids.hLength[i]);
        v.hStrength[i] = Shader::GetGlobalFloat(ids.hStrength[i]);
        v.vStart[i] = Shader::GetGlobalFloat(ids.vStart[i]);
        v.vLength[i] = Shader::GetGlobalFloat(ids.vLength[i]);
        v.vStrength[i] = Shader::GetGlobalFloat(ids.vStrength[i]);
    }
    return v;
}

}  // namespace engine::CurvedWorld
