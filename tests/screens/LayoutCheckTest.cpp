// The layout of every shipped screen, in every language, at three screen sizes (headless, no pixels): the
// templates are instantiated in the booted game, and the popup panel is opened with each popup type's
// addon; both are laid out at 540 x 960, 1080 x 1920 and 1280 x 720, and each visible text and button is
// measured. A fault names the panel (and popup type), the size, the language and the element paths: two
// texts drawn over each other, a text cut off or a word split across lines, a button partly off screen, a
// button of a screen shown during play lying over the screen's centre (where a swipe starts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/MainBase.h"
#include "data/DataHandler.h"
#include "engine/core/Screen.h"
#include "engine/object/Object.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ShippedGameTest.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/InputListener.h"
#include "ui/Loc.h"
#include "ui/LocalizationUIElement.h"
#include "ui/PopupAddon.h"
#include "ui/PopupType.h"
#include "ui/UiCanvas_Popup.h"

namespace {

using Brisko::Base::GUIPANEL;

// An axis-aligned box with x0 <= x1 and y0 <= y1, y growing upwards.
struct Box {
    float x0, y0, x1, y1;
    // Both axes must share more than one unit, so boxes that touch or overlap by rounding don't
    // count: 0 to 100 and 99.5 to 200 share 0.5 and pass.
    bool Overlaps(const Box& o) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > 1.0f && std::min(y1, o.y1) - std::max(y0, o.y0) > 1.0f;
    }
};

struct Size {
    int32_t w, h;
};
// Two portrait sizes of the same shape and a landscape one.
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}, {1280, 720}};

// A screen and the forms it can show: each form is a list of paths (below the panel's root) made active
// together, the template's own state being the first form.
struct Screen {
    GUIPANEL panel;
    // Turns on the rule about the screen's centre, which is not applied to other screens.
    bool shownDuringPlay;
    std::vector<std::vector<std::string>> forms;
};

// Walks up from the element and stops at the root, whose own name is left out: a Label under
// Content gives "Content/Label", and the root itself gives ".".
std::string PathOf(const engine::Transform* t, const engine::Transform* root) {
    std::string path;
    for (; t != nullptr && t != root; t = t->parent()) path = "/" + t->name() + path;
    return path.empty() ? "." : path.substr(1);
}

// Transforms two opposite corners and sorts the results, so that a mirrored element, with negative
// scale, still gives x0 <= x1 and y0 <= y1.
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
    // Starts inside out, so the first line with a width sets all four sides.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::TextLine& line : layout.lines) {
        // An empty line has no glyphs and must not stretch the block.
        if (line.width <= 0.0f) continue;
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
        // The top is a line's upper edge, so its lower edge lies one height below.
        y0 = std::min(y0, line.top - line.height);
        y1 = std::max(y1, line.top);
    }
    // With no drawn line the box has no area, and Overlaps can't be true for it.
    if (x1 < x0) return {0, 0, 0, 0};
    return WorldBox(text.transform(), x0, y0, x1, y1);
}

// An element at alpha 0.01 or below counts as hidden, so texts faded out by their own colour are
// not measured.
bool Visible(const engine::Graphic& g) {
    return g.enabled() && g.gameObject()->activeInHierarchy() && g.color().a > 0.01f;
}

// Why the text does not fit its rectangle (empty when it does).
std::string Overflow(const engine::Text& text) {
    const engine::TextLayoutResult& layout = text.layout();
    const engine::Rect r = text.rectTransform()->rect();
    // The layout lists the lines it shows and counts the lines the text needs; a difference means
    // some were dropped.
    if (layout.totalLines > static_cast<int32_t>(layout.lines.size())) return "lines cut off";
    if (layout.width > r.width + 1.0f) return "wider than its rectangle";
    const auto& flags = text.shaped().charFlags;
    // The last line is left out, since no line follows it to which a word could carry on.
    for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        const engine::TextLine& line = layout.lines[i];
        // The last character of the line. An empty first line gives -1, which the range check
        // below skips.
        const int32_t last = line.firstChar + line.charCount - 1;
        if (last < 0 || last >= static_cast<int32_t>(flags.size())) continue;
        // A proper break comes after a space, a newline or a place marked as breakable. If
        // "Settings" were broken after "Setti", the i would carry none of these flags and the text
        // would be reported.
        if (!(flags[static_cast<size_t>(last)] &
              (engine::ShapedText::kSpace | engine::ShapedText::kNewline | engine::ShapedText::kBreakAfter)))
            return "a word split across lines";
    }
    return {};
}

class LayoutCheckTest : public testing_support::ShippedGameTest {
protected:
    // The game must be up, with the main menu ready, before screens can be made from its templates
    // and popups opened through its panels.
    void SetUp() override {
        ShippedGameTest::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function alone, so it has
        // to be asked for here before the game is stepped.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([] { return Brisko::Base::MainBase::MainMenuReady(); })) << "the menu never came up";
        Frames(10);
    }
    void TearDown() override {
        // The resolution is global and the checks change it, so it is put back even if a test
        // stopped early.
        engine::Screen::SetResolution(engine::MediaOptions::kDefaultWidth, engine::MediaOptions::kDefaultHeight);
        ShippedGameTest::TearDown();
    }

    // Fails with the faults (the first 60 of them); true when there are none.
    static bool Report(std::vector<std::string>& faults) {
        // Sorting brings equal lines together, as unique needs, and groups the faults by panel.
        // The total reported below therefore counts distinct faults.
        std::sort(faults.begin(), faults.end());
        faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
        for (size_t i = 0; i < std::min<size_t>(faults.size(), 60); ++i) ADD_FAILURE() << faults[i];
        if (!faults.empty()) ADD_FAILURE() << faults.size() << " layout faults";
        return faults.empty();
    }

    // Every fault of one laid-out form, as lines.
    static void Check(const std::string& name, bool shownDuringPlay, engine::GameObject* root, const Size& size,
                      const std::string& language, std::vector<std::string>& faults) {
        const std::string where =
            name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h) + " in " + language + ": ";
        const engine::Transform* top = root->transform();
        std::vector<const engine::Text*> texts;
        // Empty and invisible texts are dropped here once, for the overflow and the overlap checks
        // alike.
        for (const engine::Text* t : root->GetComponentsInChildren<engine::Text>())
            if (Visible(*t) && !t->text().empty()) texts.push_back(t);
        for (const engine::Text* t : texts) {
            if (const std::string why = Overflow(*t); !why.empty())
                faults.push_back(where + PathOf(t->transform(), top) + " \"" + t->text() + "\": " + why);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            const Box a = GlyphBox(*texts[i]);
            // Starting at i + 1 compares a pair once and not with itself.
            for (size_t j = i + 1; j < texts.size(); ++j) {
                // Texts nested in one another are exempt from the overlap rule.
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
            // InputListener also serves elements that are not buttons; those are passed over.
            if (!button->isButton || !button->gameObject()->activeInHierarchy()) continue;
            const auto* rt = dynamic_cast<const engine::RectTransform*>(button->transform());
            if (rt == nullptr) continue;
            const Box b = RectBox(rt);
            const std::string path = PathOf(rt, top);
            // World units are read as screen pixels with the origin at the lower left corner, with
            // half a pixel of tolerance for rounding.
            if (b.x0 < -0.5f || b.y0 < -0.5f || b.x1 > w + 0.5f || b.y1 > h + 0.5f)
                faults.push_back(where + path + " lies partly off screen");
            // A button that fills the screen is exempt from the centre rule, since it covers the
            // centre by design of its size.
            const bool wholeScreen = b.x0 <= 0.5f && b.y0 <= 0.5f && b.x1 >= w - 0.5f && b.y1 >= h - 0.5f;
            // The centre must lie strictly inside the box on both axes. At 540 x 960 it is (270,
            // 480), so a button from 200 to 340 across and 400 to 500 up is reported.
            if (shownDuringPlay && !wholeScreen && b.x0 < w / 2 && b.x1 > w / 2 && b.y0 < h / 2 && b.y1 > h / 2)
                faults.push_back(where + path + " covers the screen's centre");
        }
    }
};

TEST_F(LayoutCheckTest, EveryScreenFitsEverySizeInEveryLanguage) {
    const std::string go = "Content/Layout/PanelActivatedRect";
    // An empty path list means the template exactly as it is, so {{}} is one form without changes.
    // The game over screen has three forms, and for these the outer rectangle must be activated
    // along with the inner one, or the inner one stays invisible.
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
    // Remembered because the loop below changes the running game's language.
    const int32_t shownLanguage = loc->loadedLang;
    std::vector<std::string> faults;
    int32_t panels = 0;
    for (const Screen& screen : screens) {
        engine::GameObject* original = GUIPanels::LoadPanelTemplate(screen.panel);
        // A screen without a template is a failure, but the remaining ones are still checked.
        if (original == nullptr) {
            ADD_FAILURE() << engine::EnumToString(screen.panel) << ": no template";
            continue;
        }
        ++panels;
        for (const std::vector<std::string>& form : screen.forms) {
            // A fresh copy for each form, so that parts activated for one form don't show in the
            // next.
            engine::GameObject* root = engine::Instantiate(original);
            for (const std::string& path : form)
                if (engine::Transform* t = root->transform()->Find(path)) t->gameObject()->SetActive(true);
            for (int32_t lang = 1; lang <= languages; ++lang) {
                // Languages are numbered from 1. The text table has to be loaded before the labels
                // are refreshed, because refresh writes the texts of the loaded language.
                loc->loadLang(lang);
                for (LocalizationUIElement* e : root->GetComponentsInChildren<LocalizationUIElement>()) e->refresh(true);
                for (const Size& size : kSizes) {
                    engine::Screen::SetResolution(size.w, size.h);
                    // Lays the canvases out at the new size at once. No frame runs in this loop,
                    // so without this call Check would measure the previous size.
                    engine::Canvas::ForceUpdateCanvases();
                    Check(engine::EnumToString(screen.panel), screen.shownDuringPlay, root, size, loc->getLangName(lang),
                          faults);
                }
            }
            // Immediate, because a deferred destruction would wait for a frame that doesn't come
            // here, and the copies would pile up.
            engine::Object::DestroyImmediate(root);
        }
    }
    loc->loadLang(shownLanguage);
    if (Report(faults)) std::printf("layout ok: %d panels \u00d7 3 sizes \u00d7 %d languages\n", panels, languages);
}

// The popup panel with each type's addon, opened as its opener opens it (the opener's own call where the
// game has one, else the entry point with the texts the opener passes) and left until the addon's timed
// close button has had its turn. Each popup is checked as opened and again with every localized label
// rewritten, as a language change rewrites them over the opener's texts.
TEST_F(LayoutCheckTest, EveryPopupAddonFitsEverySizeInEveryLanguage) {
    using Enums::PopupType;
    using Brisko::Input::ID;
    GUIPanels* panels = GUIPanels::instance();
    ASSERT_NE(panels, nullptr);
    DataHandler* data = DataHandler::instance();
    ASSERT_NE(data, nullptr);
    // Captures the texts by value, since the returned function is called later, inside the
    // language loop.
    const auto popup = [panels](PopupType type, std::string header = "", std::string upper = "", std::string lower = "",
                                bool disableExtra = false) {
        return [=] { panels->ShowGUIPopupAsync(type, header, upper, lower, {}, disableExtra); };
    };
    const auto dispatch = [](ID id) {
        // The hub is looked up when the popup is opened, not when the table is built.
        return [id] {
            if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->DefaultBehaviour(id, "", nullptr);
        };
    };
    // One way to open a popup. A type may have several, told apart in the fault lines by form.
    struct Opening {
        PopupType type;
        const char* form;  // which of the type's openings, when it has more than one
        bool shownDuringPlay;
        std::function<void()> open;
    };
    // The two shortage popups are brought up by trying to spend the largest int32_t amount, which
    // the balance can't cover. Titles fetched with Loc::getString inside a lambda are read at
    // opening time and so follow the language then loaded.
    const std::vector<Opening> openings = {
        {PopupType::OutOfEnergy, "", false, popup(PopupType::OutOfEnergy)},
        {PopupType::OutOfCoins, "", true, popup(PopupType::OutOfCoins)},
        {PopupType::SiteUnlockInfo, "", false, popup(PopupType::SiteUnlockInfo)},
        {PopupType::GeneralUnlockInfo, "", false, dispatch(ID::Button_Unlock_Cape)},
        {PopupType::ChestTeaseInfo, "", false, dispatch(ID::Button_ShowFreeMysteryChestPopup)},
        {PopupType::CharacterUnlockInfo, "", false, popup(PopupType::CharacterUnlockInfo)},
        {PopupType::RewardInfo, "", false, popup(PopupType::RewardInfo)},
        {PopupType::ClaimReward, " (coin shortage)", false,
         [data] { data->TrySpendCoins(std::numeric_limits<int32_t>::max(), DataHandler::CURRENCY_SINK::none); }},
        {PopupType::ClaimReward, " (reward)", false,
         [panels] {
             panels->ShowGUIPopupAsync(PopupType::ClaimReward, Loc::getString(Loc::ID::txt_collect_reward), "", "x999999");
         }},
        {PopupType::SaveBonus, "", true, popup(PopupType::SaveBonus)},
        {PopupType::UpdateAvailable, "", false, popup(PopupType::UpdateAvailable)},
        {PopupType::UpdateAvailable, " (forced)", false, popup(PopupType::UpdateAvailable, "", "", "", true)},
        {PopupType::ClaimRewardLocation, "", false,
         [panels] { panels->ShowGUIPopupAsync(PopupType::ClaimRewardLocation, Loc::getString(Loc::ID::txt_site_unlocked), "", ""); }},
        {PopupType::OutOfEnergy_NoFreeRun, "", false, popup(PopupType::OutOfEnergy_NoFreeRun)},
        {PopupType::LanguageSelect, "", false, popup(PopupType::LanguageSelect)},
        {PopupType::IAPOffline, "", false, popup(PopupType::IAPOffline)},
        {PopupType::EventPopup, "", false, popup(PopupType::EventPopup)},
        {PopupType::MultiplayerIntro, "", false, popup(PopupType::MultiplayerIntro)},
        {PopupType::OutOfTokens, "", false,
         [data] { data->TrySpendCustomizeTokens(std::numeric_limits<int32_t>::max(), DataHandler::CURRENCY_SINK::none); }},
        {PopupType::ClaimRewardAd, "", false,
         [panels] {
             panels->ShowGUIPopupAsync(PopupType::ClaimRewardAd, Loc::getString(Loc::ID::txt_collect_reward), "", "x999999");
         }},
        {PopupType::SaveRefused, "", false,
         [panels] {
             panels->ShowGUIPopupAsync(PopupType::SaveRefused, "", Loc::getString(Loc::ID::txt_saved_progress_not_read), "");
         }},
    };
    Loc* loc = Loc::instance();
    ASSERT_NE(loc, nullptr);
    const int32_t languages = static_cast<int32_t>(loc->listLanguages().size());
    const int32_t shownLanguage = loc->loadedLang;
    std::vector<std::string> faults;
    std::set<PopupType> checked;
    // The language is the outer loop here, unlike in the screen test, because the openers fetch
    // their texts while opening: the popup has to be opened anew in each language.
    for (int32_t lang = 1; lang <= languages; ++lang) {
        loc->loadLang(lang);
        for (const Opening& opening : openings) {
            const std::string name = "UiCanvas_Popup " + engine::EnumToString(opening.type) + opening.form;
            opening.open();
            UiCanvas_Popup* shown = nullptr;
            // The panel and its addon arrive over several frames. Waiting for the matching type as
            // well makes sure the measured popup is the one just requested; after 300 steps the
            // opening is reported as failed.
            const bool loaded = StepUntil(
                [&] {
                    shown = panels->GetInstance<UiCanvas_Popup>();
                    return shown != nullptr && shown->addon && shown->PopupTypeSet == opening.type;
                },
                300);
            if (!loaded) {
                ADD_FAILURE() << name << ": no addon came";
                continue;
            }
            checked.insert(opening.type);
            // The open animation ends and the addon's close button gets its turn 1.5 s in.
            Frames(static_cast<int>(PopupAddon::kCloseButtonDelay * 60) + 20);
            engine::GameObject* root = shown->gameObject();
            // The order matters: refreshing overwrites the texts the opener passed, so the popup
            // is measured as opened first.
            for (const bool relabelled : {false, true}) {
                if (relabelled) {
                    for (LocalizationUIElement* e : root->GetComponentsInChildren<LocalizationUIElement>()) e->refresh(true);
                }
                for (const Size& size : kSizes) {
                    engine::Screen::SetResolution(size.w, size.h);
                    engine::Canvas::ForceUpdateCanvases();
                    Check(name + (relabelled ? " relabelled" : ""), opening.shownDuringPlay, root, size,
                          loc->getLangName(lang), faults);
                }
            }
            // Back to the default size, so the next popup opens under the same conditions as the
            // first.
            engine::Screen::SetResolution(engine::MediaOptions::kDefaultWidth, engine::MediaOptions::kDefaultHeight);
            panels->CloseGUIPanel(GUIPANEL::UiCanvas_Popup, true, false);
            // The panel must be gone before the next opening, or the wait above could find the old
            // instance, above all when two openings in a row share a type.
            EXPECT_TRUE(StepUntil([&] { return panels->GetInstance<UiCanvas_Popup>() == nullptr; }, 60))
                << name << ": the popup did not close";
        }
    }
    loc->loadLang(shownLanguage);
    // One value below COUNT is left out of the expected number. A type added to the enum without
    // an entry in the table makes this fail.
    EXPECT_EQ(checked.size(), static_cast<size_t>(PopupType::COUNT) - 1) << "a popup type went unchecked";
    if (Report(faults))
        std::printf("layout ok: %zu popup addons (%zu openings) \u00d7 3 sizes \u00d7 %d languages\n", checked.size(),
                    openings.size(), languages);
}

}  // namespace
