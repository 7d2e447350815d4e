/*
 * Copies a transform's placement into plain values that later movement leaves untouched.
 */
#include "core/TransformData.h"

#include "engine/object/Transform.h"

TransformData::TransformData(const engine::Transform& transform)
    : pos(transform.position()), scale(transform.localScale()), rot(transform.rotation()) {}
