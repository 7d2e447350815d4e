#pragma once
// The UI event system: the current selection, the input modules on its object, and the raycast over all
// enabled raycasters. Each frame (its Update) it lets the first input module that wants to run process
// input. The game keeps it in stand-by: its module (StandbyInputModule) only sends the selection's
// update event, and the game's own touch code raises the pointer events through ExecuteEvents.
//
// current(): the first enabled event system (in enabling order) unless one was made current; nullptr
// when none is enabled. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class BaseInputModule;

class EventSystem : public Behaviour {
public:
    static EventSystem* current();
    static void current(EventSystem* eventSystem);

    // Movement in pixels after which a press becomes a drag (10 by default).
    int32_t pixelDragThreshold() const { return pixelDragThreshold_; }
    void pixelDragThreshold(int32_t pixels) { pixelDragThreshold_ = pixels; }
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void sendNavigationEvents(bool v) { sendNavigationEvents_ = v; }
    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void firstSelectedGameObject(GameObject* go) { firstSelected_ = go; }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one (nothing when it is the same).
    // A call made from inside a select or deselect handler is refused with an error.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);
    bool alreadySelecting() const { return selecting_; }

    BaseInputModule* currentInputModule() const { return currentModule_; }
    // Re-reads the input modules on this object.
    void UpdateModules();

    // Every enabled raycaster's elements under the pointer, the top-most first: raycasters by camera
    // depth (deeper first), sort-order and render-order priority, then elements by sorting layer and
    // sorting order (higher first), drawing depth (later drawn first), distance and index.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& raycastResults);
    static bool RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs);

    bool isFocused() const { return focused_; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override { focused_ = focused; }

    template <class F>
    static void Fields(F& f) {
        f.template property<int32_t>(
            "pixelDragThreshold", [](const EventSystem& e) { return e.pixelDragThreshold(); },
            [](EventSystem& e, int32_t v) { e.pixelDragThreshold(v); });
        f.template property<bool>(
            "sendNavigationEvents", [](const EventSystem& e) { return e.sendNavigationEvents(); },
            [](EventSystem& e, bool v) { e.sendNavigationEvents(v); });
        f.template property<Ptr<GameObject>>(
            "firstSelectedGameObject", [](const EventSystem& e) { return e.firstSelected_; },
            [](EventSystem& e, const Ptr<GameObject>& v) { e.firstSelected_ = v; });
    }

private:
    void TickModules();

    std::vector<BaseInputModule*> modules_;
    BaseInputModule* currentModule_ = nullptr;
    Ptr<GameObject> selected_;
    Ptr<GameObject> firstSelected_;
    int32_t pixelDragThreshold_ = 10;
    bool sendNavigationEvents_ = true;
    bool selecting_ = false;
    bool focused_ = true;
};

}  // namespace engine
