#pragma once
// A field tile with a stand-in level (implements' host and bale lists), an offline room with the
// bale templates, and a machine carrying a tank and a feeder hinge, onto which the harvest
// templates are hitched by hand and moved along the tile without physics.
#include <memory>
#include <string_view>
#include <vector>

#include "fields/field_fixture.h"
#include "platform/core/scene.h"
#include "platform/net/network_client.h"
#include "platform/net/network_scene.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/bale_host.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/header_carrier.h"
#include "vehicles/implement_controller.h"
#include "support/test_implement_host.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/bale_templates.h"
#include "world/harvest_templates.h"

namespace game::test {

// The level's bale lists as the balers fill them.
class TestBaleHost final : public engine::Component, public BaleHost {
 public:
  std::vector<std::pair<harvest::BaleKind, engine::Ref<engine::Transform>>> bales;

  void ListBale(harvest::BaleKind kind, engine::Transform& bale) override { bales.emplace_back(kind, bale); }

  int BalesOf(harvest::BaleKind kind) const {
    int n = 0;
    for (const auto& [k, t] : bales) n += k == kind && t ? 1 : 0;
    return n;
  }
};

class TestCarrier final : public engine::Component, public HeaderCarrier {
 public:
  CropType crop = CropType::none;
  int storage = 0, capacity = 9000;
  float moisture = 0, dirt = 0;
  int chaff = 0;

  CropType& tank_crop() override { return crop; }
  int& tank_storage() override { return storage; }
  int tank_capacity() const override { return capacity; }
  float& tank_moisture() override { return moisture; }
  float& carrier_dirt() override { return dirt; }
  engine::Vector3 straw_output() const override { return transform().position() - engine::Vector3(0, 0, 6); }
  void ShowChaff() override { ++chaff; }
};

class HarvestRig {
 public:
  static constexpr float kDt = 1.0f / 32;  // binary-exact frames: a 0.05 s tick every second frame

  explicit HarvestRig(harvest::FeederMachine machine = harvest::FeederMachine::combine) {
    engine::Engine& e = field.engine;
    auto client = std::make_unique<engine::NetworkClient>();
    client->SetOfflineMode(true);
    client->CreateRoom("offline");
    net = e.AddSubsystem(std::make_unique<engine::NetworkScene>(e, std::move(client)));
    RegisterBaleTemplates(e);
    RegisterHarvestTemplates(e);
    host = field.host->object().AddComponent<TestImplementHost>();
    host->tile = field.tile;
    host->crop_moisture = 18;
    level = field.host->object().AddComponent<TestBaleHost>();
    engine::SceneObject* m = e.scene().CreateObject("Machine");
    m->SetTag("Vehicle");
    hitches = m->AddComponent<VehicleHitches>();
    tank = m->AddComponent<TestCarrier>();
    feeder = m->AddComponent<FeederHinge>();
    feeder->machine = machine;
    e.Step(kDt);
  }

  // A harvest template standing with its origin over tile cell (x, z), facing +z, hitched.
  ImplementController& Tool(std::string_view path, float x, float z) {
    engine::SceneObject* o = field.engine.scene().Instantiate(path, field.World(x, z, 0), engine::Quaternion::Identity());
    auto* ic = o->GetComponent<ImplementController>();
    if (auto* rb = o->GetComponent<engine::RigidBody>()) rb->SetKinematic(true);
    ic->is_connected = true;
    ic->connected_vehicle = hitches;
    hitches->connected_implement = ic;
    field.engine.Step(kDt);
    return *ic;
  }

  // The machine's driving body, without a rigid body: its reversing and range flags stay as set.
  VehicleParent& Body() {
    engine::SceneObject& m = hitches->object();
    VehicleParent* body = m.GetComponent<VehicleParent>();
    return body ? *body : *m.AddComponent<VehicleParent>();
  }

  void Wait(int frames) {
    for (int i = 0; i < frames; ++i) field.engine.Step(kDt);
  }
  // Moves the tool `metres` along +z at `speed` m/s, stepping every frame.
  void Drive(ImplementController& ic, float metres, float speed = 2) {
    const int frames = static_cast<int>(metres / (speed * kDt) + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine::Transform& t = ic.transform();
      t.SetPosition(t.position() + engine::Vector3(0, 0, speed * kDt));
      field.engine.Step(kDt);
    }
  }
  // Puts `crop` on the cells x0..x1, z0..z1 (inclusive).
  void Fill(int x0, int z0, int x1, int z1, CropType crop, const Layers& layers = {}) {
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) field.Put(x, z, crop, layers);
  }
  int Count(CropType crop) const { return field.tile->CropCounts()[static_cast<std::size_t>(crop)]; }

  FieldFixture field;
  engine::NetworkScene* net = nullptr;
  TestImplementHost* host = nullptr;
  TestBaleHost* level = nullptr;
  VehicleHitches* hitches = nullptr;
  TestCarrier* tank = nullptr;
  FeederHinge* feeder = nullptr;
};

}  // namespace game::test
