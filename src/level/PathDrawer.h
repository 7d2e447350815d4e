#pragma once
// Draws a movement pattern's path from the object's position as guide lines in the scene view (a
// development aid; the engine's debug lines draw nothing in the game): the path in white, sampled every
// 1 / sampleRate units up to pathLength, green lines from the forward axis across to each sample, and the
// forward axis itself in green.
#include <cstdint>
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"
#include "level/MovementPattern.h"

class PathDrawer : public engine::Behaviour {
public:
    using LineSink = std::function<void(const engine::Vector3& from, const engine::Vector3& to, const engine::Color& color)>;

    engine::Ptr<MovementPattern> pattern;
    float pathLength = 5.0f;
    int32_t sampleRate = 10;
    engine::Vector3 forwadDirection;
    engine::Vector3 rightDirection;
    bool drawMiddleLine = true;
    bool drawSampleLines = true;

    // Hands every guide line to `line`, in drawing order.
    void DrawPath(const LineSink& line) const;
    // Draws the guide lines as debug lines.
    void OnDrawGizmos() const;

    template <class F>
    static void Fields(F& f) {
        f("pattern", &PathDrawer::pattern)("pathLength", &PathDrawer::pathLength)("sampleRate", &PathDrawer::sampleRate)(
            "forwadDirection", &PathDrawer::forwadDirection)("rightDirection", &PathDrawer::rightDirection)(
            "drawMiddleLine", &PathDrawer::drawMiddleLine)("drawSampleLines", &PathDrawer::drawSampleLines);
    }
};
