#pragma once
// The roster: one record per playable character (rig, save keys, power-ups, stunts, model, name, icons,
// sounds, copy source, accessories) and, per animation rig, its clip table. Loaded once by the asset
// registry (ResLoad::characterInfoAsset). Records are copied out to callers; the look-ups below read
// them in place.
//
// Character c is record c - 1 and clip type t entry t - 1 of a rig's table. A character outside the
// table (a damaged save, a ghost record from another version) logs "Character out of range <n>" and
// reads as an empty record, so every look-up answers its neutral value instead of reading past the end.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/GlobalType.h"
#include "assets/ResLoadImages.h"
#include "characters/CharacterEnums.h"
#include "characters/CharacterModelAsset.h"
#include "core/AudioEffectClips.h"
#include "core/Enums.h"
#include "data/ConfigEnums.h"
#include "data/GeneralConfigsAsset.h"
#include "data/IntValueFlag.h"
#include "data/UserDataValues.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ptr.h"
#include "level/LaneObjectType.h"
#include "ui/LocID.h"

class AsyncLoad;
namespace engine {
class Sprite;
}

class CharacterInfoAsset : public engine::ScriptableObject {
public:
    using GLOBALTYPE = Brisko::Base::GLOBALTYPE;
    using IntValues = Brisko::UserDataHandling::IntValues;
    using IntValueFlag = Brisko::UserDataHandling::IntValueFlag;
    using Images = ResLoadImages::Images;
    using StuntLevel = GeneralConfigsAsset::StuntLevel;

    struct PowerUpLevel {
        int32_t Price = 0;
        float Duration = 0.0f;  // seconds
        template <class F>
        static void Fields(F& f) {
            f("Price", &PowerUpLevel::Price)("Duration", &PowerUpLevel::Duration);
        }
    };

    struct CharacterPowerUps {
        GLOBALTYPE PowerUp = GLOBALTYPE::None;
        GLOBALTYPE PriceCurrency = GLOBALTYPE::None;
        Enums::LaneObjectType CollectableType = Enums::LaneObjectType::None;  // the lane object that gives it
        IntValues PowerUpSaveValue = IntValues::None;                          // its upgrade level slot
        std::vector<PowerUpLevel> PowerUpLevels;
        template <class F>
        static void Fields(F& f) {
            f("PowerUp", &CharacterPowerUps::PowerUp)("PriceCurrency", &CharacterPowerUps::PriceCurrency)(
                "CollectableType", &CharacterPowerUps::CollectableType)(
                "PowerUpSaveValue", &CharacterPowerUps::PowerUpSaveValue)("PowerUpLevels", &CharacterPowerUps::PowerUpLevels);
        }
    };

    struct Stunt {
        Enums::StuntType StuntType = Enums::StuntType::None;
        Loc::ID StuntName = Loc::ID::loc_none;
        Images StuntImage = Images::None;
        GLOBALTYPE PriceCurrency = GLOBALTYPE::None;
        IntValues StuntSaveValue = IntValues::None;  // the stunt's level slot
        // The level table (linked to the tuning asset's stunt prices when the registry links its values).
        GeneralConfigsAsset::CharacterStuntLevel StuntLevels;
        template <class F>
        static void Fields(F& f) {
            f("StuntType", &Stunt::StuntType)("StuntName", &Stunt::StuntName)("StuntImage", &Stunt::StuntImage)(
                "PriceCurrency", &Stunt::PriceCurrency)("StuntSaveValue", &Stunt::StuntSaveValue)(
                "StuntLevels", &Stunt::StuntLevels);
        }
    };

    struct CharacterInfo {
        Enums::Character Character = Enums::Character::None;
        Enums::CharacterRigType characterRigType = Enums::CharacterRigType::Pibmie;
        IntValueFlag UnlockSaveValue = IntValueFlag::None;
        IntValues AccessoryEquippedSaveValue = IntValues::None;
        std::vector<CharacterPowerUps> PowerUps;
        std::vector<Stunt> Stunts;
        engine::Ptr<CharacterModelAsset> characterModelAsset;
        // 0 for the customizable character, which is named by the player's nickname.
        Loc::ID CharacterName = Loc::ID::loc_none;
        Images characterIcon = Images::None;
        Images characterIconHidden = Images::None;
        AudioEffectClips CharacterSelectAudio = AudioEffectClips::None;
        AudioEffectClips CharacterSpecialJumpAudio = AudioEffectClips::None;
        AudioEffectClips CharacterFallAudio = AudioEffectClips::None;
        // None, or the character whose stunts (and hero-like look) this one takes.
        Enums::Character CopyValuesFrom = Enums::Character::None;
        // Worn always (None or COUNT: none).
        Enums::AccessoryType defaultAccessory = Enums::AccessoryType::None;
        std::vector<Enums::AccessoryType> UsableAccessories;

        template <class F>
        static void Fields(F& f) {
            using S = CharacterInfo;
            f("Character", &S::Character)("characterRigType", &S::characterRigType)("UnlockSaveValue", &S::UnlockSaveValue)(
                "AccessoryEquippedSaveValue", &S::AccessoryEquippedSaveValue)("PowerUps", &S::PowerUps)(
                "Stunts", &S::Stunts)("characterModelAsset", &S::characterModelAsset)("CharacterName", &S::CharacterName)(
                "characterIcon", &S::characterIcon)("characterIconHidden", &S::characterIconHidden)(
                "CharacterSelectAudio", &S::CharacterSelectAudio)("CharacterSpecialJumpAudio", &S::CharacterSpecialJumpAudio)(
                "CharacterFallAudio", &S::CharacterFallAudio)("CopyValuesFrom", &S::CopyValuesFrom)(
                "defaultAccessory", &S::defaultAccessory)("UsableAccessories", &S::UsableAccessories);
        }
    };

    struct AnimClipInfo {
        Enums::AnimationClipType animationClipType = Enums::AnimationClipType::None;
        engine::Ptr<engine::AnimationClip> animationClip;
        template <class F>
        static void Fields(F& f) {
            f("animationClipType", &AnimClipInfo::animationClipType)("animationClip", &AnimClipInfo::animationClip);
        }
    };

    struct AnimationClipInfos {
        Enums::CharacterRigType rigType = Enums::CharacterRigType::Pibmie;
        std::vector<AnimClipInfo> animClipInfos;  // clip type t at t - 1
        template <class F>
        static void Fields(F& f) {
            f("rigType", &AnimationClipInfos::rigType)("animClipInfos", &AnimationClipInfos::animClipInfos);
        }
    };

    GLOBALTYPE myType = GLOBALTYPE::None;
    std::vector<CharacterInfo> Characters;              // character c at c - 1
    std::vector<AnimationClipInfos> animationClipInfos;  // rig r at r

    template <class F>
    static void Fields(F& f) {
        f("myType", &CharacterInfoAsset::myType)("Characters", &CharacterInfoAsset::Characters)(
            "animationClipInfos", &CharacterInfoAsset::animationClipInfos);
    }

    // ---- look-ups ----
    // The record of c in place (an empty record outside the table, logged).
    const CharacterInfo& Record(Enums::Character c) const;
    CharacterInfo GetCharacterInfo(Enums::Character c) const { return Record(c); }
    Enums::CharacterRigType GetCharacterRigType(Enums::Character c) const { return Record(c).characterRigType; }
    IntValueFlag GetCharacterUnlockSaveValue(Enums::Character c) const { return Record(c).UnlockSaveValue; }
    IntValues GetCharacterAccessoryEquippedSaveValue(Enums::Character c) const {
        return Record(c).AccessoryEquippedSaveValue;
    }
    IntValues GetCharacterEquippedAccessorySaveValue(Enums::Character c) const {
        return Record(c).AccessoryEquippedSaveValue;
    }
    // Index of the first power-up entry of that type; -1 when none.
    int32_t GetPowerUpIndex(Enums::Character c, GLOBALTYPE powerUp) const;
    // The upgrade level slot of the first entry of that power-up (or collectable); None when none.
    IntValues GetCharacterPowerUpSaveValue(Enums::Character c, GLOBALTYPE powerUp) const;
    IntValues GetCharacterPowerUpSaveValue(Enums::Character c, Enums::LaneObjectType collectableType) const;
    GLOBALTYPE GetCharacterPowerUpTypeWithLaneObject(Enums::Character c, Enums::LaneObjectType collectableType) const;
    // The localized name; the player's nickname for a record without a name.
    std::string GetCharacterName(Enums::Character c) const;
    engine::Sprite* GetCharacterIcon(Enums::Character c) const;
    std::shared_ptr<AsyncLoad> GetCharacterIconAsync(Enums::Character c) const;
    Images GetCharacterImage(Enums::Character c) const { return Record(c).characterIcon; }
    engine::Sprite* GetCharacterLockedIcon(Enums::Character c) const;
    // From the tuning asset's character unlock table (entry c - 1).
    Enums::UnlockType GetCharacterUnlockType(Enums::Character c) const;
    IntValues GetCharacterIntoPoolTimerSaveValue(Enums::Character c) const;
    int32_t GetCharacterIntoPoolAfterHours(Enums::Character c) const;
    // CompleteMissions: the entry's runtime price; otherwise allCharacterOverridePrice when it is 0 or
    // more, else the entry's price.
    int32_t GetCharacterUnlockPrice(Enums::Character c) const;
    AudioEffectClips GetCharacterSelectAudio(Enums::Character c) const { return Record(c).CharacterSelectAudio; }
    AudioEffectClips GetCharacterSpecialJumpAudio(Enums::Character c) const {
        return Record(c).CharacterSpecialJumpAudio;
    }
    AudioEffectClips GetCharacterFallAudio(Enums::Character c) const { return Record(c).CharacterFallAudio; }
    int32_t GetCharacterAccessoryCount(Enums::Character c) const {
        return static_cast<int32_t>(Record(c).UsableAccessories.size());
    }
    const std::vector<Enums::AccessoryType>& GetCharacterAccessories(Enums::Character c) const {
        return Record(c).UsableAccessories;
    }
    bool IsCopy(Enums::Character c) const { return Record(c).CopyValuesFrom != Enums::Character::None; }
    // The stunts of c, or of the character it copies.
    const std::vector<Stunt>& GetCharacterStunts(Enums::Character c) const;
    // Copy resolved; the first stunt of that type, an all-zero record when none.
    Stunt GetCharacterStunt(Enums::Character c, Enums::StuntType stuntType) const;
    // In c's own list (no copy resolution): the level slot of the first stunt of that type; None when none.
    IntValues GetCharactersStuntLevelSaveValue(Enums::Character c, Enums::StuntType stuntType) const;
    // In c's own list: the upgrade price at currentLevel (0 <= level < Length), else -1; -1 without the stunt.
    int32_t GetCharacterStuntNextLevelUpgradePrice(Enums::Character c, Enums::StuntType stuntType,
                                                   int32_t currentLevel) const;
    // Copy resolved: the score at currentLevel (0 < level < Length; level 0 has none), else -1.
    int32_t GetCharacterStuntScore(Enums::Character c, Enums::StuntType stuntType, int32_t currentLevel) const;
    // The table of the rig (c is not used); an empty table for a rig without one (logged).
    const AnimationClipInfos& GetAnimationClipInfos(Enums::CharacterRigType rig, Enums::Character c) const;
    // Entry t - 1 of the clip table of c's rig; nullptr when the table has no such entry (logged).
    engine::AnimationClip* GetAnimationClip(Enums::Character c, Enums::AnimationClipType type) const;

    // Links every stunt's level table to the tuning asset's stunt prices of its type.
    void LinkStuntPrices(const GeneralConfigsAsset& tuning);

private:
    const GeneralConfigsAsset::CharacterUnlockValues* UnlockEntry(Enums::Character c) const;
    static const Stunt* FindStunt(const std::vector<Stunt>& stunts, Enums::StuntType stuntType);
};
