#pragma once
// The game's input handlers that carry decisions of their own, one function per input identifier, each
// registered by EventHandler::SetHandlers. `arg` is the input's text argument, `source` the transform of
// the object that raised it (may be null).
#include <string>

namespace engine {
class Transform;
}

// The start of a run: the argument is the play mode ("1" free run, "2" story mission, "3" race, "0" free
// run); ends by starting the level load.
void Button_StartGame(const std::string& arg, engine::Transform* source);

// Buys the missing amount of one town-repair resource (the argument: its GLOBALTYPE number) for the
// current repair level, paying ResourceBaseCost coins a unit; nothing on an argument that is no number.
void Button_BuyResources(const std::string& arg, engine::Transform* source);
