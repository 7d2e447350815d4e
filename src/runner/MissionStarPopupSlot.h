#pragma once
// How the runner tells an open star popup that the mission is complete. The screens set it at start-up;
// false when no popup is open (or nobody set it).
#include <functional>

namespace RunnerSlots {

inline std::function<bool()> completeOpenStarPopup;

}  // namespace RunnerSlots
