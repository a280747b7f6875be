/*
 * Picks one recent hit per frame and turns it into the arrow's position, rotation and alpha.
 * LateUpdate projects each candidate through viewportPoint, keeps the newest one out of view, then
 * stretches its direction from the centre to the inset screen edge. Start must run first, because
 * the fade scales the alpha saved there. Every path without a usable hit ends in hide().
 */
#include "game/player/AttackerMarker.h"

#include <algorithm>
#include <cmath>

#include "game/player/CarScript.h"
#include "platform/input/Screen.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace shift::game {

using platform::Access;
using platform::Vec2;
using platform::Vec3;

SHIFT_REGISTER(AttackerMarker) {
  r.field<&AttackerMarker::cars>("cars");
  r.field<&AttackerMarker::arrow>("arrow");
  r.field<&AttackerMarker::showSeconds>("showSeconds");
  r.field<&AttackerMarker::fadeSeconds>("fadeSeconds");
  r.field<&AttackerMarker::margin>("margin");
  r.field<&AttackerMarker::shown>("shown", Access::ReadOnly);
  r.field<&AttackerMarker::pointing>("pointing", Access::ReadOnly);
}

void AttackerMarker::Start() {
  baseAlpha_ = arrow->color.a;
  hide();
}

void AttackerMarker::hide() {
  shown = false;
  arrow->setEnabled(false);
}

// In view means x and y within 0..1 and z above 0. The caller checks that the height is positive
// before this divides by it.
Vec3 AttackerMarker::viewportPoint(const Vec3& world) {
  const float aspect = static_cast<float>(platform::Screen::width()) / static_cast<float>(platform::Screen::height());
  return platform::Camera::main()->worldToViewportPoint(world, aspect);
}

void AttackerMarker::LateUpdate() {
  if (!platform::Camera::main() || platform::Screen::height() <= 0) return hide();
  const float now = platform::Time::time();
  float newest = -1;
  Vec3 v{0};
  for (const platform::Ref<CarScript>& c : cars) {
    const CarScript* car = c.getOrNull();
    if (!car || !car->object().activeInHierarchy()) continue;
    for (const CarScript::Hit& h : car->recentHits()) {
      // Negative times are skipped, and on equal times the first hit found stays. With showSeconds
      // 3, a hit at 10 is dropped once the time passes 13.
      if (h.at < 0 || h.at <= newest || now - h.at > showSeconds) continue;
      const platform::SceneObject* attacker = h.shooter.getOrNull();
      const Vec3 p = viewportPoint(attacker && attacker->activeInHierarchy() ? attacker->transform().position() : h.from);
      // Skipping before newest is updated lets an older hit from out of view still win.
      if (p.z > 0 && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) continue;  // in sight: no arrow needed
      newest = h.at;
      v = p;
    }
  }
  if (newest < 0) return hide();
  const float age = now - newest;

  platform::RectTransform& place = *arrow->rectTransform();
  const platform::RectTransform* screen = place.transform().parent()
                                              ? place.transform().parent()->object().getComponent<platform::RectTransform>()
                                              : nullptr;
  const Vec2 size = screen ? screen->size() : Vec2(static_cast<float>(platform::Screen::width()),
                                                    static_cast<float>(platform::Screen::height()));
  // From the middle toward the attacker, in canvas units. Behind the camera the projection comes
  // out mirrored, so it is turned back and pushed below the middle: the attacker is behind.
  Vec2 d((v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y);
  // For example, (200, 50) behind the camera becomes (-200, -50), and y is then lowered to -101.
  if (v.z <= 0) {
    d = -d;
    d.y = std::min(d.y, -std::fabs(d.x) * 0.5f - 1.0f);
  }
  if (glm::length(d) < 1e-4f) d = Vec2(0, -1);
  const float hw = std::max(size.x * 0.5f - margin, 1.0f), hh = std::max(size.y * 0.5f - margin, 1.0f);
  // The smaller ratio meets the nearer edge. With size 1920 by 1080 and margin 70 the half extents
  // are 890 and 470, so d = (1780, 470) gives 0.5 and the arrow lands at (890, 235).
  const float reach = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f,
                               std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
  place.anchoredPosition = d * reach;
  // Negating x makes the angle counter-clockwise from up: a direction straight right gives -90.
  pointing = std::atan2(-d.x, d.y) * platform::math::kRad2Deg;
  place.transform().setLocalEulerAngles(Vec3(0, 0, pointing));
  // With showSeconds 3 and fadeSeconds 1, an age of 2.5 leaves half the starting alpha.
  const float left = showSeconds - age;
  arrow->color.a = baseAlpha_ * (fadeSeconds > 0 ? platform::math::clamp01(left / fadeSeconds) : 1.0f);
  arrow->setEnabled(true);
  shown = true;
}

}  // namespace shift::game
