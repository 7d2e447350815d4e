#pragma once
// The client event bus of the publisher SDK: listeners register for one client event type and are called
// when that event is raised.
#include <algorithm>
#include <any>
#include <cstdint>
#include <vector>

// The client events the game listens to.
// TODO(stub): the other client event types come with the SDK facade.
enum class ClientEventType : int32_t { None = 0, UpSpeed = 15, ResetSpeed = 16 };

// The listener contract of the bus.
class IClientEventListener {
public:
    virtual void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) = 0;

protected:
    ~IClientEventListener() = default;
};

// TODO(stub): raising events from the SDK's callbacks comes with the SDK facade; the listener lists are
// here.
class EventManager {
public:
    // The bus, made on first use.
    static EventManager& instance() {
        static EventManager manager;
        return manager;
    }

    // Adds the listener for the type (once).
    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
        if (listener == nullptr || IsRegistered(type, listener)) return;
        listeners_.push_back({type, listener});
    }
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
        std::erase_if(listeners_, [&](const Entry& e) { return e.type == type && e.listener == listener; });
    }
    bool IsRegistered(ClientEventType type, const IClientEventListener* listener) const {
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [&](const Entry& e) { return e.type == type && e.listener == listener; });
    }
    // Calls every listener of the type, in registration order.
    void RaiseClientEvent(ClientEventType type, const std::vector<std::any>& param) {
        const std::vector<Entry> listeners = listeners_;
        for (const Entry& e : listeners) {
            if (e.type == type && IsRegistered(type, e.listener)) e.listener->OnClientEventHandler(type, param);
        }
    }

private:
    struct Entry {
        ClientEventType type;
        IClientEventListener* listener;
    };
    std::vector<Entry> listeners_;
};
