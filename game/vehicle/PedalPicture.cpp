/*
 * Finds the image on a pedal's parent and changes its picture; a null lookup result can go
 * straight into show().
 */
#include "vehicle/PedalPicture.hpp"

#include "core/SceneObject.hpp"
#include "ui/Image.hpp"

namespace game::pedal {

engine::Image* parentImage(const engine::SceneObject& pedal) {
    return pedal.parent() ? pedal.parent()->get<engine::Image>() : nullptr;
}

void show(engine::Image* image, const std::string& picture) {
    if (image) image->picture = picture;
}

}  // namespace game::pedal
