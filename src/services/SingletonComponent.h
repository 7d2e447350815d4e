#pragma once
// A component with one instance: Instance() answers the existing one, else the first one found in the
// scenes, else (logging "<type> is nothing" as an error) a new object named after the type carrying a
// new one. A second component of the type removes itself when it wakes. T names itself in kTypeName.
#include <string>

#include "core/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"

template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* existing = instance_.get()) return existing;
        if (T* found = engine::FindObjectOfType<T>(true)) {
            instance_ = found;
            return found;
        }
        Log::WriteError(std::string(T::kTypeName) + " is nothing");
        T* made = engine::GameObject::Create(T::kTypeName)->template AddComponent<T>();
        instance_ = made;
        return made;
    }

    void Awake() override {
        if (T* existing = instance_.get(); existing != nullptr && existing != this) {
            engine::Object::Destroy(this);
            return;
        }
        instance_ = static_cast<T*>(this);
    }

protected:
    static inline engine::Ptr<T> instance_;
};
