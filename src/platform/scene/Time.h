#pragma once
// The frame's clocks, read by behaviours through Time::...
//
// deltaTime = real frame time (capped at 1/3 s) x timeScale; time is the sum of the
// scaled steps. Inside FixedUpdate deltaTime reads the fixed step (0.02 s). While a full-screen
// interruption is up (interrupted) the scaled steps are 0 and every sound is held, whatever the
// time scale says, as a phone app stands paused behind a full-screen video.
namespace shift::platform {

struct TimeState {
  double time = 0;                 // scaled game time
  double unscaledTime = 0;         // real time, summed from frame times
  double fixedTime = 0;            // scaled time at the current fixed step
  float deltaTime = 0;             // scaled frame time
  float unscaledDeltaTime = 0;     // real frame time (capped)
  float fixedDeltaTime = 0.02f;    // the physics step
  float timeScale = 1;             // 0 stops game time, fixed steps, delayed calls and waits
  double fixedAccumulator = 0;     // scaled time not yet covered by fixed steps
  long frameCount = 0;             // frames begun
  bool inFixedStep = false;        // true while FixedUpdate and the physics step run
  int maxFixedStepsPerFrame = 8;   // the rest of a long frame is dropped
  bool interrupted = false;        // a full-screen card is up: game time and sound stand still
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeScale();
  // Sets the time scale; negative values are treated as 0.
  static void setTimeScale(float scale);
  static long frameCount();
};

}  // namespace shift::platform
