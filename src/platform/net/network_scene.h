#pragma once
// The network layer inside one engine: it runs the room service client between frames, maps view
// ids to NetworkView components, builds the objects that other devices spawn, dispatches remote
// calls to the handlers of the receiving view's components and sends the owned views' observed
// states. Offline mode runs through the same code, so single player spawns as multiplayer does.
//
//   auto* net = engine.AddSubsystem(std::make_unique<NetworkScene>(engine, std::move(client)));
//   net->client().SetOfflineMode(true);
//
// Incoming messages are handled in BeginFrame, before the frame's Start and Update hooks;
// states are sent in EndFrame, every `send_interval` seconds.
#include <map>
#include <memory>
#include <string_view>

#include "platform/core/engine_subsystem.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/net/network_client.h"
#include "platform/net/network_sink.h"
#include "platform/net/network_view.h"

namespace engine {

class NetworkScene final : public EngineSubsystem, private NetworkSink {
 public:
  NetworkScene(Engine& engine, std::unique_ptr<NetworkClient> client);
  ~NetworkScene() override;

  // The network layer of `engine`, or nullptr when it has none.
  static NetworkScene* Of(Engine& engine);

  NetworkClient& client() { return *client_; }
  const NetworkClient& client() const { return *client_; }

  // Seconds between two sends of the owned views' states.
  float send_interval = 0.1f;

  // Builds `template_name` here and on every other device of the room, this device owning it; a
  // player object goes when this player leaves, any other object passes to the master then.
  // Every view of the template gets an id, and each copy's components get OnNetworkCreated.
  // nullptr (logged) outside a room, for an unknown template or one without a NetworkView.
  SceneObject* Instantiate(std::string_view template_name, const Vector3& position, const Quaternion& rotation,
                           bool player_object = false);
  // Destroys a networked object (given by any of its objects) everywhere, here too once the room
  // accepts it (at once offline). Only its owner and the master may: anyone else is refused
  // (logged, false).
  bool Destroy(SceneObject* object);

  NetworkView* FindView(ViewId id) const;

  // EngineSubsystem
  void BeginFrame() override;
  void EndFrame() override;

 private:
  friend class NetworkView;
  void RegisterSceneView(NetworkView& view);
  void Unregister(NetworkView& view);
  void Bind(NetworkView& view, ViewId id);
  NetworkSpawnInfo SpawnInfo(const SpawnMessage& spawn) const;

  // NetworkSink
  void OnRemoteCall(ActorNumber sender, const CallMessage& call) override;
  void OnRemoteSpawn(ActorNumber sender, const SpawnMessage& spawn) override;
  void OnRemoteDestroy(ViewId root, const std::vector<ViewId>& views) override;
  void OnRemoteState(ActorNumber sender, double time, const ViewState& state) override;
  void OnOwnerChanged(ViewId view, ActorNumber old_owner, ActorNumber new_owner) override;
  void OnRoomClosed() override;

  void SendStates();

  Engine& engine_;
  std::unique_ptr<NetworkClient> client_;
  std::map<ViewId, Ref<NetworkView>> views_;
  // The last pose sent per owned view; a view is sent again only when it moved.
  std::map<ViewId, ViewState> last_sent_;
  double send_timer_ = 0;
};

}  // namespace engine
