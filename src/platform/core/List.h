#pragma once
// A vector whose element access is checked: at() and [] throw IndexOutOfRange
// with the index and the size, per the error policy in Errors.h.
#include <fmt/format.h>

#include <vector>

#include "platform/core/Errors.h"

namespace shift::platform {

template <typename T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  List() = default;
  List(const std::vector<T>& v) : std::vector<T>(v) {}  // NOLINT: lists convert freely
  List(std::vector<T>&& v) : std::vector<T>(std::move(v)) {}  // NOLINT

  // Element i; throws IndexOutOfRange when i is outside [0, size).
  T& at(long i) { return std::vector<T>::operator[](check(i)); }
  const T& at(long i) const { return std::vector<T>::operator[](check(i)); }
  T& operator[](long i) { return at(i); }
  const T& operator[](long i) const { return at(i); }
  // Number of elements as an int, as the behaviours count.
  int count() const { return static_cast<int>(this->size()); }

 private:
  size_t check(long i) const {
    if (i < 0 || static_cast<size_t>(i) >= this->size())
      throw IndexOutOfRange(fmt::format("index {} is outside a list of {}", i, this->size()));
    return static_cast<size_t>(i);
  }
};

}  // namespace shift::platform
