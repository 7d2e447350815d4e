/*
 * Keeps one process-wide registry with a dictionary and an array for each group, plus the table
 * that maps types to flags. LinkAssetsToHandler fills a group's slot from the bundle, and the
 * look-ups, filters and SortArray then work on what is stored there, so a group that was not
 * linked or updated reads as empty. The dictionary and the array of a group are independent:
 * changing one leaves the other as it was. GetAsset finds a type's group through the loader's info
 * table, while flag filters use the registry's own copy. Clear drops everything, including that
 * copy.
 */
#include "assets/AssetHandler.h"

#include <algorithm>
#include <string>

#include "assets/AssetPaths.h"
#include "assets/ResLoadBase.h"
#include "core/Log.h"
#include "data/GlobalTypeInfoAsset.h"

namespace Brisko::Base::AssetHandler {
namespace {

// Both containers are indexed by Slot(group). The engine::Ptr entries are what the raw pointers
// handed out by GetAsset are read from.
struct Registry {
    std::array<GlobalTypeDictionary, kGroupCount> dictionaries;
    std::array<std::vector<engine::Ptr<engine::ScriptableObject>>, kGroupCount> arrays;
    engine::Ptr<GlobalTypeInfoAsset> globalTypeInfoAsset;
};

// Built on the first call, so there is no dependence on the initialization order of other globals.
Registry& State() {
    static Registry registry;
    return registry;
}

// Clamps instead of failing: a group value at or above kGroupCount lands in the last slot,
// kGroupCount - 1, and shares it with the group that belongs there. This keeps every array access
// in range.
size_t Slot(GlobalTypeGroup group) { return std::min(static_cast<size_t>(group), kGroupCount - 1); }

// Answers false for every type until LinkAssetsToHandler has loaded the info table, so the flag
// filters return empty lists before the first link.
bool HasFlag(GLOBALTYPE type, GLOBALTYPE_FLAG flag) {
    const GlobalTypeInfoAsset* infos = State().globalTypeInfoAsset.get();
    return infos != nullptr && infos->checkFlag(type, flag);
}

}  // namespace

void LinkAssetsToHandler(GlobalTypeGroup group, bool loadDictionary, bool loadArray) {
    Registry& state = State();
    // The info table is loaded once and shared by all groups. If the load yields nothing, the
    // pointer stays empty and the next link tries again.
    if (!state.globalTypeInfoAsset) {
        const ResLoadBase* loader = ResLoadBase::instance();
        // The settings' location is used when a loader with settings exists; otherwise the fixed
        // path stands in.
        const std::string path = loader != nullptr && loader->generalAssetsSettings
                                     ? loader->generalAssetsSettings->ResourcesLocationGlobalTypeInfos
                                     : std::string("XFiles/GlobalTypeInfos");
        state.globalTypeInfoAsset =
            ResLoadBase::LoadBundleAsset<GlobalTypeInfoAsset>(path, AssetPaths::kConfigAssetExtension, 0);
    }
    const std::vector<engine::Object*> loaded = ResLoadBase::LoadBundleAssetAll(
        "XFiles/" + engine::EnumToString(group), AssetPaths::kConfigAssetExtension, 0);
    std::vector<engine::Ptr<engine::ScriptableObject>> assets;
    // Objects that are not ScriptableObjects are dropped here, so neither the dictionary nor the
    // array sees them.
    for (engine::Object* object : loaded)
        if (auto* asset = dynamic_cast<engine::ScriptableObject*>(object)) assets.emplace_back(asset);
    if (loadDictionary) {
        GlobalTypeDictionary dictionary;
        for (const auto& asset : assets) {
            const auto* typed = dynamic_cast<const IGlobalTypeAsset*>(asset.get());
            const GLOBALTYPE type = typed != nullptr ? typed->MyGlobalType() : GLOBALTYPE::None;
            if (type == GLOBALTYPE::None || dictionary.contains(type)) continue;
            dictionary.emplace(type, asset);
        }
        // Replaces the whole dictionary, so linking a group again does not merge with earlier
        // entries, and a load that finds nothing leaves the slot empty.
        state.dictionaries[Slot(group)] = std::move(dictionary);
    }
    // Must come after the dictionary step, because the move empties the list that step reads.
    if (loadArray) state.arrays[Slot(group)] = std::move(assets);
}

engine::ScriptableObject* GetAsset(GLOBALTYPE type) {
    const ResLoadBase* loader = ResLoadBase::instance();
    const GlobalTypeInfoAsset* infos = loader != nullptr ? loader->globalTypeInfoAsset.get() : nullptr;
    // Without a loader or its info table the group counts as None and the look-up ends in nullptr,
    // even if the asset is registered.
    const GlobalTypeGroup group = infos != nullptr ? infos->getGlobalTypeGroup(type) : GlobalTypeGroup::None;
    if (group == GlobalTypeGroup::None) return nullptr;
    const GlobalTypeDictionary& dictionary = State().dictionaries[Slot(group)];
    auto found = dictionary.find(type);
    return found != dictionary.end() ? found->second.get() : nullptr;
}

GLOBALTYPE GetGlobalType(const engine::ScriptableObject* asset) {
    const auto* typed = dynamic_cast<const IGlobalTypeAsset*>(asset);
    // The cast of a null pointer also gives null, so a null asset takes this branch and is logged
    // as "null".
    if (typed == nullptr) {
        Log::WriteError("asset has no global type " + (asset != nullptr ? asset->name() : std::string("null")));
        return GLOBALTYPE::None;
    }
    return typed->MyGlobalType();
}

// Visits in the unordered map's order, which is unspecified. The callback must not relink this
// group or call Clear, since that would replace the map being walked.
void IterateGTGDictionary(GlobalTypeGroup group, int32_t value, engine::Object* object, const DAsset& callback) {
    for (const auto& [type, asset] : State().dictionaries[Slot(group)]) callback(value, object, asset.get());
}

// Returns a reference into the registry, without a copy. UpdateArray, a new link or Clear changes
// what it shows and invalidates iterators taken from it.
const std::vector<engine::Ptr<engine::ScriptableObject>>& GetArray(GlobalTypeGroup group) { return State().arrays[Slot(group)]; }

void UpdateArray(GlobalTypeGroup group, std::vector<engine::Ptr<engine::ScriptableObject>> array) {
    State().arrays[Slot(group)] = std::move(array);
}

std::vector<engine::Ptr<engine::ScriptableObject>> GetArray(GLOBALTYPE_FLAG flag, GlobalTypeGroup group) {
    std::vector<engine::Ptr<engine::ScriptableObject>> out;
    for (const auto& asset : GetArray(group)) {
        const auto* typed = dynamic_cast<const IGlobalTypeAsset*>(asset.get());
        // Assets without a global type are left out of the result, though they stay in the group's
        // array.
        if (typed != nullptr && HasFlag(typed->MyGlobalType(), flag)) out.push_back(asset);
    }
    return out;
}

std::vector<engine::Ptr<engine::ScriptableObject>> GetArray(GLOBALTYPE_FLAG flag) {
    std::vector<engine::Ptr<engine::ScriptableObject>> out;
    for (size_t g = 0; g < kGroupCount; ++g) {
        std::vector<engine::Ptr<engine::ScriptableObject>> part = GetArray(flag, static_cast<GlobalTypeGroup>(g));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::vector<engine::Ptr<engine::ScriptableObject>> GetArray(const std::vector<GlobalTypeGroup>& groups) {
    std::vector<engine::Ptr<engine::ScriptableObject>> out;
    for (GlobalTypeGroup group : groups) {
        // Binds to the overload returning a reference, so only the insert copies pointers. A group
        // listed twice contributes its assets twice.
        const auto& part = GetArray(group);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Goes straight to the bundle: it neither reads the registry nor stores the result there. Where
// GetAsset gives up on group None, this still builds a path with that group's name.
engine::ScriptableObject* ResourceLoadAsset(GLOBALTYPE type) {
    const ResLoadBase* loader = ResLoadBase::instance();
    const GlobalTypeInfoAsset* infos = loader != nullptr ? loader->globalTypeInfoAsset.get() : nullptr;
    const GlobalTypeGroup group = infos != nullptr ? infos->getGlobalTypeGroup(type) : GlobalTypeGroup::None;
    return ResLoadBase::LoadBundleAsset<engine::ScriptableObject>(
        "XFiles/" + engine::EnumToString(group) + "/" + engine::EnumToString(type), AssetPaths::kConfigAssetExtension, 0);
}

void SortArray(GlobalTypeGroup group, const std::vector<GLOBALTYPE>& order) {
    std::vector<engine::Ptr<engine::ScriptableObject>> list = GetArray(group);
    // Walks the order backwards, because each found asset goes to the front and the last one moved
    // ends up first. With the list A, B, C, D and the order C, B: B moves first, giving B, A, C,
    // D, then C, giving C, B, A, D.
    for (auto type = order.rbegin(); type != order.rend(); ++type) {
        auto found = std::find_if(list.begin(), list.end(), [&](const engine::Ptr<engine::ScriptableObject>& asset) {
            const auto* typed = dynamic_cast<const IGlobalTypeAsset*>(asset.get());
            return typed != nullptr && typed->MyGlobalType() == *type;
        });
        if (found == list.end()) continue;
        // Shifts the assets before the found one back by one place, which keeps their relative
        // order; a plain swap would not.
        std::rotate(list.begin(), found, found + 1);
    }
    UpdateArray(group, std::move(list));
}

void Clear() { State() = Registry{}; }

}  // namespace Brisko::Base::AssetHandler
