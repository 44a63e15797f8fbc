/*
 * Keeps one session state for the room service and moves it on in two steps: Pump polls the active
 * backend and lets Apply update state, players and views for each event, then Deliver tells the
 * listeners or decodes a packet for HandleMessage. Online both steps run inside Service; offline
 * requests pump at once and park their applied events in pending_ until the next Service. Requests
 * mark the step under way before asking, because Apply accepts an answer only in a state that
 * expects it. A spawn enters the local view table before it is sent, while an online destroy or
 * transfer waits for the room's echo.
 */
#include "platform/net/network_client.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/net/offline_backend.h"

namespace engine {

NetworkClient::NetworkClient(std::unique_ptr<Backend> online) : online_(std::move(online)) {}

// Tells only the backend. Unlike Disconnect it neither closes the room through the sink nor queues
// OnLeftRoom, so nothing calls back into a client that is going away.
NetworkClient::~NetworkClient() {
  if (Backend* b = backend()) b->Disconnect();
}

// ---- connection ------------------------------------------------------------------------------

bool NetworkClient::SetOnlineBackend(std::unique_ptr<Backend> online) {
  if (offline_ || state_ != ClientState::Disconnected) {
    log::Warning("Network: not changing the transport: {}", offline_ ? "offline mode is on" : Name(state_));
    return false;
  }
  // Destroys the previous transport. Null is accepted here; ConnectUsingSettings then refuses
  // until another one is set.
  online_ = std::move(online);
  return true;
}

bool NetworkClient::ConnectUsingSettings(std::string_view game_version) {
  if (offline_) {
    log::Warning("Network: not connecting: offline mode is on");
    return false;
  }
  if (!online_) {
    log::Warning("Network: not connecting: no room service configured");
    return false;
  }
  if (state_ != ClientState::Disconnected) {
    log::Warning("Network: not connecting: already {}", Name(state_));
    return false;
  }
  // Kept as a member because SetOfflineMode hands the same version to the offline backend.
  game_version_ = std::string(game_version);
  // Set before the backend is asked: Apply takes Connected or ConnectFailed only while the state
  // is Connecting.
  state_ = ClientState::Connecting;
  online_->Connect(game_version_, player_name_);
  return true;
}

void NetworkClient::Disconnect() {
  if (state_ == ClientState::Disconnected) return;
  // Read before the state is overwritten. Leaving counts as in a room because players and views
  // are dropped only when LeftRoom is applied; without it, a Disconnect during a leave would keep
  // them.
  const bool was_in_room = state_ == ClientState::InRoom || state_ == ClientState::Leaving;
  if (Backend* b = backend()) b->Disconnect();
  // Undelivered events belong to the session that ends here. This must come before LeftRoom is
  // queued below, or that event would be lost too.
  pending_.clear();
  state_ = ClientState::Disconnected;
  if (was_in_room) {
    CloseRoom();
    // Queued, not raised: listeners get OnLeftRoom from the next Service and are not run from
    // inside the caller's code.
    pending_.push_back({backend_event::LeftRoom{}, {}});
  }
}

void NetworkClient::SetOfflineMode(bool on) {
  if (on == offline_) return;
  // Runs while offline_ still has its old value, so backend() picks the session being left. A
  // LeftRoom queued here stays ahead of the Connected that the Pump below may add.
  Disconnect();
  offline_ = on;
  if (on) {
    offline_backend_ = std::make_unique<OfflineBackend>();
    // Set by hand, as ConnectUsingSettings refuses in offline mode; Apply would drop the Connected
    // event in any other state.
    state_ = ClientState::Connecting;
    offline_backend_->Connect(game_version_, player_name_);
    Pump(0, false);
  } else {
    offline_backend_.reset();
  }
}

bool NetworkClient::Ready(std::string_view what, bool need_room) const {
  // Joining and Leaving pass neither test, so a request made while another is unanswered is
  // refused. After JoinRoom, for example, both a CreateRoom and a LeaveRoom return false until the
  // answer is applied.
  if (need_room ? state_ == ClientState::InRoom : state_ == ClientState::Connected) return true;
  log::Warning("Network: cannot {}: {}", what, need_room ? "not in a room" : "not connected or already in a room");
  return false;
}

// ---- rooms -----------------------------------------------------------------------------------

bool NetworkClient::CreateRoom(std::string_view name, const RoomOptions& options) {
  if (!Ready("create a room", false)) return false;
  // Set before the request, because Apply drops Joined and JoinFailed in any other state. A true
  // result means the request was passed on, not that the room was opened.
  state_ = ClientState::Joining;
  backend()->CreateRoom(name, options);
  // Offline the answer is applied before this returns, so the caller can go on to spawn in the
  // next line. Passing false for `deliver` keeps listeners from running inside the request.
  if (offline_) Pump(0, false);
  return true;
}

bool NetworkClient::JoinRoom(std::string_view name) {
  if (!Ready("join a room", false)) return false;
  state_ = ClientState::Joining;
  backend()->JoinRoom(name);
  if (offline_) Pump(0, false);
  return true;
}

bool NetworkClient::JoinOrCreateRoom(std::string_view name, const RoomOptions& options, std::string_view lobby) {
  if (!Ready("join or create a room", false)) return false;
  state_ = ClientState::Joining;
  backend()->JoinOrCreateRoom(name, options, lobby);
  if (offline_) Pump(0, false);
  return true;
}

bool NetworkClient::LeaveRoom() {
  if (!Ready("leave the room", true)) return false;
  // From here InRoom() is false, so sends are refused and arriving packets dropped, but players
  // and views stay in place until LeftRoom is applied.
  state_ = ClientState::Leaving;
  backend()->LeaveRoom();
  if (offline_) Pump(0, false);
  return true;
}

// ---- players ---------------------------------------------------------------------------------

std::vector<Player> NetworkClient::OtherPlayers() const {
  std::vector<Player> out;
  for (const Player& p : players_)
    if (p.actor != local_actor_) out.push_back(p);
  return out;
}

// The result points into players_, so it holds only until the list next changes. Copy the Player
// to keep it longer, as Apply does for its events.
const Player* NetworkClient::FindPlayer(ActorNumber actor) const {
  for (const Player& p : players_)
    if (p.actor == actor) return &p;
  return nullptr;
}

double NetworkClient::Time() const {
  Backend* b = backend();
  // With no online transport set there is no clock to ask, and the time reads 0.
  return b ? b->Time() : 0;
}

void NetworkClient::AddListener(NetworkListener* listener) {
  // Null and repeated pointers are ignored; a listener held twice would get each event twice. The
  // pointer is not owned, so a listener must be removed before it is destroyed.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void NetworkClient::RemoveListener(NetworkListener* listener) {
  // Nulled, not erased: a listener may remove itself (or another) while events are raised.
  std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<NetworkListener*>(nullptr));
}

void NetworkClient::Raise(const std::function<void(NetworkListener&)>& call) {
  // Goes by index and reads the size on each turn because a handler may add a listener, which can
  // reallocate the vector and would leave an iterator dangling. A listener added this way also
  // gets the current event.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    if (NetworkListener* l = listeners_[i]) call(*l);
  }
  // Clears out the nulls left by RemoveListener. Doing it inside the loop would shift the later
  // entries down and skip one.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

// ---- events ----------------------------------------------------------------------------------

void NetworkClient::Service(double dt) {
  // What offline requests applied ahead, first: it happened before anything still in the backend.
  while (!pending_.empty()) {
    // Moved out and popped before delivery, since a handler may call Disconnect, which clears
    // pending_, or make an offline request, which appends to it. Items appended meanwhile are
    // delivered by this same loop.
    Applied item = std::move(pending_.front());
    pending_.pop_front();
    Deliver(item);
  }
  Pump(dt, true);
}

void NetworkClient::Pump(double dt, bool deliver) {
  Backend* b = backend();
  if (!b) return;
  scratch_.clear();
  b->Poll(dt, scratch_);
  // Taken into a local because a handler run from the loop below can make an offline request,
  // which enters Pump again and uses scratch_ itself.
  std::vector<BackendEvent> events = std::move(scratch_);
  scratch_.clear();
  Backend* const polled = b;
  for (BackendEvent& e : events) {
    // A handler may have disconnected or switched modes: what is left belongs to the old session.
    if (backend() != polled) break;
    Applied item{std::move(e), {}};
    if (!Apply(item)) continue;
    // Delivering inside the loop lets a handler see the state as its own event left it: with
    // Joined and PlayerEntered in one batch, OnJoinedRoom runs before the newcomer is in
    // Players(). When events are queued instead, the whole batch is applied before a listener
    // hears of it.
    if (deliver) {
      Deliver(item);
    } else {
      pending_.push_back(std::move(item));
    }
  }
}

void NetworkClient::EnterRoom(const backend_event::Joined& joined) {
  state_ = ClientState::InRoom;
  room_name_ = joined.room;
  local_actor_ = joined.local_actor;
  master_ = joined.master;
  players_ = joined.players;
  // PlayerEntered finds its insert position by binary search, which needs the list sorted by actor
  // number from the start.
  std::sort(players_.begin(), players_.end(), [](const Player& a, const Player& b) { return a.actor < b.actor; });
  // The sequence starts at 1, and Spawn wraps it back to 1, so offset 0 of a player's id range is
  // not given out.
  next_view_seq_ = 1;
  // Scene views stay known; their owners start over with the room.
  for (const auto& [id, record] : views_.Records())
    if (record.scene) views_.SetOwner(id, kNoActor);
}

void NetworkClient::CloseRoom() {
  // Spawned views belonged to the room; scene views stay registered.
  std::vector<ViewId> scene;
  // Collected first, because Clear empties the records being walked and the scene ids could not be
  // read afterwards.
  for (const auto& [id, record] : views_.Records())
    if (record.scene) scene.push_back(id);
  views_.Clear();
  for (ViewId id : scene) views_.AddSceneView(id);
  room_name_.clear();
  local_actor_ = kNoActor;
  master_ = kNoActor;
  players_.clear();
  // Called last, so the sink finds the client already out of the room. Callers change state_
  // before CloseRoom for the same reason: InRoom() and IsMine() are false by now.
  if (sink_) sink_->OnRoomClosed();
}

void NetworkClient::ApplyPlayerLeft(ActorNumber actor) {
  // The table is brought up to date even when no sink is set; the early return skips only the
  // reports.
  auto outcome = views_.PlayerLeft(actor, master_);
  if (!sink_) return;
  for (const auto& obj : outcome.destroyed) sink_->OnRemoteDestroy(obj.root, obj.views);
  for (ViewId v : outcome.reassigned) sink_->OnOwnerChanged(v, actor, master_);
}

// Changes the client's state for one event; false drops an event that does not fit the state
// (so that each event is raised once, and only when it means something).
bool NetworkClient::Apply(Applied& item) {
  using namespace backend_event;
  return std::visit(
      [&](auto& e) -> bool {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Connected>) {
          // The state test drops late answers: a Connected that turns up after Disconnect finds
          // the state Disconnected and is not raised.
          if (state_ != ClientState::Connecting) return false;
          state_ = ClientState::Connected;
        } else if constexpr (std::is_same_v<T, ConnectFailed>) {
          if (state_ != ClientState::Connecting) return false;
          state_ = ClientState::Disconnected;
        } else if constexpr (std::is_same_v<T, Joined>) {
          if (state_ != ClientState::Joining) return false;
          EnterRoom(e);
        } else if constexpr (std::is_same_v<T, JoinFailed>) {
          if (state_ != ClientState::Joining) return false;
          // A failed join keeps the server connection, so another room can be requested straight
          // away.
          state_ = ClientState::Connected;
        } else if constexpr (std::is_same_v<T, PlayerEntered>) {
          // A repeated PlayerEntered for a listed actor is dropped, so it neither adds a second
          // entry nor raises a second event.
          if (state_ != ClientState::InRoom || FindPlayer(e.player.actor)) return false;
          // Finds the first player with a higher number. With actors 1, 3 and 4 listed, newcomer 2
          // is placed before 3 and the list stays sorted.
          auto pos = std::upper_bound(players_.begin(), players_.end(), e.player.actor,
                                      [](ActorNumber a, const Player& p) { return a < p.actor; });
          players_.insert(pos, e.player);
        } else if constexpr (std::is_same_v<T, PlayerLeft>) {
          // This device's own departure is handled by LeftRoom or ConnectionLost, which close the
          // whole room instead of removing one player.
          if (state_ != ClientState::InRoom || e.actor == local_actor_) return false;
          auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.actor == e.actor; });
          if (it == players_.end()) return false;
          // Copied before the erase: the event carries only the actor number, and OnPlayerLeft
          // still has to pass on the whole Player.
          item.player = *it;
          players_.erase(it);
          ApplyPlayerLeft(e.actor);
        } else if constexpr (std::is_same_v<T, MasterChanged>) {
          if (state_ != ClientState::InRoom || e.master == master_) return false;
          const Player* p = FindPlayer(e.master);
          // A master who is not in the list is ignored and master_ keeps its value, so there is
          // always a Player to hand to OnMasterSwitched.
          if (!p) return false;
          master_ = e.master;
          // A copy, because delivery may come later, when the list has changed and the pointer no
          // longer holds.
          item.player = *p;
        } else if constexpr (std::is_same_v<T, LeftRoom>) {
          // InRoom is accepted as well as Leaving, so the room is also closed properly when
          // LeftRoom comes without a LeaveRoom from here.
          if (state_ != ClientState::Leaving && state_ != ClientState::InRoom) return false;
          state_ = ClientState::Connected;
          CloseRoom();
        } else if constexpr (std::is_same_v<T, ConnectionLost>) {
          if (state_ == ClientState::Disconnected) return false;
          const bool in_room = state_ == ClientState::InRoom || state_ == ClientState::Leaving;
          state_ = ClientState::Disconnected;
          if (in_room) CloseRoom();
        } else if constexpr (std::is_same_v<T, Packet>) {
          // A packet changes no state at this point; its content is decoded and handled in
          // Deliver. One that arrives while Leaving is dropped here.
          if (state_ != ClientState::InRoom) return false;
        }
        return true;
      },
      item.event);
}

void NetworkClient::Deliver(const Applied& item) {
  using namespace backend_event;
  std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Connected>) {
          Raise([](NetworkListener& l) { l.OnConnectedToMaster(); });
        } else if constexpr (std::is_same_v<T, ConnectFailed>) {
          Raise([&](NetworkListener& l) { l.OnConnectFailed(e.cause); });
        } else if constexpr (std::is_same_v<T, Joined>) {
          Raise([](NetworkListener& l) { l.OnJoinedRoom(); });
        } else if constexpr (std::is_same_v<T, JoinFailed>) {
          Raise([&](NetworkListener& l) { l.OnJoinRoomFailed(e.code, e.message); });
        } else if constexpr (std::is_same_v<T, PlayerEntered>) {
          Raise([&](NetworkListener& l) { l.OnPlayerEntered(e.player); });
        } else if constexpr (std::is_same_v<T, PlayerLeft>) {
          Raise([&](NetworkListener& l) { l.OnPlayerLeft(item.player); });
        } else if constexpr (std::is_same_v<T, MasterChanged>) {
          Raise([&](NetworkListener& l) { l.OnMasterSwitched(item.player); });
        } else if constexpr (std::is_same_v<T, LeftRoom>) {
          Raise([](NetworkListener& l) { l.OnLeftRoom(); });
        } else if constexpr (std::is_same_v<T, ConnectionLost>) {
          Raise([&](NetworkListener& l) { l.OnConnectionLost(e.cause); });
        } else if constexpr (std::is_same_v<T, Packet>) {
          // The session may have ended since the packet was applied.
          if (state_ != ClientState::InRoom) return;
          // Tested before decoding, so an oversized message is never parsed. A message of exactly
          // kMaxPacketBytes still passes.
          if (e.bytes.size() > kMaxPacketBytes) {
            log::Warning("Network: dropped a {}-byte message from the room service: larger than {}", e.bytes.size(),
                         kMaxPacketBytes);
            return;
          }
          std::string error;
          auto packet = DecodeServerPacket(e.bytes, &error);
          if (!packet) {
            log::Warning("Network: dropped a malformed message from the room service: {}", error);
            return;
          }
          HandleMessage(packet->sender, packet->message);
        }
      },
      item.event);
}

// ---- receiving -------------------------------------------------------------------------------
// Fixed order: session state, then sender and ownership, then the message itself.

void NetworkClient::HandleMessage(ActorNumber sender, const Message& message) {
  if (state_ != ClientState::InRoom) return;
  // The room itself sends as kServerActor and needs no entry in the player list. Messages from
  // RunLocally carry this device's own number and are looked up like those of a peer.
  if (sender != kServerActor && !FindPlayer(sender)) {
    log::Warning("Network: dropped {} from player {}: not in the room", KindName(message), sender);
    return;
  }
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, CallMessage>) HandleCall(sender, m);
        else if constexpr (std::is_same_v<T, StateMessage>) HandleState(sender, m);
        else if constexpr (std::is_same_v<T, SpawnMessage>) HandleSpawn(sender, m);
        else if constexpr (std::is_same_v<T, DestroyMessage>) HandleDestroy(sender, m);
        else HandleOwnership(sender, m);
      },
      message);
}

void NetworkClient::HandleCall(ActorNumber sender, const CallMessage& call) {
  // Ownership plays no part for calls: the view only has to be known, and the sink is told who
  // sent the call.
  if (!views_.Find(call.view)) {
    log::Warning("Network: dropped call '{}' from player {}: no view {}", call.name, sender, call.view);
    return;
  }
  if (sink_) sink_->OnRemoteCall(sender, call);
}

void NetworkClient::HandleState(ActorNumber sender, const StateMessage& state) {
  // Each view in the message is judged separately, so one dropped state does not cost the others.
  for (const ViewState& s : state.views) {
    // States from a former owner still in flight after a transfer, and states overtaken by a
    // newer one, are expected on an unreliable channel: dropped quietly.
    if (!views_.Find(s.view)) continue;
    if (sender != kServerActor && OwnerOf(s.view) != sender) continue;
    // Comes after the owner check, so that a state refused there leaves the view's time untouched
    // and cannot make the real owner's next state look old.
    if (!views_.TakeStateTime(s.view, state.time)) continue;
    if (sink_) sink_->OnRemoteState(sender, state.time, s);
  }
}

void NetworkClient::HandleSpawn(ActorNumber sender, const SpawnMessage& spawn) {
  if (sender != kServerActor) {
    // The view table's checks answer with the reason for a refusal; an empty string means the
    // change is allowed.
    std::string why = views_.CheckSpawn(spawn, sender);
    if (!why.empty()) {
      log::Warning("Network: refused spawn of '{}' from player {}: {}", spawn.template_name, sender, why);
      return;
    }
  } else if (views_.Find(spawn.views.front())) {
    return;  // already known
  }
  // The table comes before the sink, so code run by the new object already gets answers from
  // OwnerOf and IsMine.
  views_.AddSpawn(spawn);
  if (sink_) sink_->OnRemoteSpawn(sender, spawn);
}

void NetworkClient::HandleDestroy(ActorNumber sender, const DestroyMessage& destroy) {
  if (sender != kServerActor) {
    // Judged by the owner on arrival, not at sending: if a transfer was applied in between, the
    // former owner's destroy is refused unless it comes from the master.
    std::string why = views_.CheckDestroy(destroy.view, sender, master_);
    if (!why.empty()) {
      log::Warning("Network: refused destroy of view {} from player {}: {}", destroy.view, sender, why);
      return;
    }
  }
  ApplyDestroy(destroy.view);
}

void NetworkClient::HandleOwnership(ActorNumber sender, const OwnershipMessage& change) {
  if (sender == kServerActor) {
    // The room's replay to a joiner: it cannot know which scene views this scene has.
    if (!views_.Find(change.view)) return;
  } else {
    std::string why = views_.CheckOwnership(change, sender, master_, players_);
    if (!why.empty()) {
      log::Warning("Network: refused ownership change of view {} from player {}: {}", change.view, sender, why);
      return;
    }
  }
  ApplyOwner(change.view, change.owner);
}

void NetworkClient::ApplyOwner(ViewId view, ActorNumber owner) {
  // Compares what OwnerOf answers before and after, not the stored value, since OwnerOf also takes
  // the master into account. Giving a view to the player who already counts as its owner notifies
  // nobody.
  const ActorNumber before = OwnerOf(view);
  views_.SetOwner(view, owner);
  const ActorNumber after = OwnerOf(view);
  if (before != after && sink_) sink_->OnOwnerChanged(view, before, after);
}

void NetworkClient::ApplyDestroy(ViewId root) {
  auto removed = views_.RemoveObject(root);
  // A destroy that removes nothing from the table is not reported, so the sink hears only of real
  // removals.
  if (!removed.empty() && sink_) sink_->OnRemoteDestroy(root, removed);
}

// ---- sending ---------------------------------------------------------------------------------

void NetworkClient::SendPacket(Route route, ActorNumber actor, const Message& message) {
  // Relies on callers having checked InRoom(): being in a room implies an active backend, so the
  // pointer is not null here.
  backend()->Send(EncodeClientPacket(route, actor, message));
}

// Runs a message to this device through the same encoding and checks as one from a peer.
void NetworkClient::RunLocally(const Message& message) {
  std::string error;
  // The local handler gets the arguments as they come off the wire, so a call that would not
  // decode for a peer fails on this device as well.
  auto decoded = DecodeMessage(EncodeMessage(message), &error);
  if (!decoded) {
    log::Warning("Network: dropped {} to this device: {}", KindName(message), error);
    return;
  }
  HandleMessage(local_actor_, *decoded);
}

bool NetworkClient::SendCall(Target target, ViewId view, std::string_view name, NetArgs args, ActorNumber to) {
  if (!InRoom()) {
    log::Warning("Network: cannot send call '{}': not in a room", name);
    return false;
  }
  if (!views_.Find(view)) {
    log::Warning("Network: cannot send call '{}': no view {}", name, view);
    return false;
  }
  if (name.empty() || name.size() > kMaxWireNameLength || args.size() > kMaxCallArguments) {
    log::Warning("Network: cannot send call '{}': bad name or too many arguments", name);
    return false;
  }
  if (target == Target::Player && !FindPlayer(to)) {
    log::Warning("Network: dropped call '{}' to player {}: not in the room", name, to);
    return false;
  }
  // `args` is moved from here on; both the sent and the local copy are made from `message`.
  Message message{CallMessage{view, std::string(name), std::move(args)}};
  switch (target) {
    case Target::Others:
      SendPacket(Route::Others, kNoActor, message);
      break;
    case Target::All:
      // Sent before it runs here, so calls that the local handler makes in turn go out after this
      // one.
      SendPacket(Route::Others, kNoActor, message);
      RunLocally(message);
      break;
    case Target::Master:
      if (IsMasterClient()) RunLocally(message);
      else SendPacket(Route::Master, kNoActor, message);
      break;
    case Target::Player:
      if (to == local_actor_) RunLocally(message);
      else SendPacket(Route::Player, to, message);
      break;
  }
  // RunLocally reports nothing back, so true means the call was passed on, not that a handler ran.
  return true;
}

bool NetworkClient::SendStates(const StateMessage& states) {
  // Refused without a log line, unlike the other sends; an empty message would carry nothing for
  // the peers.
  if (!InRoom() || states.views.empty()) return false;
  SendPacket(Route::Others, kNoActor, Message{states});
  return true;
}

std::optional<SpawnMessage> NetworkClient::Spawn(std::string template_name, const Vector3& position,
                                                 const Quaternion& rotation, int view_count, bool player_object) {
  if (!InRoom()) {
    log::Warning("Network: cannot spawn '{}': not in a room", template_name);
    return std::nullopt;
  }
  if (view_count < 1 || template_name.empty() || template_name.size() > kMaxWireNameLength) {
    log::Warning("Network: cannot spawn '{}': it needs a name and at least one view", template_name);
    return std::nullopt;
  }
  SpawnMessage spawn{std::move(template_name), position, rotation, local_actor_, local_actor_, player_object, {}};
  // Fresh ids from this player's range, skipping any still in use after a wrap.
  const ViewId base = local_actor_ * kViewIdsPerActor;
  // The `tried` limit ends the search when the range is full; the size check after the loop then
  // refuses the spawn instead of sending too few ids.
  for (std::int32_t tried = 0; static_cast<int>(spawn.views.size()) < view_count && tried < kViewIdsPerActor; ++tried) {
    ViewId id = base + next_view_seq_;
    next_view_seq_ = next_view_seq_ + 1 >= kViewIdsPerActor ? 1 : next_view_seq_ + 1;
    if (!views_.Find(id)) spawn.views.push_back(id);
  }
  if (static_cast<int>(spawn.views.size()) < view_count) {
    log::Error("Network: cannot spawn '{}': no free view ids", spawn.template_name);
    return std::nullopt;
  }
  // Recorded before sending, so the ids count as taken and IsMine holds for them when the caller
  // gets the message. The packet goes to the others only, so no echo adds it again.
  views_.AddSpawn(spawn);
  SendPacket(Route::Others, kNoActor, Message{spawn});
  return spawn;
}

bool NetworkClient::Destroy(ViewId root) {
  if (!InRoom()) {
    log::Warning("Network: cannot destroy view {}: not in a room", root);
    return false;
  }
  // This check gives the caller an early answer from the owners known here; the request can still
  // be refused by the room afterwards.
  std::string why = views_.CheckDestroy(root, local_actor_, master_);
  if (!why.empty()) {
    log::Warning("Network: refused destroy of view {}: {}", root, why);
    return false;
  }
  // Offline this device is the room and its answer is yes. Online the room's echo applies it
  // here in the room's order, and a destroy the room refuses (a transfer got there first) is
  // applied nowhere.
  if (offline_) {
    ApplyDestroy(root);
  } else {
    SendPacket(Route::All, kNoActor, Message{DestroyMessage{root}});
  }
  return true;
}

bool NetworkClient::TransferOwnership(ViewId view, ActorNumber new_owner) {
  if (!InRoom()) {
    log::Warning("Network: cannot transfer view {}: not in a room", view);
    return false;
  }
  OwnershipMessage change{view, new_owner};
  // The same check that HandleOwnership makes for a peer's change, so a transfer the others would
  // refuse is normally stopped before it is sent.
  std::string why = views_.CheckOwnership(change, local_actor_, master_, players_);
  if (!why.empty()) {
    log::Warning("Network: cannot transfer view {}: {}", view, why);
    return false;
  }
  // Everyone, this device included, applies the change when the room's echo comes, in the room's
  // order: two transfers of one view made at the same moment settle the same way everywhere, and
  // one the room refuses (the new owner's connection dropped) is applied nowhere.
  if (offline_) {
    ApplyOwner(view, new_owner);
  } else {
    SendPacket(Route::All, kNoActor, Message{change});
  }
  return true;
}

}  // namespace engine
