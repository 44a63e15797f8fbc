#pragma once
// The room service client: connection, offline mode, rooms, players, the master client, network
// time, the room's view table and the sending and receiving of calls, states, spawns, destroys and
// ownership changes. One per game instance; the scene side (NetworkScene) sits on top of it.
//
// Everything that arrives is handled in Service, which the engine calls between frames: events go
// to the listeners, messages through the checks (session, then sender and ownership, then the
// message itself) to the sink. A call this device sends to itself (to all, to the master while it
// is the master, or to its own actor) runs at once, through the same encoding and checks.
//
// Offline mode needs no server: switching it on connects at once, and any room request opens a
// local room in which this device is actor 1 and the master. Its events are still delivered by the
// next Service.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/backend.h"
#include "platform/net/net_types.h"
#include "platform/net/network_listener.h"
#include "platform/net/network_sink.h"
#include "platform/net/view_table.h"
#include "platform/net/wire.h"

namespace engine {

class NetworkClient {
 public:
  // `online` is the transport used outside offline mode (a LocalHub endpoint or the ENet client); may
  // be null for a single-player-only instance.
  explicit NetworkClient(std::unique_ptr<Backend> online = nullptr);
  ~NetworkClient();
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

  // Replaces the online transport; refused (false, logged) unless disconnected and not offline.
  bool SetOnlineBackend(std::unique_ptr<Backend> online);

  // ---- connection ----
  // Starts connecting with the online backend; false (and a log line) when there is none, in
  // offline mode, or when not disconnected.
  bool ConnectUsingSettings(std::string_view game_version);
  // Leaves the room and the server. No connection-lost event; OnLeftRoom when a room was left.
  void Disconnect();
  // On: leaves any online session quietly and is connected at once. Off: leaves the offline room.
  void SetOfflineMode(bool on);
  bool OfflineMode() const { return offline_; }
  ClientState State() const { return state_; }
  bool IsConnected() const { return state_ != ClientState::Disconnected && state_ != ClientState::Connecting; }
  bool InRoom() const { return state_ == ClientState::InRoom; }

  // ---- rooms ----
  // Each needs the client connected and out of a room; false (and a log line) otherwise. The answer
  // is the joined or join-failed event.
  bool CreateRoom(std::string_view name, const RoomOptions& options = {});
  bool JoinRoom(std::string_view name);
  bool JoinOrCreateRoom(std::string_view name, const RoomOptions& options = {}, std::string_view lobby = {});
  bool LeaveRoom();
  const std::string& RoomName() const { return room_name_; }

  // ---- players ----
  void SetPlayerName(std::string name) { player_name_ = std::move(name); }
  const std::string& PlayerName() const { return player_name_; }
  // kNoActor outside a room.
  ActorNumber LocalActor() const { return local_actor_; }
  // Everyone in the room, this device included, by actor number.
  const std::vector<Player>& Players() const { return players_; }
  std::vector<Player> OtherPlayers() const;
  const Player* FindPlayer(ActorNumber actor) const;
  ActorNumber MasterActor() const { return master_; }
  bool IsMasterClient() const { return InRoom() && master_ == local_actor_; }
  // Seconds, the same on every device of the room.
  double Time() const;

  void AddListener(NetworkListener* listener);
  void RemoveListener(NetworkListener* listener);
  void SetSink(NetworkSink* sink) { sink_ = sink; }

  // Delivers what has arrived (and moves the offline clock on by `dt`).
  void Service(double dt);

  // ---- views ----
  const ViewTable& Views() const { return views_; }
  // Scene views are known to every device; the scene registers each with its fixed id.
  void RegisterSceneView(ViewId id) { views_.AddSceneView(id); }
  void UnregisterSceneView(ViewId id) { views_.RemoveSceneView(id); }
  ActorNumber OwnerOf(ViewId id) const { return views_.OwnerOf(id, master_); }
  bool IsMine(ViewId id) const { return InRoom() && OwnerOf(id) == local_actor_; }

  // Records a new object of this device with `view_count` fresh view ids and sends it to the
  // others; returns the message as sent (ids, creator and owner filled in) or nothing.
  std::optional<SpawnMessage> Spawn(std::string template_name, const Vector3& position, const Quaternion& rotation,
                                    int view_count, bool player_object);
  // Asks the room to remove the object whose first view is `root` everywhere; the sink's
  // OnRemoteDestroy follows on every device, this one included, once the room has accepted it (at
  // once offline). Refused (false, logged) unless this device owns it or is the master.
  bool Destroy(ViewId root);
  // Asks the room to give the view to `new_owner`: this device may take a view for itself, and the
  // view's owner or the master may give it to anyone in the room. IsMine follows on every device
  // once the room has accepted it (at once offline).
  bool TransferOwnership(ViewId view, ActorNumber new_owner);

  // Sends a call through `view`. `to` names the player for Target::Player. False (and a log line)
  // when it cannot go: not in a room, unknown view, or a player who is not in the room.
  bool SendCall(Target target, ViewId view, std::string_view name, NetArgs args, ActorNumber to = kNoActor);
  // The owner's observed states, to the others.
  bool SendStates(const StateMessage& states);

 private:
  // An event whose effect on the client's state is applied, waiting to be delivered; `player` is
  // the one who left or the new master.
  struct Applied {
    BackendEvent event;
    Player player;
  };
  bool Ready(std::string_view what, bool need_room) const;
  void Pump(double dt, bool deliver);
  bool Apply(Applied& item);
  void Deliver(const Applied& item);
  void Raise(const std::function<void(NetworkListener&)>& call);
  void HandleMessage(ActorNumber sender, const Message& message);
  void HandleCall(ActorNumber sender, const CallMessage& call);
  void HandleState(ActorNumber sender, const StateMessage& state);
  void HandleSpawn(ActorNumber sender, const SpawnMessage& spawn);
  void HandleDestroy(ActorNumber sender, const DestroyMessage& destroy);
  void HandleOwnership(ActorNumber sender, const OwnershipMessage& change);
  void ApplyOwner(ViewId view, ActorNumber owner);
  void ApplyDestroy(ViewId root);
  void SendPacket(Route route, ActorNumber actor, const Message& message);
  void RunLocally(const Message& message);
  void EnterRoom(const backend_event::Joined& joined);
  void CloseRoom();
  void ApplyPlayerLeft(ActorNumber actor);
  Backend* backend() const { return offline_ ? offline_backend_.get() : online_.get(); }

  std::unique_ptr<Backend> online_;
  std::unique_ptr<Backend> offline_backend_;
  bool offline_ = false;
  ClientState state_ = ClientState::Disconnected;
  std::string game_version_;
  std::string player_name_;
  std::string room_name_;
  ActorNumber local_actor_ = kNoActor;
  ActorNumber master_ = kNoActor;
  std::vector<Player> players_;
  ViewTable views_;
  std::int32_t next_view_seq_ = 1;

  std::vector<NetworkListener*> listeners_;
  NetworkSink* sink_ = nullptr;
  // Events applied ahead of delivery (offline requests answer at once), delivered by Service.
  std::deque<Applied> pending_;
  std::vector<BackendEvent> scratch_;
};

}  // namespace engine
