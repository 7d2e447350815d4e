// The JSON reader under outside input: the nesting limit, member order and repeated keys, and messages
// that describe a value instead of printing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/LogCapture.h"

using engine::JsonDocument;
using engine::JsonValue;
using engine::LogType;
using testing_support::LogCapture;

namespace {

// Repeats the opening text, puts the middle in once, then repeats the closing text as often: depth
// 2 with brackets gives "[[]]". Arrays can leave the middle empty, but an object opening such as
// {"a": needs a value there or the text is not valid JSON.
std::string Nested(size_t depth, const std::string& open, const std::string& close, const std::string& middle = "") {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += open;
  text += middle;
  for (size_t i = 0; i < depth; ++i) text += close;
  return text;
}

// Checks both sides of the limit: 256 levels parse and 257 do not. Arrays and objects count alike,
// and a plain value such as the innermost 1 adds no level.
TEST(JsonParse, NestingIsLimitedTo256Levels) {
  struct Case {
    const char* what;
    std::string text;
    bool parses;
    const char* where;  // part of the message when refused
  };
  // The expected paths show eight steps and then "...". A member name and an index each count as
  // one step, so 'layer' leaves room for seven indexes, and 'a.b[0].b[0].b[0].b' is also eight. In
  // the last case the outer array is one level and the nested part adds 256, which makes 257.
  const Case cases[] = {
      {"256 arrays", Nested(256, "[", "]"), true, ""},
      {"257 arrays", Nested(257, "[", "]"), false, "at '[0][0][0][0][0][0][0][0]...'"},
      {"256 objects", Nested(256, "{\"a\":", "}", "1"), true, ""},
      {"an array 100,000 deep in a member", "{\"name\":\"x\",\"layer\":" + Nested(100000, "[", "]") + "}", false,
       "at 'layer[0][0][0][0][0][0][0]...'"},
      {"objects past the limit", "{\"a\":" + Nested(256, "{\"b\":[", "]}") + "}", false, "at 'a.b[0].b[0].b[0].b...'"},
      {"the limit in the second element", "[1," + Nested(256, "[", "]") + "]", false, "at '[1][0][0][0][0][0][0][0]...'"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    std::string error;
    EXPECT_EQ(doc.parse(c.text, &error), c.parses) << c.what << ": " << error;
    if (c.parses) continue;
    EXPECT_NE(error.find("nesting deeper than 256 levels"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << c.what << ": " << error;
    // A refused text leaves a null root, so a caller never sees the levels read before the limit
    // was hit.
    EXPECT_TRUE(doc.root().isNull()) << c.what;
  }
  // The library's own messages come through as before.
  JsonDocument doc;
  std::string error;
  // Neither of these two texts is deep. One has an empty place between commas and the other ends
  // inside its array, so the refusal comes from the grammar and not from the nesting limit.
  EXPECT_FALSE(doc.parse("{\"a\": [1, 2,, 3]}", &error));
  EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
  EXPECT_FALSE(doc.parse("[1, 2", &error));
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

// A repeated key takes the last value but stays where it first appeared: b:1, a:2, b:3 is read as
// b:3, a:2. The walk over the members and the dump must agree on that order.
TEST(JsonParse, MembersKeepDocumentOrderAndARepeatedKeyItsFirstPlace) {
  struct Case {
    std::string text;
    std::vector<std::string> keys;
    std::string dump;
  };
  // Small objects are searched, larger ones indexed: both sides of the switch behave alike.
  std::string big = "{";
  std::vector<std::string> bigKeys;
  for (int i = 0; i < 40; ++i) {
    // Keys run down from k39 to k0 while the values run up from 0 to 39. Document order therefore
    // differs from sorted order, and a reader that sorted its keys would fail the comparison.
    big += "\"k" + std::to_string(39 - i) + "\":" + std::to_string(i) + ",";
    bigKeys.push_back("k" + std::to_string(39 - i));
  }
  // The loop leaves a trailing comma, which these two members need. They repeat the first and the
  // last key, so bigKeys stays at 40 names while both values change.
  big += "\"k39\":\"last\",\"k0\":\"again\"}";
  const Case cases[] = {
      {R"({"z":1,"a":2,"m":3})", {"z", "a", "m"}, R"({"z":1,"a":2,"m":3})"},
      {R"({"b":1,"a":2,"b":3})", {"b", "a"}, R"({"b":3,"a":2})"},
      {R"({"x":{"y":1,"x":2,"y":[3]},"x":4})", {"x"}, R"({"x":4})"},
      {"{}", {}, "{}"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(c.text)) << c.text;
    std::vector<std::string> keys;
    doc.root().forEachMember([&](std::string_view key, JsonValue) { keys.emplace_back(key); });
    EXPECT_EQ(keys, c.keys) << c.text;
    EXPECT_EQ(doc.dump(), c.dump);
  }
  JsonDocument doc;
  ASSERT_TRUE(doc.parse(big));
  std::vector<std::string> keys;
  doc.root().forEachMember([&](std::string_view key, JsonValue) { keys.emplace_back(key); });
  EXPECT_EQ(keys, bigKeys);
  EXPECT_EQ(doc.root().find("k39").string(), "last");
  EXPECT_EQ(doc.root().find("k0").string(), "again");
  int64_t n = 0;
  EXPECT_TRUE(doc.root().find("k20").getInt64(n));
  // k20 was written when 39 - i was 20, so its value is 19.
  EXPECT_EQ(n, 19);
}

// Each kind has its own wording, with a singular for a count of one. Text is cut after 40
// characters and gets "...", so the four runs of ten digits stay and "overflow" goes. A key that
// is not there reads as "nothing", which keeps it apart from a member whose value is null.
TEST(JsonParse, DescribeNamesTheKindAndCutsLongText) {
  JsonDocument doc;
  ASSERT_TRUE(doc.parse(R"({"s":"five","n":40,"f":1.5,"b":true,"z":null,"a":[1,2,3],"o":{"k":1},
                            "long":"0123456789012345678901234567890123456789overflow"})"));
  const JsonValue root = doc.root();
  EXPECT_EQ(root.find("s").describe(), "string \"five\"");
  EXPECT_EQ(root.find("n").describe(), "number 40");
  EXPECT_EQ(root.find("f").describe(), "number 1.5");
  EXPECT_EQ(root.find("b").describe(), "bool true");
  EXPECT_EQ(root.find("z").describe(), "null");
  EXPECT_EQ(root.find("a").describe(), "array of 3 elements");
  EXPECT_EQ(root.find("o").describe(), "object of 1 member");
  EXPECT_EQ(root.find("long").describe(), "string \"0123456789012345678901234567890123456789...\"");
  EXPECT_EQ(root.find("missing").describe(), "nothing");
}

TEST(JsonParse, ATemplateLayerOfTheWrongKindIsDescribedNotPrinted) {
  engine::Engine::Reset();
  LogCapture log;
  JsonDocument doc;
  // 200 arrays inside one object make 201 levels, below the parser's limit, so the bad layer value
  // gets through parsing and reaches the template builder.
  const std::string text = R"({"name":"Deep","layer":)" + Nested(200, "[", "]") + "}";
  ASSERT_TRUE(doc.parse(text));
  engine::GameObject* prototype = engine::detail::BuildTemplatePrototype(doc.root(), "Deep.prefab", nullptr);
  // A layer of the wrong kind costs a warning, not the whole template: the prototype is still
  // built.
  ASSERT_NE(prototype, nullptr);
  EXPECT_TRUE(log.has(LogType::Warning, {"Deep.prefab", "layer (array of 1 element) is not a layer number"}));
  // Two opening brackets in a row would mean that the nested value itself was copied into a log
  // message.
  for (const auto& e : log.entries()) EXPECT_EQ(e.text.find("[["), std::string::npos) << e.text;
  engine::Object::DestroyImmediate(prototype);
  engine::Engine::Reset();
}

}  // namespace
