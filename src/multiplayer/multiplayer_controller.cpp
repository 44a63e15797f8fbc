/*
 * Carries the shared farm state between the players of a room: standing woods, felled logs,
 * hitched implements, equipment options, purchases and each player's marker. Remote calls arrive
 * through the table returned by Calls(), which maps call names to handlers; a handler finds its
 * objects by network view id in the level controller's lists. Woods and money are decided by the
 * master: other devices ask it and act on its answer, while hitch changes are checked against the
 * owner of the vehicle or implement. LateUpdate keeps the client listener registered and the
 * marker on the player.
 */
#include "multiplayer/multiplayer_controller.h"

#include <cmath>
#include <string>

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/equipment_options.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {

namespace {

// Finds the object in `list` whose network view has the id and returns its T, or null when there
// is no match or the match has no T. Dead references are skipped, and so are views without an id,
// so asking for kNoView finds nothing.
template <class T>
T* FindByView(const std::vector<engine::Ref<engine::SceneObject>>& list, int view_id) {
  for (const engine::Ref<engine::SceneObject>& ref : list) {
    const engine::SceneObject* o = ref.get();
    if (!o) continue;
    const auto* view = o->GetComponent<engine::NetworkView>();
    if (view && view->view_id() != engine::kNoView && view->view_id() == view_id) return o->GetComponent<T>();
  }
  return nullptr;
}

// Whether each tree of a woods stands, in child order; none for a woods the level does not have.
std::vector<bool> StandingFlags(const engine::Transform* root) {
  std::vector<bool> flags;
  if (!root) return flags;
  flags.reserve(root->children().size());
  // The object's own flag is read, so an inactive parent does not make its trees count as felled.
  for (const engine::Transform* tree : root->children()) flags.push_back(tree->object().active_self());
  return flags;
}

// Stands or hides each tree of a woods by its flag, when there is one flag per tree (a level
// without that woods has none).
void ApplyStandingFlags(engine::Transform* root, const std::vector<bool>& flags, std::string_view woods) {
  // A missing root counts as zero trees. With an empty flag list the sizes then agree and the loop
  // below does not run, so the null root is not touched.
  const std::size_t trees = root ? root->children().size() : 0;
  if (flags.size() != trees) {
    engine::log::Warning("{} from the master: {} trees of woods {} for the {} here; the woods is left as it is",
                         MultiplayerController::kSyncWoodsCall, flags.size(), woods, trees);
    return;
  }
  engine::log::Info("Sync woods {}: {}", woods, trees);
  // Flags and trees are paired by child index, so both devices must hold the woods in the same
  // child order; the size check above catches a different count but not a different order.
  for (std::size_t i = 0; i < trees; ++i) root->children()[i]->object().SetActive(flags[i]);
}

}  // namespace

std::vector<std::uint8_t> MultiplayerController::Compress(std::span<const std::uint8_t> raw) {
  return engine::gzip::Compress(raw, engine::gzip::kDefaultLevel);
}

engine::gzip::Result MultiplayerController::Decompress(std::span<const std::uint8_t> gzip, std::size_t max_size) {
  return engine::gzip::Decompress(gzip, max_size);
}

// A view that is already set is kept. The network scene may not exist yet at this point, which is
// why LateUpdate tries Listen again.
void MultiplayerController::Awake() {
  if (!PV) PV = GetComponent<engine::NetworkView>();
  Listen();
}

// Leaves the client's listener list, which would otherwise keep pointing at this destroyed
// component.
void MultiplayerController::OnDestroy() {
  if (listening_to_) listening_to_->RemoveListener(this);
  listening_to_ = nullptr;
}

// Registers with the network client once. Further calls return at the first line, so it can run
// every frame without adding the listener twice.
void MultiplayerController::Listen() {
  if (listening_to_) return;
  if (engine::NetworkScene* net = engine::NetworkScene::Of(engine())) {
    listening_to_ = &net->client();
    listening_to_->AddListener(this);
  }
}

// Only the master sends the woods to a newcomer, so that the player gets one copy instead of one
// from each device already in the room.
void MultiplayerController::OnPlayerEntered(const engine::Player& player) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (net && net->client().IsMasterClient() && !net->client().OfflineMode()) StartRoutine(InitialConnectSync(player));
}

// The player is taken by value because the routine outlives the call that started it: a reference
// could dangle once the wait suspends it.
engine::Routine MultiplayerController::InitialConnectSync(engine::Player newPlayer) {
  co_await engine::Wait(kJoinSyncDelay);
  // Everything is fetched anew after the wait, during which the master may have changed or the
  // level may have gone. The flags are also read only now, so trees felled in the meantime are
  // sent as down.
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  const LevelController* level = LC.get();
  if (!net || !net->client().IsMasterClient() || !level || !PV) co_return;
  if (!PV->CallPlayer(kSyncWoodsCall, newPlayer.actor, StandingFlags(level->WoodsOneLogTreesRoot.get()),
                      StandingFlags(level->WoodsTwoLogTreesRoot.get())))
    engine::log::Warning("The woods could not be sent to player {} ({})", newPlayer.actor, newPlayer.name);
}

// Receives the master's flags for both woods. Each woods is applied on its own, so a count that
// does not match in one leaves that one alone and still lets the other be updated.
void MultiplayerController::SyncWoods(const engine::CallInfo& info, const std::vector<bool>& woods_one,
                                      const std::vector<bool>& woods_two) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (!net || info.sender.actor != net->client().MasterActor()) {
    engine::log::Warning("{} from player {} ignored: only the master sends the woods", kSyncWoodsCall,
                         info.sender.actor);
    return;
  }
  engine::log::Info("Trying to sync woods init");
  ApplyStandingFlags(LC ? LC->WoodsOneLogTreesRoot.get() : nullptr, woods_one, "one");
  ApplyStandingFlags(LC ? LC->WoodsTwoLogTreesRoot.get() : nullptr, woods_two, "two");
}

// Runs each frame: registers the listener if that is still to be done, makes the player's marker
// once per stay in an online room, then moves it to the player's position.
void MultiplayerController::LateUpdate() {
  Listen();
  LevelController* level = LC.get();
  engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  const bool in_room = level && level->playing_multiplayer && net && net->client().InRoom() &&
                       !net->client().OfflineMode();
  if (!in_room) {
    // Cleared outside a room so that the next room entered gets a marker of its own.
    capsule_made_ = false;
    return;
  }
  if (!capsule_made_) {
    // Set before the attempt, so a marker that cannot be made is reported once and not retried
    // every frame.
    capsule_made_ = true;
    SpawnPlayerCapsule(*level, *net);
  }
  engine::SceneObject* capsule = PlayerCapsule.get();
  const engine::SceneObject* player = level->Player.get();
  if (capsule && player) capsule->transform().SetPosition(player->transform().position());
}

// Makes the local player's marker through the network and hides it on this device. Without a
// player object it starts at the origin, and LateUpdate moves it once there is a player.
void MultiplayerController::SpawnPlayerCapsule(LevelController& level, engine::NetworkScene& net) {
  const engine::SceneObject* player = level.Player.get();
  const engine::Vector3 at = player ? player->transform().position() : engine::Vector3::Zero();
  engine::SceneObject* capsule =
      net.Instantiate(kPlayerCapsuleTemplate, at, engine::Quaternion::Identity(), /*player_object=*/true);
  if (!capsule) {
    engine::log::Error("The player marker \"{}\" could not be made", kPlayerCapsuleTemplate);
    return;
  }
  PlayerCapsule = capsule;
  // The player does not see their own marker or name.
  if (auto* renderer = capsule->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
  if (capsule->transform().child_count() > 0) capsule->transform().children().front()->object().SetActive(false);
}

VehicleHitches* MultiplayerController::FindVehicle(int view_id) const {
  return LC ? FindByView<VehicleHitches>(LC->Vehicles, view_id) : nullptr;
}

ImplementController* MultiplayerController::FindImplement(int view_id) const {
  return LC ? FindByView<ImplementController>(LC->Implements, view_id) : nullptr;
}

// Whether the sender may act on the object behind `view`: its owner may, and so may the master.
// For a view owned by player 3 in a room whose master is player 1, calls from 1 and 3 pass and one
// from 2 does not. Without a network scene only the owner passes.
bool MultiplayerController::ActsFor(const engine::CallInfo& info, const engine::NetworkView& view) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(info.view.engine());
  const bool from_master = net && info.sender.actor == net->client().MasterActor();
  return info.sender.actor == view.Owner() || from_master;
}

// Hangs an implement on a vehicle at a remote player's request. The right to do so is judged by
// the vehicle, not by the implement, so a player may hitch an implement that someone else owns.
void MultiplayerController::ConnectImplementMultiplayer(const engine::CallInfo& info, int vehicle_id,
                                                        int implement_id) {
  VehicleHitches* vehicle = FindVehicle(vehicle_id);
  if (!vehicle) {
    engine::log::Warning("{} from player {}: no vehicle {}", VehicleHitches::kConnectCall, info.sender.actor,
                         vehicle_id);
    return;
  }
  // A vehicle without hitches has nothing to connect, so the call ends here without a warning.
  if (vehicle->hitches.empty()) return;
  if (!vehicle->PV || !ActsFor(info, *vehicle->PV)) {
    engine::log::Warning("{} from player {} refused: vehicle {} is player {}'s", VehicleHitches::kConnectCall,
                         info.sender.actor, vehicle_id, vehicle->PV ? vehicle->PV->Owner() : engine::kNoActor);
    return;
  }
  ImplementController* implement = FindImplement(implement_id);
  if (!implement) {
    engine::log::Warning("{} from player {}: no implement {} (vehicle {})", VehicleHitches::kConnectCall,
                         info.sender.actor, implement_id, vehicle_id);
    return;
  }
  // Recorded before the checks below, so that the wish is kept even when the implement still hangs
  // on another vehicle and the request is refused for now.
  implement->RecordHitchRequest(info.sender.actor, vehicle);
  // A repeated call for a pair already joined changes nothing further.
  if (implement->connected_vehicle.get() == vehicle) return;
  if (implement->connected_vehicle) {
    // Settled by the implement's owner (its per-frame rules apply the owner's wish).
    engine::log::Warning("{} from player {} refused: implement {} hangs on another vehicle",
                         VehicleHitches::kConnectCall, info.sender.actor, implement_id);
    return;
  }
  if (!vehicle->ConnectImplement(*implement, true))
    engine::log::Warning("{} from player {} refused: vehicle {} cannot take implement {}",
                         VehicleHitches::kConnectCall, info.sender.actor, vehicle_id, implement_id);
}

// Takes an implement off a vehicle at a remote player's request, under the same right as
// connecting: the vehicle's owner or the master.
void MultiplayerController::DisconnectImplementMultiplayer(const engine::CallInfo& info, int vehicle_id,
                                                           int implement_id) {
  VehicleHitches* vehicle = FindVehicle(vehicle_id);
  ImplementController* implement = FindImplement(implement_id);
  if (!vehicle || !implement) {
    engine::log::Warning("{} from player {}: no vehicle {} or implement {}", VehicleHitches::kDisconnectCall,
                         info.sender.actor, vehicle_id, implement_id);
    return;
  }
  if (!vehicle->PV || !ActsFor(info, *vehicle->PV)) {
    engine::log::Warning("{} from player {} refused: vehicle {} is player {}'s", VehicleHitches::kDisconnectCall,
                         info.sender.actor, vehicle_id, vehicle->PV ? vehicle->PV->Owner() : engine::kNoActor);
    return;
  }
  // The sender's recorded wish is dropped first, whether or not the implement hangs on this
  // vehicle; left in place, it would still count as a request to hitch.
  implement->ForgetHitchRequest(info.sender.actor);
  if (!vehicle->DisconnectImplement(*implement, true))
    engine::log::Info("{} from player {}: implement {} does not hang on vehicle {}", VehicleHitches::kDisconnectCall,
                      info.sender.actor, implement_id, vehicle_id);
}

// Hangs a second implement behind the first. Unlike the other hitch calls, this one is accepted
// only from the owner of the front implement; the master gets no exception.
void MultiplayerController::ConnectSecondImplementMultiplayer(const engine::CallInfo& info, int implement_id,
                                                              int implement_id2) {
  ImplementController* front = FindImplement(implement_id);
  if (!front) {
    engine::log::Warning("Failed Connecting 2nd Trailer: {}:{} (from player {})", implement_id, implement_id2,
                         info.sender.actor);
    return;
  }
  if (!front->wagon_hitch) return;
  if (!front->PV || info.sender.actor != front->PV->Owner()) {
    engine::log::Warning("{} from player {} refused: implement {} is player {}'s",
                         ImplementController::kConnectSecondCall, info.sender.actor, implement_id,
                         front->PV ? front->PV->Owner() : engine::kNoActor);
    return;
  }
  ImplementController* second = FindImplement(implement_id2);
  // When the id is not found here, the front implement's own nearby trailer is taken, and failing
  // that the result of its search. The trailer joined can therefore be another one than the id
  // names.
  if (!second) second = front->nearby_trailer ? front->nearby_trailer.get() : front->FindSecondImplement();
  if (!second) {
    engine::log::Warning("Failed Connecting 2nd Trailer: {}:{} (from player {})", implement_id, implement_id2,
                         info.sender.actor);
    return;
  }
  if (front->connected_trailer.get() == second) return;
  if (!front->ConnectTrailer(*second, true))
    engine::log::Warning("Failed Connecting 2nd Trailer: {}:{} (from player {})", implement_id, implement_id2,
                         info.sender.actor);
}

// Lets go of whatever trailer hangs behind the front implement, so the call needs only the one id.
// Here the master may act as well as the owner.
void MultiplayerController::DisconnectSecondImplementMultiplayer(const engine::CallInfo& info, int implement_id) {
  ImplementController* front = FindImplement(implement_id);
  if (!front) {
    engine::log::Warning("{} from player {}: no implement {}", ImplementController::kDisconnectSecondCall,
                         info.sender.actor, implement_id);
    return;
  }
  if (!front->PV || !ActsFor(info, *front->PV)) {
    engine::log::Warning("{} from player {} refused: implement {} is player {}'s",
                         ImplementController::kDisconnectSecondCall, info.sender.actor, implement_id,
                         front->PV ? front->PV->Owner() : engine::kNoActor);
    return;
  }
  front->DisconnectTrailer(true);
}

// The master's side of a purchase: takes the amount from the farm's money and tells the asker
// whether that worked.
void MultiplayerController::ClientPurchaseFuelFertSeed(const engine::CallInfo& info, float value) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (!net || !net->client().IsMasterClient() || !LC) {
    engine::log::Warning("{} from player {} ignored: this device is not the master", kPurchaseCall,
                         info.sender.actor);
    return;
  }
  bool taken = false;
  // The finite test is needed besides the sign test: NaN <= 0 is false, so NaN would pass the
  // second one alone.
  if (!std::isfinite(value) || value <= 0)
    engine::log::Warning("{} from player {} refused: {} is no positive amount", kPurchaseCall, info.sender.actor,
                         value);
  else
    taken = LC->SubtractMoney(value);
  // A refused amount is answered too. The asker matches answers to its purchases by order alone,
  // so a skipped answer would shift all the later ones. The amount goes back unchanged for the
  // asker to compare.
  if (PV) PV->CallPlayer(kPurchaseAnswerCall, info.sender.actor, value, taken);
}

// The asker's side: takes the oldest waiting purchase off the queue and reports the master's
// decision to its callback.
void MultiplayerController::ClientPurchaseAnswer(const engine::CallInfo& info, float value, bool taken) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (!net || info.sender.actor != net->client().MasterActor()) {
    engine::log::Warning("{} from player {} ignored: only the master answers purchases", kPurchaseAnswerCall,
                         info.sender.actor);
    return;
  }
  if (pending_purchases_.empty()) {
    engine::log::Warning("{} from the master ignored: no purchase waits for it", kPurchaseAnswerCall);
    return;
  }
  // Moved out and removed before the callback runs, so the callback may start another purchase
  // without disturbing this entry.
  PendingPurchase p = std::move(pending_purchases_.front());
  pending_purchases_.pop_front();
  // The answers come in the order asked; one for another amount means the two sides lost count.
  if (p.cost != value) {
    // With 120 waiting and an answer for 80, the purchase of 120 is reported as refused whatever
    // the answer said, and its entry is gone from the queue.
    engine::log::Warning("{} for {} does not match the purchase of {} waiting: refused", kPurchaseAnswerCall, value,
                         p.cost);
    taken = false;
  }
  p.answer(taken);
}

// Asks the master to pay `cost`. The callback may run before this returns, with false, when the
// amount is not positive and finite or the call cannot be sent. Otherwise it runs later, from
// ClientPurchaseAnswer, so whatever it captures must still be valid then.
void MultiplayerController::RequestPurchase(float cost, std::function<void(bool taken)> answer) {
  if (!std::isfinite(cost) || cost <= 0 || !PV || !PV->Call(kPurchaseCall, engine::Target::Master, cost)) {
    answer(false);
    return;
  }
  // Only a request that was sent is queued, because each entry waits for one answer.
  pending_purchases_.push_back({cost, std::move(answer)});
}

// Applies a vehicle's equipment options as received; the text passed last names the sending
// player. A vehicle unknown here, or one without options, is passed over without a message.
void MultiplayerController::SyncVehicleEO(const engine::CallInfo& info, int vehicle_id, int color, int wheels,
                                          bool loader, bool fuel_truck, bool tracks) {
  VehicleHitches* vehicle = FindVehicle(vehicle_id);
  EquipmentOptions* eo = vehicle ? vehicle->GetComponent<EquipmentOptions>() : nullptr;
  if (!eo) return;
  eo->RestoreVehicle(color, wheels, loader, fuel_truck, tracks, "player " + std::to_string(info.sender.actor));
}

void MultiplayerController::SyncImplementEO(const engine::CallInfo& info, int implement_id, int color,
                                            bool seed_fert, bool tracks) {
  ImplementController* implement = FindImplement(implement_id);
  EquipmentOptions* eo = implement ? implement->EO.get() : nullptr;
  if (!eo) return;
  eo->RestoreImplement(color, seed_fert, tracks, "player " + std::to_string(info.sender.actor));
}

// Makes a log of the given type and enters it in the list for its size: 0 small, 1 medium, 2
// large. Returns null, after logging an error, when there is no level, no such template or no
// object.
engine::SceneObject* MultiplayerController::MakeLog(int log_type, const engine::Vector3& position,
                                                    const engine::Quaternion& rotation, float scale) {
  LevelController* level = LC.get();
  engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (!level || log_type < 0 || log_type >= static_cast<int>(level->log_templates.size())) {
    engine::log::Error("No log of type {} to make", log_type);
    return nullptr;
  }
  const std::string& path = level->log_templates[static_cast<std::size_t>(log_type)];
  // In a room the log is made through the network, so that the other devices get copies, which
  // list themselves through BaleLogMP. Outside one it is a plain scene object.
  engine::SceneObject* log = net && net->client().InRoom() ? net->Instantiate(path, position, rotation)
                                                          : scene().Instantiate(path, position, rotation);
  if (!log) {
    engine::log::Error("The log \"{}\" could not be made", path);
    return nullptr;
  }
  // The factor multiplies the template's own scale: a template at 2 with a factor of 0.5 ends at
  // 1.
  log->transform().SetLocalScale(log->transform().local_scale() * scale);
  std::vector<engine::Ref<engine::Transform>>* lists[] = {&level->SmallLogs, &level->MediumLogs, &level->LargeLogs};
  lists[log_type]->emplace_back(&log->transform());
  return log;
}

// Makes the log of a felled tree, or asks the master for it. Online on another device than the
// master it returns null even when the request was sent, so null does not mean failure there. It
// does not hide the tree on this device.
engine::SceneObject* MultiplayerController::SpawnLog(int log_type, int woods, int tree_index,
                                                    const engine::Vector3& position,
                                                    const engine::Quaternion& rotation, float scale) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  const bool online = net && net->client().InRoom() && !net->client().OfflineMode();
  if (online && !net->client().IsMasterClient()) {
    // The arguments go in MasterSpawnLog's order, woods and tree before the log type, which
    // differs from this method's own. The scale travels as a vector with three equal parts.
    if (!PV || !PV->Call(kMasterSpawnLogCall, engine::Target::Master, woods, tree_index, log_type, position, rotation,
                         engine::Vector3(scale, scale, scale)))
      engine::log::Warning("The log of tree {} of woods {} could not be asked of the master", tree_index, woods);
    return nullptr;
  }
  engine::SceneObject* log = MakeLog(log_type, position, rotation, scale);
  // The others are told to hide the tree only once the log exists.
  if (log && online && PV) PV->Call(kSyncWoodsTreeCall, engine::Target::Others, woods, tree_index);
  return log;
}

// Handles a player's request for a log on the master: the tree must still stand and the log must
// be plausible for it. Then the tree is hidden, the log made and the other devices told.
void MultiplayerController::MasterSpawnLog(const engine::CallInfo& info, int woods, int tree_index, int log_type,
                                           engine::Vector3 position, engine::Quaternion rotation,
                                           engine::Vector3 scale) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  LevelController* level = LC.get();
  if (!net || !net->client().IsMasterClient() || !level) {
    engine::log::Warning("{} from player {} ignored: this device is not the master", kMasterSpawnLogCall,
                         info.sender.actor);
    return;
  }
  engine::Transform* tree = level->WoodsTree(woods, tree_index);
  // This also settles two players felling one tree: the first request hides it, and the second
  // finds it down and yields no second log.
  if (!tree || !tree->object().active_self()) {
    engine::log::Warning("{} from player {} refused: tree {} of woods {} {}", kMasterSpawnLogCall, info.sender.actor,
                         tree_index, woods, tree ? "is already down" : "does not exist");
    return;
  }
  // The squared length of the rotation must be clearly above zero, because it is normalised below
  // and a zero quaternion has no direction.
  const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
                      std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
                      std::isfinite(rotation.w) &&
                      rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                              rotation.w * rotation.w > 1e-6f;
  // The distance and scale tests are written as negated passes, so that a NaN, for which every
  // comparison is false, is refused as well.
  if (!finite || !(engine::Vector3::Distance(position, tree->position()) < kLogReach) ||
      !(scale.x >= kLogScaleMin && scale.x <= kLogScaleMax) || log_type < 0 || log_type > 2) {
    engine::log::Warning("{} from player {} refused: log type {} at ({}, {}, {}) scaled {} is no log of tree {} of "
                         "woods {}",
                         kMasterSpawnLogCall, info.sender.actor, log_type, position.x, position.y, position.z, scale.x,
                         tree_index, woods);
    return;
  }
  tree->object().SetActive(false);
  // Only the x part of the scale was checked, and it alone is used, for all three axes.
  if (MakeLog(log_type, position, rotation.Normalized(), scale.x) && PV)
    PV->Call(kSyncWoodsTreeCall, engine::Target::Others, woods, tree_index);
}

// Hides a tree that the master reports as felled. Repeating it for a tree already down does no
// harm.
void MultiplayerController::SyncWoodsTree(const engine::CallInfo& info, int woods, int tree_index) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (!net || info.sender.actor != net->client().MasterActor()) {
    engine::log::Warning("{} from player {} ignored: only the master fells trees for everyone", kSyncWoodsTreeCall,
                         info.sender.actor);
    return;
  }
  engine::Transform* tree = LC ? LC->WoodsTree(woods, tree_index) : nullptr;
  if (!tree) {
    engine::log::Warning("{} from the master: there is no tree {} of woods {}", kSyncWoodsTreeCall, tree_index, woods);
    return;
  }
  tree->object().SetActive(false);
}

// Maps each call name to its handler. The names are the constants of the classes that declare the
// calls, and a sender's arguments must follow the handler's parameters after the CallInfo in order
// and type. The table is built on first use and shared by all instances, since it holds member
// pointers and no object.
const engine::CallTableBase& MultiplayerController::Calls() const {
  static const auto table =
      engine::CallTable<MultiplayerController>()
          .Add(std::string(VehicleHitches::kConnectCall), &MultiplayerController::ConnectImplementMultiplayer)
          .Add(std::string(VehicleHitches::kDisconnectCall), &MultiplayerController::DisconnectImplementMultiplayer)
          .Add(std::string(EquipmentOptions::kSyncVehicleCall), &MultiplayerController::SyncVehicleEO)
          .Add(std::string(EquipmentOptions::kSyncImplementCall), &MultiplayerController::SyncImplementEO)
          .Add(std::string(ImplementController::kConnectSecondCall),
               &MultiplayerController::ConnectSecondImplementMultiplayer)
          .Add(std::string(ImplementController::kDisconnectSecondCall),
               &MultiplayerController::DisconnectSecondImplementMultiplayer)
          .Add(std::string(kPurchaseCall), &MultiplayerController::ClientPurchaseFuelFertSeed)
          .Add(std::string(kPurchaseAnswerCall), &MultiplayerController::ClientPurchaseAnswer)
          .Add(std::string(kMasterSpawnLogCall), &MultiplayerController::MasterSpawnLog)
          .Add(std::string(kSyncWoodsTreeCall), &MultiplayerController::SyncWoodsTree)
          .Add(std::string(kSyncWoodsCall), &MultiplayerController::SyncWoods);
  return table;
}

}  // namespace game
