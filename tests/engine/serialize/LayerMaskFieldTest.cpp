// A layer mask field: read from a number, a layer name or a list of names, written as its number; a name
// that no layer has warns and leaves the field as it was.
#include <gtest/gtest.h>

#include "engine/object/LayerMask.h"
#include "engine/serialize/LayerMaskField.h"
#include "engine/serialize/LogCapture.h"
#include "engine/serialize/Json.h"
#include "engine/serialize/Serialize.h"

using engine::LayerMask;
using engine::LogType;
using testing_support::LogCapture;

namespace {

struct Masks {
  LayerMask mask;
  template <class F>
  static void Fields(F& f) {
    f("mask", &Masks::mask);
  }
};

class LayerMaskFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LayerMask::SetLayerName(14, "InputLayer");
    LayerMask::SetLayerName(16, "Obstacle");
  }
  void TearDown() override { LayerMask::ResetLayerNames(); }
};

TEST_F(LayerMaskFieldTest, ReadsNumbersNamesAndListsAndWritesTheNumber) {
  struct Case {
    const char* json;
    int32_t mask;
    int warnings;
  };
  const Case cases[] = {
      {R"({"mask": 16384})", 1 << 14, 0},
      {R"({"mask": "InputLayer"})", 1 << 14, 0},
      {R"({"mask": ["InputLayer", "Obstacle", "UI"]})", (1 << 14) | (1 << 16) | (1 << 5), 0},
      {R"({"mask": []})", 0, 0},
      {R"({"mask": "NoSuchLayer"})", 7, 1},
      {R"({"mask": ["Obstacle", "NoSuchLayer"]})", 7, 1},
      {R"({"mask": [14]})", 7, 1},
      {R"({"mask": true})", 7, 1},
  };
  for (const Case& c : cases) {
    Masks m;
    m.mask = 7;
    LogCapture log;
    ASSERT_TRUE(engine::JsonOverwrite(m, c.json));
    EXPECT_EQ(m.mask.value, c.mask) << c.json;
    EXPECT_EQ(log.count(LogType::Warning), c.warnings) << c.json;
  }
  Masks m;
  m.mask = (1 << 14) | 1;
  EXPECT_NE(engine::ToJson(m).find("16385"), std::string::npos) << engine::ToJson(m);
}

}  // namespace
