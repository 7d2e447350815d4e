/*
 * Raises or lowers single vector components through one shared template, and writes a vector as
 * text. Each public setter passes its own component count, which bounds the index.
 */
#include "core/VectorExtensions.h"

#include <algorithm>

#include "core/CompositeFormat.h"
#include "core/StringExtensions.h"

namespace {

// Component index of a vector of n components; an index outside them changes nothing.
template <class V>
void SetComponent(V& me, int32_t index, int32_t n, float v, bool max) {
    if (index < 0 || index >= n) return;
    // A NaN v leaves the component as it was, because both calls return their first argument when
    // the comparison fails.
    me[index] = max ? std::max(me[index], v) : std::min(me[index], v);
}

}  // namespace

// SetMax keeps the larger value, so v acts as a floor: (1, 5) with index 0 and v = 3 becomes (3,
// 5), while v = 0 changes nothing. SetMin is the mirror image, with v as a ceiling.
void Vector2Extensions::SetMax(engine::Vector2& me, int32_t index, float v) { SetComponent(me, index, 2, v, true); }
void Vector2Extensions::SetMin(engine::Vector2& me, int32_t index, float v) { SetComponent(me, index, 2, v, false); }
void Vector3Extensions::SetMax(engine::Vector3& me, int32_t index, float v) { SetComponent(me, index, 3, v, true); }
void Vector3Extensions::SetMin(engine::Vector3& me, int32_t index, float v) { SetComponent(me, index, 3, v, false); }
void Vector4Extensions::SetMax(engine::Vector4& me, int32_t index, float v) { SetComponent(me, index, 4, v, true); }
void Vector4Extensions::SetMin(engine::Vector4& me, int32_t index, float v) { SetComponent(me, index, 4, v, false); }

// Appends to the caller's builder, so it should be empty on entry or its old text comes before the
// vector.
std::string Vector3Extensions::ToStringFull(const engine::Vector3& me, std::string& builder) {
    builder.append("(").append(FloatDefaultText(me.x)).append(", ").append(FloatDefaultText(me.y));
    builder.append(", ").append(FloatDefaultText(me.z)).append(")");
    return StringBuilderExtensions::ToStringAndClear(builder);
}
