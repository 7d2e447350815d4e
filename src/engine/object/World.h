#pragma once
// Engine-internal: the state behind objects, components and scenes (the slot table of Ptr, the scenes,
// the per-frame lists, the destroy queue) and the lifecycle rules that move components through Awake,
// OnEnable, Start, Update, LateUpdate, OnDisable and OnDestroy. Game code does not include this.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/scene/Scene.h"

namespace engine::detail {

// Components of one per-frame hook, sorted by (execution order, instance id). Added components wait in
// a side list that is merged in when the next run begins; removed ones are only nulled (and swept out
// once per run). Running therefore costs no allocation and tolerates any change made by the components
// it calls, and adding or removing thousands of components between two frames stays cheap.
class UpdateList {
public:
    void Add(Component* c);
    void Remove(Component* c);
    template <class F>
    void Run(F&& call) {
        Prepare();
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (Component* c = entries_[i].component) call(c);
        }
    }
    size_t size() const { return entries_.size() + pending_.size(); }
    void Clear();

private:
    struct Entry {
        int32_t order;
        int32_t id;
        Component* component;
    };
    void Prepare();
    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    bool holes_ = false;
};

class World {
public:
    static World& Get();

    // Objects and handles.
    void Register(Object* obj);
    void Release(Object* obj);
    int32_t liveObjectCount() const { return liveObjects_; }

    // Scenes.
    std::vector<std::unique_ptr<Scene>> scenes;  // [0] is the persistent scene
    Scene* activeScene = nullptr;
    int32_t nextSceneHandle = 1;
    Scene* persistentScene() const { return scenes.front().get(); }
    Scene* MakeScene(std::string_view name, bool persistent);
    // Unloaded scenes are kept (empty) so that a Scene* held anywhere never dangles.
    void RetireScene(std::unique_ptr<Scene> scene) { retiredScenes_.push_back(std::move(scene)); }

    // Lifecycle.
    void Refresh(Component* c);
    void UpdateActivation(GameObject* go);
    void ScheduleDestroy(Object* obj, float delaySeconds);
    void DestroyNow(Object* obj);
    void RetireReplacedTransform(Transform* old);

    // Frame passes.
    void RunStartPass();
    void RunUpdatePass();
    void RunLateUpdatePass();
    void ProcessDestroyQueue();
    void FlushGraveyard();

    enum class Broadcast { Pause, Focus, Quit };
    void Send(Broadcast what, bool value);

    // Destroys every object of every scene at once (OnDisable, OnDestroy), empties every list and frees
    // all storage. The persistent scene stays (empty).
    void Clear();

    static void CallHook(Component* c, void (Component::*hook)());

private:
    World();
    void Enlist(Component* c);
    void Delist(Component* c);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void SetHierarchyFlags(GameObject* go, bool active, std::vector<GameObject*>& changed);
    void RefreshObject(GameObject* go);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);

    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    std::vector<ObjectSlot> slots_;
    std::vector<uint32_t> freeSlots_;
    int32_t nextInstanceId_ = 1;
    int32_t liveObjects_ = 0;

    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    UpdateList update_;
    UpdateList lateUpdate_;

    struct DestroyRequest {
        Ptr<Object> target;
        double due;
    };
    std::vector<DestroyRequest> destroyQueue_;

    std::vector<GameObject*> graveyardObjects_;
    std::vector<Component*> graveyardComponents_;

    // Stacks for hierarchy walks; nested walks use the space above the outer one's.
    std::vector<GameObject*> objectScratch_;
    std::vector<Component*> componentScratch_;
};

}  // namespace engine::detail
