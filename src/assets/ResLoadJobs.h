#pragma once
// Jobs of the asset registry.
#include <memory>
#include <utility>

#include "assets/AsyncLoad.h"
#include "assets/JobQueue.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

namespace ResLoadJobs {

// Waits for an object template's load, then makes a copy of it at a world position and rotation, with
// scale 1, under `parent` (none: at the root).
// TODO(stub): the generic instantiate job with its callbacks, local placement and pooling options.
class InstantiatePrefab : public JobQueue::JobBase {
public:
    InstantiatePrefab(std::shared_ptr<AsyncLoad> load, engine::Transform* parent, const engine::Vector3& position,
                      const engine::Quaternion& rotation)
        : load(std::move(load)), parent(parent), position(position), rotation(rotation) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<AsyncLoad> load;
    engine::Ptr<engine::Transform> parent;
    engine::Vector3 position;
    engine::Quaternion rotation;
    // The copy once made.
    engine::Ptr<engine::GameObject> instance;
};

}  // namespace ResLoadJobs
