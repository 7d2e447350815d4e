#pragma once
// Registers the UI toolkit's component types under their class names (RectTransform, Canvas,
// CanvasScaler, CanvasGroup, Image, RawImage, Text, Mask, RectMask2D, Button, Toggle, ToggleGroup,
// Slider, ScrollRect, InputField, Dropdown, LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup,
// GridLayoutGroup, ContentSizeFitter, AspectRatioFitter, EventSystem, StandbyInputModule,
// GraphicRaycaster), so that scenes and object templates can carry them with their fields. Call once at
// start-up, before the first scene or template that uses them is loaded; calling again does nothing.
namespace engine {

void RegisterUITypes();

}  // namespace engine
