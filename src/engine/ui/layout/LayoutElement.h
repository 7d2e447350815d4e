/*
 * Stores hand-set layout values and hands them out through the layout interfaces. It computes
 * nothing: the setters and Fields write plain members, and the virtual getters return them
 * unchanged when a layout pass asks. A fresh element gives no sizes, because each size starts at
 * -1, and it takes part in its parent's layout.
 */
#pragma once
// LayoutElement: sets layout sizes by hand (a value below 0 leaves the size to the other elements on
// the object) at a higher priority (1) than images and texts (0); ignoreLayout takes the object out of
// its parent's layout group.
#include "engine/object/Behaviour.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    // Takes effect when the parent group next collects its children, in its horizontal input pass.
    // LayoutGroup counts the flag only while this component is enabled.
    void ignoreLayout(bool v) { ignoreLayout_ = v; }
    float minWidth() const override { return minWidth_; }
    void minWidth(float v) { minWidth_ = v; }
    float minHeight() const override { return minHeight_; }
    void minHeight(float v) { minHeight_ = v; }
    float preferredWidth() const override { return preferredWidth_; }
    void preferredWidth(float v) { preferredWidth_ = v; }
    float preferredHeight() const override { return preferredHeight_; }
    void preferredHeight(float v) { preferredHeight_ = v; }
    float flexibleWidth() const override { return flexibleWidth_; }
    void flexibleWidth(float v) { flexibleWidth_ = v; }
    float flexibleHeight() const override { return flexibleHeight_; }
    void flexibleHeight(float v) { flexibleHeight_ = v; }
    int32_t layoutPriority() const override { return layoutPriority_; }
    void layoutPriority(int32_t p) { layoutPriority_ = p; }

    template <class F>
    static void Fields(F& f) {
        f("ignoreLayout", &LayoutElement::ignoreLayout_)("minWidth", &LayoutElement::minWidth_)(
            "minHeight", &LayoutElement::minHeight_)("preferredWidth", &LayoutElement::preferredWidth_)(
            "preferredHeight", &LayoutElement::preferredHeight_)("flexibleWidth", &LayoutElement::flexibleWidth_)(
            "flexibleHeight", &LayoutElement::flexibleHeight_)("layoutPriority", &LayoutElement::layoutPriority_);
    }

private:
    bool ignoreLayout_ = false;
    // Zero would be a real value here, a requested size of 0, so -1 marks a size as not given.
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    // Above the 0 that LayoutGroup returns, so a size given here also wins over a layout group on
    // the same object.
    int32_t layoutPriority_ = 1;
};

}  // namespace engine
