#pragma once
// Components that screen templates carry to show ads without code in the screens (ShowAD, showBanner,
// BottomArea), and the publisher's sample components (they act only where a scene places them; no
// shipped scene does). The screens they look at are reached through SdkScreenHooks, set by the
// composition root. Main thread only.
#include <functional>

#include "engine/object/Behaviour.h"
#include "services/EventManager.h"

// What the components here ask of the screens.
struct SdkScreenHooks {
    // Whether the free-run leaderboard panel is active.
    static inline std::function<bool()> freeRunLeaderboardActive;
    // Continues the run when the continue screen is open.
    static inline std::function<void()> continueRunIfOpen;
    // Closes the popup panel, as its close button would, when it is open.
    static inline std::function<void()> closePopupIfOpen;
};

// An interstitial one frame after its object becomes active (none when it is switched off before).
class ShowAD : public engine::Behaviour {
public:
    void OnEnable() override;
};

// A banner when its object becomes active.
class showBanner : public engine::Behaviour {
public:
    void OnEnable() override;
};

// A banner when its object is switched off while the free-run leaderboard is active.
class BottomArea : public engine::Behaviour {
public:
    void OnDisable() override;
};

// ---- the publisher's samples ----

// Forwards its buttons to the facade; kept across scene loads.
class ExampleAd : public engine::Behaviour, public IClientEventListener {
public:
    void Awake() override;
    void ShowSplash();
    void HideBanner();
    void Showinter();
    void ShowReward();
    void ShowBanner() {}
    // Answers ShowInters with an interstitial a frame later (it never registers on the bus).
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) override;
};

// Its button asks for the exit dialog.
class ExampleQuit : public engine::Behaviour {
public:
    void Quit();
};

class ExampleGift : public engine::Behaviour {};
class ExamplePay : public engine::Behaviour {};

// Closes the popup when it starts and the popup is open.
class JARTest : public engine::Behaviour {
public:
    void Start() override;
};

// Its button loads the scene "main".
class Back : public engine::Behaviour {
public:
    void Click();
};

// Its three buttons load the sample scenes.
class sceneManager : public engine::Behaviour {
public:
    void LoadGift();
    void LoadPay();
    void LoadAD();
};
