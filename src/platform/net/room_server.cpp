/*
 * Runs every room on one server clock: requests change connections_ and rooms_, and the answers go
 * out through Push. A packet travels from Receive through Accept, which updates the room's view
 * table and stored states, and then to the members its route picks. Replay turns that same stored
 * picture into packets for a later joiner. Leaving, disconnecting and running out of time to live
 * all end in RemoveMember, which keeps the master, the views and the states in step. Time moves
 * only in Advance, so the room timers and the refill of the rate limits depend on it being called
 * regularly.
 */
#include "platform/net/room_server.h"

#include <algorithm>

#include "platform/core/byte_reader.h"
#include "platform/core/log.h"
#include "platform/net/view_table.h"

namespace engine {

// The room key and actor count only while in_room is set; leaving clears the flag and the actor
// but keeps the old key.
struct RoomServer::Connection {
  bool connected = false;
  std::string version;
  std::string name;
  bool in_room = false;
  RoomKey room;
  ActorNumber actor = kNoActor;
  // Token buckets of the limits, and when they were last filled.
  double packets = 0;
  double bytes = 0;
  // Negative means the buckets were never filled. Server time starts at 0 and only grows, so no
  // real fill time looks like this.
  double filled_at = -1;
  // Far enough back that the first refusal is logged even at server time 0.
  double warned_at = -1e9;
};

namespace {

struct Member {
  ActorNumber actor = kNoActor;
  PeerId peer = -1;  // -1 while inactive (connection lost, waiting out the time to live)
  std::string name;
  double inactive_since = 0;
};

}  // namespace

struct RoomServer::Room {
  RoomKey key;
  RoomOptions options;
  ActorNumber next_actor = 1;
  // Inactive members stay in this list and keep their seat until they are removed.
  std::vector<Member> members;  // in joining order
  // kNoActor while no member is active; the next player to join then becomes master.
  ActorNumber master = kNoActor;
  // Server time at which the last member left, or -1 while the room has members.
  double empty_since = -1;
  ViewTable views{kMaxRoomSceneViews};
  // An entry must go when its view goes, or Replay would send joiners a state for an object they
  // were never told about.
  std::map<ViewId, std::pair<double, ViewState>> states;  // latest state per view, with its time

  Member* FindMember(ActorNumber actor) {
    for (Member& m : members)
      if (m.actor == actor) return &m;
    return nullptr;
  }
  std::vector<Player> ActivePlayers() const {
    std::vector<Player> out;
    for (const Member& m : members)
      if (m.peer >= 0) out.push_back({m.actor, m.name});
    // Joining order is not number order once low numbers are reused, hence the sort.
    std::sort(out.begin(), out.end(), [](const Player& a, const Player& b) { return a.actor < b.actor; });
    return out;
  }
  // Skips inactive members, so a lost player must have its peer set to -1 before this picks a new
  // master.
  ActorNumber LowestActive() const {
    ActorNumber lowest = kNoActor;
    for (const Member& m : members)
      if (m.peer >= 0 && (lowest == kNoActor || m.actor < lowest)) lowest = m.actor;
    return lowest;
  }
  // In joining order; once the range is used up, the lowest number nobody in the room holds.
  ActorNumber NewActor() {
    // Numbers are not reused while fresh ones remain: if 1, 2 and 3 joined and 2 left, the next
    // player gets 4.
    if (next_actor <= kMaxActorNumber) return next_actor++;
    for (ActorNumber a = 1; a <= kMaxActorNumber; ++a)
      if (!FindMember(a)) return a;
    return kNoActor;
  }
};

RoomServer::RoomServer(RoomServerOutput& out, RoomServerLimits limits) : out_(out), limits_(limits) {}
RoomServer::~RoomServer() = default;

// Null for an unknown connection and for one outside a room, so callers use it as their membership
// test.
RoomServer::Room* RoomServer::RoomOf(PeerId peer) {
  auto it = connections_.find(peer);
  if (it == connections_.end() || !it->second.in_room) return nullptr;
  auto r = rooms_.find(it->second.room);
  return r == rooms_.end() ? nullptr : r->second.get();
}

bool RoomServer::IsConnected(PeerId peer) const {
  auto it = connections_.find(peer);
  return it != connections_.end() && it->second.connected;
}

ActorNumber RoomServer::ActorOf(PeerId peer) const {
  auto it = connections_.find(peer);
  return it == connections_.end() ? kNoActor : it->second.actor;
}

// Deliver runs inside this loop over the members, so an output must not call back into the server
// in a way that changes them.
void RoomServer::Broadcast(Room& room, const BackendEvent& event, ActorNumber except) {
  for (const Member& m : room.members)
    if (m.peer >= 0 && m.actor != except) Push(m.peer, event);
}

// ---- requests --------------------------------------------------------------------------------

void RoomServer::Connect(PeerId peer, std::string_view version, std::string_view name) {
  // The entry may already exist, because Admit creates one too; its buckets are then kept. A
  // second Connect changes nothing and sends no event.
  Connection& c = connections_[peer];
  if (c.connected) return;
  c.connected = true;
  c.version = std::string(version);
  c.name = std::string(name);
  Push(peer, backend_event::Connected{});
}

void RoomServer::Disconnect(PeerId peer) {
  auto it = connections_.find(peer);
  if (it == connections_.end()) return;
  // The connection is erased only afterwards, because LeaveRoom finds the room through it.
  if (it->second.in_room) LeaveRoom(peer, false);
  connections_.erase(peer);
}

void RoomServer::Join(PeerId peer, std::string_view name, const RoomOptions& options, JoinMode mode) {
  auto cit = connections_.find(peer);
  if (cit == connections_.end() || !cit->second.connected || cit->second.in_room) {
    Push(peer, backend_event::JoinFailed{JoinFailCode::InvalidRequest, "Not ready to join a room"});
    return;
  }
  Connection& c = cit->second;
  // The version is part of the key, so two game versions asking for the same room name get
  // separate rooms.
  RoomKey key{c.version, std::string(name)};
  auto it = rooms_.find(key);
  // A room that is empty but still within its time to live counts as existing here.
  if (it != rooms_.end() && mode == JoinMode::Create) {
    Push(peer, backend_event::JoinFailed{JoinFailCode::RoomExists, "A room with this name already exists"});
    return;
  }
  if (it == rooms_.end()) {
    if (mode == JoinMode::Join) {
      Push(peer, backend_event::JoinFailed{JoinFailCode::RoomNotFound, "Room does not exist"});
      return;
    }
    // Options matter only when the room is created; joining an existing room ignores them.
    // Requiring at least one player guarantees that the creator fits, so no room starts out
    // without a member.
    if (name.empty() || name.size() > kMaxWireNameLength || options.max_players < 1 ||
        options.max_players > kMaxActorNumber || options.player_ttl_ms < 0 || options.player_ttl_ms > kMaxRoomTtlMs ||
        options.empty_room_ttl_ms < 0 || options.empty_room_ttl_ms > kMaxRoomTtlMs) {
      Push(peer, backend_event::JoinFailed{JoinFailCode::InvalidRequest, "Bad room name or options"});
      return;
    }
    it = rooms_.emplace(key, std::make_unique<Room>()).first;
    it->second->key = key;
    it->second->options = options;
  }
  Room& room = *it->second;
  // Inactive members count too: with max_players 4, three active players and one lost one, a fifth
  // is refused until the lost one's time to live has run out.
  if (static_cast<int>(room.members.size()) >= room.options.max_players) {
    Push(peer, backend_event::JoinFailed{JoinFailCode::RoomFull, "Room is full"});
    return;
  }
  const ActorNumber actor = room.NewActor();
  if (actor == kNoActor) {
    Push(peer, backend_event::JoinFailed{JoinFailCode::RoomFull, "No actor numbers left in this room"});
    return;
  }
  room.members.push_back(Member{actor, peer, c.name, 0});
  // Stops the closing timer of a room that was waiting empty.
  room.empty_since = -1;
  if (room.master == kNoActor) room.master = actor;
  c.in_room = true;
  c.room = key;
  c.actor = actor;

  // The joiner learns its own number and the master before any replayed packet. The others hear of
  // it last, and it is left out there because its own player list already includes it.
  Push(peer, backend_event::Joined{key.second, actor, room.master, room.ActivePlayers()});
  Replay(room, peer);
  Broadcast(room, backend_event::PlayerEntered{Player{actor, c.name}}, actor);
}

// What a joining player needs to catch up: the live spawned objects, owners that differ from
// what the spawns say, and each view's latest state; all sent as from the server.
void RoomServer::Replay(Room& room, PeerId peer) {
  // The spawn messages keep the owner they were sent with, while the records follow later
  // transfers; this map is for comparing the two.
  std::map<ViewId, ActorNumber> spawn_owner;
  for (const auto& [root, spawn] : room.views.Spawns()) {
    Push(peer, backend_event::Packet{EncodeServerPacket(kServerActor, Message{spawn})});
    for (ViewId v : spawn.views) spawn_owner[v] = spawn.owner;
  }
  for (const auto& [view, record] : room.views.Records()) {
    auto s = spawn_owner.find(view);
    const ActorNumber implied = s == spawn_owner.end() ? kNoActor : s->second;
    // If player 2 spawned a view and player 3 took it over, the spawn implies 2 and the record
    // says 3, so a correction follows. A scene view that never changed hands has kNoActor on both
    // sides and sends nothing.
    if (record.owner != implied) {
      Push(peer, backend_event::Packet{EncodeServerPacket(kServerActor, Message{OwnershipMessage{view, record.owner}})});
    }
  }
  // Each view gets a message of its own because a state message carries a single time and the
  // stored times differ.
  for (const auto& [view, timed] : room.states) {
    StateMessage state{timed.first, {timed.second}};
    Push(peer, backend_event::Packet{EncodeServerPacket(kServerActor, Message{std::move(state)})});
  }
}

void RoomServer::SwitchMasterIfGone(Room& room, ActorNumber gone) {
  if (room.master != gone) return;
  room.master = room.LowestActive();
  // With no active member left there is no new master, and nobody to tell.
  if (room.master != kNoActor) Broadcast(room, backend_event::MasterChanged{room.master});
}

void RoomServer::RemoveMember(Room& room, ActorNumber actor) {
  auto it = std::find_if(room.members.begin(), room.members.end(), [&](const Member& m) { return m.actor == actor; });
  if (it == room.members.end()) return;
  // Erased before anything is broadcast, so the leaver gets no event about its own departure and
  // cannot be picked as master again.
  room.members.erase(it);
  SwitchMasterIfGone(room, actor);
  Broadcast(room, backend_event::PlayerLeft{actor});
  // Must come after the master switch, because the leaver's remaining views pass to room.master.
  auto outcome = room.views.PlayerLeft(actor, room.master);
  for (const auto& obj : outcome.destroyed)
    for (ViewId v : obj.views) room.states.erase(v);
  if (room.members.empty()) room.empty_since = now_;
}

void RoomServer::Leave(PeerId peer) { LeaveRoom(peer, true); }

void RoomServer::LeaveRoom(PeerId peer, bool notify) {
  Room* room = RoomOf(peer);
  if (!room) return;
  Connection& c = connections_[peer];
  c.in_room = false;
  // c.actor is still needed here and is cleared only afterwards.
  RemoveMember(*room, c.actor);
  c.actor = kNoActor;
  if (notify) Push(peer, backend_event::LeftRoom{});
  // Closes the room at once when its empty time to live is 0. The room pointer may dangle from
  // here on.
  CloseEmptyRooms();
}

void RoomServer::Drop(PeerId peer) {
  auto it = connections_.find(peer);
  if (it == connections_.end()) return;
  Connection& c = it->second;
  if (Room* room = RoomOf(peer)) {
    Member* m = room->FindMember(c.actor);
    // Marked inactive first, so that the master switch below passes over this player. Its views
    // stay as they are until it is removed.
    m->peer = -1;
    m->inactive_since = now_;
    SwitchMasterIfGone(*room, c.actor);
    // Without a time to live the player leaves right away instead of at the next Advance.
    if (room->options.player_ttl_ms <= 0) RemoveMember(*room, c.actor);
  }
  connections_.erase(it);
  CloseEmptyRooms();
}

void RoomServer::CloseEmptyRooms() {
  for (auto it = rooms_.begin(); it != rooms_.end();) {
    Room& r = *it->second;
    // With an empty time to live of 5000 ms, a room emptied at 12.0 s closes at the first check at
    // or after 17.0 s.
    bool close = r.members.empty() && r.empty_since >= 0 && now_ - r.empty_since >= r.options.empty_room_ttl_ms / 1000.0;
    it = close ? rooms_.erase(it) : std::next(it);
  }
}

void RoomServer::Advance(double dt) {
  if (dt > 0) now_ += dt;
  for (auto& [key, room] : rooms_) {
    // Collected first, because RemoveMember erases from the list being walked.
    std::vector<ActorNumber> expired;
    for (const Member& m : room->members)
      if (m.peer < 0 && now_ - m.inactive_since >= room->options.player_ttl_ms / 1000.0) expired.push_back(m.actor);
    for (ActorNumber a : expired) RemoveMember(*room, a);
  }
  CloseEmptyRooms();
}

bool RoomServer::Admit(PeerId peer, std::size_t bytes) {
  Connection& c = connections_[peer];
  // A new connection starts with full buckets.
  if (c.filled_at < 0) {
    c.packets = limits_.packet_burst;
    c.bytes = limits_.byte_burst;
  } else {
    const double dt = now_ - c.filled_at;
    // At 10 packets per second with a burst of 20, a bucket holding 3 has 8 after half a second,
    // and never more than 20 however long the pause.
    c.packets = std::min(limits_.packet_burst, c.packets + dt * limits_.packets_per_second);
    c.bytes = std::min(limits_.byte_burst, c.bytes + dt * limits_.bytes_per_second);
  }
  c.filled_at = now_;
  const bool packets_ok = limits_.packets_per_second <= 0 || c.packets >= 1;
  const bool bytes_ok = limits_.bytes_per_second <= 0 || c.bytes >= static_cast<double>(bytes);
  // Both limits must pass before either is charged, so a refused packet costs nothing. One larger
  // than the byte burst can never pass while that limit is on.
  if (packets_ok && bytes_ok) {
    if (limits_.packets_per_second > 0) c.packets -= 1;
    if (limits_.bytes_per_second > 0) c.bytes -= static_cast<double>(bytes);
    return true;
  }
  if (now_ - c.warned_at >= 1.0) {
    c.warned_at = now_;
    log::Warning("Room service: dropping what connection {} (player {}) sends: over its {} limit", peer, c.actor,
                 packets_ok ? "byte rate" : "packet rate");
  }
  return false;
}

// ---- relaying --------------------------------------------------------------------------------

void RoomServer::Receive(PeerId peer, std::span<const std::uint8_t> packet) {
  Room* room = RoomOf(peer);
  if (!room) {
    log::Warning("Room service: dropped a packet from connection {} outside any room", peer);
    return;
  }
  const ActorNumber sender = connections_[peer].actor;
  if (packet.size() > kMaxPacketBytes) {
    log::Warning("Room service: dropped a {}-byte packet from player {}: larger than {}", packet.size(), sender,
                 kMaxPacketBytes);
    return;
  }
  ByteReader in(packet);
  std::string error;
  auto header = ReadClientPacketHeader(in, &error);
  // Marks where the message begins after the routing header; that part is relayed byte for byte.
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
  // Checked before Accept, so a message that cannot be delivered does not change the room's tables
  // either.
  if (header->route == Route::Player) {
    Member* to = room->FindMember(header->actor);
    if (!to || to->peer < 0) {
      log::Warning("Room service: dropped {} from player {} to player {}: not in the room", KindName(*message), sender,
                   header->actor);
      return;
    }
  }
  if (!Accept(*room, sender, *message)) return;

  // The sender's number comes from the connection, not from anything the packet claims.
  auto bytes = EncodeServerPacket(sender, packet.subspan(body_start));
  for (const Member& m : room->members) {
    if (m.peer < 0) continue;
    bool to = false;
    switch (header->route) {
      case Route::Others: to = m.actor != sender; break;
      case Route::All: to = true; break;
      // A master that uses this route gets its own packet back.
      case Route::Master: to = m.actor == room->master; break;
      case Route::Player: to = m.actor == header->actor; break;
    }
    if (to) Push(m.peer, backend_event::Packet{bytes});
  }
}

// The room's own bookkeeping of what it relays; false refuses the message.
bool RoomServer::Accept(Room& room, ActorNumber sender, const Message& message) {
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
    // Forgets the states of all the object's views, not just the first one's.
    for (ViewId v : room.views.RemoveObject(destroy->view)) room.states.erase(v);
  } else if (auto* change = std::get_if<OwnershipMessage>(&message)) {
    // Only active players are passed in, so a view cannot be given to someone waiting out the time
    // to live.
    std::string why = room.views.CheckOwnership(*change, sender, room.master, room.ActivePlayers());
    if (!why.empty()) {
      log::Warning("Room service: refused ownership change of view {} from player {}: {}", change->view, sender, why);
      return false;
    }
    room.views.SetOwner(change->view, change->owner);
  } else if (auto* state = std::get_if<StateMessage>(&message)) {
    // Kept for joiners: the newest state of each view the room knows, from its owner.
    for (const ViewState& s : state->views) {
      // The owner test must come first: TakeStateTime changes the record, and a state from another
      // player must not move its time on. A state failing either test is just not stored; the
      // message is still relayed.
      if (room.views.OwnerOf(s.view, room.master) == sender && room.views.TakeStateTime(s.view, state->time)) {
        room.states[s.view] = {state->time, s};
      }
    }
  }
  return true;
}

// ---- inspection ------------------------------------------------------------------------------

int RoomServer::RoomCount() const { return static_cast<int>(rooms_.size()); }

int RoomServer::PlayerCount(std::string_view game_version, std::string_view room) const {
  auto it = rooms_.find(RoomKey{std::string(game_version), std::string(room)});
  // Counts inactive members as well; 0 for an unknown room.
  return it == rooms_.end() ? 0 : static_cast<int>(it->second->members.size());
}

int RoomServer::ViewRecordCount(std::string_view game_version, std::string_view room) const {
  auto it = rooms_.find(RoomKey{std::string(game_version), std::string(room)});
  return it == rooms_.end() ? 0 : static_cast<int>(it->second->views.Records().size());
}

}  // namespace engine
