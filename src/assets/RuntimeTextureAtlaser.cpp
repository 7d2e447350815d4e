/*
 * Packs separate textures into larger render textures while the program runs, and converts texture
 * coordinates to match. A request first looks for an existing placement, then tries the newest
 * atlas, and may finally open another. Each atlas divides its area into square units and keeps two
 * outlines of the occupied part, one per row and one per column, which the search reads and each
 * placement raises. The caller gets a shared record with the pixel offset; a failed request gives
 * an invalid record instead of null. Records carry the atlas id, so discarding an atlas's contents
 * makes its earlier records invalid.
 */
#include "assets/RuntimeTextureAtlaser.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/Tools.h"
#include "engine/math/Rect.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/RuntimeAssets.h"

namespace {

// Edge length of one grid unit in pixels. Sizes, borders and search positions are counted in
// units; only a record's offsets are in pixels.
constexpr int32_t kUnit = RuntimeTextureAtlaser::pixelsPerUnit;
constexpr int32_t kMipCount = 8;

// Rounds up, so a partly used unit is taken whole: kUnit pixels need 1 unit, kUnit + 1 pixels need
// 2. Rounding down would let neighbours overlap.
int32_t Units(int32_t pixels) { return (pixels + kUnit - 1) / kUnit; }

// Gives the first position that is free across the whole span: borders 0, 3, 1 give 3. The span
// must lie inside the border, as there is no range check here.
int32_t MaxOver(const std::vector<uint16_t>& border, int32_t from, int32_t count) {
    int32_t largest = 0;
    for (int32_t i = from; i < from + count; ++i) largest = std::max<int32_t>(largest, border[static_cast<size_t>(i)]);
    return largest;
}

// Entries are raised but not lowered, so what is already occupied stays so: raising 2, 5 to 4
// gives 4, 5.
void RaiseTo(std::vector<uint16_t>& border, int32_t from, int32_t count, int32_t value) {
    for (int32_t i = from; i < from + count; ++i) {
        uint16_t& entry = border[static_cast<size_t>(i)];
        if (entry < value) entry = static_cast<uint16_t>(value);
    }
}

}  // namespace

// ---- AtlasedTexture ----

RuntimeTextureAtlaser::AtlasedTexturePtr RuntimeTextureAtlaser::AtlasedTexture::Invalid() {
    // A default record has no atlas, which is what makes IsValid answer false. Callers can
    // therefore test the result without a null check.
    return std::make_shared<AtlasedTexture>();
}

bool RuntimeTextureAtlaser::AtlasedTexture::IsValid() const {
    // Three things end a record's validity: the atlas object is gone, Destroy has cut its link to
    // the atlaser, or DiscardContents has given it a new id.
    const AtlasPtr owner = atlas.lock();
    return owner != nullptr && owner->textureAtlaser && owner->atlasId == atlasId;
}

// Maps coordinates within the texture to coordinates within the atlas. For a texture 256 wide at
// offset 512 in an atlas 1024 wide, u 0 becomes 0.5 and u 1 becomes 0.75. The list is changed in
// place, so a second call on the same list would shrink it again.
void RuntimeTextureAtlaser::AtlasedTexture::ModifyUvs(std::vector<engine::Vector2>* uvs) const {
    if (uvs == nullptr || uvs->empty()) return;
    const AtlasPtr owner = atlas.lock();
    const engine::Texture* placed = texture.get();
    // The texture's size is needed for the scale, so the coordinates stay as they are once the
    // texture or the atlas is gone.
    if (owner == nullptr || placed == nullptr || owner->atlasWidth <= 0 || owner->atlasHeight <= 0) return;
    const float width = static_cast<float>(owner->atlasWidth);
    const float height = static_cast<float>(owner->atlasHeight);
    const float offsetU = static_cast<float>(pixelOffsetX) / width;
    const float offsetV = static_cast<float>(pixelOffsetY) / height;
    const float scaleU = static_cast<float>(placed->width()) / width;
    const float scaleV = static_cast<float>(placed->height()) / height;
    for (engine::Vector2& uv : *uvs) {
        uv.x = offsetU + uv.x * scaleU;
        uv.y = offsetV + uv.y * scaleV;
    }
}

// ---- RuntimeTextureAtlas ----

RuntimeTextureAtlaser::RuntimeTextureAtlas::RuntimeTextureAtlas(RuntimeTextureAtlaser* owner, int32_t width,
                                                                int32_t height)
    : textureAtlaser(owner), atlasWidth(width), atlasHeight(height) {
    atlasId = ++atlasIdCounter;
    // Only whole units count. The lower bound of 0 keeps a negative size from turning into a huge
    // element count when the borders are sized below.
    cols = std::max(0, width / kUnit);
    rows = std::max(0, height / kUnit);
    if (width % kUnit != 0 || height % kUnit != 0) {
        Log::WriteWarning(typeid(RuntimeTextureAtlaser),
                          "Atlas size " + std::to_string(width) + ", " + std::to_string(height) +
                              " is not a multiple of " + std::to_string(kUnit) + ": only " + std::to_string(cols * kUnit) +
                              ", " + std::to_string(rows * kUnit) + " of it takes textures");
    }
    // borderRight holds the first free column for each row, and borderTop the first free row for
    // each column.
    borderRight.assign(static_cast<size_t>(rows), 0);
    borderTop.assign(static_cast<size_t>(cols), 0);
    atlasedTextures.reserve(10);
    materials.reserve(1);

    auto* texture = engine::RuntimeAssets::Create<engine::RenderTexture>(width, height, 0, engine::RenderTextureFormat::ARGB32);
    texture->useMipMap(true);
    texture->mipCount(kMipCount);
    // The texture is kept only if it could be created. Otherwise outputTexture stays empty and
    // AddTexture answers with an invalid record.
    if (texture->Create()) {
        outputTexture = texture;
    } else {
        Log::WriteError("Could not create RenderTexture");
        engine::Object::Destroy(texture);
    }
}

RuntimeTextureAtlaser::RuntimeTextureAtlas::~RuntimeTextureAtlas() { Destroy(); }

// Can run twice, once from DestroyAllAtlases and again from the destructor; the second run finds
// everything empty. Clearing textureAtlaser makes records held elsewhere invalid even while
// someone still keeps the atlas object alive.
void RuntimeTextureAtlaser::RuntimeTextureAtlas::Destroy() {
    atlasedTextures.clear();
    if (engine::RenderTexture* texture = outputTexture.get()) {
        texture->Release();
        engine::Object::Destroy(texture);
    }
    outputTexture.reset();
    textureAtlaser.reset();
    for (const engine::Ptr<engine::Material>& material : materials) {
        if (material) Tools::Destroy(material);
    }
    materials.clear();
}

// Looks for a free spot of w by h units, which must not exceed the grid. One sweep climbs the rows
// and pushes the piece against borderRight; the other walks the columns and sets it on borderTop.
// Until expand is set, a spot has to stay within the area already used; when a sweep fails, the
// search restarts or changes direction with expand on. x and v hold a usable position only when
// the result is true.
bool RuntimeTextureAtlaser::RuntimeTextureAtlas::FindPlace(int32_t w, int32_t h, int32_t& x, int32_t& v) {
    // Starts on the side where less is used, which keeps the occupied area close to square: 3
    // units across and 5 up starts by growing to the right.
    fromRight = largestBorderRight < largestBorderTop;
    v = 0;
    x = 0;
    bool wrappedVertical = false;
    bool wrappedHorizontal = false;
    // Bounds the loop, in which a turn steps one row or column, jumps, restarts or changes
    // direction. A 10 by 10 grid allows 49 turns.
    int32_t budget = (cols + rows) * 2 + 9;
    for (;;) {
        if (budget-- <= 0) {
            Log::WriteError("RuntimeTextureAtlaser AddTexture endless loop");
            return false;
        }
        if (x + w > cols && v + h > rows && wrappedVertical && wrappedHorizontal) return false;
        if (fromRight) {
            if (v + h > rows) {
                // The first time the rows run out, the sweep starts again from row 0 with expand
                // on. If it had already wrapped, the search moves to the columns.
                if (wrappedVertical) {
                    x = 0;
                    fromRight = false;
                    canWarp = false;
                    expand = true;
                    continue;
                }
                v = 0;
                wrappedVertical = true;
                expand = true;
            }
            // The piece would rise above the used height, so the columns are tried instead.
            // Marking them as wrapped keeps that sweep from starting over when it ends.
            if (v + h > largestBorderTop && !expand) {
                x = 0;
                fromRight = false;
                canWarp = false;
                expand = true;
                wrappedHorizontal = true;
                continue;
            }
            // The first column that is free in all h rows, so a piece placed there touches nothing
            // recorded. Rows with borders 2 and 5 give column 5.
            const int32_t c = MaxOver(borderRight, v, h);
            if (c + w > cols) {
                ++v;
            } else if (c + w <= largestBorderRight || expand) {
                x = c;
                return true;
            } else if (canWarp) {
                // Jumps once to the row of the last placement. canWarp is cleared so that the
                // search continues row by row from there instead of jumping back again.
                v = lastUnitVertical;
                canWarp = false;
            } else {
                ++v;
            }
        } else {
            // The same scheme turned by a quarter: x advances, and borderTop gives the height at
            // which the piece can rest.
            if (x + w > cols) {
                if (wrappedHorizontal) {
                    v = 0;
                    fromRight = true;
                    canWarp = false;
                    expand = true;
                    continue;
                }
                x = 0;
                wrappedHorizontal = true;
                expand = true;
            }
            if (x + w > largestBorderRight && !expand) {
                v = 0;
                fromRight = true;
                wrappedVertical = true;
                canWarp = false;
                expand = true;
                continue;
            }
            // The lowest row that is free across all w columns.
            const int32_t d = MaxOver(borderTop, x, w);
            if (d + h > rows) {
                ++x;
            } else if (d + h < largestBorderTop || expand) {
                v = d;
                return true;
            } else if (canWarp) {
                x = lastUnitHorizontal;
                canWarp = false;
            } else {
                ++x;
            }
        }
    }
}

RuntimeTextureAtlaser::AtlasedTexturePtr RuntimeTextureAtlaser::RuntimeTextureAtlas::AddTexture(engine::Texture* texture,
                                                                                                bool copyTexture) {
    // An atlas without a render texture (or one that was destroyed) has nothing to draw a placement into.
    if (texture == nullptr || !outputTexture) return AtlasedTexture::Invalid();
    const int32_t w = Units(texture->width());
    const int32_t h = Units(texture->height());
    // Larger than the grid: there is no place, and the search must not read past the borders.
    if (w > cols || h > rows) return AtlasedTexture::Invalid();

    int32_t x = 0;
    int32_t v = 0;
    // The first texture goes to the corner at 0, 0 without a search. Leaving expand on lets the
    // second one grow the used area at once, since that area is then no larger than the first
    // piece.
    if (numLayouted == 0) {
        expand = true;
        fromRight = w < h;
    } else {
        if (!FindPlace(w, h, x, v)) return AtlasedTexture::Invalid();
        // The next search first tries to fit inside the area in use before making it larger.
        expand = false;
    }
    if (x + w > cols || v + h > rows) return AtlasedTexture::Invalid();

    ++numLayouted;
    auto record = std::make_shared<AtlasedTexture>();
    record->texture = texture;
    // The link is weak because the atlas owns its records; a shared one would keep both alive
    // forever. weak_from_this needs an atlas held by a shared_ptr, so create atlases with
    // make_shared as below.
    record->atlas = weak_from_this();
    record->pixelOffsetX = x * kUnit;
    record->pixelOffsetY = v * kUnit;
    record->atlasId = atlasId;
    largestBorderRight = std::max(largestBorderRight, x + w);
    largestBorderTop = std::max(largestBorderTop, v + h);
    lastUnitVertical = v;
    lastUnitHorizontal = x;
    // A piece of 3 by 2 units at x 4, v 1 raises columns 4 to 6 to row 3, and rows 1 and 2 to
    // column 7.
    RaiseTo(borderTop, x, w, v + h);
    RaiseTo(borderRight, v, h, x + w);
    atlasedTextures.push_back(record);
    // Without the copy the place is only reserved, and the pixels can be drawn later through
    // CopyTextureToAtlas.
    if (copyTexture) CopyTextureToAtlas(*record);
    return record;
}

void RuntimeTextureAtlaser::RuntimeTextureAtlas::CopyTextureToAtlas(AtlasedTexture& atlasedTexture) {
    // The pixels are copied at most once per record. A record from before a discard is refused,
    // because its area may have been given to another texture.
    if (!atlasedTexture.IsValid() || atlasedTexture.textureCopiedToAtlas) return;
    atlasedTexture.textureCopiedToAtlas = true;
    const engine::Texture* texture = atlasedTexture.texture.get();
    engine::RenderTexture* target = outputTexture.get();
    if (texture == nullptr || target == nullptr) return;

    const RuntimeTextureAtlaser* owner = textureAtlaser.get();
    const engine::Material* material = owner != nullptr ? owner->copyTextureMaterial.get() : nullptr;
    if (material == nullptr) {
        // Without a material the pixels are copied directly, and the record's offset is used as it
        // stands, with no vertical conversion.
        engine::Graphics::CopyTexture(texture, 0, 0, 0, 0, texture->width(), texture->height(), target, 0, 0,
                                      atlasedTexture.pixelOffsetX, atlasedTexture.pixelOffsetY);
        return;
    }
    // The active render target and the matrix are global state; both are put back at the end so
    // later drawing is not redirected into the atlas.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::active(target);
    engine::GL::PushMatrix();
    const float targetHeight = static_cast<float>(target->height());
    engine::GL::LoadPixelMatrix(0.0f, static_cast<float>(target->width()), targetHeight, 0.0f);
    // The pixel matrix above counts y downwards from the top, while the record's offset counts
    // upwards from the bottom. With a target 1024 high, an offset of 256 and a texture 128 high,
    // the top edge lies at 640.
    const engine::Rect place(static_cast<float>(atlasedTexture.pixelOffsetX),
                             targetHeight - static_cast<float>(atlasedTexture.pixelOffsetY) - static_cast<float>(texture->height()),
                             static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    engine::Graphics::DrawTexture(place, texture, material, 0);
    engine::GL::PopMatrix();
    engine::RenderTexture::active(previous);
}

void RuntimeTextureAtlaser::RuntimeTextureAtlas::DiscardContents(bool clearTexture) {
    // The new id is what makes earlier records invalid; they are not visited one by one.
    atlasId = ++atlasIdCounter;
    std::fill(borderTop.begin(), borderTop.end(), uint16_t{0});
    std::fill(borderRight.begin(), borderRight.end(), uint16_t{0});
    // Without clearing, the old pixels stay in the texture until new placements draw over them.
    if (!clearTexture) return;
    engine::RenderTexture* target = outputTexture.get();
    if (target == nullptr) return;
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::active(target);
    // Clears the colour to fully transparent and leaves depth alone.
    engine::GL::Clear(false, true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    engine::RenderTexture::active(previous);
}

// ---- RuntimeTextureAtlaser ----

void RuntimeTextureAtlaser::Awake() { runtimeTextureAtlases.reserve(1); }

void RuntimeTextureAtlaser::OnDestroy() { DestroyAllAtlases(); }

RuntimeTextureAtlaser::AtlasedTexturePtr RuntimeTextureAtlaser::AddTexture(engine::Texture* texture, bool allowAddingNewAtlas,
                                                                           bool searchOnlyLatestAtlas, bool copyTexture,
                                                                           bool findTextureAllowed) {
    if (texture == nullptr) {
        Log::WriteError("RuntimeTextureAtlaser AddTexture without a texture");
        return AtlasedTexture::Invalid();
    }
    // Checked before an atlas is touched, so an oversized texture does not open a new atlas that
    // could not hold it either.
    if (texture->width() > atlasWidth || texture->height() > atlasHeight) {
        Log::WriteError("Texture dimensions too large " + std::to_string(texture->width()) + ", " +
                        std::to_string(texture->height()) + " max " + std::to_string(atlasWidth) + ", " +
                        std::to_string(atlasHeight));
        return AtlasedTexture::Invalid();
    }
    AtlasedTexturePtr result;
    if (runtimeTextureAtlases.empty()) {
        result = AddNewTextureAtlas()->AddTexture(texture, copyTexture);
    } else {
        if (findTextureAllowed) {
            // A texture already placed shares its existing record, and copyTexture has no effect
            // then. The result is not null but may be invalid, hence the test before it is
            // returned.
            AtlasedTexturePtr found = FindTexture(texture, searchOnlyLatestAtlas);
            if (found->IsValid()) return found;
        }
        // Only the newest atlas is asked for space; gaps left in older ones are not tried again.
        result = runtimeTextureAtlases.back()->AddTexture(texture, copyTexture);
    }
    if (result->IsValid() || !allowAddingNewAtlas) return result;
    auto atlas = std::make_shared<RuntimeTextureAtlas>(this, atlasWidth, atlasHeight);
    // Goes to the end of the list, which makes it the newest atlas and the one the next request
    // tries first.
    runtimeTextureAtlases.push_back(atlas);
    return atlas->AddTexture(texture, copyTexture);
}

RuntimeTextureAtlaser::AtlasPtr RuntimeTextureAtlaser::AddNewTextureAtlas() {
    // The count before the insertion serves as the index in the name, so the first atlas is RT_0.
    // An atlas without a render texture gets no name but is still added.
    const size_t before = runtimeTextureAtlases.size();
    auto atlas = std::make_shared<RuntimeTextureAtlas>(this, atlasWidth, atlasHeight);
    if (engine::RenderTexture* texture = atlas->outputTexture.get()) {
        texture->name("RT_" + std::to_string(before) + "_instanceID_" + std::to_string(texture->GetInstanceID()) +
                      "_atlasId_" + std::to_string(atlas->atlasId));
    }
    runtimeTextureAtlases.push_back(atlas);
    return atlas;
}

RuntimeTextureAtlaser::AtlasedTexturePtr RuntimeTextureAtlaser::FindTexture(const engine::Texture* texture,
                                                                            bool searchOnlyLatestAtlas) const {
    // Runs from the newest atlas to the oldest. The decrement sits in the condition because size_t
    // cannot go below zero: three atlases are visited as 2, 1, 0.
    for (size_t i = runtimeTextureAtlases.size(); i-- > 0;) {
        for (const AtlasedTexturePtr& record : runtimeTextureAtlases[i]->atlasedTextures) {
            // The null test matters because a record whose texture is gone also yields null and
            // would otherwise match a null search.
            if (texture != nullptr && record->texture.get() == texture) return record;
        }
        if (searchOnlyLatestAtlas) break;
    }
    return AtlasedTexture::Invalid();
}

void RuntimeTextureAtlaser::DestroyAllAtlases() {
    // Destroyed explicitly, because clearing the list alone would not free an atlas that a caller
    // still holds through a shared_ptr.
    for (const AtlasPtr& atlas : runtimeTextureAtlases) atlas->Destroy();
    runtimeTextureAtlases.clear();
}
