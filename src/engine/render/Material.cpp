/*
 * Keeps the values set on a material in small vectors keyed by property id, and answers reads from
 * them first, then from the shader. The overloads taking a name turn it into an id and forward to
 * the id overloads, so the lookup and change rules live in one place. Setters of the shader,
 * values, textures and keywords raise revision_, which tells a reader holding old values to fetch
 * them again. SetPass hands this material to GL, and the destructor takes it back.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/GL.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Looked up on the first call rather than at static initialisation, so it does not depend on the
// order in which source files set up their globals.
int32_t ColorId() {
    static const int32_t id = Shader::PropertyToID("_Color");
    return id;
}
int32_t MainTexId() {
    static const int32_t id = Shader::PropertyToID("_MainTex");
    return id;
}

// A linear search. The pointer leads into the vector, so it is good only until an entry is added.
template <class V>
V* FindValue(std::vector<std::pair<int32_t, V>>& list, int32_t id) {
    for (auto& entry : list)
        if (entry.first == id) return &entry.second;
    return nullptr;
}
template <class V>
const V* FindValue(const std::vector<std::pair<int32_t, V>>& list, int32_t id) {
    for (const auto& entry : list)
        if (entry.first == id) return &entry.second;
    return nullptr;
}
// Overwrites in place or appends, so an id occurs at most once in a list and entries stay in the
// order they were first set.
template <class V>
void SetValue(std::vector<std::pair<int32_t, V>>& list, int32_t id, const V& value) {
    if (V* existing = FindValue(list, id)) {
        *existing = value;
        return;
    }
    list.emplace_back(id, value);
}

}  // namespace

// The methods below use shader_ without a null check, so a null shader is swapped for the error
// shader here and in the setter.
Material::Material(ShaderAsset* shader) : shader_(shader ? shader : ShaderAsset::ErrorShader()) {}

// The revision is not taken from source: it starts at 1 and the property copy raises it to 2.
// Revisions therefore compare only within one material. Instancing is copied separately because
// CopyPropertiesFromMaterial leaves it alone.
Material::Material(const Material& source) : Object(source.name()), shader_(source.shader_) {
    CopyPropertiesFromMaterial(source);
    enableInstancing_ = source.enableInstancing_;
}

// SetPass gives GL a raw pointer to this material, which would dangle if GL were not told to
// forget it.
Material::~Material() { GL::detail::ForgetMaterial(this); }

void Material::shader(ShaderAsset* shader) {
    shader_ = shader ? shader : ShaderAsset::ErrorShader();
    ++revision_;
}

Color Material::color() const { return GetColor(ColorId()); }
void Material::color(const Color& c) { SetColor(ColorId(), c); }
Texture* Material::mainTexture() const { return GetTexture(MainTexId()); }
void Material::mainTexture(Texture* texture) { SetTexture(MainTexId(), texture); }
Vector2 Material::mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
void Material::mainTextureOffset(const Vector2& offset) { SetTextureOffset(MainTexId(), offset); }
Vector2 Material::mainTextureScale() const { return GetTextureScale(MainTexId()); }
void Material::mainTextureScale(const Vector2& scale) { SetTextureScale(MainTexId(), scale); }

// Colours have no store of their own. They share vectors_, so SetColor and SetVector on the same
// id replace each other's value.
void Material::SetColor(int32_t id, const Color& value) { SetVector(id, Vector4(value)); }
void Material::SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
Color Material::GetColor(int32_t id) const { return Color(GetVector(id)); }
Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }

void Material::SetVector(int32_t id, const Vector4& value) {
    SetValue(vectors_, id, value);
    ++revision_;
}
void Material::SetVector(std::string_view name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
// The declared property's type is not looked at: any property the shader declares under this id
// supplies its defaultValue.
Vector4 Material::GetVector(int32_t id) const {
    if (const Vector4* v = FindValue(vectors_, id)) return *v;
    if (const ShaderProperty* p = shader_->FindProperty(id)) return p->defaultValue;
    return Vector4::zero();
}
Vector4 Material::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }

void Material::SetFloat(int32_t id, float value) {
    SetValue(floats_, id, value);
    ++revision_;
}
void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
// A scalar default sits in the x component of defaultValue. Floats and vectors are separate
// stores, so a value set with SetVector is not seen here.
float Material::GetFloat(int32_t id) const {
    if (const float* v = FindValue(floats_, id)) return *v;
    if (const ShaderProperty* p = shader_->FindProperty(id)) return p->defaultValue.x;
    return 0.0f;
}
float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }

void Material::SetMatrix(int32_t id, const Matrix4x4& value) {
    SetValue(matrices_, id, value);
    ++revision_;
}
void Material::SetMatrix(std::string_view name, const Matrix4x4& value) { SetMatrix(Shader::PropertyToID(name), value); }
// Matrices skip the shader's declarations: one that was not set is the identity.
Matrix4x4 Material::GetMatrix(int32_t id) const {
    if (const Matrix4x4* v = FindValue(matrices_, id)) return *v;
    return Matrix4x4::identity();
}
Matrix4x4 Material::GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToID(name)); }

Material::TextureSlot* Material::FindTexture(int32_t id) {
    for (TextureSlot& s : textures_)
        if (s.id == id) return &s;
    return nullptr;
}
const Material::TextureSlot* Material::FindTexture(int32_t id) const {
    for (const TextureSlot& s : textures_)
        if (s.id == id) return &s;
    return nullptr;
}
// Makes a slot on first use, with neutral scale and offset, so the texture, scale and offset can
// be set in any order. The initialiser follows the field order id, texture, scale, offset. The
// reference holds only until another slot is added.
Material::TextureSlot& Material::TextureSlotFor(int32_t id) {
    if (TextureSlot* s = FindTexture(id)) return *s;
    textures_.push_back(TextureSlot{id, {}, {1.0f, 1.0f}, {0.0f, 0.0f}});
    return textures_.back();
}

// Setting nullptr empties the slot but keeps it, with its scale and offset, so HasProperty still
// reports the id.
void Material::SetTexture(int32_t id, Texture* texture) {
    TextureSlotFor(id).texture = Ptr<Texture>(texture);
    ++revision_;
}
void Material::SetTexture(std::string_view name, Texture* texture) { SetTexture(Shader::PropertyToID(name), texture); }
Texture* Material::GetTexture(int32_t id) const {
    const TextureSlot* s = FindTexture(id);
    return s ? s->texture.get() : nullptr;
}
Texture* Material::GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
void Material::SetTextureOffset(int32_t id, const Vector2& offset) {
    TextureSlotFor(id).offset = offset;
    ++revision_;
}
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    SetTextureOffset(Shader::PropertyToID(name), offset);
}
Vector2 Material::GetTextureOffset(int32_t id) const {
    const TextureSlot* s = FindTexture(id);
    return s ? s->offset : Vector2(0.0f, 0.0f);
}
Vector2 Material::GetTextureOffset(std::string_view name) const { return GetTextureOffset(Shader::PropertyToID(name)); }
void Material::SetTextureScale(int32_t id, const Vector2& scale) {
    TextureSlotFor(id).scale = scale;
    ++revision_;
}
void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    SetTextureScale(Shader::PropertyToID(name), scale);
}
Vector2 Material::GetTextureScale(int32_t id) const {
    const TextureSlot* s = FindTexture(id);
    return s ? s->scale : Vector2(1.0f, 1.0f);
}
Vector2 Material::GetTextureScale(std::string_view name) const { return GetTextureScale(Shader::PropertyToID(name)); }

// A texture slot counts even when it holds no texture, for instance after only SetTextureOffset.
bool Material::HasProperty(int32_t id) const {
    return shader_->FindProperty(id) != nullptr || FindValue(floats_, id) != nullptr ||
           FindValue(vectors_, id) != nullptr || FindValue(matrices_, id) != nullptr || FindTexture(id) != nullptr;
}
bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

// Names declared by the shader come first, in its order, then the names of slots it does not
// declare. A slot knows only its id, so it is turned back into a name to find duplicates.
std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> names;
    for (const ShaderProperty& p : shader_->desc().properties)
        if (p.type == ShaderPropertyType::Texture) names.push_back(p.name);
    for (const TextureSlot& s : textures_) {
        std::string n = Shader::PropertyName(s.id);
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
    }
    return names;
}

// keywords_ stays sorted and free of duplicates, which the binary searches rely on. The lower
// bound is either the keyword itself or the place to insert it: for "B" in {"A", "C"} it is "C",
// giving {"A", "B", "C"}. Enabling a keyword twice leaves the revision as it was.
void Material::EnableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it != keywords_.end() && *it == keyword) return;
    keywords_.insert(it, std::string(keyword));
    ++revision_;
}

// The lower bound may be a greater keyword, so equality is checked before erasing.
void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end() || *it != keyword) return;
    keywords_.erase(it);
    ++revision_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

// Sorting comes first because std::unique drops only neighbouring duplicates. {"B", "", "A", "B"}
// sorts to {"", "A", "B", "B"}, loses one "B", then the empty name, and ends as {"A", "B"}.
void Material::shaderKeywords(std::vector<std::string> keywords) {
    std::sort(keywords.begin(), keywords.end());
    keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());
    keywords.erase(std::remove(keywords.begin(), keywords.end(), std::string()), keywords.end());
    keywords_ = std::move(keywords);
    ++revision_;
}

// Every negative value defers to the shader, not just -1; 0 is a real queue.
int32_t Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }

int32_t Material::passCount() const { return shader_->passCount(); }

bool Material::SetPass(int32_t pass) {
    if (pass < 0 || pass >= passCount()) return false;
    GL::detail::SetActivePass(this, pass);
    return true;
}

// Copying from itself returns early and leaves the revision alone. Otherwise the own revision
// grows instead of taking over other's, which might equal the old one and hide the change.
// Instancing is not copied.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    matrices_ = other.matrices_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
    renderQueue_ = other.renderQueue_;
    ++revision_;
}

// A value is written only if both a and b have it set; shader defaults do not count, and other
// values here stay as they are. Matrices, textures, keywords and the queue are not touched. This
// material may itself be a or b: the id then already exists, so SetValue overwrites in place and
// the loop's iterators stay valid. A float going from 2 to 6 at t = 0.25 becomes 2 + 4 * 0.25 = 3.
void Material::Lerp(const Material& a, const Material& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    for (const auto& [id, va] : a.vectors_)
        if (const Vector4* vb = FindValue(b.vectors_, id))
            SetValue(vectors_, id, Vector4::LerpUnclamped(va, *vb, t));
    for (const auto& [id, fa] : a.floats_)
        if (const float* fb = FindValue(b.floats_, id)) SetValue(floats_, id, fa + (*fb - fa) * t);
    ++revision_;
}

// The copy constructor keeps the name, so the suffix is added afterwards; cloning a clone adds it
// again.
Material* Instantiate(const Material* original) {
    if (original == nullptr) return nullptr;
    Material* copy = RuntimeAssets::Create<Material>(*original);
    copy->name(original->name() + "(Clone)");
    return copy;
}

}  // namespace engine
