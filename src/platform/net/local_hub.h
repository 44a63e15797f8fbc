#pragma once
// An in-process room server connecting several game instances (each with its own engine, scene
// and NetworkClient) in one process, for tests and tools. Delivery is deterministic: everything a
// client receives arrives in the order the hub accepted it, `latency` seconds of hub time later.
// The hub's clock moves only through Advance, so tests step it together with their engines.
//
// The room rules are the RoomServer's, the same as behind the real transport.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/net/backend.h"

namespace engine {

class LocalHub {
 public:
  explicit LocalHub(double latency_seconds = 0);
  ~LocalHub();
  LocalHub(const LocalHub&) = delete;
  LocalHub& operator=(const LocalHub&) = delete;

  // A new client endpoint, to give to a NetworkClient. `Id` of the returned backend names it below.
  std::unique_ptr<Backend> NewClient();
  static int IdOf(const Backend& endpoint);

  // Moves hub time on and runs the room timers (inactive players, empty rooms).
  void Advance(double dt);
  double Time() const;

  // One-way delay of everything the hub delivers from now on, in seconds.
  void SetLatency(double seconds);
  // While false, connection attempts fail with ServerUnreachable.
  void SetAcceptingConnections(bool accept);
  // Cuts a client off as a network failure would: it gets ConnectionLost; in its room it turns
  // inactive and leaves once the room's player time to live has run out.
  void DropConnection(int client_id);

  // Test hooks: a raw client packet as if `client_id` had sent it; raw bytes delivered to a client
  // as a server packet.
  void InjectFromClient(int client_id, std::vector<std::uint8_t> packet);
  void InjectToClient(int client_id, std::vector<std::uint8_t> packet);

  // Number of open rooms, and players (active or not) in one; for tests.
  int RoomCount() const;
  int PlayerCount(std::string_view game_version, std::string_view room) const;
  // Views a room records (spawned and scene views), for tests.
  int ViewRecordCount(std::string_view game_version, std::string_view room) const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace engine
