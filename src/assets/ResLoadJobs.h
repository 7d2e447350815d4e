#pragma once
// Ready-made load jobs: wait for an asynchronous load, then instantiate the template, put a sprite or a
// texture in place, or fill an object pool. Every job answers AsyncLoad while its load runs, so it holds
// its queue for the rest of that frame and is called again the next. A missing asset is logged (not
// while the loader expects load failures, for the jobs that say so) and the job ends as Done.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "assets/AsyncLoad.h"
#include "core/JobQueue.h"
#include "assets/ObjectPool.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

namespace engine {
class Image;
class Material;
class SpriteRenderer;
}  // namespace engine

namespace ResLoadJobs {

// Waits for a template's load and makes one instance: scale `localScale`, attached to the parent with
// its local values when a parent was given; then hands the instance to the setter. A parent that was
// given but is gone by then makes nothing.
class PrefabLoad : public JobQueue::JobBase {
public:
    using Setter = std::function<void(engine::Transform* instance)>;

    PrefabLoad(std::shared_ptr<AsyncLoad> load, engine::Transform* parent, Setter setter)
        : PrefabLoad(std::move(load), parent, engine::Vector3::one(), std::move(setter)) {}
    PrefabLoad(std::shared_ptr<AsyncLoad> load, engine::Transform* parent, const engine::Vector3& localScale,
               Setter setter)
        : asyncLoad(std::move(load)),
          parentObject(parent),
          localScale(localScale),
          targetParamaterSetter(std::move(setter)),
          parentWasGiven(parent != nullptr) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<AsyncLoad> asyncLoad;
    engine::Ptr<engine::Transform> parentObject;
    engine::Vector3 localScale;
    Setter targetParamaterSetter;
    bool parentWasGiven = false;
};

// Makes one instance of a template (given, or taken from a load once it is done). With localPosition
// the instance goes under `parent` with that local position, rotation and scale; otherwise at the world
// position and rotation under `parent`, with `scale` as its world-space scale (converted into the
// parent's space). usePrefabScale takes the template's own local scale as `scale`. The result is in
// `instance` (null when there was no template); onDone is called with the job either way.
class InstantiatePrefab : public JobQueue::JobBase {
public:
    using OnDone = std::function<void(InstantiatePrefab& job)>;

    static std::shared_ptr<InstantiatePrefab> LoadAndInstantiate(std::shared_ptr<AsyncLoad> load,
                                                                 engine::Transform* parent,
                                                                 const engine::Vector3& position,
                                                                 const engine::Quaternion& rotation,
                                                                 const engine::Vector3& scale, bool usePrefabScale,
                                                                 bool localPosition);
    static std::shared_ptr<InstantiatePrefab> Instantiate(engine::Transform* prefab, engine::Transform* parent,
                                                          const engine::Vector3& position,
                                                          const engine::Quaternion& rotation,
                                                          const engine::Vector3& scale, bool usePrefabScale,
                                                          bool localPosition);

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<AsyncLoad> asyncLoad;
    engine::Ptr<engine::Transform> prefab;
    engine::Ptr<engine::Transform> instance;
    engine::Ptr<engine::Transform> parent;
    engine::Vector3 position;
    engine::Vector3 scale = engine::Vector3::one();
    engine::Quaternion rotation;
    bool localPosition = false;
    bool usePrefabScale = false;
    OnDone onDone;
};

// Waits for a sprite's load and puts it (null allowed) into the UI image and the sprite renderer that
// exist, then activates enableObject when it exists.
class SpriteLoad : public JobQueue::JobBase {
public:
    SpriteLoad(std::shared_ptr<AsyncLoad> load, engine::Image* image, engine::SpriteRenderer* spriteRenderer,
               engine::GameObject* enableObject);

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<AsyncLoad> asyncLoad;
    engine::Ptr<engine::Image> image;
    engine::Ptr<engine::SpriteRenderer> spriteRenderer;
    engine::Ptr<engine::GameObject> enableObject;
};

// Waits for a texture's load and sets it (null too) as a texture property of the material; logs
// "Texture not found " + path for a missing one unless load failures are expected.
class LoadAndSetTexture : public JobQueue::JobBase {
public:
    LoadAndSetTexture(std::shared_ptr<AsyncLoad> load, engine::Material* targetMaterial, int32_t textureNameId,
                      engine::GameObject* enableObject);

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<AsyncLoad> asyncLoad;
    engine::Ptr<engine::Material> targetMaterial;
    int32_t textureNameId = 0;
    engine::Ptr<engine::GameObject> enableObject;
};

// Makes sure the pool holds at least ensureItemsAvailable parked items: loads the template first when
// the pool has none (then the pool's row is set up: parked at (-60, 0, -10 - 10 x id), each item 2
// units above the previous one), then adds one item per step. The pool must outlive the job (pools and
// the queues that fill them belong to the same owner).
class PopulateObjectPool : public JobQueue::JobBase {
public:
    PopulateObjectPool(std::string templatePath, std::shared_ptr<AsyncLoad> loadTemplate,
                       Brisko::Base::ObjectPool* pool, engine::Transform* defaultParent, int16_t ensureItemsAvailable,
                       int32_t id, uint8_t resourcesIndex)
        : templatePath(std::move(templatePath)),
          loadTemplate(std::move(loadTemplate)),
          pool(pool),
          defaultParent(defaultParent),
          ensureItemsAvailable(ensureItemsAvailable),
          id(id),
          resourcesIndex(resourcesIndex) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::string templatePath;
    std::shared_ptr<AsyncLoad> loadTemplate;
    Brisko::Base::ObjectPool* pool = nullptr;
    engine::Ptr<engine::Transform> defaultParent;
    int16_t ensureItemsAvailable = 0;
    int32_t id = 0;
    uint8_t resourcesIndex = 0;
    int16_t countToAdd = 0;
    engine::Ptr<engine::Transform> effectTemplate;
};

}  // namespace ResLoadJobs
