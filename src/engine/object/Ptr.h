#pragma once
// Ptr<T>: the weak handle to keep an engine object across calls and frames. It holds the object's
// pointer, instance id and slot; it tests false (and get() returns nullptr) once the object has been
// destroyed: at the end of the frame after Object::Destroy, at once after Object::DestroyImmediate.
// Copying is free (no reference counts, no allocation). Two handles compare equal when they reach the
// same live object, or both reach none. Main thread only.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    int32_t instanceId = 0;  // 0: free
};
// The slot table: slot 0 never holds an object. Kept as a raw array so a handle check is two loads.
inline ObjectSlot* g_objectSlots = nullptr;
inline uint32_t g_objectSlotCount = 0;

inline bool SlotAlive(uint32_t slot, int32_t instanceId) {
    return instanceId != 0 && slot < g_objectSlotCount && g_objectSlots[slot].instanceId == instanceId;
}
}  // namespace detail

inline bool Object::isAlive() const { return detail::SlotAlive(slot_, instanceId_); }

template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ptr(T* object)          // NOLINT(google-explicit-constructor)
        : ptr_(object) {
        if (object) {
            const Object* o = object;
            id_ = o->instanceId_;
            slot_ = o->slot_;
        }
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ptr(const Ptr<U>& other)  // NOLINT(google-explicit-constructor)
        : ptr_(other.ptr_), id_(other.id_), slot_(other.slot_) {}

    T* get() const { return detail::SlotAlive(slot_, id_) ? ptr_ : nullptr; }
    explicit operator bool() const { return detail::SlotAlive(slot_, id_); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // The instance id it was made from (stays after the object is gone; 0 for an empty handle).
    int32_t instanceId() const { return id_; }
    void reset() { *this = Ptr(); }

    template <class U>
    bool operator==(const Ptr<U>& other) const {
        const Object* a = get();
        const Object* b = other.get();
        return a == b;
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class U>
    friend class Ptr;
    T* ptr_ = nullptr;
    int32_t id_ = 0;
    uint32_t slot_ = 0;
};

// Typed conversion that checks the dynamic type (empty when the object is gone or of another type).
template <class U, class T>
Ptr<U> PtrCast(const Ptr<T>& p) {
    return Ptr<U>(dynamic_cast<U*>(p.get()));
}

template <class T>
void Object::Destroy(const Ptr<T>& obj, float delaySeconds) {
    Destroy(static_cast<Object*>(obj.get()), delaySeconds);
}
template <class T>
void Object::DestroyImmediate(const Ptr<T>& obj) {
    DestroyImmediate(static_cast<Object*>(obj.get()));
}

}  // namespace engine

