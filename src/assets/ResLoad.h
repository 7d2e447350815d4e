#pragma once
// The asset registry and loader: the single door to the game's content, with its per-frame steps.
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"

// TODO(stub): bundles, path building, loads, the resources queue and the registry's own job queue.
class ResLoadBase : public engine::Behaviour {
public:
    static ResLoadBase* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Early in every frame (run by the main object's frame step): finished loads are collected, then
    // the registry's jobs run for up to 5 ms.
    void FirstUpdate();
    // Late in every frame (run by the camera's ViewMatrixSetter): queued loads start and stuck loads are
    // watched; while the main object's error box shows, the game's time scale is held at 0.
    void LastLateUpdate();
    // Empties the load cache.
    void ClearCaches();

    GeneralConfigsAsset* generalConfigsAsset() const { return GeneralConfigs.get(); }

    engine::Ptr<GeneralConfigsAsset> GeneralConfigs;
    engine::Ptr<MissionsAsset> missionsAsset;
    engine::Ptr<MissionsInfoAsset> missionsInfoAsset;

private:
    static inline ResLoadBase* instance_ = nullptr;
};

class ResLoad : public ResLoadBase {
public:
    static ResLoad* instance() { return dynamic_cast<ResLoad*>(ResLoadBase::instance()); }
};
