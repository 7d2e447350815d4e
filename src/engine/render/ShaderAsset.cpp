/*
 * Holds the process-wide registry of shaders by name and the descriptions of the built-in ones.
 * The first Find or Register call adds the built-ins, which are put together from the Opaque and
 * Transparent templates. Each ShaderAsset owns its description plus a parallel list of property
 * ids obtained from Shader::PropertyToID. ShadeCpu colours one fragment, either through the
 * description's own function or by a default product of texture, tint and vertex colour.
 */
#include "engine/render/ShaderAsset.h"

#include <map>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

struct Registry {
    // The registry owns the shaders, and callers get raw pointers; nothing here removes an entry,
    // so these stay valid. std::less<> permits lookup by string_view.
    std::map<std::string, std::unique_ptr<ShaderAsset>, std::less<>> byName;
    bool builtinsDone = false;
};

Registry& R() {
    static Registry* registry = new Registry();  // lives for the process, like the shaders it holds
    return *registry;
}

ShaderProperty ColorProp(std::string_view name, Color c) {
    return {std::string(name), ShaderPropertyType::Color, Vector4(c)};
}
ShaderProperty FloatProp(std::string_view name, float v) {
    // Every default is stored as a Vector4, with a float in x: 0.5 becomes (0.5, 0, 0, 0).
    return {std::string(name), ShaderPropertyType::Float, Vector4(v, 0.0f, 0.0f, 0.0f)};
}
ShaderProperty TexProp(std::string_view name) { return {std::string(name), ShaderPropertyType::Texture, {}}; }

// Sets only lighting and the two common properties; queue, blending, culling and depth writing
// keep the ShaderDesc defaults.
ShaderDesc Opaque(bool lit) {
    ShaderDesc d;
    d.lit = lit;
    d.properties = {ColorProp("_Color", Color::white()), TexProp("_MainTex")};
    return d;
}

// One flag drives both world bending and fog, so the sprite and UI shaders built with false get
// neither.
ShaderDesc Transparent(bool curved) {
    ShaderDesc d;
    d.renderQueue = RenderQueue::Transparent;
    d.blend = BlendMode::Alpha;
    d.zWrite = false;
    d.curvedWorld = curved;
    d.fog = curved;
    d.properties = {ColorProp("_Color", Color::white()), TexProp("_MainTex")};
    return d;
}

void RegisterBuiltins() {
    Registry& r = R();
    if (r.builtinsDone) return;
    r.builtinsDone = true;
    // Takes the description by value, so one local description can be registered under several
    // names, each with a ShaderAsset of its own.
    auto add = [&](std::string_view name, ShaderDesc d) {
        if (r.byName.find(name) == r.byName.end())
            r.byName.emplace(std::string(name), std::make_unique<ShaderAsset>(name, std::move(d)));
    };

    ShaderDesc standard = Opaque(true);
    standard.properties.push_back(FloatProp("_Glossiness", 0.5f));
    standard.properties.push_back(FloatProp("_Metallic", 0.0f));
    standard.properties.push_back(ColorProp("_EmissionColor", Color::black()));
    standard.properties.push_back(FloatProp("_Cutoff", 0.5f));
    standard.keywords = {"_EMISSION", "_ALPHATEST_ON", "_ALPHABLEND_ON"};
    add("Standard", standard);
    add("Legacy Shaders/Diffuse", Opaque(true));
    add("Mobile/Diffuse", Opaque(true));
    add("Unlit/Color", Opaque(false));
    add("Unlit/Texture", Opaque(false));
    add("Mobile/Unlit (Supports Lightmap)", Opaque(false));

    ShaderDesc cutout = Opaque(false);
    cutout.renderQueue = RenderQueue::AlphaTest;
    cutout.properties.push_back(FloatProp("_Cutoff", 0.5f));
    add("Unlit/Transparent Cutout", cutout);

    add("Unlit/Transparent", Transparent(true));
    ShaderDesc additive = Transparent(true);
    additive.blend = BlendMode::Additive;
    additive.cull = CullMode::Off;
    add("Particles/Standard Unlit", additive);
    add("Mobile/Particles/Additive", additive);
    ShaderDesc alphaParticles = Transparent(true);
    alphaParticles.cull = CullMode::Off;
    add("Mobile/Particles/Alpha Blended", alphaParticles);

    ShaderDesc sprite = Transparent(false);
    sprite.cull = CullMode::Off;
    add("Sprites/Default", sprite);
    // The UI descriptions are copied in a chain: ui starts from sprite, then grey and fill start
    // from ui. A change to sprite before this point reaches all of them, and a change to ui
    // reaches the two later ones.
    ShaderDesc ui = sprite;
    ui.properties.push_back(FloatProp("_StencilComp", 8.0f));
    add("UI/Default", ui);
    ShaderDesc grey = ui;
    grey.grayscale = true;
    add("UI/Grayscale", grey);
    // Images on this shader are drawn filled by the material's "_fillAmount" (engine/ui/Image.h).
    ShaderDesc fill = ui;
    fill.properties.push_back(FloatProp("_fillAmount", 1.0f));
    add("UI/Fill", fill);

    ShaderDesc blit;
    blit.curvedWorld = false;
    blit.fog = false;
    blit.zWrite = false;
    blit.cull = CullMode::Off;
    blit.properties = {TexProp("_MainTex")};
    // Replaces the default shading in ShadeCpu, so the copy ignores the material's tint, scale and
    // offset as well as the vertex colour.
    blit.cpuFragment = [](const CpuFragment& f) {
        return f.mainTexture ? f.mainTexture->Sample(f.uv.x, f.uv.y) : Color::white();
    };
    add("Hidden/BlitCopy", blit);

    ShaderDesc error;
    error.curvedWorld = false;
    error.fog = false;
    // Ignores its input, so the result is magenta whatever the texture or material.
    error.cpuFragment = [](const CpuFragment&) { return Color::magenta(); };
    add("Hidden/InternalErrorShader", error);
}

}  // namespace

ShaderAsset::ShaderAsset(std::string_view name, ShaderDesc desc) : Object(name) { SetDesc(std::move(desc)); }

ShaderAsset::~ShaderAsset() = default;

// Raises a pass count below 1 to 1, then rebuilds propertyIds_ so that entry i belongs to
// properties[i]. Pointers obtained earlier from FindProperty do not survive this call, as the
// property list is replaced.
void ShaderAsset::SetDesc(ShaderDesc desc) {
    desc_ = std::move(desc);
    if (desc_.passCount < 1) desc_.passCount = 1;
    propertyIds_.clear();
    for (const ShaderProperty& p : desc_.properties) propertyIds_.push_back(Shader::PropertyToID(p.name));
}

ShaderAsset* ShaderAsset::Find(std::string_view name) {
    RegisterBuiltins();
    Registry& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

// Built-ins go in first, so registering one of their names replaces its description. An existing
// shader is updated in place: pointers to it remain valid and see the new description.
ShaderAsset* ShaderAsset::Register(std::string_view name, ShaderDesc desc) {
    RegisterBuiltins();
    Registry& r = R();
    auto it = r.byName.find(name);
    if (it != r.byName.end()) {
        it->second->SetDesc(std::move(desc));
        return it->second.get();
    }
    auto shader = std::make_unique<ShaderAsset>(name, std::move(desc));
    ShaderAsset* raw = shader.get();
    r.byName.emplace(std::string(name), std::move(shader));
    return raw;
}

ShaderAsset* ShaderAsset::ErrorShader() { return Find("Hidden/InternalErrorShader"); }

const ShaderProperty* ShaderAsset::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : desc_.properties)
        if (p.name == name) return &p;
    return nullptr;
}

// Relies on the index match set up by SetDesc. If a name is listed twice, both overloads return
// the first entry.
const ShaderProperty* ShaderAsset::FindProperty(int32_t id) const {
    for (size_t i = 0; i < propertyIds_.size(); ++i)
        if (propertyIds_[i] == id) return &desc_.properties[i];
    return nullptr;
}

Color ShaderAsset::ShadeCpu(const CpuFragment& f) const {
    if (desc_.cpuFragment) return desc_.cpuFragment(f);
    Vector2 uv = f.uv;
    Color tint = Color::white();
    if (f.material != nullptr) {
        Vector2 scale = f.material->mainTextureScale();
        Vector2 offset = f.material->mainTextureOffset();
        // With scale 2 and offset 0.25, a coordinate of 0.5 becomes 1.25. Without a material the
        // coordinates pass unchanged and the tint stays white.
        uv = Vector2(uv.x * scale.x + offset.x, uv.y * scale.y + offset.y);
        tint = f.material->color();
    }
    // White leaves the product unchanged, so an untextured fragment shows just tint times vertex
    // colour.
    Color tex = f.mainTexture ? f.mainTexture->Sample(uv.x, uv.y) : Color::white();
    return tex * tint * f.vertexColor;
}

}  // namespace engine
