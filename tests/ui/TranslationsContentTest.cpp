// The shipped translations table: it parses, names the 13 languages in column order and has an English
// text for every string id; the packed built-in resources find it by the name "translations".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/UiTest.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/serialize/EnumNames.h"
#include "ui/Loc.h"

namespace {


std::string ContentText() {
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/../../content/Resources/translations.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TranslationsContentTest : public ui_test::UiTest {
protected:
    void TearDown() override {
        Loc::ClearInstance();
        UiTest::TearDown();
    }
};

TEST_F(TranslationsContentTest, EveryLanguageIndexesAndEveryIdHasAnEnglishText) {
    const std::string text = ContentText();
    ASSERT_FALSE(text.empty());
    Loc* loc = Loc::instantiate(text);
    const std::vector<std::string> languages = {"English", "Finnish",  "French",  "Spanish",          "German",
                                                "Italian", "Japanese", "Korean",  "Portuguese",       "Russian",
                                                "Turkish", "ChineseSimplified", "ChineseTraditional"};
    EXPECT_EQ(loc->listLanguages(), languages);
    EXPECT_EQ(loc->listLanguageNativeNames().size(), languages.size());

    for (int32_t lang = static_cast<int32_t>(languages.size()); lang >= 1; --lang) loc->loadLang(lang);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(loc->loadedLang, 1);
    // One line per string id from loc_none up to the last text; LAST only marks the end.
    EXPECT_EQ(loc->stringCount(), static_cast<int32_t>(Loc::ID::LAST));
    for (int32_t i = 1; i < static_cast<int32_t>(Loc::ID::LAST); ++i) {
        const auto id = static_cast<Loc::ID>(i);
        const std::string english = Loc::getString(id);
        EXPECT_FALSE(english.empty()) << engine::EnumToString(id);
        EXPECT_NE(english, engine::EnumToString(id));
    }
    EXPECT_EQ(Loc::getString(Loc::ID::txt_play), "Play");
}

TEST_F(TranslationsContentTest, TheBuiltInResourcesFindTheTableByName) {
    // The build packs content/Resources next to the build's tests folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::path folder = exe.parent_path().parent_path() / "Resources";
    if (!std::filesystem::exists(folder / engine::Resources::kFileName)) GTEST_SKIP() << "content not packed";
    engine::Resources::folder(folder.string());
    auto request = engine::Resources::LoadAsync("translations");
    for (int i = 0; i < 100 && !request->isDone(); ++i) Frames(1);
    ASSERT_TRUE(request->isDone());
    auto* asset = request->assetAs<engine::TextAsset>();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->text(), ContentText());
    engine::Resources::folder("");
}

}  // namespace
