#pragma once
// How the game's frame is put together: every scene system and every engine module, in the
// order a frame runs them. The executable, the engine tests and the benchmarks all compose their
// engine here, so this file is the frame.
//
//  1. scene load      a requested load is applied and the new scene's loaded hooks run
//  2. input           modules' beginFrame, in this order:
//                       InputModule       device reports become this frame's Input state
//                       PointerRouting    the active scene's UI sends the touches to pointer
//                                         handlers (buttons, sliders, joysticks)
//                       ServicesModule    advertising results asked for in earlier frames, the
//                                         sponsor card's countdown, finished opener programs
//  3. Start           behaviours that have not started
//  4. fixed steps     of 0.02 s of scaled time, at most 8 a frame; each: FixedUpdate of every
//                     behaviour, then the systems' fixedStep:
//                       PhysicsWorld      vehicles' input stages and controls, characters, the
//                                         simulation step, then trigger and collision contacts
//  5. Update          in scene order
//  6. delayed calls   those due (by due time, then order), then the routines that are due
//  7. animation       the systems' animate:
//                       AnimationSystem   animators and clip players (their events call methods)
//                       EffectsSystem     particles
//                     then LateUpdate, then the systems' lateFrame:
//                       UiSystem          canvas layout and the draw list
//                       AudioSystem       sources advance by real time
//  8. GUI             UiSystem's beginGui, OnGUI of every behaviour, UiSystem's endGui
//  9. end of frame    destruction of what was destroyed, the saved store's commit, the modules'
//                     endFrame
//
// Systems without a frame step of their own keep per-scene lists: MinimapMarkers (the markers the
// minimap shows) and RenderWorld (cameras, lights and renderers the drawing reads). Every hook
// runs the systems in the order sceneSystems makes them.
#include <memory>
#include <vector>

#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class Engine;
class Scene;

class FrameOrder {
 public:
  // Composes engine: every scene it runs from now on gets sceneSystems, and the modules are added
  // in the order above. An engine other than the last composed one starts with fresh input and
  // advertising state.
  static void compose(Engine& engine);
  // The systems of one running scene, in the order every hook runs them.
  static std::vector<std::unique_ptr<SceneSystem>> sceneSystems(Scene& scene);
};

}  // namespace shift::platform
