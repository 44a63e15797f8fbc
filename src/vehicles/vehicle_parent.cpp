/*
 * Runs a vehicle body's physics step and, from FixedUpdate, steps its registered parts in a fixed
 * order after the body. Parts join and leave through Register and Unregister, and a part outside
 * those lists is not stepped. The input setters store clamped values, from which the body step
 * works out burnout and reversing beside its velocities and ground contact. Nothing is stepped
 * until Start has run.
 */
#include "vehicles/vehicle_parent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/gas_motor.h"
#include "vehicles/global_control.h"
#include "vehicles/steering_control.h"
#include "vehicles/suspension.h"
#include "vehicles/transmission.h"
#include "vehicles/vehicle_layers.h"
#include "vehicles/vehicle_assist.h"
#include "vehicles/wheel.h"

namespace game {

namespace m = engine::math;
using engine::Vector3;

void WheelCheckGroup::Activate() {
  for (auto& w : wheels)
    if (Wheel* wheel = w.get()) wheel->getContact = true;
}

void WheelCheckGroup::Deactivate() {
  for (auto& w : wheels)
    if (Wheel* wheel = w.get()) wheel->getContact = false;
}

// Returns the value with its sign, not its magnitude: 0.2, -0.7, 0.5 gives -0.7. On a tie the
// earlier value stays, and an empty span gives 0.
float MaxAbs(std::span<const float> values) {
  float best = 0;
  for (float v : values)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return best;
}

// ---- inputs

void VehicleParent::SetAccel(float f) {
  const float target = m::Clamp(f, -1.0f, 1.0f);
  // The stored pedal moves by at most the frame time per call, so called once a frame it needs a
  // full second from 0 to 1.
  accelInput = m::MoveTowards(accelInput, target, time().delta_time());
}

void VehicleParent::SetBrake(float f) {
  // When the accelerator axis doubles as the brake, f is ignored and the stored accelInput counts:
  // -0.6 brakes with 0.6, and a forward pedal gives 0. SetAccel therefore has to run first for the
  // brake to follow this frame's pedal.
  brakeInput = accelAxisIsBrake ? m::Clamp(-accelInput, 0.0f, 1.0f) : m::Clamp(f, -1.0f, 1.0f);
}

void VehicleParent::SetSteer(float f) { steerInput = m::Clamp(f, -1.0f, 1.0f); }

void VehicleParent::SetEbrake(float f) {
  // The parking brake holds itself: an ebrakeInput left above 0 by an earlier call is enough, so f
  // = 0 keeps it at 1 while the body is slower than 1 m/s. Throttle lets it go, and so does the
  // brake pedal when that also means reverse.
  const bool park = (f > 0 || ebrakeInput > 0) && holdEbrakePark && velMag < 1 && accelInput == 0 &&
                    (brakeInput == 0 || !brakeIsReverse);
  ebrakeInput = park ? 1.0f : m::Clamp(f, 0.0f, 1.0f);
}

void VehicleParent::SetPitch(float f) { pitchInput = m::Clamp(f, -1.0f, 1.0f); }
void VehicleParent::SetYaw(float f) { yawInput = m::Clamp(f, -1.0f, 1.0f); }
void VehicleParent::SetRoll(float f) { rollInput = m::Clamp(f, -1.0f, 1.0f); }

void VehicleParent::InheritInput() {
  VehicleParent* from = inputInherit.get();
  if (!from) return;
  accelInput = from->accelInput;
  brakeInput = from->brakeInput;
  steerInput = from->steerInput;
  ebrakeInput = from->ebrakeInput;
  pitchInput = from->pitchInput;
  yawInput = from->yawInput;
  rollInput = from->rollInput;
}

void VehicleParent::InheritInputOneShot() {
  VehicleParent* from = inputInherit.get();
  if (!from) return;
  // Shift presses are copied per frame from Update, apart from the held inputs, which the body
  // step copies.
  upshiftPressed = from->upshiftPressed;
  downshiftPressed = from->downshiftPressed;
}

// ---- wheels

bool VehicleParent::EnableWheels() {
  bool was_off = false;
  // The first wheel stands for all of them. The body is made dynamic only if that wheel was off,
  // so a body held kinematic while its wheels run stays kinematic.
  if (!wheels.empty() && wheels.front() && !wheels.front()->enabled()) {
    was_off = true;
    if (rb) rb->SetKinematic(false);
  }
  for (auto& w : wheels) {
    if (!w) continue;
    w->SetEnabled(true);
    if (w->suspensionParent) w->suspensionParent->SetEnabled(true);
  }
  return was_off;
}

// The wheels stop either way; `kinematic` decides whether the body is frozen with them or left to
// the physics.
void VehicleParent::DisableWheels(bool kinematic) {
  for (auto& w : wheels) {
    if (!w) continue;
    w->SetEnabled(false);
    if (w->suspensionParent) w->suspensionParent->SetEnabled(false);
    w->currentRPM = 0;
  }
  if (rb) rb->SetKinematic(kinematic);
}

bool VehicleParent::AtRest() const {
  const Wheel* first = wheels.empty() ? nullptr : wheels.front().get();
  // Without wheels, or with them switched off, the vehicle counts as resting. Otherwise ground
  // contact is needed too, so a slow moment in mid-air does not pass for rest.
  if (!first || !first->enabled()) return true;
  return groundedWheels > 0 && (!rb || rb->velocity().Magnitude() < kRestSpeed);
}

void VehicleParent::SetWheelsWidth(bool narrow, bool rear_only) {
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    Wheel* w = wheels[i].get();
    if (!w || !w->rim) continue;
    // Narrowing with rear_only leaves the rims at index 0 and 1 as they are, while widening resets
    // every rim whatever rear_only says. The order of `wheels` therefore matters.
    const bool narrowed = narrow && (!rear_only || i >= 2);
    if (!narrow)
      w->rim->SetLocalScale({1, 1, 1});
    else if (narrowed)
      w->rim->SetLocalScale({1, 1, 0.7f});
  }
}

void VehicleParent::WheelsTeleport() {
  for (auto& w : wheels)
    if (w) w->ClearContact();
}

void VehicleParent::RotateWheelsMultiplayer() {
  const Vector3 pos = transform().position();
  // The rolled distance over the circumference, in degrees: no frame time enters, so a paused
  // frame (0 s) turns nothing instead of dividing by zero.
  const Vector3 d = transform().InverseTransformDirection(pos - prev_pos);
  for (auto& ref : wheels) {
    Wheel* w = ref.get();
    if (!w || !w->rim || !(w->tireRadius > 0)) continue;
    const float flipped = w->suspensionParent ? w->suspensionParent->flippedSideFactor : 1.0f;
    // A radius of 0.5 m has a circumference of about 3.14 m, so 1.57 m forward turns the rim by
    // 180 degrees.
    const float degrees = d.z / (2 * m::PI * w->tireRadius) * 360.0f * flipped;
    w->rim->Rotate(Vector3::Forward(), degrees, engine::Space::Self);
  }
  prev_pos = pos;
}

WheelHitSpan VehicleParent::WheelHits() {
  // The span is a view, not a copy. With a shared buffer its contents last only until the next
  // user writes there.
  if (WheelHitBuffer* shared = sharedWheelHits.get()) return WheelHitSpan(shared->hits);
  return WheelHitSpan(own_hits_);
}

void VehicleParent::SetCenterOfMass() {
  if (!rb) return;
  float s = 0;
  if (suspensionCenterOfMass) {
    bool first = true;
    for (auto& w : wheels) {
      if (!w || !w->suspensionParent) continue;
      const float d = w->suspensionParent->suspensionDistance;
      // Each distance is averaged with the running value, so later wheels weigh more: 0.2, 0.2,
      // 0.4, 0.4 gives 0.35.
      s = first ? d : (s + d) * 0.5f;
      first = false;
    }
  }
  rb->SetCenterOfMass(centerOfMassOffset - Vector3(0, s, 0));
  rb->SetInertiaTensor(rb->inertia_tensor());
}

void VehicleParent::GetGroundedWheels() {
  groundedWheels = 0;
  wheelContactsVelocity = Vector3::Zero();
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    Wheel* w = wheels[i].get();
    if (!w || !w->grounded) continue;
    wheelContactsVelocity = i == 0 ? w->contactVelocity : (wheelContactsVelocity + w->contactVelocity) * 0.5f;
    if (i == 0) {
      wheelNormalAverage = w->contactPoint.normal;
    } else {
      const Vector3 sum = wheelNormalAverage + w->contactPoint.normal;
      // Normals that cancel out leave no direction to normalize, so zero is stored.
      wheelNormalAverage = sum.Magnitude() < 0.00001f ? Vector3::Zero() : sum.Normalized();
    }
    ++groundedWheels;
  }
}

// ---- lifecycle

namespace {

// Registering a part twice leaves one entry, so it is not stepped twice. New parts go to the end,
// which keeps the indexes of earlier wheels.
template <class T>
void AddPart(std::vector<engine::Ref<T>>& parts, T& part) {
  for (const engine::Ref<T>& p : parts)
    if (p.get() == &part) return;
  parts.emplace_back(&part);
}

// Also drops entries whose part is gone.
template <class T>
void RemovePart(std::vector<engine::Ref<T>>& parts, const T& part) {
  std::erase_if(parts, [&](const engine::Ref<T>& p) { return !p || p.get() == &part; });
}

}  // namespace

// Under nested bodies the topmost one owns the part; the part's own object is tried only when
// there is none above.
VehicleParent* VehicleParent::BodyOf(const engine::Component& part) {
  if (VehicleParent* above = GetTopmostParentComponent<VehicleParent>(part.transform())) return above;
  return part.GetComponent<VehicleParent>();
}

void VehicleParent::Register(Wheel& part) {
  AddPart(wheels, part);
  // Another wheel changes the averaged suspension distance. Before Start this is skipped, as Start
  // finds the body and sets the centre itself.
  if (started_ && suspensionCenterOfMass) SetCenterOfMass();
}

void VehicleParent::Unregister(const Wheel& part) {
  RemovePart(wheels, part);
  if (started_ && suspensionCenterOfMass) SetCenterOfMass();
}

void VehicleParent::Register(Suspension& part) { AddPart(suspensions_, part); }
void VehicleParent::Unregister(const Suspension& part) { RemovePart(suspensions_, part); }

void VehicleParent::Register(Motor& part) {
  AddPart(motors_, part);
  // The first gas motor to register becomes `engine`; other kinds of motor are stepped but never
  // fill it.
  if (!engine) engine = dynamic_cast<GasMotor*>(&part);
}

void VehicleParent::Unregister(const Motor& part) {
  // The part leaves the list before the search below, so it cannot be picked as its own successor.
  RemovePart(motors_, part);
  if (engine.get() == &part) {
    engine = nullptr;
    for (const engine::Ref<Motor>& m : motors_)
      if (auto* gas = dynamic_cast<GasMotor*>(m.get())) {
        engine = gas;
        break;
      }
  }
}

void VehicleParent::Register(Transmission& part) { AddPart(transmissions_, part); }
void VehicleParent::Unregister(const Transmission& part) { RemovePart(transmissions_, part); }
void VehicleParent::Register(SteeringControl& part) { AddPart(steering_, part); }
void VehicleParent::Unregister(const SteeringControl& part) { RemovePart(steering_, part); }

void VehicleParent::Start() {
  tr = transform();
  rb = GetComponent<engine::RigidBody>();
  engine::SceneObject* n = scene().CreateObject(object().name() + "'s Normal Orientation");
  norm = n->transform();
  n->transform().SetPositionAndRotation(transform().position(), transform().rotation());
  // Seeds the rolled distance, or the first RotateWheelsMultiplayer would turn the rims by the way
  // from the origin.
  prev_pos = transform().position();
  if (const GlobalControl* shared = GlobalControl::Of(scene())) {
    if (wheelCastMask == ~0u) wheelCastMask = shared->wheelCastMask;
    groundMask = shared->groundMask;
  }
  // All bits set means "not chosen". The scene's shared mask is tried first, and the layer default
  // applies if the value is still all ones.
  if (wheelCastMask == ~0u) wheelCastMask = DefaultWheelCastMask(Component::engine().layers());
  if (!sharedWheelHits) sharedWheelHits = scene().FindObjectOfType<WheelHitBuffer>();
  assist_ = GetComponent<VehicleAssist>();
  SetCenterOfMass();
  if (!wheelGroups.empty()) StartRoutine(WheelCheckLoop());
  started_ = true;
}

// Makes one pass over the groups, one group per fixed step, and BodyStep starts the next pass.
// With three groups, step 0 turns on group 0 and turns off group 2, then 1 replaces 0 and 2
// replaces 1. The count is read once, so the list must not shrink during a pass.
engine::Routine VehicleParent::WheelCheckLoop() {
  const int n = static_cast<int>(wheelGroups.size());
  for (int i = 0; i < n; ++i) {
    wheelGroups[i].Activate();
    const int previous = i == 0 ? n - 1 : i - 1;
    // With one group the previous one is this one: deactivating it would leave its wheels blind.
    if (previous != i) wheelGroups[previous].Deactivate();
    co_await engine::NextFixedStep();
  }
  wheelLoopDone = true;
}

void VehicleParent::UpdateStepValues() {
  const engine::Time& t = time();
  step_.fixed_dt = t.fixed_delta_time();
  step_.time_scale = t.time_scale();
  // Relative to a 0.01 s step: at 0.02 s the factor is 0.5 and its inverse 2.
  step_.fixedTimeFactor = 0.01f / step_.fixed_dt;
  step_.inverseFixedTimeFactor = 1.0f / step_.fixedTimeFactor;
  // Looked up once: the subsystem lives as long as the engine, and the wheels cast into it every step.
  if (!step_.physics) step_.physics = &engine::Physics::Of(Component::engine());
  const Vector3 g = step_.physics->gravity();
  // Up is against gravity. Zero gravity has no direction, so the world's Y axis stands in.
  step_.world_up = g.SqrMagnitude() > 0 ? (-g).Normalized() : Vector3::Up();
}

// Needs a non-null rb, which FixedUpdate checks. Inherited input comes first, because the burnout
// and reverse decisions below read it.
void VehicleParent::BodyStep() {
  if (inputInherit) InheritInput();
  if (wheelLoopDone && !wheelGroups.empty()) {
    wheelLoopDone = false;
    StartRoutine(WheelCheckLoop());
  }
  // Must come before localVelocity, which subtracts the contact velocity gathered here. Wheels
  // step after the body, so these are the contacts of an earlier step.
  GetGroundedWheels();

  if (groundedWheels > 0) {
    crashing = false;
    if (skidsteering) {
      for (std::size_t i = 0; i < std::min<std::size_t>(4, wheels.size()); ++i) {
        Wheel* w = wheels[i].get();
        if (!w || !w->suspensionParent) continue;
        const float a = w->suspensionParent->steerAngle;
        // Relies on wheel order: indexes 0 and 1 slow down on a negative angle, 2 and 3 on a
        // positive one. At -0.3 the first pair gets 0.7 and the second keeps 1.
        const bool slowed = i < 2 ? a < -0.01f : a > 0.01f;
        w->skidsteer_modifier = slowed ? 1 - std::fabs(a) : 1.0f;
      }
    }
  }

  const engine::Transform& t = transform();
  const Vector3 v = rb->velocity();
  // Relative to the surface under the wheels, so a vehicle parked on a moving surface reads about
  // 0, while velMag stays the world speed.
  localVelocity = t.InverseTransformDirection(v - wheelContactsVelocity);
  localAngularVel = t.InverseTransformDirection(rb->angular_velocity());
  velMag = v.Magnitude();
  sqrVelMag = v.SqrMagnitude();
  forwardDir = t.forward();
  rightDir = t.right();
  upDir = t.up();
  forwardDot = Vector3::Dot(forwardDir, step_.world_up);
  rightDot = Vector3::Dot(rightDir, step_.world_up);
  // 1 when upright, 0 on its side and -1 on its roof.
  upDot = Vector3::Dot(upDir, step_.world_up);

  if (engine::Transform* n = norm.get()) {
    const Vector3 normal = groundedWheels == 0 ? upDir : wheelNormalAverage;
    // The object's forward axis, not its up axis, points along the normal; the body's forward only
    // settles the turn about it.
    n->SetPositionAndRotation(t.position(), engine::Quaternion::LookRotation(normal, forwardDir));
  }

  // The share of the remaining gap closed per step: 0.02 s with a smoothness of 0.5 gives 0.1.
  const float fraction = m::Clamp(step_.fixed_dt * (1 - burnoutSmoothness) * 10, 0.0f, 1.0f);
  if (groundedWheels > 0 && !accelAxisIsBrake && burnoutThreshold >= 0 && accelInput > burnoutThreshold &&
      brakeInput > burnoutThreshold) {
    // Fades with speed: full throttle aims at 1 when standing, 0.5 at 2.5 m/s and 0 from 5 m/s on.
    const float target = std::fabs(accelInput) * (5 - std::min(std::fabs(localVelocity.z), 5.0f)) / 5;
    burnout = m::Lerp(burnout, target, fraction);
  } else if (burnout > 0.01f) {
    burnout = m::Lerp(burnout, 0, fraction);
  } else {
    // The fade alone would only approach zero, and the reverse test below needs exactly 0.
    burnout = 0;
  }
  if (GasMotor* e = engine.get()) burnout *= e->health;

  // Reverse engages below 1 m/s forward. Once the brake is released it stays on while the vehicle
  // still rolls backwards, and ends at standstill or in forward motion.
  if (brakeIsReverse && brakeInput > 0 && localVelocity.z < 1 && burnout == 0)
    reversing = true;
  else if (localVelocity.z >= 0 || burnout > 0)
    reversing = false;
}

void VehicleParent::FixedUpdate() {
  if (!started_) return;
  UpdateStepValues();
  // A kinematic or inactive body skips its own step and the assist, but the parts below are still
  // stepped.
  const bool dynamic = rb && rb->is_active_and_enabled() && !rb->is_kinematic();
  if (dynamic) {
    BodyStep();
    if (VehicleAssist* a = assist_.get(); a && a->is_active_and_enabled()) a->PhysicsStep();
  }
  for (auto& e : motors_)
    if (e && e->is_active_and_enabled()) e->PhysicsStep();
  for (auto& t : transmissions_)
    if (t && t->is_active_and_enabled()) t->PhysicsStep();
  for (auto& s : steering_)
    if (s && s->is_active_and_enabled()) s->PhysicsStep();
  for (auto& s : suspensions_)
    if (s && s->is_active_and_enabled()) s->PhysicsStep();
  // Two passes, so that each wheel's contact step is done before the first wheel's force step.
  for (auto& w : wheels)
    if (w && w->is_active_and_enabled()) w->PhysicsStepContact();
  for (auto& w : wheels)
    if (w && w->is_active_and_enabled()) w->PhysicsStepForces();
}

void VehicleParent::Update() {
  // A press seen in this Update is marked below and cleared in the next one, so it stays readable
  // for one frame, including the fixed steps in between.
  if (inputInherit) InheritInputOneShot();
  if (stopUpshift) {
    upshiftPressed = false;
    stopUpshift = false;
  }
  if (stopDownShift) {
    downshiftPressed = false;
    stopDownShift = false;
  }
  if (upshiftPressed) stopUpshift = true;
  if (downshiftPressed) stopDownShift = true;
}

void VehicleParent::OnDestroy() {
  // Start created the orientation object separately in the scene, so it has to be destroyed here
  // along with the vehicle.
  if (engine::Transform* n = norm.get()) scene().Destroy(&n->object());
}

}  // namespace game
