#include "platform/net/local_hub.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/byte_reader.h"
#include "platform/core/log.h"
#include "platform/net/view_table.h"
#include "platform/net/wire.h"

namespace engine {
namespace {

struct Queued {
  double time;
  std::uint64_t seq;
  BackendEvent event;
};

// Scene view ids a room records as they are used; the scene has a few dozen.
constexpr std::size_t kMaxRoomSceneViews = 4096;

struct Member {
  ActorNumber actor = kNoActor;
  int client = -1;  // -1 while inactive (connection dropped, waiting out the time to live)
  std::string name;
  double inactive_since = 0;
};

using RoomKey = std::pair<std::string, std::string>;  // game version, room name

struct Room {
  RoomKey key;
  RoomOptions options;
  ActorNumber next_actor = 1;
  std::vector<Member> members;  // in actor order
  ActorNumber master = kNoActor;
  double empty_since = -1;
  ViewTable views{kMaxRoomSceneViews};
  std::map<ViewId, std::pair<double, ViewState>> states;  // latest state per view, with its time

  Member* FindMember(ActorNumber actor) {
    for (Member& m : members)
      if (m.actor == actor) return &m;
    return nullptr;
  }
  std::vector<Player> ActivePlayers() const {
    std::vector<Player> out;
    for (const Member& m : members)
      if (m.client >= 0) out.push_back({m.actor, m.name});
    return out;
  }
  // In joining order; once the range is used up, the lowest number nobody in the room holds.
  ActorNumber NewActor() {
    if (next_actor <= kMaxActorNumber) return next_actor++;
    for (ActorNumber a = 1; a <= kMaxActorNumber; ++a)
      if (!FindMember(a)) return a;
    return kNoActor;
  }
  ActorNumber LowestActive() const {
    for (const Member& m : members)
      if (m.client >= 0) return m.actor;
    return kNoActor;
  }
};

struct ClientSlot {
  bool connected = false;
  std::string version;
  std::string name;
  bool in_room = false;
  RoomKey room;
  ActorNumber actor = kNoActor;
  std::vector<Queued> queue;  // sorted by (time, seq)
};

}  // namespace

struct LocalHub::Core {
  double now = 0;
  double latency = 0;
  bool accepting = true;
  std::uint64_t seq = 0;
  int next_client = 1;
  std::map<int, ClientSlot> clients;
  std::map<RoomKey, Room> rooms;

  void Push(int client, BackendEvent event, double delay) {
    auto it = clients.find(client);
    if (it == clients.end()) return;
    Queued q{now + delay, ++seq, std::move(event)};
    auto& queue = it->second.queue;
    auto pos = std::upper_bound(queue.begin(), queue.end(), q.time,
                                [](double t, const Queued& e) { return t < e.time; });
    queue.insert(pos, std::move(q));
  }
  void Push(int client, BackendEvent event) { Push(client, std::move(event), latency); }

  Room* RoomOf(int client) {
    auto it = clients.find(client);
    if (it == clients.end() || !it->second.in_room) return nullptr;
    auto r = rooms.find(it->second.room);
    return r == rooms.end() ? nullptr : &r->second;
  }

  void Broadcast(Room& room, const BackendEvent& event, ActorNumber except = kNoActor) {
    for (const Member& m : room.members)
      if (m.client >= 0 && m.actor != except) Push(m.client, event);
  }

  // ---- requests ----

  void Connect(int id, std::string_view version, std::string_view name) {
    ClientSlot& c = clients[id];
    if (c.connected) return;
    if (!accepting) {
      Push(id, backend_event::ConnectFailed{ConnectFailCause::ServerUnreachable});
      return;
    }
    c.connected = true;
    c.version = std::string(version);
    c.name = std::string(name);
    Push(id, backend_event::Connected{});
  }

  void Disconnect(int id) {
    auto it = clients.find(id);
    if (it == clients.end()) return;
    if (it->second.in_room) LeaveRoom(id, false);
    it->second.connected = false;
    it->second.queue.clear();
  }

  enum class JoinMode { Create, Join, JoinOrCreate };

  void Join(int id, std::string_view name, const RoomOptions& options, JoinMode mode) {
    ClientSlot& c = clients[id];
    if (!c.connected || c.in_room) {
      Push(id, backend_event::JoinFailed{JoinFailCode::InvalidRequest, "Not ready to join a room"});
      return;
    }
    RoomKey key{c.version, std::string(name)};
    auto it = rooms.find(key);
    if (it != rooms.end() && mode == JoinMode::Create) {
      Push(id, backend_event::JoinFailed{JoinFailCode::RoomExists, "A room with this name already exists"});
      return;
    }
    if (it == rooms.end()) {
      if (mode == JoinMode::Join) {
        Push(id, backend_event::JoinFailed{JoinFailCode::RoomNotFound, "Room does not exist"});
        return;
      }
      if (name.empty() || options.max_players < 1 || options.max_players > kMaxActorNumber) {
        Push(id, backend_event::JoinFailed{JoinFailCode::InvalidRequest, "Bad room name or options"});
        return;
      }
      it = rooms.emplace(key, Room{}).first;
      it->second.key = key;
      it->second.options = options;
    }
    Room& room = it->second;
    if (static_cast<int>(room.members.size()) >= room.options.max_players) {
      Push(id, backend_event::JoinFailed{JoinFailCode::RoomFull, "Room is full"});
      return;
    }
    const ActorNumber actor = room.NewActor();
    if (actor == kNoActor) {
      Push(id, backend_event::JoinFailed{JoinFailCode::RoomFull, "No actor numbers left in this room"});
      return;
    }
    Member m{actor, id, c.name, 0};
    room.members.push_back(m);
    room.empty_since = -1;
    if (room.master == kNoActor) room.master = m.actor;
    c.in_room = true;
    c.room = key;
    c.actor = m.actor;

    backend_event::Joined joined{key.second, m.actor, room.master, room.ActivePlayers()};
    Push(id, std::move(joined));
    Replay(room, id);
    Broadcast(room, backend_event::PlayerEntered{Player{m.actor, m.name}}, m.actor);
  }

  // What a joining player needs to catch up: the live spawned objects, owners that differ from
  // what the spawns say, and each view's latest state; all sent as from the server.
  void Replay(Room& room, int id) {
    std::map<ViewId, ActorNumber> spawn_owner;
    for (const auto& [root, spawn] : room.views.Spawns()) {
      Push(id, backend_event::Packet{EncodeServerPacket(kServerActor, Message{spawn})});
      for (ViewId v : spawn.views) spawn_owner[v] = spawn.owner;
    }
    for (const auto& [view, record] : room.views.Records()) {
      auto s = spawn_owner.find(view);
      const ActorNumber implied = s == spawn_owner.end() ? kNoActor : s->second;
      if (record.owner != implied) {
        Push(id, backend_event::Packet{EncodeServerPacket(kServerActor, Message{OwnershipMessage{view, record.owner}})});
      }
    }
    for (const auto& [view, timed] : room.states) {
      StateMessage state{timed.first, {timed.second}};
      Push(id, backend_event::Packet{EncodeServerPacket(kServerActor, Message{std::move(state)})});
    }
  }

  void RemoveMember(Room& room, ActorNumber actor) {
    auto it = std::find_if(room.members.begin(), room.members.end(), [&](const Member& m) { return m.actor == actor; });
    if (it == room.members.end()) return;
    room.members.erase(it);
    if (room.master == actor) {
      room.master = room.LowestActive();
      if (room.master != kNoActor) Broadcast(room, backend_event::MasterChanged{room.master});
    }
    Broadcast(room, backend_event::PlayerLeft{actor});
    auto outcome = room.views.PlayerLeft(actor, room.master);
    for (const auto& obj : outcome.destroyed)
      for (ViewId v : obj.views) room.states.erase(v);
    if (room.members.empty()) room.empty_since = now;
  }

  void LeaveRoom(int id, bool notify) {
    Room* room = RoomOf(id);
    ClientSlot& c = clients[id];
    if (!room) return;
    c.in_room = false;
    RemoveMember(*room, c.actor);
    c.actor = kNoActor;
    if (notify) Push(id, backend_event::LeftRoom{});
    CloseEmptyRooms();
  }

  void Drop(int id) {
    auto it = clients.find(id);
    if (it == clients.end() || !it->second.connected) return;
    ClientSlot& c = it->second;
    if (Room* room = RoomOf(id)) {
      Member* m = room->FindMember(c.actor);
      m->client = -1;
      m->inactive_since = now;
      if (room->master == c.actor) {
        room->master = room->LowestActive();
        if (room->master != kNoActor) Broadcast(*room, backend_event::MasterChanged{room->master});
      }
      if (room->options.player_ttl_ms <= 0) RemoveMember(*room, c.actor);
    }
    c.connected = false;
    c.in_room = false;
    c.actor = kNoActor;
    c.queue.clear();
    // A dropped connection is noticed on the spot, not after the network delay.
    Push(id, backend_event::ConnectionLost{DisconnectCause::Timeout}, 0);
    CloseEmptyRooms();
  }

  void CloseEmptyRooms() {
    for (auto it = rooms.begin(); it != rooms.end();) {
      Room& r = it->second;
      bool close = r.members.empty() && r.empty_since >= 0 &&
                   now - r.empty_since >= r.options.empty_room_ttl_ms / 1000.0;
      it = close ? rooms.erase(it) : std::next(it);
    }
  }

  void Advance(double dt) {
    if (dt > 0) now += dt;
    for (auto& [key, room] : rooms) {
      std::vector<ActorNumber> expired;
      for (const Member& m : room.members)
        if (m.client < 0 && now - m.inactive_since >= room.options.player_ttl_ms / 1000.0) expired.push_back(m.actor);
      for (ActorNumber a : expired) RemoveMember(room, a);
    }
    CloseEmptyRooms();
  }

  // ---- relaying ----

  void Receive(int id, std::span<const std::uint8_t> packet) {
    Room* room = RoomOf(id);
    if (!room) {
      log::Warning("Room service: dropped a packet from client {} outside any room", id);
      return;
    }
    const ActorNumber sender = clients[id].actor;
    if (packet.size() > kMaxPacketBytes) {
      log::Warning("Room service: dropped a {}-byte packet from player {}: larger than {}", packet.size(), sender,
                   kMaxPacketBytes);
      return;
    }
    ByteReader in(packet);
    std::string error;
    auto header = ReadClientPacketHeader(in, &error);
    const std::size_t body_start = in.Position();
    std::optional<Message> message;
    if (header) message = ReadMessage(in, &error);
    if (message && !in.AtEnd()) {
      message.reset();
      error = "trailing bytes";
    }
    if (!message) {
      log::Warning("Room service: dropped a malformed packet from player {}: {}", sender, error);
      return;
    }
    if (header->route == Route::Player) {
      Member* to = room->FindMember(header->actor);
      if (!to || to->client < 0) {
        log::Warning("Room service: dropped {} from player {} to player {}: not in the room", KindName(*message),
                     sender, header->actor);
        return;
      }
    }
    if (!Accept(*room, sender, *message)) return;

    auto bytes = EncodeServerPacket(sender, packet.subspan(body_start));
    for (const Member& m : room->members) {
      if (m.client < 0) continue;
      bool to = false;
      switch (header->route) {
        case Route::Others: to = m.actor != sender; break;
        case Route::All: to = true; break;
        case Route::Master: to = m.actor == room->master; break;
        case Route::Player: to = m.actor == header->actor; break;
      }
      if (to) Push(m.client, backend_event::Packet{bytes});
    }
  }

  // The room's own bookkeeping of what it relays; false refuses the message.
  bool Accept(Room& room, ActorNumber sender, const Message& message) {
    if (auto* spawn = std::get_if<SpawnMessage>(&message)) {
      std::string why = room.views.CheckSpawn(*spawn, sender);
      if (!why.empty()) {
        log::Warning("Room service: refused spawn of '{}' from player {}: {}", spawn->template_name, sender, why);
        return false;
      }
      room.views.AddSpawn(*spawn);
    } else if (auto* destroy = std::get_if<DestroyMessage>(&message)) {
      std::string why = room.views.CheckDestroy(destroy->view, sender, room.master);
      if (!why.empty()) {
        log::Warning("Room service: refused destroy of view {} from player {}: {}", destroy->view, sender, why);
        return false;
      }
      for (ViewId v : room.views.RemoveObject(destroy->view)) room.states.erase(v);
    } else if (auto* change = std::get_if<OwnershipMessage>(&message)) {
      std::string why = room.views.CheckOwnership(*change, sender, room.master, room.ActivePlayers());
      if (!why.empty()) {
        log::Warning("Room service: refused ownership change of view {} from player {}: {}", change->view, sender,
                     why);
        return false;
      }
      room.views.SetOwner(change->view, change->owner);
    } else if (auto* state = std::get_if<StateMessage>(&message)) {
      // Kept for joiners: the newest state of each view the room knows, from its owner.
      for (const ViewState& s : state->views) {
        if (room.views.OwnerOf(s.view, room.master) == sender && room.views.TakeStateTime(s.view, state->time)) {
          room.states[s.view] = {state->time, s};
        }
      }
    }
    return true;
  }
};

namespace {

class HubEndpoint final : public Backend {
 public:
  HubEndpoint(std::shared_ptr<LocalHub::Core> core, int id) : core_(std::move(core)), id_(id) {
    core_->clients[id_];
  }
  ~HubEndpoint() override {
    core_->Disconnect(id_);
    core_->clients.erase(id_);
  }

  int Id() const { return id_; }

  void Connect(std::string_view version, std::string_view name) override { core_->Connect(id_, version, name); }
  void Disconnect() override { core_->Disconnect(id_); }
  void CreateRoom(std::string_view name, const RoomOptions& options) override {
    core_->Join(id_, name, options, LocalHub::Core::JoinMode::Create);
  }
  void JoinRoom(std::string_view name) override { core_->Join(id_, name, RoomOptions{}, LocalHub::Core::JoinMode::Join); }
  void JoinOrCreateRoom(std::string_view name, const RoomOptions& options, std::string_view) override {
    core_->Join(id_, name, options, LocalHub::Core::JoinMode::JoinOrCreate);
  }
  void LeaveRoom() override { core_->LeaveRoom(id_, true); }
  void Send(std::vector<std::uint8_t> packet) override { core_->Receive(id_, packet); }

  void Poll(double, std::vector<BackendEvent>& out) override {
    auto it = core_->clients.find(id_);
    if (it == core_->clients.end()) return;
    auto& queue = it->second.queue;
    std::size_t n = 0;
    while (n < queue.size() && queue[n].time <= core_->now) ++n;
    for (std::size_t i = 0; i < n; ++i) out.push_back(std::move(queue[i].event));
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(n));
  }
  double Time() const override { return core_->now; }

 private:
  std::shared_ptr<LocalHub::Core> core_;
  int id_;
};

}  // namespace

LocalHub::LocalHub(double latency_seconds) : core_(std::make_shared<Core>()) { SetLatency(latency_seconds); }
LocalHub::~LocalHub() = default;

std::unique_ptr<Backend> LocalHub::NewClient() { return std::make_unique<HubEndpoint>(core_, core_->next_client++); }

int LocalHub::IdOf(const Backend& endpoint) {
  auto* e = dynamic_cast<const HubEndpoint*>(&endpoint);
  return e ? e->Id() : -1;
}

void LocalHub::Advance(double dt) { core_->Advance(dt); }
double LocalHub::Time() const { return core_->now; }
void LocalHub::SetLatency(double seconds) { core_->latency = seconds > 0 ? seconds : 0; }
void LocalHub::SetAcceptingConnections(bool accept) { core_->accepting = accept; }
void LocalHub::DropConnection(int client_id) { core_->Drop(client_id); }
void LocalHub::InjectFromClient(int client_id, std::vector<std::uint8_t> packet) { core_->Receive(client_id, packet); }
void LocalHub::InjectToClient(int client_id, std::vector<std::uint8_t> packet) {
  core_->Push(client_id, backend_event::Packet{std::move(packet)});
}

int LocalHub::RoomCount() const { return static_cast<int>(core_->rooms.size()); }

int LocalHub::PlayerCount(std::string_view game_version, std::string_view room) const {
  auto it = core_->rooms.find(RoomKey{std::string(game_version), std::string(room)});
  return it == core_->rooms.end() ? 0 : static_cast<int>(it->second.members.size());
}

int LocalHub::ViewRecordCount(std::string_view game_version, std::string_view room) const {
  auto it = core_->rooms.find(RoomKey{std::string(game_version), std::string(room)});
  return it == core_->rooms.end() ? 0 : static_cast<int>(it->second.views.Records().size());
}

}  // namespace engine
