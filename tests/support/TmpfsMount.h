#pragma once
// A real tmpfs mounted on a fresh folder for one test, for faults of the disk that file modes
// cannot show to root (a full disk, a read-only folder). The destructor unmounts on every way
// out of the test; where mounting is not allowed, mounted() is false and reason() says why.
#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace shift::testing {

class TmpfsMount {
 public:
  // Mounts a tmpfs of `kilobytes` on a new folder under the temporary directory.
  explicit TmpfsMount(int kilobytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "shift-mount-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      reason_ = std::strerror(errno);
      return;
    }
    dir_ = pattern;
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) != 0) reason_ = std::strerror(errno);
    else mounted_ = true;
  }
  ~TmpfsMount() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool mounted() const { return mounted_; }
  // Why mounting failed, for the skip message.
  std::string reason() const { return "cannot mount a tmpfs here (" + reason_ + "); run as root to try faults of the disk"; }
  const std::filesystem::path& dir() const { return dir_; }

  // Remounts read-only (true) or read-write (false); false when the remount failed.
  bool setReadOnly(bool on) {
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) == 0;
  }
  // Fills every free byte with a file named "filler"; remove it to free the disk again.
  void fill() {
    std::ofstream out(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
    // The last partial block: the disk takes bytes until it has none.
    out.clear();
    for (int i = 0; i < 4096 && out.put('x'); ++i) out.flush();
  }
  void unfill() {
    std::error_code ignored;
    std::filesystem::remove(dir_ / "filler", ignored);
  }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace shift::testing
