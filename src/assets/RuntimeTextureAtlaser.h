#pragma once
// The runtime texture atlaser: packs textures into large render textures at run time, so that meshes that
// used separate textures can share one material once they are combined (the character renderer's body
// parts). One atlaser exists, on the asset registry's object of the init scene (ResLoad::runtimeTextureAtlaser).
//
// Textures are laid out on a grid of 8-pixel units. Each atlas keeps, per unit row, how far right it is
// filled and, per unit column, how high it is filled, and places a texture either to the right of what is
// there or on top of it; a placement costs at most (cols + rows) × 2 + 9 search steps. A placement is a
// record (AtlasedTexture) shared with the caller; it stays valid while its atlas lives and has not had its
// contents discarded since. Copies into an atlas are a texture copy, or a draw with the copy material
// when there is one, once per record.
//
// Serialized fields: "atlasWidth", "atlasHeight" (pixels of every atlas; multiples of 8 use the whole
// render texture, another size is logged when an atlas is made), "copyTextureMaterial" (optional).
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

class RuntimeTextureAtlaser : public engine::Behaviour {
public:
    class RuntimeTextureAtlas;

    // A texture's place in an atlas.
    class AtlasedTexture {
    public:
        engine::Ptr<engine::Texture> texture;
        std::weak_ptr<RuntimeTextureAtlas> atlas;
        int32_t pixelOffsetX = 0;
        int32_t pixelOffsetY = 0;
        int32_t atlasId = 0;
        bool textureCopiedToAtlas = false;

        // An empty record: no texture, no atlas (a fresh one each time).
        static std::shared_ptr<AtlasedTexture> Invalid();
        // True while the atlas lives and still carries the id recorded here.
        bool IsValid() const;
        // Rewrites texture coordinates in place into this record's rectangle of the atlas:
        // u' = (pixelOffsetX + u × texture width) / atlas width, v' likewise with the heights. A missing or
        // empty array, or a record whose texture or atlas is gone, leaves them alone.
        void ModifyUvs(std::vector<engine::Vector2>* uvs) const;
    };
    using AtlasedTexturePtr = std::shared_ptr<AtlasedTexture>;

    // One atlas: a render texture and the layout of what is placed in it.
    class RuntimeTextureAtlas : public std::enable_shared_from_this<RuntimeTextureAtlas> {
    public:
        // Shared by every atlas of the program; the first id given is 1.
        static inline int32_t atlasIdCounter = 0;

        // Makes the render texture; "Could not create RenderTexture" when that fails, and the atlas then
        // takes no placements.
        RuntimeTextureAtlas(RuntimeTextureAtlaser* owner, int32_t width, int32_t height);
        ~RuntimeTextureAtlas();
        RuntimeTextureAtlas(const RuntimeTextureAtlas&) = delete;
        RuntimeTextureAtlas& operator=(const RuntimeTextureAtlas&) = delete;

        engine::Ptr<RuntimeTextureAtlaser> textureAtlaser;
        engine::Ptr<engine::RenderTexture> outputTexture;
        std::vector<AtlasedTexturePtr> atlasedTextures;
        // Materials that draw with this atlas; the atlas destroys them with itself.
        std::vector<engine::Ptr<engine::Material>> materials;
        int32_t atlasId = 0;
        int32_t cols = 0;
        int32_t rows = 0;
        int32_t atlasWidth = 0;
        int32_t atlasHeight = 0;
        std::vector<uint16_t> borderRight;
        std::vector<uint16_t> borderTop;
        bool fromRight = true;
        int32_t numLayouted = 0;
        int32_t largestBorderRight = 0;
        int32_t largestBorderTop = 0;
        int32_t lastUnitVertical = 0;
        int32_t lastUnitHorizontal = 0;
        bool canWarp = true;
        bool expand = false;

        // Places a texture; an invalid record when it does not fit (or the atlas has no render texture).
        AtlasedTexturePtr AddTexture(engine::Texture* texture, bool copyTexture);
        // Draws a valid, not yet copied record's texture into its place; otherwise nothing.
        void CopyTextureToAtlas(AtlasedTexture& atlasedTexture);
        // A new generation: a new id (every earlier record becomes invalid) and an empty layout; with
        // clearTexture the render texture is cleared to transparent black.
        void DiscardContents(bool clearTexture);
        int32_t AtlasId() const { return atlasId; }

        // Releases the render texture, destroys the materials, forgets the records and the atlaser.
        void Destroy();

    private:
        // The search for a free place of w × h units; false when there is none.
        bool FindPlace(int32_t w, int32_t h, int32_t& x, int32_t& v);
    };
    using AtlasPtr = std::shared_ptr<RuntimeTextureAtlas>;

    static constexpr int32_t pixelsPerUnit = 8;
    static constexpr int32_t maxAtlasWidth = 262144;
    static constexpr int32_t maxAtlasHeight = 262144;

    int32_t atlasWidth = maxAtlasWidth;
    int32_t atlasHeight = maxAtlasHeight;
    // The latest atlas is the last.
    std::vector<AtlasPtr> runtimeTextureAtlases;
    engine::Ptr<engine::Material> copyTextureMaterial;

    template <class F>
    static void Fields(F& f) {
        f("atlasWidth", &RuntimeTextureAtlaser::atlasWidth)("atlasHeight", &RuntimeTextureAtlaser::atlasHeight)(
            "copyTextureMaterial", &RuntimeTextureAtlaser::copyTextureMaterial);
    }

    void Awake() override;
    void OnDestroy() override;

    // A place for the texture: a texture larger than the atlas size is refused ("Texture dimensions too
    // large ..."); the first atlas is made when there is none; with findTextureAllowed a still valid earlier
    // place of the same texture is answered; else the texture goes into the latest atlas, and, when it does
    // not fit there and allowAddingNewAtlas is set, into a new atlas. copyTexture copies it in at once.
    AtlasedTexturePtr AddTexture(engine::Texture* texture, bool allowAddingNewAtlas, bool searchOnlyLatestAtlas,
                                 bool copyTexture, bool findTextureAllowed);
    // Appends a new empty atlas of the atlaser's size, its render texture named
    // "RT_<atlases before>_instanceID_<render texture id>_atlasId_<atlas id>".
    AtlasPtr AddNewTextureAtlas();
    // The first record of the texture, latest atlas first (only the latest when asked), valid or not;
    // an invalid record when there is none.
    AtlasedTexturePtr FindTexture(const engine::Texture* texture, bool searchOnlyLatestAtlas) const;
    // Destroys every atlas (render textures released, materials destroyed) and empties the list.
    void DestroyAllAtlases();
};
