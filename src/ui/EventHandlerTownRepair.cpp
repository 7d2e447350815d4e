// The town-repair inputs of the mission area.
#include <cstdint>
#include <limits>
#include <string>

#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/StringExtensions.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/MissionFixesAsset.h"
#include "engine/serialize/EnumNames.h"
#include "ui/EventHandlers.h"

using Brisko::Base::GLOBALTYPE;

void Button_BuyResources(const std::string& arg, engine::Transform* /*source*/) {
    int32_t number = 0;
    if (!stringExtensions::TryParseWhole(arg, number)) return;
    DataHandler* data = DataHandler::instance();
    const ResLoad* loader = ResLoad::instance();
    const MissionFixesAsset* repairs = loader != nullptr ? loader->MissionFixesAsset.get() : nullptr;
    if (data == nullptr || repairs == nullptr) return;
    // The number of repairs already done selects the level whose costs apply.
    const MissionFixesAsset::RepairableLevel* level = repairs->Level(data->GetMissionFixedDoneCount());
    if (level == nullptr) return;  // every level is bought

    const auto resource = static_cast<GLOBALTYPE>(number);
    // A resource the level does not list keeps 0 here, so with nothing owned missing is 0 and the
    // call ends in the error below. If a type is listed twice, the last amount counts.
    int32_t required = 0;
    for (const Structs::Value& cost : level->Costs)
        if (cost.Type == resource) required = cost.Amount;
    const int32_t owned = data->GetResourceAmount(resource);
    // Needing 50 and owning 20 leaves 30 to buy. The subtraction is done in 64 bits so that
    // extreme amounts cannot overflow.
    const int64_t missing = static_cast<int64_t>(required) - owned;
    if (missing <= 0) {
        Log::WriteError("Button_BuyResources error, resourceType: " + engine::EnumToString(resource) +
                        " current: " + std::to_string(owned) + " required: " + std::to_string(required));
        return;
    }

    const GeneralConfigsAsset* tuning = DataHandlerBase::Tuning();
    // Without a tuning asset, the default value of a freshly built one sets the cost.
    const int64_t unitCost = tuning != nullptr ? tuning->ResourceBaseCost : GeneralConfigsAsset().ResourceBaseCost;
    const int64_t price = missing * unitCost;
    // Both amounts are narrowed to int32_t below. 30 units at 100,000,000 would cost
    // 3,000,000,000, above the limit of 2,147,483,647, so nothing is bought. missing has its own
    // test because a unit cost of 0 gives a price of 0 for any amount.
    if (price > std::numeric_limits<int32_t>::max() || price < 0 || missing > std::numeric_limits<int32_t>::max()) {
        Log::WriteError("Button_BuyResources price out of range " + std::to_string(price) + " for " +
                        std::to_string(missing) + " " + engine::EnumToString(resource));
        return;
    }
    data->PurchaseCurrency(Structs::Value{GLOBALTYPE::Currency_Coins, static_cast<int32_t>(price)},
                           Structs::Value{resource, static_cast<int32_t>(missing)});
    // TODO(stub): refresh the mission area's resource view (UpdateResourceView) while it is open.
}
