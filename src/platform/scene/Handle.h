#pragma once
// Generational handles for scene objects and components, and Ref<T>, the
// checked reference every behaviour uses to reach another object.
//
// Error policy: Ref<T>::get() (and -> and *) throw MissingReference when the
// reference was never set or its target has been destroyed. The frame loop
// catches that per callback and logs one line; see platform/core/Errors.h.
#include <cstdint>
#include <vector>

#include "platform/core/Errors.h"

namespace shift::platform {

// Process-wide table of live handles. Game thread only.
class Handles {
 public:
  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const Id&) const = default;
  };
  // A fresh id for a new object.
  static Id allocate();
  // Frees id; refs holding it read as destroyed from now on.
  static void release(Id id);
  // True while the object behind id lives.
  static bool alive(Id id) {
    return id.generation != 0 && id.index < generations_.size() &&
           generations_[id.index] == id.generation;
  }

 private:
  static inline std::vector<uint32_t> generations_;  // constant-initialised, so safe before main
};

// Base of everything a Ref can point at.
class Tracked {
 public:
  Tracked() : handle_(Handles::allocate()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { Handles::release(handle_); }
  // This object's handle.
  Handles::Id handle() const { return handle_; }

 private:
  Handles::Id handle_;
};

[[noreturn]] void throwMissingReference(bool wasSet);

// Checked reference to a Tracked object of type T (a SceneObject or a component).
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: an empty reference
  Ref(T* p) : ptr_(p), id_(p ? p->handle() : Handles::Id{}) {}  // NOLINT: refs convert from pointers
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.getOrNull()) {}  // NOLINT

  // The target; throws MissingReference when unset or destroyed.
  T& get() const {
    if (!Handles::alive(id_)) throwMissingReference(id_.generation != 0);
    return *ptr_;
  }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  // The target, or nullptr when unset or destroyed; never throws.
  T* getOrNull() const { return Handles::alive(id_) ? ptr_ : nullptr; }
  // True while the reference names a live object.
  explicit operator bool() const { return Handles::alive(id_); }
  // True when the reference was set at all, even if its target is gone now.
  bool isSet() const { return id_.generation != 0; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return getOrNull() == other; }

 private:
  T* ptr_ = nullptr;
  Handles::Id id_{};
};

}  // namespace shift::platform
