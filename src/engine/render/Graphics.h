#pragma once
// CPU texture operations: copies between textures (whole or a region), blits through a material pass,
// and drawing a texture into the active render target. All of them work on the textures' CPU pixels
// (see Texture); a GPU backend picks the result up through Texture::revision(). Main thread only.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

namespace Graphics {

// Whole-texture copy; both must have the same size (else an error and nothing happens).
void CopyTexture(const Texture* src, Texture* dst);
// Element and mip of both; only element 0, mip 0 exist on the CPU.
void CopyTexture(const Texture* src, int32_t srcElement, int32_t srcMip, Texture* dst, int32_t dstElement,
                 int32_t dstMip);
// Region copy: srcWidth × srcHeight pixels from (srcX, srcY) of src to (dstX, dstY) of dst (pixel
// coordinates from the bottom left). A region outside either texture is an error and copies nothing.
void CopyTexture(const Texture* src, int32_t srcElement, int32_t srcMip, int32_t srcX, int32_t srcY, int32_t srcWidth,
                 int32_t srcHeight, Texture* dst, int32_t dstElement, int32_t dstMip, int32_t dstX, int32_t dstY);

// Draws src over the whole of dst with pass `pass` of material (all passes when -1; the plain copy
// shader without a material). The material's _MainTex is src for the draw. dst nullptr means the screen
// (only counted here). Afterwards dst is the active render texture.
void Blit(const Texture* src, RenderTexture* dst);
void Blit(const Texture* src, RenderTexture* dst, const Material* material, int32_t pass = -1);
void Blit(const Texture* src, RenderTexture* dst, const Vector2& scale, const Vector2& offset);

// Draws texture into screenRect of the active target, in the coordinates of the current GL matrices
// (GL::LoadPixelMatrix). The rectangle's (xMin, yMin) corner takes the texture's top-left texel
// (v = 1), as drawing in GUI coordinates expects. With a material, its pass `pass` draws (all when -1).
void DrawTexture(const Rect& screenRect, const Texture* texture, const Material* material = nullptr,
                 int32_t pass = -1);
void DrawTexture(const Rect& screenRect, const Texture* texture, const Rect& sourceRect, int32_t leftBorder,
                 int32_t rightBorder, int32_t topBorder, int32_t bottomBorder, const Color& color,
                 const Material* material = nullptr, int32_t pass = -1);

// Copies rect (pixels of the active render target; the screen reads as empty) into dst at (destX, destY).
// Used by Texture2D::ReadPixels. Parts of the rectangle outside the source are an error.
bool ReadPixels(Texture* dst, const Rect& source, int32_t destX, int32_t destY);

}  // namespace Graphics

}  // namespace engine
