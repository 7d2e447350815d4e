/*
 * Carries out the load jobs step by step as a queue calls their Update. A job whose load is still
 * running changes nothing and answers AsyncLoad; once the load is done, most of the work happens
 * in a single call that ends with Done. Filling a pool is the exception: it moves through states
 * and adds one item per call. Targets are looked up again after the wait, because a parent, image
 * or material can disappear in the meantime. A job without a load object does not wait and goes on
 * as if nothing was found, unless it was given its template directly.
 */
#include "assets/ResLoadJobs.h"

#include "assets/AssetPaths.h"
#include "assets/ResLoadBase.h"
#include "core/Log.h"
#include "core/StringExtensions.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"

namespace ResLoadJobs {

namespace {

using UPDATE_STATUS = JobQueue::UPDATE_STATUS;

// An object that was not given, or is gone by now, is skipped.
void Activate(const engine::Ptr<engine::GameObject>& object) {
    if (engine::GameObject* go = object.get()) go->SetActive(true);
}

}  // namespace

// ---- PrefabLoad ----

UPDATE_STATUS PrefabLoad::Update(JobQueue* /*queue*/) {
    if (asyncLoad && !asyncLoad->isDone()) return UPDATE_STATUS::AsyncLoad;
    engine::Transform* prefab = asyncLoad ? asyncLoad->transform() : nullptr;
    if (prefab == nullptr) {
        Log::WriteError("Prefab not found");
        return UPDATE_STATUS::Done;
    }
    engine::Transform* parent = parentObject.get();
    // Tells a parent that disappeared during the wait from one that was never asked for. Without
    // the flag, the copy would end up at the top of the scene instead of being dropped.
    if (parentWasGiven && parent == nullptr) return UPDATE_STATUS::Done;
    engine::GameObject* copy = engine::Instantiate(prefab->gameObject());
    if (copy == nullptr) return UPDATE_STATUS::Done;
    engine::Transform* t = copy->transform();
    t->localScale(localScale);
    // Passing false keeps the local values, so the scale set just before stays the local scale
    // under the parent.
    if (parent != nullptr) t->SetParent(parent, false);
    // The setter comes last so that it receives an instance already scaled and attached.
    if (targetParamaterSetter) targetParamaterSetter(t);
    return UPDATE_STATUS::Done;
}

// ---- InstantiatePrefab ----

std::shared_ptr<InstantiatePrefab> InstantiatePrefab::LoadAndInstantiate(std::shared_ptr<AsyncLoad> load,
                                                                         engine::Transform* parent,
                                                                         const engine::Vector3& position,
                                                                         const engine::Quaternion& rotation,
                                                                         const engine::Vector3& scale,
                                                                         bool usePrefabScale, bool localPosition) {
    // The template is left null here; Update fills it from the load once that is done.
    auto job = Instantiate(nullptr, parent, position, rotation, scale, usePrefabScale, localPosition);
    job->asyncLoad = std::move(load);
    return job;
}

std::shared_ptr<InstantiatePrefab> InstantiatePrefab::Instantiate(engine::Transform* prefab, engine::Transform* parent,
                                                                  const engine::Vector3& position,
                                                                  const engine::Quaternion& rotation,
                                                                  const engine::Vector3& scale, bool usePrefabScale,
                                                                  bool localPosition) {
    // The job is only prepared, not queued, and onDone is left empty. A caller who wants the
    // callback sets it on the returned job before the queue runs it.
    auto job = std::make_shared<InstantiatePrefab>();
    job->prefab = prefab;
    job->parent = parent;
    job->position = position;
    job->rotation = rotation;
    job->scale = scale;
    job->usePrefabScale = usePrefabScale;
    job->localPosition = localPosition;
    return job;
}

UPDATE_STATUS InstantiatePrefab::Update(JobQueue* /*queue*/) {
    if (asyncLoad) {
        if (!asyncLoad->isDone()) return UPDATE_STATUS::AsyncLoad;
        // Replaces whatever template the job had. If the load found nothing this is null, and the
        // error branch below is taken.
        prefab = asyncLoad->transform();
    }
    if (engine::Transform* source = prefab.get()) {
        // Overwrites the job's own scale, so onDone sees the value really used. In the
        // world-position branch this local scale of the template is then treated as a world-space
        // scale.
        if (usePrefabScale) scale = source->localScale();
        // Unlike PrefabLoad, this job does not stop when a given parent is gone; the instance is
        // then made without one.
        engine::Transform* under = parent.get();
        engine::GameObject* copy = nullptr;
        if (localPosition) {
            copy = engine::Instantiate(source->gameObject(), under, false);
            if (copy != nullptr) {
                engine::Transform* t = copy->transform();
                t->SetLocalPositionAndRotation(position, rotation);
                t->localScale(scale);
            }
        } else {
            copy = engine::Instantiate(source->gameObject(), position, rotation, under);
            // The parent's scale multiplies the local scale, so it has to be taken out first.
            // Under an unrotated parent of scale 2, a wanted scale of 1 becomes a local scale of
            // 0.5, which shows as 1 in the world.
            if (copy != nullptr) copy->transform()->localScale(under != nullptr ? under->InverseTransformVector(scale) : scale);
        }
        // Set before onDone runs, since the callback finds the result through the job.
        instance = copy != nullptr ? copy->transform() : nullptr;
    } else if (!ResLoadBase::ExpectResourceLoadFail()) {
        // A template that was given directly has no path to report.
        if (asyncLoad)
            Log::WriteError("no prefab to instantiate " + stringExtensions::ToStringQuoted(asyncLoad->path));
        else
            Log::WriteError("no prefab to instantiate ");
    }
    // Also runs when nothing was made, so a handler has to check instance for null before using
    // it.
    if (onDone) onDone(*this);
    return UPDATE_STATUS::Done;
}

// ---- SpriteLoad ----

SpriteLoad::SpriteLoad(std::shared_ptr<AsyncLoad> load, engine::Image* image, engine::SpriteRenderer* spriteRenderer,
                       engine::GameObject* enableObject)
    : asyncLoad(std::move(load)), image(image), spriteRenderer(spriteRenderer), enableObject(enableObject) {}

// An asset that is not a sprite counts as missing, because the cast gives null. The job logs
// nothing in that case: both targets receive the null sprite, which removes the one shown before.
UPDATE_STATUS SpriteLoad::Update(JobQueue* /*queue*/) {
    if (asyncLoad && !asyncLoad->isDone()) return UPDATE_STATUS::AsyncLoad;
    auto* sprite = asyncLoad ? dynamic_cast<engine::Sprite*>(asyncLoad->asset.get()) : nullptr;
    if (engine::Image* target = image.get()) target->sprite(sprite);
    if (engine::SpriteRenderer* target = spriteRenderer.get()) target->sprite(sprite);
    // Activation follows the assignment, so the object does not appear with its old sprite. It
    // happens after a failed load too.
    Activate(enableObject);
    return UPDATE_STATUS::Done;
}

// ---- LoadAndSetTexture ----

LoadAndSetTexture::LoadAndSetTexture(std::shared_ptr<AsyncLoad> load, engine::Material* targetMaterial,
                                     int32_t textureNameId, engine::GameObject* enableObject)
    : asyncLoad(std::move(load)), targetMaterial(targetMaterial), textureNameId(textureNameId), enableObject(enableObject) {}

// A missing texture, or an asset of another type, does not end the job early. The property is set
// to null and enableObject is still activated, so the object is not left hidden by a failed load.
UPDATE_STATUS LoadAndSetTexture::Update(JobQueue* /*queue*/) {
    if (asyncLoad && !asyncLoad->isDone()) return UPDATE_STATUS::AsyncLoad;
    auto* texture = asyncLoad ? dynamic_cast<engine::Texture*>(asyncLoad->asset.get()) : nullptr;
    if (texture == nullptr && !ResLoadBase::ExpectResourceLoadFail())
        Log::WriteError("Texture not found " + (asyncLoad ? asyncLoad->path : std::string()));
    if (engine::Material* material = targetMaterial.get()) material->SetTexture(textureNameId, texture);
    Activate(enableObject);
    return UPDATE_STATUS::Done;
}

// ---- PopulateObjectPool ----

UPDATE_STATUS PopulateObjectPool::Update(JobQueue* queue) {
    if (pool == nullptr) return UPDATE_STATUS::Done;
    // State 0 decides what is needed, state 1 waits for the template, and any other value adds
    // items. Both 2 and 254 therefore lead to the default branch: 2 after a load, 254 when the
    // pool already had its template.
    switch (State) {
        case 0:
            if (pool->PrefabSet) {
                if (pool->CountAvailable() >= ensureItemsAvailable) return UPDATE_STATUS::Done;
                // Only the shortfall is added: a pool with 3 available items and a demand of 8
                // gets 5.
                countToAdd = static_cast<int16_t>(ensureItemsAvailable - pool->CountAvailable());
                State = 254;
                // The nested call goes no deeper than one level, because state 254 leads straight
                // to the default branch. It adds the first item within this same call.
                return Update(queue);
            }
            countToAdd = ensureItemsAvailable;
            // A load that was handed in supplies the path for the error message; otherwise the
            // load is started here from the path.
            if (loadTemplate) {
                templatePath = loadTemplate->path;
            } else {
                loadTemplate = ResLoadBase::LoadBundleAssetAsync(templatePath, AssetPaths::kPrefabExtension,
                                                                 resourcesIndex, 1);
            }
            State = 1;
            return UPDATE_STATUS::CallAgain;
        case 1: {
            if (loadTemplate && !loadTemplate->isDone()) return UPDATE_STATUS::AsyncLoad;
            effectTemplate = loadTemplate ? loadTemplate->transform() : nullptr;
            if (!effectTemplate) {
                Log::WriteError("Prefab not found " + templatePath);
                return UPDATE_STATUS::Done;
            }
            State = 2;
            pool->SetPrefab(effectTemplate.get());
            pool->DefaultParent = defaultParent;
            // Each id gets its own row along z, so parked items of different pools do not overlap:
            // id 0 parks at -10 and id 3 at -40.
            pool->DefaultPosition = engine::Vector3(-60.0f, 0.0f, -10.0f - 10.0f * static_cast<float>(id));
            pool->DefaultPositionOffsetPerItem = engine::Vector3(0.0f, 2.0f, 0.0f);
            // A demand of zero has to end here, because the default branch adds an item before it
            // compares the count.
            return Index < countToAdd ? UPDATE_STATUS::CallAgain : UPDATE_STATUS::Done;
        }
        default:
            // One item per call spreads the cost of creating them. Counting from Index 0, a
            // countToAdd of 5 answers CallAgain four times and Done on the fifth call.
            pool->AddItemToPool(true);
            ++Index;
            if (Index < countToAdd) return UPDATE_STATUS::CallAgain;
            State = 255;
            return UPDATE_STATUS::Done;
    }
}

}  // namespace ResLoadJobs
