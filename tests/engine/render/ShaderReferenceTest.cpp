// Serialized shader references: a shader is named by its registered name.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineTestFixture.h"
#include "engine/render/ShaderAsset.h"
#include "engine/serialize/Json.h"

using namespace engine;

namespace {

// The Fields template hands its visitor the key and the member pointer, so one declaration
// describes the struct for both reading and writing.
struct ShaderHolder {
    Ptr<ShaderAsset> shader;
    template <class F>
    static void Fields(F& f) {
        f("shader", &ShaderHolder::shader);
    }
};

class ShaderReferenceTest : public tibbo::test::EngineTest {};

TEST_F(ShaderReferenceTest, ReadsRegisteredNamesAndWritesThemBack) {
    ShaderHolder holder;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"shader": "Unlit/Transparent Cutout"})", holder));
    // Compares addresses: reading a name must yield the very asset that Find returns, not a copy
    // of it.
    EXPECT_EQ(holder.shader.get(), ShaderAsset::Find("Unlit/Transparent Cutout"));
    EXPECT_EQ(JsonUtility::ToJson(holder), R"({"shader":"Unlit/Transparent Cutout"})");

    // A shader the game registers itself is found the same way.
    ShaderAsset* own = ShaderAsset::Register("Test/Reference", ShaderDesc{});
    // The holder still refers to the first shader here, so this also covers replacing a reference
    // that was already set.
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"shader": "Test/Reference"})", holder));
    EXPECT_EQ(holder.shader.get(), own);
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

TEST_F(ShaderReferenceTest, UnknownOrMissingNamesLeaveTheReferenceEmpty) {
    struct Case {
        const char* json;
        int warnings;
        bool keepsValue;  // a value of the wrong kind is reported and changes nothing
    };
    const Case cases[] = {
        {R"({"shader": "No/SuchShader"})", 1, false},
        {R"({"shader": null})", 0, false},
        {R"({"shader": ""})", 0, false},
        {R"({"shader": 12})", 1, true},
    };
    for (const Case& c : cases) {
        ShaderHolder holder;
        // Starts from a set reference, so that a cleared one can be told from an untouched one:
        // the number 12 must leave Standard in place, while the unknown name, null and the empty
        // string must clear it.
        holder.shader = ShaderAsset::Find("Standard");
        // The log keeps growing over the cases, so each case is judged by the difference.
        const int before = log.count(LogType::Warning);
        JsonUtility::FromJsonOverwrite(c.json, holder);
        EXPECT_EQ(static_cast<bool>(holder.shader), c.keepsValue) << c.json;
        EXPECT_EQ(log.count(LogType::Warning) - before, c.warnings) << c.json;
    }
    EXPECT_TRUE(log.contains(LogType::Warning, "shader 'No/SuchShader' not found"));
    EXPECT_EQ(JsonUtility::ToJson(ShaderHolder{}), R"({"shader":null})");
}

}  // namespace
