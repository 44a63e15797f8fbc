#pragma once
// Wire encoding of what the players of a room send each other: remote calls, observed states,
// spawns, destroys and ownership changes. Everything is written with ByteWriter and read back with
// the bounds-checked ByteReader; a message that fails any check decodes to nothing, with a reason.
//
// A packet from a client to the room server is [route u8][actor varint][message]; a packet from the
// server to a client is [sender actor varint][message]. A message is [kind u8][body]; the whole
// packet must be consumed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/net/net_types.h"
#include "platform/net/net_value.h"

namespace engine {

class ByteReader;
class ByteWriter;

// Longest call name and template name accepted on the wire, in bytes.
inline constexpr std::size_t kMaxWireNameLength = 255;
// Most arguments a call may carry.
inline constexpr std::size_t kMaxCallArguments = 32;
// Most views one spawned object may have; the largest template has a handful.
inline constexpr std::size_t kMaxSpawnViews = 256;
// Largest packet the room server relays or a client takes, in bytes; a whole field tile's layer,
// gzipped, is far below it.
inline constexpr std::size_t kMaxPacketBytes = 1u << 20;
// Bounds of what a state or spawn may carry: the farm is 1 km across, machines are slow, and a
// float far from these loses the precision the game needs.
inline constexpr float kMaxWireCoordinate = 100'000.0f;   // m, each axis
inline constexpr float kMaxWireSpeed = 10'000.0f;         // m/s and rad/s, each axis
inline constexpr double kMaxWireTime = 1e9;               // s of network time

struct CallMessage {
  ViewId view = kNoView;
  std::string name;
  NetArgs args;
};

// The observed pose of one view (and, with `has_body`, its rigid body's velocities).
struct ViewState {
  ViewId view = kNoView;
  Vector3 position;
  Quaternion rotation;
  bool has_body = false;
  Vector3 velocity;
  Vector3 angular_velocity;
};

// The states a player sends in one tick, stamped with its network time in seconds.
struct StateMessage {
  double time = 0;
  std::vector<ViewState> views;
};

struct SpawnMessage {
  std::string template_name;
  Vector3 position;
  Quaternion rotation;
  ActorNumber creator = kNoActor;
  ActorNumber owner = kNoActor;
  // A player object is destroyed when its creator leaves; other objects pass to the master.
  bool player_object = false;
  // The ids of the object's views, in the order the template builds them; the first names the object.
  std::vector<ViewId> views;
};

struct DestroyMessage {
  ViewId view = kNoView;  // the object's first view
};

struct OwnershipMessage {
  ViewId view = kNoView;
  ActorNumber owner = kNoActor;
};

using Message = std::variant<CallMessage, StateMessage, SpawnMessage, DestroyMessage, OwnershipMessage>;

// How the room server routes a client's packet.
enum class Route : std::uint8_t {
  Others = 0,  // everyone but the sender
  All = 1,     // everyone, the sender included (its echo orders the change with everyone else's)
  Master = 2,
  Player = 3,  // the actor named in the packet
};

void EncodeMessage(const Message& message, ByteWriter& out);
std::vector<std::uint8_t> EncodeMessage(const Message& message);
// Decodes a whole message; on failure returns nothing and, when `error` is given, says why.
std::optional<Message> DecodeMessage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// Reads a message from `in` (for packets with a header in front); `in` fails on bad input.
std::optional<Message> ReadMessage(ByteReader& in, std::string* error);

std::vector<std::uint8_t> EncodeClientPacket(Route route, ActorNumber actor, const Message& message);
struct ClientPacketHeader {
  Route route = Route::Others;
  ActorNumber actor = kNoActor;
};
// Reads the header; leaves `in` at the message.
std::optional<ClientPacketHeader> ReadClientPacketHeader(ByteReader& in, std::string* error);

// [sender][message bytes as they came].
std::vector<std::uint8_t> EncodeServerPacket(ActorNumber sender, std::span<const std::uint8_t> message);
std::vector<std::uint8_t> EncodeServerPacket(ActorNumber sender, const Message& message);
struct ServerPacket {
  ActorNumber sender = kNoActor;
  Message message;
};
std::optional<ServerPacket> DecodeServerPacket(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// True when the encoded message starting at `message` carries states, which may be lost or
// overtaken on the way; every other kind must arrive, in order.
bool IsStateMessage(std::span<const std::uint8_t> message);

// Name of a message's kind, for log lines ("call", "state", ...).
std::string_view KindName(const Message& message);

}  // namespace engine
