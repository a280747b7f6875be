/*
 * Turns raw reports from keys, mouse, fingers, gamepad and tilt sensor into input state that holds
 * steady for a frame. The feed functions queue key, mouse and pointer reports, while gamepad and
 * sensor values are written straight into the shared State. Input::beginFrame must run once a
 * frame: it clears old edges, drops lifted touches, applies the queue in arrival order, then
 * smooths the key axes and lets Actions work out its own edges. The left mouse button and finger 0
 * are one pointer, so both are read through the touch list. Named axes and buttons ask virtual
 * controls first, then the actions bound to the name.
 */
#include "platform/input/Input.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/input/Actions.h"
#include "platform/core/Log.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
namespace {

// A finger beyond the tenth gets no slot, and its later moves and lift are ignored because no slot
// matches its id.
constexpr int kMaxTouches = 10;
constexpr int kMouseButtons = 3;
constexpr float kAxisSensitivity = 3.0f;  // units per second toward the pressed direction
constexpr float kAxisGravity = 3.0f;      // units per second back to 0 when released
constexpr int kGamepadAxes = static_cast<int>(GamepadAxis::Count);
constexpr int kGamepadButtons = static_cast<int>(GamepadButton::Count);

enum class EventKind { PointerDown, PointerMove, PointerUp, PointerCancel, MouseMove, MouseButton, Key };

struct Event {
  EventKind kind;
  int id;  // finger, mouse button or key code
  Vec2 position;
  // Read for MouseButton and Key events; pointer events carry their direction in the kind.
  bool down;
};

// A named axis reads its positive action minus its negative one; a named button its positive action.
struct Mapping {
  std::string_view name;
  std::string_view negative;  // action id, or "" for none
  std::string_view positive;
};

constexpr KeyCode kNone = KeyCode::None;

// A row's position here is also its index into State::smoothed, so both are sized by
// kMappingCount.
const Mapping kMappings[] = {
    {"Horizontal", "walk-left", "walk-right"},
    {"Vertical", "walk-back", "walk-forward"},
    {"Jump", "", "jump"},
    {"Throttle", "throttle-astern", "throttle-ahead"},
    {"Fire1", "", "fire"},
    {"Submit", "", "submit"},
    {"Cancel", "", "cancel"},
};

PadInput button(GamepadButton b) { return padButton(b); }
PadInput stick(GamepadAxis a, bool positive) { return padAxis(a, positive); }

// The actions the named axes and buttons read, with the defaults the header lists.
[[maybe_unused]] const bool kDefined = [] {
  using K = KeyCode;
  using B = GamepadButton;
  using A = GamepadAxis;
  // South serves both "jump" and "submit" without a conflict because kOnFoot and kMenus share no
  // bit.
  const ActionDef defs[] = {
      {"walk-forward", "walk forward", kOnFoot, {K::W, K::UpArrow}, {stick(A::LeftY, true), button(B::DPadUp)}},
      {"walk-back", "walk back", kOnFoot, {K::S, K::DownArrow}, {stick(A::LeftY, false), button(B::DPadDown)}},
      {"walk-left", "walk left", kOnFoot, {K::A, K::LeftArrow}, {stick(A::LeftX, false), button(B::DPadLeft)}},
      {"walk-right", "walk right", kOnFoot, {K::D, K::RightArrow}, {stick(A::LeftX, true), button(B::DPadRight)}},
      {"jump", "jump", kOnFoot, {K::J, K::Space}, {button(B::South)}},
      {"fire", "fire", kDriving, {K::F, K::LeftControl}, {button(B::West)}},
      {"throttle-ahead", "throttle ahead", kSubmarine, {K::E}, {stick(A::RightTrigger, true)}},
      {"throttle-astern", "throttle astern", kSubmarine, {K::Q}, {stick(A::LeftTrigger, true)}},
      {"submit", "confirm", kMenus, {K::Return, K::KeypadEnter}, {button(B::South)}},
      {"cancel", "back", kMenus, {K::Escape}, {button(B::East)}},
  };
  // Runs during static initialization; the ids and labels are views of string literals, so they
  // stay valid for the whole program.
  for (const ActionDef& d : defs) Actions::define(d);
  return true;
}();

constexpr size_t kMappingCount = sizeof(kMappings) / sizeof(kMappings[0]);

struct State {
  // Reports waiting for the next frame; releases of presses that began in the same frame wait one more.
  std::vector<Event> queue, deferred, nextDeferred;
  // Held flags last from frame to frame, while down and up flags are cleared at the start of each
  // beginFrame.
  std::array<bool, kKeyCodeCount> keyHeld{}, keyDown{}, keyUp{};
  std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  // Only the first touchCount slots are meaningful; overUi runs parallel to this array and must be
  // moved together with it.
  std::array<Touch, kMaxTouches> touches{};
  std::array<bool, kMaxTouches> overUi{};
  int touchCount = 0;
  Vec2 mousePosition{0};
  // What the feed has seen so far, so mouse reports can become finger-0 reports.
  Vec2 feedMouse{0};
  // Follows reports as they arrive, not as they are applied, so a mouse move queued right after a
  // press already counts as a drag.
  bool feedLeftHeld = false;
  bool pointerPresent = true;
  bool mouseSeen = false;
  // Held by pointer so that the references handed out on registration stay valid when the vector
  // grows.
  std::vector<std::unique_ptr<VirtualAxis>> axes;
  std::vector<std::unique_ptr<VirtualButton>> buttons;
  bool padConnected = false;
  std::array<float, kGamepadAxes> padAxis{};
  // padHeld is written by the feed at any moment; padPrev is its copy from the last beginFrame,
  // and the difference between the two gives padDown and padUp.
  std::array<bool, kGamepadButtons> padHeld{}, padPrev{}, padDown{}, padUp{};
  PadResponse response;
  // One eased keyboard value per row of kMappings, between -1 and 1; the gamepad's share is never
  // eased.
  std::array<float, kMappingCount> smoothed{};
  bool hasSensor = false;
  Vec3 sensor{0, 0, -1};
  InputDevice lastDevice = InputDevice::KeyboardMouse;
  bool pressedThisFrame = false;  // a key, a mouse button or a finger went down in the reports applied
  // Whether each axis was past half way at the last frame, so that noteDevice reacts to the
  // crossing and not to a stick being held.
  std::array<bool, kGamepadAxes> axisPushed{};

  // Room set aside up front, so an ordinary frame's reports are queued without allocating.
  State() {
    queue.reserve(256);
    deferred.reserve(64);
    nextDeferred.reserve(64);
  }
};

// Built on the first call, so code that runs during static initialization can use it whatever the
// order of source files.
State& state() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = Registry::addResetHook(&Input::reset);

// Returns -1 when the finger is not listed. Slots are repacked in beginFrame, so a slot number is
// good for the current frame only.
int findSlot(const State& s, int fingerId) {
  for (int i = 0; i < s.touchCount; ++i)
    if (s.touches[static_cast<size_t>(i)].fingerId == fingerId) return i;
  return -1;
}

// Writes *index only on a match; on an unknown name the caller's value is left alone.
const Mapping* findMapping(std::string_view name, size_t* index = nullptr) {
  for (size_t i = 0; i < kMappingCount; ++i)
    if (kMappings[i].name == name) {
      if (index) *index = i;
      return &kMappings[i];
    }
  return nullptr;
}

// Magnitudes inside the dead zone read 0; the rest is stretched over 0..1 so the response starts
// at 0 just past the zone instead of jumping, then multiplied by the sensitivity and capped at 1.
float shaped(float magnitude, float deadZone, float sensitivity) {
  // With a dead zone of 0.2 and sensitivity 1, a magnitude of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5;
  // with sensitivity 2 it gives 1.
  if (magnitude <= deadZone || magnitude <= 0) return 0;
  return std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone) * sensitivity);
}

// A stick's component after the dead zone. The zone is a circle around the centre, so a stick
// resting slightly off centre reads 0 on both axes, and a push along one axis is not cut on the
// other (a square zone would snap diagonals to the axes).
float stickComponent(const State& s, GamepadAxis axis) {
  const bool left = axis == GamepadAxis::LeftX || axis == GamepadAxis::LeftY;
  const float x = s.padAxis[static_cast<size_t>(left ? GamepadAxis::LeftX : GamepadAxis::RightX)];
  const float y = s.padAxis[static_cast<size_t>(left ? GamepadAxis::LeftY : GamepadAxis::RightY)];
  const float m = std::sqrt(x * x + y * y);
  // A stick pushed into a corner can report (1, 1), whose length is about 1.41, so the length is
  // capped before shaping.
  const float out = shaped(std::min(m, 1.0f), s.response.stickDeadZone, s.response.stickSensitivity);
  // Also covers a centred stick, where m is 0 and the division below would be 0 / 0.
  if (out == 0) return 0;
  const float v = axis == GamepadAxis::LeftX || axis == GamepadAxis::RightX ? x : y;
  // Shares the shaped length out by direction. For x 0.3 and y 0.4, m is 0.5; a dead zone of 0.2
  // and sensitivity 1 make out 0.375, so x reads 0.6 * 0.375 = 0.225.
  return std::clamp(v / m * out, -1.0f, 1.0f);
}

// An empty id marks a mapping without that side, and the null result lets callers treat it as
// contributing nothing.
const Action* action(std::string_view id) { return id.empty() ? nullptr : Actions::find(id); }

// Asks for the keys as they stand instead of reading a->held, because smoothAxes runs before
// Actions::update has refreshed that flag. An on-screen control counts as a key.
bool actionKeys(const Action* a) { return a && (Actions::keyHeld(*a) || a->pressedBy > 0); }

// Gives -1, 0 or 1; holding both directions cancels out to 0.
float keysRaw(const State& /*s*/, const Mapping& m) {
  float v = 0;
  if (actionKeys(action(m.positive))) v += 1;
  if (actionKeys(action(m.negative))) v -= 1;
  return v;
}

float padValue(const State& s, const Mapping& m) {
  if (!s.padConnected) return 0;
  float v = 0;
  if (const Action* a = action(m.positive)) v += Actions::padValue(*a);
  if (const Action* a = action(m.negative)) v -= Actions::padValue(*a);
  return std::clamp(v, -1.0f, 1.0f);
}

// The keyboard or the gamepad, whichever is pushed further.
float deviceAxis(const State& s, size_t index, bool smooth) {
  const Mapping& m = kMappings[index];
  float keys = smooth ? s.smoothed[index] : keysRaw(s, m);
  float pad = padValue(s, m);
  // Strength is compared without sign, but the chosen value keeps its own: keys at 0.4 and pad at
  // -0.7 give -0.7. The keys win a tie.
  return std::fabs(keys) >= std::fabs(pad) ? keys : pad;
}

// A virtual axis away from 0 overrides the devices, even while actions are suspended. At 0 it lets
// the keyboard and gamepad through, and a name known to neither reads 0.
float namedAxis(std::string_view name, bool smooth) {
  const State& s = state();
  float virtualValue = 0;
  if (const VirtualAxis* a = Input::findVirtualAxis(name)) {
    virtualValue = a->value();
    if (virtualValue != 0) return virtualValue;
  }
  size_t index = 0;
  if (!Actions::suspended() && findMapping(name, &index)) return deviceAxis(s, index, smooth);
  return virtualValue;
}

// A misspelt name in a query throws, while the same name given to InputFeed::key is logged and
// refused.
KeyCode keyOrThrow(std::string_view name) {
  KeyCode k = keyCodeFromName(name);
  if (k == kNone) throw UnknownName(fmt::format("no key is named \"{}\"", name));
  return k;
}

// Guards the indexing of the key arrays: KeyCode::None and codes at or past kKeyCodeCount are
// rejected.
bool validKey(KeyCode k) {
  int c = static_cast<int>(k);
  return c > 0 && c < kKeyCodeCount;
}

// Applies one report to the frame's state. Releases that would hide a press made in the same frame
// go to nextDeferred and come back through here at the next beginFrame.
void applyEvent(State& s, const Event& e) {
  switch (e.kind) {
    case EventKind::Key: {
      auto k = static_cast<size_t>(e.id);
      if (e.down) s.pressedThisFrame = true;
      if (e.down) {
        // A repeated press of a key already held makes no second down edge.
        if (!s.keyHeld[k]) s.keyHeld[k] = s.keyDown[k] = true;
      } else if (s.keyHeld[k]) {
        // A tap that starts and ends between two frames reads down and held in the first frame and
        // up in the second; without the delay it would never read as held.
        if (s.keyDown[k]) { s.nextDeferred.push_back(e); break; }
        s.keyHeld[k] = false;
        s.keyUp[k] = true;
      }
      break;
    }
    case EventKind::MouseButton: {
      auto b = static_cast<size_t>(e.id);
      if (e.down) s.pressedThisFrame = true;
      if (e.down) {
        if (!s.mouseHeld[b]) s.mouseHeld[b] = s.mouseDown[b] = true;
      } else if (s.mouseHeld[b]) {
        if (s.mouseDown[b]) { s.nextDeferred.push_back(e); break; }
        s.mouseHeld[b] = false;
        s.mouseUp[b] = true;
      }
      break;
    }
    case EventKind::MouseMove:
      s.mousePosition = e.position;
      s.mouseSeen = true;
      break;
    case EventKind::PointerDown: {
      s.pressedThisFrame = true;
      // Finger 0 drives the mouse position too, so code reading the mouse also works on a touch
      // screen.
      if (e.id == 0) s.mousePosition = e.position;
      int slot = findSlot(s, e.id);
      if (slot >= 0) {
        // A finger that is already down: only its position is news.
        Touch& t = s.touches[static_cast<size_t>(slot)];
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
        break;
      }
      if (s.touchCount == kMaxTouches) break;
      auto i = static_cast<size_t>(s.touchCount++);
      s.touches[i] = Touch{e.id, e.position, Vec2{0}, e.position, TouchPhase::Began};
      // The slot may still carry the flag of an earlier finger.
      s.overUi[i] = false;
      break;
    }
    case EventKind::PointerMove: {
      if (e.id == 0) s.mousePosition = e.position;
      int slot = findSlot(s, e.id);
      if (slot < 0) break;
      Touch& t = s.touches[static_cast<size_t>(slot)];
      // Once lifted, a touch keeps its final position until beginFrame drops it.
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
      t.deltaPosition += e.position - t.position;
      t.position = e.position;
      // A touch that began in this frame stays Began even if it moves; the travel still shows in
      // deltaPosition.
      if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
      break;
    }
    case EventKind::PointerUp:
    case EventKind::PointerCancel: {
      bool cancel = e.kind == EventKind::PointerCancel;
      int slot = findSlot(s, e.id);
      if (slot < 0) break;
      Touch& t = s.touches[static_cast<size_t>(slot)];
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
      // A cancel has no position of its own, so the touch stays where it was last seen.
      if (!cancel) {
        if (e.id == 0) s.mousePosition = e.position;
        // When the lift is put off below, its position is already taken here, so applying it again
        // next frame does not count the same travel twice.
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
      }
      // A finger that went down in this frame lifts in the next, so both phases are seen.
      if (t.phase == TouchPhase::Began) {
        s.nextDeferred.push_back(e);
        break;
      }
      t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      break;
    }
  }
}

// Moves each eased value toward its keys' target. At 3 units per second and a dt of 1/60 a step is
// 0.05, so a held key takes about 20 frames to reach 1.
void smoothAxes(State& s, float dt) {
  for (size_t i = 0; i < kMappingCount; ++i) {
    float target = keysRaw(s, kMappings[i]);
    float& v = s.smoothed[i];
    // Reversing direction starts from 0 at once: at 0.8 with the opposite key now held, the value
    // drops to 0 and then steps to -0.05 in the same frame.
    if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;
    float rate = target == 0 ? kAxisGravity : kAxisSensitivity;
    // The min and max stop the step at the target, so a long dt cannot overshoot it.
    if (v < target) v = std::min(target, v + rate * dt);
    else if (v > target) v = std::max(target, v - rate * dt);
  }
}

// The device used last: a press on the keyboard, mouse or screen, or a gamepad button going
// down or a stick or trigger crossing half way. The keyboard wins a frame that has both.
void noteDevice(State& s) {
  bool pad = std::find(s.padDown.begin(), s.padDown.end(), true) != s.padDown.end();
  for (size_t i = 0; i < s.padAxis.size(); ++i) {
    // Uses the raw axis, so the player's dead zone and sensitivity do not affect which device
    // counts as last used.
    const bool pushed = s.padConnected && std::fabs(s.padAxis[i]) > 0.5f;
    pad = pad || (pushed && !s.axisPushed[i]);
    s.axisPushed[i] = pushed;
  }
  if (s.pressedThisFrame)
    s.lastDevice = InputDevice::KeyboardMouse;
  else if (pad)
    s.lastDevice = InputDevice::Gamepad;
  // Cleared after use, ready for the reports of the next frame; a frame without presses leaves
  // lastDevice as it was.
  s.pressedThisFrame = false;
}

// Searches from the back, so the latest registration of a name wins and an older one of the same
// name takes over again when it is removed.
template <typename T>
T* newest(const std::vector<std::unique_ptr<T>>& list, std::string_view name) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->name() == name) return it->get();
  return nullptr;
}

// The list owns its items, so erasing destroys the object and references to it end here. A pointer
// that is not in the list changes nothing.
template <typename T>
void removeOne(std::vector<std::unique_ptr<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

PadResponse PadResponse::clamped() const {
  // NaN and infinity become the default first, since clamping cannot be relied on to bound a NaN.
  auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
  const PadResponse d;
  PadResponse r;
  r.stickDeadZone = std::clamp(finite(stickDeadZone, d.stickDeadZone), 0.0f, kMaxDeadZone);
  r.triggerDeadZone = std::clamp(finite(triggerDeadZone, d.triggerDeadZone), 0.0f, kMaxDeadZone);
  r.stickSensitivity = std::clamp(finite(stickSensitivity, d.stickSensitivity), kMinSensitivity, kMaxSensitivity);
  r.triggerSensitivity =
      std::clamp(finite(triggerSensitivity, d.triggerSensitivity), kMinSensitivity, kMaxSensitivity);
  return r;
}

// Sets an edge only on a change of state. A press and release in the same frame leave both edges
// set with held_ false, unlike keys, whose release is put off.
void VirtualButton::pressed() {
  if (!held_) down_ = true;
  held_ = true;
}

void VirtualButton::released() {
  if (held_) up_ = true;
  held_ = false;
}

// --- touches and mouse ---

int Input::touchCount() { return state().touchCount; }

// Throws when i is outside the current list. The index of a finger can change as others lift, so
// follow one across frames by its fingerId.
const Touch& Input::getTouch(int i) {
  const State& s = state();
  if (i < 0 || i >= s.touchCount)
    throw IndexOutOfRange(fmt::format("touch {} is outside the {} touches of this frame", i, s.touchCount));
  return s.touches[static_cast<size_t>(i)];
}

// The span looks straight into the shared state, so the next beginFrame changes what it shows;
// findTouch's pointer behaves the same.
std::span<const Touch> Input::touches() {
  const State& s = state();
  return {s.touches.data(), static_cast<size_t>(s.touchCount)};
}

const Touch* Input::findTouch(int fingerId) {
  const State& s = state();
  int slot = findSlot(s, fingerId);
  return slot < 0 ? nullptr : &s.touches[static_cast<size_t>(slot)];
}

Vec3 Input::mousePosition() { return Vec3(state().mousePosition, 0); }

// Button 0 is held while finger 0 is down, whether that finger is a real one or the left mouse
// button; the others have their own flags.
bool Input::getMouseButton(int button) {
  if (button == 0) {
    const Touch* t = findTouch(0);
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
  }
  return button > 0 && button < kMouseButtons && state().mouseHeld[static_cast<size_t>(button)];
}

bool Input::getMouseButtonDown(int button) {
  if (button == 0) {
    const Touch* t = findTouch(0);
    return t && t->phase == TouchPhase::Began;
  }
  return button > 0 && button < kMouseButtons && state().mouseDown[static_cast<size_t>(button)];
}

// Works for button 0 because an ended touch stays listed for one frame. A cancelled touch counts
// as a release too.
bool Input::getMouseButtonUp(int button) {
  if (button == 0) {
    const Touch* t = findTouch(0);
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
  }
  return button > 0 && button < kMouseButtons && state().mouseUp[static_cast<size_t>(button)];
}

bool Input::pointerPresent() { return state().pointerPresent; }

bool Input::mouseHovers() { return state().mouseSeen; }

// --- keys ---

bool Input::getKey(KeyCode key) { return validKey(key) && state().keyHeld[static_cast<size_t>(key)]; }
bool Input::getKeyDown(KeyCode key) { return validKey(key) && state().keyDown[static_cast<size_t>(key)]; }
bool Input::getKeyUp(KeyCode key) { return validKey(key) && state().keyUp[static_cast<size_t>(key)]; }
bool Input::getKey(std::string_view name) { return getKey(keyOrThrow(name)); }
bool Input::getKeyDown(std::string_view name) { return getKeyDown(keyOrThrow(name)); }
bool Input::getKeyUp(std::string_view name) { return getKeyUp(keyOrThrow(name)); }

// Looks at keys alone; mouse buttons and fingers do not count.
bool Input::anyKey() {
  const State& s = state();
  return std::find(s.keyHeld.begin(), s.keyHeld.end(), true) != s.keyHeld.end();
}

bool Input::anyKeyDown() {
  const State& s = state();
  return std::find(s.keyDown.begin(), s.keyDown.end(), true) != s.keyDown.end();
}

// --- named axes and buttons ---

float Input::getAxis(std::string_view name) { return namedAxis(name, true); }
// Skips the easing of keys, so they read -1, 0 or 1 at once; the gamepad value is the same as in
// getAxis.
float Input::getAxisRaw(std::string_view name) { return namedAxis(name, false); }

bool Input::getButton(std::string_view name) {
  if (const VirtualButton* b = findVirtualButton(name); b && b->held()) return true;
  const Mapping* m = findMapping(name);
  const Action* a = m ? action(m->positive) : nullptr;
  // The devices are read directly here, so suspension has to be checked as well; the pad counts as
  // held past half way.
  return a && !Actions::suspended() && (actionKeys(a) || Actions::padValue(*a) > 0.5f);
}

bool Input::getButtonDown(std::string_view name) {
  if (const VirtualButton* b = findVirtualButton(name); b && b->down()) return true;
  const Mapping* m = findMapping(name);
  const Action* a = m ? action(m->positive) : nullptr;
  // The edge was worked out by Actions::update in beginFrame, so it stays the same for the whole
  // frame.
  return a && a->down;
}

bool Input::getButtonUp(std::string_view name) {
  if (const VirtualButton* b = findVirtualButton(name); b && b->up()) return true;
  const Mapping* m = findMapping(name);
  const Action* a = m ? action(m->positive) : nullptr;
  return a && a->up;
}

// The reference stays valid until the axis is unregistered or Input::reset empties the list.
VirtualAxis& Input::registerVirtualAxis(std::string name) {
  auto& list = state().axes;
  list.push_back(std::make_unique<VirtualAxis>(std::move(name)));
  return *list.back();
}

void Input::unregisterVirtualAxis(const VirtualAxis* axis) { removeOne(state().axes, axis); }
VirtualAxis* Input::findVirtualAxis(std::string_view name) { return newest(state().axes, name); }

VirtualButton& Input::registerVirtualButton(std::string name) {
  auto& list = state().buttons;
  list.push_back(std::make_unique<VirtualButton>(std::move(name)));
  return *list.back();
}

void Input::unregisterVirtualButton(const VirtualButton* button) { removeOne(state().buttons, button); }
VirtualButton* Input::findVirtualButton(std::string_view name) { return newest(state().buttons, name); }

// --- gamepad ---

bool Input::gamepadConnected() { return state().padConnected; }

float Input::gamepadAxis(GamepadAxis axis) {
  const State& s = state();
  auto i = static_cast<size_t>(axis);
  if (!s.padConnected || i >= s.padAxis.size()) return 0;
  // Triggers are shaped alone with their own dead zone, and a negative reading counts as released;
  // the sticks need both components together.
  if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger)
    return shaped(std::max(0.0f, s.padAxis[i]), s.response.triggerDeadZone, s.response.triggerSensitivity);
  return stickComponent(s, axis);
}

float Input::gamepadAxisRaw(GamepadAxis axis) {
  const State& s = state();
  auto i = static_cast<size_t>(axis);
  return s.padConnected && i < s.padAxis.size() ? s.padAxis[i] : 0;
}

bool Input::gamepadButton(GamepadButton button) {
  const State& s = state();
  auto i = static_cast<size_t>(button);
  return s.padConnected && i < s.padHeld.size() && s.padHeld[i];
}

InputDevice Input::lastDevice() { return state().lastDevice; }

bool Input::gamepadButtonDown(GamepadButton button) {
  const State& s = state();
  auto i = static_cast<size_t>(button);
  return s.padConnected && i < s.padDown.size() && s.padDown[i];
}

// Does not ask for a connection: unplugging clears padHeld, and the next beginFrame turns buttons
// that were held into up edges, which should still be seen.
bool Input::gamepadButtonUp(GamepadButton button) {
  const State& s = state();
  auto i = static_cast<size_t>(button);
  return i < s.padUp.size() && s.padUp[i];
}

float Input::gamepadDeadZone() { return state().response.stickDeadZone; }
// Changes the sticks' zone only; the triggers keep theirs.
void Input::setGamepadDeadZone(float deadZone) { state().response.stickDeadZone = std::clamp(deadZone, 0.0f, PadResponse::kMaxDeadZone); }

PadResponse Input::padResponse() { return state().response; }

void Input::setPadResponse(const PadResponse& response) { state().response = response.clamped(); }

// --- tilt ---

Vec3 Input::acceleration() {
  const State& s = state();
  if (s.hasSensor) return s.sensor;
  // Without a sensor, the walking keys or stick stand in for tilt. Both names are rows of
  // kMappings, so both lookups succeed; virtual axes take no part.
  size_t h = 0, v = 0;
  findMapping("Horizontal", &h);
  findMapping("Vertical", &v);
  return {deviceAxis(s, h, true), deviceAxis(s, v, true), -1};
}

// --- user interface ---

void Input::setTouchOverUi(int fingerId, bool overUi) {
  // The mark lasts as long as the touch is listed, since beginFrame carries it along when slots
  // move. An unknown finger is ignored.
  State& s = state();
  int slot = findSlot(s, fingerId);
  if (slot >= 0) s.overUi[static_cast<size_t>(slot)] = overUi;
}

bool Input::isTouchOverUi(int fingerId) {
  const State& s = state();
  int slot = findSlot(s, fingerId);
  return slot >= 0 && s.overUi[static_cast<size_t>(slot)];
}

// --- frame ---

void Input::beginFrame(float dt) {
  State& s = state();
  // Last frame's edges must go before any report is applied, or the new ones would be wiped with
  // them.
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  for (auto& b : s.buttons) b->beginFrame();
  // Compares the buttons at this frame's start with those at the last one; setting padPrev
  // afterwards keeps an edge to a single frame.
  for (size_t i = 0; i < s.padHeld.size(); ++i) {
    s.padDown[i] = s.padHeld[i] && !s.padPrev[i];
    s.padUp[i] = !s.padHeld[i] && s.padPrev[i];
    s.padPrev[i] = s.padHeld[i];
  }

  // Lifted fingers go; the rest rest until a report moves them.
  int kept = 0;
  // Packs the remaining touches toward the front in their old order. kept never passes i, so no
  // slot is overwritten before it is read: if slot 0 has ended, slot 1 moves into it.
  for (int i = 0; i < s.touchCount; ++i) {
    auto from = static_cast<size_t>(i);
    Touch t = s.touches[from];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2{0};
    auto to = static_cast<size_t>(kept++);
    s.overUi[to] = s.overUi[from];
    s.touches[to] = t;
  }
  s.touchCount = kept;

  // applyEvent adds to this list while the other two are being walked, which is why it is a
  // separate vector.
  s.nextDeferred.clear();
  // Releases held over from the last frame come before new reports, so an old release cannot undo
  // a newer press of the same key.
  for (const Event& e : s.deferred) applyEvent(s, e);
  for (const Event& e : s.queue) applyEvent(s, e);
  s.queue.clear();
  std::swap(s.deferred, s.nextDeferred);

  // Needs the held keys as the reports above left them.
  smoothAxes(s, dt);
  Actions::update();
  noteDevice(s);
}

// Puts the input state back to its starting values and forgets reports not yet applied. The
// actions' own state is not touched here; Actions::reset handles that.
void Input::reset() {
  State& s = state();
  s.queue.clear();
  s.deferred.clear();
  s.nextDeferred.clear();
  s.keyHeld.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.mouseHeld.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.touchCount = 0;
  s.overUi.fill(false);
  s.mousePosition = s.feedMouse = Vec2{0};
  s.feedLeftHeld = false;
  s.pointerPresent = true;
  s.mouseSeen = false;
  // Destroys the registered virtual axes, and the next line the buttons, so references from
  // registration must not be used after a reset.
  s.axes.clear();
  s.buttons.clear();
  s.padConnected = false;
  s.padAxis.fill(0);
  s.padHeld.fill(false);
  s.padPrev.fill(false);
  s.padDown.fill(false);
  s.padUp.fill(false);
  s.response = PadResponse{};
  s.smoothed.fill(0);
  s.hasSensor = false;
  s.sensor = Vec3{0, 0, -1};
  s.lastDevice = InputDevice::KeyboardMouse;
  s.pressedThisFrame = false;
  s.axisPushed.fill(false);
}

// --- feed ---

void InputFeed::pointerDown(int fingerId, float x, float y) {
  if (fingerId < 0) return;
  State& s = state();
  // Finger 0 doubles as the left mouse button, so the feed's mouse position and held flag follow
  // it.
  if (fingerId == 0) {
    s.feedMouse = {x, y};
    s.feedLeftHeld = true;
  }
  s.queue.push_back({EventKind::PointerDown, fingerId, {x, y}, true});
}

void InputFeed::pointerMove(int fingerId, float x, float y) {
  if (fingerId < 0) return;
  State& s = state();
  if (fingerId == 0) s.feedMouse = {x, y};
  s.queue.push_back({EventKind::PointerMove, fingerId, {x, y}, false});
}

void InputFeed::pointerUp(int fingerId, float x, float y) {
  if (fingerId < 0) return;
  State& s = state();
  if (fingerId == 0) {
    s.feedMouse = {x, y};
    s.feedLeftHeld = false;
  }
  s.queue.push_back({EventKind::PointerUp, fingerId, {x, y}, false});
}

void InputFeed::pointerCancel(int fingerId) {
  if (fingerId < 0) return;
  State& s = state();
  if (fingerId == 0) s.feedLeftHeld = false;
  // The position is only a filler, since applyEvent ignores it for a cancel.
  s.queue.push_back({EventKind::PointerCancel, fingerId, s.feedMouse, false});
}

void InputFeed::mouseMove(float x, float y) {
  State& s = state();
  s.feedMouse = {x, y};
  s.queue.push_back({EventKind::MouseMove, 0, {x, y}, false});
  // With the left button held, a mouse move is also a drag of finger 0.
  if (s.feedLeftHeld) s.queue.push_back({EventKind::PointerMove, 0, {x, y}, false});
}

void InputFeed::mouseButton(int button, bool down) {
  State& s = state();
  if (button == 0) {
    // A button report has no position, so the last one fed is used.
    if (down) pointerDown(0, s.feedMouse.x, s.feedMouse.y);
    else pointerUp(0, s.feedMouse.x, s.feedMouse.y);
    return;
  }
  if (button < 0 || button >= kMouseButtons) return;
  s.queue.push_back({EventKind::MouseButton, button, s.feedMouse, down});
}

void InputFeed::key(KeyCode key, bool down) {
  // Dropped here because applyEvent indexes the key arrays without checking.
  if (!validKey(key)) return;
  state().queue.push_back({EventKind::Key, static_cast<int>(key), Vec2{0}, down});
}

bool InputFeed::key(std::string_view name, bool down) {
  KeyCode k = keyCodeFromName(name);
  if (k == kNone) {
    Log::info("Input: no key is named \"{}\"", name);
    return false;
  }
  key(k, down);
  return true;
}

void InputFeed::setGamepadConnected(bool connected) {
  State& s = state();
  s.padConnected = connected;
  // Nothing stays held after unplugging; padPrev is left alone so that beginFrame still reports
  // the releases.
  if (!connected) {
    s.padAxis.fill(0);
    s.padHeld.fill(false);
  }
}

void InputFeed::setGamepadAxis(GamepadAxis axis, float value) {
  auto i = static_cast<size_t>(axis);
  // Takes effect at once rather than through the queue. A negative axis number turns into a huge
  // index and fails the bounds check.
  if (i < state().padAxis.size()) state().padAxis[i] = std::clamp(value, -1.0f, 1.0f);
}

void InputFeed::setGamepadButton(GamepadButton button, bool down) {
  auto i = static_cast<size_t>(button);
  if (i < state().padHeld.size()) state().padHeld[i] = down;
}

void InputFeed::setAcceleration(const Vec3& g) {
  State& s = state();
  // From the first sensor report until a reset, acceleration() returns the sensor's value and the
  // walking controls no longer stand in.
  s.hasSensor = true;
  s.sensor = g;
}

void InputFeed::setPointerPresent(bool present) { state().pointerPresent = present; }

}  // namespace shift::platform
