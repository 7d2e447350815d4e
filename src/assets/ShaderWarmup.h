#pragma once
// The shader warm-up of the boot: every shader the game renders with is drawn once into a tiny
// off-screen target, once plainly and once per listed keyword (each keyword on a fresh material of its
// own; keywords are not combined), so that each variant is ready before the first run needs it. The
// work is spread over frames in slices of 5 ms of real time, so the loading screen keeps animating.
// A plain record held by the asset registry (ResLoadBase::shaderWarmup); main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Ptr.h"
#include "engine/render/ShaderAsset.h"
#include "engine/routine/Routine.h"
#include "engine/serialize/Fields.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

class ShaderWarmup {
public:
    static constexpr double kSliceSeconds = 0.005;
    static constexpr int32_t kRenderTextureSize = 8;
    static constexpr int32_t kRenderTextureDepth = 32;

    struct ShaderInfo {
        engine::Ptr<engine::ShaderAsset> Shader;
        // May be empty.
        std::vector<std::string> Keywords;

        template <class F>
        static void Fields(F& f) {
            f("Shader", &ShaderInfo::Shader)("Keywords", &ShaderInfo::Keywords);
        }
    };

    std::vector<ShaderInfo> ShaderInfos;

    // The real-time clock of the slices, in seconds (empty: the engine's realtimeSinceStartup).
    std::function<double()> realtimeSinceStartup;

    template <class F>
    static void Fields(F& f) {
        f("ShaderInfos", &ShaderWarmup::ShaderInfos);
    }

    // Warms up the whole list (as it is when called): an 8 x 8 ARGB32 render texture with a 32-bit depth
    // buffer, one draw per shader and one more per keyword, each with a new material; after each draw
    // that brings the slice to 5 ms or more, the routine waits a frame. The render texture is released
    // at the end, and each material once drawn with. An empty list ends at once.
    engine::Routine WarmupShaders() const;

    // Draws one triangle with the material's first pass into the render texture, then restores the
    // previously active target. `keyWord` (nullptr for none) only names the variant in log messages.
    // A material without a shader, or whose pass cannot be set, is logged and nothing is drawn.
    static void WarmupShader(engine::RenderTexture* renderTexture, engine::Material* material,
                             const std::string* keyWord);

private:
    static engine::Routine Run(std::vector<ShaderInfo> infos, std::function<double()> realtime);
};
