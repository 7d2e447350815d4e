#include "services/EventManager.h"

#include <algorithm>
#include <sstream>

#include "core/Debuger.h"

IClientEventListener::~IClientEventListener() {
    if (EventManager* bus = EventManager::Existing()) bus->UnRegisterEverywhere(this);
}

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    if (listener == nullptr) return;
    std::vector<IClientEventListener*>& list = _clientEventListener[type];
    if (std::find(list.begin(), list.end(), listener) != list.end()) {
        std::ostringstream name;
        name << static_cast<const void*>(listener);
        Debuger::Log("The listener(" + name.str() + ") has been registered for Client Event(" + engine::EnumToString(type) + ").");
        return;
    }
    list.push_back(listener);
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    const auto found = _clientEventListener.find(type);
    if (found == _clientEventListener.end()) return;
    std::vector<IClientEventListener*>& list = found->second;
    if (const auto at = std::find(list.begin(), list.end(), listener); at != list.end()) list.erase(at);
}

void EventManager::UnRegisterEverywhere(IClientEventListener* listener) {
    for (auto& [type, list] : _clientEventListener) std::erase(list, listener);
}

void EventManager::DispatchClientEvent(ClientEventType type, const std::vector<std::string>& parameters) {
    const auto found = _clientEventListener.find(type);
    if (found == _clientEventListener.end()) return;
    // From the last to the first, the list read again after every call: a listener may leave it (or take
    // another off) during its call. The walk goes on below the place the called listener holds now, so
    // nobody is called twice and one taken off before its turn is not called.
    const std::vector<IClientEventListener*>& list = found->second;
    size_t next = list.size();
    while (next > 0) {
        if (list.empty()) return;
        const size_t i = std::min(next, list.size()) - 1;
        IClientEventListener* listener = list[i];
        listener->OnClientEventHandler(type, parameters);
        const auto at = std::find(list.begin(), list.end(), listener);
        next = at != list.end() ? static_cast<size_t>(at - list.begin()) : std::min(i, list.size());
    }
}

int32_t EventManager::ListenerCount(ClientEventType type) const {
    const auto found = _clientEventListener.find(type);
    return found != _clientEventListener.end() ? static_cast<int32_t>(found->second.size()) : 0;
}
