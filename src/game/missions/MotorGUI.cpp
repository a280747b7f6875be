/*
 * Draws the dial, needle, gear and road speed from values read off the motorcycle controller on
 * the same object. Each draw reads the controller first, then paints inside a group anchored to
 * the bottom-right corner, so the other rectangles are relative to that group. Colour and matrix
 * are shared drawing state, which makes the order of the calls matter.
 */
#include "game/missions/MotorGUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "platform/input/Screen.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Gui.h"

namespace shift::game {

using platform::Access;
using platform::Color;
using platform::Gui;
using platform::Rect;

namespace {
constexpr float kStandstillKmh = 1;  // at or below this the gear reads "N"
}  // namespace

SHIFT_REGISTER(MotorGUI) {
  r.field<&MotorGUI::arrow>("arrow");
  r.field<&MotorGUI::tachoMeter>("tachoMeter");
  r.field<&MotorGUI::GUISkin>("GUISkin");
  r.field<&MotorGUI::gearst>("gearst", Access::ReadOnly);
  r.field<&MotorGUI::thisAngle>("thisAngle", Access::ReadOnly);
}

// 1000 rpm gives 50 - 175 = -125 degrees; the lower limit of -180 would take an engine speed below
// -100 rpm.
float MotorGUI::needleAngle(float rpm) { return std::clamp(rpm / 20 - 175, -180.0f, 90.0f); }

void MotorGUI::OnGUI() {
  Gui::setSkin(GUISkin.getOrNull());
  const auto* bike = &object().require<platform::MotorcycleController>();
  gearst = bike->gear();
  const float speed = bike->speedKmh();
  thisAngle = needleAngle(bike->rpm());

  Gui::beginGroup(Rect{static_cast<float>(platform::Screen::width() - 260),
                       static_cast<float>(platform::Screen::height() - 260), 800, 600});
  Gui::labelImage(Rect{16, 16, 250, 250}, tachoMeter);
  // The rotation is meant for the needle alone, so the matrix is saved here and put back before
  // the texts are drawn. The pivot 141 is the dial's centre: 16 + 250 / 2.
  const glm::mat3 kept = Gui::matrix();
  Gui::rotateAroundPivot(thisAngle, {141, 141});
  Gui::drawTexture(Rect{16, 16, 250, 250}, arrow);
  Gui::setMatrix(kept);

  const Rect gearRect{175, 175, 250, 250};
  if (gearst >= 1 && speed > kStandstillKmh) {
    Gui::setColor(Color{0, 1, 0, 1});
    speedText_.clear();
    fmt::format_to(std::back_inserter(speedText_), "{}", gearst);
    Gui::label(gearRect, speedText_);
  } else if (speed > kStandstillKmh) {
    Gui::setColor(Color{1, 0, 0, 1});
    Gui::label(gearRect, "R");
  } else {
    Gui::label(gearRect, "N");
  }

  Gui::setColor(Color{1, 1, 0, 1});
  speedText_.clear();
  // The cast drops the fraction, so 59.9 km/h reads 59.
  fmt::format_to(std::back_inserter(speedText_), "{} KM/H", static_cast<int>(speed));
  Gui::label(Rect{110, 120, 100, 30}, speedText_);
  Gui::endGroup();
}

}  // namespace shift::game
