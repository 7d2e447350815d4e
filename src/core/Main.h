#pragma once
// The game's main object: the framework's MainBase plus the game's run statistics, the session
// statistics, the run-bonus sets, the objects carried from the menu into the level, the menu-return
// instructions and the consent-screen routine. It also resets the curved world to flat every frame
// while no level is loaded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "core/ClientConfigIntValues.h"
#include "core/RunBonuses.h"
#include "engine/core/Event.h"
#include "engine/object/Transform.h"

namespace Brisko::Base {
enum class GUIPANEL : uint8_t;
}  // namespace Brisko::Base

class AgeGate;
class FlurryHandler;
class LocalNotificationsController;
class NotificationLog;
class SessionStatistics;

// Declared here for every floor; its boot steps and scene flow, which name the level and the screens,
// are defined in src/app (Main.cpp, MainSceneTransitions.cpp).
class Main : public Brisko::Base::MainBase {
public:
    static Main* instance() { return instance_; }

    engine::Ptr<::FlurryHandler> FlurryHandler;
    // 0: the level controller draws the seed of the next run.
    uint32_t LevelGenerationSeed = 0;
    // The same object as RuntimeStatisticsBaseValues, seen as the game's record.
    RuntimeStatistics* RuntimeStatisticsValues = nullptr;
    std::unique_ptr<SessionStatistics> sessionStatisticsValues;
    std::unique_ptr<NotificationLog> notificationLog;
    ClientConfigIntValues ccIntValues;
    Enums::GameMode StartingGameMode = Enums::GameMode::Default;
    float StartingLevelGenZPos = 0.0f;
    bool SideSwingStrictMode = false;
    // Missing until a set has been drawn.
    std::optional<CurrentRunBonuses> CurrentFreeRunBonusCharacters;
    std::optional<CurrentRunBonuses> CurrentMissionBonusCharacters;
    std::vector<engine::Ptr<engine::Transform>> LoadingScreenObjects;
    Brisko::Base::GAMESTATE OverrideGameStateOnMenuLoaded = Brisko::Base::GAMESTATE::MainMenu;
    std::string OverrideGameStateOnMenuLoadedArg;
    engine::Ptr<LocalNotificationsController> LocalNotificationController;
    // Seconds since start-up of the last low-memory clean-up, and the notifications received.
    float onLowMemoryTime = 0.0f;
    int32_t onLowMemoryCount = 0;
    engine::Ptr<AgeGate> ageGate;
    bool waitingAgeGate = false;
    bool waitingATTPopup = false;
    bool waitingPreATTPopup = false;

    Main();
    ~Main() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Sets the engine's time scale; while the slow-motion ramp runs, only with killSlomo (which ends the
    // ramp first).
    static void SetTimescale(float timeScale, bool killSlomo);
    static void OpenURL(std::string_view url, bool allowExternalBrowser);
    void CreateOrClearSessionStatistics();
    // The label of that character's run bonus when it is among the mode's current bonus characters.
    // TODO(stub): the labels of the drawn bonus sets; an empty text until they are built.
    std::string GetBonusText(Enums::MissionType missionType, Enums::Character character) const {
        (void)missionType;
        (void)character;
        return {};
    }

    // The consent screen: loads "Prefabs/GUI/AgeGate", shows it and waits until it is answered.
    engine::Routine InitLoad_ConsentScreen(int32_t viewType) override;
    void CloseConsentScreen();
    void NativePopupClosed(int32_t response);
    void ShowPreATTPopup(int32_t layout);
    void ShowATTPopup();

    // ---- scene changes (MainSceneTransitions.cpp) ----

    // Returns to the menu; overrideState (unless MainMenu) and arg say what opens when the menu is up.
    void loadMenu(std::string arg, Brisko::Base::GAMESTATE overrideState);
    using MainBase::loadMenu;
    void loadMenuMissionCompleted();
    // The site a run starts on: a race's site, else a random unlocked site that allows a basic run.
    Enums::Site GetRandomStartingSite(Enums::SiteFlags allowedSites);
    void MovePibBaseToLoadingScreenObjects();
    void DestroyCharacter();
    void DestroyLoadingScreenObjects();
    // Ends in the first frame in which the panel is open.
    engine::Routine _WaitPanelActive(Brisko::Base::GUIPANEL panel);

    engine::Routine LevelLoading_Start() override;
    engine::Routine LevelLoading_Done() override;
    void ClearRunValues() override;
    void RunValueClearer_Done() override;
    void DisableSceneObjects() override;
    engine::Routine MenuLoading_LoadingScreenActivated() override;
    engine::Routine MenuLoading_Done() override;

    // The platform's low-memory notification: at most one clean-up every 10 s.
    void OnLowMemory();

    // The back button's table over the game state and the open panels.
    // TODO(stub): the table itself; until it is built the back button does nothing.
    void HandleEscapeButton() override {}

    void OnIgnoreApplicationPauseStuck(Brisko::Base::IgnoreApplicationPauseReason pauseReason) override;
    std::unique_ptr<Brisko::Base::RuntimeStatisticsBase> CreateRuntimeStatistics() override;
    void SetCustomMetadata(std::string& loadings) override;
    void SendErrorMessageToServerImpl(int32_t problemId, std::string_view message, std::string_view stackTrace,
                                      const std::vector<std::string>& names,
                                      const std::vector<std::string>& values) override;

    template <class F>
    static void Fields(F& f) {
        MainBase::Fields(f);
        f("FlurryHandler", &Main::FlurryHandler)("SideSwingStrictMode", &Main::SideSwingStrictMode);
    }

private:
    static engine::Routine ConsentScreen(engine::Ptr<Main> self, int32_t viewType);
    static engine::Routine LevelLoading_StartRoutine(engine::Ptr<Main> self, bool loadLevelAfterAnims);

    static inline Main* instance_ = nullptr;
    engine::ListenerId lowMemoryListener_ = 0;
};
