#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the
// ordered list of its children (child order is the scene data's order).
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace shift::platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // The object this transform belongs to.
  SceneObject& object() const { return owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  // Sets the local rotation (normalised).
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s) { localScale_ = s; }
  // Local Euler angles in degrees (z, x, y order), each in [0, 360).
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  // World position.
  Vec3 position() const;
  // Moves the object so its world position is p.
  void setPosition(const Vec3& p);
  // World rotation.
  Quat rotation() const;
  // Turns the object so its world rotation is q.
  void setRotation(const Quat& q);
  // World Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& degrees);
  // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
  Vec3 lossyScale() const;
  // Sets world position and rotation at once.
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  // World directions of local +z, +x and +y.
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  // Turns the object so +z points along dir (with up as close to +y as possible).
  void setForward(const Vec3& dir);

  // Moves by a vector in local axes (selfSpace) or world axes.
  void translate(const Vec3& delta, bool selfSpace = true);
  // Rotates by Euler angles in degrees, about local axes (selfSpace) or world axes.
  void rotate(const Vec3& eulerDegrees, bool selfSpace = true);
  // Rotates about a world axis through a world point.
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  // Turns +z toward a world point.
  void lookAt(const Vec3& worldPoint, const Vec3& worldUp = {0, 1, 0});

  // Local point to world space, and back.
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  // Local direction to world space (rotation only), and back.
  Vec3 transformDirection(const Vec3& d) const;
  Vec3 inverseTransformDirection(const Vec3& d) const;
  // Local-to-world matrix.
  Mat4 localToWorld() const;

  // The parent's transform, or nullptr at the root.
  Transform* parent() const { return parent_; }
  // The topmost ancestor (this when at the root).
  Transform& root();
  // Re-parents; with worldPositionStays the world pose is kept, else the local one. Appends as last child.
  // Refuses (returns false) a parent inside this object's own subtree.
  bool setParent(Transform* newParent, bool worldPositionStays = true);
  // Number of children.
  int childCount() const { return static_cast<int>(children_.size()); }
  // Child i; throws IndexOutOfRange when i is outside [0, childCount).
  Transform& getChild(int i) const;
  // Position among the parent's children (or among the scene roots).
  int siblingIndex() const;
  // Moves this object to index i among its siblings (clamped).
  void setSiblingIndex(int i);
  // Child by name, or a path like "Body/Wheel"; nullptr when not found.
  Transform* find(std::string_view path) const;
  // True if this is t or below it.
  bool isChildOf(const Transform& t) const;
  const std::vector<Transform*>& children() const { return children_; }

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace shift::platform
