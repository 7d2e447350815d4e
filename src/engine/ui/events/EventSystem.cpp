/*
 * Handles the selection, the choice of input module and the merged raycast, and defines some
 * accessors of the event data classes. Enabled systems share one static list whose front is the
 * current one; Update returns at once for the others. Each frame the current system drops dead or
 * disabled modules, ticks the rest, switches to the first that is supported and wants to be
 * active, and lets it process input. Selection changes and raycasts happen whenever a caller asks
 * for them.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/events/BaseInputModule.h"
#include "engine/ui/events/BaseRaycaster.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace engine {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}
}  // namespace

BaseInputModule* BaseEventData::currentInputModule() const {
    return eventSystem_ ? eventSystem_->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

// Setting the object already held changes nothing, so lastPress survives a repeated set. Setting A
// and then null leaves A in lastPress.
void PointerEventData::pointerPress(GameObject* go) {
    if (pointerPress_.get() == go) return;
    lastPress = pointerPress_;
    pointerPress_ = go;
}

Camera* PointerEventData::enterEventCamera() const {
    return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.module ? pointerPressRaycast.module->eventCamera() : nullptr;
}

EventSystem* EventSystem::current() {
    auto& list = Systems();
    return list.empty() ? nullptr : list.front();
}

// A system that is not listed, null included, is ignored. The rotation keeps the others in order:
// making C current turns A, B, C into C, A, B.
void EventSystem::current(EventSystem* eventSystem) {
    auto& list = Systems();
    auto it = std::find(list.begin(), list.end(), eventSystem);
    if (it == list.end()) return;
    std::rotate(list.begin(), it, it + 1);
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
    if (currentModule_) {
        currentModule_->DeactivateModule();
        // Cleared so that the first Update after enabling again sees a change of module and calls
        // ActivateModule.
        currentModule_ = nullptr;
    }
    std::erase(Systems(), this);
}

void EventSystem::Start() {
    UpdateModules();
    if (!selected_ && firstSelected_) SetSelectedGameObject(firstSelected_.get());
}

// The only place that adds to modules_. Update just removes entries, so a module enabled later is
// not considered until this runs again.
void EventSystem::UpdateModules() {
    gameObject()->GetComponents(modules_);
    std::erase_if(modules_, [](BaseInputModule* m) { return !m->isActiveAndEnabled(); });
    if (currentModule_ && std::find(modules_.begin(), modules_.end(), currentModule_) == modules_.end())
        currentModule_ = nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    if (selecting_) {
        Debug::LogError("Attempting to select " + (selected ? selected->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    if (selected_.get() == selected) return;
    selecting_ = true;
    BaseEventData own(this);
    BaseEventData& data = pointer ? *pointer : own;
    // The old object is still the current selection while its deselect handlers run; select
    // handlers already see the new one. Execute catches what handlers throw, so selecting_ is
    // still cleared below.
    if (GameObject* old = selected_.get()) ExecuteEvents::Execute(old, data, ExecuteEvents::deselectHandler);
    selected_ = selected;
    if (selected) ExecuteEvents::Execute(selected, data, ExecuteEvents::selectHandler);
    selecting_ = false;
}

void EventSystem::TickModules() {
    for (BaseInputModule* m : modules_)
        if (m->isAlive()) m->UpdateModule();
}

void EventSystem::Update() {
    if (current() != this) return;
    std::erase_if(modules_, [](BaseInputModule* m) { return !m->isAlive() || !m->isActiveAndEnabled(); });
    TickModules();
    BaseInputModule* chosen = nullptr;
    for (BaseInputModule* m : modules_) {
        if (m->IsModuleSupported() && m->ShouldActivateModule()) {
            chosen = m;
            break;
        }
    }
    if (chosen != currentModule_) {
        if (currentModule_ && currentModule_->isAlive()) currentModule_->DeactivateModule();
        currentModule_ = chosen;
        if (currentModule_) currentModule_->ActivateModule();
    }
    if (currentModule_) currentModule_->Process();
}

// Each step decides only when its values differ. Full ties return false, so the stable sort keeps
// their order. With cameras of depth 5 and 1, the result seen through depth 5 comes first; the
// camera step is skipped when either side has no camera.
bool EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs) {
    if (lhs.module != rhs.module && lhs.module && rhs.module) {
        Camera* lc = lhs.module->eventCamera();
        Camera* rc = rhs.module->eventCamera();
        if (lc && rc && lc->depth() != rc->depth()) return lc->depth() > rc->depth();
        if (lhs.module->sortOrderPriority() != rhs.module->sortOrderPriority())
            return lhs.module->sortOrderPriority() > rhs.module->sortOrderPriority();
        if (lhs.module->renderOrderPriority() != rhs.module->renderOrderPriority())
            return lhs.module->renderOrderPriority() > rhs.module->renderOrderPriority();
    }
    if (lhs.sortingLayer != rhs.sortingLayer) return lhs.sortingLayer > rhs.sortingLayer;
    if (lhs.sortingOrder != rhs.sortingOrder) return lhs.sortingOrder > rhs.sortingOrder;
    // Graphic raycasters count depth within one root canvas's tree, so the numbers mean nothing
    // between different roots.
    if (lhs.depth != rhs.depth && lhs.module && rhs.module && lhs.module->rootRaycaster() == rhs.module->rootRaycaster())
        return lhs.depth > rhs.depth;
    if (lhs.distance != rhs.distance) return lhs.distance < rhs.distance;
    return lhs.index < rhs.index;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) {
    raycastResults.clear();
    // Copied, into a list kept for the next call (a raycast inside a raycaster's answer takes its own):
    // a raycaster's answer may enable or disable others.
    static std::vector<BaseRaycaster*> kept;
    static bool inUse = false;
    struct Claim {
        // Initialised before the constructor body sets inUse, so only the outermost call gets
        // true, works in kept and resets the flag.
        bool outer = !inUse;
        Claim() { inUse = true; }
        ~Claim() {
            if (outer) inUse = false;
        }
    } claim;
    std::vector<BaseRaycaster*> own;
    std::vector<BaseRaycaster*>& raycasters = claim.outer ? kept : own;
    raycasters.assign(BaseRaycaster::GetRaycasters().begin(), BaseRaycaster::GetRaycasters().end());
    for (BaseRaycaster* r : raycasters) {
        // An earlier raycaster's answer may have disabled this one since the copy was made.
        if (!r->isAlive() || !r->isActiveAndEnabled()) continue;
        r->Raycast(eventData, raycastResults);
    }
    // A stable sort takes a buffer even for one element; a short list needs none.
    if (raycastResults.size() > 1) std::stable_sort(raycastResults.begin(), raycastResults.end(), RaycastComparer);
}

}  // namespace engine
