/*
 * Names the project's layers in one pass, so a name's place in the list fixes its layer number.
 */
#include "core/ProjectLayers.h"

#include <cstdint>

#include "engine/object/LayerMask.h"

void RegisterProjectLayers() {
    static const char* const kLayers[] = {"Object",        "Enemy",      "Enemy_ignore_raycast", "Terrain",
                                          "MainCharacter", "Projectile", "InputLayer",           "Trigger",
                                          "Obstacle",      "Ramp",       "Collectable",          "AITrigger",
                                          "StuntTrigger"};
    // "Object" therefore gets 8 and "StuntTrigger", the thirteenth name, gets 20.
    int32_t layer = 8;
    for (const char* name : kLayers) engine::LayerMask::SetLayerName(layer++, name);
}
