#pragma once
// A small listener list: handlers are added and removed by the id that Add returns. Invoke calls them in
// the order they were added, without allocating. A handler may add or remove handlers while it runs: one
// added during an Invoke is first called by the next Invoke, one removed is not called any more.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = int32_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id > 0, or 0 when the handler is empty (nothing is added).
    ListenerId Add(Handler handler) {
        if (!handler) return 0;
        ListenerId id = ++lastId_;
        entries_.push_back({id, false, std::make_unique<Handler>(std::move(handler))});
        return id;
    }

    // True when a handler with that id was registered (and is now gone).
    bool Remove(ListenerId id) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.id != id || e.removed) continue;
            if (invoking_ > 0) {
                e.removed = true;  // the handler may be running: it is freed after the Invoke
                holes_ = true;
            } else {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        return false;
    }

    void Clear() {
        if (invoking_ > 0) {
            for (auto& e : entries_) e.removed = true;
            holes_ = true;
        } else {
            entries_.clear();
        }
    }

    bool Contains(ListenerId id) const {
        for (const auto& e : entries_)
            if (e.id == id && !e.removed) return true;
        return false;
    }

    size_t size() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (!e.removed) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }

    void Invoke(Args... args) {
        ++invoking_;
        size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].removed) {
                Handler* h = entries_[i].handler.get();  // stable even if the list grows meanwhile
                (*h)(args...);
            }
        }
        if (--invoking_ == 0 && holes_) {
            std::erase_if(entries_, [](const Entry& e) { return e.removed; });
            holes_ = false;
        }
    }

private:
    struct Entry {
        ListenerId id;
        bool removed;
        std::unique_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int invoking_ = 0;
    bool holes_ = false;
};

}  // namespace engine
