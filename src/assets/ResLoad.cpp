/*
 * Turns enum values into asset paths, loads those assets at once or through the resources queue,
 * and keeps what must stay at hand in tables on one loader object. Awake publishes that object,
 * and Start then launches two coroutines that fill the sound, item and site-template tables over
 * several frames. Look-ups that read those tables give null until the entry has arrived, and
 * FirstLoadDone marks the end of the item, template and seed steps. The prefab caches work
 * differently: apart from effects, callers fetch and add entries themselves, per site, and
 * ClearLaneObjectCache drops them all together.
 */
#include "assets/ResLoad.h"

#include <functional>
#include <utility>

#include "characters/CharacterInfoAssetBase.h"
#include "characters/CharacterRendererAsset.h"
#include "characters/skills/PowerUps.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "data/database/DeviceSettings.h"
#include "engine/assets/AssetType.h"
#include "engine/routine/BehaviourRoutines.h"
#include "level/ObjectModelInfoAsset.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GLOBALTYPE_FLAG;
using Enums::LaneObjectType;
using Enums::Site;

namespace {

// The per-site caches are Int16SmallDictionary objects, so a site is narrowed to 16 bits in this
// one place for both reading and adding.
int16_t SiteKey(Site site) { return static_cast<int16_t>(site); }

// The dynamic_cast gives null both for a null asset and for an asset of another class, so callers
// need only one null check.
engine::GameObject* TemplateOf(engine::Object* asset) { return dynamic_cast<engine::GameObject*>(asset); }

// The asset classes must be known before the init scene's references to them are read.
const bool kAssetTypesRegistered = (ResLoad::RegisterAssetTypes(), true);

}  // namespace

// Pairs each class with the type name that content uses for it. The string is the key for reading,
// so renaming a C++ class must not change its string unless the content changes too.
void ResLoad::RegisterAssetTypes() {
    using engine::ScriptableObject;
    ScriptableObject::Register<GeneralAssetsSettings>("GeneralAssetsSettings");
    ScriptableObject::Register<GlobalTypeInfoAsset>("GlobalTypeInfoAsset");
    ScriptableObject::Register<SpritesLinkerAsset>("SpritesLinkerAsset");
    ScriptableObject::Register<AudioBaseAsset>("AudioBaseAsset");
    ScriptableObject::Register<RenderSettingsAsset>("RenderSettingsAsset");
    ScriptableObject::Register<ItemAsset>("ItemAsset");
    Brisko::Skills::RegisterSkillAssets();
    ScriptableObject::Register<SiteTemplate>("SiteTemplate");
    ScriptableObject::Register<BlockInfo>("BlockInfo");
    ScriptableObject::Register<SiteExtraAssets>("SiteExtraAssets");
    ScriptableObject::Register<ObjectModelInfoAsset>("ObjectModelInfoAsset");
    ScriptableObject::Register<ThemeInfoAsset>("ThemeInfoAsset");
    ScriptableObject::Register<LaneObjectInfoAsset>("LaneObjectInfoAsset");
    ScriptableObject::Register<Multiplayer>("Multiplayer");
    ScriptableObject::Register<CurrenciesAsset>("CurrenciesAsset");
    // The leading :: is needed because ResLoad has a member called MissionFixesAsset, which hides
    // the global class of that name inside the class's methods.
    ScriptableObject::Register<::MissionFixesAsset>("MissionFixesAsset");
    ScriptableObject::Register<CharacterInfoAsset>("CharacterInfoAsset");
    ScriptableObject::Register<CharacterModelAsset>("CharacterModelAsset");
    ScriptableObject::Register<CharacterRendererAsset>("CharacterRendererAsset");
    ScriptableObject::Register<AccessoriesAsset>("AccessoriesAsset");
    ScriptableObject::Register<CharacterInfoAssetBase>("CharacterInfoAssetBase");
}

// The base class wakes first, then the instance is published. Static look-ups such as
// GetLoadedImage return null before this point.
void ResLoad::Awake() {
    ResLoadBase::Awake();
    _resLoadInstance = this;
    SetupCollectableArrays();
}

// The two coroutines run side by side and neither waits for the other. FirstLoadDone therefore
// speaks for FirstLoad alone; sound clips may still be arriving when it turns true.
void ResLoad::Start() {
    engine::StartCoroutine(*this, LoadSoundEffects());
    engine::StartCoroutine(*this, FirstLoad());
}

// The pointer is cleared only if it still names this object, so destroying an older loader after a
// newer one's Awake leaves the newer one published.
void ResLoad::OnDestroy() {
    if (_resLoadInstance == this) _resLoadInstance = nullptr;
    ResLoadBase::OnDestroy();
}

// ---- first load ----

engine::Routine ResLoad::LoadSoundEffects() {
    soundEffectClips.clear();
    // Keeps each clip id next to its request, since the finished asset is filed under that id. All
    // requests are made before the first wait, so the loads can overlap instead of running one
    // after another.
    std::vector<std::pair<AudioEffectClips, std::shared_ptr<AsyncLoad>>> requests;
    if (audioBase) {
        for (AudioEffectClips clip : audioBase->effectClips) {
            if (clip == AudioEffectClips::None) continue;
            const std::string path = AssetPaths::SoundEffect(clip);
            std::shared_ptr<AsyncLoad> load =
                LoadBundleAssetAsync<engine::AudioClip>(path, AssetPaths::kAudioExtension, AssetPaths::kGeneralAssetsIndex, 1);
            if (load) requests.emplace_back(clip, std::move(load));
        }
    }
    // Waits in request order. A later clip that finishes early is simply collected when its turn
    // comes, without a further wait.
    for (auto& [clip, load] : requests) {
        while (!load->isDone()) co_await engine::NextFrame{};
        // Null here means either that nothing was loaded or that the asset is not an audio clip.
        // Both are logged, and the remaining clips still load.
        auto* audio = dynamic_cast<engine::AudioClip*>(load->asset.get());
        if (audio == nullptr) {
            Log::WriteError("Audio clip not found " + load->path);
            continue;
        }
        // Clips that do not preload their audio data get it requested now instead of at first use.
        if (!audio->preloadAudioData()) audio->LoadAudioData();
        soundEffectClips[static_cast<int32_t>(clip)] = audio;
    }
}

// Each co_await hands the frame back, so other code can see half-filled tables while this runs.
// The steps depend on their order: linking needs the items and templates in place, and
// FirstLoadDone is set only after everything else.
engine::Routine ResLoad::FirstLoad() {
    // Loads go through the resources queue, which the boot creates before the init scene.
    while (!asyncLoadQueue) co_await engine::NextFrame{};

    // 1. Seed ghost runs when the stored seed version differs from the multiplayer asset's.
    Brisko::Database::JobArray seedJobs;
    if (multiplayer) {
        const std::optional<std::string> stored = Brisko::Database::DeviceSettings::Get("GhostDataSeedVersion");
        // A missing version is passed as a null pointer, which keeps "never stored" distinct from
        // a stored empty text. The returned jobs are kept for step 8, so the asset loads go on
        // while the database works.
        if (multiplayer->SeedsOutdated(stored ? &*stored : nullptr)) seedJobs = multiplayer->SeedDataToDatabaseGhosts();
    }

    // 2. Item assets of every Skill-flagged type, all requested at once.
    std::vector<std::shared_ptr<AsyncLoad>> itemLoads;
    if (globalTypeInfoAsset) {
        const auto& infos = globalTypeInfoAsset->infos;
        std::vector<GLOBALTYPE> types;
        // The position in the table is the GLOBALTYPE value itself. Row 0 is skipped, in line with
        // ImageOfGlobalType, which rejects numbers below 1.
        for (size_t i = 1; i < infos.size(); ++i) {
            const int64_t skill = static_cast<int64_t>(GLOBALTYPE_FLAG::Skill);
            // Comparing with the whole mask demands every bit of the flag. If the mask were 6,
            // flags of 2 would give 2 & 6 = 2, which is not 6, and the row would be left out; a
            // plain non-zero test would take it.
            if ((infos[i].flags & skill) == skill) types.push_back(static_cast<GLOBALTYPE>(i));
        }
        // The list and the dictionary are emptied together because step 3 fills them as a pair.
        // The reserved size is an upper bound, as types whose asset is not found add nothing.
        ItemAssetsList.clear();
        ItemAssetsList.reserve(types.size());
        ItemAssetsDict.clear();
        ItemAssetsDict.reserve(types.size());
        for (GLOBALTYPE type : types) {
            std::shared_ptr<AsyncLoad> load = LoadBundleAssetAsync<ItemAsset>(
                AssetPaths::ItemAsset(type), AssetPaths::kConfigAssetExtension, AssetPaths::kGeneralAssetsIndex, 1);
            if (load) itemLoads.push_back(std::move(load));
        }
    } else {
        Log::WriteError("FirstLoad without the global type table");
    }

    // 3. In request order.
    for (const std::shared_ptr<AsyncLoad>& load : itemLoads) {
        while (!load->isDone()) co_await engine::NextFrame{};
        auto* item = dynamic_cast<ItemAsset*>(load->asset.get());
        if (item == nullptr) {
            Log::WriteError("ItemAsset not found " + load->path);
            continue;
        }
        // The key is the type written in the asset, not the type that was requested. If two assets
        // carry the same type, the dictionary keeps the later one while the list holds both.
        ItemAssetsDict[item->globalType] = item;
        ItemAssetsList.emplace_back(item);
    }

    // 4. The twelve site templates at cost 0, all started in this frame.
    std::array<std::shared_ptr<AsyncLoad>, kSiteSlots> siteLoads{};
    // Starts at 1 so that a site's number is also its slot; slot 0 stays empty in both arrays.
    for (int32_t site = 1; site < kSiteSlots; ++site) {
        siteLoads[static_cast<size_t>(site)] = LoadBundleAssetAsync<SiteTemplate>(
            AssetPaths::SiteTemplate(static_cast<Site>(site)), AssetPaths::kConfigAssetExtension,
            AssetPaths::kGeneralAssetsIndex, 0);
    }
    // Runs the queue's update by hand so that it sees the new requests in this frame rather than
    // at its next regular turn.
    if (asyncLoadQueue) asyncLoadQueue->LateUpdate();

    // 5. Move finished templates into their slots; wait at the first unfinished one.
    int32_t templatesFound = 0;
    // Each pass stores the finished templates up to the first unfinished one. If sites 1 to 3 are
    // done and 4 is not, 1 to 3 are stored and their requests dropped; the next frame skips those
    // three empty entries and checks 4 again.
    for (;;) {
        bool allDone = true;
        for (int32_t site = 1; site < kSiteSlots; ++site) {
            std::shared_ptr<AsyncLoad>& load = siteLoads[static_cast<size_t>(site)];
            if (!load) continue;
            if (!load->isDone()) {
                allDone = false;
                break;
            }
            auto* siteTemplate = dynamic_cast<SiteTemplate*>(load->asset.get());
            // An asset that is missing or of another class leaves a null slot without a log entry,
            // which is why later loops over SiteTemplates test for null.
            SiteTemplates[static_cast<size_t>(site)] = siteTemplate;
            if (siteTemplate != nullptr) ++templatesFound;
            // Dropping the request marks the site as handled, so later passes neither store nor
            // count it again.
            load.reset();
        }
        // Also reached at once when no request was created, because empty entries do not clear
        // allDone.
        if (allDone) break;
        co_await engine::NextFrame{};
    }

    // 6. One more frame (the boot's fast-start switch is off in the game).
    co_await engine::NextFrame{};

    // 7. Link the tuning values, then sort every template's blocks and reset its run values.
    LinkValuesFromGeneralConfigs();
    for (int32_t site = 1; site < kSiteSlots; ++site) {
        SiteTemplate* siteTemplate = SiteTemplates[static_cast<size_t>(site)].get();
        if (siteTemplate == nullptr) continue;
        siteTemplate->CategorizeBlocks();
        siteTemplate->ResetRunValues();
    }

    // 8. Wait for the database's commit of the seed ghost runs.
    if (!seedJobs.empty()) {
        // Only the last job is polled, which relies on the jobs finishing in list order. Any code
        // other than NotDone ends the wait.
        const Brisko::Database::JobPtr last = seedJobs.back();
        while (last->doneCode() == Brisko::Database::JobDoneBase::NotDone) co_await engine::NextFrame{};
    }

    // 9. The first load is done.
    FirstLoadDone = true;
}

// ---- typed look-ups ----

CharacterInfoAsset::CharacterInfo ResLoad::GetCharacterInfo(Enums::Character character) {
    const ResLoad* loader = instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    if (characters == nullptr) {
        Log::WriteError("GetCharacterInfo without the character asset");
        return {};
    }
    return characters->GetCharacterInfo(character);
}

Enums::Character ResLoad::GetCharacterOriginalType(Enums::Character character) {
    const ResLoad* loader = instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    if (characters == nullptr) return character;
    // Follows CopyValuesFrom for one step only. If A copies B and B copies C, the answer for A is
    // B, not C.
    const Enums::Character source = characters->Record(character).CopyValuesFrom;
    return source != Enums::Character::None ? source : character;
}


// None and a missing loader are turned away before a path is built, with the image's name in the
// log.
engine::Sprite* ResLoad::GetImage(Images image) {
    if (image == Images::None || instance() == nullptr) {
        Log::WriteError("Sprite not found. ImageName: " + engine::EnumToString(image));
        return nullptr;
    }
    return LoadBundleAsset<engine::Sprite>(AssetPaths::Sprite(image), AssetPaths::kSpriteExtension,
                                           AssetPaths::kSpritesIndex);
}

std::shared_ptr<AsyncLoad> ResLoad::GetImageAsync(Images image) {
    return GetSpriteAsync(AssetPaths::Sprite(image), AssetPaths::kSpriteExtension, AssetPaths::kSpritesIndex);
}

namespace {

// The table row's image of the type; None (with the long message) when the type or the loader is missing.
bool ImageOfGlobalType(GLOBALTYPE type, ResLoadImages::Images& image) {
    ResLoad* loader = ResLoad::instance();
    const int32_t number = static_cast<int32_t>(type);
    // A missing loader or table counts as length 0, so the range test below also covers those
    // cases: type 5 without a table fails because 5 >= 0. On failure the image argument is left
    // untouched, so callers set it to None first.
    const int32_t length = loader != nullptr && loader->globalTypeInfoAsset
                               ? static_cast<int32_t>(loader->globalTypeInfoAsset->infos.size())
                               : 0;
    if (number < 1 || number >= length || loader == nullptr) {
        Log::WriteError("Sprite not found with globalType: " + std::to_string(number) + " " + engine::EnumToString(type) +
                        " instance " + (loader != nullptr ? "True" : "False"));
        return false;
    }
    image = loader->globalTypeInfoAsset->infos[static_cast<size_t>(number)].image;
    return true;
}

}  // namespace

engine::Sprite* ResLoad::GetImageWithGlobalType(GLOBALTYPE type) {
    Images image = Images::None;
    if (!ImageOfGlobalType(type, image)) return nullptr;
    // The static_cast relies on the Sprite type requested in the same call. A failed load is
    // reported below with the global type, which tells more than the sprite path alone.
    auto* sprite = static_cast<engine::Sprite*>(TryLoadBundleAsset(AssetPaths::Sprite(image), AssetPaths::kSpriteExtension,
                                                                   AssetPaths::kSpritesIndex,
                                                                   engine::AssetType::Of<engine::Sprite>()));
    if (sprite == nullptr) {
        Log::WriteError("Sprite not found with globalType: " + std::to_string(static_cast<int32_t>(type)) + " " +
                        engine::EnumToString(type));
    }
    return sprite;
}

// A null request means that the type has no usable table row, which has already been logged;
// callers must test for it before polling.
std::shared_ptr<AsyncLoad> ResLoad::GetImageWithGlobalTypeAsync(GLOBALTYPE type) {
    Images image = Images::None;
    if (!ImageOfGlobalType(type, image)) return nullptr;
    return GetImageAsync(image);
}

// Loads nothing: the enum value is an index into the sprites that the linker asset already
// references. Values past the end of that array and empty slots both give null, without a log
// entry.
engine::Sprite* ResLoad::GetLoadedImage(LoadedImages image) {
    ResLoad* loader = instance();
    if (image == LoadedImages::None || loader == nullptr || !loader->spritesLinkerAsset) return nullptr;
    const auto& images = loader->spritesLinkerAsset->LoadedImages;
    const auto i = static_cast<size_t>(image);
    return i < images.size() ? images[i].get() : nullptr;
}

engine::Sprite* ResLoad::GetLoadedImage(std::string_view imageName) {
    LoadedImages image = LoadedImages::None;
    if (!engine::TryParseEnum(imageName, image)) {
        Log::WriteError("Enum to string failed " + std::string(imageName) + " " + "no value of LoadedImages is named '" +
                        std::string(imageName) + "'");
        // Sets None again whatever the failed parse left behind. The look-up below then returns
        // null, so an unknown name produces two log messages.
        image = LoadedImages::None;
    }
    engine::Sprite* sprite = GetLoadedImage(image);
    if (sprite == nullptr) Log::WriteError("Image wass null with type " + engine::EnumToString(image));
    return sprite;
}

// The table is filled clip by clip in LoadSoundEffects, so asking for a clip before its turn logs
// an error and returns null, just as for a clip that failed to load.
engine::AudioClip* ResLoad::getAudioEffectClip(AudioEffectClips clip) const {
    auto it = soundEffectClips.find(static_cast<int32_t>(clip));
    engine::AudioClip* audio = it != soundEffectClips.end() ? it->second.get() : nullptr;
    if (audio == nullptr) Log::WriteError("Audio clip was null: " + engine::EnumToString(clip));
    return audio;
}

engine::AudioClip* ResLoad::getAudioMusicClip(std::string_view trackName) {
    return LoadBundleAsset<engine::AudioClip>(AssetPaths::Music(trackName), AssetPaths::kAudioExtension,
                                              AssetPaths::kGeneralAssetsIndex);
}

// ---- lane objects ----

std::string ResLoad::GetLaneObjectPath(Site site, LaneObjectType type, bool usesSharedAsset, int32_t assetIndex) const {
    // The object's asset type picks the path scheme. Collectables ignore the site and the shared
    // flag, while obstacles use both along with the site's theme. Without the lane-object info
    // asset the type is None, which ends in the default branch with an empty path.
    const Enums::LaneObjectAssetType assetType = GetLaneObjectAssetType(type);
    switch (assetType) {
        case Enums::LaneObjectAssetType::Collectable:
            return AssetPaths::Collectable(type, assetIndex);
        case Enums::LaneObjectAssetType::Obstacle:
            return AssetPaths::Obstacle(GetThemeFromSite(site), site, type, usesSharedAsset, assetIndex);
        default:
            Log::WriteError("Unhandled LaneObjectAssetType " + std::to_string(static_cast<int32_t>(assetType)) + " " +
                            engine::EnumToString(assetType));
            return {};
    }
}

engine::GameObject* ResLoad::GetLaneObject(Site site, LaneObjectType type, bool usesSharedAsset, int32_t assetIndex) const {
    const std::string path = GetLaneObjectPath(site, type, usesSharedAsset, assetIndex);
    // An empty path means that the type had no path scheme; GetLaneObjectPath has already logged
    // it.
    if (path.empty()) return nullptr;
    return TemplateOf(LoadBundleAsset(path, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex));
}

// Hands back the request itself, or null when there is no path. The check that the asset is a
// GameObject, which GetLaneObject does through TemplateOf, is left to the caller.
std::shared_ptr<AsyncLoad> ResLoad::GetLaneObjectAsync(Site site, LaneObjectType type, bool usesSharedAsset,
                                                       int32_t assetIndex) const {
    const std::string path = GetLaneObjectPath(site, type, usesSharedAsset, assetIndex);
    if (path.empty()) return nullptr;
    return LoadBundleAssetAsync(path, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
}

// ---- caches ----

engine::GameObject* ResLoad::GetLaneObjectCached(Site site, uint32_t key) const {
    // Only reads the cache. Null means not cached yet, and it is up to the caller to load the
    // prefab and add it.
    std::shared_ptr<LaneObjectTable> table = DictSiteToDictLaneObjectPrefab.Get(SiteKey(site));
    if (!table) return nullptr;
    auto it = table->find(key);
    return it != table->end() ? it->second.get() : nullptr;
}

// Creates the site's table on first use, and adding the same key again replaces the prefab. Keys
// from PackLaneObjectKey are distinct only for indexes 0 to 255: a shared asset of type 5 with
// index 2 gives 0x02000501, but index 256 wraps to 0 and would overwrite that entry.
void ResLoad::AddLaneObjectCached(Site site, uint32_t key, engine::GameObject* prefab) {
    std::shared_ptr<LaneObjectTable> table = DictSiteToDictLaneObjectPrefab.Get(SiteKey(site));
    if (!table) {
        table = std::make_shared<LaneObjectTable>();
        // Room for 30 entries up front to avoid early rehashing; it is not a limit.
        table->reserve(30);
        // The dictionary and the local pointer share one table, so the write below reaches the
        // cached copy.
        DictSiteToDictLaneObjectPrefab.Add(SiteKey(site), table);
    }
    (*table)[key] = prefab;
}

namespace {

// Serves both the terrain and the lane-part cache. An unknown site, an index outside 0 to 19 and
// an empty slot all give null without a log entry, so callers can treat each as not cached.
engine::GameObject* GetPiece(const Brisko::Collections::Int16SmallDictionary<std::shared_ptr<ResLoad::PieceArray>>& dict,
                             Site site, int32_t assetIndex) {
    std::shared_ptr<ResLoad::PieceArray> pieces = dict.Get(SiteKey(site));
    if (!pieces || assetIndex < 0 || assetIndex >= static_cast<int32_t>(pieces->size())) return nullptr;
    return (*pieces)[static_cast<size_t>(assetIndex)].get();
}

void AddPiece(Brisko::Collections::Int16SmallDictionary<std::shared_ptr<ResLoad::PieceArray>>& dict, Site site,
              int32_t assetIndex, engine::GameObject* prefab) {
    std::shared_ptr<ResLoad::PieceArray> pieces = dict.Get(SiteKey(site));
    if (!pieces) {
        pieces = std::make_shared<ResLoad::PieceArray>();
        dict.Add(SiteKey(site), pieces);
    }
    // The array has a fixed size and cannot grow: index 19 is the last one accepted, and 20 is
    // logged and dropped. The site's array has been created by then, but its slots stay null, so
    // GetPiece still reports nothing cached.
    if (assetIndex < 0 || assetIndex >= static_cast<int32_t>(pieces->size())) {
        Log::WriteError("Piece cache index oob " + std::to_string(assetIndex) + " site " + engine::EnumToString(site));
        return;
    }
    (*pieces)[static_cast<size_t>(assetIndex)] = prefab;
}

}  // namespace

engine::GameObject* ResLoad::GetSiteTerrainCached(Site site, int32_t assetIndex) const {
    return GetPiece(DictToTerrainPiecePrefab, site, assetIndex);
}

// Terrain and lane parts live in separate dictionaries, so the same site and index may be used in
// both without a clash.
void ResLoad::AddSiteTerrainCached(Site site, int32_t assetIndex, engine::GameObject* prefab) {
    AddPiece(DictToTerrainPiecePrefab, site, assetIndex, prefab);
}

engine::GameObject* ResLoad::GetLanePartCached(Site site, int32_t assetIndex) const {
    return GetPiece(DictToLanePartPrefab, site, assetIndex);
}

// Lane parts use the same PieceArray type as terrain, so kTerrainSlots sets the index limit for
// both.
void ResLoad::AddLanePartCached(Site site, int32_t assetIndex, engine::GameObject* prefab) {
    AddPiece(DictToLanePartPrefab, site, assetIndex, prefab);
}

// Props are keyed by type alone, without the index and shared flag of lane objects, so a site
// holds one template per type.
engine::GameObject* ResLoad::GetPropCached(Site site, LaneObjectType type) const {
    std::shared_ptr<PropTable> table = DictToDictPropPrefab.Get(SiteKey(site));
    if (!table) return nullptr;
    auto it = table->find(static_cast<int32_t>(type));
    return it != table->end() ? it->second.get() : nullptr;
}

void ResLoad::AddPropCached(Site site, LaneObjectType type, engine::GameObject* prefab) {
    std::shared_ptr<PropTable> table = DictToDictPropPrefab.Get(SiteKey(site));
    if (!table) {
        table = std::make_shared<PropTable>();
        table->reserve(50);
        DictToDictPropPrefab.Add(SiteKey(site), table);
    }
    (*table)[static_cast<int32_t>(type)] = prefab;
}

// Gives each listed type an array of null templates to be filled later: ten slots for power-ups
// and one for each of the other eleven types, 21 in all. A new collectable type needs a row here
// to get an array.
void ResLoad::SetupCollectableArrays() {
    // Runs from Awake and again on every cache clear. Starting with a new dictionary means that
    // Add never meets a key left from the previous setup.
    DictToCollectablePrefabArray = Brisko::Collections::Int32SmallDictionary<std::shared_ptr<std::vector<Template>>>(
        DictToCollectablePrefabArray.StartCapacity);
    const std::pair<LaneObjectType, size_t> kArrays[] = {
        {LaneObjectType::Collectable_PowerUp, 10},     {LaneObjectType::Collectable_Coin, 1},
        {LaneObjectType::Collectable_PowerIcon, 1},    {LaneObjectType::Collectable_DoubleCoins, 1},
        {LaneObjectType::Collectable_Magnet, 1},       {LaneObjectType::Collectable_FirstPerson, 1},
        {LaneObjectType::Collectable_Pogostick, 1},    {LaneObjectType::Collectable_SuperPowers, 1},
        {LaneObjectType::Collectable_SuperHero, 1},    {LaneObjectType::Collectable_EnergyIcon, 1},
        {LaneObjectType::Collectable_Letter, 1},       {LaneObjectType::Collectable_VillainToken, 1},
    };
    for (const auto& [type, slots] : kArrays)
        DictToCollectablePrefabArray.Add(static_cast<int32_t>(type), std::make_shared<std::vector<Template>>(slots));
}

// Each cache is replaced by an empty one that takes over the old start capacity, read before the
// assignment happens. Tables are held by shared_ptr, so one that other code still holds lives on,
// but it is no longer reachable through the cache.
void ResLoad::ClearLaneObjectCache() {
    using Brisko::Collections::Int16SmallDictionary;
    DictSiteToDictLaneObjectPrefab =
        Int16SmallDictionary<std::shared_ptr<LaneObjectTable>>(DictSiteToDictLaneObjectPrefab.StartCapacity);
    DictToTerrainPiecePrefab = Int16SmallDictionary<std::shared_ptr<PieceArray>>(DictToTerrainPiecePrefab.StartCapacity);
    DictToLanePartPrefab = Int16SmallDictionary<std::shared_ptr<PieceArray>>(DictToLanePartPrefab.StartCapacity);
    DictToDictPropPrefab = Int16SmallDictionary<std::shared_ptr<PropTable>>(DictToDictPropPrefab.StartCapacity);
    DictEffectPrefabs = Int16SmallDictionary<Template>(DictEffectPrefabs.StartCapacity);
    // The assignments above leave the collectable dictionary alone; this call replaces it and puts
    // the empty slot arrays back.
    SetupCollectableArrays();
}

// ---- effects, sites, repairables ----

engine::GameObject* ResLoad::LoadEffect(EffectPrefabs effect) {
    const auto key = static_cast<int16_t>(effect);
    if (engine::GameObject* cached = DictEffectPrefabs.Get(key).get()) return cached;
    engine::GameObject* prefab = TemplateOf(
        LoadBundleAsset(GetEffectPrefabPath(effect), AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex));
    // Only a prefab that was found is cached, so a failed effect is tried again at the next call.
    if (prefab != nullptr) DictEffectPrefabs.AddOverride(key, prefab);
    return prefab;
}

std::string ResLoad::GetEffectPrefabPath(EffectPrefabs effect) { return AssetPaths::Effect(effect); }

std::string ResLoad::GetSiteTemplatePath(Site site) { return AssetPaths::SiteTemplate(site); }

// Asks for the prefab as its Transform rather than as a GameObject. The result is not stored in
// this class's caches, so each call goes back to the bundle loader.
engine::Transform* ResLoad::GetRepairableObject(Enums::RepairableType type) const {
    return LoadBundleAsset<engine::Transform>(AssetPaths::Repairable(type), AssetPaths::kPrefabExtension,
                                              AssetPaths::kGeneralAssetsIndex);
}

// Without the theme asset the answer is None, and GetLaneObjectPath passes that on into the
// obstacle path.
Enums::Theme ResLoad::GetThemeFromSite(Site site) const {
    return themeInfoAsset ? themeInfoAsset->GetSiteTheme(site) : Enums::Theme::None;
}

// The edit-mode argument has no effect on the result.
Enums::LaneObjectAssetType ResLoad::GetLaneObjectAssetType(LaneObjectType type, bool /*editMode*/) const {
    return laneObjectInfoAsset ? laneObjectInfoAsset->GetLaneObjectAssetType(type) : Enums::LaneObjectAssetType::None;
}

bool ResLoad::IsLaneObjectPowerUp(LaneObjectType type) const {
    return laneObjectInfoAsset && laneObjectInfoAsset->IsLaneObjectPowerUp(type);
}

// Finds only what FirstLoad has stored, so it logs and returns null before step 3 reaches the
// item, and also for types without the Skill flag unless a loaded asset names that type itself.
ItemAsset* ResLoad::FindItemAsset(GLOBALTYPE type) const {
    auto it = ItemAssetsDict.find(type);
    ItemAsset* item = it != ItemAssetsDict.end() ? it->second.get() : nullptr;
    if (item == nullptr) {
        Log::WriteError("FindItemAsset item not found " + std::to_string(static_cast<int32_t>(type)) + " " +
                        engine::EnumToString(type));
    }
    return item;
}

// Searches the sites in ascending order, and within a site the level blocks before the transition
// blocks; the first match wins if an identifier occurs twice. The result points into the asset's
// own block list, so it must not outlive that asset or a change to the list.
const BlockTemplate* ResLoad::FindBlockTemplate(Enums::BlockIdentifier blockIdentifier) const {
    for (int32_t site = 1; site < kSiteSlots; ++site) {
        const SiteTemplate* siteTemplate = SiteTemplates[static_cast<size_t>(site)].get();
        if (siteTemplate == nullptr) continue;
        for (const BlockInfo* table : {siteTemplate->LevelBlockInfo.get(), siteTemplate->TransitionBlocks.get()}) {
            if (table == nullptr) continue;
            for (const BlockTemplate& block : table->Blocks)
                if (block.BlockIdentifier == blockIdentifier) return &block;
        }
    }
    Log::WriteError("Block not found " + std::to_string(static_cast<int32_t>(blockIdentifier)) + " " +
                    engine::EnumToString(blockIdentifier));
    return nullptr;
}

