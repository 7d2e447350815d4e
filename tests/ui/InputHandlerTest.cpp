// The touch collector's warm-up and world rays: the warm-up's two touches go through the routing and its
// ray goes through the active camera's screen corner against the handler's layer mask (no camera: no
// ray); world rays are cast only where the action mapper allows them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "ui/TouchFixture.h"

namespace touch_test {
namespace {

constexpr int32_t kInputLayer = 9;

class InputHandlerTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        MakeCollector();
        input->layerMask = engine::LayerMask::Bit(kInputLayer);
    }

    // A 2 m box centred at `position` on `layer`.
    static void Box(const Vector3& position, int32_t layer) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        go->layer(layer);
        go->transform()->position(position);
        go->AddComponent<engine::BoxCollider>()->size(Vector3{2.0f, 2.0f, 2.0f});
    }

    engine::Camera* MakeCamera() {
        engine::GameObject* camObject = engine::GameObject::Create("Camera");
        camObject->transform()->position(Vector3{0.0f, 5.0f, -10.0f});
        auto* camera = camObject->AddComponent<engine::Camera>();
        MainBase::SetActiveCamera(camera, camera);
        return camera;
    }

    static bool IsNan(const Vector3& v) { return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z); }
};

TEST_F(InputHandlerTest, WarmupRoutesABeganAndAnEndedTouchAndCastsNoRayWithoutACamera) {
    Box({0.0f, 0.0f, 50.0f}, kInputLayer);
    input->Warmup();
    ASSERT_EQ(mapper->phases(), (Phases{TouchPhase::Began, TouchPhase::Ended}));
    for (const RecordingMapper::Seen& s : mapper->seen) {
        EXPECT_EQ(s.finger, 0);
        EXPECT_EQ(s.position, Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(s.time, 0.0f);
    }
    EXPECT_EQ(input->dragList->NumTouchesTracked(), 0);
    EXPECT_TRUE(IsNan(input->currentClickPosWorld));
}

TEST_F(InputHandlerTest, WarmupCastsThroughTheActiveCamerasScreenCornerAgainstTheMaskForAThousandUnits) {
    engine::Camera* camera = MakeCamera();
    const engine::Ray ray = camera->ScreenPointToRay(Vector3{0.0f, 0.0f, 0.0f});
    Box(ray.origin + ray.direction * 20.0f, kInputLayer + 1);  // nearer, but not in the mask
    Box(ray.origin + ray.direction * 30.0f, kInputLayer);
    Box({0.0f, 5.0f, 10.0f}, kInputLayer);  // straight ahead of the camera: not on the corner ray
    input->Warmup();
    ASSERT_FALSE(IsNan(input->currentClickPosWorld));
    EXPECT_NEAR((input->currentClickPosWorld - (ray.origin + ray.direction * 30.0f)).magnitude(), 1.0f, 0.8f);

    // The same ray, too short to reach the box, misses; a box beyond 1000 units is never reached.
    EXPECT_EQ(input->fireRayImpl(Vector2{0.0f, 0.0f}, 10.0f, input->layerMask), nullptr);
    EXPECT_TRUE(IsNan(input->currentClickPosWorld));
    input->layerMask = engine::LayerMask::Bit(kInputLayer + 2);
    Box(ray.origin + ray.direction * 1002.0f, kInputLayer + 2);
    input->Warmup();
    EXPECT_TRUE(IsNan(input->currentClickPosWorld));
    Box(ray.origin + ray.direction * 999.0f, kInputLayer + 2);
    input->Warmup();
    EXPECT_FALSE(IsNan(input->currentClickPosWorld));
}

TEST_F(InputHandlerTest, WorldRaysAreCastOnlyInTheModelPreview) {
    engine::Object::DestroyImmediate(mapper);
    mapper = nullptr;
    auto* game = input->gameObject()->AddComponent<InputActions>();
    ASSERT_EQ(InputActionsBase::instance(), game);
    main = CreateMain();
    Frames(1);
    MakeCamera();
    const engine::Ray ray = MainBase::ActiveCamera->ScreenPointToRay(Vector3{540.0f, 960.0f, 0.0f});
    Box(ray.origin + ray.direction * 30.0f, kInputLayer);
    for (const GAMESTATE state : {GAMESTATE::MainMenu, GAMESTATE::Game, GAMESTATE::ModelPreview}) {
        main->SetGameState(state);
        Down(0, Centre());
        Frames(1);
        TouchInfo* touch = input->FindTouch(0);
        ASSERT_NE(touch, nullptr);
        const bool preview = state == GAMESTATE::ModelPreview;
        EXPECT_EQ(touch->targetBegan.get() != nullptr, preview) << static_cast<int>(state);
        EXPECT_EQ(IsNan(touch->currentWorldPos), !preview) << static_cast<int>(state);
        Up(0, Centre());
        Frames(1);
    }
}

}  // namespace
}  // namespace touch_test
