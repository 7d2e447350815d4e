// The runtime texture atlaser: the 8-pixel grid, where the first placements go, the generations that
// discarding starts, the size limits, the copies into the render texture (plain and through the copy
// material), the UV rewrite, random packing, and destroying the atlases (also on the way to the menu).
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "assets/RuntimeTextureAtlaser.h"
#include "core/CoreTestFixture.h"
#include "core/Main.h"
#include "engine/render/Material.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Texture2D.h"

namespace {

using Atlaser = RuntimeTextureAtlaser;
using Record = RuntimeTextureAtlaser::AtlasedTexturePtr;

class RuntimeTextureAtlaserTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        atlaser_ = engine::GameObject::Create("Atlaser")->AddComponent<RuntimeTextureAtlaser>();
        Size(256, 256);
    }

    void Size(int32_t width, int32_t height) {
        atlaser_->atlasWidth = width;
        atlaser_->atlasHeight = height;
    }

    // A texture whose pixel (x, y) encodes its position and a tag, so copies can be checked pixel by pixel.
    engine::Texture2D* Texture(int32_t width, int32_t height, uint8_t tag = 1) {
        auto* texture = engine::RuntimeAssets::Create<engine::Texture2D>(width, height, "T" + std::to_string(tag));
        texture->filterMode(engine::FilterMode::Point);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                texture->SetPixel32(x, y, Pixel(x, y, tag));
        return texture;
    }
    static engine::Color32 Pixel(int32_t x, int32_t y, uint8_t tag) {
        return {static_cast<uint8_t>(x * 5 + 1), static_cast<uint8_t>(y * 3 + 2), tag, 255};
    }

    // Places in the latest atlas only, as the character renderer asks.
    Record Place(engine::Texture* texture, bool copy = false) { return atlaser_->AddTexture(texture, false, true, copy, false); }

    Atlaser::RuntimeTextureAtlas& Latest() { return *atlaser_->runtimeTextureAtlases.back(); }

    // Error lines, however the error log passed them on.
    int Errors() const { return log.count(engine::LogType::Error) + log.count(engine::LogType::Exception); }

    Atlaser* atlaser_ = nullptr;
};

bool Same(const engine::Color32& a, const engine::Color32& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(RuntimeTextureAtlaserTest, TexturesTakeWholeUnitsAndTheFirstPlacementsGoWhereTheExtentSays) {
    struct Case {
        int32_t firstW, firstH;      // pixels of the first texture
        int32_t extentW, extentH;    // the used extent after it, in units
        int32_t nextX, nextY;        // where an 8 × 8 texture goes next, in pixels
    };
    const Case cases[] = {
        {20, 9, 3, 2, 0, 16},      // 3 × 2 units; wider than high, so the next one goes on top
        {64, 128, 8, 16, 64, 0},   // 8 × 16 units; higher than wide, so the next one goes to the right
        {8, 8, 1, 1, 0, 8},        // a square: on top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstW) + " x " + std::to_string(c.firstH));
        atlaser_->DestroyAllAtlases();
        const Record first = Place(Texture(c.firstW, c.firstH));
        ASSERT_TRUE(first->IsValid());
        EXPECT_EQ(first->pixelOffsetX, 0);
        EXPECT_EQ(first->pixelOffsetY, 0);
        EXPECT_EQ(Latest().largestBorderRight, c.extentW);
        EXPECT_EQ(Latest().largestBorderTop, c.extentH);
        EXPECT_EQ(Latest().borderTop[0], c.extentH);
        EXPECT_EQ(Latest().borderRight[0], c.extentW);
        EXPECT_EQ(Latest().borderTop[static_cast<size_t>(c.extentW)], 0);  // the first column past it is empty

        const Record next = Place(Texture(8, 8));
        ASSERT_TRUE(next->IsValid());
        EXPECT_EQ(next->pixelOffsetX, c.nextX);
        EXPECT_EQ(next->pixelOffsetY, c.nextY);
        EXPECT_EQ(Latest().numLayouted, 2);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RuntimeTextureAtlaserTest, DiscardingStartsANewGenerationThatInvalidatesEveryEarlierRecord) {
    engine::Texture2D* shared = Texture(64, 128);
    const Record a = Place(shared, true);
    const Record b = Place(Texture(16, 16), true);
    ASSERT_TRUE(a->IsValid() && b->IsValid());
    const int32_t id = Latest().AtlasId();
    EXPECT_EQ(a->atlasId, id);
    // A valid earlier place is answered as it is when finding is allowed.
    EXPECT_EQ(atlaser_->AddTexture(shared, false, true, false, true), a);
    EXPECT_EQ(Latest().numLayouted, 2);
    const engine::Color32 copied = Latest().outputTexture->GetPixel32(0, 0);

    Latest().DiscardContents(false);
    EXPECT_EQ(Latest().AtlasId(), id + 1);  // the next id of the shared counter
    EXPECT_FALSE(a->IsValid());
    EXPECT_FALSE(b->IsValid());
    EXPECT_EQ(Latest().atlasedTextures.size(), 2u);  // the records stay listed
    EXPECT_TRUE(Same(Latest().outputTexture->GetPixel32(0, 0), copied));  // and the pixels stay

    // The search finds the old record, but it no longer counts: the texture gets a new place, at (0, 0).
    EXPECT_EQ(atlaser_->FindTexture(shared, true), a);
    const Record again = atlaser_->AddTexture(shared, false, true, false, true);
    ASSERT_TRUE(again->IsValid());
    EXPECT_NE(again, a);
    EXPECT_EQ(again->pixelOffsetX, 0);
    EXPECT_EQ(again->pixelOffsetY, 0);
    EXPECT_EQ(again->atlasId, id + 1);

    // Clearing: the render texture goes back to transparent black.
    Latest().DiscardContents(true);
    EXPECT_TRUE(Same(Latest().outputTexture->GetPixel32(0, 0), engine::Color32{0, 0, 0, 0}));
    const Record afterClear = Place(Texture(200, 8));
    EXPECT_EQ(afterClear->pixelOffsetX, 0);
    EXPECT_EQ(afterClear->pixelOffsetY, 0);
}

TEST_F(RuntimeTextureAtlaserTest, TheAtlasSizeFitsAndOnePixelMoreIsTooLarge) {
    Size(64, 64);
    struct Case {
        int32_t w, h;
        bool fits;
    };
    const Case cases[] = {{64, 64, true}, {65, 64, false}, {64, 65, false}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        atlaser_->DestroyAllAtlases();
        log.clear();
        const Record record = Place(Texture(c.w, c.h));
        EXPECT_EQ(record->IsValid(), c.fits);
        const std::string tooLarge = "Texture dimensions too large " + std::to_string(c.w) + ", " + std::to_string(c.h) + " max 64, 64";
        EXPECT_EQ(log.count(tooLarge), c.fits ? 0 : 1);
        if (!c.fits) {
            EXPECT_EQ(record->texture.get(), nullptr);
            EXPECT_TRUE(record->atlas.expired());
            EXPECT_TRUE(atlaser_->runtimeTextureAtlases.empty());  // refused before any atlas is made
        }
    }

    // A full atlas: no place and no message; a new atlas only when allowed, the texture at its origin.
    atlaser_->DestroyAllAtlases();
    ASSERT_TRUE(Place(Texture(64, 64))->IsValid());
    log.clear();
    engine::Texture2D* more = Texture(8, 8);
    EXPECT_FALSE(Place(more)->IsValid());
    EXPECT_EQ(atlaser_->runtimeTextureAtlases.size(), 1u);
    const Record inNew = atlaser_->AddTexture(more, true, true, false, false);
    ASSERT_TRUE(inNew->IsValid());
    EXPECT_EQ(atlaser_->runtimeTextureAtlases.size(), 2u);
    EXPECT_EQ(inNew->atlas.lock(), atlaser_->runtimeTextureAtlases.back());
    EXPECT_EQ(inNew->pixelOffsetX, 0);
    EXPECT_EQ(inNew->pixelOffsetY, 0);
    EXPECT_EQ(Errors(), 0);

    // Only atlases made through AddNewTextureAtlas (the first one here) name their render texture.
    const auto& first = *atlaser_->runtimeTextureAtlases.front();
    EXPECT_EQ(first.outputTexture->name(), "RT_0_instanceID_" + std::to_string(first.outputTexture->GetInstanceID()) +
                                               "_atlasId_" + std::to_string(first.atlasId));
    EXPECT_EQ(atlaser_->runtimeTextureAtlases.back()->outputTexture->name(), "");
    const Atlaser::AtlasPtr added = atlaser_->AddNewTextureAtlas();
    EXPECT_EQ(added->outputTexture->name().rfind("RT_2_instanceID_", 0), 0u);
    EXPECT_EQ(added->outputTexture->width(), 64);
    EXPECT_EQ(added->outputTexture->mipmapCount(), 8);
}

TEST_F(RuntimeTextureAtlaserTest, AnAtlasWithoutARenderTextureTakesNoPlacements) {
    // The default size is far beyond what a render texture can be.
    Size(Atlaser::maxAtlasWidth, Atlaser::maxAtlasHeight);
    const Record record = atlaser_->AddTexture(Texture(32, 32), false, true, true, false);
    EXPECT_FALSE(record->IsValid());
    EXPECT_EQ(log.count("Could not create RenderTexture"), 1);
    ASSERT_EQ(atlaser_->runtimeTextureAtlases.size(), 1u);
    EXPECT_FALSE(Latest().outputTexture);
    EXPECT_EQ(Latest().numLayouted, 0);
    EXPECT_TRUE(Latest().atlasedTextures.empty());
}

TEST_F(RuntimeTextureAtlaserTest, AnAtlasSizeOffTheGridIsLoggedAndOnlyItsWholeUnitsAreUsed) {
    Size(100, 100);  // 12 whole units of 8 pixels; 4 pixels of each side are never used
    EXPECT_FALSE(Place(Texture(100, 100))->IsValid());
    EXPECT_TRUE(log.has(engine::LogType::Warning, {"Atlas size 100, 100 is not a multiple of 8"}));
    EXPECT_EQ(Latest().cols, 12);
    EXPECT_EQ(Latest().rows, 12);
    EXPECT_TRUE(Place(Texture(96, 96))->IsValid());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RuntimeTextureAtlaserTest, ATextureIsCopiedOnceIntoItsPlaceWithOrWithoutTheCopyMaterial) {
    struct Case {
        const char* name;
        bool material;
    };
    for (const Case c : {Case{"plain copy", false}, Case{"copy material", true}}) {
        SCOPED_TRACE(c.name);
        atlaser_->DestroyAllAtlases();
        atlaser_->copyTextureMaterial =
            c.material ? engine::RuntimeAssets::Create<engine::Material>(engine::ShaderAsset::Find("Unlit/Texture")) : nullptr;
        ASSERT_TRUE(Place(Texture(24, 40, 7))->IsValid());  // the first: (0, 0)
        engine::Texture2D* texture = Texture(20, 9, 9);
        const Record record = Place(texture);
        ASSERT_TRUE(record->IsValid());
        ASSERT_EQ(record->pixelOffsetX, 24);  // to the right of the first
        ASSERT_EQ(record->pixelOffsetY, 0);
        engine::RenderTexture* target = Latest().outputTexture.get();
        EXPECT_FALSE(record->textureCopiedToAtlas);
        EXPECT_TRUE(Same(target->GetPixel32(24, 0), engine::Color32{0, 0, 0, 0}));  // not copied yet

        Latest().CopyTextureToAtlas(*record);
        EXPECT_TRUE(record->textureCopiedToAtlas);
        int wrong = 0;
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 20; ++x) wrong += !Same(target->GetPixel32(24 + x, y), Pixel(x, y, 9));
        EXPECT_EQ(wrong, 0) << "pixels not where the record says, or turned over";
        EXPECT_TRUE(Same(target->GetPixel32(44, 0), engine::Color32{0, 0, 0, 0}));  // nothing past its width
        EXPECT_TRUE(Same(target->GetPixel32(24, 9), engine::Color32{0, 0, 0, 0}));  // nor above its height

        // A second call copies nothing: what was drawn over the place since stays.
        target->SetPixel32(24, 0, engine::Color32{1, 2, 3, 4});
        Latest().CopyTextureToAtlas(*record);
        EXPECT_TRUE(Same(target->GetPixel32(24, 0), engine::Color32{1, 2, 3, 4}));
        // Neither does a record of an earlier generation.
        const Record stale = Place(Texture(8, 8, 3));
        Latest().DiscardContents(false);
        Latest().CopyTextureToAtlas(*stale);
        EXPECT_FALSE(stale->textureCopiedToAtlas);
    }
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);  // the previous target is back
}

TEST_F(RuntimeTextureAtlaserTest, ModifyUvsMapsIntoTheRecordsRectangle) {
    Size(256, 128);
    ASSERT_TRUE(Place(Texture(64, 16))->IsValid());  // wider than high: the next goes on top, at (0, 16)
    const Record record = Place(Texture(20, 9));
    ASSERT_EQ(record->pixelOffsetX, 0);
    ASSERT_EQ(record->pixelOffsetY, 16);
    std::vector<engine::Vector2> uvs = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.25f}};
    record->ModifyUvs(&uvs);
    const engine::Vector2 expected[] = {
        {0.0f, 16.0f / 128.0f}, {20.0f / 256.0f, 25.0f / 128.0f}, {10.0f / 256.0f, (16.0f + 2.25f) / 128.0f}};
    for (size_t i = 0; i < uvs.size(); ++i) {
        EXPECT_FLOAT_EQ(uvs[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(uvs[i].y, expected[i].y) << i;
    }
    std::vector<engine::Vector2> none;
    record->ModifyUvs(&none);
    record->ModifyUvs(nullptr);
    EXPECT_TRUE(none.empty());
}

TEST_F(RuntimeTextureAtlaserTest, RandomSizesGetDisjointPlacesInsideTheirAtlas) {
    Size(512, 512);
    std::mt19937 random(54);
    std::uniform_int_distribution<int32_t> side(1, 120);
    std::vector<Record> records;
    for (int i = 0; i < 200; ++i) records.push_back(atlaser_->AddTexture(Texture(side(random), side(random)), true, true, false, false));

    int placed = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& a = records[i];
        ASSERT_TRUE(a->IsValid()) << i;  // a fresh atlas takes any texture that fits it
        ++placed;
        const auto atlas = a->atlas.lock();
        const int32_t aw = (a->texture->width() + 7) / 8 * 8, ah = (a->texture->height() + 7) / 8 * 8;
        EXPECT_EQ(a->pixelOffsetX % 8, 0);
        EXPECT_EQ(a->pixelOffsetY % 8, 0);
        EXPECT_LE(a->pixelOffsetX + aw, atlas->atlasWidth) << i;
        EXPECT_LE(a->pixelOffsetY + ah, atlas->atlasHeight) << i;
        for (size_t j = 0; j < i; ++j) {
            const Record& b = records[j];
            if (b->atlas.lock() != atlas) continue;
            const int32_t bw = (b->texture->width() + 7) / 8 * 8, bh = (b->texture->height() + 7) / 8 * 8;
            const bool apart = a->pixelOffsetX + aw <= b->pixelOffsetX || b->pixelOffsetX + bw <= a->pixelOffsetX ||
                               a->pixelOffsetY + ah <= b->pixelOffsetY || b->pixelOffsetY + bh <= a->pixelOffsetY;
            EXPECT_TRUE(apart) << "records " << j << " and " << i << " overlap";
        }
    }
    EXPECT_EQ(placed, 200);
    EXPECT_GT(atlaser_->runtimeTextureAtlases.size(), 1u);  // 200 of these need more than one 512 × 512 atlas
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RuntimeTextureAtlaserTest, DestroyingTheAtlasesReleasesEverythingAndInvalidatesTheRecords) {
    const Record record = Place(Texture(16, 16), true);
    engine::Ptr<engine::RenderTexture> output = Latest().outputTexture;
    engine::Ptr<engine::Material> material = engine::RuntimeAssets::Create<engine::Material>(engine::ShaderAsset::Find("Standard"));
    Latest().materials.push_back(material);
    const std::weak_ptr<Atlaser::RuntimeTextureAtlas> atlas = Latest().shared_from_this();

    // On the way to the menu, with the atlaser the asset registry references.
    Main* main = CreateMain();
    auto* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    loader->runtimeTextureAtlaser = atlaser_;
    (void)main->MenuLoading_LoadingScreenActivated();
    EXPECT_TRUE(atlaser_->runtimeTextureAtlases.empty());
    EXPECT_FALSE(record->IsValid());
    EXPECT_TRUE(atlas.expired());
    Frames(1);  // destruction takes effect at the end of the frame
    EXPECT_FALSE(output);
    EXPECT_FALSE(material);

    // The atlaser's own end destroys what it holds too.
    const Record later = Place(Texture(16, 16));
    output = Latest().outputTexture;
    engine::Object::Destroy(atlaser_->gameObject());
    Frames(1);
    EXPECT_FALSE(later->IsValid());
    EXPECT_FALSE(output);
}

}  // namespace
