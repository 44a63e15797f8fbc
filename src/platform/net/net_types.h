#pragma once
// Value types of the room service client: players, room options, targets of a send and the
// causes carried by failure events. Light on purpose: most game headers include only this.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A player's number in its room: 1, 2, 3... in order of joining. Numbers are reused only once
// the room has handed out kMaxActorNumber of them, so that view ids stay in range.
using ActorNumber = std::int32_t;
// The room server itself, as the sender of what it replays to a joining player.
inline constexpr ActorNumber kServerActor = 0;
inline constexpr ActorNumber kNoActor = 0;

// Network view id. Scene views have ids from 1 to kViewIdsPerActor - 1, fixed by the scene so that
// every device agrees on them; views of spawned objects take ids from their creator's range
// actor * kViewIdsPerActor + 1 ... actor * kViewIdsPerActor + kViewIdsPerActor - 1.
using ViewId = std::int32_t;
inline constexpr ViewId kNoView = 0;
inline constexpr ViewId kViewIdsPerActor = 1'000'000;
// The highest actor number whose whole view id range fits an int32.
inline constexpr ActorNumber kMaxActorNumber = (INT32_MAX - (kViewIdsPerActor - 1)) / kViewIdsPerActor;

struct Player {
  ActorNumber actor = kNoActor;
  std::string name;
  bool operator==(const Player&) const = default;
};

struct RoomOptions {
  int max_players = 4;
  // How long a player whose connection dropped stays in the room (inactive) before it counts as
  // having left.
  int player_ttl_ms = 15'000;
  // How long a room with nobody in it stays open; 0 closes it at once.
  int empty_room_ttl_ms = 0;
};

// Who receives a remote call.
enum class Target : std::uint8_t {
  Others = 0,  // every other player in the room
  All = 1,     // everyone: this device runs it at once, the others when it arrives
  Master = 2,  // the master client (this device at once when it is the master)
  Player = 3,  // one player, named by actor number
};

enum class ClientState : std::uint8_t {
  Disconnected,
  Connecting,
  Connected,  // on the master server, not in a room
  Joining,
  InRoom,
  Leaving,
};

enum class ConnectFailCause : std::uint8_t {
  ServerUnreachable,
  VersionRejected,
  ServerFull,
};

enum class DisconnectCause : std::uint8_t {
  Timeout,
  ServerClosed,
};

enum class JoinFailCode : std::int32_t {
  RoomNotFound = 1,
  RoomFull = 2,
  RoomExists = 3,
  InvalidRequest = 4,
};

std::string_view Name(Target t);
std::string_view Name(ClientState s);
std::string_view Name(ConnectFailCause c);
std::string_view Name(DisconnectCause c);
std::string_view Name(JoinFailCode c);

// The first view id of `actor`'s range (see ViewId).
constexpr ViewId FirstViewIdOf(ActorNumber actor) { return actor * kViewIdsPerActor + 1; }
constexpr bool IsValidActor(ActorNumber actor) { return actor >= 1 && actor <= kMaxActorNumber; }
// The actor whose range holds `id`; 0 for a scene view.
constexpr ActorNumber CreatorRangeOf(ViewId id) { return id / kViewIdsPerActor; }
constexpr bool IsSceneViewId(ViewId id) { return id > 0 && id < kViewIdsPerActor; }

}  // namespace engine
