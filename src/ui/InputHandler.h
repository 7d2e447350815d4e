#pragma once
// The touch input handler: turns touches into UI clicks or runner actions.
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace Brisko::Base {

// TODO(stub): touch tracking, swipes, click handlers and the input rays.
class InputHandlerBase : public engine::Behaviour {
public:
    static InputHandlerBase* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Every touch currently tracked gets a click handler that ignores it, so it cannot act when it ends.
    void IgnoreAllCurrentTouches();
    // How many times this was asked for (until touch tracking exists).
    int32_t ignoreAllCurrentTouchesCount = 0;

private:
    static inline InputHandlerBase* instance_ = nullptr;
};

}  // namespace Brisko::Base

class InputHandler : public Brisko::Base::InputHandlerBase {};
