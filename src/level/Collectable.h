#pragma once
// The component of collectable lane objects (coins, letters, power-ups).
#include <cstdint>

#include "engine/object/Behaviour.h"

// TODO(stub): the rewards, the pools and the collect effects come with the collectables; a collect is
// only counted.
class Collectable : public engine::Behaviour {
public:
    // The player's runner swept it: gives its reward and returns it to its pool.
    void CollectedByPlayer() { ++Collected; }

    // How many times it was collected.
    int32_t Collected = 0;
};
