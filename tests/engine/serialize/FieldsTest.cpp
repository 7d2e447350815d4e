/*
 * Checks that ToJson and JsonOverwrite carry records to text and back through their static Fields
 * functions, and that bad input is reported without spoiling the rest. Everything declares the
 * many kinds of field, and Filled() gives them limits and awkward values. Tests call Filled()
 * again as the reference for values that must stay unchanged. LogCapture shows whether a read was
 * silent, warned or failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/serialize/LogCapture.h"
#include "engine/serialize/Serialize.h"

using engine::LogType;
using testing_support::LogCapture;

namespace sample {

enum class Site : uint8_t { None = 0, Alpha = 1, Beta = 2 };
// The unnamed parameter only selects the overload for Site. kNames is static, so the entries stay
// valid after the return.
inline engine::EnumTable<Site> EnumNames(Site) {
  static constexpr engine::EnumEntry<Site> kNames[] = {{"None", Site::None}, {"Alpha", Site::Alpha}, {"Beta", Site::Beta}};
  return kNames;
}

// No name table: written and read as a number.
enum class Raw : int16_t { Low = -3, High = 7 };

// The defaults are neither zero nor empty, so a member that was left alone can be told from one
// that was reset to zero.
struct Inner {
  int32_t a = 1;
  std::string s = "inner";
  template <class F>
  static void Fields(F& f) {
    f("a", &Inner::a)("s", &Inner::s);
  }
};

struct Everything {
  int8_t i8 = 0;
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string text;
  Site site = Site::None;
  Raw raw = Raw::Low;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion q;
  engine::Color color;
  engine::Color32 color32;
  engine::Rect rect;
  engine::Bounds bounds;
  engine::AnimationCurve curve;
  std::vector<int32_t> list;
  std::vector<Inner> records;
  std::vector<std::vector<int32_t>> grid;
  std::vector<bool> flags;
  std::array<float, 3> fixed{};
  int32_t carray[2] = {0, 0};
  Inner nested;
  int32_t hidden = 0;  // a property: stored through a setter that doubles the value

  // The order of these calls is the order of the members in the written text, so moving a line
  // changes the output.
  template <class F>
  static void Fields(F& f) {
    f("i8", &Everything::i8)("u8", &Everything::u8)("i16", &Everything::i16)("u16", &Everything::u16);
    f("i32", &Everything::i32)("u32", &Everything::u32)("i64", &Everything::i64)("u64", &Everything::u64);
    f("f", &Everything::f)("d", &Everything::d)("b", &Everything::b)("text", &Everything::text);
    f("site", &Everything::site)("raw", &Everything::raw);
    f("v2", &Everything::v2)("v3", &Everything::v3)("v4", &Everything::v4)("q", &Everything::q);
    f("color", &Everything::color)("color32", &Everything::color32)("rect", &Everything::rect);
    f("bounds", &Everything::bounds)("curve", &Everything::curve);
    f("list", &Everything::list)("records", &Everything::records)("grid", &Everything::grid);
    f("flags", &Everything::flags)("fixed", &Everything::fixed)("carray", &Everything::carray);
    f("nested", &Everything::nested);
    // "half" has no member of its own: the getter writes hidden / 2 and the setter stores twice
    // what it reads. 18 is written as 9 and comes back as 18, but 19 would also be written as 9,
    // so test values must be even.
    f.template property<int32_t>(
        "half", [](const Everything& e) { return e.hidden / 2; }, [](Everything& e, int32_t v) { e.hidden = v * 2; });
  }
};

struct Base {
  int32_t baseValue = 4;
  template <class F>
  static void Fields(F& f) {
    f("baseValue", &Base::baseValue);
  }
};

struct Derived : Base {
  float own = 0.5f;
  template <class F>
  static void Fields(F& f) {
    // Registering the base first puts inherited fields ahead of the type's own in the text.
    f.template base<Base>();
    f("own", &Derived::own);
  }
};

Everything Filled() {
  Everything e;
  // The integer fields get values at the edges of their types, where a wrong width or sign would
  // show.
  e.i8 = -128;
  e.u8 = 255;
  e.i16 = -32768;
  e.u16 = 65535;
  e.i32 = std::numeric_limits<int32_t>::min();
  e.u32 = std::numeric_limits<uint32_t>::max();
  e.i64 = std::numeric_limits<int64_t>::min();
  // This value needs all 64 bits. A double has 53 bits of precision, so passing it through one
  // would change it.
  e.u64 = std::numeric_limits<uint64_t>::max();
  // Neither this nor one third is exact in binary, so they come back equal only if enough digits
  // are written.
  e.f = 0.1f;
  e.d = 1.0 / 3.0;
  e.b = true;
  // A two-byte UTF-8 letter, quotes and a newline; the last two must be escaped in JSON.
  e.text = "h\xc3\xa9llo \"quoted\"\n";
  e.site = Site::Beta;
  e.raw = Raw::High;
  e.v2 = {1.5f, -2};
  e.v3 = {1, 2, 3};
  e.v4 = {4, 5, 6, 7};
  e.q = {0.5f, 0.5f, 0.5f, 0.5f};
  e.color = {0.25f, 0.5f, 0.75f, 1};
  e.color32 = {1, 2, 3, 250};
  e.rect = {1, 2, 30, 40};
  e.bounds = engine::Bounds({1, 1, 1}, {2, 4, 6});
  e.curve = engine::AnimationCurve({{0, 0, 0, 1}, {1, 2, 1, 0}});
  e.curve.postWrapMode(engine::WrapMode::Loop);
  e.list = {3, 1, 2};
  e.records = {{7, "seven"}, {8, "eight"}};
  // The empty middle row must survive as a row and not be dropped.
  e.grid = {{1}, {}, {2, 3}};
  e.flags = {true, false, true};
  e.fixed = {1, 2, 3};
  e.carray[0] = 11;
  e.carray[1] = 12;
  e.nested = {42, "deep"};
  e.hidden = 18;
  return e;
}

}  // namespace sample

using sample::Everything;

TEST(SerializeFields, RoundTripOfEveryFieldKind) {
  const Everything original = sample::Filled();
  const std::string text = engine::ToJson(original);

  Everything copy;
  LogCapture log;
  ASSERT_TRUE(engine::JsonOverwrite(copy, text, "roundtrip.asset"));
  // A silent read shows that the reader accepts every name and value form that the writer
  // produces.
  EXPECT_EQ(log.entries().size(), 0u) << text;

  EXPECT_EQ(copy.i8, original.i8);
  EXPECT_EQ(copy.u8, original.u8);
  EXPECT_EQ(copy.i16, original.i16);
  EXPECT_EQ(copy.u16, original.u16);
  EXPECT_EQ(copy.i32, original.i32);
  EXPECT_EQ(copy.u32, original.u32);
  EXPECT_EQ(copy.i64, original.i64);
  EXPECT_EQ(copy.u64, original.u64);
  // Compared exactly, not within a tolerance: the text must bring back the same float.
  EXPECT_EQ(copy.f, original.f);
  EXPECT_EQ(copy.d, original.d);
  EXPECT_EQ(copy.b, true);
  EXPECT_EQ(copy.text, original.text);
  EXPECT_EQ(copy.site, sample::Site::Beta);
  EXPECT_EQ(copy.raw, sample::Raw::High);
  EXPECT_EQ(copy.v2.x, 1.5f);
  EXPECT_EQ(copy.v3.z, 3.0f);
  EXPECT_EQ(copy.v4.w, 7.0f);
  EXPECT_EQ(copy.q.w, 0.5f);
  EXPECT_EQ(copy.color.b, 0.75f);
  EXPECT_EQ(copy.color32.a, 250);
  EXPECT_EQ(copy.rect.height, 40.0f);
  // The box was built with a size of 6 along z, and extents are half the size.
  EXPECT_EQ(copy.bounds.extents.z, 3.0f);
  ASSERT_EQ(copy.curve.length(), 2);
  EXPECT_EQ(copy.curve[1].value, 2.0f);
  EXPECT_EQ(copy.curve[0].outTangent, 1.0f);
  EXPECT_EQ(copy.curve.postWrapMode(), engine::WrapMode::Loop);
  EXPECT_EQ(copy.list, original.list);
  ASSERT_EQ(copy.records.size(), 2u);
  EXPECT_EQ(copy.records[1].s, "eight");
  EXPECT_EQ(copy.grid, original.grid);
  EXPECT_EQ(copy.flags, original.flags);
  EXPECT_EQ(copy.fixed, original.fixed);
  EXPECT_EQ(copy.carray[1], 12);
  EXPECT_EQ(copy.nested.a, 42);
  EXPECT_EQ(copy.nested.s, "deep");
  EXPECT_EQ(copy.hidden, 18);
  // Writing the copy gives the same text: nothing was lost or changed on the way.
  EXPECT_EQ(engine::ToJson(copy), text);
}

TEST(SerializeFields, WrittenFormIsReadable) {
  Everything e = sample::Filled();
  std::string text = engine::ToJson(e);
  // Enums by name where they have one, floats in their shortest form, fields in registration order.
  EXPECT_NE(text.find("\"site\":\"Beta\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"raw\":7"), std::string::npos) << text;
  // The comma in the pattern makes sure the digits end at 0.1 and do not run on as 0.100000001.
  EXPECT_NE(text.find("\"f\":0.1,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"postWrapMode\":\"Loop\""), std::string::npos) << text;
  EXPECT_LT(text.find("\"i8\""), text.find("\"u8\""));
  // A property takes its place in the order just as a plain field does.
  EXPECT_LT(text.find("\"nested\""), text.find("\"half\""));
}

TEST(SerializeFields, NonFiniteFloatsSurviveAsText) {
  Everything e;
  // JSON numbers cannot express infinity or NaN, so these values must travel as text and still be
  // read into numeric fields.
  e.f = std::numeric_limits<float>::infinity();
  e.d = std::numeric_limits<double>::quiet_NaN();
  e.fixed = {-std::numeric_limits<float>::infinity(), 0, 0};
  Everything copy;
  ASSERT_TRUE(engine::JsonOverwrite(copy, engine::ToJson(e)));
  EXPECT_TRUE(std::isinf(copy.f) && copy.f > 0);
  // NaN is not equal even to itself, so it has to be tested with isnan.
  EXPECT_TRUE(std::isnan(copy.d));
  EXPECT_TRUE(std::isinf(copy.fixed[0]) && copy.fixed[0] < 0);
}

TEST(SerializeFields, OverwriteSetsOnlyNamedFields) {
  Everything e = sample::Filled();
  LogCapture log;
  ASSERT_TRUE(engine::JsonOverwrite(e, R"({"i32": 5, "nested": {"a": 9}, "v3": {"y": -1}, "list": [8], "site": 1})"));
  EXPECT_EQ(log.entries().size(), 0u);
  EXPECT_EQ(e.i32, 5);
  EXPECT_EQ(e.nested.a, 9);
  EXPECT_EQ(e.nested.s, "deep");  // nested records are overwritten member by member
  EXPECT_EQ(e.v3.x, 1.0f);
  // Vectors merge by component: {1, 2, 3} with only "y" named becomes {1, -1, 3}.
  EXPECT_EQ(e.v3.y, -1.0f);
  EXPECT_EQ(e.v3.z, 3.0f);
  EXPECT_EQ(e.list, std::vector<int32_t>{8});  // a named list is replaced as a whole
  EXPECT_EQ(e.site, sample::Site::Alpha);      // enums read by number too
  EXPECT_EQ(e.text, sample::Filled().text);
  EXPECT_EQ(e.records.size(), 2u);
  // "half" is not in the text, so its setter does not run.
  EXPECT_EQ(e.hidden, 18);
}

TEST(SerializeFields, UnknownAndMistypedFieldsWarnAndTheRestLoads) {
  Everything e;
  LogCapture log;
  const char* text = R"({
    "i32": "five", "bogus": 1, "f": 2.5, "nested": {"zz": true, "a": 3}, "site": "Gamma",
    "u8": 300, "i16": 1.5, "list": [1, "x", 3], "b": 1, "v2": [1, 2], "records": [{"a": 2}, 4],
    "carray": [1, 2, 3], "text": "kept"
  })";
  // Mistyped and unknown fields do not make the call fail; the result is still true.
  ASSERT_TRUE(engine::JsonOverwrite(e, text, "XFiles/Test.asset"));

  EXPECT_EQ(e.f, 2.5f);
  EXPECT_EQ(e.nested.a, 3);
  EXPECT_EQ(e.text, "kept");
  // The mistyped middle element keeps its slot with a zero, so the 3 after it stays at index 2.
  EXPECT_EQ(e.list, (std::vector<int32_t>{1, 0, 3}));
  ASSERT_EQ(e.records.size(), 2u);
  EXPECT_EQ(e.records[0].a, 2);
  EXPECT_EQ(e.records[1].a, 1);  // the mistyped element keeps its defaults
  // Three values for an array of two: the first two are stored and the surplus brings a warning.
  EXPECT_EQ(e.carray[0], 1);
  EXPECT_EQ(e.carray[1], 2);
  // Mistyped values leave the field as it was.
  EXPECT_EQ(e.i32, 0);
  EXPECT_EQ(e.site, sample::Site::None);
  // 300 does not fit eight bits and is refused, not wrapped to 44; likewise 1.5 is not rounded
  // into `i16`, and 1 is not taken as true for `b`.
  EXPECT_EQ(e.u8, 0);
  EXPECT_EQ(e.i16, 0);
  EXPECT_FALSE(e.b);

  EXPECT_EQ(log.count(LogType::Error), 0);
  // One warning for each fault in the text. The names below are paths: a dot leads into a nested
  // record and brackets give the index of an element.
  EXPECT_EQ(log.count(LogType::Warning), 11);
  for (const char* field : {"'i32'", "'bogus'", "'nested.zz'", "'site'", "'u8'", "'i16'", "'list[1]'", "'b'", "'v2'",
                            "'records[1]'", "'carray'"}) {
    EXPECT_TRUE(log.has(LogType::Warning, {"XFiles/Test.asset", field})) << field;
  }
  EXPECT_TRUE(log.has(LogType::Warning, {"unknown field 'bogus'"}));
  EXPECT_TRUE(log.has(LogType::Warning, {"'i32'", "expected whole number, found string \"five\""}));
}

TEST(SerializeFields, TextThatDoesNotParseIsAnErrorAndChangesNothing) {
  Everything e = sample::Filled();
  LogCapture log;
  // The valid "i32" stands before the fault and is still not applied, so no field is set until the
  // whole text has parsed.
  EXPECT_FALSE(engine::JsonOverwrite(e, R"({"i32": 5, "f": })", "XFiles/Broken.asset"));
  EXPECT_EQ(e.i32, sample::Filled().i32);
  EXPECT_EQ(log.count(LogType::Error), 1);
  EXPECT_TRUE(log.has(LogType::Error, {"XFiles/Broken.asset", "parse error", "line 1"}));
}

TEST(SerializeFields, InheritedFieldsAndJsonUtilityNames) {
  auto d = engine::JsonUtility::FromJson<sample::Derived>(R"({"baseValue": 9})");
  EXPECT_EQ(d.baseValue, 9);
  EXPECT_EQ(d.own, 0.5f);  // constructor default kept
  // Comparing the whole string also fixes the order, inherited field first, and the lack of
  // spaces.
  EXPECT_EQ(engine::JsonUtility::ToJson(d), R"({"baseValue":9,"own":0.5})");
  EXPECT_TRUE(engine::JsonUtility::FromJsonOverwrite(R"({"own": 2})", d));
  EXPECT_EQ(d.own, 2.0f);
  EXPECT_EQ(d.baseValue, 9);
}

TEST(SerializeEnumNames, NamesAndParsing) {
  EXPECT_EQ(engine::EnumName(sample::Site::Alpha), "Alpha");
  // 9 is not in the table, so EnumName has nothing to give, while EnumToString falls back to the
  // number. Raw has no table and is written the same way.
  EXPECT_EQ(engine::EnumName(static_cast<sample::Site>(9)), "");
  EXPECT_EQ(engine::EnumToString(static_cast<sample::Site>(9)), "9");
  EXPECT_EQ(engine::EnumToString(sample::Raw::Low), "-3");
  sample::Site s = sample::Site::None;
  EXPECT_TRUE(engine::TryParseEnum("Beta", s));
  EXPECT_EQ(s, sample::Site::Beta);
  // Enum names must match in letter case, and a failed parse leaves the variable as it was.
  EXPECT_FALSE(engine::TryParseEnum("beta", s));
  EXPECT_EQ(s, sample::Site::Beta);
  // An alias shares a value: the name listed at the value's position is the one written.
  EXPECT_EQ(engine::EnumName(engine::WrapMode::Once), "Clamp");
  // Reading accepts either name of the shared value, while writing gives "Clamp", so text that
  // said "Once" changes its wording after a round trip but not its meaning.
  engine::WrapMode m{};
  EXPECT_TRUE(engine::TryParseEnum("Once", m));
  EXPECT_EQ(m, engine::WrapMode::Clamp);
}
