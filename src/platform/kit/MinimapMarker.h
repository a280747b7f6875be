#pragma once
// MinimapMarker: an icon the minimap draws for its object (a vehicle to enter, the
// current objective...). The current objective's marker is, by the game's convention,
// an object named exactly "Item[Button](Clone)" (a copy of the template "Item[Button]");
// the missions find it by that name and destroy it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class MinimapMarker : public Component {
  SHIFT_CLASS(MinimapMarker, Component)

 public:
  // The name of the current objective's marker object.
  static constexpr std::string_view kObjectiveName = "Item[Button](Clone)";

  std::string icon = "marker";     // sprite drawn on the panel
  Color color{1, 0.85f, 0.1f, 1};
  float size = 0.08f;              // icon size as a fraction of the panel's width
  bool rotateWithObject = false;   // the icon turns with the object's heading
  bool clampToEdge = true;         // off-panel markers sit on the panel's edge instead of vanishing
  bool shown = true;               // Hide/Show flip it; a hidden marker is not drawn

  // Stops drawing this marker (the object itself is untouched).
  void Hide() { shown = false; }
  // Draws this marker again.
  void Show() { shown = true; }
  // Shown, enabled, and its object active and not destroyed.
  bool visible() const;

  // Destroys (at the end of the frame) the first active object named `name` in `scene`;
  // returns false, changing nothing, when there is none.
  static bool destroyNamed(Scene& scene, std::string_view name = kObjectiveName);

  void OnEnable() override;
  void OnDisable() override;
};

// The markers of one scene that are enabled on active objects, in enabling order.
class MinimapMarkers : public SceneSystem {
 public:
  const std::vector<MinimapMarker*>& all() const { return markers_; }
  void add(MinimapMarker& m);
  void remove(MinimapMarker& m);

 private:
  std::vector<MinimapMarker*> markers_;
};

}  // namespace shift::platform
