#pragma once
// Button: raises onClick when clicked with the left button (or submitted) while active and interactable.
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    template <class F>
    static void Fields(F& f) {
        Selectable::Fields(f);
        f("onClick", &Button::onClick_);
    }

private:
    void Press();
    UIEvent<> onClick_;
};

}  // namespace engine
