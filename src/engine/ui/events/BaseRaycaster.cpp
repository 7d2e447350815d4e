/*
 * Keeps one static list of enabled raycasters: enabling appends a raycaster unless it is already
 * listed, disabling erases it, and readers get a reference, not a copy.
 */
#include "engine/ui/events/BaseRaycaster.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<BaseRaycaster*>& Raycasters() {
    static std::vector<BaseRaycaster*> list;
    return list;
}
}  // namespace

void BaseRaycaster::OnEnable() {
    auto& list = Raycasters();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BaseRaycaster::OnDisable() { std::erase(Raycasters(), this); }

const std::vector<BaseRaycaster*>& BaseRaycaster::GetRaycasters() { return Raycasters(); }

}  // namespace engine
