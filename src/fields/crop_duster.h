#pragma once
// A small plane that flies a path of points: it steers toward its current point, banks toward the
// next one, spins its propeller, tunes its engine sound to its climb and hides itself at the end
// of its path. The hired crop duster sprays the cells of its tile under its spray volume as it
// passes and pays for every cell it sprays; the flyover plane (`flyover_only`) only flies.
//
// The plane runs while its object is shown; hiding the object ends the flight. It is not shared
// between players: its spraying changes this device's cells like any field action.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace engine {
class Collider;
}

namespace game {

class FieldController;

// What the plane needs of the level: the payment for the cells it sprays. The level's object
// (tag "LevelController") carries one; world/ wires it in.
class CropDusterHost {
 public:
  // Takes `amount` when it is strictly less than the money; false (nothing taken) otherwise.
  virtual bool SubtractMoney(double amount) = 0;

 protected:
  ~CropDusterHost() = default;
};

class CropDuster : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kCropDuster;
  static constexpr float kPropellerSpeed = 500;   // degrees per second
  static constexpr double kCellPrice = 0.333;  // money per sprayed cell
  static constexpr float kPlumeTime = 0.2f;       // s the plumes show after the last sprayed cell
  static constexpr float kSoundFollow = 0.5f;     // share of the gap to the target pitch closed per second

  // --- Scene values.
  float fly_velocity = 0;   // m/s
  float turn_velocity = 0;  // interpolation factor per second of the turn toward the current point
  float rotate_speed = 0;   // bank rate factor
  float turn_dist = 0;      // m at which a point counts as reached
  engine::Ref<engine::Transform> plane;  // the moving body; the component's own object when null
  engine::Ref<engine::Transform> prop;   // may be null
  engine::Ref<engine::Collider> trig;    // the spray volume under the plane; null: no spraying
  bool flyover_only = false;

  // --- Runtime.
  engine::Ref<engine::Transform> points;  // its ordered children are the path
  int current_point_index = 0;
  engine::Ref<engine::SceneObject> LC;  // the object tagged "LevelController"
  engine::Ref<FieldController> FC;      // the tile being sprayed
  float ps_timer = 0;
  bool plumes_playing = false;  // both spray plumes, as the renderer would play them
  // The engine sound's pitch (the game has no audio output; the value is kept as it would play).
  float engine_pitch = 1;
  double money_spent = 0;  // paid for sprayed cells since the last start
  int cells_sprayed = 0;   // since the last start

  // Starts the hired flight over `field`: its crop-dusting path, the plane on the first point
  // looking at the second, flying toward the second. False (logged, nothing changed) when the
  // tile has no path of at least one point. Does not show the plane.
  bool StartDusting(FieldController& field);
  // Starts a flyover along `path`: the plane on the path's first point (its heading kept), flying
  // toward it, and shows the plane. False (logged, nothing changed) for a path without points.
  bool StartFlyover(engine::Transform& path);

  bool shown() const;
  void Show(bool shown);
  // The moving body: `plane`, else this component's own object.
  engine::Transform& body() const;
  // Number of points of the path; 0 without one.
  int point_count() const;

  // The sign of dot(cross(fwd, targetDir), up): 1 on one side, -1 on the other, 0 straight ahead
  // or behind.
  static float AngleDir(const engine::Vector3& fwd, const engine::Vector3& targetDir, const engine::Vector3& up);
  // The engine sound's target pitch at the body's local pitch angle `pitch_deg` (0 to 360): nose
  // down raises it up to 1.25, nose up lowers it, to 0.75 past a quarter.
  static float EngineTargetPitch(float pitch_deg);

  CropDusterHost* host() const { return host_.get(); }
  void SetHost(engine::Ref<CropDusterHost> host) { host_ = std::move(host); }

  void Start() override;
  void Update() override;

 private:
  void Steer(float dt);
  void Spray(float dt);
  void ResetRun();

  engine::Ref<CropDusterHost> host_;
};

}  // namespace game
