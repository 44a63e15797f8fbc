#pragma once
// Lays a strip mesh ("Tire Mark") on the ground behind a wheel. In this game the marks are tracks
// in the field: a wheel marks while it stands on field ground, whenever it rolls, and for about a
// second after it leaves the field (mark_fade_timer). A finished strip gets a TireMark, which
// fades it away. Length, gap, height and fade time are the scene's GlobalControl settings.
#include <memory>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "vehicles/global_control.h"
#include "vehicles/tire_mark.h"

namespace engine {
class Collider;
class Material;
}  // namespace engine

namespace game {

class Wheel;

class TireMarkCreate : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kTireMarks;
  // What every frame reads, whether or not a mark is made, comes first.
  engine::Ref<Wheel> w;  // the wheel on the same object unless set
  float slipThreshold = 0;
  float alwaysScrape = 0;
  float mark_fade_timer = 0;
  bool creatingMark = false;
  engine::Ref<engine::Collider> curSurface;
  engine::Ref<engine::Collider> prevSurface;

  float distance = 0.1f;  // metres the wheel moves between mark points
  bool duals = false;
  bool duals_uv_only = false;
  std::vector<std::shared_ptr<engine::Material>> tireMarkMaterials;  // the first one is used

  // The strip being built, sized to twice the shared length; curEdge vertices are used.
  TireMarkMesh mark;
  int curEdge = 0;
  float gapDelay = 0;
  bool continueMark = false;
  engine::Vector3 leftPoint;   // the newest pair, in the mark's space
  engine::Vector3 rightPoint;
  engine::Vector3 leftPointPrev;  // the last pair put into the strip
  engine::Vector3 rightPointPrev;
  // The mark object being built, or null.
  engine::Ref<engine::SceneObject> current;

  void Start() override;
  void Update() override;

 private:
  void StartMark();
  void EndMark(bool continue_after);
  bool TakePoints();
  void AddSegment();

  TireMarkSettings settings_;
  bool have_pair_ = false;   // a pair has been taken since the last segment
  bool any_pair_ = false;    // leftPoint and rightPoint hold a pair
};

}  // namespace game
