/*
 * Turns axle definitions into a hierarchy of scene objects: a suspension under the root, its wheel
 * under that, then rim and tyre. It first fixes the order of the axle ends, then builds each end
 * in one pass, so the returned list follows that order. References are wired as the parts appear,
 * with each suspension pointing at its wheel and the wheel at its rim and tyre. The result also
 * points back into the caller's axle list.
 */
#include "vehicles/axle_builder.h"

#include <fmt/format.h>

#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "vehicles/drive_force.h"
#include "vehicles/suspension.h"
#include "vehicles/tire_mark_create.h"
#include "vehicles/wheel.h"

namespace game {

std::vector<AxleEnd> AddAxleWheels(engine::Scene& scene, engine::SceneObject& root,
                                   const std::vector<AxleDefinition>& axles, const WheelSetup& setup) {
  struct End {
    std::size_t axle;
    int side;  // -1 left, +1 right
  };
  std::vector<End> ends;
  // With two axles the normal order is 0L, 0R, 1L, 1R, while skid steering gives 0L, 1L, 0R, 1R.
  if (setup.skidsteering) {
    for (int side : {-1, 1})
      for (std::size_t a = 0; a < axles.size(); ++a) ends.push_back({a, side});
  } else {
    for (std::size_t a = 0; a < axles.size(); ++a)
      for (int side : {-1, 1}) ends.push_back({a, side});
  }
  std::vector<AxleEnd> made;
  for (const End& end : ends) {
    const AxleDefinition& a = axles[end.axle];
    const std::string tag = fmt::format("{}{}", end.axle, end.side < 0 ? "L" : "R");
    engine::SceneObject* s_object = scene.CreateObject("Suspension_" + tag, &root.transform());
    // The side sign mirrors the mount: a half track of 0.9 puts the left end at x -0.9 and the
    // right at +0.9.
    s_object->transform().SetLocalPosition({end.side * a.half_track, a.height, a.z});
    // The suspension's forward axis is the axle, pointing out of the body.
    s_object->transform().SetLocalRotation(engine::Quaternion::Euler(0, end.side * 90.0f, 0));
    auto* s_drive = s_object->AddComponent<DriveForce>();
    auto* s = s_object->AddComponent<Suspension>();
    // Suspension and wheel each get a DriveForce of their own, on their own object, so the two
    // hold separate drive values.
    s->targetDrive = s_drive;
    s->suspensionDistance = a.suspension_distance;
    s->springForce = a.spring_force;
    s->springDampening = a.spring_dampening;
    s->brakeForce = a.brake_force;
    s->ebrakeForce = a.ebrake_force;
    s->ebrakeEnabled = a.ebrake_force > 0;
    s->camberCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::Linear(0, 0, 1, 0); });
    s->driveEnabled = a.driven;
    // Only a steered axle gets a range, so 35 degrees becomes -35 to 35; a fixed or skid axle
    // stays at zero.
    s->steerRangeMin = a.steering == AxleSteering::steered ? -a.steer_degrees : 0.0f;
    s->steerRangeMax = a.steering == AxleSteering::steered ? a.steer_degrees : 0.0f;
    s->ackermannFactor = a.ackermann;
    s->skidSteerBrake = a.steering == AxleSteering::skid;

    engine::SceneObject* w_object = scene.CreateObject("Wheel_" + tag, &s_object->transform());
    // The wheel starts halfway down the travel: a suspension distance of 0.4 puts it 0.2 below the
    // mount.
    w_object->transform().SetLocalPosition({0, -a.suspension_distance * 0.5f, 0});
    auto* w = w_object->AddComponent<Wheel>();
    w->targetDrive = w_object->AddComponent<DriveForce>();
    w->tireRadius = a.tire_radius;
    w->rimRadius = a.rim_radius;
    w->tireWidth = a.tire_width;
    w->rimWidth = a.rim_width;
    w->axleFriction = a.axle_friction;
    w->forwardFriction = a.forward_friction;
    w->sidewaysFriction = a.sideways_friction;
    w->frictionSmoothness = setup.friction_smoothness;
    w->feedbackRpmBias = setup.feedback_rpm_bias;
    if (setup.forward_friction_curve.length() > 0) w->forwardFrictionCurve = setup.forward_friction_curve;
    if (setup.sideways_friction_curve.length() > 0) w->sidewaysFrictionCurve = setup.sideways_friction_curve;
    s->wheel = w;
    // Tracks in the field behind every wheel.
    w_object->AddComponent<TireMarkCreate>()->w = w;
    engine::SceneObject* rim = scene.CreateObject("Rim", &w_object->transform());
    w->rim = rim->transform();
    w->tire = scene.CreateObject("Tire", &rim->transform())->transform();
    // The entry keeps a pointer to the element of `axles`, so that vector must outlive the
    // returned list and must not be reallocated meanwhile.
    made.push_back({s, &a});
  }
  return made;
}

}  // namespace game
