#pragma once
// SharedArray<T>: one array of a mesh (a vertex channel, a submesh's indices) whose storage can be handed
// out as a read-only reference, so that a reader (the mesh combiner's worker) keeps the data as it was
// without a copy, even when the mesh is changed or destroyed meanwhile.
//
// Copy on write: a change made while the storage is shared with a reader goes into new storage (the
// reader keeps the old); a change made while the array is its sole owner goes into the storage it has,
// as a plain std::vector would, so a steady frame that rewrites a mesh allocates nothing. Empty arrays
// hold no storage. Copies of a SharedArray share the storage until one of them is changed.
//
// Thread rules: the owner (the mesh) is used on the main thread only, and so are the copies of a
// reference; a reader on another thread only reads through its reference, and its reference is dropped
// on the main thread (or after the main thread has joined it).
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class SharedArray {
public:
    using Array = std::vector<T>;

    SharedArray() = default;
    SharedArray(const Array& v) : p_(v.empty() ? nullptr : std::make_shared<Array>(v)) {}  // NOLINT: implicit
    SharedArray(Array&& v) : p_(v.capacity() == 0 ? nullptr : std::make_shared<Array>(std::move(v))) {}  // NOLINT

    SharedArray& operator=(const Array& v) {
        if (Sole()) {
            *p_ = v;
        } else {
            p_ = v.empty() ? nullptr : std::make_shared<Array>(v);
        }
        return *this;
    }
    SharedArray& operator=(Array&& v) {
        if (Sole()) {
            *p_ = std::move(v);
        } else {
            p_ = v.capacity() == 0 ? nullptr : std::make_shared<Array>(std::move(v));
        }
        return *this;
    }

    const Array& get() const { return p_ ? *p_ : EmptyArray(); }
    operator const Array&() const { return get(); }  // NOLINT: reads as the array it holds

    // The array to change in place: its own storage first when it is shared (a copy) or has none.
    Array& edit() {
        if (!p_) {
            p_ = std::make_shared<Array>();
        } else if (!Sole()) {
            p_ = std::make_shared<Array>(*p_);
        }
        return *p_;
    }

    // Emptied; sole storage is kept for the next values, shared storage is left to its readers.
    void clear() {
        if (Sole()) {
            p_->clear();
        } else {
            p_.reset();
        }
    }

    // A read-only reference to the current values (null when empty): they stay as they are for its holder.
    std::shared_ptr<const Array> share() const {
        if (!p_ || p_->empty()) return nullptr;
        return p_;
    }

    size_t size() const { return p_ ? p_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const { return (*p_)[i]; }
    const T* data() const { return p_ ? p_->data() : nullptr; }
    typename Array::const_iterator begin() const { return get().begin(); }
    typename Array::const_iterator end() const { return get().end(); }

private:
    static const Array& EmptyArray() {
        static const Array empty;
        return empty;
    }
    // True when nothing else refers to the storage. A reader's reference dropped on another thread
    // counts down with release order; the fence pairs with it before the storage is written again.
    bool Sole() const {
        if (!p_ || p_.use_count() != 1) return false;
        std::atomic_thread_fence(std::memory_order_acquire);
        return true;
    }

    std::shared_ptr<Array> p_;
};

}  // namespace engine
