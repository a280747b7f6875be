#include "platform/ui/PointerRouting.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace shift::platform {

PointerRouting& PointerRouting::instance() {
  static PointerRouting module;
  return module;
}

void PointerRouting::attach(Engine& engine) {
  // Removing first keeps a second attach from adding a second copy.
  engine.removeModule(instance());
  engine.addModule(instance());
}

void PointerRouting::beginFrame() {
  if (UiSystem* ui = UiSystem::current()) {
    ui->routePointers();
    ui->navigate();
  }
}

}  // namespace shift::platform
