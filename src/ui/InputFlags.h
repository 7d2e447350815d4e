#pragma once
// The flag set of a button (InputListener::inputFlags): when it raises its input, and which phases of a
// touch that went down on it the touch collector still hands to the game.
#include <cstdint>

namespace Brisko::Base {

enum class InputFlags : int32_t {
    None = 0,
    OnPointerClickCallEvent = 1,
    OnPointerDownCallEvent = 2,
    // A touch that begins on the button also reaches the game.
    AllowClickThroughGraphics = 4,
    // Moves of a touch that is over the button also reach the game.
    InputMovedAlwaysRaycasts = 8,
    // The release of a touch that ends on the button also reaches the game.
    InputEndedIsCalledAlways = 16,
    AutomationAllowDuplicateArgs = 32,
};

}  // namespace Brisko::Base
