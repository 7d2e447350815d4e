/*
 * Checks what a material stores, what it falls back to from its shader, and when a renderer works
 * on a copy. Values set on a material hide the shader's defaults, and copies take the values but
 * refer to the same textures. A renderer's sharedMaterial gives out the material in the slot as it
 * is, while material() first replaces it with a private instance that the renderer owns, so the
 * order of these calls decides which object a later change reaches.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderAsset.h"

using namespace engine;

namespace {

class MaterialTest : public tibbo::test::EngineTest {
protected:
    // The material goes into the slot uncopied, so two renderers made with the same one share it
    // until material() is called on either.
    MeshRenderer* MakeRenderer(Material* shared) {
        GameObject* go = GameObject::Create("r");
        go->AddComponent<MeshFilter>()->sharedMesh(Primitives::Get(PrimitiveType::Cube));
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial(shared);
        return r;
    }
};

TEST_F(MaterialTest, ValuesByNameAndIdAndShaderDefaults) {
    Material m(ShaderAsset::Find("Standard"));
    EXPECT_EQ(m.color(), Color::white());  // the shader's default
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_FALSE(m.HasProperty("_Curve1Start"));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.5f);

    m.SetColor("_Color", Color::red());
    // The name and the id from PropertyToID reach the same stored value.
    EXPECT_EQ(m.GetColor(Shader::PropertyToID("_Color")), Color::red());
    // Setting a property the shader does not declare adds it to the material, and HasProperty then
    // reports it. The stored 3.0 can also be read as an integer.
    m.SetFloat("_Custom", 3.0f);
    EXPECT_TRUE(m.HasProperty("_Custom"));
    EXPECT_EQ(m.GetInt("_Custom"), 3);
    m.SetVector("_Scroll1", Vector4(1, 2, 0, 0));
    EXPECT_EQ(m.GetVector("_Scroll1"), Vector4(1, 2, 0, 0));
    m.SetMatrix("_M", Matrix4x4::Translate({1, 2, 3}));
    EXPECT_EQ(m.GetMatrix("_M").GetPosition(), Vector3(1, 2, 3));

    RenderTexture rt(4, 4, 0);
    m.mainTexture(&rt);
    m.mainTextureScale({2, 3});
    m.mainTextureOffset({0.5f, 0.25f});
    EXPECT_EQ(m.GetTexture("_MainTex"), &rt);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 3));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.5f, 0.25f));

    EXPECT_EQ(m.renderQueue(), 2000);
    m.renderQueue(3100);
    EXPECT_EQ(m.renderQueue(), 3100);
    // -1 removes the material's own queue, so the shader's 2000 shows again.
    m.renderQueue(-1);
    EXPECT_EQ(m.renderQueue(), 2000);
    EXPECT_EQ(Material(ShaderAsset::Find("Unlit/Transparent")).renderQueue(), 3000);

    m.EnableKeyword("_EMISSION");
    // Enabling a keyword twice keeps one entry, and the list comes back sorted: 'A' precedes '_'
    // in ASCII, although A_FIRST was enabled last.
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("A_FIRST");
    EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"A_FIRST", "_EMISSION"}));
    m.DisableKeyword("A_FIRST");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(m.IsKeywordEnabled("A_FIRST"));

    EXPECT_FALSE(m.SetPass(1));
    EXPECT_TRUE(m.SetPass(0));
}

TEST_F(MaterialTest, ACopyIsIndependentAndATextureIsHeldWeakly) {
    Material a(ShaderAsset::Find("Unlit/Texture"));
    a.name("A");
    a.SetColor("_Color", Color::green());
    a.EnableKeyword("K");
    // Allocated on the heap so that it can be deleted while both materials still refer to it.
    auto* tex = new RenderTexture(2, 2, 0);
    a.mainTexture(tex);
    Material b(a);
    EXPECT_EQ(b.name(), "A");
    EXPECT_EQ(b.color(), Color::green());
    EXPECT_TRUE(b.IsKeywordEnabled("K"));
    b.color(Color::blue());
    EXPECT_EQ(a.color(), Color::green());
    // Instantiate marks the name, whereas the copy constructor above keeps it unchanged.
    EXPECT_EQ(Instantiate(&a)->name(), "A(Clone)");

    delete tex;
    // Both materials must notice the deletion themselves; a plain pointer would be left dangling
    // here.
    EXPECT_EQ(a.mainTexture(), nullptr);
    EXPECT_EQ(b.mainTexture(), nullptr);
}

TEST_F(MaterialTest, RendererInstanceIsMadeOnceAndLeavesTheSharedMaterialAlone) {
    Material shared(ShaderAsset::Find("Standard"));
    shared.name("Body");
    MeshRenderer* r1 = MakeRenderer(&shared);
    MeshRenderer* r2 = MakeRenderer(&shared);

    Material* inst = r1->material();
    ASSERT_NE(inst, nullptr);
    EXPECT_NE(inst, &shared);
    EXPECT_EQ(inst->name(), "Body (Instance)");
    EXPECT_EQ(r1->material(), inst);        // made once
    EXPECT_EQ(r1->sharedMaterial(), inst);  // and put in the slot
    EXPECT_EQ(r2->sharedMaterial(), &shared);

    inst->color(Color::red());
    EXPECT_EQ(shared.color(), Color::white());
    // This access gives r2 its own copy too, taken from the shared material, which is still white
    // because the red went into r1's instance.
    EXPECT_EQ(r2->material()->color(), Color::white());

    // Another shared material makes the next access copy that one.
    Material other(ShaderAsset::Find("Unlit/Color"));
    // Replacing the slot also ends the use of the old instance: material() must copy the new
    // material, not hand back the earlier copy.
    r1->sharedMaterial(&other);
    EXPECT_EQ(r1->sharedMaterial(), &other);
    Material* inst2 = r1->material();
    EXPECT_NE(inst2, inst);
    EXPECT_EQ(inst2->shader(), other.shader());

    // Assigning a material puts it in as it is.
    r2->material(&other);
    EXPECT_EQ(r2->sharedMaterial(), &other);

    // The renderer's copies go with it.
    Ptr<Material> handle(inst2);
    // Destroy is deferred, so a frame has to run before the handle to the renderer's instance can
    // read as empty.
    Object::Destroy(r1->gameObject());
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(MaterialTest, MaterialsGivesEverySlotItsOwnCopy) {
    Material a(ShaderAsset::Find("Standard")), b(ShaderAsset::Find("Standard"));
    MeshRenderer* r = MakeRenderer(&a);
    // An empty slot stays empty and keeps its place, so the indices of the copies match those of
    // the slots.
    r->sharedMaterials({&a, &b, nullptr});
    std::vector<Material*> mats = r->materials();
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_NE(mats[0], &a);
    EXPECT_NE(mats[1], &b);
    EXPECT_EQ(mats[2], nullptr);
    // A second call returns the same pointers, as the slots already hold instances.
    EXPECT_EQ(r->materials(), mats);
}

TEST_F(MaterialTest, UnknownShaderIsNoneAndAMaterialWithoutOneUsesTheErrorShader) {
    EXPECT_EQ(ShaderAsset::Find("No/Such"), nullptr);
    // A null shader is replaced at construction, so shader() does not return null here.
    Material m(nullptr);
    EXPECT_EQ(m.shader(), ShaderAsset::ErrorShader());
    ShaderDesc d;
    d.renderQueue = 2450;
    d.properties = {{"_Color1", ShaderPropertyType::Color, Vector4(1, 0, 0, 1)}};
    // Once registered, a shader is found by name, and its description supplies the queue and the
    // default colour to a material that sets neither.
    ShaderAsset* custom = ShaderAsset::Register("Test/Custom", d);
    EXPECT_EQ(ShaderAsset::Find("Test/Custom"), custom);
    Material c(custom);
    EXPECT_EQ(c.renderQueue(), 2450);
    EXPECT_EQ(c.GetColor("_Color1"), Color::red());
}

}  // namespace
