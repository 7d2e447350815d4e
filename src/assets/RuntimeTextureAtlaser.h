#pragma once
// The runtime texture atlaser of the asset registry: render-texture atlases that the character renderer
// draws the parts' textures into.
#include "engine/object/Behaviour.h"

class RuntimeTextureAtlaser : public engine::Behaviour {
public:
    // Frees every atlas and empties the list.
    // TODO(stub): the atlases come with the texture atlaser; there are none to free yet.
    void DestroyAllAtlases() {}
};
