// The touch input handler's warm-up ray: from the active camera's screen point (0, 0), or from the origin
// straight forward without a camera, against the handler's layer mask.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/UiTest.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "ui/InputHandler.h"

namespace {

constexpr int32_t kInputLayer = 9;

class InputHandlerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        handler = engine::GameObject::Create("Input")->AddComponent<InputHandler>();
        handler->layerMask = engine::LayerMask::Bit(kInputLayer);
    }
    void TearDown() override {
        Brisko::Base::MainBase::ActiveCamera.reset();
        UiTest::TearDown();
    }

    // A 2 m box centred at `position` on `layer`.
    static void Box(const engine::Vector3& position, int32_t layer) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        go->layer(layer);
        go->transform()->position(position);
        go->AddComponent<engine::BoxCollider>()->size(engine::Vector3{2.0f, 2.0f, 2.0f});
    }

    static bool IsNan(const engine::Vector3& v) { return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z); }

    InputHandler* handler = nullptr;
};

TEST_F(InputHandlerTest, WarmupWithoutCameraCastsForwardFromTheOriginAgainstTheMask) {
    EXPECT_EQ(handler->touchCount, 0);
    EXPECT_EQ(handler->inputUsedForFrame, 0);
    EXPECT_TRUE(IsNan(handler->currentClickPosWorld));

    Box({0.0f, 0.0f, 20.0f}, 0);  // nearer, but not in the mask
    Box({0.0f, 0.0f, 50.0f}, kInputLayer);
    handler->Warmup();
    EXPECT_NEAR(handler->currentClickPosWorld.z, 49.0f, 1e-3f);

    handler->layerMask = engine::LayerMask::Bit(kInputLayer + 1);
    handler->Warmup();
    EXPECT_TRUE(IsNan(handler->currentClickPosWorld));
}

TEST_F(InputHandlerTest, WarmupRayEndsAfterAThousandUnits) {
    Box({0.0f, 0.0f, 1002.0f}, kInputLayer);  // its near face at 1001
    handler->Warmup();
    EXPECT_TRUE(IsNan(handler->currentClickPosWorld));
    Box({0.0f, 0.0f, 1000.5f}, kInputLayer);  // its near face at 999.5
    handler->Warmup();
    EXPECT_NEAR(handler->currentClickPosWorld.z, 999.5f, 1e-2f);
}

TEST_F(InputHandlerTest, WarmupCastsThroughTheActiveCamerasScreenCorner) {
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    camObject->transform()->position(engine::Vector3{0.0f, 5.0f, -10.0f});
    engine::Camera* camera = camObject->AddComponent<engine::Camera>();
    Brisko::Base::MainBase::SetActiveCamera(camera, camera);
    ASSERT_EQ(Brisko::Base::MainBase::ActiveCamera.get(), camera);

    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3{0.0f, 0.0f, 0.0f});
    Box(ray.origin + ray.direction * 30.0f, kInputLayer);
    Box({0.0f, 5.0f, 10.0f}, kInputLayer);  // straight ahead of the camera: not on the corner ray
    handler->Warmup();
    ASSERT_FALSE(IsNan(handler->currentClickPosWorld));
    const engine::Vector3 hit = handler->currentClickPosWorld;
    EXPECT_NEAR((hit - (ray.origin + ray.direction * 30.0f)).magnitude(), 1.0f, 0.8f);  // on the box's surface

    // The same ray, too short to reach the box, misses.
    EXPECT_EQ(handler->fireRayImpl(engine::Vector2{0.0f, 0.0f}, 10.0f, handler->layerMask), nullptr);
    EXPECT_TRUE(IsNan(handler->currentClickPosWorld));
}

}  // namespace
