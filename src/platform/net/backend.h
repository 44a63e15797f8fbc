#pragma once
// What the room service client asks of a transport: connect, rooms, packets to the room server, and
// the events and packets that come back, in order. Backends: OfflineBackend (single player),
// LocalHub endpoints (several game instances in one process) and the ENet client between processes.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/net/net_types.h"

namespace engine {

namespace backend_event {
struct Connected {};
struct ConnectFailed {
  ConnectFailCause cause;
};
struct Joined {
  std::string room;
  ActorNumber local_actor = kNoActor;
  ActorNumber master = kNoActor;
  std::vector<Player> players;  // this device included
};
struct JoinFailed {
  JoinFailCode code;
  std::string message;
};
struct PlayerEntered {
  Player player;
};
struct PlayerLeft {
  ActorNumber actor = kNoActor;
};
struct MasterChanged {
  ActorNumber master = kNoActor;
};
struct LeftRoom {};
struct ConnectionLost {
  DisconnectCause cause;
};
// A server packet (wire.h): [sender][message].
struct Packet {
  std::vector<std::uint8_t> bytes;
};
}  // namespace backend_event

using BackendEvent =
    std::variant<backend_event::Connected, backend_event::ConnectFailed, backend_event::Joined,
                 backend_event::JoinFailed, backend_event::PlayerEntered, backend_event::PlayerLeft,
                 backend_event::MasterChanged, backend_event::LeftRoom, backend_event::ConnectionLost,
                 backend_event::Packet>;

class Backend {
 public:
  virtual ~Backend() = default;

  // Requests; each answers later through Poll (Connected or ConnectFailed, Joined or JoinFailed...).
  virtual void Connect(std::string_view game_version, std::string_view player_name) = 0;
  // Leaves the room (if any) and the server; no event follows.
  virtual void Disconnect() = 0;
  virtual void CreateRoom(std::string_view name, const RoomOptions& options) = 0;
  virtual void JoinRoom(std::string_view name) = 0;
  virtual void JoinOrCreateRoom(std::string_view name, const RoomOptions& options, std::string_view lobby) = 0;
  virtual void LeaveRoom() = 0;
  // A client packet (wire.h): [route][actor][message].
  virtual void Send(std::vector<std::uint8_t> packet) = 0;

  // Moves this backend's clock on by `dt` seconds where it keeps its own (offline), then appends
  // every event due by now, in delivery order.
  virtual void Poll(double dt, std::vector<BackendEvent>& out) = 0;
  // Network time in seconds, the same for every player of a room.
  virtual double Time() const = 0;
};

}  // namespace engine
