/*
 * Decides each frame from the wheel's contact and slip whether to start, extend or end a strip.
 * Edge points are taken in the mark object's space, and that object hangs on the collider under
 * the wheel, so the strip moves with it. AddSegment writes them into arrays sized in advance. A
 * full strip ends and the next starts from its last edge, while EndMark hands the finished mesh to
 * a TireMark.
 */
#include "vehicles/tire_mark_create.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/wheel.h"

namespace game {

using engine::Color;
using engine::Vector3;

void TireMarkCreate::Start() {
  if (!w) w = GetComponent<Wheel>();
  if (const GlobalControl* shared = GlobalControl::Of(scene())) settings_ = shared->MarkSettings();
  // Each segment takes two vertices, so a shorter strip could not hold even one.
  settings_.length = std::max(settings_.length, 2);
}

void TireMarkCreate::Update() {
  Wheel* wheel = w.get();
  if (!wheel) return;
  const float dt = time().delta_time();
  if (wheel->grounded && wheel->in_field) {
    mark_fade_timer = 1;
    // A wheel at 300 rpm gets 0.3 above the threshold, and 0.5 is the most. Anything above 0 marks
    // without slip; a standing wheel with a threshold of 0 does not.
    alwaysScrape = slipThreshold + std::min(std::fabs(wheel->rawRPM) * 0.001f, 0.5f);
  } else {
    mark_fade_timer -= dt;
    alwaysScrape = 0;
  }
  const bool slipping = std::max(std::fabs(wheel->sidewaysSlip), std::fabs(wheel->forwardSlip)) > slipThreshold;
  // Off the field the timer allows marking for up to a second more, but only while slipping, as
  // alwaysScrape is then 0.
  const bool marking = wheel->grounded && (wheel->in_field || mark_fade_timer > 0) && wheel->connected &&
                       (slipping || alwaysScrape > 0);
  curSurface = wheel->contactPoint.col;
  // A mark lies on one collider: a new one starts where the wheel reaches another.
  if (creatingMark && (!marking || curSurface != prevSurface || !current)) EndMark(false);
  prevSurface = curSurface;
  if (!marking) return;
  if (!creatingMark) StartMark();

  TakePoints();
  // Points follow the wheel each frame, but a segment waits for both the gap and a new pair.
  gapDelay -= dt;
  if (gapDelay <= 0 && have_pair_ && curEdge + 2 <= settings_.length) {
    AddSegment();
    gapDelay = settings_.gap;
  }
  if (curEdge + 2 > settings_.length) EndMark(true);
}

void TireMarkCreate::StartMark() {
  const int L = settings_.length;
  engine::Transform* parent = nullptr;
  if (engine::Collider* c = curSurface.get()) parent = &c->transform();
  engine::SceneObject* o = scene().CreateObject("Tire Mark", parent);
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  if (!tireMarkMaterials.empty()) renderer->materials = {tireMarkMaterials.front()};
  current = o;

  mark.vertices.assign(static_cast<std::size_t>(2 * L), Vector3::Zero());
  // Each pair of vertices has six indices. With L = 4 the last segment starts at vertex 2, fills
  // indices 6 to 11 of 12 and refers to vertex 5 of 8 at most.
  mark.triangles.assign(static_cast<std::size_t>(3 * L), 0);
  mark.uv.assign(static_cast<std::size_t>(2 * L), {});
  mark.colors.assign(static_cast<std::size_t>(2 * L), Color(1, 1, 1, 0));
  curEdge = 0;
  gapDelay = 0;
  have_pair_ = false;
  creatingMark = true;
  if (continueMark && any_pair_) {
    // The full mark's end points (kept in world space) start this one.
    const engine::Transform& t = o->transform();
    leftPoint = t.InverseTransformPoint(leftPointPrev);
    rightPoint = t.InverseTransformPoint(rightPointPrev);
    have_pair_ = true;
    AddSegment();
  } else {
    // The old points are in another mark's space; dropping them lets TakePoints accept the next
    // pair without a distance test.
    any_pair_ = false;
  }
  continueMark = false;
}

bool TireMarkCreate::TakePoints() {
  Wheel& wheel = *w;
  const engine::Transform& mark_t = current->transform();
  const Vector3 normal = wheel.contactPoint.normal;
  // Raised along the normal so that the strip does not lie in the surface itself.
  const Vector3 base = wheel.contactPoint.point + normal * settings_.height;
  const Vector3 lateral = (engine::Quaternion::AngleAxis(90, normal) * wheel.transform().right()).Normalized();
  const float width = wheel.tireWidth * (duals ? 2.0f : 1.0f);
  Vector3 left = base - lateral * width;
  Vector3 right = base + lateral * width;
  if (duals) {
    // Twice the width, moved one tireWidth along the axle: for 0.5 the strip covers -0.5 to 1.5
    // instead of -0.5 to 0.5, so one edge stays where a single tyre has it.
    const Vector3 along_axle = wheel.transform().forward() * wheel.tireWidth;
    left += along_axle;
    right += along_axle;
  }
  left = mark_t.InverseTransformPoint(left);
  right = mark_t.InverseTransformPoint(right);
  if (any_pair_ && Vector3::Distance(left, leftPoint) <= distance) return false;
  leftPoint = left;
  rightPoint = right;
  any_pair_ = true;
  have_pair_ = true;
  return true;
}

void TireMarkCreate::AddSegment() {
  const int L = settings_.length;
  const int e = curEdge;
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  mark.vertices[at(e)] = leftPoint;
  mark.vertices[at(e + 1)] = rightPoint;
  const std::uint32_t u = static_cast<std::uint32_t>(e);
  // Joins this pair to the next one, which is not laid yet; the tail filled in below repeats this
  // pair, so the triangles stay flat until then.
  const std::uint32_t tri[6] = {u, u + 2, u + 1, u + 1, u + 2, u + 3};
  std::copy(std::begin(tri), std::end(tri), mark.triangles.begin() + 3 * e);
  mark.uv[at(e)] = {0, e * 0.5f};
  mark.uv[at(e + 1)] = {1, e * 0.5f};
  // The alpha is replaced below. With a length of 20, the pairs at 0, 2, 4 and 18 are clear and
  // the others take mark_fade_timer, 1 in the field and falling after it.
  Color c = duals || duals_uv_only ? Color(0.5f, 1, 1) : Color::White();
  // Fade in over the first segments and out at the last one.
  c.a = e < 6 || e >= L - 2 ? 0.0f : std::max(mark_fade_timer, 0.0f);
  mark.colors[at(e)] = c;
  mark.colors[at(e + 1)] = c;
  curEdge = e + 2;
  // The unused tail repeats the newest points, unseen.
  for (int i = curEdge; i < 2 * L; ++i) {
    mark.vertices[at(i)] = (i - curEdge) % 2 == 0 ? leftPoint : rightPoint;
    mark.colors[at(i)] = Color(c.r, c.g, c.b, 0);
  }
  if (current) {
    const engine::Transform& t = current->transform();
    // In world space, because the next mark may hang on another collider.
    leftPointPrev = t.TransformPoint(leftPoint);
    rightPointPrev = t.TransformPoint(rightPoint);
  }
  have_pair_ = false;
}

void TireMarkCreate::EndMark(bool continue_after) {
  creatingMark = false;
  continueMark = continue_after;
  engine::SceneObject* o = current.get();
  current.Reset();
  if (!o) return;
  auto* finished = o->AddComponent<TireMark>();
  finished->fadeTime = settings_.fadeTime;
  // A copy, since StartMark fills the same arrays again for the next strip.
  finished->mesh = mark;
  finished->colors = mark.colors;
}

}  // namespace game
