/*
 * Scans the object slots from 1 upwards for an instance id; 0 or no match gives nullptr.
 */
#include "engine/serialize/ObjectRefs.h"

namespace engine::detail {

Object* FindObjectByInstanceId(int32_t instanceId) {
  if (instanceId == 0) return nullptr;
  for (uint32_t i = 1; i < g_objectSlotCount; ++i)
    if (g_objectSlots[i].instanceId == instanceId) return g_objectSlots[i].object;
  return nullptr;
}

}  // namespace engine::detail
