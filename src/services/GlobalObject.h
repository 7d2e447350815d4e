#pragma once
// Process-wide objects created lazily on first use (GlobalObject<T>::Instance), kept by the manager, and
// released together only when the manager is asked to (nothing in the game asks). Main thread only.
#include <vector>

namespace engine {
class GameObject;
}

class IGlobalObject {
public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};

class GlobalObjectManager {
public:
    GlobalObjectManager() = delete;
    // Keeps the global object until Release.
    static void Retain(IGlobalObject* object);
    // Keeps the scene object across scene loads until Release.
    static void Retain(engine::GameObject* object);
    // Releases every kept global object and destroys every kept scene object, in the order kept, empties
    // both lists and unloads the assets no longer referenced.
    static void Release();
    // Only the unloading.
    static void ResourcesCleanUp();
    static const std::vector<IGlobalObject*>& GlobalObjects();

private:
    static std::vector<IGlobalObject*>& globals();
    static std::vector<engine::GameObject*>& gameObjects();
};

template <class T>
class GlobalObject : public IGlobalObject {
public:
    // The object, created with its default constructor, initialised and kept on first use.
    static T* Instance() {
        if (_instance == nullptr) {
            _instance = new T();
            _instance->Init();
            GlobalObjectManager::Retain(static_cast<IGlobalObject*>(_instance));
        }
        return _instance;
    }

    virtual void Init() {}
    void Active() override {}
    // Forgets the instance (the next Instance makes a new one).
    void Release() override { _instance = nullptr; }

protected:
    static inline T* _instance = nullptr;
};
