/*
 * Builds the lane parts, terrain and props of a block in small steps, with each job keeping its
 * place in fields between calls of Update. A job first starts the loads of all the models it
 * needs, then walks its records in order and returns AsyncLoad while the model it needs next is
 * still loading. Each model then goes into the block's combined mesh or, when merging is off or
 * refused, into the scene as a copy. A model that is missing is passed over and the counting goes
 * on, so a gap in the template does not stall the job.
 */
#include "level/BlockAssemblyJobs.h"

#include <algorithm>
#include <string>

#include "assets/MeshCombinerPelo.h"
#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "level/Block.h"
#include "level/LaneAsset.h"
#include "level/LevelController.h"
#include "level/Prop.h"
#include "level/SiteTemplate.h"

namespace JobQueueJobs {

namespace {

using UPDATE_STATUS = JobQueue::UPDATE_STATUS;

// Hands the mesh of `part` to the block's combined mesh; false when the combiner refuses it.
bool Merge(const engine::Transform* part, const engine::Vector3& position, const engine::Quaternion& rotation,
           const engine::Vector3& scale, const BlockPromise* promise) {
    if (part == nullptr) return false;
    return MeshCombinerPelo::AddMeshToCombineList(position, rotation, scale, promise,
                                                  part->GetComponent<engine::MeshFilter>(),
                                                  part->GetComponent<engine::MeshRenderer>());
}

// The model's renderers merged at `origin` + their offset from the model (world rotation and scale), or
// the model's own mesh at `origin` with its local rotation and scale when the LaneAsset lists none.
bool MergeModel(const engine::GameObject& model, const engine::Vector3& origin, const BlockPromise* promise) {
    const engine::Transform* root = model.transform();
    const LaneAsset* asset = model.GetComponent<LaneAsset>();
    if (asset == nullptr || asset->Renderers.empty())
        return Merge(root, origin, root->localRotation(), root->localScale(), promise);
    bool any = false;
    const engine::Vector3 rootPosition = root->position();
    // All renderers are tried, because |= does not short-circuit, and one accepted renderer is
    // enough for the model to count as merged. The caller then places no copy. Empty entries in
    // the list are skipped.
    for (const engine::Ptr<engine::Transform>& entry : asset->Renderers) {
        const engine::Transform* part = entry.get();
        if (part == nullptr) continue;
        // The model may sit anywhere itself, so only the offset from its root counts: with the
        // origin at z 40, the root at x 1 and a part at x 3, the part is merged at x 2, z 40.
        any |= Merge(part, origin + (part->position() - rootPosition), part->rotation(), part->lossyScale(), promise);
    }
    return any;
}

// The first child of a shadow holder, or none.
const engine::Transform* FirstChild(const engine::Transform* holder) {
    return holder != nullptr && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
}

Enums::Site SiteOf(const Block& block) {
    return block.MyBlockTemplate != nullptr ? block.MyBlockTemplate->Site : Enums::Site::None;
}

// Makes the block's combine request when it has none.
void EnsureCombineList(Block& block) {
    // The lane job and the prop job both come through here in combine-only mode. Whichever runs
    // second must keep the existing list rather than replace it.
    if (block.meshCombineGroupList) return;
    block.meshCombineGroupList = std::make_shared<MeshCombiner::CombineGroupList>(block.transform());
    block.meshCombineGroupList->flagSet(MeshCombiner::CombineFlags::IncludeInactiveMeshes, true);
}

// A signed 8-bit value, as the template's indexes are stored.
int32_t AsSigned8(int32_t value) { return static_cast<int8_t>(value); }

}  // namespace

bool IsCombineOnly(bool forEditing) {
    if (forEditing) return false;
    // Without a loader or its config asset the answer is false, so the jobs fall back to placing
    // copies.
    const ResLoad* loader = ResLoad::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->GeneralConfigs.get() : nullptr;
    return tuning != nullptr && tuning->CheckFlag(static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::ObjectBatchingEnabled) |
                                                  static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::ObjectBatchingCombine));
}

// ---- Block_BuildLanes ----

Block_BuildLanes::Block_BuildLanes(std::shared_ptr<BlockPromise> blockPromise, bool forEditing)
    : MyBlockPromise(std::move(blockPromise)), forEditing(forEditing) {
    // The block's own template is preferred, and the promise's template stands in while there is
    // no block yet. Without either, the mirror table stays empty and Mirror returns indexes
    // unchanged.
    const Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate
                                         : MyBlockPromise ? MyBlockPromise->Template
                                                          : nullptr;
    const ResLoad* loader = ResLoad::instance();
    if (blockTemplate != nullptr && loader != nullptr) {
        const size_t slot = static_cast<size_t>(blockTemplate->Site);
        // The site is used as an array position, so a value outside the table, including a
        // negative one that turns into a huge size_t, yields no site template.
        const SiteTemplate* siteTemplate = slot < loader->SiteTemplates.size() ? loader->SiteTemplates[slot].get() : nullptr;
        if (siteTemplate != nullptr) LanePartMirrorOverrideIndexes = siteTemplate->LanePartMirrorOverrideIndexes;
    }
}

// Swaps a part for its mirrored counterpart when the block's position multiplier is negative. With
// a table of 0, 2, 1, index 1 becomes 2 on such a block and stays 1 on others. Indexes outside the
// table, including -1 for no part, pass through unchanged, so callers need not filter them first.
int32_t Block_BuildLanes::Mirror(int32_t assetIndex, const Block& block) const {
    if (block.LaneObjectPosMult < 0.0f && assetIndex >= 0 &&
        static_cast<size_t>(assetIndex) < LanePartMirrorOverrideIndexes.size())
        return LanePartMirrorOverrideIndexes[static_cast<size_t>(assetIndex)];
    return assetIndex;
}

int32_t Block_BuildLanes::PartAssetIndex(int32_t piece, int32_t lane) const {
    // A template with fewer pieces or parts than it claims has no part there.
    if (pieces == nullptr || piece < 0 || static_cast<size_t>(piece) >= pieces->size()) return -1;
    const std::vector<BlockInfo::LanePart>& parts = (*pieces)[static_cast<size_t>(piece)].LaneParts;
    if (lane < 0 || static_cast<size_t>(lane) >= parts.size()) return -1;
    // The signed reading makes high stored values mean "no part": 255 comes back as -1, while 5
    // stays 5. Callers test only for a negative result.
    return AsSigned8(parts[static_cast<size_t>(lane)].AssetIndex);
}

// The assetIndex must be the one the slot's load was started with, which is the mirrored index, so
// callers pass it through Mirror again. False means there is nothing to wait for, not that a model
// exists: the slot may be -1 or its template may still be empty.
bool Block_BuildLanes::WaitForLanePart(int32_t slot, int32_t assetIndex, Enums::Site siteOfBlock) {
    if (slot < 0 || !multiLoadLaneParts || static_cast<size_t>(slot) >= multiLoadLaneParts->templates.size()) return false;
    auto& load = multiLoadLaneParts->resourceRequests[static_cast<size_t>(slot)];
    if (multiLoadLaneParts->templates[static_cast<size_t>(slot)] || !load) return false;
    if (!load->isDone()) return true;
    multiLoadLaneParts->LoadDoneLanePart(slot, assetIndex, siteOfBlock);
    // Dropping the request marks the load as taken, so lanes and pieces sharing this slot do not
    // take it a second time, even if it produced no template.
    load.reset();
    return false;
}

bool Block_BuildLanes::MayMerge(const engine::GameObject& model, int32_t piece) const {
    // This threshold has to match the instantiatePiece test in LanePieces. Parts of a copied piece
    // are laid at z 0 and moved with their parent later, so merging one of them would leave its
    // mesh at the start of the block.
    if (combineOnly == 0 || piece < forceInstantiateCount) return false;
    const LaneAsset* asset = model.GetComponent<LaneAsset>();
    return asset == nullptr || !asset->CannotOptimizeInstantiate;
}

// Runs steps until one reports a status of its own. Without a queue there is no count to limit the
// loop, so a single merged step is followed by CallAgain.
JobQueue::UPDATE_STATUS Block_BuildLanes::Update(JobQueue* queue) {
    for (;;) {
        UPDATE_STATUS status = UPDATE_STATUS::Done;
        if (RunStep(status) == Step::Status) return status;
        // A merged step: go on at once while the queue's count allows.
        if (queue == nullptr || queue->RecursiveCount > 19) return UPDATE_STATUS::CallAgain;
        // With the count at 0 on entry it is raised 20 times; after the twenty-first step it
        // stands at 20, which is above 19, and the loop gives control back.
        ++queue->RecursiveCount;
    }
}

Block_BuildLanes::Step Block_BuildLanes::RunStep(UPDATE_STATUS& status) {
    Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    // Checked again before each step, since the block is reached through the promise and may have
    // gone between two calls. The job then simply ends.
    if (block == nullptr || block->MyBlockTemplate == nullptr) {
        status = UPDATE_STATUS::Done;
        return Step::Status;
    }
    switch (State) {
        case 0:
            status = Prepare(*block);
            return Step::Status;
        case 1:
            status = DefaultParts(*block);
            return Step::Status;
        case 2:
            return LanePieces(*block, status);
        case 3:
            return Terrain(*block, status);
        default:
            status = UPDATE_STATUS::Done;
            return Step::Status;
    }
}

JobQueue::UPDATE_STATUS Block_BuildLanes::Prepare(Block& block) {
    const BlockTemplate& blockTemplate = *block.MyBlockTemplate;
    site = SiteOf(block);
    if (IsCombineOnly(forEditing)) {
        combineOnly = 1;
        EnsureCombineList(block);
        if (LevelController* level = LevelController::instance()) {
            // The request is taken over by this one job and reset, so the next block does not
            // inherit it. The clamp keeps it within the uint8_t field: 300 becomes 255 and a
            // negative value becomes 0.
            forceInstantiateCount = static_cast<uint8_t>(std::clamp(level->forceInstantiateLanePieces, 0, 255));
            level->forceInstantiateLanePieces = 0;
        }
    }
    // Both pointers refer into the block's template, which must therefore outlive the job. A null
    // pieces means the whole block is made of default pieces.
    pieces = blockTemplate.LanePieces.empty() ? nullptr : &blockTemplate.LanePieces;
    terrainAssetIndexes = &blockTemplate.TerrainAssetIndexes;
    laneCount = blockTemplate.LaneCount;

    // Rebuilding a block that already has lane pieces clears them and the terrain first, and the
    // count restarts so that new pieces begin at z 0.
    if (block.LaneHolder && block.LaneHolder->childCount() > 0) {
        Tools::DestroyChildrenImmediate(block.LaneHolder.get());
        Tools::DestroyChildrenImmediate(block.TerrainHolder.get());
        PieceCount = 0;
    }

    // The distinct lane-part models: the defaults first (slot i for lane i), then every piece's parts.
    std::vector<int32_t> unique;
    lanePartIndexes.clear();
    // lanePartIndexes holds laneCount default entries, then one row of laneCount entries per
    // template piece. With 3 lanes, lane 1 of piece 2 is entry 3 + 2 * 3 + 1 = 10. Defaults are
    // not checked for duplicates, because slot i has to belong to lane i.
    for (int32_t i = 0; i < laneCount; ++i) {
        lanePartIndexes.push_back(static_cast<int8_t>(i));
        unique.push_back(Mirror(i, block));
    }
    if (pieces != nullptr) {
        for (int32_t p = 0; p < static_cast<int32_t>(pieces->size()); ++p) {
            for (int32_t k = 0; k < laneCount; ++k) {
                const int32_t a = PartAssetIndex(p, k);
                if (a < 0) {
                    // The empty entry must still be stored. LanePieces advances one entry per
                    // lane, and a shorter row would shift all the parts after it.
                    lanePartIndexes.push_back(-1);
                    continue;
                }
                const int32_t mirrored = Mirror(a, block);
                // With 3 lanes and no mirroring, the defaults hold slots 0 to 2; the first use of
                // part 7 opens slot 3, a second use finds slot 3 again, and part 1 reuses the
                // default in slot 1.
                auto it = std::find(unique.begin(), unique.end(), mirrored);
                if (it == unique.end()) it = unique.insert(unique.end(), mirrored);
                lanePartIndexes.push_back(static_cast<int8_t>(it - unique.begin()));
            }
        }
    }
    // The loader is sized by the number of distinct models, so it can be made only after the
    // gathering above. All loads start here together, and later steps wait just for the slot they
    // need.
    multiLoadLaneParts = std::make_unique<MultiPrefabLoader>(static_cast<int32_t>(unique.size()));
    for (size_t s = 0; s < unique.size(); ++s) multiLoadLaneParts->LoadLanePart(static_cast<int32_t>(s), unique[s], site);

    std::vector<int32_t> terrains;
    terrainIndexes.clear();
    // One entry per piece of the block, with -1 where the template names no terrain. Asset indexes
    // 4, 4, 9 give two slots and the entries 0, 0, 1. Terrain indexes are not mirrored.
    for (int32_t p = 0; p < blockTemplate.BlockLength; ++p) {
        const int32_t t = static_cast<size_t>(p) < terrainAssetIndexes->size()
                              ? AsSigned8((*terrainAssetIndexes)[static_cast<size_t>(p)])
                              : -1;
        if (t < 0) {
            terrainIndexes.push_back(-1);
            continue;
        }
        auto it = std::find(terrains.begin(), terrains.end(), t);
        if (it == terrains.end()) it = terrains.insert(terrains.end(), t);
        terrainIndexes.push_back(static_cast<int8_t>(it - terrains.begin()));
    }
    multiLoadTerrain = std::make_unique<MultiPrefabLoader>(static_cast<int32_t>(terrains.size()));
    for (size_t s = 0; s < terrains.size(); ++s) multiLoadTerrain->LoadTerrain(static_cast<int32_t>(s), terrains[s], site);

    PieceMaxCount = blockTemplate.BlockLength;
    PieceDistance = engine::Vector3(0.0f, 0.0f, Gval::LanePieceLength);
    State = 1;
    return UPDATE_STATUS::CallAgain;
}

JobQueue::UPDATE_STATUS Block_BuildLanes::DefaultParts(Block& block) {
    for (int32_t j = 0; j < laneCount; ++j) {
        // State stays 1 while a load is pending, and the next call starts again from lane 0. Slots
        // already taken answer at once.
        if (WaitForLanePart(lanePartIndexes[static_cast<size_t>(j)], Mirror(j, block), site)) return UPDATE_STATUS::AsyncLoad;
    }
    // A combine-only block without forced pieces never copies a piece, so Piece and DefaultPiece
    // stay null there and LanePieces does not touch them.
    if (combineOnly == 0 || forceInstantiateCount != 0) {
        if (CreateDefaults(forEditing) == UPDATE_STATUS::CallAgain) return UPDATE_STATUS::CallAgain;
    }
    // Skips the default entries, so that Index points to the first lane of the first template
    // piece.
    Index = static_cast<int16_t>(laneCount);
    State = 2;
    return UPDATE_STATUS::CallAgain;
}

// Works through its own small state, State2 and Index2, while State stays 1. With 3 lanes the
// first call makes the two pieces, the next two add a part each and ask to be called again, and
// the fourth adds the last part, resets both fields and returns Done.
JobQueue::UPDATE_STATUS Block_BuildLanes::CreateDefaults(bool /*forEditing*/) {
    Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    if (block == nullptr) return UPDATE_STATUS::Done;
    if (State2 == 0) {
        if (!Piece) {
            engine::GameObject* piece = engine::GameObject::Create("Piece");
            piece->transform()->SetParent(block->transform(), false);
            piece->transform()->localPosition(engine::Vector3());
            piece->transform()->localRotation(engine::Quaternion::identity());
            // The blank piece is kept inactive while it serves as a pattern; addLanePiece
            // activates the copies that are finished.
            piece->SetActive(false);
            Piece = piece->transform();
        }
        DefaultLanes.resize(static_cast<size_t>(laneCount));
        for (int32_t i = 0; i < laneCount; ++i) DefaultLanes[static_cast<size_t>(i)] = Block::GetLaneWithLaneIndex(laneCount, i);
        if (DefaultPiece) engine::Object::Destroy(DefaultPiece->gameObject());
        DefaultPiece = engine::InstantiateLocal(Piece->gameObject(), block->transform(), engine::Vector3(),
                                                engine::Quaternion::identity())
                           ->transform();
        State2 = 1;
        Index2 = 0;
        return UPDATE_STATUS::CallAgain;
    }
    if (Index2 < laneCount) {
        // PieceCount is still 0 here. In combine-only mode this step runs only with
        // forceInstantiateCount above 0, so MayMerge refuses and the part really becomes a child
        // of the default piece.
        addLanePart(DefaultPiece.get(), Index2, DefaultLanes[Index2], 0.0f, 0.0f, false);
        ++Index2;
    }
    if (Index2 < laneCount) return UPDATE_STATUS::CallAgain;
    State2 = 0;
    Index2 = 0;
    return UPDATE_STATUS::Done;
}

Block_BuildLanes::Step Block_BuildLanes::LanePieces(Block& block, UPDATE_STATUS& status) {
    // PieceCount does not change until the last lane of a piece is laid, so this choice holds for
    // all the steps of one piece.
    const bool instantiatePiece = combineOnly == 0 || PieceCount < forceInstantiateCount;
    bool merged = false;
    if (pieces != nullptr) {
        const size_t entry = static_cast<size_t>(Index);
        const int32_t slot = entry < lanePartIndexes.size() ? lanePartIndexes[entry] : -1;
        if (WaitForLanePart(slot, Mirror(PartAssetIndex(lanePieceIndex, lanePiecePartIndex), block), site)) {
            status = UPDATE_STATUS::AsyncLoad;
            return Step::Status;
        }
        engine::Transform* parent = nullptr;
        float z = 0.0f;
        if (instantiatePiece) {
            // The copy is made at the first lane of a piece and kept across steps until its row is
            // complete.
            if (!AlteredPiece)
                AlteredPiece = engine::InstantiateLocal(Piece->gameObject(), block.transform(), engine::Vector3(),
                                                        engine::Quaternion::identity())
                                   ->transform();
            parent = AlteredPiece.get();
        } else {
            // Without a piece object to carry them, the parts need their own distance along the
            // block, so z is the piece length times the piece number.
            parent = block.LaneHolder.get();
            z = Gval::LanePieceLength * static_cast<float>(PieceCount);
        }
        const float layer = [&] {
            // A block longer than its list of pieces gets rows without parts; they are still
            // counted, so the state ends.
            if (static_cast<size_t>(lanePieceIndex) >= pieces->size()) return 0.0f;
            const auto& parts = (*pieces)[static_cast<size_t>(lanePieceIndex)].LaneParts;
            return static_cast<size_t>(lanePiecePartIndex) < parts.size() ? parts[static_cast<size_t>(lanePiecePartIndex)].LayerMultiplier
                                                                           : 0.0f;
        }();
        merged = addLanePart(parent, Index, Block::GetLaneWithLaneIndex(laneCount, lanePiecePartIndex), layer, z, false);
        ++Index;
        ++lanePiecePartIndex;
        if (lanePiecePartIndex >= laneCount) {
            lanePiecePartIndex = 0;
            ++lanePieceIndex;
            if (AlteredPiece) {
                addLanePiece(AlteredPiece.get());
                // Clearing the pointer makes the next piece start from a fresh copy. addLanePiece
                // has already counted this one, which is why only the other branch raises
                // PieceCount.
                AlteredPiece = nullptr;
            } else {
                ++PieceCount;
            }
        }
    } else {
        if (instantiatePiece) {
            engine::GameObject* copy = DefaultPiece ? engine::Instantiate(DefaultPiece->gameObject()) : nullptr;
            if (copy != nullptr) addLanePiece(copy->transform());
            else ++PieceCount;
            // A copied default piece also reports merged, so in combine-only mode the forced
            // pieces do not end the call either.
            merged = true;
        } else {
            merged = true;
            for (int32_t k = 0; k < laneCount; ++k)
                merged &= addLanePart(nullptr, k, Block::GetLaneWithLaneIndex(laneCount, k), 0.0f,
                                      Gval::LanePieceLength * static_cast<float>(PieceCount), false);
            ++PieceCount;
        }
        ++lanePieceIndex;
    }
    if (PieceCount >= PieceMaxCount) {
        // Index changes its meaning here, from an entry of lanePartIndexes to the number of the
        // terrain piece.
        Index = 0;
        State = 3;
    }
    if (combineOnly != 0 && merged) return Step::ContinueNow;
    status = UPDATE_STATUS::CallAgain;
    return Step::Status;
}

Block_BuildLanes::Step Block_BuildLanes::Terrain(Block& block, UPDATE_STATUS& status) {
    if (Index >= PieceMaxCount) {
        status = UPDATE_STATUS::Done;
        return Step::Status;
    }
    const size_t piece = static_cast<size_t>(Index);
    const int32_t slot = piece < terrainIndexes.size() ? terrainIndexes[piece] : -1;
    engine::GameObject* model = nullptr;
    if (slot >= 0 && multiLoadTerrain && static_cast<size_t>(slot) < multiLoadTerrain->templates.size()) {
        auto& load = multiLoadTerrain->resourceRequests[static_cast<size_t>(slot)];
        // The first piece that uses a slot takes its load; later pieces with the same terrain find
        // the template ready.
        if (!multiLoadTerrain->templates[static_cast<size_t>(slot)] && load) {
            if (!load->isDone()) {
                status = UPDATE_STATUS::AsyncLoad;
                return Step::Status;
            }
            // A slot of 0 or more was stored only for a piece that has an entry in
            // terrainAssetIndexes, so this access is in range.
            multiLoadTerrain->LoadDoneTerrain(slot, AsSigned8((*terrainAssetIndexes)[piece]), site);
            load.reset();
        }
        model = multiLoadTerrain->templates[static_cast<size_t>(slot)].get();
    }
    bool merged = false;
    if (model != nullptr) {
        if (MayMerge(*model, Index)) {
            const BlockPromise* promise = MyBlockPromise.get();
            const engine::Vector3 offset(0.0f, 0.0f, Gval::LanePieceLength * static_cast<float>(Index));
            merged = MergeModel(*model, offset, promise);
            if (merged) {
                const engine::Transform* root = model->transform();
                const LaneAsset* asset = model->GetComponent<LaneAsset>();
                // A merged terrain has no copy in the scene to carry a shadow, so the shadow's
                // mesh is handed over separately, and only after the terrain itself was accepted.
                if (const engine::Transform* shadow = FirstChild(asset != nullptr ? asset->Shadow.get() : nullptr)) {
                    const engine::Vector3 scale = root->localScale();
                    Merge(shadow, engine::Vector3::Scale(offset + (shadow->position() - root->position()), scale),
                          shadow->rotation() * engine::Quaternion::Inverse(root->localRotation()), scale, promise);
                }
            }
        }
        if (!merged)
            engine::InstantiateLocal(model, block.TerrainHolder.get(),
                                     engine::Vector3(0.0f, 0.0f, Gval::LanePieceLength * static_cast<float>(Index)),
                                     engine::Quaternion::identity());
    }
    ++Index;
    if (Index >= PieceMaxCount) {
        status = UPDATE_STATUS::Done;
        return Step::Status;
    }
    if (combineOnly != 0 && merged) return Step::ContinueNow;
    status = UPDATE_STATUS::CallAgain;
    return Step::Status;
}

// Returns false both when the part was placed as a copy and when there was nothing to place, so
// the result tells only whether a mesh was merged. The index counts entries of lanePartIndexes,
// not asset indexes or loader slots.
bool Block_BuildLanes::addLanePart(engine::Transform* parent, int32_t index, Enums::LANE lane, float layerMultiplier,
                                   float posZ, bool /*forEditing*/) {
    Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    if (block == nullptr || index < 0 || static_cast<size_t>(index) >= lanePartIndexes.size() || !multiLoadLaneParts) return false;
    const int32_t slot = lanePartIndexes[static_cast<size_t>(index)];
    if (slot < 0 || static_cast<size_t>(slot) >= multiLoadLaneParts->templates.size()) return false;
    engine::GameObject* model = multiLoadLaneParts->templates[static_cast<size_t>(slot)].get();
    if (model == nullptr) return false;

    const engine::Vector3 p(LevelController::GetLaneXPos(static_cast<int32_t>(lane), 1),
                            LevelController::LayerHeight() * layerMultiplier, posZ);
    const engine::Vector3 position = block->ModifyLaneobjectPosition(p);
    if (MayMerge(*model, PieceCount) && MergeModel(*model, position, MyBlockPromise.get())) return true;

    // A part that the combiner refused on a piece without parent goes under the lane holder at its place.
    if (parent == nullptr) parent = block->LaneHolder.get();
    engine::GameObject* copy = engine::InstantiateLocal(model, parent, position, engine::Quaternion::identity());
    if (LaneAsset* asset = copy->GetComponent<LaneAsset>(); asset != nullptr && asset->LaneType == Enums::LaneType::Stunt) {
        // The list is made with the first stunt part, so a reader of stuntAreas must expect null
        // on a block without any. Merged parts return earlier and are not entered.
        if (!block->stuntAreas) {
            block->stuntAreas = std::make_unique<std::vector<engine::Ptr<LaneAsset>>>();
            block->stuntAreas->reserve(1);
        }
        block->stuntAreas->push_back(asset);
    }
    return false;
}

void Block_BuildLanes::addLanePiece(engine::Transform* lanePiece) {
    Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    if (block == nullptr || lanePiece == nullptr) return;
    lanePiece->SetParent(block->LaneHolder.get(), false);
    lanePiece->localRotation(engine::Quaternion::identity());
    // The position uses the count before it is raised: the third piece has PieceCount 2 and lies
    // two piece lengths along the block.
    lanePiece->localPosition(PieceDistance * static_cast<float>(PieceCount));
    lanePiece->gameObject()->SetActive(true);
    ++PieceCount;
}

// ---- Block_InstantiateProps ----

JobQueue::UPDATE_STATUS Block_InstantiateProps::Update(JobQueue* /*queue*/) {
    Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
    if (blockTemplate == nullptr) return UPDATE_STATUS::Done;
    const std::vector<BlockInfo::Prop>& props = blockTemplate->Props;
    // A block without props ends here, before a loader is made.
    if (Index >= static_cast<int32_t>(props.size())) return UPDATE_STATUS::Done;
    const Enums::Site site = SiteOf(*block);

    if (State == 0) {
        combineOnly = IsCombineOnly(forEditing) ? 1 : 0;
        if (combineOnly != 0) EnsureCombineList(*block);
        multiLoader = std::make_unique<MultiPrefabLoader>(static_cast<int32_t>(props.size()));
        // Each record has its own slot, even for repeated prop types, so Index serves as record
        // number and loader slot alike.
        for (size_t i = 0; i < props.size(); ++i) multiLoader->LoadProp(static_cast<int32_t>(i), site, props[i].PropType);
        State = 1;
        return UPDATE_STATUS::CallAgain;
    }

    const BlockInfo::Prop& record = props[static_cast<size_t>(Index)];
    const size_t slot = static_cast<size_t>(Index);
    auto& load = multiLoader->resourceRequests[slot];
    if (!multiLoader->templates[slot] && load) {
        // Index is unchanged, so the next call comes back to the same record and props are handled
        // in template order.
        if (!load->isDone()) return UPDATE_STATUS::AsyncLoad;
        multiLoader->LoadDoneProp(Index, site, record.PropType);
        load.reset();
    }
    if (engine::GameObject* model = multiLoader->templates[slot].get()) {
        const engine::Quaternion r = engine::Quaternion::Euler(record.LocalRotation);
        const Prop* prop = model->GetComponent<Prop>();
        const engine::Transform* root = model->transform();
        bool merged = false;
        if (combineOnly != 0 && prop != nullptr && prop->CanSkipInstantiate())
            merged = Merge(root, record.LocalPosition, r, record.LocalScale, MyBlockPromise.get());
        if (merged) {
            // A merged prop implies that the Prop component was found above, so it can be used
            // here without another check. DisableShadow leaves the shadow's mesh out.
            if (const engine::Transform* shadow = FirstChild(record.DisableShadow ? nullptr : prop->Shadow.get())) {
                // The shadow's offset from the model grows with the record's scale: 2 units aside
                // at scale 1.5, for a prop at x 10, puts the shadow at x 13.
                Merge(shadow,
                      record.LocalPosition + engine::Vector3::Scale(shadow->position() - root->position(), record.LocalScale),
                      r * (shadow->rotation() * engine::Quaternion::Inverse(root->localRotation())), record.LocalScale,
                      MyBlockPromise.get());
            }
        } else {
            engine::GameObject* copy = engine::InstantiateLocal(model, block->PropsHolder.get(), record.LocalPosition, r);
            // The scale is set separately because InstantiateLocal takes only position and
            // rotation. Init comes last and finds the copy already in place.
            copy->transform()->localScale(record.LocalScale);
            if (Prop* placed = copy->GetComponent<Prop>()) placed->Init(record);
        }
    } else {
        // A missing model is logged and its record skipped, so the remaining props are still
        // placed.
        Log::WriteError("Prop not found site " + engine::EnumToString(site) + " objectType " +
                       engine::EnumToString(record.PropType) + " blockId " +
                       engine::EnumToString(blockTemplate->BlockIdentifier) + " index " +
                       std::to_string(blockTemplate->MyIndex));
    }
    ++Index;
    // The last record returns Done directly, without a further call that would only find the list
    // finished.
    return Index < static_cast<int32_t>(props.size()) ? UPDATE_STATUS::CallAgain : UPDATE_STATUS::Done;
}

}  // namespace JobQueueJobs
