// Movement patterns, their controller, the path drawer and the spinners.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "level/MovementPattern.h"
#include "level/MovementPatternController.h"
#include "level/PathDrawer.h"
#include "level/RotateObject.h"

namespace level_test {
namespace {

using Bezier::BezierCurveData;
using Bezier::BezierPointData;
using engine::Quaternion;
using engine::Vector3;
using PatternType = MovementPattern::PatternType;
using MovementStyle = MovementPatternController::MovementStyle;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    // A NaN or infinite coordinate fails at once, and the distance comparison is inclusive, so a
    // tolerance of 0 is usable: the tests pass it where two results must agree with no measurable
    // difference, and a strict comparison would make that impossible.
    if (std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z) &&
        Vector3::Distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// With forward on z and right on x, an expected point reads as sideways offset, height, distance
// along the path.
const Vector3 kForward{0, 0, 1};
const Vector3 kRight{1, 0, 0};

// Components and patterns here receive raw pointers to patterns and curves, so the fixture keeps a
// shared owner of what Pattern and Curve make. Its members are destroyed after TearDown, so those
// pointers outlast the test body in which the local owners go out of scope. Controllers are either
// driven by hand with Drive, on a clock local to the test, or left to the engine's frames with
// Frames; a test must not mix the two for one object, or it would move twice.
class MovementPatternTest : public tibbo::test::EngineTest {
protected:
    // Only the type is set. Fields a test leaves alone keep the class defaults, and some expected
    // numbers below rest on them, such as an amplitude of 1 for the sine in the constant-speed
    // test.
    std::shared_ptr<MovementPattern> Pattern(PatternType type) {
        auto pattern = engine::ScriptableObject::CreateInstance<MovementPattern>();
        pattern->Type = type;
        patterns_.push_back(pattern);
        return pattern;
    }
    // Points are given by position alone. The tests treat the curve's plane as x sideways and y
    // along the path, not as world x and y.
    std::shared_ptr<BezierCurveData> Curve(const std::vector<Vector3>& positions) {
        auto curve = engine::ScriptableObject::CreateInstance<BezierCurveData>();
        for (const Vector3& p : positions) curve->AddPoint(BezierPointData(p));
        curves_.push_back(curve);
        return curve;
    }
    // The axes are set by hand because patterns offset the object along these and not along its
    // transform. Speeds, interval and jump settings stay at their defaults unless the test changes
    // them.
    MovementPatternController* Controller(const std::shared_ptr<MovementPattern>& pattern, MovementStyle style,
                                          const Vector3& position = Vector3::zero()) {
        engine::GameObject* go = engine::GameObject::Create("mover");
        go->transform()->position(position);
        auto* c = go->AddComponent<MovementPatternController>();
        c->settings.MovementPattern = pattern.get();
        c->settings.MovementStyle = style;
        c->ForwadDirection = kForward;
        c->RightDirection = kRight;
        c->UpDirection = Vector3::up();
        return c;
    }
    // Steps the controller by hand as its owner would, `steps` times `dt` from `time`, placing the object.
    static void Drive(MovementPatternController* c, float& time, float dt, int steps) {
        // Time moves on before the call, so the first step sees dt and not 0. GetNextPosition only
        // answers where to go; writing the position back matters, since the next step continues
        // from wherever the object then is. The caller's time is updated by reference, so a later
        // Drive carries on with the same clock.
        for (int i = 0; i < steps; ++i) {
            time += dt;
            c->transform()->position(c->GetNextPosition(time, dt));
        }
    }

    std::vector<std::shared_ptr<MovementPattern>> patterns_;
    std::vector<std::shared_ptr<BezierCurveData>> curves_;
};

TEST_F(MovementPatternTest, EachTypeOffsetsThePathAlongItsAxes) {
    auto straight = Pattern(PatternType::StraightLine);
    auto sine = Pattern(PatternType::SineWave);
    // The offset is Amplitude × sin(2π × Frequency × distance). With 0.25 one wave takes 4 units:
    // at 1 it is 2 × sin(π/2) = 2, at 2 it is 0 and at 3 it is -2.
    sine->Frequency = 0.25f;
    sine->Amplitude = 2.0f;
    auto curve = Pattern(PatternType::AnimationCurve);
    // The curve is read at Offset + Frequency × distance and the result is multiplied by
    // Amplitude. At distance 2 that is 1 + 2 × 2 = 5, midway between the keys, where the curve
    // gives 5, so the sideways offset is 0.5 × 5 = 2.5.
    curve->AnimationCurve = engine::AnimationCurve({{0, 0}, {10, 10}});
    curve->Offset = 1.0f;
    curve->Frequency = 2.0f;
    curve->Amplitude = 0.5f;
    // These three have no path to follow and must answer zero, without even the advance along the
    // forward axis that a straight line would give.
    auto none = Pattern(PatternType::None);
    auto noCurve = Pattern(PatternType::BezierCurve);
    auto emptyChain = Pattern(PatternType::BezierCurveGroup);
    struct Case {
        const char* what;
        const MovementPattern* pattern;
        float distance;
        Vector3 forward;
        Vector3 expected;
    };
    // Results are offsets from the path's start, not world positions. The axes are used as given,
    // without normalizing, so a forward axis of length 2 doubles the ground covered: 3 becomes 6.
    const Case cases[] = {
        {"straight", straight.get(), 3, kForward, {0, 0, 3}},
        {"straight on an axis that is not unit length", straight.get(), 3, {0, 0, 2}, {0, 0, 6}},
        {"sine: a quarter wave at 1", sine.get(), 1, kForward, {2, 0, 1}},
        {"sine: back on the axis at 2", sine.get(), 2, kForward, {0, 0, 2}},
        {"sine: the other side at 3", sine.get(), 3, kForward, {-2, 0, 3}},
        {"curve at u = 1 + 2 × 2", curve.get(), 2, kForward, {2.5f, 0, 2}},
        {"none", none.get(), 5, kForward, {0, 0, 0}},
        {"a Bezier path without its curve", noCurve.get(), 5, kForward, {0, 0, 0}},
        {"a chain without curves", emptyChain.get(), 5, kForward, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.pattern->GetPointAlongPath(c.distance, c.forward, kRight), c.expected)) << c.what;

    // Noise: within half the amplitude of the axis, the same for the same seed, another for another seed.
    auto noise = Pattern(PatternType::PerlinNoise);
    noise->Amplitude = 4.0f;
    noise->Frequency = 0.37f;
    auto other = Pattern(PatternType::PerlinNoise);
    other->Amplitude = 4.0f;
    other->Frequency = 0.37f;
    other->Seed = 3;
    // Two seeds may give nearly the same value at some distances, so one clearly different sample
    // is enough.
    bool differs = false;
    for (float d = 0.0f; d < 20.0f; d += 0.5f) {
        const Vector3 p = noise->GetPointAlongPath(d, kForward, kRight);
        // The noise shifts the path sideways only; progress along the forward axis stays equal to
        // the distance.
        EXPECT_NEAR(p.z, d, 1e-5f);
        EXPECT_LE(std::fabs(p.x), 2.0f + 1e-4f);
        EXPECT_TRUE(Near(noise->GetPointAlongPath(d, kForward, kRight), p, 0.0f));
        differs = differs || std::fabs(other->GetPointAlongPath(d, kForward, kRight).x - p.x) > 1e-3f;
    }
    EXPECT_TRUE(differs);
}

TEST_F(MovementPatternTest, ABezierPathRepeatsItsCurveFromEachCopysEnd) {
    // x sideways, y along the path: a curve from the origin of length 100 that ends 20 to the side.
    auto curve = Curve({{0, 0, 0}, {0, 40, 0}, {20, 40, 0}, {20, 80, 0}});
    // The straight legs between the points add up to 40 + 20 + 40 = 100, so this length also shows
    // that the curve does not bulge. The test stops here if it differs, because the wrap-around
    // distances below are worked out from 100.
    ASSERT_NEAR(curve->length(), 100.0f, 1e-3f);
    auto pattern = Pattern(PatternType::BezierCurve);
    pattern->BezierCurve = curve.get();
    const Vector3 at50 = curve->GetPointAtDistance(50);
    const Vector3 end = curve->GetEndPosition();
    struct Case {
        const char* what;
        float size;
        float distance;
        Vector3 curvePoint;  // in the curve's plane, scaled
    };
    // The distance is divided by the size, wrapped over the curve's length, and the result is
    // scaled back up. The point at 50 is (10, 40) and the end is (20, 80). At 250, two whole
    // copies have passed, giving (10 + 40, 40 + 160) = (50, 200). At size 2 and distance 300 the
    // curve distance is 150, one copy plus 50, giving (30, 120) doubled to (60, 240). Size 0 has
    // no such quotient and must still give a finite point.
    const Case cases[] = {
        {"inside", 1, 50, at50},
        {"at 250: the point at 50 shifted by twice the end", 1, 250, at50 + end * 2.0f},
        {"scaled by 2: at 100 the curve's point at 50, doubled", 2, 100, at50 * 2.0f},
        {"scaled by 2: at 300 one copy on", 2, 300, (at50 + end) * 2.0f},
        {"scaled to nothing: the start", 0, 300, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        pattern->SizeMultiplier = c.size;
        // The curve's y becomes progress along forward and its x becomes the sideways offset.
        const Vector3 expected = kForward * c.curvePoint.y + kRight * c.curvePoint.x;
        EXPECT_TRUE(Near(pattern->GetPointAlongPath(c.distance, kForward, kRight), expected)) << c.what;
    }
}

TEST_F(MovementPatternTest, AChainContinuesEachCurveFromThePreviousAndStopsAtTheHundredthCurve) {
    auto first = Curve({{0, 0, 0}, {0, 10, 0}});   // 10 along
    auto second = Curve({{0, 0, 0}, {5, 0, 0}});   // 5 to the side
    auto chain = Pattern(PatternType::BezierCurveGroup);
    chain->BezierCurveArray = {first.get(), second.get()};
    struct Case {
        float distance;
        Vector3 expected;  // forward × y + right × x
    };
    // One round is 10 + 5 = 15 long and ends at 5 sideways, 10 along. At 19, a round is used up
    // and 4 remain on the first curve, giving 5 sideways and 10 + 4 = 14 along. At 30, exactly two
    // rounds are used up.
    const Case cases[] = {
        {4, {0, 0, 4}},     // on the first curve
        {12, {2, 0, 10}},   // on the second, from the first's end
        {19, {5, 0, 14}},   // the first again, from the second's end
        {30, {10, 0, 20}},  // two rounds
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(chain->GetPointAlongPath(c.distance, kForward, kRight), c.expected)) << c.distance;
    // The size scales the whole chain: 24 / 2 = 12 is the second case above, (2, 0, 10), which is
    // then doubled.
    chain->SizeMultiplier = 2.0f;
    EXPECT_TRUE(Near(chain->GetPointAlongPath(24, kForward, kRight), {4, 0, 20}));

    // Curves of no length never reach the distance: the walk ends at the hundredth, which answers its
    // first point, after the ends of the 99 before it.
    auto still = Curve({{1, 0, 0}, {1, 0, 0}});
    // The limit on the number of curves is what ends the walk here; without it a chain whose total
    // length is 0 would loop forever. The result is 99 ends of 1 plus the first point's 1, so 100.
    auto zeros = Pattern(PatternType::BezierCurveGroup);
    zeros->BezierCurveArray = {still.get()};
    EXPECT_TRUE(Near(zeros->GetPointAlongPath(5, kForward, kRight), {100, 0, 0}));

    // A missing curve counts as one of no length at the origin, and the chain says so once.
    auto gap = Pattern(PatternType::BezierCurveGroup);
    // The gap adds neither length nor offset, so 15 is 10 on the first curve and 5 on its repeat,
    // and 25 is two repeats and 5 more. The last two queries both walk over the gap, yet the error
    // is logged a single time.
    gap->BezierCurveArray = {first.get(), nullptr};
    EXPECT_TRUE(Near(gap->GetPointAlongPath(4, kForward, kRight), {0, 0, 4}));
    EXPECT_TRUE(Near(gap->GetPointAlongPath(15, kForward, kRight), {0, 0, 15}));
    EXPECT_TRUE(Near(gap->GetPointAlongPath(25, kForward, kRight), {0, 0, 25}));
    EXPECT_EQ(log.count(engine::LogType::Error, "curve 1 of its chain is missing"), 1);
}

TEST_F(MovementPatternTest, ConstantSpeedFollowsThePathFromWhereverTheObjectIs) {
    auto sine = Pattern(PatternType::SineWave);
    sine->Frequency = 0.25f;
    // The start is off the origin so that the test can tell a path offset added to the object's
    // position from one that replaces it.
    MovementPatternController* c = Controller(sine, MovementStyle::ConstantSpeed, {10, 0, 0});
    c->settings.MovementSpeed = 2.0f;
    float time = 0.0f;
    // Speed 2 for 2 × 0.25 s covers 1 unit, a quarter wave, so the object goes 1 sideways and 1
    // along from (10, 0, 0). CurrentProgress holds that path distance.
    Drive(c, time, 0.25f, 2);  // one unit of path
    EXPECT_TRUE(Near(c->transform()->position(), {11, 0, 1}));
    EXPECT_NEAR(c->CurrentProgress, 1.0f, 1e-5f);
    // Moved aside by something else, it goes on from there.
    c->transform()->position({0, 5, 0});
    // The step applied is the change between two path points, not the path point itself. From
    // distance 1 to 2 the sine falls from 1 to 0, so the object moves by (-1, 0, 1) from wherever
    // it was put.
    Drive(c, time, 0.25f, 2);
    EXPECT_TRUE(Near(c->transform()->position(), {-1, 5, 1}));

    // Without a pattern, or with no style, nothing moves.
    MovementPatternController* idle = Controller(sine, MovementStyle::None, {3, 0, 0});
    // The time continues from the other controller's run. Neither a style of None nor a null
    // pattern may move the object, and the null pattern must not be read.
    Drive(idle, time, 0.5f, 4);
    EXPECT_TRUE(Near(idle->transform()->position(), {3, 0, 0}));
    idle->settings.MovementPattern = nullptr;
    idle->settings.MovementStyle = MovementStyle::ConstantSpeed;
    Drive(idle, time, 0.5f, 4);
    EXPECT_TRUE(Near(idle->transform()->position(), {3, 0, 0}));
}

TEST_F(MovementPatternTest, AnAutomaticControllerMovesItselfEachFrameFromItsStart) {
    auto straight = Pattern(PatternType::StraightLine);
    MovementPatternController* c = Controller(straight, MovementStyle::ConstantSpeed, {0, 1, 0});
    c->settings.MovementSpeed = 3.0f;
    c->automatic = true;
    // Whether the object already moves in the frame that starts it is left open: z may be anything
    // up to one frame's 0.3. The later check is therefore relative to z.
    Frames(1);  // starts it
    EXPECT_TRUE(Near(c->StartingWorldPosition, {0, 1, 0}));
    const float z = c->transform()->position().z;
    EXPECT_LE(z, 0.3f + 1e-4f);
    Frames(10);  // 0.1 s frames at 3 units a second
    EXPECT_TRUE(Near(c->transform()->position(), {0, 1, z + 3.0f}, 1e-4f));
    // Cleared, it stops for good.
    c->automatic = false;
    // Clearing the flag ends the movement for good, and setting it again does not resume it. The
    // comparison is exact because the position must not be touched at all.
    const float stopped = c->transform()->position().z;
    Frames(5);
    EXPECT_EQ(c->transform()->position().z, stopped);
    c->automatic = true;
    Frames(5);
    EXPECT_EQ(c->transform()->position().z, stopped);
}

TEST_F(MovementPatternTest, JumpsCoverTheGroundOfTheWaitAndLiftTheJumpObject) {
    auto straight = Pattern(PatternType::StraightLine);
    struct Case {
        const char* what;
        MovementStyle style;
        float jumpDistance;
        float expectedStep;
    };
    // At constant average speed, a jump must cover the ground of the wait and of its own flight.
    // With t seconds in the air, 2 × t = 1 × (1 + t), so t = 1 and the jump is 2 long; the
    // JumpDistance of 1 plays no part. Free jumps take their length from JumpDistance alone.
    const Case cases[] = {
        {"constant speed 1, jump speed 2, interval 1: 2 per jump", MovementStyle::ConstantSpeedJumping, 1, 2},
        {"free jumps of 3", MovementStyle::FreeJumping, 3, 3},
    };
    for (const Case& k : cases) {
        MovementPatternController* c = Controller(straight, k.style);
        engine::GameObject* body = engine::GameObject::Create("body");
        // The hop is applied to this child's local height, while the controller's own object stays
        // on the path. That is why the landings are read from the parent and the height from the
        // child.
        body->transform()->SetParent(c->transform(), false);
        c->JumpObject = body->transform();
        // The keys hold time, value and the two tangents. The curve rises to 1 halfway through the
        // jump and returns to 0, and JumpHeight scales it to a peak of 4.
        c->jumpCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
        c->settings.JumpDistance = k.jumpDistance;
        c->settings.JumpHeight = 4.0f;
        c->LandingTime = 0.0f;
        float time = 0.0f;
        std::vector<float> landings;
        float highest = 0.0f;
        float lastLanding = c->LandingTime;
        // LandingTime changes in the frame of a landing, which is how the loop spots one. Ten
        // seconds are enough for at least three landings; a cycle of the first case takes 2 s, one
        // waiting and one in the air.
        for (int i = 0; i < 200; ++i) {
            Drive(c, time, 0.05f, 1);
            highest = std::max(highest, body->transform()->localPosition().y);
            if (c->LandingTime != lastLanding) {
                lastLanding = c->LandingTime;
                landings.push_back(c->transform()->position().z);
                EXPECT_NEAR(body->transform()->localPosition().y, 0.0f, 1e-4f) << k.what;
            }
        }
        ASSERT_GE(landings.size(), 3u) << k.what;
        // Landings must fall on exact multiples of the jump length: a frame that runs past the
        // landing moment must not carry its excess into the next jump.
        for (size_t i = 0; i < landings.size(); ++i)
            EXPECT_NEAR(landings[i], k.expectedStep * static_cast<float>(i + 1), 1e-3f) << k.what << " landing " << i;
        // The tolerance is wide because steps of 0.05 s need not hit the very top of the curve.
        EXPECT_NEAR(highest, 4.0f, 0.2f) << k.what;
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(MovementPatternTest, AJumpThatCannotGoAnywhereLandsAtOnceAndSaysSoOnce) {
    auto straight = Pattern(PatternType::StraightLine);
    // Jump speed equal to the movement speed: the jump would be endless.
    MovementPatternController* equal = Controller(straight, MovementStyle::ConstantSpeedJumping, {1, 0, 0});
    // The jump's length divides by JumpSpeed minus MovementSpeed, which is 0 here, so the
    // controller must catch this case before an infinite value reaches its position or progress.
    equal->settings.JumpSpeed = equal->settings.MovementSpeed;
    // A free jump of no distance lands where it starts.
    MovementPatternController* inPlace = Controller(straight, MovementStyle::FreeJumping, {2, 0, 0});
    inPlace->settings.JumpDistance = 0.0f;
    for (MovementPatternController* c : {equal, inPlace}) {
        c->LandingTime = 0.0f;
        float time = 0.0f;
        int jumps = 0;
        for (int i = 0; i < 100; ++i) {
            // A changed JumpTime marks a take-off. These jumps have no flight, so take-off and
            // landing carry the same time and the object is never in the air between frames.
            const float before = c->JumpTime;
            Drive(c, time, 0.1f, 1);
            if (c->JumpTime != before) {
                ++jumps;
                EXPECT_EQ(c->LandingTime, c->JumpTime);  // landed in the frame it jumped
            }
            EXPECT_FALSE(c->IsInAir(time));
        }
        EXPECT_GE(jumps, 3);
        EXPECT_TRUE(Near(c->transform()->position(), c == equal ? Vector3(1, 0, 0) : Vector3(2, 0, 0)));
        EXPECT_TRUE(std::isfinite(c->CurrentProgress));
    }
    // Both controllers jump at least three times, but each logs its own message once, so a bad
    // setting does not flood the log.
    EXPECT_EQ(log.count(engine::LogType::Error, "its JumpSpeed equals its MovementSpeed"), 1);
    EXPECT_EQ(log.count(engine::LogType::Error, "its landing point is where it started"), 1);
}

TEST_F(MovementPatternTest, ChangingDirectionMirrorsTheJumpAcrossTheCurrentPoint) {
    auto straight = Pattern(PatternType::StraightLine);
    MovementPatternController* c = Controller(straight, MovementStyle::FreeJumping);
    // The axis has length 2 to show that mirroring normalizes it. From the current point, the
    // take-off lies -1 along x and the landing +2, so they flip to x = 1 + 1 = 2 and x = 1 - 2 =
    // -1, with height and z unchanged. Using the raw axis would throw them much further.
    c->RightDirection = {2, 0, 0};
    c->CurrentPathPosition = {1, 0, 5};
    c->JumpPathPosition = {0, 0, 4};
    c->LandingPathPosition = {3, 1, 7};
    c->ReactToCollision();
    EXPECT_TRUE(Near(c->JumpPathPosition, {2, 0, 4}));
    EXPECT_TRUE(Near(c->LandingPathPosition, {-1, 1, 7}));
    EXPECT_TRUE(Near(c->RightDirection, {-2, 0, 0}));
    // Mirroring twice across the same point restores the start, so this second turn also shows
    // that ReactToCollision and ChangeDirection do the same here.
    c->ChangeDirection();
    EXPECT_TRUE(Near(c->JumpPathPosition, {0, 0, 4}));
    EXPECT_TRUE(Near(c->LandingPathPosition, {3, 1, 7}));
    EXPECT_TRUE(Near(c->RightDirection, {2, 0, 0}));
}

TEST_F(MovementPatternTest, ThePathDrawerTracesThePathFromTheObject) {
    auto sine = Pattern(PatternType::SineWave);
    sine->Frequency = 0.25f;
    engine::GameObject* go = engine::GameObject::Create("drawer");
    go->transform()->position({10, 0, 0});
    auto* drawer = go->AddComponent<PathDrawer>();
    drawer->forwadDirection = kForward;
    drawer->rightDirection = kRight;
    drawer->pathLength = 2.0f;
    // This is samples per unit of path, so a length of 2 gives 4 samples, 0.5 apart. The end at 2
    // itself is not sampled.
    drawer->sampleRate = 2;
    struct Line {
        Vector3 from, to;
        engine::Color color;
    };
    std::vector<Line> lines;
    const auto collect = [&](const Vector3& a, const Vector3& b, const engine::Color& color) { lines.push_back({a, b, color}); };

    drawer->DrawPath(collect);
    EXPECT_TRUE(lines.empty());  // no pattern
    drawer->pattern = sine.get();
    drawer->DrawPath(collect);
    // Samples at 0, 0.5, 1 and 1.5: a white path line and a green sample line each, then the middle line.
    ASSERT_EQ(lines.size(), 9u);
    const Vector3 origin{10, 0, 0};
    Vector3 previous = origin;
    // Lines arrive in pairs, path line at 2i and sample line at 2i + 1. The first path line runs
    // from the object to the sample at distance 0, which for a sine is the same point.
    for (int i = 0; i < 4; ++i) {
        const float d = 0.5f * static_cast<float>(i);
        const Vector3 sample = origin + sine->GetPointAlongPath(d, kForward, kRight);
        const Line& path = lines[static_cast<size_t>(2 * i)];
        const Line& across = lines[static_cast<size_t>(2 * i + 1)];
        EXPECT_TRUE(Near(path.from, previous)) << i;
        EXPECT_TRUE(Near(path.to, sample)) << i;
        EXPECT_EQ(path.color, engine::Color::white());
        // From the forward axis through the object, straight across to the sample.
        EXPECT_TRUE(Near(across.from, origin + kForward * d)) << i;
        EXPECT_TRUE(Near(across.to, sample)) << i;
        EXPECT_EQ(across.color, engine::Color::green());
        previous = sample;
    }
    // The middle line spans the full path length, although the samples stop at 1.5.
    EXPECT_TRUE(Near(lines.back().from, origin));
    EXPECT_TRUE(Near(lines.back().to, origin + kForward * 2.0f));

    // No sample lines, no middle line, or no samples at all.
    lines.clear();
    // The switches carry over into the counts below. Without sample lines, 4 path lines remain; at
    // rate 0 there is one path line plus the middle line, and at a negative rate only the middle
    // line.
    drawer->drawSampleLines = false;
    drawer->drawMiddleLine = false;
    drawer->DrawPath(collect);
    EXPECT_EQ(lines.size(), 4u);
    lines.clear();
    drawer->drawMiddleLine = true;
    drawer->sampleRate = 0;  // one sample, at the start
    drawer->DrawPath(collect);
    EXPECT_EQ(lines.size(), 2u);
    lines.clear();
    drawer->sampleRate = -3;  // none
    drawer->DrawPath(collect);
    EXPECT_EQ(lines.size(), 1u);
    // Nothing is checked here beyond the call completing with the negative rate still set.
    drawer->OnDrawGizmos();
}

TEST_F(MovementPatternTest, RotateObjectSpinsByItsUpdateModesTime) {
    engine::Time::fixedDeltaTime(0.05f);
    struct Case {
        engine::AnimatorUpdateMode mode;
        float timeScale;
        float degreesPerFrame;  // speed 20 about y
    };
    // A frame is 0.1 s, so 20 degrees a second gives 2 per frame, or 1 at half time scale.
    // AnimatePhysics uses the fixed step of 0.05 s instead, giving 1. UnscaledTime ignores the
    // time scale, so it still turns by 2 while scaled time stands still.
    const Case cases[] = {
        {engine::AnimatorUpdateMode::Normal, 1.0f, 2.0f},
        {engine::AnimatorUpdateMode::Normal, 0.5f, 1.0f},
        {engine::AnimatorUpdateMode::AnimatePhysics, 1.0f, 1.0f},
        {engine::AnimatorUpdateMode::UnscaledTime, 0.0f, 2.0f},
    };
    for (const Case& k : cases) {
        engine::Time::timeScale(k.timeScale);
        engine::GameObject* go = engine::GameObject::Create("spinner");
        auto* spin = go->AddComponent<RotateObject>();
        spin->continuousRotation = true;
        spin->updateMode = k.mode;
        Frames(5);
        float angle;
        Vector3 axis;
        go->transform()->rotation().ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, 5.0f * k.degreesPerFrame, 0.05f) << static_cast<int>(k.mode) << " " << k.timeScale;
        engine::Object::DestroyImmediate(go);
    }
    // The time scale is global and the last case leaves it at 0, so it is set back to normal
    // speed.
    engine::Time::timeScale(1.0f);
}

TEST_F(MovementPatternTest, RotateObjectStopsAWatchedSpinExactlyAtItsLimit) {
    engine::GameObject* go = engine::GameObject::Create("door");
    go->transform()->rotation(Quaternion::Euler(0, 10, 0));
    auto* watch = go->AddComponent<RotateObject>();
    watch->stopAfterDegrees = 90.0f;
    // The starting rotation is captured as the component is added, so the limit counts from the
    // door's initial 10 degrees and not from zero.
    EXPECT_TRUE(Near(watch->startRot * Vector3::forward(), Quaternion::Euler(0, 10, 0) * Vector3::forward(), 1e-5f));
    // Something else turns it 25 degrees a frame; the watcher sees it on the following frames.
    for (int i = 0; i < 4; ++i) {
        go->transform()->Rotate(0, 25, 0);
        Frames(1);
    }
    // Four turns add up to 100 degrees, past the limit, so the watcher must turn the object back
    // to exactly 90 from its start, a heading of 10 + 90 = 100. It then clears rotateObject, and
    // the later turn to 125 is left alone.
    EXPECT_FALSE(watch->rotateObject);
    EXPECT_NEAR(Quaternion::Angle(watch->startRot, go->transform()->rotation()), 90.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 100.0f, 1e-3f);
    // It watches no further.
    go->transform()->Rotate(0, 25, 0);
    Frames(2);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 125.0f, 1e-3f);
}

TEST_F(MovementPatternTest, RotatorAndMoveObjectToPosition) {
    engine::GameObject* spinning = engine::GameObject::Create("rotor");
    auto* rotor = spinning->AddComponent<Rotator>();
    rotor->Axis = {0, 0, 1};
    Frames(3);  // 18 degrees a frame
    EXPECT_NEAR(spinning->transform()->localEulerAngles().z, 54.0f, 1e-3f);

    engine::GameObject* mover = engine::GameObject::Create("mover");
    mover->transform()->position({0, 2, 0});
    auto* move = mover->AddComponent<MoveObjectToPosition>();
    // The target starts as the object's own position, so a mover without a target stays put
    // instead of drifting to the origin.
    EXPECT_TRUE(Near(move->targetPos, {0, 2, 0}));
    Frames(2);
    EXPECT_TRUE(Near(mover->transform()->position(), {0, 2, 0}));  // already there

    move->setNewTarget({10, 5, 0});
    Frames(1);  // a tenth of the way, and turning toward +x across the ground
    // The way is (10, 3, 0), so a tenth of it leads to (1, 2.3, 0). The turn ignores the height
    // difference, which keeps the object upright.
    EXPECT_TRUE(Near(mover->transform()->position(), {1, 2.3f, 0}));
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f, 1e-2f);  // frame time × 10 = all the way
    // Covering a tenth of what remains never quite arrives: the distance of about 10.4 shrinks by
    // a factor of 0.9 a frame and drops below 0.1 after some 45 frames. The exact comparison below
    // requires that the object has by then stopped entirely.
    Frames(100);
    EXPECT_LT(Vector3::Distance(mover->transform()->position(), {10, 5, 0}), 0.1f);
    const Vector3 settled = mover->transform()->position();
    Frames(3);
    EXPECT_TRUE(Near(mover->transform()->position(), settled, 0.0f));

    // A target straight above: it moves, and has no direction to turn to.
    move->setNewTarget(settled + Vector3(0, 10, 0));
    Frames(1);
    EXPECT_NEAR(mover->transform()->position().y, settled.y + 1.0f, 1e-3f);
    // With no sideways part there is no heading to compute, so the previous one must be kept.
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f, 1e-2f);
}

}  // namespace
}  // namespace level_test
