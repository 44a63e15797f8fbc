#pragma once
// The real transport between processes, over ENet (UDP): a client Backend and the room server
// host. Calls, spawns, destroys, ownership changes and room requests go reliable and ordered on one
// channel; states go unreliable and sequenced on another. Only enet_transport.cpp includes ENet.
//
// Network time is the server's clock: a client asks for it every second and takes the answer
// with the shortest round trip, plus half that round trip.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/backend.h"
#include "platform/net/room_server.h"

namespace engine {

struct EnetClientOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;
  // A server that answers nothing for this long counts as gone (ConnectFailed or ConnectionLost).
  int timeout_ms = 10'000;
};

std::unique_ptr<Backend> MakeEnetClient(const EnetClientOptions& options);

struct RoomHostOptions {
  std::string bind = "0.0.0.0";
  std::uint16_t port = 0;  // 0 takes a free port; Port() says which
  // A client that answers nothing for this long has lost its connection: its player turns
  // inactive for the room's player time to live.
  int timeout_ms = 10'000;
  // A connection that has not said hello by then is closed.
  int hello_timeout_ms = 5'000;
  int max_connections = 64;
  // Far above what four players send (states 10 times a second, calls every frame, a field tile
  // now and then), far below what would slow the server for the others.
  RoomServerLimits limits{400, 2000, 4'000'000, 8'000'000};
};

class EnetRoomHost {
 public:
  // Nothing (and `error` says why) when the address cannot be bound.
  static std::unique_ptr<EnetRoomHost> Open(const RoomHostOptions& options, std::string* error);
  ~EnetRoomHost();
  EnetRoomHost(const EnetRoomHost&) = delete;
  EnetRoomHost& operator=(const EnetRoomHost&) = delete;

  std::uint16_t Port() const;
  // Handles everything that has arrived, waiting up to `wait_ms` for the first, with the room
  // server's clock at the wall clock's seconds since Open.
  void Service(int wait_ms);
  const RoomServer& server() const;

  struct Impl;

 private:
  explicit EnetRoomHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
