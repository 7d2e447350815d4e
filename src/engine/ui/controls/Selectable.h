#pragma once
// Selectable: the base of the controls (buttons, toggles, sliders, input fields, dropdowns). It tracks
// the pointer (enter, exit, down, up) and shows its state on its target graphic:
//   Disabled while not interactable (its own flag, or a canvas group above with interactable off),
//   else Pressed while a pointer is down on it, Highlighted while a pointer is over it, else Normal.
// Transitions: ColorTint fades the target graphic's renderer colour to the state's colour times
// colorMultiplier over fadeDuration (unscaled time); SpriteSwap shows the state's sprite on the target
// image (the image's own sprite for Normal or when the state has none); None shows nothing.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Sprite.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/EventInterfaces.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    template <class F>
    static void Fields(F& f) {
        f("normalColor", &ColorBlock::normalColor)("highlightedColor", &ColorBlock::highlightedColor)(
            "pressedColor", &ColorBlock::pressedColor)("disabledColor", &ColorBlock::disabledColor)(
            "colorMultiplier", &ColorBlock::colorMultiplier)("fadeDuration", &ColorBlock::fadeDuration);
    }
};

struct SpriteState {
    Ptr<Sprite> highlightedSprite;
    Ptr<Sprite> pressedSprite;
    Ptr<Sprite> disabledSprite;

    template <class F>
    static void Fields(F& f) {
        f("highlightedSprite", &SpriteState::highlightedSprite)("pressedSprite", &SpriteState::pressedSprite)(
            "disabledSprite", &SpriteState::disabledSprite);
    }
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class SelectionState : int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    bool interactable() const { return interactable_; }
    void interactable(bool v);
    Transition transition() const { return transition_; }
    void transition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void colors(const ColorBlock& c);
    const SpriteState& spriteState() const { return spriteState_; }
    void spriteState(const SpriteState& s);
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void targetGraphic(Graphic* g);
    // The target graphic when it is an image.
    Image* image() const;
    RectTransform* rectTransform() const;

    // Interactable, and allowed by the canvas groups above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool IsHighlighted() const { return pointerInside_; }
    bool IsPressed() const { return isActiveAndEnabled() && pointerDown_; }
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows changes of interactable and of canvas groups.
    void Update() override;

    template <class F>
    static void Fields(F& f);

protected:
    Selectable() = default;
    // Shows a state; instant skips the colour fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState(bool instant = false);

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    Ptr<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownValid_ = false;
};

inline EnumTable<Selectable::Transition> EnumNames(Selectable::Transition) {
    static constexpr EnumEntry<Selectable::Transition> kNames[] = {{"None", Selectable::Transition::None},
                                                                   {"ColorTint", Selectable::Transition::ColorTint},
                                                                   {"SpriteSwap", Selectable::Transition::SpriteSwap}};
    return kNames;
}

template <class F>
void Selectable::Fields(F& f) {
    f.template property<bool>(
        "interactable", [](const Selectable& s) { return s.interactable(); }, [](Selectable& s, bool v) { s.interactable(v); });
    f.template property<Transition>(
        "transition", [](const Selectable& s) { return s.transition(); }, [](Selectable& s, Transition t) { s.transition(t); });
    f.template property<ColorBlock>(
        "colors", [](const Selectable& s) { return s.colors(); }, [](Selectable& s, const ColorBlock& c) { s.colors(c); });
    f.template property<SpriteState>(
        "spriteState", [](const Selectable& s) { return s.spriteState(); },
        [](Selectable& s, const SpriteState& v) { s.spriteState(v); });
    f.template property<Ptr<Graphic>>(
        "targetGraphic", [](const Selectable& s) { return s.targetGraphic_; },
        [](Selectable& s, const Ptr<Graphic>& g) { s.targetGraphic(g.get()); });
}

}  // namespace engine
