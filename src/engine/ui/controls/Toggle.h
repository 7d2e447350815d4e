#pragma once
// Toggle: an on/off switch. A click (or submit) flips isOn and raises onValueChanged(isOn); its
// graphic (the check mark) is shown while on, faded over 0.1 s with the Fade transition. In a toggle
// group, turning one on turns the others off; a group that does not allow switching off keeps its
// last toggle on.
#include <cstdint>
#include <vector>

#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition : int32_t { None = 0, Fade = 1 };

    bool isOn() const { return isOn_; }
    void isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    void group(ToggleGroup* g);
    Graphic* graphic() const { return graphic_.get(); }
    void graphic(Graphic* g);
    ToggleTransition toggleTransition() const { return toggleTransition_; }
    void toggleTransition(ToggleTransition t) { toggleTransition_ = t; }
    UIEvent<bool>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    static void Fields(F& f);

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void InternalToggle();

    bool isOn_ = false;
    Ptr<ToggleGroup> group_;
    Ptr<Graphic> graphic_;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    UIEvent<bool> onValueChanged_;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void allowSwitchOff(bool v) { allowSwitchOff_ = v; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other registered toggle off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without switching off allowed: one toggle on when there are toggles (the first), never two.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

    template <class F>
    static void Fields(F& f) {
        f("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
    }

private:
    bool allowSwitchOff_ = false;
    std::vector<Ptr<Toggle>> toggles_;
};

inline EnumTable<Toggle::ToggleTransition> EnumNames(Toggle::ToggleTransition) {
    static constexpr EnumEntry<Toggle::ToggleTransition> kNames[] = {{"None", Toggle::ToggleTransition::None},
                                                                     {"Fade", Toggle::ToggleTransition::Fade}};
    return kNames;
}

template <class F>
void Toggle::Fields(F& f) {
    Selectable::Fields(f);
    f.template property<bool>(
        "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); });
    f.template property<Ptr<ToggleGroup>>(
        "group", [](const Toggle& t) { return t.group_; }, [](Toggle& t, const Ptr<ToggleGroup>& g) { t.group(g.get()); });
    f.template property<Ptr<Graphic>>(
        "graphic", [](const Toggle& t) { return t.graphic_; }, [](Toggle& t, const Ptr<Graphic>& g) { t.graphic(g.get()); });
    f("toggleTransition", &Toggle::toggleTransition_)("onValueChanged", &Toggle::onValueChanged_);
}

}  // namespace engine
