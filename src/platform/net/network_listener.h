#pragma once
// Receiver of the room service client's events. Events are delivered by NetworkClient::Service,
// between frames, each exactly once; override the ones of interest.
#include <string>

#include "platform/net/net_types.h"

namespace engine {

class NetworkListener {
 public:
  virtual ~NetworkListener() = default;

  // On the master server (also when offline mode is switched on).
  virtual void OnConnectedToMaster() {}
  virtual void OnConnectFailed(ConnectFailCause) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(JoinFailCode, const std::string& /*message*/) {}
  virtual void OnPlayerEntered(const Player&) {}
  virtual void OnPlayerLeft(const Player&) {}
  // The connection dropped. Not raised for Disconnect or for switching offline mode.
  virtual void OnConnectionLost(DisconnectCause) {}
  virtual void OnMasterSwitched(const Player& /*new_master*/) {}
  // This device left its room (LeaveRoom, Disconnect or switching offline mode while in one).
  virtual void OnLeftRoom() {}
};

}  // namespace engine
