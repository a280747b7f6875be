#pragma once
// Working the user interface without a pointer: one control at a time has the focus, drawn as
// a bright frame around it; the arrow keys or the d-pad (or a flick of the left stick) move it to
// the nearest control in that direction on screen, again and again while held (KeyRepeat);
// Return or the pad's south button presses it (a toggle flips, a slider's left and right step
// its value); Esc or the east button presses the
// topmost control marked `cancel` (a Back, Close or No). Return / south and Esc / east are the
// menus' "submit" and "cancel" actions, so they follow the player's bindings. One per scene's UI,
// run at the input step right after the pointer routing.
//
// The controls that take the focus: active, interactable buttons, toggles and sliders whose
// centre is not covered by another raycast target, so a dialog takes the focus from the screen
// under it. Held controls (HoldButton: pedals, steer buttons) never do; the keys press those
// directly. In a scene whose EventSystem has focusOnlyWhilePaused (the levels) the focus rests
// while time runs, except on controls with focusWhilePlaying, so the arrows and the south
// button stay the car's and the robot's; paused (time scale 0) every control takes it.
//
// The focus shows from the first navigation key or pad press, stays shown across scenes and goes
// as soon as the mouse or a finger presses; a new screen puts it on its first control (in draw
// order, on the last-drawn canvas that has one). A control that lost the focus to a dialog or a
// page over it, or went with its screen, gets it back when it can be reached again: closing a
// dialog returns the focus to the control that opened it. cancelTaken() tells behaviours that handle Esc
// themselves that the user interface took this frame's press.
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"
#include "platform/ui/KeyRepeat.h"
#include "platform/ui/Rect.h"

namespace shift::platform {

class Canvas;
class Selectable;
class UiSystem;

class FocusNavigation {
 public:
  enum class Direction { Up, Down, Left, Right };

  // Reads this frame's keys and pad and moves, presses or hides the focus (the input step calls it).
  void navigate(UiSystem& ui);
  // Draws the frame around the focused control with the immediate-mode GUI (the GUI pass ends with it).
  void drawFocus() const;

  // The control with the focus, or nullptr (also while the focus is hidden).
  Selectable* focused() const;
  // Gives the focus to control and shows it (nullptr hides it).
  void focus(Selectable* control);
  // Moves the focus one step (what an arrow key does); false when nothing lies that way.
  bool move(UiSystem& ui, Direction direction);

  // True when the focus is shown (keys or pad were used since the last pointer press).
  static bool shown();
  // True in the frame the user interface pressed a cancel control for Esc or the east button.
  static bool cancelTaken();
  // Forgets the shown state (a new process).
  static void reset();

 private:
  struct Candidate {
    Selectable* control;
    Canvas* canvas;
    Rect rect;  // screen pixels, origin bottom-left
  };
  void collect(UiSystem& ui);
  const Candidate* find(const Selectable* control) const;
  const Candidate* firstOnTop() const;
  // Keeps control to give the focus back to once it can be reached again.
  void remember(Selectable* control);
  // The latest kept control that is a candidate again (forgetting it and those after it), or nullptr.
  const Candidate* reachedAgain();
  static bool press(Selectable& control);
  static void step(Selectable& control, int direction);
  // True when an arrow or the d-pad went down this frame, or one held repeats (KeyRepeat).
  bool pressedDirection(Direction& out);

  std::vector<Candidate> candidates_;
  Ref<Selectable> focus_;
  std::vector<Ref<Selectable>> behind_;  // controls that lost the focus to a dialog, latest last
  int heldWay_ = -1;        // the arrow / d-pad direction held since its press, or -1
  KeyRepeat repeat_;
  bool stickHeld_ = false;  // the left stick is past its flick threshold
  bool placed_ = false;     // the focus was put on the first control, not moved there by the player
};

}  // namespace shift::platform
