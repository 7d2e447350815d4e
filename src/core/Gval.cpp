/*
 * Fills one process-wide set of layer numbers and masks on first request and hands out references
 * to it. It also keeps two caches of wait objects, one for scaled and one for real seconds, whose
 * entries are never removed.
 */
#include "core/Gval.h"

#include <bit>
#include <cmath>
#include <map>
#include <string>

#include "assets/LaneObjectAssetLookup.h"
#include "core/Log.h"
#include "engine/object/LayerMask.h"

namespace {

struct LayerState {
    Gval::Layers layers;
    bool loaded = false;
};

LayerState& State() {
    // A function-local static is built on the first call, so its use does not depend on the
    // initialisation order of other files.
    static LayerState state;
    return state;
}

int32_t LookUp(const char* name) {
    const int32_t layer = engine::LayerMask::NameToLayer(name);
    // The negative number is passed on after logging, and LayerBit turns -1 into bit 31, so a mask
    // built from a missing name is not empty.
    if (layer < 0) Log::WriteError(std::string("Gval: the layer '") + name + "' is missing from the layer table");
    return layer;
}

void Load(Gval::Layers& l) {
    l.layer_Default = LookUp("Default");
    l.layer_Object = LookUp("Object");
    l.layer_Enemy = LookUp("Enemy");
    l.layer_Enemy_ignore_raycast = LookUp("Enemy_ignore_raycast");
    l.layer_Terrain = LookUp("Terrain");
    l.layer_MainCharacter = LookUp("MainCharacter");
    l.layer_Projectile = LookUp("Projectile");
    l.layer_InputLayer = LookUp("InputLayer");
    l.layer_UI = LookUp("UI");
    l.layer_Trigger = LookUp("Trigger");
    l.layer_Obstacle = LookUp("Obstacle");
    l.layer_Ramp = LookUp("Ramp");
    l.layer_Collectable = LookUp("Collectable");
    l.layer_AITrigger = LookUp("AITrigger");
    l.layer_StuntTrigger = LookUp("StuntTrigger");

    // The masks are derived from the numbers above, so those must be looked up first. With
    // Obstacle on 8 and Ramp on 9, Ground is 256 | 512 = 768.
    l.LayerMask_Obstacle = Gval::LayerBit(l.layer_Obstacle);
    l.LayerMask_Ramp = Gval::LayerBit(l.layer_Ramp);
    l.LayerMask_Ground = l.LayerMask_Obstacle | l.LayerMask_Ramp;
    l.LayerMask_Trigger = Gval::LayerBit(l.layer_Trigger);
    l.LayerMask_Stunt = Gval::LayerBit(l.layer_StuntTrigger);
    l.LayerMask_TriggerStunt = l.LayerMask_Trigger | l.LayerMask_Stunt;
    l.LayerMask_Collectable = Gval::LayerBit(l.layer_Collectable);
    l.LayerMask_Default = Gval::LayerBit(l.layer_Default);
}

// Wait objects are cached by the exact value: 0 and -0 share one entry, as do all NaNs.
uint32_t Key(float seconds) {
    if (seconds == 0.0f) return 0;
    if (std::isnan(seconds)) return 0x7FC00000u;
    return std::bit_cast<uint32_t>(seconds);
}

}  // namespace

const Gval::Layers& Gval::layers() {
    LayerState& s = State();
    if (!s.loaded) {
        Load(s.layers);
        s.loaded = true;
    }
    return s.layers;
}

void Gval::ReloadLayers() {
    LayerState& s = State();
    // The same object is refilled, so references from an earlier layers() call show the new
    // values.
    s.layers = Layers{};
    Load(s.layers);
    s.loaded = true;
}

const engine::Seconds& Gval::WaitForSeconds(float seconds) {
    static std::map<uint32_t, engine::Seconds> cache;
    // try_emplace leaves an existing entry alone. References into a std::map stay valid when
    // others are added, so callers may keep the result.
    auto [it, added] = cache.try_emplace(Key(seconds), engine::Seconds{seconds});
    return it->second;
}

const engine::RealSeconds& Gval::WaitForSecondsRealTime(float seconds) {
    static std::map<uint32_t, engine::RealSeconds> cache;
    auto [it, added] = cache.try_emplace(Key(seconds), engine::RealSeconds{seconds});
    return it->second;
}

bool Gval::IsCollectable(int32_t laneObjectType) { return LaneObjectAssetLookup::IsCollectable(laneObjectType); }
