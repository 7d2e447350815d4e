/*
 * Fills the engine's registries for the game: text names are tied to component classes, methods, a
 * shader and asset types, and some component classes get a fixed place in the frame. That place
 * comes from a number and runs from the main object through touches, character hub, movement
 * controllers and level to the cameras. Hooks in RunnerSlots and SdkScreenHooks let other code
 * reach screens through function slots. Near its end the call sets the main thread's id, the
 * exception budget and the crash reporter. All this is state of the whole process, so it belongs
 * before scenes and bundles are loaded.
 */
#include "app/GameRegistration.h"

#include <thread>

#include "engine/anim/Messages.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "services/AdTriggers.h"
#include "services/FirstIn.h"
#include "services/GameSetting.h"
#include "services/QuoReceive.h"
#include "services/SDKManager.h"
#include "services/ToastMgr.h"

#include "assets/MeshCombinerPelo.h"
#include "assets/ObjectGlobalInfo.h"
#include "assets/ResLoad.h"
#include "assets/RuntimeTextureAtlaser.h"
#include "core/AudioHandler.h"
#include "core/AudioSystem.h"
#include "ui/ErrorBoxPointer.h"
#include "characters/BlendShapeDriver.h"
#include "characters/CharacterRenderer.h"
#include "characters/PowerUpIndicator.h"
#include "core/ProjectLayers.h"
#include "ghosts/GhostPlaybackController.h"
#include "runner/MainCharacterController.h"
#include "characters/ShadowController.h"
#include "characters/MenuCharController.h"
#include "characters/skills/SkillExecuter.h"
#include "app/Loading.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RenderTimeCollector.h"
#include "data/ConfigAssetTypes.h"
#include "data/DataHandler.h"
#include "data/IAPHandler.h"
#include "data/SaveValueLimitsAsset.h"
#include "data/TutorialSystem.h"
#include "data/Settings.h"
#include "engine/routine/Invoke.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "core/LightValueLerp.h"
#include "engine/render/ShaderAsset.h"
#include "level/Background.h"
#include "runner/ViewPoint.h"
#include "core/EffectPlayer.h"
#include "core/Countdown.h"
#include "level/Block.h"
#include "level/Collectable.h"
#include "level/CollectableCreator.h"
#include "level/LaneAsset.h"
#include "level/LaneObject.h"
#include "level/CurveController.h"
#include "level/LevelController.h"
#include "level/LevelToolkitTypes.h"
#include "net/protocol/PacketHandler.h"
#include "net/transport/NetworkClient.h"
#include "platform/CrashReporter.h"
#include "runner/AutopilotController.h"
#include "runner/BasicRunnerController.h"
#include "runner/cameras/CameraController.h"
#include "runner/cameras/CameraComponents.h"
#include "runner/CutSceneCameraController.h"
#include "runner/EnergyController.h"
#include "runner/MissionObject.h"
#include "runner/PathSliceBuilder.h"
#include "runner/SuperHeroController.h"
#include "runner/WallRunController.h"
#include "engine/routine/Invoke.h"
#include "level/Collectable.h"
#include "level/LaneObject.h"
#include "level/LevelTrigger.h"
#include "level/Prop.h"
#include "runner/cameras/TargetFollower.h"
#include "characters/MainMenuCamera.h"
#include "runner/ViewMatrixSetter.h"
#include "screens/meta/UICanvas_SpecialOffer.h"
#include "screens/meta/UiCanvas_AvailableChests.h"
#include "screens/meta/UiCanvas_CharacterSelect.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "screens/meta/UiCanvas_MissionRewards.h"
#include "screens/meta/UiCanvas_MultiplayerRewardScreen.h"
#include "screens/meta/UiCanvas_Leaderboards.h"
#include "screens/meta/UiCanvas_LoginCalendar.h"
#include "screens/meta/UiCanvas_TrophyRoad.h"
#include "ui/PopupAddon.h"
#include "ui/NotificationSystem.h"
#include "ui/SmallUIElements.h"
#include "core/TimerUpdater.h"
#include "screens/meta/UiCanvas_OfferView.h"
#include "screens/meta/UiCanvas_Shop.h"
#include "screens/meta/UiCanvas_SingleRunUnlock.h"
#include "screens/meta/UiCanvas_StuntUpgrade.h"
#include "screens/meta/UiCanvas_WheelOfFortune.h"
#include "screens/run/UICanvas_MenuTutorial.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "screens/meta/MissionUiPieces.h"
#include "screens/meta/RewardTemplate.h"
#include "screens/run/UiCanvas_DailyMissions.h"
#include "screens/run/UiCanvas_IntroComic.h"
#include "screens/run/UiCanvas_MissionArea.h"
#include "screens/run/UiCanvas_MissionCompleted.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "screens/run/UiCanvas_MissionTargetInfo.h"
#include "screens/run/UiCanvas_MissionTargetReched.h"
#include "runner/MissionStarPopupSlot.h"
#include "screens/run/UiCanvas_Missions.h"
#include "screens/run/LegalTextScreens.h"
#include "screens/run/UiCanvas_RateMe.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "screens/run/UiCanvas_Home.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "screens/run/UiCanvas_Settings.h"
#include "screens/run/UiCanvas_Tutorial.h"
#include "services/AgeGate.h"
#include "services/SdkListeners.h"
#include "ui/DummyEventSystem.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputActions.h"
#include "ui/DraggableInputObject.h"
#include "ui/InputEffects.h"
#include "ui/InputListener.h"
#include "ui/InputReceivers.h"
#include "ui/SliderValueHandler.h"
#include "ui/LanguageSelect.h"
#include "ui/LocalizationUIElement.h"
#include "ui/PrivacyPolicyLanguage.h"
#include "ui/UIBackground.h"
#include "ui/UIPanelAnimatorHelper.h"
#include "ui/UiCanvas_Popup.h"
#include "ui/InputHandler.h"
#include "ui/LocalNotificationsController.h"
#include "ui/UIController.h"

namespace {

// Lower runs first: the main object drives the shared machinery before anything else updates.
constexpr int32_t kMainExecutionOrder = -1000;
// A run's frame: the character hubs, then the movement controllers, then the level's frame step (it
// reads the distance the characters reported). Late in the frame the controllers' sweeps and moves come
// before the cameras and the view-matrix setter that follow them.
constexpr int32_t kHubExecutionOrder = 50;
// The three movement controllers share this value, so nothing here orders them among themselves.
// It has to stay above the hub's 50 and below the level's 100.
constexpr int32_t kControllerExecutionOrder = 60;
// Has to stay above both character values: with 55, for example, the level would step before the
// controllers at 60 have moved anything in this frame.
constexpr int32_t kLevelExecutionOrder = 100;
// The touch collector runs right after the main object, before the game's other components, so that the
// frame's touches (and its touch count) are there when they update.
constexpr int32_t kTouchCollectorExecutionOrder = -900;
// The base of a short ladder: the followers take 200, ViewPoint 201 and ViewMatrixSetter 202.
// There is no free number between them, so a step that must come in between needs the offsets
// widened first.
constexpr int32_t kCameraExecutionOrder = 200;

// The shaders the game's content names besides the engine's own.
void RegisterGameShaders() {
    // The level's backdrop stands beyond the fog and the bend: unlit, straight, without fog.
    engine::ShaderDesc background;
    // With either flag on, the backdrop would bend along with the lanes or sink into the fog that
    // lies in front of it.
    background.curvedWorld = false;
    background.fog = false;
    // Opaque white is the neutral factor for a tint: 1 times a texel of 0.4 is 0.4 again. The
    // texture entry has an empty default value.
    background.properties = {{"_Color", engine::ShaderPropertyType::Color, engine::Vector4(1.0f, 1.0f, 1.0f, 1.0f)},
                             {"_MainTex", engine::ShaderPropertyType::Texture, {}}};
    // The lookup goes by this exact text, slash included, so a change here has to be made in the
    // content that names the shader as well.
    engine::ShaderAsset::Register("Level/Background", background);
}

}  // namespace

// Call it on the thread that is to be the main thread, since it records the caller's thread id.
// The names are plain strings that the compiler can't compare with the content, so a missing or
// misspelt one shows only when something looks it up at run time. A new component needs a name
// line here, and an order line too if it must run before or after others.
void RegisterGameComponents() {
    using engine::ComponentRegistry;

    RegisterProjectLayers();
    RegisterGameShaders();
    // The number sorts the classes, not the sequence of these calls: InputHandler is set after
    // LevelController but updates long before it, at -900 against 100. A class without a line in
    // this block keeps the engine's default order.
    engine::SetExecutionOrder<Main>(kMainExecutionOrder);
    engine::SetExecutionOrder<MainCharacterController>(kHubExecutionOrder);
    engine::SetExecutionOrder<BasicRunnerController>(kControllerExecutionOrder);
    engine::SetExecutionOrder<WallRunController>(kControllerExecutionOrder);
    engine::SetExecutionOrder<SuperHeroController>(kControllerExecutionOrder);
    engine::SetExecutionOrder<LevelController>(kLevelExecutionOrder);
    engine::SetExecutionOrder<InputHandler>(kTouchCollectorExecutionOrder);
    // This class and the three followers below share 200, so their order among themselves is not
    // fixed here. If one of them comes to depend on another's result from the same frame, it needs
    // a value of its own.
    engine::SetExecutionOrder<CameraController>(kCameraExecutionOrder);
    engine::SetExecutionOrder<TargetFollower>(kCameraExecutionOrder);
    engine::SetExecutionOrder<SimpleTargetFollower>(kCameraExecutionOrder);
    engine::SetExecutionOrder<CenterOnTarget>(kCameraExecutionOrder);
    // Late: the followers, then the view point, then the view matrix (which ends with the loader's step).
    engine::SetExecutionOrder<ViewPoint>(kCameraExecutionOrder + 1);
    // The highest value set here, so the matrix is taken from where the cameras and the view point
    // ended up in this frame. At 199 it would still see their places from the frame before.
    engine::SetExecutionOrder<ViewMatrixSetter>(kCameraExecutionOrder + 2);
    // An invokable is called by its text, and this line is what ties the text to the method.
    // Renaming the method in C++ leaves the string as it was, so callers by name go on working as
    // long as the string stays. MovementController itself gets no component name in this function,
    // only these two invokables.
    engine::RegisterInvokable<MovementController>("SetDefaultMovementState", &MovementController::SetDefaultMovementState);
    engine::RegisterInvokable<MovementController>("EndRun", &MovementController::EndRun);

    // The string is the key, not the class. It is mostly the class's own name without its
    // namespace, but a few names further down stand for a class that is called differently in C++.
    // A class can therefore be renamed freely while its string is kept.
    ComponentRegistry::Register<Main>("Main");
    ComponentRegistry::Register<ErrorBoxPointer>("ErrorBoxPointer");
    // The member pointer comes from MainBase, so the name is filed under that class and not under
    // Main.
    engine::RegisterInvokable<Brisko::Base::MainBase>("ErrorMessageButtonClicked",
                                                      &Brisko::Base::MainBase::ErrorMessageButtonClicked);
    // A name and an execution order are separate things: ViewMatrixSetter has both, while
    // SkillExecuter on the next line has only a name. Leaving out the name does not undo the
    // order, and giving a name sets no order.
    ComponentRegistry::Register<ViewMatrixSetter>("ViewMatrixSetter");
    ComponentRegistry::Register<SkillExecuter>("SkillExecuter");
    ComponentRegistry::Register<Settings>("Settings");
    ComponentRegistry::Register<ResLoad>("ResLoad");
    ComponentRegistry::Register<RuntimeTextureAtlaser>("RuntimeTextureAtlaser");
    ComponentRegistry::Register<ObjectGlobalInfo>("ObjectGlobalInfo");
    ComponentRegistry::Register<MeshCombinerPelo>("MeshCombinerPelo");
    ComponentRegistry::Register<DataHandler>("DataHandler");
    ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
    ComponentRegistry::Register<RenderTimeCollector>("RenderTimeCollector");
    ComponentRegistry::Register<CurveController>("CurveController");
    ComponentRegistry::Register<LevelController>("LevelController");
    ComponentRegistry::Register<Block>("Block");
    ComponentRegistry::Register<LaneAsset>("LaneAsset");
    ComponentRegistry::Register<LaneObject>("LaneObject");
    ComponentRegistry::Register<Prop>("Prop");
    ComponentRegistry::Register<Ramp>("Ramp");
    ComponentRegistry::Register<TempObject>("TempObject");
    ComponentRegistry::Register<ShaderValuesSetter>("ShaderValuesSetter");
    ComponentRegistry::Register<Collectable>("Collectable");
    ComponentRegistry::Register<CollectableCreator>("CollectableCreator");
    ComponentRegistry::Register<Background>("Background");
    ComponentRegistry::Register<ViewPoint>("ViewPoint");
    ComponentRegistry::Register<EffectPlayer>("EffectPlayer");
    ComponentRegistry::Register<Countdown>("Countdown");
    // This class keeps its Base suffix in the string, unlike the Dummy classes further down,
    // because the shorter name belongs to LightValueLerp on the next line.
    ComponentRegistry::Register<LightValueLerpBase>("LightValueLerpBase");
    ComponentRegistry::Register<LightValueLerp>("LightValueLerp");
    ComponentRegistry::Register<InputHandler>("InputHandler");
    ComponentRegistry::Register<InputActions>("InputActions");
    ComponentRegistry::Register<GUIPanels>("GUIPanels");
    ComponentRegistry::Register<UIBackground>("UIBackground");
    ComponentRegistry::Register<UIPanelAnimatorHelper>("UIPanelAnimatorHelper");
    // A behaviour of an animator state and not a component, so it goes into
    // StateMachineBehaviour's own registry. A lookup among the components would not find it.
    engine::StateMachineBehaviour::Register<UiPanelAnimatorStateCallback>("UiPanelAnimatorStateCallback");
    ComponentRegistry::Register<HidePanel>("HidePanel");
    ComponentRegistry::Register<CanvasRaycastTarget>("CanvasRaycastTarget");
    ComponentRegistry::Register<GUIPanelActions>("GUIPanelActions");
    ComponentRegistry::Register<InputListener>("InputListener");
    ComponentRegistry::Register<DraggableInputObject>("DraggableInputObject");
    ComponentRegistry::Register<SliderValueHandler>("SliderValueHandler");
    // The line above lets an object carry the component; this one lets its method be called by
    // text. Without it the slider component would still exist, but a call by this name would have
    // nothing to reach.
    engine::RegisterInvokable<SliderValueHandler>("SliderValueChanged", &SliderValueHandler::SliderValueChanged);
    ComponentRegistry::Register<InputEffects>("InputEffects");
    // The receivers' names are not listed in this function; InputReceivers registers them itself.
    InputReceivers::RegisterGameReceivers();
    ComponentRegistry::Register<LocalizationUIElement>("LocalizationUIElement");
    ComponentRegistry::Register<LanguageSelect>("LanguageSelect");
    ComponentRegistry::Register<PrivacyPolicyLanguage>("PrivacyPolicyLanguage");
    ComponentRegistry::Register<UiCanvas_Popup>("UiCanvas_Popup");
    ComponentRegistry::Register<UiCanvas_Home>("UiCanvas_Home");
    ComponentRegistry::Register<UiCanvas_Settings>("UiCanvas_Settings");
    ComponentRegistry::Register<UiCanvas_GamePlay>("UiCanvas_GamePlay");
    ComponentRegistry::Register<UiCanvas_PauseMenu>("UiCanvas_PauseMenu");
    ComponentRegistry::Register<UiCanvas_ContinueRun>("UiCanvas_ContinueRun");
    ComponentRegistry::Register<UiCanvas_GameOver>("UiCanvas_GameOver");
    ComponentRegistry::Register<UiCanvas_Tutorial>("UiCanvas_Tutorial");
    ComponentRegistry::Register<UiCanvas_MissionCompleted>("UiCanvas_MissionCompleted");
    ComponentRegistry::Register<UiCanvas_MissionArea>("UiCanvas_MissionArea");
    ComponentRegistry::Register<UiCanvas_MissionJournal>("UiCanvas_MissionJournal");
    ComponentRegistry::Register<UiCanvas_RateMe>("UiCanvas_RateMe");
    ComponentRegistry::Register<UiCanvas_IntroComic>("UiCanvas_IntroComic");
    ComponentRegistry::Register<UiCanvas_PrivacyPolicy>("UiCanvas_PrivacyPolicy");
    ComponentRegistry::Register<UiCanvas_UserAgreement>("UiCanvas_UserAgreement");
    ComponentRegistry::Register<UiCanvas_AgeTip>("UiCanvas_AgeTip");
    ComponentRegistry::Register<UiCanvas_DailyMissions>("UiCanvas_DailyMissions");
    // The screens' prefix occurs in two spellings, UICanvas_ and UiCanvas_. Each string copies its
    // class letter for letter, so keep the case when adding a screen and mind both spellings when
    // searching for one.
    ComponentRegistry::Register<UICanvas_MenuTutorial>("UICanvas_MenuTutorial");
    ComponentRegistry::Register<UiCanvas_MissionRewards>("UiCanvas_MissionRewards");
    ComponentRegistry::Register<StampTemplate>("StampTemplate");
    ComponentRegistry::Register<StampCard>("StampCard");
    ComponentRegistry::Register<ChapterTemplate>("ChapterTemplate");
    ComponentRegistry::Register<MissionElementTemplate>("MissionElementTemplate");
    ComponentRegistry::Register<RewardTemplate>("RewardTemplate");
    ComponentRegistry::Register<UiCanvas_MissionTargetInfo>("UiCanvas_MissionTargetInfo");
    ComponentRegistry::Register<UiCanvas_MissionTargetReched>("UiCanvas_MissionTargetReched");
    ComponentRegistry::Register<UiCanvas_Missions>("UiCanvas_Missions");
    ComponentRegistry::Register<MissionTargetInfo>("MissionTargetInfo");
    ComponentRegistry::Register<UiCanvas_AvailableChests>("UiCanvas_AvailableChests");
    ComponentRegistry::Register<UiCanvas_SingleRunUnlock>("UiCanvas_SingleRunUnlock");
    ComponentRegistry::Register<UiCanvas_CharacterSelect>("UiCanvas_CharacterSelect");
    ComponentRegistry::Register<UiCanvas_CharacterUpgrade>("UiCanvas_CharacterUpgrade");
    ComponentRegistry::Register<UiCanvas_StuntUpgrade>("UiCanvas_StuntUpgrade");
    ComponentRegistry::Register<UiCanvas_WheelOfFortune>("UiCanvas_WheelOfFortune");
    ComponentRegistry::Register<UiCanvas_Shop>("UiCanvas_Shop");
    ComponentRegistry::Register<UICanvas_SpecialOffer>("UICanvas_SpecialOffer");
    ComponentRegistry::Register<UiCanvas_OfferView>("UiCanvas_OfferView");
    ComponentRegistry::Register<UiCanvas_MultiplayerRewardScreen>("UiCanvas_MultiplayerRewardScreen");
    ComponentRegistry::Register<UiCanvas_Leaderboards>("UiCanvas_Leaderboards");
    ComponentRegistry::Register<UiCanvas_TrophyRoad>("UiCanvas_TrophyRoad");
    ComponentRegistry::Register<UiCanvas_LoginCalendar>("UiCanvas_LoginCalendar");
    ComponentRegistry::Register<PopupAddon>("PopupAddon");
    ComponentRegistry::Register<NotificationSystem>("NotificationSystem");
    ComponentRegistry::Register<NotificationListener>("NotificationListener");
    ComponentRegistry::Register<NotificationItem>("NotificationItem");
    ComponentRegistry::Register<Emoji>("Emoji");
    ComponentRegistry::Register<SpeechBubble>("SpeechBubble");
    ComponentRegistry::Register<SetLocal>("SetLocal");
    ComponentRegistry::Register<LocalNotificationsController>("LocalNotificationsController");
    // This name and the next leave out the Base suffix of their classes. Content has to use the
    // short form, since the class name itself is not registered.
    ComponentRegistry::Register<DummyEventSystemBase>("DummyEventSystem");
    ComponentRegistry::Register<DummyInputModuleBase>("DummyInputModule");
    ComponentRegistry::Register<EventHandler>("EventHandler");
    // Here, too, the short name stands for a Base class, as it does on the next line. The
    // namespace Brisko::Base is not part of either string.
    ComponentRegistry::Register<Brisko::Base::IAPHandlerBase>("IAPHandler");
    ComponentRegistry::Register<Brisko::Base::IronSourceEventListenerBase>("IronSourceEventListener");
    ComponentRegistry::Register<FlurryHandler>("FlurryHandler");
    ComponentRegistry::Register<AnalyticsModulePelo>("AnalyticsModulePelo");
    ComponentRegistry::Register<PacketHandler>("PacketHandler");
    ComponentRegistry::Register<Network::NetworkClient>("NetworkClient");
    ComponentRegistry::Register<AgeGate>("AgeGate");
    ComponentRegistry::Register<SDKManager>("SDKManager");
    ComponentRegistry::Register<QuoReceive>("QuoReceive");
    // This goes into the message registry, not the invokable one used elsewhere in this function,
    // so the method is reached by a message sent under this text. A sender has to use the very
    // same spelling.
    engine::RegisterMessage<QuoReceive>("recieveMessageFromAndroid", &QuoReceive::recieveMessageFromAndroid);
    ComponentRegistry::Register<GameSetting>("GameSetting");
    ComponentRegistry::Register<ToastMgr>("ToastMgr");
    ComponentRegistry::Register<FirstIn>("FirstIn");
    ComponentRegistry::Register<ShowAD>("ShowAD");
    // A class name with a small first letter, like sceneManager and cameraShake further down; the
    // string keeps it.
    ComponentRegistry::Register<showBanner>("showBanner");
    ComponentRegistry::Register<BottomArea>("BottomArea");
    ComponentRegistry::Register<ExampleAd>("ExampleAd");
    // These five methods can be called by text; any other method of ExampleAd can be reached only
    // from C++ unless it gets a line of its own.
    engine::RegisterInvokable<ExampleAd>("ShowSplash", &ExampleAd::ShowSplash);
    engine::RegisterInvokable<ExampleAd>("HideBanner", &ExampleAd::HideBanner);
    engine::RegisterInvokable<ExampleAd>("Showinter", &ExampleAd::Showinter);
    engine::RegisterInvokable<ExampleAd>("ShowReward", &ExampleAd::ShowReward);
    engine::RegisterInvokable<ExampleAd>("ShowBanner", &ExampleAd::ShowBanner);
    ComponentRegistry::Register<ExampleQuit>("ExampleQuit");
    engine::RegisterInvokable<ExampleQuit>("Quit", &ExampleQuit::Quit);
    ComponentRegistry::Register<ExampleGift>("ExampleGift");
    ComponentRegistry::Register<ExamplePay>("ExamplePay");
    ComponentRegistry::Register<JARTest>("JARTest");
    ComponentRegistry::Register<Back>("Back");
    engine::RegisterInvokable<Back>("Click", &Back::Click);
    ComponentRegistry::Register<sceneManager>("sceneManager");
    engine::RegisterInvokable<sceneManager>("LoadGift", &sceneManager::LoadGift);
    engine::RegisterInvokable<sceneManager>("LoadPay", &sceneManager::LoadPay);
    engine::RegisterInvokable<sceneManager>("LoadAD", &sceneManager::LoadAD);
    // Lets the caller finish the star popup without naming the screen class. The answer is false
    // when there is no panel set or no such popup, and true once MissionCompleted has been called,
    // so the caller can tell whether anything was done.
    RunnerSlots::completeOpenStarPopup = [] {
        // Looked up at each call and not once at registration, so the hook keeps no pointer that
        // could outlive the panels. The hooks below do the same.
        GUIPanels* panels = GUIPanels::instance();
        auto* popup = panels != nullptr ? panels->GetInstance<UiCanvas_MissionTargetReched>() : nullptr;
        if (popup == nullptr) return false;
        popup->MissionCompleted();
        return true;
    };
    // The screens the ad components look at.
    SdkScreenHooks::freeRunLeaderboardActive = [] {
        const GUIPanels* panels = GUIPanels::instance();
        // Without a panel set the answer is simply no. The null test has to stand first, because
        // && then skips the call through the pointer.
        return panels != nullptr && panels->isPanelActive(Brisko::Base::GUIPANEL::UiCanvas_FreeRunLeaderboard);
    };
    // Does what a click on the continue button does, but only while that screen is showing.
    // Otherwise nothing happens, and the caller isn't told, since this hook returns no value.
    SdkScreenHooks::continueRunIfOpen = [] {
        GUIPanels* panels = GUIPanels::instance();
        // The lookup by panel id gives a general panel pointer. The dynamic_cast turns it into the
        // screen's own class, and gives null both for a null pointer and for a panel of another
        // class.
        auto* screen = panels != nullptr ? dynamic_cast<UiCanvas_ContinueRun*>(panels->GetInstance(Brisko::Base::GUIPANEL::UiCanvas_ContinueRun)) : nullptr;
        // An instance can exist while its panel is closed, hence the second test. The panel set
        // needs no null test of its own here, because screen can be non-null only if it was found
        // through panels.
        if (screen != nullptr && panels->isPanelActive(Brisko::Base::GUIPANEL::UiCanvas_ContinueRun)) screen->ContinueRunClicked();
    };
    // The same steps as for the continue screen: a popup that is missing or closed is left alone,
    // and an open one is closed through its click handler.
    SdkScreenHooks::closePopupIfOpen = [] {
        GUIPanels* panels = GUIPanels::instance();
        auto* popup = panels != nullptr ? dynamic_cast<UiCanvas_Popup*>(panels->GetInstance(Brisko::Base::GUIPANEL::UiCanvas_Popup)) : nullptr;
        if (popup != nullptr && panels->isPanelActive(Brisko::Base::GUIPANEL::UiCanvas_Popup)) popup->ClosePopupClicked();
    };
    ComponentRegistry::Register<Loading>("Loading");
    ComponentRegistry::Register<MainMenuCamera>("MainMenuCamera");
    // This class and the next three have the late order 200 from the block above. MenuCameras and
    // the camera helpers after it, down to TransformLerp, get no order here.
    ComponentRegistry::Register<CameraController>("CameraController");
    ComponentRegistry::Register<TargetFollower>("TargetFollower");
    ComponentRegistry::Register<SimpleTargetFollower>("SimpleTargetFollower");
    ComponentRegistry::Register<CenterOnTarget>("CenterOnTarget");
    ComponentRegistry::Register<MenuCameras>("MenuCameras");
    ComponentRegistry::Register<CCamXFreeze>("CCamXFreeze");
    ComponentRegistry::Register<cameraShake>("cameraShake");
    ComponentRegistry::Register<FlipCameraProjection>("FlipCameraProjection");
    ComponentRegistry::Register<MainCameraSetter>("MainCameraSetter");
    ComponentRegistry::Register<TransformLerp>("TransformLerp");
    ComponentRegistry::Register<CutSceneCameraController>("CutSceneCameraController");
    ComponentRegistry::Register<PathSliceBuilder>("PathSliceBuilder");
    ComponentRegistry::Register<EnergyController>("EnergyController");
    ComponentRegistry::Register<MissionObject>("MissionObject");
    ComponentRegistry::Register<AutopilotController>("AutopilotController");
    // This controller and the next two also have order 60 above. A new movement controller needs
    // both lines: with a name alone it would run at the default order and not between the hub and
    // the level.
    ComponentRegistry::Register<BasicRunnerController>("BasicRunnerController");
    ComponentRegistry::Register<SuperHeroController>("SuperHeroController");
    ComponentRegistry::Register<WallRunController>("WallRunController");
    ComponentRegistry::Register<LaneObject>("LaneObject");
    ComponentRegistry::Register<Collectable>("Collectable");
    ComponentRegistry::Register<CollectableCreator>("CollectableCreator");
    ComponentRegistry::Register<LevelTrigger>("LevelTrigger");
    ComponentRegistry::Register<MenuCharController>("MenuCharController");
    ComponentRegistry::Register<MainCharacterController>("MainCharacterController");
    ComponentRegistry::Register<ShadowController>("ShadowController");
    ComponentRegistry::Register<CharacterController>("CharacterController");
    ComponentRegistry::Register<GhostPlaybackController>("GhostPlaybackController");
    ComponentRegistry::Register<BlendShapeDriver>("BlendShapeDriver");
    ComponentRegistry::Register<CharacterRenderer>("CharacterRenderer");
    ComponentRegistry::Register<PowerUpIndicator>("PowerUpIndicator");
    ComponentRegistry::Register<TutorialSystem>("TutorialSystem");
    ComponentRegistry::Register<UIController>("UIController");
    ComponentRegistry::Register<TimerUpdater>("TimerUpdater");
    ComponentRegistry::Register<UICanvas>("UICanvas");
    ComponentRegistry::Register<AudioSystem>("AudioSystem");
    ComponentRegistry::Register<AudioHandler>("AudioHandler");
    // An asset type and not a component, so it registers through its own static function, as
    // TutorialAsset does further down.
    SaveValueLimitsAsset::RegisterType();
    RegisterLevelToolkitTypes();

    // Processes that run without the boot object (tests, tools) get the main thread and the error budget
    // here; the boot object sets both again (the budget at its creation, the thread at its first frame).
    Brisko::Base::MainBase::mainThread.store(std::this_thread::get_id());
    // An assignment, not an addition: whatever was left of the budget is replaced by 10, also when
    // this function runs again.
    Log::ExceptionsToLog = 10;
    // Comes before the last asset registrations, so the reporter is already installed if one of
    // them fails.
    platform::CrashReporter::instance().Install();
    // A configuration asset names its class as text in its JSON, under "$type", and
    // ScriptableObject::CreateInstance makes the object from that name. The types therefore have
    // to be known before the first such asset is read.
    RegisterConfigAssetTypes();
    TutorialAsset::RegisterType();
    MenuTutorialTargets::RegisterScreenProviders();
}
