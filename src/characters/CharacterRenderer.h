#pragma once
// The renderer of a customizable body: it atlases the chosen parts' textures and combines their skinned
// meshes into the character's body, by jobs on the queue it is given.
#include <vector>

#include "core/JobQueue.h"
#include "assets/RuntimeTextureAtlaser.h"
#include "characters/CharacterRendererAsset.h"
#include "core/Enums.h"
#include "engine/object/Behaviour.h"

class CharacterRenderer : public engine::Behaviour {
public:
    // The customization data of the shown character (its slots' save keys); none until one is loaded.
    engine::Ptr<CharacterRendererAsset> rendererAsset;

    // Queues the atlas and combine jobs of the character's body with the saved choices, or with the
    // override choices when given (ghost runs, the race podium).
    // TODO(stub): the slots, atlases and combined meshes come with the character renderer; no job is queued.
    void Init(Enums::Character character, JobQueue* queue, RuntimeTextureAtlaser* atlaser,
              const std::vector<int32_t>* overrideSlotChoices, const std::vector<int32_t>* overrideColorChoices) {
        (void)character;
        (void)queue;
        (void)atlaser;
        (void)overrideSlotChoices;
        (void)overrideColorChoices;
    }
};
