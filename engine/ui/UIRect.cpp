/*
 * Names the fields of a UIRect for the visitor and holds the vectors to limits.
 */
#include "ui/UIRect.hpp"

#include "render/DrawnSizes.hpp"

namespace engine {

void UIRect::fields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    // The checks follow the visits, so they see values the visitor has just written, not the
    // defaults.
    requireWithin("UIRect.anchorMin", anchorMin, LargestFraction);
    requireWithin("UIRect.anchorMax", anchorMax, LargestFraction);
    requireWithin("UIRect.pivot", pivot, LargestFraction);
    requireWithin("UIRect.anchoredPosition", anchoredPosition, LargestCanvasSize);
    requireWithin("UIRect.sizeDelta", sizeDelta, LargestCanvasSize);
    v("clipChildren", clipChildren);
}

}  // namespace engine
