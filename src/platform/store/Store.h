#pragma once
// The saved store: integer values under string keys. Reads and writes go to memory at
// once; what a frame changed reaches the backend as one transaction at its end.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace shift::platform {

// Concrete stores call close() from their own destructor: by the time the base destructor
// runs, the backend is gone.
class Store {
 public:
  virtual ~Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The value under `key`; 0 when the key was never written.
  int getInt(std::string_view key) const { return getInt(key, 0); }
  // The value under `key`; `defaultValue` when the key was never written.
  int getInt(std::string_view key, int defaultValue) const;
  // Stores `value` under `key`, visible to the next read at once; saved at the next commitFrame().
  void setInt(std::string_view key, int value);
  // True if `key` was ever written (or loaded from the file).
  bool hasKey(std::string_view key) const;
  // Saves this frame's changes as one transaction; does nothing when nothing changed. If the
  // backend fails, the changes stay pending and the next frame tries again.
  void commitFrame();
  // Commits what is pending and closes the backend; later writes stay in memory only.
  void close();
  // Number of transactions committed so far (each commitFrame() that had changes counts one).
  size_t commits() const { return commits_; }
  // Number of keys held.
  size_t size() const { return values_.size(); }

 protected:
  struct Slot {
    int value = 0;
    bool dirty = false;  // already in dirty_, so a key written twice in a frame is saved once
  };
  using Entry = std::pair<const std::string, Slot>;

  Store() = default;
  // Puts a value read from the backend into memory without marking it changed.
  void load(std::string_view key, int value);
  // Writes `changes` in one transaction; returns false (after logging) if it failed.
  virtual bool saveChanges(std::span<const Entry* const> changes) = 0;
  // Releases the backend; called once by close().
  virtual void closeBackend() = 0;
  // Keys changed since the last successful save.
  size_t pendingChanges() const { return dirty_.size(); }

 private:
  // Transparent hashing lets reads by string_view find a key without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };

  std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> values_;
  // Map nodes never move, so pointers to them stay valid across rehashing.
  std::vector<Entry*> dirty_;
  size_t commits_ = 0;
  bool closed_ = false;
};

}  // namespace shift::platform
