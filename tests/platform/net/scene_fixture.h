/*
 * Runs several networked game instances in one process, so that a test can act on one and look at
 * the others. Game owns the hub and the instances, and Instance builds one engine, registers its
 * templates and loads the scene. Components on the built objects record the calls, creation
 * notices and poses they are handed. Game::Step advances the hub and then every engine by the same
 * time, so a test usually acts, steps and then checks.
 */
#pragma once
// Game instances for the scene-level network tests: each its own Engine with a NetworkScene on a
// shared LocalHub, the scene "Farm" with a scene view (id 1) on "MultiplayerController", and a
// few templates.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/call_table.h"
#include "platform/net/local_hub.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_spawn_info.h"
#include "platform/net/network_view.h"
#include "platform/net/observed_transform.h"

namespace engine::testing {

// Records the calls it handles.
class Receiver : public Component, public CallReceiver {
 public:
  struct Got {
    std::string call;
    ActorNumber sender;
    std::string sender_name;
    NetArgs args;
  };
  std::vector<Got> got;

  void Ping(const CallInfo& info, int n) { got.push_back({"Ping", info.sender.actor, info.sender.name, {NetValue(n)}}); }
  // Wraps the parameters again in their declared order, so a test can compare the recorded list
  // with the one it sent.
  void Everything(const CallInfo& info, int i, float f, bool b, std::uint8_t y, Vector2 v2, Vector3 v3, Quaternion q,
                  std::string s, std::vector<int> ia, std::vector<bool> ba, std::vector<std::uint8_t> ya,
                  std::vector<Vector2> va) {
    got.push_back({"Everything", info.sender.actor, info.sender.name,
                   {NetValue(i), NetValue(f), NetValue(b), NetValue(y), NetValue(v2), NetValue(v3), NetValue(q),
                    NetValue(s), NetValue(ia), NetValue(ba), NetValue(ya), NetValue(va)}});
  }
  // Destroys its own object from inside the call.
  void SelfDestruct(const CallInfo&) { scene().Destroy(&object()); }

  // The table is a function-local static: built on the first call, shared by all Receivers, and
  // still alive after the reference is returned.
  const CallTableBase& Calls() const override {
    static const auto table = CallTable<Receiver>()
                                  .Add("Ping", &Receiver::Ping)
                                  .Add("Everything", &Receiver::Everything)
                                  .Add("SelfDestruct", &Receiver::SelfDestruct);
    return table;
  }
};

class CreationNotice : public Component {
 public:
  std::vector<NetworkSpawnInfo> notices;
  void OnNetworkCreated(const NetworkSpawnInfo& info) override { notices.push_back(info); }
};

// A rigid body stand-in: records the poses the sync hands it.
class FakeBody : public Component, public NetworkBody {
 public:
  // Not zero, so a velocity that arrives in a sync can be told from a default one.
  Vector3 velocity{2, 0, 0};
  int applied = 0;
  Vector3 NetworkVelocity() const override { return velocity; }
  Vector3 NetworkAngularVelocity() const override { return {}; }
  // Counts the call and moves the transform; both velocities are ignored. A skipped correction
  // therefore leaves `applied` at 0.
  void ApplyNetworkPose(const Vector3& p, const Quaternion& r, const Vector3&, const Vector3&) override {
    ++applied;
    transform().SetPositionAndRotation(p, r);
  }
};

inline constexpr ViewId kMcView = 1;

struct Instance {
  Engine engine;
  NetworkScene* net = nullptr;

  // A null backend is accepted for offline play. `net` does not own the scene subsystem, which is
  // handed to the engine.
  explicit Instance(std::unique_ptr<Backend> backend, const std::string& player) {
    auto client = std::make_unique<NetworkClient>(std::move(backend));
    // Has to come before the next statement, which moves `client` away and leaves it null.
    client->SetPlayerName(player);
    net = engine.AddSubsystem(std::make_unique<NetworkScene>(engine, std::move(client)));
    auto& t = engine.templates();
    t.Register("HVXA_Round_Bale_Hay", [](Scene& s) {
      SceneObject* o = s.CreateObject("Bale");
      o->AddComponent<NetworkView>();
      o->AddComponent<ObservedTransform>();
      o->AddComponent<Receiver>();
      o->AddComponent<CreationNotice>();
      return o;
    });
    t.Register("PlayerCapsule", [](Scene& s) {
      SceneObject* o = s.CreateObject("Capsule");
      o->AddComponent<NetworkView>();
      o->AddComponent<ObservedTransform>();
      return o;
    });
    // Two views: the tractor's own and its loader's on a child.
    t.Register("Vehicles/Tractor", [](Scene& s) {
      SceneObject* o = s.CreateObject("Tractor");
      o->AddComponent<NetworkView>();
      o->AddComponent<ObservedTransform>();
      SceneObject* loader = s.CreateObject("Loader", &o->transform());
      loader->AddComponent<NetworkView>();
      loader->AddComponent<Receiver>();
      return o;
    });
    t.Register("Bodied", [](Scene& s) {
      SceneObject* o = s.CreateObject("Bodied");
      o->AddComponent<NetworkView>();
      auto* obs = o->AddComponent<ObservedTransform>();
      // Both components sit on the same object, so the sync reaches the transform through
      // FakeBody::ApplyNetworkPose.
      obs->body = o->AddComponent<FakeBody>();
      return o;
    });
    t.Register("NoView", [](Scene& s) { return s.CreateObject("Plain"); });
    engine.RegisterScene("Farm", [](Scene& s) {
      SceneObject* o = s.CreateObject("MultiplayerController");
      // Every engine that loads "Farm" gives this object the same id, so the view matches across
      // instances without being spawned.
      o->AddComponent<NetworkView>()->scene_view_id = kMcView;
      o->AddComponent<Receiver>();
    });
    engine.LoadScene("Farm");
  }

  NetworkClient& client() { return net->client(); }
  Receiver& mc() { return *engine.scene().Find("MultiplayerController")->GetComponent<Receiver>(); }
  NetworkView& mc_view() { return *net->FindView(kMcView); }
  // Live objects named `name`.
  std::vector<SceneObject*> All(const std::string& name) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : engine.scene().objects())
      if (o->name() == name) out.push_back(o);
    return out;
  }
  // Null for no match and also for several: with two bales alive it returns null. A non-null
  // result thus proves there is exactly one.
  SceneObject* One(const std::string& name) {
    auto all = All(name);
    return all.size() == 1 ? all[0] : nullptr;
  }
};

class Game {
 public:
  explicit Game(double latency = 0) : hub(latency) {}

  // The reference stays valid as more instances are added, because the vector holds pointers. The
  // new instance is not connected yet; Join does that.
  Instance& Add(const std::string& name) {
    instances.push_back(std::make_unique<Instance>(hub.NewClient(), name));
    return *instances.back();
  }
  // The hub moves first, then the engines in the order they were added. Five frames at the default
  // dt are 0.1 s.
  void Step(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) {
      hub.Advance(dt);
      for (auto& in : instances) in->engine.Step(dt);
    }
  }
  // Each wait gives up after 20 frames, 0.4 s at the default dt, without reporting it. Stepping
  // moves all instances, not just the joining one.
  void Join(Instance& in, const std::string& room = "R00M") {
    in.client().ConnectUsingSettings("test-1");
    for (int i = 0; i < 20 && !in.client().IsConnected(); ++i) Step();
    in.client().JoinOrCreateRoom(room);
    for (int i = 0; i < 20 && !in.client().InRoom(); ++i) Step();
    Step();
  }
  // Each player is in the room before the next is created, so game[i] gets actor number i + 1: A
  // is 1, B is 2. Tests rely on this.
  void Room(int n) {
    for (int i = 0; i < n; ++i) Join(Add(std::string(1, static_cast<char>('A' + i))));
  }
  Instance& operator[](std::size_t i) { return *instances[i]; }

  // Declared before `instances`, so it is destroyed after them and outlives the clients it made.
  LocalHub hub;
  std::vector<std::unique_ptr<Instance>> instances;
};

}  // namespace engine::testing
