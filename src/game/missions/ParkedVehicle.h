#pragma once
// The parts of a patient-transport vehicle that both parking stages (Parking, Parking1) reach by
// child index: the doors' animators and the camera viewpoints. Each lookup throws through the
// checked references when the part is missing, which stops the stage's step there.
#include "platform/scene/Object.h"

namespace shift::platform {
class Animator;
}

namespace shift::game::parked_vehicle {

// Child `index` of the vehicle; throws IndexOutOfRange when it has fewer children.
platform::SceneObject& part(const platform::SceneObject& vehicle, int index);
// The Animator of child `index`; throws when the child or its animator is missing.
platform::Animator& door(const platform::SceneObject& vehicle, int index);

}  // namespace shift::game::parked_vehicle
