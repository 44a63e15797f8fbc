#pragma once
// The network identity of a scene object: its view id, owner and the remote calls sent through it.
// A scene view has a fixed id set by the scene (`scene_view_id`, the same on every device); the
// views of a spawned object get their ids from the network layer when it creates the object.
// A view without an id (an object built locally, like a showroom model) is not networked: it is
// nobody's, and calls through it are refused.
#include <string_view>

#include "platform/core/component.h"
#include "platform/net/call_table.h"
#include "platform/net/net_types.h"
#include "platform/net/net_value.h"

namespace engine {

class NetworkScene;

class NetworkView : public Component {
 public:
  // Scene value: the fixed id of a scene view, 1 to kViewIdsPerActor - 1; 0 on templates.
  ViewId scene_view_id = kNoView;
  // While set on a copy owned elsewhere, the observed transform snaps to the last received pose
  // instead of smoothing toward it. Vehicles, implements, bales and logs set it by distance.
  bool teleport_only = false;

  ViewId view_id() const { return view_id_; }
  bool IsSceneView() const { return view_id_ != kNoView && IsSceneViewId(view_id_); }
  // The player that acts for the view (the master for a scene view nobody has taken); kNoActor
  // when the view is not networked or this device is in no room.
  ActorNumber Owner() const;
  // The player that created the object (kNoActor for a scene view).
  ActorNumber CreatorActor() const;
  bool IsMine() const;

  // Ownership moves on every device; IsMine follows here at once. False (logged) when refused.
  bool TransferOwnership(ActorNumber new_owner);
  bool TransferToLocalPlayer();
  bool TransferToMaster();
  bool TransferToOwnerOf(const NetworkView& other);

  // Sends the call `name` with `args` to `target` (Target::Player needs `to`). False (logged) when
  // it cannot go.
  bool Rpc(std::string_view name, Target target, NetArgs args, ActorNumber to = kNoActor);
  template <class... A>
  bool Call(std::string_view name, Target target, A&&... args) {
    return Rpc(name, target, NetArgs{ToNetValue(std::forward<A>(args))...});
  }
  template <class... A>
  bool CallPlayer(std::string_view name, ActorNumber to, A&&... args) {
    return Rpc(name, Target::Player, NetArgs{ToNetValue(std::forward<A>(args))...}, to);
  }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class NetworkScene;
  NetworkScene* net() const;

  ViewId view_id_ = kNoView;
};

}  // namespace engine
