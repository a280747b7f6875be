/*
 * Locks a folder by holding an open descriptor on it; closing that descriptor in the destructor
 * gives the lock up.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace shift::platform {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string& outReason) {
  const std::string dir = folder.empty() ? "." : folder;
  std::error_code ec;
  // An error here is not checked, since the open below fails with the reason if the folder is not
  // there.
  std::filesystem::create_directories(dir, ec);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    outReason = std::strerror(errno);
    return Result::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return Result::HeldByAnother;
    outReason = std::strerror(error);
    return Result::Unavailable;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  return Result::Locked;
}

}  // namespace shift::platform
