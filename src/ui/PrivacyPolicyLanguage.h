#pragma once
// The privacy-policy title in the current language: the language chosen at boot when it starts, and the
// language the language list chose on every ChangeLanguage client event. Main thread only.
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/ui/Text.h"
#include "services/EventManager.h"

class PrivacyPolicyLanguage : public engine::Behaviour, public IClientEventListener {
public:
    // The text component, looked up when it starts.
    engine::Ptr<engine::Text> m_txt;

    // The title for a 0-based language index given as text ("0" English … "12" Traditional Chinese);
    // the empty text for anything else.
    static std::string Title(const std::string& index);

    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(const std::string& index);
};
