/*
 * Tests and grows axis-aligned boxes by turning centre and half-size into min and max corners,
 * with empty boxes handled first.
 */
#include "platform/math/bounds.h"

namespace engine {

bool Bounds::Contains(const Vector3& p) const {
  if (IsEmpty()) return false;
  const Vector3 lo = Min(), hi = Max();
  return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  if (IsEmpty() || o.IsEmpty()) return false;
  const Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
  return lo.x <= ohi.x && olo.x <= hi.x && lo.y <= ohi.y && olo.y <= hi.y && lo.z <= ohi.z && olo.z <= hi.z;
}

void Bounds::Encapsulate(const Vector3& p) {
  if (IsEmpty()) {
    center = p;
    extents = Vector3::Zero();
    return;
  }
  // A box spanning -1..1 on x given p.x = 3 becomes -1..3, so the centre moves to 1.
  SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
  if (o.IsEmpty()) return;
  if (IsEmpty()) {
    *this = o;
    return;
  }
  SetMinMax(Vector3::Min(Min(), o.Min()), Vector3::Max(Max(), o.Max()));
}

void Bounds::Expand(float amount) {
  if (IsEmpty()) return;
  extents += Vector3::One() * (amount * 0.5f);
  // A negative amount can turn the box inside out: extent 1 with -3 gives -0.5. Resetting keeps
  // empty boxes equal under ==.
  if (IsEmpty()) *this = Bounds();
}

}  // namespace engine
