#pragma once
// LineRenderer: a polyline drawn through its points (world space unless
// useWorldSpace is off, then in the object's local space), with a width and a
// colour at each end. Setting points never allocates once the count is set.
#include "platform/core/List.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class LineRenderer : public Component {
  SHIFT_CLASS(LineRenderer, Component)

 public:
  List<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor;
  Color endColor;
  bool useWorldSpace = true;
  bool loop = false;

  // Number of points.
  int positionCount() const { return positions.count(); }
  // Resizes the point list (new points at the origin); negative counts as 0.
  void setPositionCount(int n);
  // Point i; throws IndexOutOfRange outside [0, positionCount).
  void setPosition(int i, const Vec3& p) { positions.at(i) = p; }
  const Vec3& getPosition(int i) const { return positions.at(i); }
  // Point i in world space (through the transform when useWorldSpace is off); checked like getPosition.
  Vec3 worldPosition(int i) const;
};

}  // namespace shift::platform
