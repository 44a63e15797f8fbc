/*
 * Runs several network clients against one in-process hub and stores what each is told in plain
 * vectors that tests compare. Requests go out through a peer's client; answers and other players'
 * messages come back through the hub and reach that peer's sink and listener. Time moves only in
 * Step, so after a request a test steps before it looks for remote effects.
 */
#pragma once
// Shared fixture of the network tests: game instances on one LocalHub, each with a recording
// sink and listener, stepped together.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/local_hub.h"
#include "platform/net/network_client.h"

namespace engine::testing {

struct RecordingSink : NetworkSink {
  struct Call {
    ActorNumber sender;
    CallMessage call;
  };
  struct State {
    ActorNumber sender;
    double time;
    ViewState state;
  };
  struct OwnerChange {
    ViewId view;
    ActorNumber before, after;
  };
  std::vector<Call> calls;
  std::vector<std::pair<ActorNumber, SpawnMessage>> spawns;
  std::vector<std::pair<ViewId, std::vector<ViewId>>> destroys;
  std::vector<State> states;
  std::vector<OwnerChange> owner_changes;
  int rooms_closed = 0;

  void OnRemoteCall(ActorNumber sender, const CallMessage& call) override { calls.push_back({sender, call}); }
  void OnRemoteSpawn(ActorNumber sender, const SpawnMessage& spawn) override { spawns.emplace_back(sender, spawn); }
  void OnRemoteDestroy(ViewId root, const std::vector<ViewId>& views) override { destroys.emplace_back(root, views); }
  void OnRemoteState(ActorNumber sender, double time, const ViewState& s) override { states.push_back({sender, time, s}); }
  void OnOwnerChanged(ViewId view, ActorNumber before, ActorNumber after) override {
    owner_changes.push_back({view, before, after});
  }
  void OnRoomClosed() override { ++rooms_closed; }
};

// Every event as one line ("joined", "player entered 2 Bea", ...), in the order raised.
struct RecordingListener : NetworkListener {
  std::vector<std::string> events;
  int Count(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 matches only at the start of the line, so "player left" counts "player
    // left 4 D" and no line that merely contains it.
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }
  void OnConnectedToMaster() override { events.push_back("connected"); }
  void OnConnectFailed(ConnectFailCause c) override { events.push_back("connect failed " + std::string(Name(c))); }
  void OnJoinedRoom() override { events.push_back("joined"); }
  void OnJoinRoomFailed(JoinFailCode c, const std::string& m) override {
    events.push_back("join failed " + std::string(Name(c)) + " " + m);
  }
  void OnPlayerEntered(const Player& p) override { events.push_back("player entered " + std::to_string(p.actor) + " " + p.name); }
  void OnPlayerLeft(const Player& p) override { events.push_back("player left " + std::to_string(p.actor) + " " + p.name); }
  void OnConnectionLost(DisconnectCause c) override { events.push_back("connection lost " + std::string(Name(c))); }
  void OnMasterSwitched(const Player& p) override { events.push_back("master switched " + std::to_string(p.actor)); }
  void OnLeftRoom() override { events.push_back("left room"); }
};

struct Peer {
  int hub_id = -1;
  std::unique_ptr<NetworkClient> client;
  RecordingSink sink;
  RecordingListener events;
  // Lets p->X() call the client while p.sink and p.events reach the recorders.
  NetworkClient* operator->() { return client.get(); }
};

inline constexpr const char* kVersion = "test-1";

class HubFixture {
 public:
  explicit HubFixture(double latency = 0) : hub(latency) {}
  // Peer destroys its members in reverse order, events before client, so the listener is taken off
  // while both still exist.
  ~HubFixture() {
    for (auto& p : peers) p->client->RemoveListener(&p->events);
  }

  // The returned reference stays valid as more peers are added, because the vector holds pointers
  // and a Peer never moves.
  Peer& Add(const std::string& name) {
    auto p = std::make_unique<Peer>();
    auto backend = hub.NewClient();
    // The id is read before the backend is moved into the client.
    p->hub_id = LocalHub::IdOf(*backend);
    p->client = std::make_unique<NetworkClient>(std::move(backend));
    p->client->SetPlayerName(name);
    p->client->SetSink(&p->sink);
    p->client->AddListener(&p->events);
    peers.push_back(std::move(p));
    return *peers.back();
  }

  // The hub advances first, so what falls due in a frame is there when the clients are serviced in
  // that same frame. At the default dt, 50 frames make one second.
  void Step(int frames = 1, double dt = 0.02) {
    for (int i = 0; i < frames; ++i) {
      hub.Advance(dt);
      for (auto& p : peers) p->client->Service(dt);
    }
  }

  // Connects `p` and joins (or creates) `room`, stepping until it is in.
  void ConnectAndJoin(Peer& p, const std::string& room) {
    p->ConnectUsingSettings(kVersion);
    // Gives up quietly after 50 frames, so a connection that fails shows in the test's own checks
    // and not as a hang.
    for (int i = 0; i < 50 && !p->IsConnected(); ++i) Step();
    p->JoinOrCreateRoom(room);
    for (int i = 0; i < 50 && !p->InRoom(); ++i) Step();
  }

  // `n` players named A, B, C... in one room, A the master.
  void Room(int n, const std::string& room = "R00M") {
    // Peers join one after another, so in a fresh room peer i becomes actor i + 1. The Step after
    // the loop lets the earlier ones hear of the last arrival.
    for (int i = 0; i < n; ++i) ConnectAndJoin(Add(std::string(1, static_cast<char>('A' + i))), room);
    Step();
  }

  Peer& operator[](std::size_t i) { return *peers[i]; }

  // Declared before peers and so destroyed after them: the clients and their backends go while the
  // hub still exists.
  LocalHub hub;
  std::vector<std::unique_ptr<Peer>> peers;
};

}  // namespace engine::testing
