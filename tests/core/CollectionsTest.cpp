// The small dictionaries, the growable array, the fixed lists and texts, and IntPacker.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/Array.h"
#include "core/FixedList.h"
#include "core/FixedString.h"
#include "core/IntPacker.h"
#include "core/Log.h"
#include "core/SmallDictionary.h"
#include "engine/serialize/LogCapture.h"
#include "support/CountingAllocator.h"

namespace {

using namespace Brisko::Collections;

// Plain case-sensitive substring search over the captured entries: one entry containing the part
// is enough, so callers can leave out whatever else the line carries.
bool Logged(const testing_support::LogCapture& log, const std::string& part) {
    for (const auto& e : log.entries())
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

TEST(SmallDictionaryTest, GrowsByDoublingAndKeepsDuplicateKeys) {
    // Capacity starts at 2, so the third Add doubles it to 4. Each Add takes its own slot even for
    // a repeated key: slot 0 holds 5 with a, slot 1 holds 5 with b, slot 2 holds 7 with b.
    Int16SmallDictionary<std::shared_ptr<std::string>> dict(2);
    auto a = std::make_shared<std::string>("a");
    auto b = std::make_shared<std::string>("b");
    dict.Add(5, a);
    dict.Add(5, b);
    dict.Add(7, b);
    EXPECT_EQ(dict.Capacity(), 4);
    EXPECT_EQ(dict.Count(), 3);
    EXPECT_EQ(dict.Get(5), a);  // the first slot with the key
    EXPECT_EQ(dict.Get(6), nullptr);
    EXPECT_FALSE(dict.Contains(6));
    EXPECT_EQ(dict.GetFromIndex(2), b);
    EXPECT_EQ(dict.GetKeyFromIndex(2), 7);
    EXPECT_EQ(dict.GetFromIndex(3), nullptr);  // past Count
    // Index reads outside the filled slots answer a default, null for a value and 0 for a key, so
    // a key of 0 alone does not prove that a slot is in use.
    EXPECT_EQ(dict.GetKeyFromIndex(-1), 0);
}

TEST(SmallDictionaryTest, RemoveLeavesAHoleThatAddOverrideFills) {
    Int32SmallDictionary<int> dict(4);
    dict.Add(5, 50);
    dict.Add(7, 70);
    // Remove returns the slot it emptied and writes its second argument there as the key. Nothing
    // moves and Count stays 2, so the index of key 7 remains valid.
    EXPECT_EQ(dict.Remove(5, -1), 0);
    EXPECT_EQ(dict.Count(), 2);
    EXPECT_FALSE(dict.Contains(5));
    EXPECT_EQ(dict.Get(5), 0);
    EXPECT_EQ(dict.GetKeyFromIndex(0), -1);
    EXPECT_EQ(dict.Remove(5, -1), -1);
    // Key 9 lands in slot 0, the hole left by 5. Count does not rise because it still included
    // that slot.
    dict.AddOverride(9, 90);
    EXPECT_EQ(dict.GetKeyFromIndex(0), 9);
    EXPECT_EQ(dict.Count(), 2);
    // No hole left: AddOverride appends, and an existing key is not replaced.
    dict.AddOverride(7, 71);
    // The second 7 went into slot 2, but Get stops at the first match in slot 1 and still answers
    // 70.
    EXPECT_EQ(dict.Count(), 3);
    EXPECT_EQ(dict.Get(7), 70);
}

TEST(ArrayTest, ReadsNeverFailAndWritesGrow) {
    testing_support::LogCapture log;
    Array<int> arr(4);
    // Index 9 does not fit in 4 or 8 slots, so the length ends at 16, which is 4 doubled twice.
    arr.Set(9, 42);
    EXPECT_EQ(arr.Length(), 16);
    EXPECT_EQ(arr.Get(9), 42);
    EXPECT_EQ(arr[9], 42);
    EXPECT_EQ(arr.Get(100), 0);
    EXPECT_EQ(arr.Get(-3), 0);
    // A negative index cannot be met by growing, so the write is logged and dropped. The length
    // check below also shows that reading index 100 did not grow the array.
    arr.Set(-1, 7);
    EXPECT_TRUE(Logged(log, "Negative index used in Array -1"));
    EXPECT_EQ(arr.Length(), 16);
    arr.Set(15, 1);  // the last slot: no growth
    EXPECT_EQ(arr.Length(), 16);
}

TEST(FixedListTest, AddInsertRemoveAndErrors) {
    List_int_4 list;
    list.Add(1);
    list.Add(2);
    list.Add(4);
    list.Insert(3, 9);  // at the end: appends
    // Index 2 is within range, so the error comes from the four used slots. The failed call must
    // leave the list as it was, which the next two checks confirm.
    EXPECT_THROW(list.Insert(2, 3), std::length_error);  // full
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3], 9);
    try {
        list.Add(5);
        FAIL() << "no error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "List full 4");
    }
    // Removing index 1 from 1, 2, 4, 9 shifts the tail left to 1, 4, 9.
    list.RemoveAt(1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 4);
    EXPECT_EQ(list[2], 9);
    // Read through v because the index operator throws for index 3 once Count is 3.
    EXPECT_EQ(list.v[3], 0);  // the freed last element is cleared
    // Inserting at the front shifts every element right, giving 8, 1, 4, 9 and filling the list
    // again.
    list.Insert(0, 8);
    EXPECT_EQ(list[0], 8);
    EXPECT_EQ(list[3], 9);
    list[1] = 11;
    EXPECT_EQ(list[1], 11);

    struct Bad {
        int index;
        const char* text;
    };
    List_int_16 sixteen;
    sixteen.Add(5);
    sixteen.Add(6);
    for (const Bad& b : {Bad{2, "Index out of range 2 count 2"}, Bad{-1, "Index out of range -1 count 2"}}) {
        try {
            (void)sixteen[b.index];
            FAIL() << b.index;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), b.text);
        }
        EXPECT_THROW(sixteen.RemoveAt(b.index), std::out_of_range);
    }
    // With two elements, index 2 would append, but 3 would leave a gap. Fifteen or fewer used
    // slots of sixteen rule out the full-list error here.
    EXPECT_THROW(sixteen.Insert(3, 0), std::out_of_range);

    List_int_4 copy = list;  // a plain value
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.v[0], 0);
    EXPECT_EQ(copy.Count(), 4);
    list.count = 9;  // a broken count is clamped by Clear
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(FixedStringTest, ConversionsAndComparisons) {
    testing_support::LogCapture log;
    // Seven units do not fit in five: the text is cut to its first five and the log names the
    // original length, with no exception.
    String_5 cut("abcdefg");
    EXPECT_TRUE(Logged(log, "string too large 7"));
    EXPECT_EQ(cut.Length(), 5);
    EXPECT_EQ(cut.ToString(), "abcde");

    String_5 empty;
    EXPECT_TRUE(empty == "");
    EXPECT_TRUE(empty == static_cast<const char*>(nullptr));
    EXPECT_EQ(empty.ToString(), "");
    EXPECT_TRUE(String_5(static_cast<const char*>(nullptr)).Equals(empty));

    String_5 ab("ab");
    EXPECT_TRUE(ab == "ab");
    EXPECT_FALSE(ab == "abc");
    EXPECT_FALSE(ab != "ab");
    EXPECT_FALSE(ab == "");
    EXPECT_EQ(ab.v[2], u'\0');  // units past count are 0
    EXPECT_TRUE(ab.Equals(String_5("ab")));
    EXPECT_FALSE(ab.Equals(String_5("ba")));

    // Capacity counts UTF-16 units: "ä" is one unit, a character beyond the basic plane two.
    String_4 wide("ä\U0001F600x");
    // One unit for the first letter, two for the surrogate pair and one for x fill the capacity of
    // 4 exactly.
    EXPECT_EQ(wide.Length(), 4);
    EXPECT_EQ(wide[0], u'\u00e4');
    EXPECT_EQ(wide.ToString(), "ä\U0001F600x");
    EXPECT_TRUE(wide == "ä\U0001F600x");

    try {
        (void)ab[2];
        FAIL();
    } catch (const std::out_of_range& e) {
        // The message gives the last valid index, 1 for a text of two units, whereas the fixed
        // lists report their count.
        EXPECT_STREQ(e.what(), "Index out of range 2 max 1");
    }
    ab[1] = u'z';
    EXPECT_EQ(ab.ToString(), "az");

    // h = 5381, h = h * 33 + unit.
    EXPECT_EQ(String_16("").GetHashCode(), 5381);
    EXPECT_EQ(String_16("a").GetHashCode(), 5381 * 33 + 'a');
    EXPECT_EQ(String_16("abcdefghijklmnop").GetHashCode(), String_16("abcdefghijklmnop").GetHashCode());

    String_5_Array element{String_5("nick")};
    EXPECT_TRUE(element.value == "nick");
}

TEST(FixedStringTest, ShortTextsAllocateNothing) {
    // The counter must exist before the texts are built. The comparison result waits in a local so
    // that no assertion runs before the count is read.
    tibbo::test::AllocationCounter counter;
    String_16 s("runner");
    bool same = s == "runner";
    String_16 copy = s;
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(same);
    EXPECT_TRUE(copy.Equals(s));
}

TEST(IntPackerTest, PacksAndUnpacks) {
    int32_t int24 = 0;
    uint8_t low = 0;
    // The value splits as int24 * 256 + low, with low always 0 to 255. So -256 becomes -1 and 0,
    // and the sign lives in the upper part alone.
    IntPacker::IntToInt24AndUint8(-256, int24, low);
    EXPECT_EQ(int24, -1);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(IntPacker::Int24AndUint8ToInt(-1, 0), -256);
    IntPacker::IntToInt24AndUint8(IntPacker::Int24AndUint8ToInt(IntPacker::Int24Min, 255), int24, low);
    EXPECT_EQ(int24, IntPacker::Int24Min);
    EXPECT_EQ(low, 255);
    IntPacker::IntToInt24AndUint8(IntPacker::Int24AndUint8ToInt(IntPacker::Int24Max, 1), int24, low);
    EXPECT_EQ(int24, IntPacker::Int24Max);

    uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    // The low byte is the return value and the high byte goes to the out parameter.
    EXPECT_EQ(IntPacker::ShortToBytes(static_cast<int16_t>(0x1234), b2), 0x34);
    EXPECT_EQ(b2, 0x12);
    EXPECT_EQ(IntPacker::BytesToShort(0x34, 0x12), 0x1234);
    EXPECT_EQ(IntPacker::BytesToShort(0xFF, 0xFF), -1);
    // b1 receives the least significant byte, 0xD4, and b4 the most significant, 0xA1.
    IntPacker::IntToBytes(0xA1B2C3D4u, b1, b2, b3, b4);
    EXPECT_EQ(IntPacker::BytesToInt(b1, b2, b3, b4), 0xA1B2C3D4u);
    EXPECT_EQ(b1, 0xD4);
    // The three-byte overload drops the top byte 0xA1, so only values below 0x1000000 survive the
    // round trip.
    IntPacker::IntToBytes(0xA1B2C3D4u, b1, b2, b3);
    EXPECT_EQ(IntPacker::BytesToInt(b1, b2, b3), 0xB2C3D4u);
}

}  // namespace
