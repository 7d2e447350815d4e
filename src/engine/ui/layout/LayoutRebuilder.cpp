/*
 * Passes a request to lay out one subtree on to CanvasUpdater, ignoring null.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) CanvasUpdater::LayoutSubtree(*rect);
}

}  // namespace engine
