#pragma once
// The demo behaviours as one set the host opts into: the executable and the test programs call
// registerClasses() before they load content, so the demo scenes (Example, KitDemo, UiDemo,
// AdsDemo, PhysicsDemo) find their classes while the engine and the game know nothing of them.

namespace shift::demo {

// Makes every demo behaviour known to the registry; calling it again changes nothing.
void registerClasses();

}  // namespace shift::demo
