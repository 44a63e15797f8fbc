#pragma once
// The room and broadcast controller: its gzip helpers, which the field data messages use, the
// receivers of the gameplay remote calls that vehicles and implements send through its network
// view (hitching and the equipment options), this player's marker for the others (below), and, on
// the master, what a player who joins later is sent of the woods. It has no room flow and no other
// broadcasts yet.
//
// Every receiver checks, in order: the scene's level, the sender's right to act for the vehicle
// (the owner of its view, or the master), then the arguments; a refused call is dropped with a
// log line naming the sender.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/net/call_table.h"
#include "platform/net/network_listener.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/net/gzip.h"

namespace engine {
class NetworkClient;
class NetworkScene;
class NetworkView;
class SceneObject;
}  // namespace engine

namespace game {

class LevelController;
class ImplementController;
class VehicleHitches;

class MultiplayerController : public engine::Component,
                              public engine::CallReceiver,
                              private engine::NetworkListener {
 public:
  // A client's purchase of fuel, fertiliser or seed, paid by the master from the farm's money,
  // and the master's answer to that client (whether it took the money).
  static constexpr std::string_view kPurchaseCall = "ClientPurchaseFuelFertSeed";  // (float cost)
  static constexpr std::string_view kPurchaseAnswerCall = "ClientPurchaseAnswer";   // (float cost, bool taken)

  // A felled tree's log, asked of the master by the player who felled it, and the master's word
  // to every other device that the tree is down.
  static constexpr std::string_view kMasterSpawnLogCall = "MasterSpawnLog";
  // (int woods, int tree_index, int log_type, Vector3 position, Quaternion rotation, Vector3 scale)
  static constexpr std::string_view kSyncWoodsTreeCall = "SyncWoodsTree";  // (int woods, int tree_index)
  // A log asked for farther than this from its tree is refused.
  static constexpr float kLogReach = 15;
  // A log's scale outside this range is refused.
  static constexpr float kLogScaleMin = 0.5f, kLogScaleMax = 2;

  engine::Ref<LevelController> LC;
  engine::Ref<engine::NetworkView> PV;

  // This player as the others see them: once in a multiplayer room (not the offline one), the
  // marker is made through the network layer as this player's object at the level's Player, and
  // moved to it every frame (its pose reaches the other devices). Here its renderer is off and its
  // first child, the name tag, hidden; the other devices show both, the tag with this player's
  // name. The network layer removes it from every device when this player leaves the room.
  static constexpr std::string_view kPlayerCapsuleTemplate = "PlayerCapsule";
  engine::Ref<engine::SceneObject> PlayerCapsule;  // null until a multiplayer room is joined

  // The log of a tree felled on this device. Offline and on the master it is made at once through
  // the network layer from the level's log template, scaled, entered into the level's log list of
  // its size, and every other device is told the tree is down; the log is returned. On another
  // player the master is asked (kMasterSpawnLogCall) and null is returned: the log arrives as the
  // master makes it. Null (logged) too for a log type or tree the level does not have.
  engine::SceneObject* SpawnLog(int log_type, int woods, int tree_index, const engine::Vector3& position,
                                const engine::Quaternion& rotation, float scale);
  // "MasterSpawnLog", on the master: makes the log a player felled, once per tree. Refused when
  // this is not the master, the tree does not exist or is already down, or the pose is not near
  // the tree or the scale out of range.
  void MasterSpawnLog(const engine::CallInfo& info, int woods, int tree_index, int log_type, engine::Vector3 position,
                      engine::Quaternion rotation, engine::Vector3 scale);
  // "SyncWoodsTree": hides that tree; only from the master.
  void SyncWoodsTree(const engine::CallInfo& info, int woods, int tree_index);

  // Which trees stand, sent by the master to a player who joins later: one flag per tree of each
  // woods, in child order, true while it stands.
  static constexpr std::string_view kSyncWoodsCall = "SyncWoods";  // (bool[] woods_one, bool[] woods_two)
  // The master waits this long after a player entered before it sends them what no object carries,
  // so that their device has made the room's objects first.
  static constexpr double kJoinSyncDelay = 5;
  // On the master, for each player who enters the room: after kJoinSyncDelay sends them the woods
  // (kSyncWoodsCall). Runs to its end even if the player leaves meanwhile (the send then fails,
  // logged).
  engine::Routine InitialConnectSync(engine::Player newPlayer);
  // "SyncWoods", on the player who joined: each tree of a woods stands or is hidden as its flag
  // says. Only from the master; a woods whose flags do not match its number of trees (the two
  // devices' woods differ) is left as it is, logged.
  void SyncWoods(const engine::CallInfo& info, const std::vector<bool>& woods_one,
                 const std::vector<bool>& woods_two);

  // The gzip stream of `raw`, at the default level (6).
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> raw);
  // The bytes of a gzip stream. A stream that is not gzip, is damaged, or would inflate past
  // `max_size` bytes is refused: the result carries the error and no bytes.
  static engine::gzip::Result Decompress(std::span<const std::uint8_t> gzip, std::size_t max_size);

  // "ConnectImplementMultiplayer": hitches the implement to the vehicle as its sender did. Refused
  // when the sender does not act for the vehicle, the implement hangs on another vehicle or the
  // slot is taken; the implement's owner's wish settles the race of two players (see
  // ImplementController::RecordHitchRequest).
  void ConnectImplementMultiplayer(const engine::CallInfo& info, int vehicle_id, int implement_id);
  // "DisconnectImplementMultiplayer": releases that implement from that vehicle.
  void DisconnectImplementMultiplayer(const engine::CallInfo& info, int vehicle_id, int implement_id);
  // "SyncVehicleEO" and "SyncImplementEO": the options chosen on another device.
  void SyncVehicleEO(const engine::CallInfo& info, int vehicle_id, int color, int wheels, bool loader,
                     bool fuel_truck, bool tracks);
  void SyncImplementEO(const engine::CallInfo& info, int implement_id, int color, bool seed_fert, bool tracks);

  // "ConnectSecondImplementMultiplayer": hitches the second implement behind the front one as
  // its sender did; only from the owner of the front implement's view. The second is the one
  // the sender named, else the one this device finds at the front's rear hitch.
  void ConnectSecondImplementMultiplayer(const engine::CallInfo& info, int implement_id, int implement_id2);
  // "DisconnectSecondImplementMultiplayer": releases what hangs behind that implement; from its
  // owner or the master.
  void DisconnectSecondImplementMultiplayer(const engine::CallInfo& info, int implement_id);
  // "ClientPurchaseFuelFertSeed", on the master: takes `value` (a positive, finite amount) from
  // the money and answers the sender whether it did.
  void ClientPurchaseFuelFertSeed(const engine::CallInfo& info, float value);
  // "ClientPurchaseAnswer", on the client that asked: runs the oldest waiting purchase's answer.
  void ClientPurchaseAnswer(const engine::CallInfo& info, float value, bool taken);
  // A client asks the master to take `cost`; `answer` runs once with the master's answer (at
  // once with false when there is no master to ask or the cost is not a positive amount).
  void RequestPurchase(float cost, std::function<void(bool taken)> answer);

  const engine::CallTableBase& Calls() const override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct PendingPurchase {
    float cost;
    std::function<void(bool)> answer;
  };
  std::deque<PendingPurchase> pending_purchases_;
  bool capsule_made_ = false;  // in this room: made once, even if someone destroys it later

  void SpawnPlayerCapsule(LevelController& level, engine::NetworkScene& net);

  // Listens to the room's events once the engine has a network layer; forgets it when destroyed.
  void Listen();
  void OnPlayerEntered(const engine::Player& player) override;
  engine::NetworkClient* listening_to_ = nullptr;

  // Makes the log on this device (offline or the master) and lists it; null (logged) on failure.
  engine::SceneObject* MakeLog(int log_type, const engine::Vector3& position, const engine::Quaternion& rotation,
                               float scale);
  VehicleHitches* FindVehicle(int view_id) const;
  ImplementController* FindImplement(int view_id) const;
  // The sender owns the view or is the master client.
  static bool ActsFor(const engine::CallInfo& info, const engine::NetworkView& view);
};

}  // namespace game
