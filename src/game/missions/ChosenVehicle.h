#pragma once
// ChosenVehicle: a mission's own vehicle for each character. A patient-transport level parks one
// vehicle per player number (`vehicles`) at the same spot, and the chosen character drives its
// own: before the first frame this keeps only the chosen player's ("SelectedPlayer") and
// deactivates the others. While that vehicle's driving form (`drivers`, the same index: what the
// car trigger shows when the player gets in) is active, the minimap follows the vehicle rather
// than the character left standing where it got in; the car trigger points the minimap back at
// the character when the player gets out.
//
// Without `drivers` it only keeps the chosen player's entry: that serves anything else a mission
// holds once per character (the pickup crews, each wired to its own ambulance's doors). Unset
// entries are skipped; a chosen player without an entry stops the call that needs it.
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Minimap;
}

namespace shift::game {

class ChosenVehicle : public platform::Behaviour {
  SHIFT_CLASS(ChosenVehicle, platform::Behaviour)

 public:
  platform::List<platform::Ref<platform::SceneObject>> vehicles;  // per player number
  platform::List<platform::Ref<platform::SceneObject>> drivers;   // per player number: the driving form
  platform::Ref<platform::Minimap> minimap;                       // the level's minimap

  // Keeps only the chosen player's vehicle.
  void Start() override;
  // Points the minimap at the vehicle while the player drives it.
  void LateUpdate() override;
};

}  // namespace shift::game
