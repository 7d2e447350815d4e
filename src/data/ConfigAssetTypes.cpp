/*
 * Hands ten asset classes to the engine's ScriptableObject registry, each under the text of its
 * own class name, which has to match what documents write.
 */
#include "data/ConfigAssetTypes.h"

#include "data/FeatureOnOff.h"
#include "data/GeneralAssetsSettings.h"
#include "data/GeneralConfigsAsset.h"
#include "data/GlobalTypeInfoAsset.h"
#include "data/Missions.h"
#include "data/SmallConfigAssets.h"

void RegisterConfigAssetTypes() {
    // A function-local static is initialised on the first call and skipped afterwards, which is
    // what makes repeated calls harmless. The bool has no other use.
    static const bool registered = [] {
        using engine::ScriptableObject;
        ScriptableObject::Register<GeneralConfigsAsset>("GeneralConfigsAsset");
        ScriptableObject::Register<FeatureOnOffAssetBase>("FeatureOnOffAssetBase");
        ScriptableObject::Register<FeatureOnOff>("FeatureOnOff");
        ScriptableObject::Register<GeneralAssetsSettings>("GeneralAssetsSettings");
        ScriptableObject::Register<GlobalTypeInfoAsset>("GlobalTypeInfoAsset");
        ScriptableObject::Register<SpritesLinkerAsset>("SpritesLinkerAsset");
        ScriptableObject::Register<AudioBaseAsset>("AudioBaseAsset");
        ScriptableObject::Register<RenderSettingsAsset>("RenderSettingsAsset");
        ScriptableObject::Register<MissionsAsset>("MissionsAsset");
        ScriptableObject::Register<MissionsInfoAsset>("MissionsInfoAsset");
        return true;
    }();
    (void)registered;
}
