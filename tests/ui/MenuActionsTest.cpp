// The action mapper in the menus: the "RotationSphere" turned by a one-finger drag (world rays exist in
// the model preview only), two-finger gestures and their zoom, the character turned by a drag in the
// customization view; and the perspective ground position and the hit sorting.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Gval.h"
#include "engine/math/Quaternion.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "ui/TouchFixture.h"

namespace touch_test {
namespace {

// The game's mapper, with the zoom it would hand to the model preview recorded.
class ZoomRecorder : public InputActions {
public:
    std::vector<float> zooms;
    // Notes the value and then passes it on, so the mapper's own zoom still runs as in the game.
    void zoomCamera(float zoom) override {
        zooms.push_back(zoom);
        InputActions::zoomCamera(zoom);
    }
};

class MenuActionsTest : public TouchTest {
protected:
    // The handler and the mapper sit on one object and get a frame to start before the camera is
    // made and set as the active one.
    void SetUp() override {
        TouchTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("InputHandler");
        input = go->AddComponent<InputHandler>();
        zoom = go->AddComponent<ZoomRecorder>();
        main = CreateMain();
        Frames(1);
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        camera = cam->AddComponent<engine::Camera>();
        MainBase::SetActiveCamera(camera, camera);
    }
    // Both are statics that would carry over into the next test. They are reset before the base
    // fixture takes its objects down.
    void TearDown() override {
        UiCanvas_CharacterUpgrade::CustomizationUIOpen = false;
        Gval::PlayerTransform.reset();
        TouchTest::TearDown();
    }

    // The box is 2 units wide, so its faces lie 1 unit from the centre: a body at z 20 is first
    // met at z 19.
    engine::GameObject* Body(const char* name, const Vector3& at, int32_t layer) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->layer(layer);
        go->transform()->position(at);
        go->AddComponent<engine::BoxCollider>()->size(Vector3(2.0f, 2.0f, 2.0f));
        return go;
    }
    // Gives the pixel a finger must touch to aim at a world point; the depth is dropped.
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }

    ZoomRecorder* zoom = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(MenuActionsTest, TheRotationSphereFollowsTheFingerInTheModelPreviewOnly) {
    engine::GameObject* sphere = engine::GameObject::Create("RotationSphere");
    sphere->layer(engine::LayerMask::NameToLayer("Object"));
    sphere->transform()->position(Vector3(0.0f, 0.0f, 10.0f));
    sphere->AddComponent<engine::SphereCollider>()->radius(3.0f);
    // The sphere's layer is the only one in the mask. It stays the same in all three states, so
    // the state alone decides whether the drag turns the sphere.
    input->layerMask = engine::LayerMask::Bit(sphere->layer());  // the collector's world rays see it
    int32_t finger = 0;
    for (const GAMESTATE state : {GAMESTATE::MainMenu, GAMESTATE::MissionArea, GAMESTATE::ModelPreview}) {
        main->SetGameState(state);
        // Each round starts unturned, so a turn in one state cannot show up in the next.
        sphere->transform()->rotation(engine::Quaternion::identity());
        // A frame follows each step of the touch, so that going down, moving and lifting are
        // handled one after the other and not as a single change.
        Down(finger, Centre());
        Frames(1);
        Move(finger, Centre() + Vector2(120.0f, 0.0f));
        Frames(1);
        Up(finger, Centre() + Vector2(120.0f, 0.0f));
        Frames(1);
        // The point that faced the camera moved the way the finger did.
        const Vector3 front = sphere->transform()->rotation() * Vector3(0.0f, 0.0f, -1.0f);
        if (state == GAMESTATE::ModelPreview) {
            // The finger went right, so the front point must have moved to positive x. A level
            // drag may not tilt the sphere, so y stays near 0.
            EXPECT_GT(front.x, 0.05f);
            EXPECT_NEAR(front.y, 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(front.x, 0.0f, 1e-6f) << static_cast<int>(state);
        }
        // A new finger id for each round keeps its touch apart from the one before.
        ++finger;
    }
}

TEST_F(MenuActionsTest, TwoFingersMakeAGestureThatZoomsInTheModelPreviewAndEndsWithEitherFinger) {
    // Zoom is measured against the screen diagonal, so the same share of the screen gives the same
    // zoom at any resolution.
    const float diagonal = std::sqrt(static_cast<float>(kWidth * kWidth + kHeight * kHeight));
    struct Case {
        GAMESTATE state;
        bool zooms;
    };
    // The main menu passes the zoom on just as the preview does; in the mission area the gesture
    // is still recognised, but nothing is zoomed.
    const Case cases[] = {{GAMESTATE::MainMenu, true}, {GAMESTATE::ModelPreview, true}, {GAMESTATE::MissionArea, false}};
    int32_t finger = 0;
    for (const Case& c : cases) {
        main->SetGameState(c.state);
        zoom->zooms.clear();
        const int32_t a = finger++, b = finger++;
        Down(a, {440.0f, 960.0f});
        Frames(1);
        Down(b, {640.0f, 960.0f});
        Frames(1);
        TouchInfo* first = input->FindTouch(a);
        TouchInfo* second = input->FindTouch(b);
        // Fatal, because both pointers are used right below. The first one is read again after the
        // second finger has lifted, while its own finger is still down.
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(first->CheckFlag(TouchInfoBase::Flag_UsedOnGesture));
        EXPECT_TRUE(second->CheckFlag(TouchInfoBase::Flag_UsedOnGesture));
        // Joining the gesture takes the first finger's target away, so its touch no longer acts on
        // whatever it went down on.
        EXPECT_EQ(first->targetBegan.get(), nullptr);
        // The fingers move apart by 100 pixels.
        zoom->zooms.clear();
        // The distance between the fingers grows from 200 to 300 pixels.
        Move(b, {740.0f, 960.0f});
        Frames(1);
        if (c.zooms) {
            ASSERT_FALSE(zoom->zooms.empty()) << static_cast<int>(c.state);
            // The 100 added pixels are divided by the diagonal and multiplied by the sensitivity
            // of 150. Spreading the fingers gives a positive value.
            EXPECT_NEAR(zoom->zooms.front(), 100.0f / diagonal * 150.0f, 1e-3f);
        } else {
            EXPECT_TRUE(zoom->zooms.empty());
        }
        // One finger lifts: the other is out of the gesture.
        Up(b, {740.0f, 960.0f});
        Frames(1);
        EXPECT_FALSE(first->CheckFlag(TouchInfoBase::Flag_UsedOnGesture));
        // The remaining finger lifts too, so the next state starts with no touches.
        Up(a, {440.0f, 960.0f});
        Frames(1);
    }
    // The wheel zooms by 0.025 x the sensitivity per step (the collector negates the wheel).
    zoom->zooms.clear();
    zoom->handleMouseScroll(-2.0f);
    // Two steps give -2 x 0.025 x 150 = -7.5. The sign of the argument is kept, and the one call
    // makes exactly one zoom.
    EXPECT_EQ(zoom->zooms, std::vector<float>{-2.0f * 0.025f * 150.0f});
}

TEST_F(MenuActionsTest, ADragOverTheCharacterTurnsItInTheCustomizationViewOnly) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    // The drag turns whatever transform is set here, not the view element under the finger.
    Gval::PlayerTransform = player->transform();
    engine::GameObject* view = Element("CharacterView", {540.0f, 960.0f}, {600.0f, 600.0f});
    // The layer marks the element as the character's view, and being draggable lets it receive an
    // ordinary drag when the character is not turned.
    view->layer(Gval::layer_MainCharacter());
    Draggable(view);
    main->SetGameState(GAMESTATE::MainMenu);
    int32_t finger = 0;
    // The game state stays MainMenu in both rounds; only this flag decides between turning the
    // character and dragging the element.
    for (const bool open : {true, false}) {
        UiCanvas_CharacterUpgrade::CustomizationUIOpen = open;
        player->transform()->rotation(engine::Quaternion::identity());
        events.clear();
        Down(finger, Centre());
        Frames(1);
        // The distance is given in centimetres, not pixels: 1 cm to the right is expected to turn
        // the character by 30 degrees.
        Move(finger, Centre() + Vector2(Cm(1.0f), 0.0f));
        Frames(1);
        Up(finger, Centre() + Vector2(Cm(1.0f), 0.0f));
        Frames(1);
        // The angle has no sign, so the direction is checked through the forward vector: at -30
        // degrees its x is about -0.5.
        const float turned = engine::Quaternion::Angle(engine::Quaternion::identity(), player->transform()->rotation());
        const Vector3 forward = player->transform()->rotation() * Vector3(0.0f, 0.0f, 1.0f);
        if (open) {
            EXPECT_NEAR(turned, 30.0f, 1e-2f);
            EXPECT_LT(forward.x, 0.0f);  // -30 degrees: turned to the left
            // A drag that turns the character is not passed on to the element as well. With the
            // view closed the element gets its one beginDrag and the character stays still.
            EXPECT_EQ(std::count(events.begin(), events.end(), "CharacterView beginDrag"), 0);
        } else {
            EXPECT_NEAR(turned, 0.0f, 1e-3f);
            EXPECT_EQ(std::count(events.begin(), events.end(), "CharacterView beginDrag"), 1);
        }
        ++finger;
    }
}

TEST_F(MenuActionsTest, ThePerspectiveGroundPositionAndTheHitOrder) {
    const int32_t inputLayer = engine::LayerMask::NameToLayer("InputLayer");
    Body("Ground", {3.0f, 2.0f, 20.0f}, inputLayer);
    // In view but one layer further, so the ray must pass it by. The body after it is on the right
    // layer, but at z 170 it is expected to be out of reach.
    Body("Elsewhere", {-3.0f, 0.0f, 20.0f}, inputLayer + 1);
    Body("Far", {0.0f, 3.0f, 170.0f}, inputLayer);
    TouchInfo touch;
    struct Case {
        Vector3 aim;
        bool hit;
    };
    const Case cases[] = {{{3.0f, 2.0f, 20.0f}, true}, {{-3.0f, 0.0f, 20.0f}, false}, {{0.0f, 3.0f, 170.0f}, false}};
    for (const Case& c : cases) {
        const Vector2 at = ScreenOf(c.aim);
        // The position is all the touch is given; no finger has to go down for this call.
        touch.currentPos = Vector3(at.x, at.y, 0.0f);
        // Cleared for each case, so that the count of one error below belongs to this call alone.
        log.clear();
        const Vector3 ground = InputActions::getInputWorldPosition_perspective(touch);
        if (c.hit) {
            // The ray through the box's centre meets its near face at z 19, where x is 3 x 19 / 20
            // = 2.85. The height there would be 1.9, but the result is put on the ground with y 0.
            EXPECT_NEAR(ground.x, 2.85f, 0.1f);
            EXPECT_EQ(ground.y, 0.0f);
            EXPECT_NEAR(ground.z, 19.0f, 0.1f);
        } else {
            // A miss returns the zero vector, which looks like a real position; only the error
            // line tells the two apart.
            EXPECT_EQ(ground, Vector3::zero());
            EXPECT_EQ(ErrorCount("raycast failed. Returning bogus position"), 1);
        }
    }

    // The last hit on the centre object goes; the rest nearest first.
    engine::GameObject* centre = Body("Centre", {0.0f, 0.0f, 0.0f}, 0);
    engine::GameObject* a = Body("A", {10.0f, 0.0f, 0.0f}, 0);
    engine::GameObject* b = Body("B", {0.0f, 4.0f, 0.0f}, 0);
    auto hit = [](engine::GameObject* go, const Vector3& point) {
        // Every hit gets distance 0, so the order cannot come from that field and has to be worked
        // out from positions.
        return engine::RaycastHit(go->GetComponent<engine::BoxCollider>(), point, Vector3::up(), 0.0f);
    };
    // Given out of order on purpose: A at 9 units from the centre comes before B at 3, with the
    // centre object's two hits around A.
    const std::vector<engine::RaycastHit> hits = {hit(centre, {0.0f, 1.0f, 0.0f}), hit(a, {9.0f, 0.0f, 0.0f}),
                                                  hit(centre, {1.0f, 0.0f, 0.0f}), hit(b, {0.0f, 3.0f, 0.0f})};
    const std::vector<engine::RaycastHit> sorted = InputActions::SortObjectsByDistance(centre->transform(), hits);
    // Four hits less one; fatal, since the entries are indexed below.
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].transform(), centre->transform());
    // The point tells which of the two centre hits was kept: the first, at (0, 1, 0), and not the
    // one at (1, 0, 0).
    EXPECT_EQ(sorted[0].point(), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(sorted[1].transform(), b->transform());
    EXPECT_EQ(sorted[2].transform(), a->transform());
}

}  // namespace
}  // namespace touch_test
