/*
 * Gives UI tests an 800 x 600 screen with an empty overlay canvas, and builds elements under it.
 * Tests derive from UiTest, pass root() as the parent to UiObject and reach layout through Rt.
 */
#pragma once
// Shared helpers of the UI tests: a headless screen with an overlay canvas, and quick element makers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/EngineTestFixture.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace engine {
// These printers live in the engine namespace because GoogleTest finds PrintTo by the argument's
// namespace.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace tibbo::test {

// The cast is unchecked, so the object must have been created with a RectTransform, as UiObject
// does.
inline engine::RectTransform* Rt(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

// A UI object under parent (nullptr: a root).
inline engine::GameObject* UiObject(const std::string& name, engine::Transform* parent,
                                     engine::Vector2 size = {100.0f, 100.0f}) {
    engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
    if (parent) go->transform()->SetParent(parent, false);
    // sizeDelta is the real size only while the anchors coincide; with stretched anchors it is
    // added to the parent's size.
    Rt(go)->sizeDelta(size);
    return go;
}

// Stretches an element over its parent, inset by the given margins.
inline void Stretch(engine::RectTransform* rt, float left = 0, float bottom = 0, float right = 0, float top = 0) {
    rt->anchorMin({0.0f, 0.0f});
    rt->anchorMax({1.0f, 1.0f});
    rt->offsetMin({left, bottom});
    // offsetMax is measured from the top right anchor, so an inset of 20 becomes -20.
    rt->offsetMax({-right, -top});
}

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterUITypes();
        // The size is set before the canvas exists, so its first update already sees 800 x 600.
        engine::Screen::SetResolution(800, 600);
        canvasObject = UiObject("Canvas", nullptr);
        canvas = canvasObject->AddComponent<engine::Canvas>();
        raycaster = canvasObject->AddComponent<engine::GraphicRaycaster>();
        engine::Canvas::ForceUpdateCanvases();
    }
    // Valid only after SetUp has created the canvas object.
    engine::RectTransform* root() const { return Rt(canvasObject); }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
};

}  // namespace tibbo::test
