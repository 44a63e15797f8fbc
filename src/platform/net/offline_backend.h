#pragma once
// Single player: a room server of one, in this process. Connecting succeeds at once, any room
// request opens a local room in which this device is actor 1 and the master, and packets routed to
// the others go nowhere; packets routed to everyone come back to this device.
#include <deque>
#include <string>

#include "platform/net/backend.h"

namespace engine {

class OfflineBackend final : public Backend {
 public:
  void Connect(std::string_view game_version, std::string_view player_name) override;
  void Disconnect() override;
  void CreateRoom(std::string_view name, const RoomOptions& options) override;
  void JoinRoom(std::string_view name) override;
  void JoinOrCreateRoom(std::string_view name, const RoomOptions& options, std::string_view lobby) override;
  void LeaveRoom() override;
  void Send(std::vector<std::uint8_t> packet) override;
  void Poll(double dt, std::vector<BackendEvent>& out) override;
  double Time() const override { return time_; }

  static constexpr ActorNumber kLocalActor = 1;

 private:
  void OpenRoom(std::string_view name);

  std::deque<BackendEvent> pending_;
  std::string player_name_;
  bool connected_ = false;
  bool in_room_ = false;
  double time_ = 0;
};

}  // namespace engine
