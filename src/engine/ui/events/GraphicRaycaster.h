#pragma once
// GraphicRaycaster: the raycaster of one canvas (on the canvas's object). It answers which graphics of
// that canvas (not of nested canvases with their own raycaster) lie under a screen point: enabled
// graphics with raycastTarget whose rectangle contains the point and that the filters above them
// accept (masks: inside their rectangle; canvas groups: blocksRaycasts). Results come top-most first,
// i.e. in reverse drawing order, each with its drawing depth. With ignoreReversedGraphics, graphics
// turned away from the viewer are passed over. A raycast keeps its working lists between calls, so a
// steady stream of raycasts allocates nothing.
#include <vector>

#include "engine/serialize/Fields.h"
#include "engine/ui/events/BaseRaycaster.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

class GraphicRaycaster : public BaseRaycaster {
public:
    bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void ignoreReversedGraphics(bool v) { ignoreReversedGraphics_ = v; }

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    // The graphics under the point, top-most first.
    void Raycast(const Vector2& screenPoint, std::vector<Graphic*>& results) const;

    Canvas* canvas() const;
    Camera* eventCamera() const override;
    int32_t sortOrderPriority() const override;
    int32_t renderOrderPriority() const override;
    const BaseRaycaster* rootRaycaster() const override;

    template <class F>
    static void Fields(F& f) {
        f.template property<bool>(
            "ignoreReversedGraphics", [](const GraphicRaycaster& r) { return r.ignoreReversedGraphics(); },
            [](GraphicRaycaster& r, bool v) { r.ignoreReversedGraphics(v); });
    }

private:
    struct Hit {
        Graphic* graphic;
        int32_t depth;
    };
    struct Frame {
        RectTransform* rt;
        int32_t child;
    };
    // Fills hits_ (top-most first).
    void Collect(const Vector2& screenPoint) const;

    bool ignoreReversedGraphics_ = true;
    mutable std::vector<Hit> hits_;
    mutable std::vector<Frame> stack_;
};

}  // namespace engine
