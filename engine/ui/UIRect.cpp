/*
 * Hands each layout value, under its scene field name, to the visitor it is given.
 */
#include "ui/UIRect.hpp"

namespace engine {

void UIRect::fields(FieldVisitor& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("clipChildren", clipChildren);
}

}  // namespace engine
