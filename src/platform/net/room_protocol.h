#pragma once
// The frames a client and the room server exchange over a real transport: connecting, rooms, the
// room events and the game packets of wire.h, plus time stamps for the network time. Written with
// ByteWriter and read with the bounds-checked ByteReader; a frame that fails any check decodes to
// nothing, with a reason. A frame is [kind u8][body] and must be consumed whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/backend.h"
#include "platform/net/room_server.h"

namespace engine {

// Bumped when a frame changes; a server refuses other versions.
inline constexpr std::uint8_t kRoomProtocolVersion = 1;

namespace client_frame {
struct Hello {
  std::uint8_t protocol = kRoomProtocolVersion;
  std::string game_version;
  std::string player_name;
};
struct Join {
  JoinMode mode = JoinMode::Join;
  std::string room;
  RoomOptions options;  // for Create and JoinOrCreate
  std::string lobby;
};
struct Leave {};
// A client packet of wire.h, as it goes to the room server.
struct Game {
  std::vector<std::uint8_t> packet;
};
// Asks for the server's time; `client_time` comes back with it.
struct Ping {
  double client_time = 0;
};
}  // namespace client_frame

using ClientFrame =
    std::variant<client_frame::Hello, client_frame::Join, client_frame::Leave, client_frame::Game, client_frame::Ping>;

// The server's time stamp, answering a Ping.
struct Pong {
  double client_time = 0;
  double server_time = 0;
};

// A room event (the ConnectionLost event is the transport's own and never sent) or a time stamp.
using ServerFrame = std::variant<BackendEvent, Pong>;

std::vector<std::uint8_t> EncodeClientFrame(const ClientFrame& frame);
std::optional<ClientFrame> DecodeClientFrame(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

std::vector<std::uint8_t> EncodeServerFrame(const ServerFrame& frame);
std::optional<ServerFrame> DecodeServerFrame(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace engine
