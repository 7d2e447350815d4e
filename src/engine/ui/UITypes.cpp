/*
 * Makes the UI component types known to two lookups by name: the component registry, and the
 * animated properties that let clips drive single float channels. RegisterUITypes does its work on
 * the first call and returns at once on later ones, so code that depends on the registrations can
 * call it again, as Dropdown::Show does before it copies its template. The colour setters come
 * from one template shared by the graphic types and go through each component's own accessors.
 */
#include "engine/ui/UITypes.h"

#include "engine/anim/ClipBinding.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/BaseInputModule.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

namespace {

// Clips may fade and tint a graphic by its colour channels ("color.r" … "color.a").
template <class T>
void RegisterColorChannels(std::string_view typeName) {
    // A clip drives one float at a time, so each setter reads the whole colour, replaces its
    // channel and writes the colour back; separate curves therefore combine. With colour (1, 0.5,
    // 0, 1), a "color.a" value of 0.25 gives (1, 0.5, 0, 0.25). Values are passed on without
    // clamping here.
    RegisterAnimatedProperty<T>(typeName, "color.r", [](T& g, float v) { Color c = g.color(); c.r = v; g.color(c); });
    RegisterAnimatedProperty<T>(typeName, "color.g", [](T& g, float v) { Color c = g.color(); c.g = v; g.color(c); });
    RegisterAnimatedProperty<T>(typeName, "color.b", [](T& g, float v) { Color c = g.color(); c.b = v; g.color(c); });
    RegisterAnimatedProperty<T>(typeName, "color.a", [](T& g, float v) { Color c = g.color(); c.a = v; g.color(c); });
}

}  // namespace

void RegisterUITypes() {
    // A plain flag without locking: calls are expected from one thread.
    static bool done = false;
    if (done) return;
    done = true;
    // The strings are the names under which scenes and templates carry the types, so changing one
    // breaks data saved with the old name.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Gradient>("Gradient");
    ComponentRegistry::Register<Mask>("Mask");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<Dropdown>("Dropdown");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<AspectRatioFitter>("AspectRatioFitter");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register<StandbyInputModule>("StandbyInputModule");
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    // The type name repeats the string registered above, and the template argument must be that
    // same class, because the setters receive a T&.
    RegisterColorChannels<Image>("Image");
    RegisterColorChannels<RawImage>("RawImage");
    RegisterColorChannels<Text>("Text");
    RegisterAnimatedProperty<CanvasGroup>("CanvasGroup", "alpha", [](CanvasGroup& g, float v) { g.alpha(v); });
}

}  // namespace engine
