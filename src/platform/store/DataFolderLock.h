#pragma once
// One copy of the game per data folder: two copies on one store interleave their writes.
// The lock is the kernel's advisory lock on the folder itself, so it writes nothing, works on
// a read-only folder and goes away with the process however it ends.
#include <string>

namespace shift::platform {

class DataFolderLock {
 public:
  enum class Result { Locked, HeldByAnother, Unavailable };
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock on `folder` (created first when missing) for as long as this object lives.
  // HeldByAnother when another process holds it; Unavailable (with `outReason`) when the folder
  // cannot be locked at all, in which case the store says for itself what it can do there.
  Result acquire(const std::string& folder, std::string& outReason);

 private:
  int fd_ = -1;
};

}  // namespace shift::platform
