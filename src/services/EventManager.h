#pragma once
// The client event bus of the publisher edition: listeners register per event type; a dispatch calls the
// handler of every listener registered for that type at once, on the calling thread, in the order they
// registered. A listener that unregisters during a dispatch is not called afterwards; one that registers
// during a dispatch is first called by the next. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialize/EnumNames.h"

enum class ClientEventType : int32_t {
    None = 0,
    // The language list chose a language; parameter: the 0-based language index as text.
    ChangeLanguage = 12,
    // A listener of the publisher edition asks the SDK for an interstitial one frame later.
    ShowInters = 13,
    OpenAgeTipPanel = 14,
    // The in-run speed-up banner raises the runner's lane speed-up; a reset takes it back.
    UpSpeed = 15,
    ResetSpeed = 16,
};

inline engine::EnumTable<ClientEventType> EnumNames(ClientEventType) {
    static constexpr engine::EnumEntry<ClientEventType> kNames[] = {
        {"None", ClientEventType::None},
        {"ChangeLanguage", ClientEventType::ChangeLanguage},
        {"ShowInters", ClientEventType::ShowInters},
        {"OpenAgeTipPanel", ClientEventType::OpenAgeTipPanel},
        {"UpSpeed", ClientEventType::UpSpeed},
        {"ResetSpeed", ClientEventType::ResetSpeed},
    };
    return kNames;
}

class IClientEventListener {
public:
    virtual ~IClientEventListener() = default;
    virtual void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) = 0;
};

class EventManager {
public:
    // The bus, created on first use.
    static EventManager& Instance();

    // Adds the listener for that type (a listener already registered for it is not added twice).
    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void DispatchClientEvent(ClientEventType type, const std::vector<std::string>& parameters = {});

    // The listeners registered for that type.
    int32_t ListenerCount(ClientEventType type) const;

private:
    struct Entry {
        ClientEventType type;
        IClientEventListener* listener;
    };
    std::vector<Entry> listeners_;
};
