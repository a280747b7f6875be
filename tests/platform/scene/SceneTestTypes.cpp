/*
 * Defines the journal shared by the scene tests, Recorder's timed coroutine and the names by which
 * reflection reaches its members.
 */
#include "SceneTestTypes.h"

#include "platform/reflect/Reflect.h"

namespace shift::testing {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

platform::Routine Recorder::Blink(int times) {
  for (int i = 0; i < times; ++i) {
    journal().push_back(label + ".blink" + std::to_string(i));
    // The wait also follows the last blink, so Blink(3) gets to blinkDone after 1.5 seconds, not
    // 1.
    co_await platform::WaitForSeconds{0.5f};
  }
  journal().push_back(label + ".blinkDone");
}

// PickItem and Blink are not registered, so tests call them directly.
SHIFT_REGISTER(Recorder) {
  r.field<&Recorder::label>("label");
  r.field<&Recorder::other>("other");
  r.field<&Recorder::peer>("peer");
  r.field<&Recorder::items>("items");
  r.field<&Recorder::updates>("updates", platform::Access::ReadOnly);
  r.method<&Recorder::Hit>("Hit");
  r.method<&Recorder::HitWith>("HitWith");
  r.method<&Recorder::Say>("Say");
  r.method<&Recorder::TouchOther>("TouchOther");
}

}  // namespace shift::testing
