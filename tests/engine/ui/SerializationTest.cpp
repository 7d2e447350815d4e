// UI components in object templates: fields read from JSON, references inside the template, and copies
// placed under a canvas keeping their layout.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/routine/Invoke.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/serialize/JsonValue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestUtil.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/GridLayoutGroup.h"

using namespace engine;
using namespace tibbo::test;

namespace {

// Builds UI prototypes from JSON text, instantiates them and checks that fields, layout and
// references arrive in the copy. References are written as names in the JSON, so the tests compare
// them with objects found in the copy. A click on the copied button must travel through its
// persistent call to PanelActions, which raises this counter. The last test uses no template and
// drives an image's alpha from an animation clip by path, type and property name.
int g_presses = 0;

// The JSON reaches this class and its method only by name, so both names must be registered before
// the panel is built and clicked.
class PanelActions : public Behaviour {
public:
    void Close() { ++g_presses; }
};

// "Close" is used twice here: as the child object that targetGraphic names, and as the method the
// click calls. The call's target "." stands for the template's root, where PanelActions sits, not
// for the button's own object.
const char* kPanel = R"({
  "name": "UiCanvas_Popup",
  "transform": {"type": "RectTransform",
                "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}, "sizeDelta": {"x": -40, "y": -40}}},
  "components": [{"type": "PanelActions"}],
  "children": [
    {"name": "Header",
     "transform": {"type": "RectTransform",
                   "fields": {"anchorMin": {"x": 0.5, "y": 1}, "anchorMax": {"x": 0.5, "y": 1}, "pivot": {"x": 0.5, "y": 1},
                              "sizeDelta": {"x": 300, "y": 60}, "anchoredPosition": {"x": 0, "y": -10}}},
     "components": [{"type": "Text", "fields": {"text": "<b>Out of energy</b>", "fontSize": 32, "alignment": "MiddleCenter",
                                               "color": {"r": 1, "g": 0.5, "b": 0, "a": 1}, "resizeTextForBestFit": true,
                                               "font": "DejaVu Sans"}}]},
    {"name": "Grid", "transform": {"type": "RectTransform", "fields": {"sizeDelta": {"x": 300, "y": 200}}},
     "components": [{"type": "GridLayoutGroup", "fields": {"cellSize": {"x": 90, "y": 90}, "spacing": {"x": 10, "y": 10},
                                                           "padding": {"left": 5, "top": 5}, "constraint": "FixedColumnCount",
                                                           "constraintCount": 3, "childAlignment": "UpperCenter"}}]},
    {"name": "Close",
     "transform": {"type": "RectTransform", "fields": {"sizeDelta": {"x": 80, "y": 80}}},
     "components": [{"type": "Image", "fields": {"type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.5, "raycastTarget": true}},
                    {"type": "Button", "fields": {"targetGraphic": "Close", "transition": "ColorTint",
                                                  "onClick": {"calls": [{"target": ".", "method": "Close"}]}}}]}
  ]
})";

TEST_F(UiTest, TemplatesCarryUiComponents) {
    // Registration comes before the build, because the builder has to turn the type name in the
    // JSON into a component.
    ComponentRegistry::Register<PanelActions>("PanelActions");
    RegisterInvokable<PanelActions>("Close", &PanelActions::Close);
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(kPanel));
    GameObject* prototype = detail::BuildTemplatePrototype(doc.root(), "UiCanvas_Popup.prefab", nullptr);
    ASSERT_NE(prototype, nullptr);
    // A warning logged up to this point fails the test, and the first log entry is printed to show
    // the cause.
    EXPECT_EQ(log.count(LogType::Warning), 0) << (log.entries().empty() ? "" : log.entries()[0].text);

    // The false keeps the local layout values from the template, so the stretched anchors are
    // applied to the canvas.
    GameObject* panel = Instantiate(prototype, root(), false);
    ASSERT_NE(panel, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(panel->transform());
    ASSERT_NE(rt, nullptr);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->rect().size(), Vector2(760, 560));  // stretched over the 800 x 600 canvas, 20 in

    Text* header = panel->transform()->Find("Header")->gameObject()->GetComponent<Text>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), "<b>Out of energy</b>");
    EXPECT_EQ(header->alignment(), TextAnchor::MiddleCenter);
    EXPECT_TRUE(header->resizeTextForBestFit());
    EXPECT_EQ(header->font(), Font::Find("DejaVu Sans"));
    Vector3 w[4];
    static_cast<RectTransform*>(header->transform())->GetWorldCorners(w);
    // Corner 1 is the top left. World units equal pixels on this overlay canvas, so the panel's
    // top is at 600 - 20 = 580 and the header's at 570.
    EXPECT_NEAR(w[1].y, 600 - 20 - 10, 1e-3f);  // 10 below the panel's top edge

    auto* grid = panel->transform()->Find("Grid")->gameObject()->GetComponent<GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->cellSize(), Vector2(90, 90));
    EXPECT_EQ(grid->constraint(), GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->padding().left, 5);
    EXPECT_EQ(grid->childAlignment(), TextAnchor::UpperCenter);

    GameObject* close = panel->transform()->Find("Close")->gameObject();
    Image* img = close->GetComponent<Image>();
    EXPECT_EQ(img->type(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
    Button* button = close->GetComponent<Button>();
    // The reference points at the copy, not at the template.
    EXPECT_EQ(button->targetGraphic(), img);
    PointerEventData data(nullptr);
    // The counter is shared by the whole file, so it is cleared right before the click that is
    // counted.
    g_presses = 0;
    // The handler is called directly, without a raycast. It fires onClick, whose stored call finds
    // Close by name on the root object.
    button->OnPointerClick(data);
    EXPECT_EQ(g_presses, 1);
    // And the persistent call's target is the copy's root.
    EXPECT_EQ(button->onClick().persistentCalls()[0].target.get(), panel);
}

}  // namespace

namespace {

// The slider names its fill, a child built after the slider's own fields are read.
const char* kBar = R"({
  "name": "Bar", "transform": {"type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 20}}},
  "components": [{"type": "Slider", "fields": {"fillRect": "Fill", "value": 0.25}}],
  "children": [{"name": "Fill", "transform": {"type": "RectTransform",
                                              "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}}},
                "components": [{"type": "Image"}]}]
})";

}  // namespace

// Covers a reference that cannot be resolved while the slider's fields are being read, because the
// object it names does not exist yet. It has to be set later and must still take effect as if set
// through the setter.
TEST_F(UiTest, AReferenceSetThroughASetterResolvesOnceTheTemplateIsBuilt) {
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(kBar));
    GameObject* prototype = detail::BuildTemplatePrototype(doc.root(), "Bar.prefab", nullptr);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(log.count(LogType::Warning), 0) << (log.entries().empty() ? "" : log.entries()[0].text);
    GameObject* bar = Instantiate(prototype);
    auto* slider = bar->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->fillRect(), nullptr);
    EXPECT_EQ(slider->fillRect()->gameObject()->name(), "Fill");
    // The fill follows the value.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.25f);
    slider->value(0.75f);
    // No frame runs in between, so the value setter has to move the fill at once.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.75f);
}

TEST_F(UiTest, ClipsFadeAGraphicByItsColourChannels) {
    auto clip = ScriptableObject::CreateInstance<AnimationClip>();
    clip->name("FadeIn");
    // The path is relative to the object that holds the Animation, so "Logo" must be a child of
    // that name. Alpha rises from 0 at 0 s to 1 at 1 s.
    clip->SetCurve("Logo", "Image", "color.a", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    GameObject* root = GameObject::Create("Root");
    GameObject* logo = GameObject::Create("Logo");
    // The logo is attached before playing, so that the clip's path has something to find.
    logo->transform()->SetParent(root->transform(), false);
    auto* image = logo->AddComponent<Image>();
    auto* animation = root->AddComponent<Animation>();
    animation->clip(clip.get());
    ASSERT_TRUE(animation->Play());
    Frames(5);  // 0.1 s frames
    // Five frames reach 0.5 s and so alpha 0.5. The tolerance of 0.11 also accepts 0.4 or 0.6, one
    // frame early or late.
    EXPECT_NEAR(image->color().a, 0.5f, 0.11f);
    // Red keeps its starting value, since a curve on one channel must not overwrite the others.
    EXPECT_EQ(image->color().r, 1.0f);
}
