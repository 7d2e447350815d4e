// Small value types: ranges, snapshots, text views, size texts and the byte-block wrapper.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/ConvertDataSize.h"
#include "core/HugeByteArray.h"
#include "core/RangedValues.h"
#include "core/StringRef.h"
#include "core/TransformData.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"

namespace {

// A fixed seed makes the draws repeatable. With both bounds equal, the integer version still
// returns that value even though its maximum is otherwise excluded.
TEST(RangedValues, IntExcludesTheMaximumFloatIncludesBothEnds) {
    engine::Random::InitState(3);
    EXPECT_EQ(RangedInt(3, 3).GetRandomValue(), 3);
    EXPECT_FLOAT_EQ(RangedFloat(1.0f, 1.0f).GetRandomValue(), 1.0f);

    std::set<int32_t> ints;
    // With 2000 draws from three possible values, missing one is practically impossible, so the
    // set shows exactly what can be drawn: 0, 1 and 2, not 3.
    for (int k = 0; k < 2000; ++k) ints.insert(RangedInt(0, 3).GetRandomValue());
    EXPECT_EQ(ints, (std::set<int32_t>{0, 1, 2}));

    const RangedFloat range(2.0f, 4.0f);
    for (int k = 0; k < 2000; ++k) {
        const float v = range.GetRandomValue();
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
    }
}

TEST(RangedValues, RangeReadAndWrite) {
    RangedInt i(2, 4);
    EXPECT_EQ(i.Range(), 2);
    // Writing the range moves the maximum and measures from the minimum: 2 + 5 = 7.
    i.Range(5);
    EXPECT_EQ(i.MaxValue, 7);
    RangedFloat f(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(f.Range(), 0.5f);
    f.Range(2.0f);
    EXPECT_FLOAT_EQ(f.MaxValue, 2.5f);
}

TEST(StringRefs, ViewsCompareAndHashAsTheirText) {
    const std::string text = "abcd";
    // The arguments are start and length, so this views the two characters from index 1.
    const StringRef bc(text, 1, 2);
    EXPECT_EQ(bc.Length(), 2);
    EXPECT_EQ(bc.StartIndex(), 1);
    EXPECT_EQ(bc[0], 'b');
    EXPECT_TRUE(bc == "bc");
    // A shorter and a longer text that agree on the shared characters must both differ, so the
    // length has to be compared too.
    EXPECT_FALSE(bc == "b");
    EXPECT_FALSE(bc == "bcd");
    EXPECT_TRUE(bc != "bcd");
    // The cast selects the comparison with a C string. A null pointer compares unequal to the
    // view.
    EXPECT_FALSE(bc == static_cast<const char*>(nullptr));
    EXPECT_FALSE(bc.Equals(nullptr));
    const std::string other = "bc";
    EXPECT_TRUE(bc.Equals(&other));
    EXPECT_EQ(bc.GetHashCode(), std::hash<std::string>{}("bc"));
    // Equal views must hash alike whatever string or offset they come from, or hashed lookups
    // would miss them.
    EXPECT_EQ(bc.GetHashCode(), StringRef(other, 0, 2).GetHashCode());
    EXPECT_EQ(bc.ToString(), "bc");
}

TEST(ConvertSizes, Texts) {
    using ConvertDataSize::ConvertSize;
    // The unit follows the number of decimal digits: this value has 10 and stays in MB, although
    // it is exactly 1024 * 1024 * 1024.
    EXPECT_EQ(ConvertSize::GetSize(1073741824), "1024MB");
    EXPECT_EQ(ConvertSize::GetMB(5 * 1024 * 1024 + 1), "5MB");
    // The value is divided by powers of 1024 and the fraction dropped: 10000000000 / 1073741824 is
    // about 9.3.
    EXPECT_EQ(ConvertSize::GetSize(INT64_C(10000000000)), "9GB");     // 11 digits
    EXPECT_EQ(ConvertSize::GetSize(INT64_C(999999999999)), "931GB");  // 12 digits
    EXPECT_EQ(ConvertSize::GetSize(INT64_C(1099511627776)), "1TB");   // 13 digits
}

TEST(HugeByteArrays, WrapWithoutCopying) {
    std::vector<uint8_t> bytes(1000, 7);
    // Taken before the move, because the vector is not to be relied on afterwards. An unchanged
    // address proves that the buffer was handed over.
    const uint8_t* data = bytes.data();
    HugeByteArray wrapped(std::move(bytes));
    EXPECT_EQ(wrapped.array.data(), data);
    // Binding to a reference exposes the wrapped vector itself, so no copy is made on the way out
    // either.
    std::vector<uint8_t>& back = wrapped;
    EXPECT_EQ(back.data(), data);
}

class TransformDataTest : public tibbo::test::EngineTest {};

// The parent is moved, scaled and turned so that the child's world values differ from its local
// ones and a mix-up would show.
TEST_F(TransformDataTest, WorldPositionLocalScaleWorldRotation) {
    engine::GameObject* parent = engine::GameObject::Create("P");
    parent->transform()->position({1, 2, 3});
    parent->transform()->localScale({2, 2, 2});
    parent->transform()->rotation(engine::Quaternion::Euler({0, 90, 0}));
    engine::GameObject* child = engine::GameObject::Create("C");
    // Passing false keeps the child's local values instead of preserving its place in the world.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->localPosition({1, 0, 0});
    child->transform()->localScale({3, 3, 3});

    const TransformData data(*child->transform());
    EXPECT_EQ(data.pos.toVector3(), child->transform()->position());
    // The child's own scale of 3 is stored, not 6, which it would be with the parent's 2
    // multiplied in.
    EXPECT_EQ(data.scale.toVector3(), engine::Vector3(3, 3, 3));
    EXPECT_EQ(data.rot.toQuaternion(), child->transform()->rotation());

    const Vector3Data v(engine::Vector3(4, 5, 6));
    EXPECT_EQ(v.toVector3(), engine::Vector3(4, 5, 6));
}

}  // namespace
