/*
 * Keeps a pose relative to the parent and works out world values on demand by walking up parent_,
 * so no world value is cached and a change to an ancestor shows at once in its descendants. World
 * setters convert their argument into the parent's space and store only the local value.
 * Re-parenting and reordering keep parent_ and the parent's children_ in step, while objects
 * without a parent are ordered by the scene's root list.
 */
#include "platform/scene/Transform.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

void Transform::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
Vec3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { localRotation_ = math::euler(d); }

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& q) {
  Quat n = glm::normalize(q);
  // World is parent * local, so local is inverse(parent) * world; the order matters because
  // quaternion products do not commute.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
}

Vec3 Transform::eulerAngles() const { return math::eulerAngles(rotation()); }
void Transform::setEulerAngles(const Vec3& d) { setRotation(math::euler(d)); }

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::forward() const { return rotation() * Vec3{0, 0, 1}; }
Vec3 Transform::right() const { return rotation() * Vec3{1, 0, 0}; }
Vec3 Transform::up() const { return rotation() * Vec3{0, 1, 0}; }
void Transform::setForward(const Vec3& dir) { setRotation(math::lookRotation(dir)); }

void Transform::translate(const Vec3& delta, bool selfSpace) {
  // A self-space delta is turned but not scaled, so (0, 0, 2) moves two world units along
  // forward() whatever the object's scale.
  setPosition(position() + (selfSpace ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, bool selfSpace) {
  Quat r = math::euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes and needs no parent; multiplying on
  // the left, as below, turns about world axes.
  if (selfSpace) localRotation_ = glm::normalize(localRotation_ * r);
  else setRotation(r * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = math::angleAxis(degrees, axis);
  // Swings the offset from the pivot: with point (1, 0, 0), position (3, 0, 0) and 180 degrees
  // about y, the offset (2, 0, 0) becomes (-2, 0, 0) and the object lands at (-1, 0, 0).
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 d = worldPoint - position();
  if (glm::length(d) < 1e-6f) return;
  setRotation(math::lookRotation(d, worldUp));
}

Mat4 Transform::localToWorld() const {
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::transformPoint(const Vec3& p) const {
  Vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->transformPoint(local) : local;
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  Vec3 inParent = parent_ ? parent_->inverseTransformPoint(p) : p;
  // Undoes transformPoint() step by step, ancestors first: with no parent or rotation,
  // localPosition_.x 1 and scale 2, an x of 5 gives 4 here and 2 after the division.
  Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // An axis scaled to 0 has no inverse; it yields 0 instead of an infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
  return glm::inverse(rotation()) * d;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::isChildOf(const Transform& t) const {
  // The walk starts at this, so a transform counts as its own child; setParent() relies on that to
  // refuse itself as parent.
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &t) return true;
  return false;
}

bool Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return true;
  if (newParent && newParent->isChildOf(*this)) return false;
  // The world pose is read before parent_ changes, since it is computed through the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  Scene& scene = owner_.scene();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    scene.setRoot(owner_, false);
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  else scene.setRoot(owner_, true);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1};
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    // A world scale of 6 under a new parent of scale 2 becomes a local scale of 3.
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  // Runs after the move so that it uses the new parent's state; a root is treated as having an
  // active parent.
  scene.refreshActivation(owner_, parent_ ? parent_->owner_.activeInHierarchy() : true);
  scene.listsDirty_ = true;
  return true;
}

Transform& Transform::getChild(int i) const {
  if (i < 0 || i >= childCount())
    throw IndexOutOfRange(
        fmt::format("child {} of {} does not exist (it has {})", i, owner_.name(), childCount()));
  return *children_[static_cast<size_t>(i)];
}

int Transform::siblingIndex() const {
  if (!parent_) {
    const auto& roots = owner_.scene().roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (&roots[i]->transform() == this) return static_cast<int>(i);
    return -1;
  }
  const auto& list = parent_->children_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::setSiblingIndex(int i) {
  if (!parent_) {
    owner_.scene().setRoot(owner_, false);
    owner_.scene().setRoot(owner_, true, i);
    return;
  }
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Clamped against the list without this object: of four siblings three remain, so i = 9 becomes
  // 3 and puts it last.
  size_t at = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<long>(at), this);
  owner_.scene().listsDirty_ = true;
}

Transform* Transform::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_.name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // Sibling names may repeat: when one "Body" holds no "Wheel", the loop goes on to the next
    // "Body".
    if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

}  // namespace shift::platform
