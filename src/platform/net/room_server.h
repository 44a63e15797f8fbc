#pragma once
// The room rules, one copy for every transport: connections, rooms by game version and name, the
// master switch, players' time to live, actor numbers, and the checking and relaying of what the
// players send (malformed or oversized packets, spawns outside the sender's id range, destroys and
// ownership changes the sender may not make are dropped and logged). It keeps what a joining
// player needs: every live spawned object, current owners and each view's latest state.
//
// The transport owns the connections and names each by a PeerId; the server answers through
// RoomServerOutput, in order. LocalHub runs it in process; EnetRoomHost behind a real socket.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/backend.h"
#include "platform/net/wire.h"

namespace engine {

using PeerId = int;

class RoomServerOutput {
 public:
  virtual ~RoomServerOutput() = default;
  // An event for one connection, to be delivered after those before it.
  virtual void Deliver(PeerId peer, BackendEvent event) = 0;
};

// Per-connection limits on what the server takes in; 0 turns a limit off. Rates are refilled
// continuously up to their burst.
struct RoomServerLimits {
  double packets_per_second = 0;
  double packet_burst = 0;
  double bytes_per_second = 0;
  double byte_burst = 0;
};

enum class JoinMode : std::uint8_t { Create, Join, JoinOrCreate };

// Scene view ids a room records as they are used; a scene has a few dozen.
inline constexpr std::size_t kMaxRoomSceneViews = 4096;
// Longest time to live a room may ask for, players' or the empty room's.
inline constexpr int kMaxRoomTtlMs = 3'600'000;

class RoomServer {
 public:
  explicit RoomServer(RoomServerOutput& out, RoomServerLimits limits = {});
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Requests of a connection; each is answered through the output (Connected, Joined or
  // JoinFailed, LeftRoom...).
  void Connect(PeerId peer, std::string_view game_version, std::string_view player_name);
  // The connection is gone and said so: it leaves its room at once. No event follows.
  void Disconnect(PeerId peer);
  // The connection was lost: its player turns inactive and leaves once the room's player time to
  // live has run out. No event follows.
  void Drop(PeerId peer);
  void Join(PeerId peer, std::string_view room, const RoomOptions& options, JoinMode mode);
  void Leave(PeerId peer);
  // A client packet (wire.h) to check and relay.
  void Receive(PeerId peer, std::span<const std::uint8_t> packet);

  // False (logged once a second per connection) when `bytes` more would pass the connection's
  // limits; the transport then drops what came.
  bool Admit(PeerId peer, std::size_t bytes);

  // Moves server time on and runs the room timers (inactive players, empty rooms).
  void Advance(double dt);
  double Time() const { return now_; }

  bool IsConnected(PeerId peer) const;
  // kNoActor outside a room.
  ActorNumber ActorOf(PeerId peer) const;

  // For tests and the room server's log.
  int RoomCount() const;
  int PlayerCount(std::string_view game_version, std::string_view room) const;
  int ViewRecordCount(std::string_view game_version, std::string_view room) const;

  struct Room;
  struct Connection;

 private:
  using RoomKey = std::pair<std::string, std::string>;  // game version, room name

  void Push(PeerId peer, BackendEvent event) { out_.Deliver(peer, std::move(event)); }
  Room* RoomOf(PeerId peer);
  void Broadcast(Room& room, const BackendEvent& event, ActorNumber except = kNoActor);
  void Replay(Room& room, PeerId peer);
  void RemoveMember(Room& room, ActorNumber actor);
  void SwitchMasterIfGone(Room& room, ActorNumber gone);
  void LeaveRoom(PeerId peer, bool notify);
  void CloseEmptyRooms();
  bool Accept(Room& room, ActorNumber sender, const Message& message);

  RoomServerOutput& out_;
  RoomServerLimits limits_;
  double now_ = 0;
  std::map<PeerId, Connection> connections_;
  std::map<RoomKey, std::unique_ptr<Room>> rooms_;
};

}  // namespace engine
