#pragma once
// A field tile with a stand-in level that hands it to implements, a pulling vehicle whose driving
// state a test sets, and bare implements (no body, moved by hand) with work volumes laid so that
// each covers whole cells: a box from cell c - 0.4 to c + n - 0.6 takes exactly cells c .. c+n-1.
#include <vector>

#include "fields/field_fixture.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/vehicle_hitches.h"

namespace game::test {

class RigHost final : public engine::Component, public ImplementHost {
 public:
  FieldController* tile = nullptr;
  bool driving = false;
  engine::Ref<engine::SceneObject> driven;
  std::vector<engine::Ref<engine::SceneObject>> list;

  const std::vector<engine::Ref<engine::SceneObject>>& implements() const override { return list; }
  void AddImplement(engine::SceneObject& o) override { list.emplace_back(o); }
  void RemoveImplement(const engine::SceneObject&) override {}
  FieldController* FieldTileAt(const engine::Vector3&) const override { return tile; }
  bool playing_multiplayer() const override { return false; }
  bool is_driving() const override { return driving; }
  const engine::SceneObject* driven_vehicle() const override { return driven.get(); }
  engine::Vector3 player_position() const override { return {}; }
  engine::Vector3 camera_position() const override { return {}; }
  bool ResetEquipmentHome(engine::SceneObject&) override { return false; }
  engine::NetworkView* multiplayer_view() const override { return nullptr; }
};

class RigVehicleState final : public engine::Component, public HitchedVehicleState {
 public:
  bool driving = false, mp_driven = false, hired = false;
  bool is_driving() const override { return driving; }
  bool is_mp_driven() const override { return mp_driven; }
  bool has_hired_worker() const override { return hired; }
  bool is_towed() const override { return false; }
  void DismissHiredWorker() override { hired = false; }
};

class FieldWorkRig {
 public:
  // Frames of 1/32 s: binary-exact, so the work ticks fall on known frames (a planter's 0.05 s
  // tick every 2 frames, a 0.1 s tick every 4).
  static constexpr float kDt = 1.0f / 32;
  // Where the strips start, in the tile's cells.
  static constexpr int kStartX = 40, kStartZ = 60;

  explicit FieldWorkRig(const TileSetup& setup = {}) : field(setup) {
    engine::Scene& scene = field.engine.scene();
    host = field.host->object().AddComponent<RigHost>();
    host->tile = field.tile;
    engine::SceneObject* tractor = scene.CreateObject("Tractor");
    tractor->SetTag("Vehicle");
    vehicle = tractor->AddComponent<VehicleHitches>();
    state = tractor->AddComponent<RigVehicleState>();
    vehicle->VC = engine::Ref<HitchedVehicleState>(state, *state);
    host->driven = *tractor;
    host->driving = true;
    state->driving = true;
  }

  engine::Scene& scene() { return field.engine.scene(); }

  // An implement of type T standing at cell (kStartX, kStartZ) with one work volume per entry
  // of `widths` (cells across, side by side from kStartX), `depth` metres long and centred on
  // the implement's origin.
  template <class T>
  T& Implement(const std::vector<int>& widths, float depth = 0.8f) {
    engine::SceneObject* o = scene().CreateObject("Implement");
    o->SetTag("Implement");
    o->transform().SetPosition(Origin());
    T* ic = o->AddComponent<T>();
    int x = 0;
    for (int w : widths) {
      engine::SceneObject* t = scene().CreateObject("Work", &o->transform());
      auto* box = t->AddComponent<engine::BoxCollider>();
      box->SetTrigger(true);
      const float lo = static_cast<float>(x) - 0.4f, hi = static_cast<float>(x + w) - 0.6f;
      box->SetCenter({(lo + hi) / 2, 0.5f, 0});
      box->SetSize({hi - lo, 1, depth});
      ic->triggers.emplace_back(*box);
      x += w;
    }
    implement = ic;
    return *ic;
  }

  // A part set of one hinge that moves at once (in: folded, lifted or stowed), standing in.
  HydraulicController* PartSet(engine::SceneObject& parent, bool start_in = true) {
    engine::SceneObject* o = scene().CreateObject("Parts", &parent.transform());
    engine::SceneObject* part = scene().CreateObject("Part", &o->transform());
    auto* hc = o->AddComponent<HydraulicController>();
    hc->transforms.emplace_back(part->transform());
    hc->in_angles = {{0, 0, 90}};
    hc->out_angles = {{0, 0, 0}};
    hc->speed = {1000};
    if (start_in) hc->ForceIn(); else hc->ForceOut();
    return hc;
  }

  void Hitch(ImplementController& ic) {
    ic.is_connected = true;
    ic.connected_vehicle = vehicle;
    vehicle->connected_implement = ic;
  }

  // Frames of one work period for a tick: the first frame count whose time exceeds it.
  static int FramesPerStep(float tick) {
    int frames = 1;
    while (static_cast<float>(frames) * kDt <= tick) ++frames;
    return frames;
  }

  // Frames at a standstill.
  void Wait(int frames) {
    for (int i = 0; i < frames; ++i) field.engine.Step(kDt);
  }
  // Frames while the implement moves forward (+z) at `speed` m/s.
  void Drive(float speed, int frames) {
    engine::Transform& t = implement->transform();
    for (int i = 0; i < frames; ++i) {
      t.SetPosition(t.position() + engine::Vector3(0, 0, speed * kDt));
      field.engine.Step(kDt);
    }
  }

  // The tile point under the implement's origin: its first volume starts 0.4 m before cell
  // kStartX; the volumes' middle lies on the line z = kStartZ.
  engine::Vector3 Origin() const {
    return field.World(static_cast<float>(kStartX), static_cast<float>(kStartZ), 0);
  }

  // Cells of the tile for which `pred` holds.
  template <class P>
  int Count(P pred) const {
    int n = 0;
    for (int x = 0; x < kTileCells; ++x)
      for (int z = 0; z < kTileCells; ++z) n += pred(x, z) ? 1 : 0;
    return n;
  }

  FieldFixture field;
  RigHost* host = nullptr;
  VehicleHitches* vehicle = nullptr;
  RigVehicleState* state = nullptr;
  ImplementController* implement = nullptr;
};

}  // namespace game::test
