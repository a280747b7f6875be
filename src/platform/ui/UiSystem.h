#pragma once
// The user interface of one scene: keeps its canvases and event systems, lays the
// canvases out for the current screen, lists their graphics in draw order (the draw
// list the renderer reads) and routes this frame's touches to pointer handlers.
//
// Draw order: root canvases by sortingOrder (equal orders in scene order), inside a
// canvas depth first in hierarchy order, so later siblings draw (and are hit) on top.
// Inactive objects, disabled graphics and canvases, and graphics without a
// RectTransform are left out. A control (Selectable) shows its state on the graphics at and
// under it: held down, its pictures darken and the whole control sinks a little toward its
// centre (also while the key of the action it shows is held); under a resting mouse pointer,
// its pictures lighten. Sliders keep their look. Hit test: the topmost listed graphic with raycastTarget
// whose rectangle holds the point, skipping those under a CanvasGroup with
// blocksRaycasts off; it hides everything under it from the pointer.
//
// Routing runs at the input step of the frame (the PointerRouting module), right after the
// input state is updated, when the scene has an enabled EventSystem with an active
// StandaloneInputModule. It
// allocates nothing in steady state.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/FocusNavigation.h"

namespace shift::platform {

class Canvas;
class Component;
class EventSystem;
class Graphic;
class Scene;
class Selectable;
class SceneObject;

// One graphic of the draw list.
struct UiElement {
  Graphic* graphic = nullptr;
  // The root canvas it belongs to.
  Canvas* canvas = nullptr;
  // Screen pixels: bottom-left, top-left, top-right, bottom-right (turned with the element).
  std::array<Vec3, 4> corners{};
  // The graphic's colour with the canvas groups' opacity multiplied into alpha.
  Color color;
  // False when a CanvasGroup above turns raycasts off.
  bool blocksRaycasts = true;
  // How the control it belongs to looks (Normal for graphics outside any control).
  enum class Look : uint8_t { Normal, Hovered, Pressed };
  Look look = Look::Normal;
  // The nearest interactable control at or above the graphic, or nullptr.
  const Selectable* control = nullptr;
};

class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene);

  // The UI system of the engine's active scene, or nullptr.
  static UiSystem* current();

  // Canvases and event systems announce themselves while enabled.
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);
  void addEventSystem(EventSystem& eventSystem);
  void removeEventSystem(EventSystem& eventSystem);
  // The first enabled event system, or nullptr.
  EventSystem* eventSystem() const;

  // Lays out every enabled canvas and rebuilds the draw list.
  void refresh();
  // The draw list of the last refresh (back to front).
  const std::vector<UiElement>& drawList() const { return elements_; }
  // The topmost raycast target under a screen point (after a refresh), or nullptr.
  Graphic* raycast(Vec2 screen) const;
  // The control the resting mouse is over after the last refresh, or nullptr.
  const Selectable* hovered() const { return hovered_; }
  // Sends this frame's touches to the pointer handlers (the input step calls this).
  void routePointers();
  // Moves or presses the keyboard focus for this frame's keys and pad (the input step calls this
  // after routePointers); does nothing without an active event system.
  void navigate();
  // The keyboard and pad focus of this scene's interface.
  FocusNavigation& focus() { return focus_; }

  void lateFrame(float dt) override;
  void beginGui() override;
  void endGui() override;

 private:
  struct Pointer {
    int id = -1;
    Ref<Component> down, up, click, drag;
    Ref<SceneObject> pressed;
    Vec2 pressPosition{0};
    bool dragging = false;
  };
  // The control a walk is inside, and the centre its pressed look sinks toward.
  struct ControlScope {
    const Selectable* control = nullptr;
    Vec3 centre{0};
  };
  void walk(SceneObject& o, Canvas& root, float alpha, bool blocks, ControlScope scope);
  void applyLooks();
  Pointer* pointer(int id);
  void releaseAll();

  Scene& scene_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> order_;
  std::vector<EventSystem*> eventSystems_;
  std::vector<UiElement> elements_;
  const Selectable* hovered_ = nullptr;
  std::array<Pointer, 10> pointers_{};
  FocusNavigation focus_;
};

}  // namespace shift::platform
