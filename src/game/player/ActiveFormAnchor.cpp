#include "game/player/ActiveFormAnchor.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Transform.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(ActiveFormAnchor) {
  r.field<&ActiveFormAnchor::anchoredChild>("anchoredChild", Access::ReadOnly);
  r.method<&ActiveFormAnchor::anchor>("anchor");
}

void ActiveFormAnchor::LateUpdate() { anchor(); }

void ActiveFormAnchor::anchor() {
  platform::Transform& root = transform();
  anchoredChild = -1;
  for (int i = 0; i < root.childCount(); ++i) {
    platform::Transform& form = root.getChild(i);
    if (!form.object().activeSelf()) continue;
    anchoredChild = i;
    const platform::Vec3 at = form.position();
    // Nothing to do keeps the floats untouched, so a body at rest is never nudged.
    if (form.localPosition() == platform::Vec3(0)) return;
    root.setPosition(at);
    form.setLocalPosition(platform::Vec3(0));
    return;
  }
}

}  // namespace shift::game
