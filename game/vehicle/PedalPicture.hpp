#pragma once
// What the gas and reverse pedals share: their picture lives on the image of the parent object.
#include <string>

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace game::pedal {

// The image of `pedal`'s parent, or nullptr when there is none.
engine::Image* parentImage(const engine::SceneObject& pedal);
// Shows `picture` on `image` (nothing happens without an image).
void show(engine::Image* image, const std::string& picture);

}  // namespace game::pedal
