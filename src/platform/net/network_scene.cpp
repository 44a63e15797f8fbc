/*
 * Connects scene objects with the client's view table. As the client's sink it turns remote
 * spawns, destroys, calls and states into work on scene objects, and it passes local spawn and
 * destroy requests to the client. views_ maps each bound id to its component and last_sent_ holds
 * the state last sent for it; both must let go of an id together. BeginFrame runs the client's
 * Service, which brings in what has arrived, and EndFrame sends the states of this device's own
 * views at intervals. Ids are matched to views by their order in the object, so a template needs
 * the same views on every device.
 */
#include "platform/net/network_scene.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/call_table.h"
#include "platform/net/network_spawn_info.h"
#include "platform/net/observed_transform.h"

namespace engine {

NetworkScene::NetworkScene(Engine& engine, std::unique_ptr<NetworkClient> client)
    : engine_(engine), client_(client ? std::move(client) : std::make_unique<NetworkClient>()) {
  client_->SetSink(this);
}

// client_ is a member and is destroyed after this body, so the sink is cleared first to keep the
// client from calling a scene that is being torn down.
NetworkScene::~NetworkScene() { client_->SetSink(nullptr); }

NetworkScene* NetworkScene::Of(Engine& engine) { return engine.GetSubsystem<NetworkScene>(); }

// Null both for an unknown id and for an entry whose component is gone, so callers need only one
// test.
NetworkView* NetworkScene::FindView(ViewId id) const {
  auto it = views_.find(id);
  return it == views_.end() ? nullptr : it->second.get();
}

// ---- views -----------------------------------------------------------------------------------

void NetworkScene::RegisterSceneView(NetworkView& view) {
  const ViewId id = view.scene_view_id;
  if (!IsSceneViewId(id)) {
    log::Error("Network: scene view id {} on '{}' is out of range (1 to {})", id, view.name(), kViewIdsPerActor - 1);
    return;
  }
  // The first view to register an id keeps it; the second stays unbound with no view id.
  // Registering the same view again is allowed.
  if (NetworkView* other = FindView(id); other && other != &view) {
    log::Error("Network: scene view id {} is used by '{}' and '{}'; the second stays offline", id, other->name(),
               view.name());
    return;
  }
  Bind(view, id);
  client_->RegisterSceneView(id);
}

void NetworkScene::Bind(NetworkView& view, ViewId id) {
  view.view_id_ = id;
  views_[id] = Ref<NetworkView>(view);
}

void NetworkScene::Unregister(NetworkView& view) {
  const ViewId id = view.view_id_;
  if (id == kNoView) return;
  auto it = views_.find(id);
  // The entry goes only if it is this view's own or its reference is empty. If another view holds
  // the id by now, that view stays registered.
  if (it != views_.end() && (it->second.get() == &view || !it->second)) {
    views_.erase(it);
    last_sent_.erase(id);
    if (IsSceneViewId(id)) client_->UnregisterSceneView(id);
  }
  view.view_id_ = kNoView;
}

NetworkSpawnInfo NetworkScene::SpawnInfo(const SpawnMessage& spawn) const {
  NetworkSpawnInfo info;
  info.creator = spawn.creator;
  // A creator who has left the room is not found; the name then stays empty while the actor number
  // is still given.
  if (const Player* p = client_->FindPlayer(spawn.creator)) info.creator_name = p->name;
  info.view = spawn.views.front();
  info.local = spawn.creator == client_->LocalActor();
  return info;
}

// ---- spawning and destroying -----------------------------------------------------------------

SceneObject* NetworkScene::Instantiate(std::string_view template_name, const Vector3& position,
                                       const Quaternion& rotation, bool player_object) {
  if (!client_->InRoom()) {
    log::Warning("Network: cannot spawn '{}': not in a room", template_name);
    return nullptr;
  }
  Scene& scene = engine_.scene();
  // Built before the client is asked, because the number of ids to request is the number of views
  // on the built object.
  SceneObject* root = scene.Instantiate(template_name, position, rotation);
  if (!root) return nullptr;  // the scene has said why
  std::vector<NetworkView*> views = root->GetComponentsInChildren<NetworkView>(true);
  if (views.empty()) {
    log::Error("Network: cannot spawn '{}': the template has no NetworkView", template_name);
    scene.DestroyImmediate(root);
    return nullptr;
  }
  auto spawn = client_->Spawn(std::string(template_name), position, rotation, static_cast<int>(views.size()),
                              player_object);
  if (!spawn) {
    // Without ids the object would exist on this device alone, so the copy is removed again.
    scene.DestroyImmediate(root);
    return nullptr;
  }
  // Matched by index, as OnRemoteSpawn does on the other devices. The first view gets the first
  // id, which is also the one that names the object in a destroy.
  for (std::size_t i = 0; i < views.size(); ++i) Bind(*views[i], spawn->views[i]);
  // Sent after all views are bound, so a handler can already make calls through them.
  root->SendNetworkCreated(SpawnInfo(*spawn));
  return root;
}

bool NetworkScene::Destroy(SceneObject* object) {
  if (!object || !object->alive()) return false;
  // A child may be passed in: the object is removed as a whole, starting from its root.
  SceneObject& root = object->root();
  std::vector<NetworkView*> views = root.GetComponentsInChildren<NetworkView>(true);
  if (views.empty() || views.front()->view_id() == kNoView || views.front()->IsSceneView()) {
    log::Warning("Network: cannot destroy '{}': it was not spawned through the network", root.name());
    return false;
  }
  // The client removes it through OnRemoteDestroy once the room accepts (at once offline).
  return client_->Destroy(views.front()->view_id());
}

void NetworkScene::OnRemoteSpawn(ActorNumber, const SpawnMessage& spawn) {
  Scene& scene = engine_.scene();
  SceneObject* root = scene.Instantiate(spawn.template_name, spawn.position, spawn.rotation);
  if (!root) {
    log::Error("Network: could not build '{}' spawned by player {}", spawn.template_name, spawn.creator);
    return;
  }
  std::vector<NetworkView*> views = root->GetComponentsInChildren<NetworkView>(true);
  // Matching by index needs equal counts. With two views here and three ids in the message, the
  // third id would have no component, so the object is not built at all.
  if (views.size() != spawn.views.size()) {
    log::Error("Network: '{}' has {} views here but {} on player {}'s device; not built", spawn.template_name,
               views.size(), spawn.views.size(), spawn.creator);
    scene.DestroyImmediate(root);
    return;
  }
  for (std::size_t i = 0; i < views.size(); ++i) Bind(*views[i], spawn.views[i]);
  root->SendNetworkCreated(SpawnInfo(spawn));
}

void NetworkScene::OnRemoteDestroy(ViewId root, const std::vector<ViewId>& views) {
  NetworkView* first = FindView(root);
  // Looked up before the loop below, which unregisters the first view and would make it impossible
  // to find.
  SceneObject* object = first ? &first->object().root() : nullptr;
  for (ViewId id : views)
    if (NetworkView* v = FindView(id)) Unregister(*v);
  if (object) engine_.scene().Destroy(object);
}

void NetworkScene::OnRoomClosed() {
  std::vector<SceneObject*> spawned;
  for (auto& [id, ref] : views_) {
    if (IsSceneViewId(id)) continue;
    // Roots are gathered while the views can still be reached through the map; the next loop
    // erases those entries.
    if (NetworkView* v = ref.get()) spawned.push_back(&v->object().root());
  }
  for (auto it = views_.begin(); it != views_.end();) {
    if (IsSceneViewId(it->first)) {
      ++it;
      continue;
    }
    // With its id cleared, a view that is unregistered during the destruction below returns early
    // from Unregister and leaves views_ alone.
    if (NetworkView* v = it->second.get()) v->view_id_ = kNoView;
    it = views_.erase(it);
  }
  // Includes the scene views, so the next room gets their state even if they have not moved since.
  last_sent_.clear();
  for (SceneObject* o : spawned) engine_.scene().Destroy(o);
}

// ---- calls -----------------------------------------------------------------------------------

void NetworkScene::OnRemoteCall(ActorNumber sender, const CallMessage& call) {
  NetworkView* view = FindView(call.view);
  if (!view) {
    log::Warning("Network: dropped call '{}' from player {}: view {} no longer exists", call.name, sender, call.view);
    return;
  }
  const Player* p = client_->FindPlayer(sender);
  // A sender who is not in the player list, such as the room itself, is passed on with its number
  // and an empty name.
  CallInfo info{p ? *p : Player{sender, {}}, *view};

  // Handlers may create or destroy components: walk a snapshot.
  std::vector<Ref<Component>> receivers;
  for (Component* c : view->object().components())
    if (dynamic_cast<CallReceiver*>(c)) receivers.emplace_back(c);

  bool found = false;
  const std::vector<NetKind>* refused = nullptr;
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.get();
    // Empty when a handler earlier in this loop destroyed the component.
    if (!c) continue;
    const CallTableBase::Entry* entry = dynamic_cast<CallReceiver*>(c)->Calls().Find(call.name);
    if (!entry) continue;
    found = true;
    bool match = entry->kinds.size() == call.args.size();
    // Arguments are compared kind by kind and the loop ends at the first difference. A call with
    // one argument for a handler that takes two has already failed on the count above.
    for (std::size_t i = 0; match && i < call.args.size(); ++i) match = KindOf(call.args[i]) == entry->kinds[i];
    if (!match) {
      // Only noted here, so the remaining receivers still get their turn; the warning comes once,
      // after the loop.
      refused = &entry->kinds;
      continue;
    }
    // Caught per receiver, so a handler that throws does not keep the others from running or break
    // off the client's Service.
    try {
      entry->run(*c, info, call.args);
    } catch (const std::exception& e) {
      log::Error("Network: call '{}' from player {} on '{}' failed: {}", call.name, sender, view->name(), e.what());
    }
  }
  if (!found) {
    log::Warning("Network: dropped call '{}' from player {}: nothing on '{}' (view {}) handles it", call.name, sender,
                 view->name(), call.view);
  } else if (refused) {
    log::Warning("Network: dropped call '{}' from player {}: it takes ({}), got ({})", call.name, sender,
                 KindList(*refused), KindList(call.args));
  }
}

// ---- states ----------------------------------------------------------------------------------

void NetworkScene::OnRemoteState(ActorNumber, double time, const ViewState& state) {
  NetworkView* view = FindView(state.view);
  if (!view) return;
  if (auto* observed = view->GetComponent<ObservedTransform>()) observed->Receive(state, time);
}

void NetworkScene::OnOwnerChanged(ViewId view, ActorNumber, ActorNumber) {
  // A new owner sends its pose at its next tick, moved or not.
  last_sent_.erase(view);
}

// Uses unscaled time, so slowing or pausing the game does not slow the network clock.
void NetworkScene::BeginFrame() { client_->Service(engine_.time().unscaled_delta_time()); }

void NetworkScene::EndFrame() {
  send_timer_ += engine_.time().unscaled_delta_time();
  if (send_timer_ < send_interval) return;
  // Set to zero, not reduced by the interval, so a long frame leads to one send and no catching
  // up. With an interval of 0.1 and frames of 0.04 seconds the timer reads 0.04, 0.08, 0.12 and
  // sends on every third frame.
  send_timer_ = 0;
  SendStates();
}

void NetworkScene::SendStates() {
  // Offline nobody listens; online the room keeps the latest state for players who join later.
  if (!client_->InRoom() || client_->OfflineMode()) return;
  // One time is taken for the whole message, and receivers compare it with the time they hold for
  // each view.
  StateMessage message{client_->Time(), {}};
  for (const auto& [id, ref] : views_) {
    NetworkView* v = ref.get();
    if (!v || !v->IsMine()) continue;
    auto* observed = v->GetComponent<ObservedTransform>();
    if (!observed || !observed->is_active_and_enabled()) continue;
    ViewState s = observed->Capture();
    auto last = last_sent_.find(id);
    // An exact comparison: the smallest change is sent, while an object at rest takes no space in
    // the message. OnOwnerChanged and OnRoomClosed erase the remembered state to force a send.
    if (last != last_sent_.end() && last->second.position == s.position && last->second.rotation == s.rotation &&
        last->second.velocity == s.velocity && last->second.angular_velocity == s.angular_velocity) {
      continue;
    }
    last_sent_[id] = s;
    message.views.push_back(s);
  }
  if (!message.views.empty()) client_->SendStates(message);
}

}  // namespace engine
