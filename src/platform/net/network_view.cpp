/*
 * Answers identity and ownership questions by looking the view's id up in the engine's
 * NetworkScene at the time of the call, so the view keeps an id but no owner of its own. Transfers
 * and remote calls go the same way to the client, once the id and the network layer are known to
 * exist.
 */
#include "platform/net/network_view.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/network_scene.h"

namespace engine {

NetworkScene* NetworkView::net() const { return NetworkScene::Of(engine()); }

ActorNumber NetworkView::Owner() const {
  NetworkScene* n = net();
  if (view_id_ == kNoView || !n || !n->client().InRoom()) return kNoActor;
  return n->client().OwnerOf(view_id_);
}

ActorNumber NetworkView::CreatorActor() const {
  NetworkScene* n = net();
  // Unlike Owner, this does not ask for a room: a missing record already gives kNoActor.
  if (view_id_ == kNoView || !n) return kNoActor;
  const ViewRecord* r = n->client().Views().Find(view_id_);
  return r ? r->creator : kNoActor;
}

bool NetworkView::IsMine() const {
  NetworkScene* n = net();
  return view_id_ != kNoView && n && n->client().IsMine(view_id_);
}

bool NetworkView::TransferOwnership(ActorNumber new_owner) {
  NetworkScene* n = net();
  if (view_id_ == kNoView || !n) {
    log::Warning("Network: cannot transfer '{}': its view is not networked", name());
    return false;
  }
  return n->client().TransferOwnership(view_id_, new_owner);
}

bool NetworkView::TransferToLocalPlayer() {
  NetworkScene* n = net();
  // Without a network layer kNoActor is passed on, and TransferOwnership refuses before using it.
  return TransferOwnership(n ? n->client().LocalActor() : kNoActor);
}

bool NetworkView::TransferToMaster() {
  NetworkScene* n = net();
  return TransferOwnership(n ? n->client().MasterActor() : kNoActor);
}

bool NetworkView::TransferToOwnerOf(const NetworkView& other) { return TransferOwnership(other.Owner()); }

bool NetworkView::Rpc(std::string_view call, Target target, NetArgs args, ActorNumber to) {
  NetworkScene* n = net();
  if (view_id_ == kNoView || !n) {
    log::Warning("Network: cannot send call '{}' through '{}': its view is not networked", call, name());
    return false;
  }
  return n->client().SendCall(target, view_id_, call, std::move(args), to);
}

void NetworkView::Awake() {
  // A view without a scene id, such as one on a template, is left alone here; NetworkScene, a
  // friend, can give it an id later.
  if (scene_view_id == kNoView) return;
  if (NetworkScene* n = net()) {
    n->RegisterSceneView(*this);
  } else {
    log::Warning("Network: scene view {} on '{}' stays offline: the engine has no network layer", scene_view_id, name());
  }
}

void NetworkView::OnDestroy() {
  // Views that never got an id come through here too.
  if (NetworkScene* n = net()) n->Unregister(*this);
}

}  // namespace engine
