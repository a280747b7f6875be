#pragma once
// A store without a file: same reads, writes and commits, nothing survives the process.
#include "platform/store/Store.h"

namespace shift::platform {

class MemoryStore final : public Store {
 public:
  // An empty store.
  MemoryStore() = default;
  ~MemoryStore() override { close(); }

 protected:
  bool saveChanges(std::span<const Entry* const> changes) override;
  void closeBackend() override {}
};

}  // namespace shift::platform
