#pragma once
// A pooled visual effect that plays following a transform for at least a duration.
#include "engine/object/Behaviour.h"

// TODO(stub): playing, following and the return to the pool come with the level's effects; only the
// flag that keeps an effect playing past its duration is here.
class EffectPlayer : public engine::Behaviour {
public:
    bool Indefinite() const { return indefinite_; }
    void Indefinite(bool value) { indefinite_ = value; }

private:
    bool indefinite_ = false;
};
