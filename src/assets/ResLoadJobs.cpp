#include "assets/ResLoadJobs.h"

#include "assets/ResLoadBase.h"
#include "core/Log.h"
#include "engine/scene/Instantiate.h"

namespace ResLoadJobs {

JobQueue::UPDATE_STATUS InstantiatePrefab::Update(JobQueue* /*queue*/) {
    if (!load) return UPDATE_STATUS::Done;
    if (!load->isDone()) return UPDATE_STATUS::AsyncLoad;
    engine::Transform* root = load->transform();
    if (root == nullptr) {
        if (!ResLoadBase::ExpectResourceLoadFail()) Log::WriteError("InstantiatePrefab asset not found " + load->path);
        return UPDATE_STATUS::Done;
    }
    engine::GameObject* copy = engine::Instantiate(root->gameObject(), position, rotation, parent.get());
    if (copy != nullptr) copy->transform()->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    instance = copy;
    return UPDATE_STATUS::Done;
}

}  // namespace ResLoadJobs
