#pragma once
// The look of a wrecked car, shared by the player's cars (CarScript) and the enemy cars (carAi):
// its body (child `bodyChild`) turns opaque black as those classes always did, and now the rest
// of it chars too (every other renderer in the car's hierarchy, inactive parts included, keeps a
// quarter of its colour and stops glowing), and its smoke, a particle system the scene parks
// inactive on the car, is switched on. A car without smoke only darkens.
namespace shift::platform {
class SceneObject;
}

namespace shift::game::wreck_look {

// What a wreck keeps of each part's colour.
inline constexpr float kCharred = 0.25f;

// Chars everything of `car` except its body, and shows `smoke` (may be null).
void show(platform::SceneObject& car, int bodyChild, platform::SceneObject* smoke);

}  // namespace shift::game::wreck_look
