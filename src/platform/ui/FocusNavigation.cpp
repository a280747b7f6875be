#include "platform/ui/FocusNavigation.h"

#include <cmath>
#include <limits>

#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/typeinfo/ClassInfo.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace shift::platform {
namespace {

constexpr float kStickFlick = 0.6f;     // past this the left stick steps the focus once
constexpr float kStickRest = 0.3f;      // and must come back inside this before the next step
constexpr float kFrameWidth = 4;        // pixels of the focus frame
constexpr float kFrameGap = 3;          // between the control's edge and the frame
constexpr float kCrossWeight = 2;       // sideways distance counts this much more than distance ahead
constexpr int kSliderSteps = 10;        // a slider's range in steps of the arrow keys
constexpr size_t kBehindKept = 8;       // covered controls kept to give the focus back to

struct Shared {
  bool shown = false;
  bool cancelTaken = false;
};

Shared& shared() {
  static Shared s;
  return s;
}

[[maybe_unused]] const bool kReset = Registry::addResetHook(&FocusNavigation::reset);

// A focus skin: the frame is four boxes in this colour.
const GuiSkin& frameSkin() {
  static GuiSkin skin;
  skin.boxBackground = Color{1.0f, 0.84f, 0.2f, 1.0f};
  return skin;
}

bool takesFocus(const Selectable& s) {
  // Held controls answer their keys directly; a focus on them could only press them for a frame.
  return dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s) || dynamic_cast<const Slider*>(&s);
}

bool isUnder(const SceneObject* o, const SceneObject& ancestor) {
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->object() == &ancestor) return true;
  return false;
}

struct Way {
  KeyCode key;
  GamepadButton button;
  FocusNavigation::Direction direction;
};
constexpr Way kWays[] = {{KeyCode::UpArrow, GamepadButton::DPadUp, FocusNavigation::Direction::Up},
                         {KeyCode::DownArrow, GamepadButton::DPadDown, FocusNavigation::Direction::Down},
                         {KeyCode::LeftArrow, GamepadButton::DPadLeft, FocusNavigation::Direction::Left},
                         {KeyCode::RightArrow, GamepadButton::DPadRight, FocusNavigation::Direction::Right}};

Vec2 unit(FocusNavigation::Direction d) {
  switch (d) {
    case FocusNavigation::Direction::Up: return {0, 1};
    case FocusNavigation::Direction::Down: return {0, -1};
    case FocusNavigation::Direction::Left: return {-1, 0};
    case FocusNavigation::Direction::Right: return {1, 0};
  }
  return {0, 0};
}

}  // namespace

bool FocusNavigation::pressedDirection(Direction& out) {
  // A new press wins over the one held before it.
  for (int i = 0; i < 4; ++i)
    if (Input::getKeyDown(kWays[i].key) || Input::gamepadButtonDown(kWays[i].button)) {
      heldWay_ = i;
      repeat_.press();
      out = kWays[i].direction;
      return true;
    }
  if (heldWay_ < 0) return false;
  const Way& w = kWays[heldWay_];
  if (!Input::getKey(w.key) && !Input::gamepadButton(w.button)) {
    heldWay_ = -1;
    return false;
  }
  if (!repeat_.advance(Time::unscaledDeltaTime())) return false;
  out = w.direction;
  return true;
}

bool FocusNavigation::shown() { return shared().shown; }
bool FocusNavigation::cancelTaken() { return shared().cancelTaken; }
void FocusNavigation::reset() { shared() = Shared{}; }

Selectable* FocusNavigation::focused() const { return shared().shown ? focus_.getOrNull() : nullptr; }

void FocusNavigation::focus(Selectable* control) {
  focus_ = control;
  placed_ = false;
  shared().shown = control != nullptr;
}

void FocusNavigation::collect(UiSystem& ui) {
  candidates_.clear();
  EventSystem* es = ui.eventSystem();
  const bool playing = Time::timeScale() > 0 && es && es->focusOnlyWhilePaused;
  const Selectable* last = nullptr;
  for (const UiElement& e : ui.drawList()) {
    SceneObject& o = e.graphic->object();
    auto* s = o.getComponent<Selectable>();
    if (!s || s == last || !takesFocus(*s) || !s->isActiveAndEnabled() || !s->isInteractable()) continue;
    if (playing && !s->focusWhilePlaying) continue;
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) continue;
    const Rect r = rt->screenRect();
    // Covered controls (a dialog over the screen) are out of reach, as they are for the pointer.
    Graphic* top = ui.raycast(r.center());
    if (!top || !isUnder(&top->object(), o)) continue;
    candidates_.push_back({s, e.canvas, r});
    last = s;
  }
}

const FocusNavigation::Candidate* FocusNavigation::find(const Selectable* control) const {
  if (!control) return nullptr;
  for (const Candidate& c : candidates_)
    if (c.control == control) return &c;
  return nullptr;
}

const FocusNavigation::Candidate* FocusNavigation::firstOnTop() const {
  if (candidates_.empty()) return nullptr;
  // The first control of the last-drawn canvas that has any: a paused level's panel before its HUD.
  const Canvas* top = candidates_.back().canvas;
  for (const Candidate& c : candidates_)
    if (c.canvas == top) return &c;
  return &candidates_.front();
}

void FocusNavigation::remember(Selectable* control) {
  if (!control) return;
  std::erase_if(behind_, [control](const Ref<Selectable>& r) { return !r || r.getOrNull() == control; });
  // A few levels of dialogs over pages are all a screen has; the oldest go first.
  if (behind_.size() >= kBehindKept) behind_.erase(behind_.begin());
  behind_.emplace_back(control);
}

const FocusNavigation::Candidate* FocusNavigation::reachedAgain() {
  // The latest first: closing a dialog over a page returns to the dialog's opener on the page.
  for (size_t i = behind_.size(); i-- > 0;) {
    if (const Candidate* c = find(behind_[i].getOrNull())) {
      behind_.erase(behind_.begin() + static_cast<std::ptrdiff_t>(i), behind_.end());
      return c;
    }
  }
  return nullptr;
}

bool FocusNavigation::move(UiSystem& ui, Direction direction) {
  collect(ui);
  const Candidate* from = find(focus_.getOrNull());
  if (!from) {
    const Candidate* first = firstOnTop();
    focus(first ? first->control : nullptr);
    return first != nullptr;
  }
  const Vec2 d = unit(direction);
  const Vec2 c = from->rect.center();
  const Candidate* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& k : candidates_) {
    if (&k == from) continue;
    const Vec2 v = k.rect.center() - c;
    const float ahead = v.x * d.x + v.y * d.y;
    if (ahead <= 1) continue;  // only what lies that way
    const float across = std::fabs(v.x * d.y - v.y * d.x);
    const float score = ahead + kCrossWeight * across;
    if (score < bestScore) {
      bestScore = score;
      best = &k;
    }
  }
  if (!best) return false;
  focus(best->control);
  return true;
}

bool FocusNavigation::press(Selectable& control) {
  if (auto* b = dynamic_cast<Button*>(&control)) {
    b->click();
    return true;
  }
  if (auto* t = dynamic_cast<Toggle*>(&control)) {
    t->setIsOn(!t->isOn);
    return true;
  }
  return false;
}

void FocusNavigation::step(Selectable& control, int direction) {
  auto* s = dynamic_cast<Slider*>(&control);
  if (!s) return;
  float delta = s->step > 0 ? s->step : (s->maxValue - s->minValue) / static_cast<float>(kSliderSteps);
  if (s->wholeNumbers) delta = std::max(1.0f, std::round(delta));
  s->setValue(s->value + delta * static_cast<float>(direction));
}

void FocusNavigation::navigate(UiSystem& ui) {
  Shared& sh = shared();
  sh.cancelTaken = false;
  // A controls page waiting for a new key or button takes the press; the focus stays put.
  if (Actions::suspended()) return;
  // A pointer press hands the screen back to the pointer.
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began) sh.shown = false;

  Direction direction{};
  bool moved = pressedDirection(direction);
  const float stickX = Input::gamepadAxis(GamepadAxis::LeftX), stickY = Input::gamepadAxis(GamepadAxis::LeftY);
  const float stick = std::max(std::fabs(stickX), std::fabs(stickY));
  if (!moved && !stickHeld_ && stick > kStickFlick) {
    moved = true;
    direction = std::fabs(stickX) > std::fabs(stickY) ? (stickX > 0 ? Direction::Right : Direction::Left)
                                                     : (stickY > 0 ? Direction::Up : Direction::Down);
  }
  if (stick > kStickFlick) stickHeld_ = true;
  else if (stick < kStickRest) stickHeld_ = false;
  // The menus' own actions, so a player who rebinds them presses with the new keys.
  const bool confirm = Actions::down("submit");
  const bool cancel = Actions::down("cancel");
  if (!moved && !confirm && !cancel && !sh.shown) return;

  // This frame's layout: what the pointer's handlers switched on or off is in place.
  ui.refresh();
  collect(ui);
  if (cancel) {
    // The topmost cancel control: the dialog's No before the screen's Back.
    for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it)
      if (it->control->cancel && press(*it->control)) {
        sh.cancelTaken = true;
        focus_ = nullptr;
        return;
      }
  }
  const Candidate* current = find(focus_.getOrNull());
  const Candidate* back = current ? nullptr : reachedAgain();
  if (back) {
    // A dialog or a page closed: the focus goes back to the control that opened it.
    current = back;
    focus_ = back->control;
    placed_ = false;
  } else if (!current || placed_) {
    // A control covered by a dialog or switched off with its screen is kept to come back to.
    if (!current) remember(focus_.getOrNull());
    // A new screen or a control that went away: the focus starts again on top, and follows the
    // top while the player has not moved it (the first frames of a screen may still be covered).
    current = firstOnTop();
    focus_ = current ? current->control : nullptr;
    placed_ = true;
  }
  if (!moved && !confirm) return;
  // The first key or press only shows where the focus is.
  if (!sh.shown) {
    sh.shown = true;
    return;
  }
  if (!current) return;
  if (confirm) {
    press(*current->control);
    return;
  }
  if (dynamic_cast<Slider*>(current->control) && (direction == Direction::Left || direction == Direction::Right)) {
    step(*current->control, direction == Direction::Right ? 1 : -1);
    return;
  }
  move(ui, direction);
}

void FocusNavigation::drawFocus() const {
  Selectable* s = focused();
  if (!s || !s->isActiveAndEnabled()) return;
  auto* rt = s->object().getComponent<RectTransform>();
  if (!rt) return;
  // Where the control stands now: what ran since the input step may have moved it.
  const Rect r = rt->screenRect();
  const float h = static_cast<float>(Screen::height());
  const float x0 = r.xMin() - kFrameGap - kFrameWidth, x1 = r.xMax() + kFrameGap;
  const float y0 = h - r.yMax() - kFrameGap - kFrameWidth, y1 = h - r.yMin() + kFrameGap;
  const float w = x1 - x0 + kFrameWidth, hh = y1 - y0 + kFrameWidth;
  const GuiSkin& before = Gui::skin();
  const Color color = Gui::color();
  const glm::mat3 matrix = Gui::matrix();
  Gui::setSkin(&frameSkin());
  Gui::setColor({1, 1, 1, 1});
  Gui::setMatrix(glm::mat3(1));
  Gui::box({x0, y0, w, kFrameWidth}, "");
  Gui::box({x0, y1, w, kFrameWidth}, "");
  Gui::box({x0, y0, kFrameWidth, hh}, "");
  Gui::box({x1, y0, kFrameWidth, hh}, "");
  Gui::setSkin(&before == &GuiSkin::defaultSkin() ? nullptr : &before);
  Gui::setColor(color);
  Gui::setMatrix(matrix);
}

}  // namespace shift::platform
