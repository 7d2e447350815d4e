#pragma once
// Base of every engine object: an instance id (unique in the process, never reused; the first object
// gets 1) and a name.
//
// Destroy(obj, delay) takes effect at the end of the frame in which the delay (scaled time) has run out;
// until then the object lives on normally. DestroyImmediate(obj) takes effect at once (its storage is
// reclaimed at the end of the frame, so code still running on it stays safe). Both accept game objects
// and components (a component goes alone; a game object goes with its children and components). A
// transform cannot be destroyed on its own: that is refused with an error. Any other kind of object is
// only marked destroyed (Ptr tests false, OnObjectDestroyed runs); its owner keeps its storage.
// DontDestroyOnLoad moves a root game object (or the object of a component) into the persistent scene;
// given a child object it logs a warning and does nothing.
//
// Objects are made, changed and destroyed on the main thread only (a loader that parses on a worker
// makes the objects when the main thread takes its result).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
class World;
}
template <class T>
class Ptr;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int32_t GetInstanceID() const { return instanceId_; }

    virtual const std::string& name() const { return name_; }
    virtual void name(std::string_view newName) { name_ = newName; }

    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);
    template <class T>
    static void Destroy(const Ptr<T>& obj, float delaySeconds = 0.0f);
    template <class T>
    static void DestroyImmediate(const Ptr<T>& obj);

    // False once the object was destroyed (at the end of the frame after Destroy, at once after
    // DestroyImmediate). A destroyed object should only be reached through Ptr, which checks this.
    bool isAlive() const;

protected:
    Object();
    explicit Object(std::string_view name);
    // Destroy / DestroyImmediate reached an object that is neither a game object nor a component.
    virtual void OnObjectDestroyed() {}

private:
    friend class detail::World;
    template <class T>
    friend class Ptr;

    int32_t instanceId_ = 0;
    uint32_t slot_ = 0;
    std::string name_;
};

}  // namespace engine
