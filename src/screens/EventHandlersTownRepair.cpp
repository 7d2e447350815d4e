// The town-repair inputs of the mission area, the mission events and the tutorial hints.
#include <cstdint>
#include <limits>
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/StringExtensions.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/MissionFixes.h"
#include "data/MissionFixesAsset.h"
#include "data/TutorialSystem.h"
#include "screens/run/UiCanvas_DailyMissions.h"
#include "screens/run/UiCanvas_MissionArea.h"
#include "engine/serialize/EnumNames.h"
#include "ui/EventHandlers.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GUIPANEL;

namespace {

// Handles the mission area's inputs: buying missing repair resources with coins, doing repairs,
// showing the stamp card, skipping a daily mission and starting tutorial hints. Amounts and
// progress live in DataHandler and the costs in the repairs asset; the handlers hold no state.
// After a purchase or a successful repair the mission area, if found, is told to refresh its
// resource view.
UiCanvas_MissionArea* OpenMissionArea() {
    return input_handlers::OpenScreen<UiCanvas_MissionArea>(GUIPANEL::UiCanvas_MissionArea);
}

// The tutorial system, added to the main object when there is none yet.
TutorialSystem* Tutorials() { return TutorialSystem::GetOrCreate(); }

}  // namespace

void Button_BuyResources(const std::string& arg, engine::Transform* /*source*/) {
    int32_t number = 0;
    if (!input_handlers::ParseNumber(arg, number)) return;
    DataHandler* data = DataHandler::instance();
    const ResLoad* loader = ResLoad::instance();
    const MissionFixesAsset* repairs = loader != nullptr ? loader->MissionFixesAsset.get() : nullptr;
    if (data == nullptr || repairs == nullptr) return;
    // The number of finished repairs selects the level, so the costs used here move on as repairs
    // are completed.
    const MissionFixesAsset::RepairableLevel* level = repairs->Level(data->GetMissionFixedDoneCount());
    if (level == nullptr) return;  // every level is bought

    const auto resource = static_cast<GLOBALTYPE>(number);
    // Stays 0 for a resource the level does not ask for, which normally ends in the error below.
    // If a type were listed twice, the last amount would count, not the sum.
    int32_t required = 0;
    for (const Structs::Value& cost : level->Costs)
        if (cost.Type == resource) required = cost.Amount;
    const int32_t owned = data->GetResourceAmount(resource);
    // Widened before subtracting so the difference cannot overflow 32 bits. With 50 required and
    // 20 owned, 30 are missing; with 60 owned it is -10 and nothing is bought.
    const int64_t missing = static_cast<int64_t>(required) - owned;
    if (missing <= 0) {
        Log::WriteError("Button_BuyResources error, resourceType: " + engine::EnumToString(resource) +
                        " current: " + std::to_string(owned) + " required: " + std::to_string(required));
        return;
    }

    const GeneralConfigsAsset* tuning = DataHandlerBase::Tuning();
    const int64_t unitCost = tuning != nullptr ? tuning->ResourceBaseCost : GeneralConfigsAsset().ResourceBaseCost;
    const int64_t price = missing * unitCost;
    // Both amounts are narrowed to 32 bits below, so they must fit first. 30 missing at 10 coins
    // each cost 300 and pass; 50,000 at 100,000 each make 5,000,000,000, above 2,147,483,647, and
    // are refused. A negative unit cost is refused too.
    if (price > std::numeric_limits<int32_t>::max() || price < 0 || missing > std::numeric_limits<int32_t>::max()) {
        Log::WriteError("Button_BuyResources price out of range " + std::to_string(price) + " for " +
                        std::to_string(missing) + " " + engine::EnumToString(resource));
        return;
    }
    data->PurchaseCurrency(Structs::Value{GLOBALTYPE::Currency_Coins, static_cast<int32_t>(price)},
                           Structs::Value{resource, static_cast<int32_t>(missing)});
    // Refreshed after the purchase call, whose outcome is not examined here.
    if (UiCanvas_MissionArea* area = OpenMissionArea()) area->UpdateResourceView();
}

void Button_TryToDoRepairs(const std::string& /*arg*/, engine::Transform* /*source*/) {
    // False leaves the screen as it is, with no message from here.
    if (!MissionFixes::TryToDoRepairs()) return;
    if (UiCanvas_MissionArea* area = OpenMissionArea()) area->UpdateResourceView();
}

void Event_FixMissionAsset(const std::string& /*arg*/, engine::Transform* /*source*/) { MissionFixes::TestFixes(); }

void Event_ChangeStampCardVisibility(const std::string& arg, engine::Transform* /*source*/) {
    int32_t number = 0;
    if (!input_handlers::ParseNumber(arg, number)) return;
    // Only exactly 1 shows the card; 0, 2 or -1 all hide it. Text that is not a number changes
    // nothing.
    if (UiCanvas_MissionArea* area = OpenMissionArea()) area->StampCardVisible(number == 1, false);
}

void Button_CancelDailyMission(const std::string& arg, engine::Transform* /*source*/) {
    int32_t number = 0;
    if (!input_handlers::ParseNumber(arg, number)) return;
    if (auto* daily = input_handlers::OpenScreen<UiCanvas_DailyMissions>(GUIPANEL::UiCanvas_DailyMissions)) daily->SkipDailyMission(number);
}

void Event_Mission_Collectable_Tutorial(const std::string& /*arg*/, engine::Transform* /*source*/) {
    // Passes a delay of 3.0 and, unlike the stunt hint, makes no check here for an already
    // finished tutorial.
    if (TutorialSystem* tutorials = Tutorials()) tutorials->ShowCollectableInfoDelay(3.0f, TutorialType::CollectHammer);
}

void Event_Mission_Letter_Tutorial(const std::string& /*arg*/, engine::Transform* /*source*/) {
    if (TutorialSystem* tutorials = Tutorials()) tutorials->ShowCollectableInfoDelay(3.0f, TutorialType::CollectLetter);
}

void Event_Mission_StuntTutorial(const std::string& /*arg*/, engine::Transform* /*source*/) {
    DataHandler* data = DataHandler::instance();
    // Tested before Tutorials() so that a finished tutorial does not create the system for
    // nothing. Without a data handler the tutorial counts as not done and starts.
    if (data != nullptr && data->IsStuntTutorialDone()) return;
    if (TutorialSystem* tutorials = Tutorials()) tutorials->StartStuntTutorial();
}
