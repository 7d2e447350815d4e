#pragma once
// Layout runs for every canvas at every canvas update, so marking is only kept for callers that mark;
// ForceRebuildLayoutImmediate lays out a subtree at once (to read sizes right after changing content).
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect) { (void)rect; }
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace engine
