#pragma once
// What an event carries. BaseEventData: the event system and a "used" mark. PointerEventData: one pointer
// (finger or mouse) with its positions, the objects it entered, pressed and drags, and the raycast
// results of its press and of its current position. RaycastResult: one UI (or other) element under a
// screen point. Objects are held weakly: a destroyed object reads as nullptr.
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"

namespace engine {

class BaseInputModule;
class BaseRaycaster;
class Camera;
class EventSystem;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const { return eventSystem_; }
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    // Clears the used mark.
    virtual void Reset() { used_ = false; }

private:
    EventSystem* eventSystem_ = nullptr;
    bool used_ = false;
};

struct RaycastResult {
    Ptr<GameObject> gameObject;
    BaseRaycaster* module = nullptr;
    float distance = 0.0f;
    float index = 0.0f;
    int32_t depth = 0;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int32_t displayIndex = 0;

    bool isValid() const { return module != nullptr && gameObject; }
    void Clear() { *this = RaycastResult(); }
};

enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
public:
    explicit PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

    Ptr<GameObject> pointerEnter;
    // The object that last received pointer-down before the current one.
    Ptr<GameObject> lastPress;
    // The object hit when the press began, whether or not it handles the press.
    Ptr<GameObject> rawPointerPress;
    Ptr<GameObject> pointerDrag;
    // The objects the pointer is inside (outermost last entered first).
    std::vector<Ptr<GameObject>> hovered;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    int32_t pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    float clickTime = 0.0f;
    int32_t clickCount = 0;
    Vector2 scrollDelta;
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    // The object that took the press; setting it moves the previous one to lastPress.
    GameObject* pointerPress() const { return pointerPress_.get(); }
    void pointerPress(GameObject* go);

    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

private:
    Ptr<GameObject> pointerPress_;
};

}  // namespace engine
