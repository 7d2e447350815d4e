/*
 * Switches a toggle on or off and keeps the toggles of a group consistent. Clicks and submits
 * reach Set through InternalToggle; Set stores the state, lets the group turn the others off or
 * refuses to leave it empty, then fades the graphic and raises the event. The group calls back
 * into Set on its other members, so the order of steps in Set matters. A toggle is registered with
 * its group only while it is enabled.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/ui/events/EventData.h"

namespace engine {

void Toggle::group(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get(); old && old != g) old->UnregisterToggle(this);
    group_ = g;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::graphic(Graphic* g) {
    graphic_ = g;
    PlayEffect(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    // Stored before the group is told. When A turns on, the group turns B off, and B's own Set
    // must find A already on or B would switch itself back on.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // A group that may not be left empty keeps its only toggle on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            // Runs before this toggle's own event, so the others report being off first.
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    // Turning off the last toggle of a strict group puts isOn_ back to true, which no longer
    // equals value, so no event is raised for the refused change.
    if (sendCallback && isOn_ == value) onValueChanged_.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* g = graphic_.get();
    if (!g) return;
    g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    isOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Group assignment and enabling can both register the same toggle, so duplicates are ignored.
    for (const Ptr<Toggle>& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Entries whose toggle no longer exists are dropped along the way.
    std::erase_if(toggles_, [toggle](const Ptr<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates over a copy, because event listeners may enable, disable or regroup toggles and so
    // change toggles_ during the loop.
    std::vector<Ptr<Toggle>> copy = toggles_;
    for (const Ptr<Toggle>& p : copy) {
        Toggle* t = p.get();
        if (!t || t == toggle) continue;
        if (sendCallback)
            t->isOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const Ptr<Toggle>& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ptr<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const Ptr<Toggle>& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff_;
    // Lifted for the loop, since otherwise the last toggle would turn itself back on. The old
    // setting is restored at the end.
    allowSwitchOff_ = true;
    std::vector<Ptr<Toggle>> copy = toggles_;
    for (const Ptr<Toggle>& p : copy) {
        if (Toggle* t = p.get()) {
            if (sendCallback)
                t->isOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    // Removes dead entries first, so front() below can be used without a null check.
    std::erase_if(toggles_, [](const Ptr<Toggle>& t) { return !t; });
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->isOn(true);
        NotifyToggleOn(toggles_.front().get());
    }
    // Applies whether or not switching off is allowed: with the second and third toggles on, the
    // second stays on and the third is turned off.
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        Toggle* first = GetFirstActiveToggle();
        for (Toggle* t : on)
            if (t != first) t->isOn(false);
    }
}

}  // namespace engine
