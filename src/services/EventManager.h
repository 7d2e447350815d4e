#pragma once
// The client event bus: listeners register per event type; a dispatch calls, at once and on the calling
// thread, every listener registered for that type, from the last registered to the first, reading the
// list afresh at each step (a listener may unregister itself during its call; one registered during a
// dispatch is first called by the next). A listener leaves every list when it is destroyed, so the bus
// never calls a destroyed object. The bus is a process-wide global object, created on first use and
// never released by the game. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/serialize/EnumNames.h"
#include "services/GlobalObject.h"

enum class ClientEventType : int32_t {
    HiddenIcon = 0,
    OpenIcon = 1,
    OpenSettingPanel = 2,
    OpenRewardVideo = 3,
    OpenInters = 4,
    OpenBigNative = 5,
    OpenBanner = 6,
    HiddenBanner = 7,
    SelectNoVideo = 8,
    SelectVideo = 9,
    HidenBigNative = 10,
    ShowPagePanel = 11,
    // The language list chose a language; parameter: the chosen language.
    ChangeLanguage = 12,
    // Raised when the pause menu opens; no listener in this game.
    ShowInters = 13,
    OpenAgeTipPanel = 14,
    // The in-run speed-up banner raises the runner's lane speed-up; a reset takes it back.
    UpSpeed = 15,
    ResetSpeed = 16,
};

inline engine::EnumTable<ClientEventType> EnumNames(ClientEventType) {
    static constexpr engine::EnumEntry<ClientEventType> kNames[] = {
        {"HiddenIcon", ClientEventType::HiddenIcon},
        {"OpenIcon", ClientEventType::OpenIcon},
        {"OpenSettingPanel", ClientEventType::OpenSettingPanel},
        {"OpenRewardVideo", ClientEventType::OpenRewardVideo},
        {"OpenInters", ClientEventType::OpenInters},
        {"OpenBigNative", ClientEventType::OpenBigNative},
        {"OpenBanner", ClientEventType::OpenBanner},
        {"HiddenBanner", ClientEventType::HiddenBanner},
        {"SelectNoVideo", ClientEventType::SelectNoVideo},
        {"SelectVideo", ClientEventType::SelectVideo},
        {"HidenBigNative", ClientEventType::HidenBigNative},
        {"ShowPagePanel", ClientEventType::ShowPagePanel},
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
    // Leaves every list of the bus it is in.
    virtual ~IClientEventListener();
    virtual void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) = 0;
};

class EventManager : public GlobalObject<EventManager> {
public:
    // The bus, created on first use.
    static EventManager& Instance() { return *GlobalObject<EventManager>::Instance(); }
    // The bus when it exists (null before the first use).
    static EventManager* Existing() { return _instance; }

    // Appends the listener to the type's list; a listener already in it is logged and not added again.
    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    // Removes the first occurrence of the listener from the type's list (an emptied list stays).
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    // Calls the type's listeners, the last registered first.
    void DispatchClientEvent(ClientEventType type, const std::vector<std::string>& parameters = {});
    // Removes the listener from every list.
    void UnRegisterEverywhere(IClientEventListener* listener);

    // The listeners registered for that type.
    int32_t ListenerCount(ClientEventType type) const;

private:
    std::map<ClientEventType, std::vector<IClientEventListener*>> _clientEventListener;
};
