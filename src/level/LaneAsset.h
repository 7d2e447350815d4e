#pragma once
// The component on lane-part and terrain models: what the piece is (solid road, part of a hole, a turn,
// a stunt area) and which of its meshes the block's combined mesh takes.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "level/LevelEnums.h"

class LaneAsset : public engine::Behaviour {
public:
    Enums::LaneType LaneType = Enums::LaneType::Solid;
    // Authoring data of the piece.
    bool LaneDependent = false;
    Enums::LANE Lane = Enums::LANE::Middle;
    // 1 once the runner used this stunt area.
    uint8_t used = 0;
    // The part that a lane-height change gives a material of its own.
    engine::Ptr<engine::Transform> VisibilityBlocker;
    // The piece's shadow; its first child is combined together with the piece.
    engine::Ptr<engine::Transform> Shadow;
    // The piece is always instantiated, never merged into the combined mesh.
    bool CannotOptimizeInstantiate = false;
    // The mesh parts merged into the combined mesh; empty: the model itself.
    std::vector<engine::Ptr<engine::Transform>> Renderers;
    // Authoring switch.
    bool FetchRenderers = false;

    template <class F>
    static void Fields(F& f) {
        f("LaneType", &LaneAsset::LaneType)("LaneDependent", &LaneAsset::LaneDependent)("Lane", &LaneAsset::Lane)(
            "VisibilityBlocker", &LaneAsset::VisibilityBlocker)("Shadow", &LaneAsset::Shadow)(
            "CannotOptimizeInstantiate", &LaneAsset::CannotOptimizeInstantiate)("Renderers", &LaneAsset::Renderers)(
            "FetchRenderers", &LaneAsset::FetchRenderers);
    }
};
