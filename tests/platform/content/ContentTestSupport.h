#pragma once
// What the content tests share: a probe class with a field of every kind, and a throw-away
// content directory the tests write scene, template and build-list files into.
#include <string>

#include "demo/ExampleBehaviours.h"
#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::testing {

class ContentProbe : public platform::Behaviour {
  SHIFT_CLASS(ContentProbe, platform::Behaviour)

 public:
  enum class Level { Easy, Hard };
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string label;
  platform::Vec2 offset{0};
  platform::Vec4 tint{0};
  platform::Quat turn{1, 0, 0, 0};
  platform::Color colour;
  platform::Ref<platform::SceneObject> target;
  platform::Ref<demo::ExampleCounter> counter;
  platform::Ref<platform::Behaviour> anyBehaviour;
  platform::TemplateRef prefab;
  Level level = Level::Easy;
  platform::MethodBinding onClick;
  platform::List<platform::Ref<platform::SceneObject>> targets;
  platform::List<float> weights;
  int hidden = 0;  // read-only to scene data

  // What Awake saw: the fields are set before any object of a loaded scene wakes.
  bool awoken = false;
  int countAtAwake = -1;
  void Awake() override {
    awoken = true;
    countAtAwake = count;
  }
  void Ping() { ++pings; }
  void SetLabel(std::string s) { label = std::move(s); }
  void Scale(float f) { ratio *= f; }
  int pings = 0;
};

// A fresh directory with scenes/ and templates/, removed with the object.
class TempContent {
 public:
  TempContent();
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;
  const std::string& dir() const { return dir_; }
  void scene(const std::string& name, const std::string& text) const;
  void templ(const std::string& name, const std::string& text) const;
  void buildList(const std::string& text) const;

 private:
  std::string dir_;
};

// The content shipped with the game.
inline std::string shippedContent() { return std::string(SHIFT_SOURCE_DIR) + "/content"; }

}  // namespace shift::testing
