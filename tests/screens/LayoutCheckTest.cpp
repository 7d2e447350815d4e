// The layout of every shipped screen, in every language, at three screen sizes (headless, no pixels): the
// templates are instantiated in the booted game, laid out at 540 x 960, 1080 x 1920 and 1280 x 720, and
// each visible text and button is measured. A fault names the panel, the size, the language and the
// element paths: two texts drawn over each other, a text cut off or a word split across lines, a button
// partly off screen, a button of a screen shown during play lying over the screen's centre (where a swipe
// starts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/MainBase.h"
#include "engine/core/Screen.h"
#include "engine/object/Object.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ShippedGameTest.h"
#include "ui/GUIPanels.h"
#include "ui/InputListener.h"
#include "ui/Loc.h"
#include "ui/LocalizationUIElement.h"

namespace {

using Brisko::Base::GUIPANEL;

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > 1.0f && std::min(y1, o.y1) - std::max(y0, o.y0) > 1.0f;
    }
};

struct Size {
    int32_t w, h;
};
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}, {1280, 720}};

// A screen and the forms it can show: each form is a list of paths (below the panel's root) made active
// together, the template's own state being the first form.
struct Screen {
    GUIPANEL panel;
    bool shownDuringPlay;
    std::vector<std::vector<std::string>> forms;
};

std::string PathOf(const engine::Transform* t, const engine::Transform* root) {
    std::string path;
    for (; t != nullptr && t != root; t = t->parent()) path = "/" + t->name() + path;
    return path.empty() ? "." : path.substr(1);
}

Box WorldBox(const engine::Transform* t, float x0, float y0, float x1, float y1) {
    const engine::Vector3 a = t->TransformPoint({x0, y0, 0.0f});
    const engine::Vector3 b = t->TransformPoint({x1, y1, 0.0f});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box RectBox(const engine::RectTransform* rt) {
    const engine::Rect r = rt->rect();
    return WorldBox(rt, r.x, r.y, r.x + r.width, r.y + r.height);
}

// The block the text's shown lines cover.
Box GlyphBox(const engine::Text& text) {
    const engine::TextLayoutResult& layout = text.layout();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::TextLine& line : layout.lines) {
        if (line.width <= 0.0f) continue;
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
        y0 = std::min(y0, line.top - line.height);
        y1 = std::max(y1, line.top);
    }
    if (x1 < x0) return {0, 0, 0, 0};
    return WorldBox(text.transform(), x0, y0, x1, y1);
}

bool Visible(const engine::Graphic& g) {
    return g.enabled() && g.gameObject()->activeInHierarchy() && g.color().a > 0.01f;
}

// Why the text does not fit its rectangle (empty when it does).
std::string Overflow(const engine::Text& text) {
    const engine::TextLayoutResult& layout = text.layout();
    const engine::Rect r = text.rectTransform()->rect();
    if (layout.totalLines > static_cast<int32_t>(layout.lines.size())) return "lines cut off";
    if (layout.width > r.width + 1.0f) return "wider than its rectangle";
    const auto& flags = text.shaped().charFlags;
    for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        const engine::TextLine& line = layout.lines[i];
        const int32_t last = line.firstChar + line.charCount - 1;
        if (last < 0 || last >= static_cast<int32_t>(flags.size())) continue;
        if (!(flags[static_cast<size_t>(last)] &
              (engine::ShapedText::kSpace | engine::ShapedText::kNewline | engine::ShapedText::kBreakAfter)))
            return "a word split across lines";
    }
    return {};
}

class LayoutCheckTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([] { return Brisko::Base::MainBase::MainMenuReady(); })) << "the menu never came up";
        Frames(10);
    }
    void TearDown() override {
        engine::Screen::SetResolution(engine::MediaOptions::kDefaultWidth, engine::MediaOptions::kDefaultHeight);
        ShippedGameTest::TearDown();
    }

    // Every fault of one laid-out form, as lines.
    static void Check(const Screen& screen, engine::GameObject* root, const Size& size, const std::string& language,
                      std::vector<std::string>& faults) {
        const std::string where = engine::EnumToString(screen.panel) + " at " + std::to_string(size.w) + "x" +
                                  std::to_string(size.h) + " in " + language + ": ";
        const engine::Transform* top = root->transform();
        std::vector<const engine::Text*> texts;
        for (const engine::Text* t : root->GetComponentsInChildren<engine::Text>())
            if (Visible(*t) && !t->text().empty()) texts.push_back(t);
        for (const engine::Text* t : texts) {
            if (const std::string why = Overflow(*t); !why.empty())
                faults.push_back(where + PathOf(t->transform(), top) + " \"" + t->text() + "\": " + why);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            const Box a = GlyphBox(*texts[i]);
            for (size_t j = i + 1; j < texts.size(); ++j) {
                if (texts[i]->transform()->IsChildOf(texts[j]->transform()) ||
                    texts[j]->transform()->IsChildOf(texts[i]->transform()))
                    continue;
                if (a.Overlaps(GlyphBox(*texts[j])))
                    faults.push_back(where + PathOf(texts[i]->transform(), top) + " and " +
                                     PathOf(texts[j]->transform(), top) + " overlap");
            }
        }
        const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
        for (const InputListener* button : root->GetComponentsInChildren<InputListener>()) {
            if (!button->isButton || !button->gameObject()->activeInHierarchy()) continue;
            const auto* rt = dynamic_cast<const engine::RectTransform*>(button->transform());
            if (rt == nullptr) continue;
            const Box b = RectBox(rt);
            const std::string path = PathOf(rt, top);
            if (b.x0 < -0.5f || b.y0 < -0.5f || b.x1 > w + 0.5f || b.y1 > h + 0.5f)
                faults.push_back(where + path + " lies partly off screen");
            const bool wholeScreen = b.x0 <= 0.5f && b.y0 <= 0.5f && b.x1 >= w - 0.5f && b.y1 >= h - 0.5f;
            if (screen.shownDuringPlay && !wholeScreen && b.x0 < w / 2 && b.x1 > w / 2 && b.y0 < h / 2 && b.y1 > h / 2)
                faults.push_back(where + path + " covers the screen's centre");
        }
    }
};

TEST_F(LayoutCheckTest, EveryScreenFitsEverySizeInEveryLanguage) {
    const std::string go = "Content/Layout/PanelActivatedRect";
    const std::vector<Screen> screens = {
        {GUIPANEL::UiCanvas_Home, false, {{}}},
        {GUIPANEL::UiCanvas_GamePlay, true, {{}}},
        {GUIPANEL::UiCanvas_PauseMenu, false, {{}}},
        {GUIPANEL::UiCanvas_ContinueRun, true, {{}}},
        {GUIPANEL::UiCanvas_GameOver, false,
         {{go, go + "/FreeRunRect"}, {go, go + "/MissionCompletedRect"}, {go, go + "/TryAgainRect"}}},
        {GUIPANEL::UiCanvas_Settings, false, {{}}},
        {GUIPANEL::UiCanvas_Tutorial, true, {{}}},
    };
    Loc* loc = Loc::instance();
    ASSERT_NE(loc, nullptr);
    const int32_t languages = static_cast<int32_t>(loc->listLanguages().size());
    EXPECT_EQ(languages, 13);
    const int32_t shownLanguage = loc->loadedLang;
    std::vector<std::string> faults;
    int32_t panels = 0;
    for (const Screen& screen : screens) {
        engine::GameObject* original = GUIPanels::LoadPanelTemplate(screen.panel);
        if (original == nullptr) {
            ADD_FAILURE() << engine::EnumToString(screen.panel) << ": no template";
            continue;
        }
        ++panels;
        for (const std::vector<std::string>& form : screen.forms) {
            engine::GameObject* root = engine::Instantiate(original);
            for (const std::string& path : form)
                if (engine::Transform* t = root->transform()->Find(path)) t->gameObject()->SetActive(true);
            for (int32_t lang = 1; lang <= languages; ++lang) {
                loc->loadLang(lang);
                for (LocalizationUIElement* e : root->GetComponentsInChildren<LocalizationUIElement>()) e->refresh(true);
                for (const Size& size : kSizes) {
                    engine::Screen::SetResolution(size.w, size.h);
                    engine::Canvas::ForceUpdateCanvases();
                    Check(screen, root, size, loc->getLangName(lang), faults);
                }
            }
            engine::Object::DestroyImmediate(root);
        }
    }
    loc->loadLang(shownLanguage);
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    for (size_t i = 0; i < std::min<size_t>(faults.size(), 60); ++i) ADD_FAILURE() << faults[i];
    if (faults.empty())
        std::printf("layout ok: %d panels \u00d7 3 sizes \u00d7 %d languages\n", panels, languages);
    else
        ADD_FAILURE() << faults.size() << " layout faults";
}

}  // namespace
