#pragma once
// The framework's registry of configuration assets by global type, one dictionary and one array per
// GlobalTypeGroup, loaded from "XFiles/<group>/". The game keeps its item assets in the loader's own table
// and neither fills nor reads this registry. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "assets/GlobalType.h"
#include "assets/GlobalTypeAsset.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ptr.h"

class GlobalTypeInfoAsset;

namespace Brisko::Base {

// A configuration-asset base of the framework with nothing of its own (the skill item assets use it).
class ExtendedStructArrayAsset : public engine::ScriptableObject {};

namespace AssetHandler {

inline constexpr size_t kGroupCount = static_cast<size_t>(GlobalTypeGroup::COUNT);

struct GlobalTypeHash {
    size_t operator()(GLOBALTYPE t) const { return static_cast<uint16_t>(t); }
};
using GlobalTypeDictionary = std::unordered_map<GLOBALTYPE, engine::Ptr<engine::ScriptableObject>, GlobalTypeHash>;
// The callback of IterateGTGDictionary: the two given values and each asset of the group.
using DAsset = std::function<void(int32_t value, engine::Object* object, engine::ScriptableObject* asset)>;

// Loads the group's assets ("XFiles/" + group name, every configuration asset) and registers them: with
// loadDictionary by their MyGlobalType (type 0 or a type already present is skipped: the first asset of
// a type wins), with loadArray as the group's array in bundle order.
void LinkAssetsToHandler(GlobalTypeGroup group, bool loadDictionary, bool loadArray);
// The registered asset of that type (group from the loader's global-type info table), or nullptr.
engine::ScriptableObject* GetAsset(GLOBALTYPE type);
template <class T>
T* GetAsset(GLOBALTYPE type) {
    return dynamic_cast<T*>(GetAsset(type));
}
// The asset's MyGlobalType; an asset without one logs and answers None.
GLOBALTYPE GetGlobalType(const engine::ScriptableObject* asset);
void IterateGTGDictionary(GlobalTypeGroup group, int32_t value, engine::Object* object, const DAsset& callback);
const std::vector<engine::Ptr<engine::ScriptableObject>>& GetArray(GlobalTypeGroup group);
void UpdateArray(GlobalTypeGroup group, std::vector<engine::Ptr<engine::ScriptableObject>> array);
// The group's assets whose type has every bit of flag; over every group in group order without one.
std::vector<engine::Ptr<engine::ScriptableObject>> GetArray(GLOBALTYPE_FLAG flag, GlobalTypeGroup group);
std::vector<engine::Ptr<engine::ScriptableObject>> GetArray(GLOBALTYPE_FLAG flag);
// The arrays of the given groups joined in that order.
std::vector<engine::Ptr<engine::ScriptableObject>> GetArray(const std::vector<GlobalTypeGroup>& groups);
// Synchronous load of "XFiles/" + group name + "/" + type name + ".asset".
engine::ScriptableObject* ResourceLoadAsset(GLOBALTYPE type);
// The assets of the ordered types first (the first asset of each, in the order given), then the others
// in their previous order.
void SortArray(GlobalTypeGroup group, const std::vector<GLOBALTYPE>& order);
// Empties every slot (tests, and a restart of the bundles).
void Clear();

}  // namespace AssetHandler
}  // namespace Brisko::Base
