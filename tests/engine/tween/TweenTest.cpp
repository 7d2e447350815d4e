// Value tweens: ease shapes, stepping by hand and by the frame loop, delays and loops, sequences, kills,
// scaled and unscaled time, transform shortcuts, and the steady-state allocation rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/EngineTestFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tweens.h"
#include "support/CountingAllocator.h"

using namespace engine;

namespace {

// The tweens live in static state shared by the whole process, so they are cleared on both sides
// of each test. The base fixture is set up first and torn down last, so the tweens are dropped
// while it is still in place.
class TweenTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Reset();
    }
    void TearDown() override {
        Tweens::Reset();
        EngineTest::TearDown();
    }

    // A float the tweens write into.
    float value = 0.0f;
    // Both lambdas capture the fixture, so the tween reads and writes the member above. The
    // returned handle may be dropped: the tween keeps running without it.
    Tween TweenValue(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

TEST(EaseTest, ValuesAtFixedPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected numbers follow from the formulas: InQuad at 0.5 is 0.5 squared, 0.25, and
    // OutQuint is 1 - 0.5^5 = 0.96875. An In shape mirrors its Out shape, so the two bounce values
    // at 0.5 add up to 1. The Back and Elastic shapes leave the range from 0 to 1 on the way.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InSine, 0.5f, 0.2928932f},     {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},   {Ease::OutCirc, 0.5f, 0.8660254f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.2f, 0.3025f},   {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EnumToString(c.ease) << " at " << c.t;

    // Every shape starts at 0 and ends at 1; times outside [0, 1] are clamped.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The loop steps through the enum's integer values, so it covers just the shapes declared
        // from Linear to InOutBounce and relies on there being no gaps between them.
        Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << EnumToString(ease);
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << EnumToString(ease);
        EXPECT_NEAR(EaseValue(ease, 2.0f), 1.0f, 1e-6f) << EnumToString(ease);
        EXPECT_NEAR(EaseValue(ease, -1.0f), 0.0f, 1e-6f) << EnumToString(ease);
    }
}

TEST(EaseTest, CurveIsReadOverItsOwnTimeRange) {
    // A curve authored over [0, 2] seconds: normalized time 0.5 reads the curve at 1.
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(EaseValue(curve, 0.5f), 0.5f, 1e-6f);
    // This curve ends at 0, so a curve is read as it is drawn and is not forced to finish at 1 as
    // the named shapes are.
    AnimationCurve bump({Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)});
    EXPECT_NEAR(EaseValue(bump, 0.5f), 1.0f, 1e-6f);
    // A curve without keys acts as a linear ease.
    EXPECT_NEAR(EaseValue(AnimationCurve(), 0.3f), 0.3f, 1e-6f);
}

TEST_F(TweenTest, ValueTweenRunsToItsEndAndCompletesOnce) {
    int completed = 0;
    int updates = 0;
    // The linear ease turns the expected values into plain proportions: after 1.5 of 2 seconds the
    // value is 10 * 0.75 = 7.5.
    Tween t = TweenValue(10.0f, 2.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);

    Tweens::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Tweens::Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    Tweens::Update(1.0f, 1.0f);  // overshoots the end: clamped to it
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    // The update that overshoots the end still reports a step, so three updates give three calls,
    // while completion comes once.
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(t.IsActive());
    Tweens::Update(1.0f, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);

    // A stale handle ignores everything.
    t.SetEase(Ease::InQuad).SetLoops(3).Kill();
    EXPECT_FALSE(t);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    value = 1.0f;
    TweenValue(3.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 2.0f;  // changed before the tween starts: the tween starts from here
    Tweens::Update(0.4f, 0.4f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    // 0.6 s have passed and 0.5 s of that was delay, so the tween is 0.1 s into its run: 2 + (3 -
    // 2) * 0.1 = 2.1. Had it kept the 1 it saw when it was made, the result would be 1.2.
    Tweens::Update(0.2f, 0.2f);  // 0.1 s past the delay
    EXPECT_NEAR(value, 2.1f, 1e-5f);
    Tweens::Update(0.4f, 0.4f);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        float at;  // time since start
        float expected;
    };
    // At 1.25 s the second run is a quarter done: Restart gives 2.5, and Yoyo runs backwards and
    // gives 7.5. Yoyo ends at 10 because the third of its runs goes forwards again. Incremental
    // adds 10 for each finished run, so 1.5 s gives 10 + 5 = 15.
    const Case cases[] = {
        {LoopType::Restart, 1.25f, 2.5f},     {LoopType::Restart, 3.0f, 10.0f},    {LoopType::Yoyo, 1.25f, 7.5f},
        {LoopType::Yoyo, 2.5f, 5.0f},         {LoopType::Yoyo, 3.0f, 10.0f},       {LoopType::Incremental, 1.5f, 15.0f},
        {LoopType::Incremental, 3.0f, 30.0f},
    };
    for (const Case& c : cases) {
        // Cases that stop before 3 s leave a live tween behind. Without this reset it would go on
        // writing the shared value, and its callback would use a step counter that no longer
        // exists.
        Tweens::Reset();
        value = 0.0f;
        int steps = 0;
        Tween t = TweenValue(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, c.type).OnStepComplete([&] { ++steps; });
        Tweens::Update(c.at, c.at);
        EXPECT_NEAR(value, c.expected, 1e-4f) << EnumToString(c.type) << " at " << c.at;
        // A single update may cross several run ends, and each one is reported: 2.5 s gives two
        // calls and 3.0 s gives three, the final run included.
        EXPECT_EQ(steps, static_cast<int>(std::floor(c.at))) << EnumToString(c.type) << " at " << c.at;
        EXPECT_EQ(t.IsActive(), c.at < 3.0f);
    }

    // Infinite loops never complete; Complete() ends the current run.
    Tweens::Reset();
    value = 0.0f;
    bool done = false;
    Tween forever = TweenValue(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { done = true; });
    for (int i = 0; i < 25; ++i) Tweens::Update(0.2f, 0.2f);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_FALSE(done);
    // The duration includes the loops, so endless loops make it infinite.
    EXPECT_TRUE(std::isinf(forever.Duration()));
    Tweens::Update(0.3f, 0.3f);  // 5.3 s: 30 % into the sixth run
    forever.Complete();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacks) {
    GameObject* go = GameObject::Create("box");
    Transform* tr = go->transform();
    std::vector<std::string> calls;
    float extra = 0.0f;

    Sequence seq = Tweens::MakeSequence();
    // Append places content at the current end, Join starts together with the tween appended
    // before it, and InsertCallback takes an absolute time, so "start" fires first although it is
    // added last. The joined tween outlasts the move, which puts the end at 2 and not at 1 before
    // the interval is added.
    seq.Append(Tweens::MoveX(tr, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { calls.push_back("move"); }))
        .Join(Tweens::To([&] { return extra; }, [&](float v) { extra = v; }, 4.0f, 2.0f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("mid"); })
        .Append(Tweens::Scale(tr, 3.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.0f, [&] { calls.push_back("start"); });
    seq.OnComplete([&] { calls.push_back("done"); });
    // move 0..1, extra 0..2, interval to 2.5, callback at 2.5, scale 2.5..3.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 3.5f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);  // the children are the sequence's

    Tweens::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(tr->position().x, 5.0f);
    EXPECT_FLOAT_EQ(extra, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    Tweens::Update(1.0f, 1.0f);  // 1.5
    EXPECT_FLOAT_EQ(tr->position().x, 10.0f);
    // The joined tween has its own length: 1.5 of 2 seconds gives 4 * 0.75 = 3, while the move has
    // already finished.
    EXPECT_FLOAT_EQ(extra, 3.0f);
    EXPECT_FLOAT_EQ(tr->localScale().x, 1.0f);
    // This step ends the joined tween, passes the interval and its callback, and enters the scale.
    // Children and callbacks skipped over by one large update still run, in time order.
    Tweens::Update(1.5f, 1.5f);  // 3.0: past the callback, half-way through the scale
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "move", "mid"}));
    EXPECT_FLOAT_EQ(tr->localScale().x, 2.0f);
    Tweens::Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(tr->localScale().x, 3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "move", "mid", "done"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceChildrenStartFromWhereTheEarlierOnesLeftOff) {
    // Two moves of the same axis one after the other: the second starts from the first one's end.
    GameObject* go = GameObject::Create("box");
    Transform* tr = go->transform();
    Tween first = Tweens::MoveX(tr, 4.0f, 1.0f).SetEase(Ease::Linear);
    Sequence seq = Tweens::MakeSequence();
    // The second move goes to 0, which is also where the object stands now. It has a way to go
    // only because its start is read when its turn comes, at 4.
    seq.Append(first).Append(Tweens::MoveX(tr, 0.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Restart);
    Tweens::Update(1.5f, 1.5f);
    // Half-way from 4 back to 0.
    EXPECT_FLOAT_EQ(tr->position().x, 2.0f);
    Tweens::Update(1.0f, 1.0f);  // 2.5: second run, half-way through the first move
    EXPECT_FLOAT_EQ(tr->position().x, 2.0f);
    // 2.75 s in all. The position was 2 at both earlier checks, and the rise to 3 shows that the
    // first move is playing again and not the second.
    Tweens::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(tr->position().x, 3.0f);

    // A tween inside a sequence cannot be killed on its own; a started sequence takes no more content.
    first.Kill();
    Tween late = Tweens::MoveY(tr, 1.0f, 1.0f);
    seq.Append(late);
    // Passing false leaves the loops out, so this is the length of one run. It is still 2, which
    // shows that the late tween was not added.
    EXPECT_FLOAT_EQ(seq.Duration(false), 2.0f);
    EXPECT_TRUE(log.contains(LogType::Warning, "has started"));
    Tweens::Update(0.25f, 0.25f);
    // At 3.0 s the first move reaches its end in the second run, so the earlier Kill on its handle
    // had no effect.
    EXPECT_FLOAT_EQ(tr->position().x, 4.0f);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(TweenTest, KillByIdByTargetAndAll) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int completes = 0;
    int kills = 0;
    // Id 7 is used on two objects and object a also has a tween with id 8, so killing by id and
    // killing by target pick different sets.
    Tweens::MoveX(a->transform(), 5.0f, 1.0f).SetId(7).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tweens::MoveY(a->transform(), 5.0f, 1.0f).SetId(8);
    Tweens::MoveZ(b->transform(), 5.0f, 1.0f).SetId(7);
    Tweens::Scale(b->transform(), 2.0f, 1.0f);
    Tweens::Update(0.1f, 0.1f);

    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_EQ(Tweens::Kill(7), 2);
    EXPECT_FALSE(Tweens::IsTweening(7));
    EXPECT_EQ(completes, 0);
    // Two tweens were killed, but just one of them has a kill callback. A plain kill does not
    // count as completion, so completes stays at 0.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tweens::Kill(7), 0);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 2);

    // The Z move on b went with id 7, so the scale is the one tween left on this target.
    EXPECT_EQ(Tweens::KillTarget(b->transform(), /*complete=*/true), 1);
    EXPECT_FLOAT_EQ(b->transform()->localScale().x, 2.0f);  // completed: jumped to its end
    EXPECT_TRUE(Tweens::IsTweeningTarget(a->transform()));

    float v = 0.0f;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    // What remains is the Y move on a and the float tween made just above. The scale ended when it
    // was completed.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    // The Y move had already run for 0.1 s, so the test compares with the position it was stopped
    // at and not with 0.
    float y = a->transform()->position().y;
    Tweens::Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(a->transform()->position().y, y);  // nothing moves any more
}

TEST_F(TweenTest, KillAllFromInsideACallbackIsSafe) {
    float v = 0.0f;
    int others = 0;
    // This tween is made first and so updates first. Its callback empties the list while Update is
    // still going through it, and the second tween's setter must not run after that.
    TweenValue(1.0f, 1.0f).OnUpdate([] { Tweens::KillAll(); });
    Tweens::To([&] { return v; }, [&](float x) {
        v = x;
        ++others;
    }, 1.0f, 1.0f);
    Tweens::Update(0.1f, 0.1f);
    EXPECT_EQ(others, 0);  // killed before its turn
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    // New tweens made afterwards reuse the slots.
    Tween again = TweenValue(2.0f, 1.0f);
    Tweens::Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStandsStill) {
    GameObject* go = GameObject::Create("panel");
    Transform* tr = go->transform();
    float scaled = 0.0f;
    Tweens::To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) moves this tween to unscaled time. The other one stays on scaled time, which
    // stands still at a time scale of 0.
    Tweens::LocalMoveX(tr, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale(0.0f);
    Frames(5);  // 0.5 s of real time at 0.1 s frames
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(tr->localPosition().x, 0.5f, 1e-5f);
    Time::timeScale(1.0f);
    Frames(5);
    // Ten frames have passed, but just the last five counted for the scaled tween: 0.5 s, half of
    // its way. The unscaled one has had its full second.
    EXPECT_NEAR(scaled, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 1.0f);
}

TEST_F(TweenTest, RotationModesAndPaths) {
    GameObject* go = GameObject::Create("icon");
    Transform* tr = go->transform();

    // A full turn about the forward axis with Euler interpolation: half-way is 180 degrees.
    Tweens::LocalRotate(tr, {0.0f, 0.0f, 360.0f}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tweens::Update(1.0f, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(tr->localRotation(), Quaternion::Euler(0, 0, 180)), 0.0f, 0.05f);
    Tweens::Update(1.0f, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(tr->localRotation(), Quaternion::identity()), 0.0f, 0.05f);

    // Two quarter turns added about the object's own up axis.
    Tweens::LocalRotate(tr, {0.0f, 90.0f, 0.0f}, 0.5f, RotateMode::LocalAxisAdd);
    Tweens::Update(0.5f, 0.5f);
    Tweens::LocalRotate(tr, {0.0f, 90.0f, 0.0f}, 0.5f, RotateMode::LocalAxisAdd);
    Tweens::Update(0.5f, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(tr->localRotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);

    // Fast: the shortest way to the orientation.
    tr->localRotation(Quaternion::identity());
    // 270 degrees is the same orientation as -90, and the short way there is a quarter turn
    // backwards, so the half-way point is -45 and not 135.
    Tweens::Rotate(tr, {0.0f, 270.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::Update(0.5f, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(tr->rotation(), Quaternion::Euler(0, -45, 0)), 0.0f, 0.05f);
    // Runs the rotation to its end, so that it is no longer active when the path starts.
    Tweens::Update(0.5f, 0.5f);

    // A linear path from the current point, at constant speed along its length.
    tr->localPosition({0.0f, 0.0f, 0.0f});
    // The path starts at the object's current position, which is why that is set first. The legs
    // are 10 and 30 units long, so 40 units in 4 s make 10 units a second, however long a leg is.
    Tweens::LocalPath(tr, {{0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 30.0f}}, 4.0f).SetEase(Ease::Linear);
    Tweens::Update(1.0f, 1.0f);  // a quarter of 40 units: the end of the first leg
    EXPECT_NEAR(Vector3::Distance(tr->localPosition(), {0.0f, 10.0f, 0.0f}), 0.0f, 1e-4f);
    // 3 s cover 30 units: 10 up the first leg and 20 along the second.
    Tweens::Update(2.0f, 2.0f);
    EXPECT_NEAR(Vector3::Distance(tr->localPosition(), {0.0f, 10.0f, 20.0f}), 0.0f, 1e-4f);
}

// A plain struct, not an engine object. ColorTo needs no more of its target than a color() getter
// and a setter of the same name.
struct Tinted {
    Color c{1.0f, 1.0f, 1.0f, 1.0f};
    Color color() const { return c; }
    void color(Color v) { c = v; }
};

// The counterpart with alpha() in place of color(). Fade accepts both kinds of target.
struct Group {
    float a = 1.0f;
    float alpha() const { return a; }
    void alpha(float v) { a = v; }
};

TEST_F(TweenTest, ColourAndAlphaOfGetterSetterTargets) {
    Tinted image;
    Group group;
    Tweens::ColorTo(&image, Color(0.0f, 0.5f, 1.0f, 1.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(&group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Update(0.5f, 0.5f);
    EXPECT_NEAR(image.c.r, 0.5f, 1e-6f);
    EXPECT_NEAR(image.c.g, 0.75f, 1e-6f);
    EXPECT_NEAR(group.a, 0.5f, 1e-6f);
    // Fade on a colour target changes only alpha; the target is the object.
    Tweens::Fade(&image, 0.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_TRUE(Tweens::IsTweeningTarget(&image));
    // This step also finishes the colour tween, whose end colour has an alpha of 1. The fade was
    // made later and its 0 is what remains, while blue keeps the 1 from the colour tween.
    Tweens::Update(1.0f, 1.0f);
    EXPECT_NEAR(image.c.a, 0.0f, 1e-6f);
    EXPECT_NEAR(image.c.b, 1.0f, 1e-6f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsSilently) {
    GameObject* go = GameObject::Create("gone");
    int completes = 0;
    Tween t = Tweens::Move(go->transform(), {1.0f, 2.0f, 3.0f}, 1.0f).OnComplete([&] { ++completes; });
    // The object goes while its tween is still active. The next update must end the tween without
    // touching the transform and without calling OnComplete, although 2 s is past its duration.
    Object::DestroyImmediate(go);
    Tweens::Update(2.0f, 2.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
    // A null target gives an inactive handle, so callers can chain on it as on a finished tween.
    EXPECT_FALSE(Tweens::Move(nullptr, {1.0f, 1.0f, 1.0f}, 1.0f).IsActive());
}

TEST_F(TweenTest, SteadyStateUpdateDoesNotAllocate) {
    // The loop below makes two tweens for each of 100 objects, 200 in all, which stays under the
    // 300 given here.
    Tweens::Init(300, 10);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("o");
        objects.push_back(go);
        Tweens::Move(go->transform(), {1.0f, 2.0f, 3.0f}, 5.0f).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalRotate(go->transform(), {0.0f, 360.0f, 0.0f}, 3.0f, RotateMode::FastBeyond360).SetLoops(-1);
    }
    // The first update starts the tweens, which includes reading their start values. It runs
    // before the counter exists, so that work is not measured.
    Tweens::Update(0.016f, 0.016f);
    tibbo::test::AllocationCounter counter;
    // 200 steps of 0.016 s make 3.2 s, longer than one 3 s rotation, so the measured stretch
    // includes loop restarts.
    for (int i = 0; i < 200; ++i) Tweens::Update(0.016f, 0.016f);
    EXPECT_EQ(counter.count(), 0u);
    // Ending and re-making tweens reuses the pooled slots.
    Tweens::KillAll();
    for (GameObject* go : objects) Tweens::MoveX(go->transform(), 3.0f, 1.0f);
    // The counter is cleared after the new tweens are made, so their creation is not counted.
    // Their first update is, unlike in the part above.
    counter.reset();
    for (int i = 0; i < 10; ++i) Tweens::Update(0.016f, 0.016f);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
