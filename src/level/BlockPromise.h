#pragma once
// A block being prepared ahead of the runner.
#include "engine/object/Ptr.h"
#include "level/Block.h"

// TODO(stub): only the block it has produced; the level's block promises complete it.
class BlockPromise {
public:
    engine::Ptr<::Block> Block;
};
