#pragma once
// The curved world on the CPU: the offset the level shaders (ShaderDesc::curvedWorld) add to a world
// point, from the same global values and by the same formula as the window backend's vertex shader
// (GLBackend.h describes it). The culling uses it so that what the bend brings into view is drawn.
// Main thread only.
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

namespace engine::CurvedWorld {

// The bend values of one frame, read once from the globals.
struct Values {
    bool active = false;  // false while the keyword "EDITOR_EDIT_MODE" is on
    float viewZ = 0.0f;
    float constH = 0.0f, constV = 0.0f;
    float hStart[2] = {}, hLength[2] = {}, hStrength[2] = {};
    float vStart[2] = {}, vLength[2] = {}, vStrength[2] = {};

    // True when no value bends anything.
    bool Flat() const;
    // The (x, y) added to a world point at z.
    Vector2 Offset(float z) const;
    // Bounds grown and moved to enclose the bent box (the bend at its near end, centre and far end).
    Bounds Bend(const Bounds& b) const;
};

// The current global values.
Values Read();

// True when every value of a and b is the same (exactly).
bool Same(const Values& a, const Values& b);

// One frame's bend made ready for bending many bounds: the view point's terms of the formula are worked
// out once. Bend gives what Values::Bend gives.
class FrameBend {
public:
    FrameBend() = default;
    explicit FrameBend(const Values& values);
    Bounds Bend(const Bounds& b) const;

private:
    Vector2 Offset(float z) const;

    Values v_;
    bool flat_ = true;
    float viewOffset_[2] = {}, viewSlope_[2] = {}, viewHill_[2] = {};
};

}  // namespace engine::CurvedWorld
