#pragma once
// The OpenGL 3.3 core backend of the renderer: draws the pipeline's camera lists into an off-screen
// frame the size of the screen (opaque then transparent, vertex colours and textures, a lit and an unlit
// path, fog, and the curved-world bending of the level shaders), then the canvas batches, then copies the
// frame to the window and calls present. Render textures that cameras draw into are drawn on the GPU and
// copied back into their CPU pixels. The last frame stays readable (screenshots).
//
// The curved world, as the vertex shader applies it to shaders with curvedWorld set (unless the global
// keyword "EDITOR_EDIT_MODE" is on), with d = world z − "_ViewPoint".z:
//   x += "_ConstantHCurveStrength" · d² + Σ bend(i)   and   y += "_ConstantVCurveStrength" · d² + Σ hill(i),
// where a horizontal section i ("_Curve{i}Start", "_Curve{i}Length", "_Curve{i}Strength") bends the road
// with curvature +strength over its first half and −strength over its second (the road turns and runs
// straight again), measured relative to the viewpoint so the road under the player stays put, and a
// vertical section ("_VCurve{i}Start", ...Length, ...Strength) is a hill of that height (sin² profile).
// The level fog blends towards "_FogColor" by 1 − exp(−"_FogDensity" · max(0, distance − "_FogOffset")).
//
// A current OpenGL 3.3 core context is needed while it exists. Engine-internal; no GL types in here.
#include <functional>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine::gl {

// nullptr (with the reason logged) when the shaders cannot be built.
std::unique_ptr<RenderBackend> CreateGLBackend(std::function<void()> present);

}  // namespace engine::gl
