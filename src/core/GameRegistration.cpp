#include "core/GameRegistration.h"

#include <thread>

#include "assets/ResLoad.h"
#include "characters/skills/SkillExecuter.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RenderTimeCollector.h"
#include "data/ConfigAssetTypes.h"
#include "data/DataHandler.h"
#include "data/IAPHandler.h"
#include "data/SaveValueLimitsAsset.h"
#include "data/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "level/CurveController.h"
#include "level/LevelController.h"
#include "net/NetworkPacketHandler.h"
#include "platform/CrashReporter.h"
#include "runner/ViewMatrixSetter.h"
#include "services/AgeGate.h"
#include "services/SdkListeners.h"
#include "ui/DummyEventSystem.h"
#include "ui/GUIPanels.h"
#include "ui/InputHandler.h"
#include "ui/LocalNotificationsController.h"

namespace {

// Lower runs first: the main object drives the shared machinery before anything else updates.
constexpr int32_t kMainExecutionOrder = -1000;

}  // namespace

void RegisterGameComponents() {
    using engine::ComponentRegistry;

    engine::SetExecutionOrder<Main>(kMainExecutionOrder);

    ComponentRegistry::Register<Main>("Main");
    ComponentRegistry::Register<ViewMatrixSetter>("ViewMatrixSetter");
    ComponentRegistry::Register<SkillExecuter>("SkillExecuter");
    ComponentRegistry::Register<Settings>("Settings");
    ComponentRegistry::Register<ResLoad>("ResLoad");
    ComponentRegistry::Register<DataHandler>("DataHandler");
    ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
    ComponentRegistry::Register<RenderTimeCollector>("RenderTimeCollector");
    ComponentRegistry::Register<CurveController>("CurveController");
    ComponentRegistry::Register<LevelController>("LevelController");
    ComponentRegistry::Register<InputHandler>("InputHandler");
    ComponentRegistry::Register<GUIPanels>("GUIPanels");
    ComponentRegistry::Register<LocalNotificationsController>("LocalNotificationsController");
    ComponentRegistry::Register<DummyEventSystemBase>("DummyEventSystem");
    ComponentRegistry::Register<Brisko::Base::IAPHandlerBase>("IAPHandler");
    ComponentRegistry::Register<Brisko::Base::IronSourceEventListenerBase>("IronSourceEventListener");
    ComponentRegistry::Register<FlurryHandler>("FlurryHandler");
    ComponentRegistry::Register<NetworkPacketHandler>("NetworkPacketHandler");
    ComponentRegistry::Register<AgeGate>("AgeGate");
    SaveValueLimitsAsset::RegisterType();

    // Until the boot sequence exists, this is the boot: it records the main thread and opens the first
    // session's error budget.
    // TODO(stub): the boot object does both (the main thread at its first frame, the budget at creation).
    Brisko::Base::MainBase::mainThread.store(std::this_thread::get_id());
    Log::ExceptionsToLog = 10;
    platform::CrashReporter::instance().Install();
    RegisterConfigAssetTypes();
}
