#pragma once
// A scene with an "EventSystem", one canvas and a probe whose methods the controls bind.
// The screen is 1280 x 720, so canvas units are pixels and the canvas centre is (640, 360).
#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TestEngine.h"

namespace shift::testing {

// Counts the calls that bindings make.
class UiProbe : public platform::Behaviour {
  SHIFT_CLASS(UiProbe, platform::Behaviour)

 public:
  int hits = 0;
  int lastInt = 0;
  float lastFloat = 0;
  int floats = 0;
  bool lastBool = false;
  int bools = 0;
  void Hit() { ++hits; }
  void HitWith(int i) {
    ++hits;
    lastInt = i;
  }
  void Value(float v) {
    ++floats;
    lastFloat = v;
  }
  void Flag(bool b) {
    ++bools;
    lastBool = b;
  }
};

class UiTest : public EngineTest {
 public:
  UiTest() { build(); }
  // Replaces the scene with a fresh one holding the event system, canvas and probe.
  void freshScene() {
    engine.scenes().setActiveScene(std::make_unique<platform::Scene>("Ui", 0));
    build();
  }
  platform::Canvas& addCanvas(const std::string& name, int sortingOrder) {
    auto& c = scene().createObject(name).addComponent<platform::Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
  }
  // An element centred at pos (canvas units from the parent's centre) of the given size.
  platform::SceneObject& element(const std::string& name, platform::SceneObject& parent, platform::Vec2 pos,
                                 platform::Vec2 size) {
    platform::SceneObject& o = scene().createObject(name, &parent);
    auto& rt = o.addComponent<platform::RectTransform>();
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
  }
  platform::Image& image(const std::string& name, platform::SceneObject& parent, platform::Vec2 pos,
                         platform::Vec2 size) {
    return element(name, parent, pos, size).addComponent<platform::Image>();
  }
  // An image with a Button whose click calls the probe's method.
  platform::Button& button(const std::string& name, platform::SceneObject& parent, platform::Vec2 pos,
                           platform::Vec2 size, platform::Arg arg = {}) {
    platform::Image& img = image(name, parent, pos, size);
    auto& b = img.object().addComponent<platform::Button>();
    b.onClick.push_back(bind(arg.index() == 0 ? "Hit" : "HitWith", arg));
    return b;
  }
  platform::MethodBinding bind(const std::string& method, platform::Arg arg = {}) {
    return platform::MethodBinding{probeObject, method, std::move(arg)};
  }
  // Finger 0 down and up at a screen point, a frame each.
  void tap(platform::Vec2 p) {
    platform::InputFeed::pointerDown(0, p.x, p.y);
    frames(1);
    platform::InputFeed::pointerUp(0, p.x, p.y);
    frames(1);
  }

  platform::SceneObject* eventSystem = nullptr;
  platform::Canvas* canvas = nullptr;
  platform::SceneObject* probeObject = nullptr;
  UiProbe* probe = nullptr;

 protected:
  void build() {
    eventSystem = &scene().createObject("EventSystem");
    eventSystem->addComponent<platform::EventSystem>();
    eventSystem->addComponent<platform::StandaloneInputModule>();
    canvas = &addCanvas("Canvas", 0);
    probeObject = &scene().createObject("Probe");
    probe = &probeObject->addComponent<UiProbe>();
  }
};

}  // namespace shift::testing
