#pragma once
// Material: a shader plus named values (colours, floats, vectors, matrices, textures with scale and
// offset), enabled keywords and a render queue. Renderers share a material (sharedMaterial) until code
// asks a renderer for its own copy (Renderer::material), which is then that renderer's alone.
//
// Values are kept by property id (Shader::PropertyToID). Reading a value that was never set gives the
// shader's declared default, else 0 / a clear colour / identity / no texture. HasProperty is true for a
// property the shader declares or one that was set on the material. renderQueue -1 means "the shader's".
// Textures are held weakly: a destroyed texture reads as none. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/object/Object.h"
#include "engine/object/Ptr.h"
#include "engine/render/ShaderAsset.h"

namespace engine {

class Texture;

class Material final : public Object {
public:
    // A material on shader (the error shader when shader is nullptr).
    explicit Material(ShaderAsset* shader);
    // A copy of source: shader, values, keywords and queue; the same name.
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;
    ~Material() override;

    ShaderAsset* shader() const { return shader_; }
    // Changing the shader keeps the values that were set.
    void shader(ShaderAsset* shader);

    // "_Color".
    Color color() const;
    void color(const Color& c);
    // "_MainTex" and its scale and offset.
    Texture* mainTexture() const;
    void mainTexture(Texture* texture);
    Vector2 mainTextureOffset() const;
    void mainTextureOffset(const Vector2& offset);
    Vector2 mainTextureScale() const;
    void mainTextureScale(const Vector2& scale);

    void SetColor(int32_t id, const Color& value);
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(int32_t id) const;
    Color GetColor(std::string_view name) const;
    void SetVector(int32_t id, const Vector4& value);
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(int32_t id) const;
    Vector4 GetVector(std::string_view name) const;
    void SetFloat(int32_t id, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int32_t id) const;
    float GetFloat(std::string_view name) const;
    void SetInt(int32_t id, int32_t value) { SetFloat(id, static_cast<float>(value)); }
    void SetInt(std::string_view name, int32_t value) { SetFloat(name, static_cast<float>(value)); }
    int32_t GetInt(int32_t id) const { return static_cast<int32_t>(GetFloat(id)); }
    int32_t GetInt(std::string_view name) const { return static_cast<int32_t>(GetFloat(name)); }
    void SetMatrix(int32_t id, const Matrix4x4& value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    Matrix4x4 GetMatrix(int32_t id) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    void SetTexture(int32_t id, Texture* texture);
    void SetTexture(std::string_view name, Texture* texture);
    Texture* GetTexture(int32_t id) const;
    Texture* GetTexture(std::string_view name) const;
    void SetTextureOffset(int32_t id, const Vector2& offset);
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(int32_t id) const;
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(int32_t id, const Vector2& scale);
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(int32_t id) const;
    Vector2 GetTextureScale(std::string_view name) const;
    bool HasProperty(int32_t id) const;
    bool HasProperty(std::string_view name) const;
    // Names of the texture properties set on the material or declared by the shader.
    std::vector<std::string> GetTexturePropertyNames() const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Enabled keywords, sorted.
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    void shaderKeywords(std::vector<std::string> keywords);

    // The queue drawn in: the one set, else the shader's.
    int32_t renderQueue() const;
    void renderQueue(int32_t queue) { renderQueue_ = queue; }
    int32_t rawRenderQueue() const { return renderQueue_; }

    bool enableInstancing() const { return enableInstancing_; }
    void enableInstancing(bool on) { enableInstancing_ = on; }

    int32_t passCount() const;
    // Makes pass `pass` of this material the one GL immediate-mode drawing uses. False (nothing changes)
    // for a pass the shader does not have.
    bool SetPass(int32_t pass);

    // Copies every value, keyword and the queue of other (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);
    // Lerps colours, floats and vectors set on both a and b; t is clamped to [0, 1].
    void Lerp(const Material& a, const Material& b, float t);

    // Grows on every change (backends re-read the values when it changed).
    uint64_t revision() const { return revision_; }

    // Values set on the material, by id (backends iterate them).
    const std::vector<std::pair<int32_t, Vector4>>& vectorValues() const { return vectors_; }
    const std::vector<std::pair<int32_t, float>>& floatValues() const { return floats_; }

private:
    struct TextureSlot {
        int32_t id = 0;
        Ptr<Texture> texture;
        Vector2 scale{1.0f, 1.0f};
        Vector2 offset{0.0f, 0.0f};
    };
    TextureSlot* FindTexture(int32_t id);
    const TextureSlot* FindTexture(int32_t id) const;
    TextureSlot& TextureSlotFor(int32_t id);

    ShaderAsset* shader_ = nullptr;
    std::vector<std::pair<int32_t, float>> floats_;
    std::vector<std::pair<int32_t, Vector4>> vectors_;
    std::vector<std::pair<int32_t, Matrix4x4>> matrices_;
    std::vector<TextureSlot> textures_;
    std::vector<std::string> keywords_;
    int32_t renderQueue_ = -1;
    bool enableInstancing_ = false;
    uint64_t revision_ = 1;
};

// A copy of original kept by the engine (RuntimeAssets), named original's name + "(Clone)".
Material* Instantiate(const Material* original);

}  // namespace engine
