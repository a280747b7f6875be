/*
 * Tracks the blocks by index: Start clears one flag per entry, and Update turns each flag on once,
 * lowering left as it does. The flag keeps a broken block from being counted again on later
 * frames. The blocks list must not grow after Start, since broken_ is sized only there.
 */
#include "game/missions/RoadBlockStage.h"

#include <fmt/format.h>

#include "game/missions/TargetDamageController.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(RoadBlockStage) {
  r.field<&RoadBlockStage::blocks>("blocks");
  r.field<&RoadBlockStage::breakEffect>("breakEffect");
  r.field<&RoadBlockStage::status>("status");
  r.field<&RoadBlockStage::statusFormat>("statusFormat");
  r.field<&RoadBlockStage::reveal>("reveal");
  r.field<&RoadBlockStage::left>("left", Access::ReadOnly);
  r.field<&RoadBlockStage::done>("done", Access::ReadOnly);
}

void RoadBlockStage::Start() {
  broken_.assign(blocks.size(), false);
  // Empty entries count too: with three entries and one null, the status first reads 3, and the
  // first Update lowers it to 2.
  left = blocks.count();
  // Woken here, the blocks take their level's health in this same start pass, before any Update.
  for (auto& block : blocks)
    if (TargetDamageController* b = block.getOrNull()) b->object().setActive(true);
  showStatus();
}

void RoadBlockStage::Update() {
  for (int i = 0; i < blocks.count(); ++i) {
    if (broken_[i]) continue;
    TargetDamageController* block = blocks[i].getOrNull();
    if (block && block->currentHealth > 0) continue;
    broken_[i] = true;
    --left;
    if (block) {
      if (breakEffect)
        object().scene().instantiate(breakEffect, block->transform().position(), block->transform().rotation());
      block->object().setActive(false);
    }
    showStatus();
  }
  // An empty list starts with left at 0, so the stage completes on its first Update.
  if (left == 0 && !done) {
    done = true;
    for (auto& r : reveal) r->setActive(true);
  }
}

void RoadBlockStage::showStatus() {
  if (platform::Text* t = status.getOrNull()) t->text = fmt::format(fmt::runtime(statusFormat), left);
}

}  // namespace shift::game
