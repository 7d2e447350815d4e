#include "services/EventManager.h"

#include <algorithm>

EventManager& EventManager::Instance() {
    static EventManager bus;
    return bus;
}

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    if (listener == nullptr) return;
    const auto same = [&](const Entry& e) { return e.type == type && e.listener == listener; };
    if (std::none_of(listeners_.begin(), listeners_.end(), same)) listeners_.push_back({type, listener});
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.type == type && e.listener == listener; });
}

void EventManager::DispatchClientEvent(ClientEventType type, const std::vector<std::string>& parameters) {
    std::vector<IClientEventListener*> called;
    for (const Entry& e : listeners_) {
        if (e.type == type) called.push_back(e.listener);
    }
    for (IClientEventListener* listener : called) {
        // Still registered: an earlier handler may have removed (and destroyed) it.
        const auto registered = [&](const Entry& e) { return e.type == type && e.listener == listener; };
        if (std::any_of(listeners_.begin(), listeners_.end(), registered)) listener->OnClientEventHandler(type, parameters);
    }
}

int32_t EventManager::ListenerCount(ClientEventType type) const {
    return static_cast<int32_t>(std::count_if(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.type == type; }));
}
