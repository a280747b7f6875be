/*
 * Gives trackers the rigid body on the submarine's own object, looked up anew on each call.
 */
#include "game/submarine/SubmarineTrackable.h"

#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(SubmarineTrackable) {}

platform::Rigidbody* SubmarineTrackable::GetRigidBody() { return getComponent<platform::Rigidbody>(); }

}  // namespace shift::game
