#pragma once
// The game's asset registry: typed look-ups of sprites, effects, lane objects, terrain pieces, item
// assets, site templates and sound effects; the per-site object-template caches; the first load at boot
// (sound effects, seed ghost runs, item assets of every Skill-flagged type, the twelve site templates).
// One object exists, created with the "init" scene and alive across scene loads.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "characters/skills/ItemAsset.h"
#include "assets/ResLoadBase.h"
#include "assets/ResLoadImages.h"
#include "assets/RuntimeTextureAtlaser.h"
#include "core/AudioEffectClips.h"
#include "core/Enums.h"
#include "core/SmallDictionary.h"
#include "characters/AccessoriesAsset.h"
#include "characters/CharacterInfoAsset.h"
#include "data/CurrenciesAsset.h"
#include "data/MissionFixesAsset.h"
#include "data/Missions.h"
#include "data/RepairableType.h"
#include "data/SmallConfigAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "ghosts/Multiplayer.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/LaneObjectType.h"
#include "level/SiteTemplate.h"
#include "level/ThemeInfoAsset.h"

class ResLoad : public ResLoadBase {
public:
    using Images = ResLoadImages::Images;
    using DataTextures = ResLoadImages::DataTextures;
    using LoadedImages = ResLoadEnums::LoadedImages;
    using EffectPrefabs = ResLoadEnums::EffectPrefabs;

    struct RepairableTypeComparer {
        size_t operator()(Enums::RepairableType t) const { return static_cast<uint8_t>(t); }
        bool operator()(Enums::RepairableType a, Enums::RepairableType b) const { return a == b; }
    };

    static constexpr int32_t kSiteSlots = static_cast<int32_t>(Enums::Site::COUNT);
    static constexpr size_t kTerrainSlots = 20;
    static constexpr size_t kLanePartSlots = 20;

    using Template = engine::Ptr<engine::GameObject>;
    using LaneObjectTable = std::unordered_map<uint32_t, Template>;
    using PieceArray = std::array<Template, kTerrainSlots>;
    using PropTable = std::unordered_map<int32_t, Template>;

    // Packed lane-object key: bits 0-7 the shared-asset flag, 8-23 the lane-object type, 24-31 the index.
    static uint32_t PackLaneObjectKey(bool usesSharedAsset, Enums::LaneObjectType type, int32_t assetIndex) {
        return (usesSharedAsset ? 1u : 0u) | ((static_cast<uint32_t>(type) & 0xFFFFu) << 8) |
               ((static_cast<uint32_t>(assetIndex) & 0xFFu) << 24);
    }

    static ResLoad* instance() { return _resLoadInstance; }

    // ---- configuration assets referenced by the loader object (set in the init scene) ----
    engine::Ptr<SpritesLinkerAsset> spritesLinkerAsset;
    // The roster and the accessories (the character assets).
    engine::Ptr<CharacterInfoAsset> characterInfoAsset;
    engine::Ptr<AccessoriesAsset> accessoriesAsset;
    // TODO(stub): trophyRoadAsset comes with its subsystem.
    engine::Ptr<::MissionFixesAsset> MissionFixesAsset;
    engine::Ptr<CurrenciesAsset> currenciesAsset;
    engine::Ptr<LaneObjectInfoAsset> laneObjectInfoAsset;
    engine::Ptr<ThemeInfoAsset> themeInfoAsset;
    engine::Ptr<MissionsAsset> missionsAsset;
    engine::Ptr<Multiplayer> multiplayer;
    engine::Ptr<MissionsAsset> missionsAssetOriginal;
    engine::Ptr<MissionsInfoAsset> missionsInfoAsset;
    engine::Ptr<AudioBaseAsset> audioBase;
    // The atlaser of the init scene (a component beside the registry), alive across scene loads with it.
    engine::Ptr<RuntimeTextureAtlaser> runtimeTextureAtlaser;

    // ---- object-template caches, keyed by site ----
    Brisko::Collections::Int16SmallDictionary<std::shared_ptr<LaneObjectTable>> DictSiteToDictLaneObjectPrefab{5};
    Brisko::Collections::Int16SmallDictionary<std::shared_ptr<PieceArray>> DictToTerrainPiecePrefab{3};
    Brisko::Collections::Int16SmallDictionary<std::shared_ptr<PieceArray>> DictToLanePartPrefab{3};
    Brisko::Collections::Int16SmallDictionary<std::shared_ptr<PropTable>> DictToDictPropPrefab{2};
    Brisko::Collections::Int16SmallDictionary<Template> DictEffectPrefabs{39};
    // Lane-object type to its collectable template variants (filled by the level).
    Brisko::Collections::Int32SmallDictionary<std::shared_ptr<std::vector<Template>>> DictToCollectablePrefabArray{20};

    std::array<engine::Ptr<SiteTemplate>, kSiteSlots> SiteTemplates{};
    bool FirstLoadDone = false;
    std::unordered_map<Brisko::Base::GLOBALTYPE, engine::Ptr<ItemAsset>, GlobalTypeComparer, GlobalTypeComparer>
        ItemAssetsDict;
    std::vector<engine::Ptr<ItemAsset>> ItemAssetsList;
    std::unordered_map<int32_t, engine::Ptr<engine::AudioClip>> soundEffectClips;

    template <class F>
    static void Fields(F& f) {
        ResLoadBase::Fields(f);
        f("spritesLinkerAsset", &ResLoad::spritesLinkerAsset)("laneObjectInfoAsset", &ResLoad::laneObjectInfoAsset)(
            "themeInfoAsset", &ResLoad::themeInfoAsset)("missionsAsset", &ResLoad::missionsAsset)(
            "multiplayer", &ResLoad::multiplayer)("missionsInfoAsset", &ResLoad::missionsInfoAsset)(
            "audioBase", &ResLoad::audioBase)("MissionFixesAsset", &ResLoad::MissionFixesAsset)(
            "currenciesAsset", &ResLoad::currenciesAsset)("runtimeTextureAtlaser", &ResLoad::runtimeTextureAtlaser)(
            "characterInfoAsset", &ResLoad::characterInfoAsset)("accessoriesAsset", &ResLoad::accessoriesAsset);
    }

    // Registers the configuration-asset classes that the registry's content names ("$type"). Runs at
    // start-up (before any scene or bundle is read); calling it again changes nothing.
    static void RegisterAssetTypes();

    void Awake() override;
    // The first frame: starts the sound-effect preload and the first load.
    void Start() override;
    void OnDestroy() override;

    // ---- typed look-ups ----
    static engine::Sprite* GetImage(Images image);
    static std::shared_ptr<AsyncLoad> GetImageAsync(Images image);
    static engine::Sprite* GetImageWithGlobalType(Brisko::Base::GLOBALTYPE type);
    static std::shared_ptr<AsyncLoad> GetImageWithGlobalTypeAsync(Brisko::Base::GLOBALTYPE type);
    static engine::Sprite* GetLoadedImage(LoadedImages image);
    // The text form: parses the name first.
    static engine::Sprite* GetLoadedImage(std::string_view imageName);
    engine::AudioClip* getAudioEffectClip(AudioEffectClips clip) const;
    // Synchronous load of "Audio/Music/" + track + ".wav".
    static engine::AudioClip* getAudioMusicClip(std::string_view trackName);

    std::string GetLaneObjectPath(Enums::Site site, Enums::LaneObjectType type, bool usesSharedAsset,
                                  int32_t assetIndex) const;
    engine::GameObject* GetLaneObject(Enums::Site site, Enums::LaneObjectType type, bool usesSharedAsset,
                                      int32_t assetIndex) const;
    std::shared_ptr<AsyncLoad> GetLaneObjectAsync(Enums::Site site, Enums::LaneObjectType type, bool usesSharedAsset,
                                                  int32_t assetIndex) const;

    engine::GameObject* GetLaneObjectCached(Enums::Site site, uint32_t key) const;
    void AddLaneObjectCached(Enums::Site site, uint32_t key, engine::GameObject* prefab);
    engine::GameObject* GetSiteTerrainCached(Enums::Site site, int32_t assetIndex) const;
    void AddSiteTerrainCached(Enums::Site site, int32_t assetIndex, engine::GameObject* prefab);
    engine::GameObject* GetLanePartCached(Enums::Site site, int32_t assetIndex) const;
    void AddLanePartCached(Enums::Site site, int32_t assetIndex, engine::GameObject* prefab);
    engine::GameObject* GetPropCached(Enums::Site site, Enums::LaneObjectType type) const;
    void AddPropCached(Enums::Site site, Enums::LaneObjectType type, engine::GameObject* prefab);
    // Replaces every object-template cache with a new empty one and sets up the collectable arrays again.
    void ClearLaneObjectCache();

    engine::GameObject* LoadEffect(EffectPrefabs effect);
    static std::string GetEffectPrefabPath(EffectPrefabs effect);
    static std::string GetSiteTemplatePath(Enums::Site site);
    engine::Transform* GetRepairableObject(Enums::RepairableType type) const;

    Enums::Theme GetThemeFromSite(Enums::Site site) const;
    Enums::LaneObjectAssetType GetLaneObjectAssetType(Enums::LaneObjectType type, bool editMode = false) const;
    bool IsLaneObjectPowerUp(Enums::LaneObjectType type) const;

    ItemAsset* FindItemAsset(Brisko::Base::GLOBALTYPE type) const;
    // A copy of the character's record (an empty one without the character asset or outside its table).
    static CharacterInfoAsset::CharacterInfo GetCharacterInfo(Enums::Character character);
    // The character whose values this one copies, or the character itself when it copies none (also
    // without the character asset).
    static Enums::Character GetCharacterOriginalType(Enums::Character character);
    const BlockTemplate* FindBlockTemplate(Enums::BlockIdentifier blockIdentifier) const;

    // Links the tuning values in force into the loaded assets: every character's stunt levels become the
    // tuning asset's stunt prices of their type (and the facade's stunt lists are rebuilt); site template
    // s shares the three weight records of entry s - 1 of siteValues.sites; the UI drag threshold; then
    // the facade reloads the missions and repairs the unlocks; last the resources queue's limit (15 when
    // the tuning value is 0 or less). Without the tuning asset only the mission reload and the repairs run
    // (logged once).
    void LinkValuesFromGeneralConfigs();

    // Puts this install into an A/B test group of the tuning asset (by PluginUserId2 modulo 100), on a
    // run-time copy of GeneralConfigsOriginal, or back to the untouched assets when no group is chosen;
    // then links the tuning values again and tells the player's character to reload them. Runs again
    // start from the untouched assets, so groups never stack. Without the tuning asset it logs once and
    // only links.
    void ApplyAbTests();
    // The index of the group that the install number r (0..99) falls into, -1 for none.
    static int32_t ChooseAbTestGroup(const std::vector<GeneralConfigsAsset::AbTestGroup>& groups, uint64_t r);

    // The lane-object type that the missions info asset gives for the current mission's goal.
    Enums::LaneObjectType GetCurrentMissionTargetType() const;

protected:
    bool HoldsRuntimeAsset(const engine::Object* asset) const override;

public:

private:
    static inline ResLoad* _resLoadInstance = nullptr;

    void SetupCollectableArrays();
    engine::Routine LoadSoundEffects();
    engine::Routine FirstLoad();
};
