#include "assets/ShaderWarmup.h"

#include <utility>
#include <vector>

#include "assets/ResLoadBase.h"
#include "core/Log.h"
#include "core/StringExtensions.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/time/Time.h"

namespace {

// Owns the warm-up's render texture for the routine's life, so that a routine that is stopped early
// releases it too.
class WarmupTarget {
public:
    WarmupTarget()
        : texture_(engine::RuntimeAssets::Create<engine::RenderTexture>(
              ShaderWarmup::kRenderTextureSize, ShaderWarmup::kRenderTextureSize, ShaderWarmup::kRenderTextureDepth,
              engine::RenderTextureFormat::ARGB32)) {
        texture_->name("ShaderWarmup");
    }
    ~WarmupTarget() {
        if (engine::RenderTexture* texture = texture_.get()) {
            texture->Release();
            engine::Object::Destroy(texture);
        }
    }
    WarmupTarget(const WarmupTarget&) = delete;
    WarmupTarget& operator=(const WarmupTarget&) = delete;

    engine::RenderTexture* get() const { return texture_.get(); }

private:
    engine::Ptr<engine::RenderTexture> texture_;
};

// One draw with a fresh material of the shader, the keyword enabled on it when given.
void DrawVariant(engine::RenderTexture* target, engine::ShaderAsset* shader, const std::string* keyword) {
    engine::Material* material = ResLoadBase::InstantiateMaterial(shader);
    if (keyword != nullptr) material->EnableKeyword(*keyword);
    ShaderWarmup::WarmupShader(target, material, keyword);
    engine::Object::Destroy(material);
}

}  // namespace

engine::Routine ShaderWarmup::WarmupShaders() const { return Run(ShaderInfos, realtimeSinceStartup); }

engine::Routine ShaderWarmup::Run(std::vector<ShaderInfo> infos, std::function<double()> realtime) {
    if (infos.empty()) co_return;
    if (!realtime) realtime = [] { return engine::Time::realtimeSinceStartupAsDouble(); };
    double sliceStart = realtime();

    WarmupTarget target;
    if (!target.get()->Create()) {
        Log::WriteError("Cannot create render texture");
        co_return;
    }
    if (realtime() - sliceStart >= kSliceSeconds) {
        co_await engine::NextFrame{};
        sliceStart = realtime();
    }

    // Each shader plainly, then once per keyword, each keyword on a fresh material of its own.
    std::vector<std::pair<engine::ShaderAsset*, const std::string*>> draws;
    for (const ShaderInfo& info : infos) {
        draws.emplace_back(info.Shader.get(), nullptr);
        for (const std::string& keyword : info.Keywords) draws.emplace_back(info.Shader.get(), &keyword);
    }
    for (const auto& [shader, keyword] : draws) {
        // The target is a run-time asset: it is gone only if something destroyed it meanwhile.
        if (target.get() == nullptr) co_return;
        DrawVariant(target.get(), shader, keyword);
        if (realtime() - sliceStart >= kSliceSeconds) {
            co_await engine::NextFrame{};
            sliceStart = realtime();
        }
    }
}

void ShaderWarmup::WarmupShader(engine::RenderTexture* renderTexture, engine::Material* material,
                                const std::string* keyWord) {
    // The engine gives a material without a shader the error shader: that counts as none here.
    engine::ShaderAsset* shader = material != nullptr ? material->shader() : nullptr;
    if (shader == nullptr || shader == engine::ShaderAsset::ErrorShader()) {
        const std::string name = material != nullptr ? material->name() : std::string();
        Log::WriteError("material with null shader " +
                        stringExtensions::ToStringQuoted(material != nullptr ? &name : nullptr) + " keyword " +
                        stringExtensions::ToStringQuoted(keyWord));
        return;
    }

    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::active(renderTexture);
    if (renderTexture != nullptr) renderTexture->DiscardContents(true, true);
    engine::GL::PushMatrix();
    engine::GL::LoadOrtho();

    if (material->SetPass(0)) {
        engine::GL::Begin(engine::GL::TRIANGLES);
        engine::GL::Vertex3(0.0f, 0.0f, 0.0f);
        engine::GL::Vertex3(0.0f, 1.0f, 0.0f);
        engine::GL::Vertex3(1.0f, 1.0f, 0.0f);
        engine::GL::End();
    } else {
        const std::string name = shader->name();
        Log::WriteError("setPass call failed " + stringExtensions::ToStringQuoted(&name) + " keyword " +
                        stringExtensions::ToStringQuoted(keyWord));
    }

    engine::GL::PopMatrix();
    engine::GL::Flush();
    engine::RenderTexture::active(previous);
}
