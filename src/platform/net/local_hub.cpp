/*
 * Runs several clients and one room server in a single process, joined by a shared core that holds
 * the server, its clock and one event queue per client. Client requests go straight into the
 * server with no delay; what the server answers is stamped with a delivery time, queued, and
 * handed over when that client polls. Time stands still between calls to Advance, so a delayed
 * event stays hidden until the clock reaches its stamp. Endpoints share ownership of the core and
 * so keep working after the hub object is gone.
 */
#include "platform/net/local_hub.h"

#include <algorithm>
#include <map>

#include "platform/net/room_server.h"

namespace engine {
namespace {

struct Queued {
  double time;
  BackendEvent event;
};

}  // namespace

// The room server's answers wait in each client's queue until their delivery time.
struct LocalHub::Core final : RoomServerOutput {
  double latency = 0;
  bool accepting = true;
  int next_client = 1;
  std::map<int, std::vector<Queued>> queues;  // sorted by time, then by arrival
  // Declared after the queues, so it is built later and destroyed first: the queues exist for the
  // server's whole life.
  RoomServer server{*this};

  void Push(int client, BackendEvent event, double delay) {
    auto it = queues.find(client);
    // No queue means the endpoint is gone or the id was never given out; the event is dropped.
    if (it == queues.end()) return;
    Queued q{server.Time() + delay, std::move(event)};
    auto& queue = it->second;
    // upper_bound places the event behind those with an equal time, keeping arrival order. After
    // latency falls from 0.5 to 0.1 at time 1.0, a new event (1.1) goes ahead of one already
    // queued for 1.5.
    auto pos = std::upper_bound(queue.begin(), queue.end(), q.time,
                                [](double t, const Queued& e) { return t < e.time; });
    queue.insert(pos, std::move(q));
  }
  void Deliver(PeerId peer, BackendEvent event) override { Push(peer, std::move(event), latency); }

  void Connect(int id, std::string_view version, std::string_view name) {
    if (server.IsConnected(id)) return;
    if (!accepting) {
      // The refusal travels through the queue like a server answer, so the caller sees it only in
      // a later Poll.
      Push(id, backend_event::ConnectFailed{ConnectFailCause::ServerUnreachable}, latency);
      return;
    }
    server.Connect(id, version, name);
  }

  void Disconnect(int id) {
    server.Disconnect(id);
    // Clearing comes after the server call, so anything that call queued for this client goes too.
    if (auto it = queues.find(id); it != queues.end()) it->second.clear();
  }

  void Drop(int id) {
    if (!server.IsConnected(id)) return;
    server.Drop(id);
    auto& queue = queues[id];
    // Undelivered events are lost with the connection; the clear must come before the push below,
    // or it would wipe ConnectionLost as well.
    queue.clear();
    // A dropped connection is noticed on the spot, not after the network delay.
    Push(id, backend_event::ConnectionLost{DisconnectCause::Timeout}, 0);
  }
};

namespace {

class HubEndpoint final : public Backend {
 public:
  // Indexing creates the empty queue; without it Push would discard everything for this id.
  HubEndpoint(std::shared_ptr<LocalHub::Core> core, int id) : core_(std::move(core)), id_(id) { core_->queues[id_]; }
  ~HubEndpoint() override {
    core_->Disconnect(id_);
    core_->queues.erase(id_);
  }

  int Id() const { return id_; }

  void Connect(std::string_view version, std::string_view name) override { core_->Connect(id_, version, name); }
  void Disconnect() override { core_->Disconnect(id_); }
  void CreateRoom(std::string_view name, const RoomOptions& options) override {
    core_->server.Join(id_, name, options, JoinMode::Create);
  }
  void JoinRoom(std::string_view name) override { core_->server.Join(id_, name, RoomOptions{}, JoinMode::Join); }
  void JoinOrCreateRoom(std::string_view name, const RoomOptions& options, std::string_view) override {
    core_->server.Join(id_, name, options, JoinMode::JoinOrCreate);
  }
  void LeaveRoom() override { core_->server.Leave(id_); }
  void Send(std::vector<std::uint8_t> packet) override { core_->server.Receive(id_, packet); }

  // Takes the due front of the sorted queue, by the hub's clock and not the time passed in. With
  // stamps 1.0, 1.2 and 1.5 at time 1.2, two events move out and one stays.
  void Poll(double, std::vector<BackendEvent>& out) override {
    auto it = core_->queues.find(id_);
    if (it == core_->queues.end()) return;
    auto& queue = it->second;
    std::size_t n = 0;
    while (n < queue.size() && queue[n].time <= core_->server.Time()) ++n;
    for (std::size_t i = 0; i < n; ++i) out.push_back(std::move(queue[i].event));
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(n));
  }
  double Time() const override { return core_->server.Time(); }

 private:
  std::shared_ptr<LocalHub::Core> core_;
  int id_;
};

}  // namespace

LocalHub::LocalHub(double latency_seconds) : core_(std::make_shared<Core>()) { SetLatency(latency_seconds); }
LocalHub::~LocalHub() = default;

// Ids count up from 1 and are not reused, so a late call naming an old client cannot hit a new
// one.
std::unique_ptr<Backend> LocalHub::NewClient() { return std::make_unique<HubEndpoint>(core_, core_->next_client++); }

int LocalHub::IdOf(const Backend& endpoint) {
  auto* e = dynamic_cast<const HubEndpoint*>(&endpoint);
  return e ? e->Id() : -1;
}

void LocalHub::Advance(double dt) { core_->server.Advance(dt); }
double LocalHub::Time() const { return core_->server.Time(); }
// Negative values and NaN become 0. Events already queued keep their delivery times.
void LocalHub::SetLatency(double seconds) { core_->latency = seconds > 0 ? seconds : 0; }
void LocalHub::SetAcceptingConnections(bool accept) { core_->accepting = accept; }
void LocalHub::DropConnection(int client_id) { core_->Drop(client_id); }
void LocalHub::InjectFromClient(int client_id, std::vector<std::uint8_t> packet) {
  core_->server.Receive(client_id, packet);
}
// Bypasses the server, so the packet arrives even if the client is not connected, as long as its
// endpoint exists.
void LocalHub::InjectToClient(int client_id, std::vector<std::uint8_t> packet) {
  core_->Push(client_id, backend_event::Packet{std::move(packet)}, core_->latency);
}

int LocalHub::RoomCount() const { return core_->server.RoomCount(); }
int LocalHub::PlayerCount(std::string_view game_version, std::string_view room) const {
  return core_->server.PlayerCount(game_version, room);
}
int LocalHub::ViewRecordCount(std::string_view game_version, std::string_view room) const {
  return core_->server.ViewRecordCount(game_version, room);
}

}  // namespace engine
