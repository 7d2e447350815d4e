#pragma once
// Block templates: the description of one block of the road (its lanes and length, the lane-part and
// terrain models of its pieces, the props beside it, the obstacles, collectables and groups on its lanes
// and its trigger boxes), kept in BlockInfo tables. Each site template names two tables: its ordinary
// level blocks and its transition blocks.
//
// A block is BlockLength pieces of Gval::LanePieceLength (6) units long; piece i starts at local z 6 i.
// Lane index i of LaneCount lanes is the lane value i - LaneCount / 2 (integer division).
#include <cstdint>
#include <utility>
#include <vector>

#include "assets/GlobalType.h"
#include "core/Enums.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Vector3.h"
#include "engine/serialize/EnumNames.h"
#include "level/BlockIdentifier.h"
#include "level/LaneObjectEnums.h"
#include "level/LaneObjectType.h"
#include "level/LevelEnums.h"

namespace Enums {

enum class BlockType : uint8_t {
    Default = 0,  // an ordinary level block
    Junction_Right = 1,
    Junction_Left = 2,
    LowLaneEntrance = 3,
    HighLaneEntrance = 4,
    Junction_LeftAndRight = 5,
    StartingBlock = 6,
    EndingBlock = 7,
    SiteEntrance = 8,
    FreeRunCheckpoint = 9,
    Stunt = 10,
    Corridor = 11,
    Plug = 12,
    TeleportTransition = 13,
    HighLane_Junction_Right = 14,
    HighLane_Junction_Left = 15,
    Junction_LowLane_Right = 16,
    Junction_LowLane_Left = 17,
};

inline engine::EnumTable<BlockType> EnumNames(BlockType) {
    static constexpr engine::EnumEntry<BlockType> kNames[] = {
        {"Default", BlockType::Default},
        {"Junction_Right", BlockType::Junction_Right},
        {"Junction_Left", BlockType::Junction_Left},
        {"LowLaneEntrance", BlockType::LowLaneEntrance},
        {"HighLaneEntrance", BlockType::HighLaneEntrance},
        {"Junction_LeftAndRight", BlockType::Junction_LeftAndRight},
        {"StartingBlock", BlockType::StartingBlock},
        {"EndingBlock", BlockType::EndingBlock},
        {"SiteEntrance", BlockType::SiteEntrance},
        {"FreeRunCheckpoint", BlockType::FreeRunCheckpoint},
        {"Stunt", BlockType::Stunt},
        {"Corridor", BlockType::Corridor},
        {"Plug", BlockType::Plug},
        {"TeleportTransition", BlockType::TeleportTransition},
        {"HighLane_Junction_Right", BlockType::HighLane_Junction_Right},
        {"HighLane_Junction_Left", BlockType::HighLane_Junction_Left},
        {"Junction_LowLane_Right", BlockType::Junction_LowLane_Right},
        {"Junction_LowLane_Left", BlockType::Junction_LowLane_Left},
    };
    return kNames;
}

// The difficulty class of a block; the deck caps how many of each class it takes.
enum class BlockDifficulty : uint8_t { None = 0, VeryEasy = 1, Easy = 2, Normal = 3, Hard = 4, VeryHard = 5, COUNT = 6 };

inline engine::EnumTable<BlockDifficulty> EnumNames(BlockDifficulty) {
    static constexpr engine::EnumEntry<BlockDifficulty> kNames[] = {
        {"None", BlockDifficulty::None},     {"VeryEasy", BlockDifficulty::VeryEasy},
        {"Easy", BlockDifficulty::Easy},     {"Normal", BlockDifficulty::Normal},
        {"Hard", BlockDifficulty::Hard},     {"VeryHard", BlockDifficulty::VeryHard},
        {"COUNT", BlockDifficulty::COUNT},
    };
    return kNames;
}

// Properties of a block (a flag set; several flags are written as their sum).
enum class BlockFlags : int32_t {
    None = 0,
    ContainsMoving = 2,  // the block has moving obstacles
    ContainsSidewaysMoving = 4,
    DisableMirroring = 8,
    StuntLanesOnly = 16,
    AllowLongTransitionBlock = 32,
    EndOfRoad = 64,
    COUNT = 65,
};

inline engine::EnumTable<BlockFlags> EnumNames(BlockFlags) {
    static constexpr engine::EnumEntry<BlockFlags> kNames[] = {
        {"None", BlockFlags::None},
        {"ContainsMoving", BlockFlags::ContainsMoving},
        {"ContainsSidewaysMoving", BlockFlags::ContainsSidewaysMoving},
        {"DisableMirroring", BlockFlags::DisableMirroring},
        {"StuntLanesOnly", BlockFlags::StuntLanesOnly},
        {"AllowLongTransitionBlock", BlockFlags::AllowLongTransitionBlock},
        {"EndOfRoad", BlockFlags::EndOfRoad},
        {"COUNT", BlockFlags::COUNT},
    };
    return kNames;
}

// Height layers of lane objects.
enum class LAYER : uint8_t {
    Bottom = 0,
    Middle = 1,
    Top = 2,
    LevelBelow = 3,
    LevelAbove = 4,
    H4 = 5,
    H5 = 6,
    Collectable_H4 = 7,
    Collectable_H5 = 8,
    H3 = 9,
    H3_Plus_Collectable_H4 = 10,
    H3_Plus_Collectable_H5 = 11,
};

inline engine::EnumTable<LAYER> EnumNames(LAYER) {
    static constexpr engine::EnumEntry<LAYER> kNames[] = {
        {"Bottom", LAYER::Bottom},
        {"Middle", LAYER::Middle},
        {"Top", LAYER::Top},
        {"LevelBelow", LAYER::LevelBelow},
        {"LevelAbove", LAYER::LevelAbove},
        {"H4", LAYER::H4},
        {"H5", LAYER::H5},
        {"Collectable_H4", LAYER::Collectable_H4},
        {"Collectable_H5", LAYER::Collectable_H5},
        {"H3", LAYER::H3},
        {"H3_Plus_Collectable_H4", LAYER::H3_Plus_Collectable_H4},
        {"H3_Plus_Collectable_H5", LAYER::H3_Plus_Collectable_H5},
    };
    return kNames;
}

// The path along which the children of a group are laid.
enum class GroupCurve : uint8_t {
    None = 0,
    LeftOneLane = 1,
    LeftTwoLanes = 2,
    RightOneLane = 3,
    RightTwoLanes = 4,
    FullJump = 5,
    JumpFirstHalf = 6,
    JumpLastHalf = 7,
    JumpDownFromH2 = 8,
};

inline engine::EnumTable<GroupCurve> EnumNames(GroupCurve) {
    static constexpr engine::EnumEntry<GroupCurve> kNames[] = {
        {"None", GroupCurve::None},
        {"LeftOneLane", GroupCurve::LeftOneLane},
        {"LeftTwoLanes", GroupCurve::LeftTwoLanes},
        {"RightOneLane", GroupCurve::RightOneLane},
        {"RightTwoLanes", GroupCurve::RightTwoLanes},
        {"FullJump", GroupCurve::FullJump},
        {"JumpFirstHalf", GroupCurve::JumpFirstHalf},
        {"JumpLastHalf", GroupCurve::JumpLastHalf},
        {"JumpDownFromH2", GroupCurve::JumpDownFromH2},
    };
    return kNames;
}

}  // namespace Enums

// A table of block templates (a configuration asset). A template's position in Blocks is its index.
class BlockInfo : public engine::ScriptableObject {
public:
    // One lane part of a piece: the site's lane-part model AssetIndex (0 to 127; negative: no part in
    // this lane), standing at LevelController::LayerHeight x LayerMultiplier.
    struct LanePart {
        int32_t AssetIndex = 0;
        float LayerMultiplier = 0.0f;

        template <class F>
        static void Fields(F& f) {
            f("AssetIndex", &LanePart::AssetIndex)("LayerMultiplier", &LanePart::LayerMultiplier);
        }
    };

    // The lane parts of one piece, one per lane, lane index 0 first.
    struct LanePiece {
        std::vector<LanePart> LaneParts;

        template <class F>
        static void Fields(F& f) {
            f("LaneParts", &LanePiece::LaneParts);
        }
    };

    // Decoration beside the road, placed as authored (also on mirrored blocks).
    struct Prop {
        Enums::LaneObjectType PropType = Enums::LaneObjectType::None;
        bool DisableShadow = false;
        engine::Vector3 LocalPosition;
        engine::Vector3 LocalRotation;  // Euler degrees
        engine::Vector3 LocalScale;

        template <class F>
        static void Fields(F& f) {
            f("PropType", &Prop::PropType)("DisableShadow", &Prop::DisableShadow)("LocalPosition", &Prop::LocalPosition)(
                "LocalRotation", &Prop::LocalRotation)("LocalScale", &Prop::LocalScale);
        }
    };

    // A trigger box in block-local coordinates (a hole in the road, or a race's speed change or finish
    // line); its centre's x is mirrored with the block.
    struct LaneTrigger {
        engine::Vector3 center;
        engine::Vector3 size;
        Brisko::Base::GLOBALTYPE GlobalType = Brisko::Base::GLOBALTYPE::Hole;

        template <class F>
        static void Fields(F& f) {
            f("center", &LaneTrigger::center)("size", &LaneTrigger::size)("GlobalType", &LaneTrigger::GlobalType);
        }
    };

    // One obstacle, collectable or group on the lanes; copied by value wherever it is handed on.
    struct LaneObject {
        Enums::LaneObjectGroupType GroupType = Enums::LaneObjectGroupType::SingleObject;
        // Decides the object's pool, model folder and kind; for a Group only whether it is a collectable
        // counts.
        Enums::LaneObjectType ObjectType = Enums::LaneObjectType::None;
        // The model is the theme's shared one rather than the site's own.
        bool UsesSharedAsset = false;
        int32_t ObjectAssetIndex = 0;
        // Moved to a random lane when the block is activated.
        bool RandomizeLane = false;
        bool DisableShadow = false;
        Enums::LANE Lane = Enums::LANE::Middle;
        Enums::LAYER Layer = Enums::LAYER::Bottom;
        // Lanes covered (for the lane x position).
        uint8_t Width = 0;
        // Placed with Position, Rotation and Scale as authored instead of by lane and layer.
        bool CustomPosition = false;
        // Local position in the block; its z is used in both placement modes.
        engine::Vector3 Position;
        engine::Vector3 Rotation;  // Euler degrees
        engine::Vector3 Scale;
        float ReactToPlayedDist = 0.0f;
        bool CannotCollide = false;
        Enums::MovementDirection MovementDirection = Enums::MovementDirection::None;
        float MovementSpeed = 0.0f;
        float StoppingDistance = 0.0f;
        float AnimOffset = 0.0f;
        uint8_t AnimSpeed = 0;
        Enums::LaneObjectType ChildObjectType = Enums::LaneObjectType::None;
        bool ChildUsesSharedAsset = false;
        int32_t ChildObjectAssetIndex = 0;
        int32_t ChildObjectCount = 0;
        // Extra z spacing between children.
        float ChildObjectExtraOffset = 0.0f;
        Enums::GroupCurve GroupCurve = Enums::GroupCurve::None;
        // The z extent of the parent of a GroupWithParent, and of one child.
        float ParentZBounds = 0.0f;
        float ChildrenZBounds = 0.0f;
        Enums::ObstaclePropertFlags flags = Enums::ObstaclePropertFlags::None;

        bool IsRandomized() const { return RandomizeLane; }
        // True when every bit of `flag` is set.
        bool CheckObstaclePropertFlag(Enums::ObstaclePropertFlags flag) const {
            const auto bits = static_cast<int32_t>(flag);
            return (static_cast<int32_t>(flags) & bits) == bits;
        }
        void SetObstaclePropertFlag(Enums::ObstaclePropertFlags flag, bool enable) {
            const auto bits = static_cast<int32_t>(flag);
            const auto current = static_cast<int32_t>(flags);
            flags = static_cast<Enums::ObstaclePropertFlags>(enable ? current | bits : current & ~bits);
        }
        void EnableObstaclePropertFlag(Enums::ObstaclePropertFlags flag) { SetObstaclePropertFlag(flag, true); }
        void ClearObstaclePropertFlag(Enums::ObstaclePropertFlags flag) { SetObstaclePropertFlag(flag, false); }

        template <class F>
        static void Fields(F& f) {
            using L = LaneObject;
            f("GroupType", &L::GroupType)("ObjectType", &L::ObjectType)("UsesSharedAsset", &L::UsesSharedAsset)(
                "ObjectAssetIndex", &L::ObjectAssetIndex)("RandomizeLane", &L::RandomizeLane)(
                "DisableShadow", &L::DisableShadow)("Lane", &L::Lane)("Layer", &L::Layer)("Width", &L::Width)(
                "CustomPosition", &L::CustomPosition)("Position", &L::Position)("Rotation", &L::Rotation)(
                "Scale", &L::Scale)("ReactToPlayedDist", &L::ReactToPlayedDist)("CannotCollide", &L::CannotCollide)(
                "MovementDirection", &L::MovementDirection)("MovementSpeed", &L::MovementSpeed)(
                "StoppingDistance", &L::StoppingDistance)("AnimOffset", &L::AnimOffset)("AnimSpeed", &L::AnimSpeed)(
                "ChildObjectType", &L::ChildObjectType)("ChildUsesSharedAsset", &L::ChildUsesSharedAsset)(
                "ChildObjectAssetIndex", &L::ChildObjectAssetIndex)("ChildObjectCount", &L::ChildObjectCount)(
                "ChildObjectExtraOffset", &L::ChildObjectExtraOffset)("GroupCurve", &L::GroupCurve)(
                "ParentZBounds", &L::ParentZBounds)("ChildrenZBounds", &L::ChildrenZBounds)("flags", &L::flags);
        }
    };

    // The description of one block, shared by every block built from it. The last four fields are
    // markers of the block stream, not authored.
    class BlockTemplate {
    public:
        BlockTemplate() = default;
        // The form the model-preview scene builds in code; the other fields keep their defaults.
        BlockTemplate(Enums::Site site, Enums::BlockIdentifier blockIdentifier, Enums::BlockType blockType,
                      Enums::Site targetSite, Enums::Site targetSite2, Enums::BlockDifficulty blockDifficulty,
                      uint8_t minSpeed, uint8_t maxSpeed, Enums::BlockFlags objectFlags, int32_t blockLength,
                      uint8_t laneCount, std::vector<LanePiece> lanePieces, std::vector<int32_t> terrainAssetIndexes,
                      std::vector<Prop> props, std::vector<LaneObject> laneObjects, std::vector<LaneTrigger> levelTriggers)
            : Site(site),
              BlockIdentifier(blockIdentifier),
              BlockType(blockType),
              TargetSite(targetSite),
              TargetSite2(targetSite2),
              BlockDifficulty(blockDifficulty),
              MinSpeed(minSpeed),
              MaxSpeed(maxSpeed),
              objectFlags(objectFlags),
              BlockLength(blockLength),
              LaneCount(laneCount),
              LanePieces(std::move(lanePieces)),
              TerrainAssetIndexes(std::move(terrainAssetIndexes)),
              Props(std::move(props)),
              LaneObjects(std::move(laneObjects)),
              LevelTriggers(std::move(levelTriggers)) {}

        // The template takes part in the game (others are left out of the deck).
        bool UsedInGame = false;
        // An editing marker; nothing reads it in the game.
        bool Editor_UsedLock = false;
        // The site whose models the block uses.
        Enums::Site Site = Enums::Site::None;
        Enums::BlockIdentifier BlockIdentifier = Enums::BlockIdentifier::None;
        Enums::BlockType BlockType = Enums::BlockType::Default;
        // The site a transition or junction leads to, and the second target of a two-way junction.
        Enums::Site TargetSite = Enums::Site::None;
        Enums::Site TargetSite2 = Enums::Site::None;
        Enums::BlockDifficulty BlockDifficulty = Enums::BlockDifficulty::None;
        // The lowest and highest block-generation speed step at which the block is drawn; 0: no bound.
        uint8_t MinSpeed = 0;
        uint8_t MaxSpeed = 0;
        Enums::BlockFlags objectFlags = Enums::BlockFlags::None;
        // Pieces of 6 units.
        int32_t BlockLength = 0;
        uint8_t LaneCount = 0;
        // Empty: every piece uses the site's default lane parts; otherwise one entry per piece.
        std::vector<LanePiece> LanePieces;
        // The terrain model of each piece (0 to 127; negative: none on that piece); empty: no terrain.
        std::vector<int32_t> TerrainAssetIndexes;
        std::vector<Prop> Props;
        std::vector<LaneObject> LaneObjects;
        std::vector<LaneTrigger> LevelTriggers;

        // ---- markers of the block stream ----
        bool DontPool = false;
        // Set for the templates of a site's transition table (except checkpoint and stunt blocks).
        bool TransitionBlock = false;
        // The mirror toggle of the block stream.
        bool Mirrored = false;
        // Index i of a level block in its table; -1 - i for the transition block at index i.
        int32_t MyIndex = 0;

        bool IsJunction() const;
        // The height change the block brings: -8 or +8 layers for the low and high lane entrances and
        // junctions, else 0.
        float GetHeightChange() const;
        // Sets or clears the bits of `flag`.
        void SetFlag(Enums::BlockFlags flag, bool value);
        // True when every bit of `flag` is set.
        bool GetFlag(Enums::BlockFlags flag) const;
        // False for transition, checkpoint and stunt blocks and for blocks flagged ContainsSidewaysMoving or
        // DisableMirroring.
        bool CanBeMirrored() const;

        template <class F>
        static void Fields(F& f) {
            using B = BlockTemplate;
            f("UsedInGame", &B::UsedInGame)("Editor_UsedLock", &B::Editor_UsedLock)("Site", &B::Site)(
                "BlockIdentifier", &B::BlockIdentifier)("BlockType", &B::BlockType)("TargetSite", &B::TargetSite)(
                "TargetSite2", &B::TargetSite2)("BlockDifficulty", &B::BlockDifficulty)("MinSpeed", &B::MinSpeed)(
                "MaxSpeed", &B::MaxSpeed)("objectFlags", &B::objectFlags)("BlockLength", &B::BlockLength)(
                "LaneCount", &B::LaneCount)("LanePieces", &B::LanePieces)(
                "TerrainAssetIndexes", &B::TerrainAssetIndexes)("Props", &B::Props)("LaneObjects", &B::LaneObjects)(
                "LevelTriggers", &B::LevelTriggers);
        }
    };

    // In authoring order. The table is read once; templates are referred to by address.
    std::vector<BlockTemplate> Blocks;

    template <class F>
    static void Fields(F& f) {
        f("Blocks", &BlockInfo::Blocks);
    }
};

using BlockTemplate = BlockInfo::BlockTemplate;
