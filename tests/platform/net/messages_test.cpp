// Calls, ownership, spawning and destroying between hub instances, at the client level (the scene
// side is stood in for by a recording sink).
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "platform/core/byte_writer.h"
#include "platform/core/log.h"

namespace engine::testing {
namespace {

constexpr ViewId kControllerView = 1;  // a scene view every instance has

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Room(4);
    for (auto& p : f.peers) p->client->RegisterSceneView(kControllerView);
  }
  // Names of the calls peer i has received, with senders.
  std::vector<std::pair<std::string, ActorNumber>> Calls(int i) {
    std::vector<std::pair<std::string, ActorNumber>> out;
    for (const auto& c : f[i].sink.calls) out.emplace_back(c.call.name, c.sender);
    return out;
  }
  HubFixture f;
  log::CaptureSink logs;
};

TEST_F(Messages, ACallReachesExactlyItsTargetsWithTheSender) {
  struct Case {
    Target target;
    ActorNumber to;
    std::vector<bool> reached;  // A, B, C, D
  };
  // Sent by B (actor 2); A is the master.
  const std::vector<Case> cases = {
      {Target::Others, kNoActor, {true, false, true, true}},
      {Target::All, kNoActor, {true, true, true, true}},
      {Target::Master, kNoActor, {true, false, false, false}},
      {Target::Player, 3, {false, false, true, false}},
      {Target::Player, 2, {false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.target)) + " " + std::to_string(c.to));
    for (auto& p : f.peers) p->sink.calls.clear();
    ASSERT_TRUE(f[1]->SendCall(c.target, kControllerView, "SyncPosWithMaster", {NetValue(Vector3{1, 2, 3})}, c.to));
    f.Step();
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(f[i].sink.calls.size(), c.reached[i] ? 1u : 0u) << "peer " << i;
      if (c.reached[i]) {
        EXPECT_EQ(f[i].sink.calls[0].sender, 2);
        EXPECT_EQ(f[i].sink.calls[0].call.view, kControllerView);
        EXPECT_EQ(std::get<Vector3>(f[i].sink.calls[0].call.args[0]), (Vector3{1, 2, 3}));
      }
    }
  }
}

TEST_F(Messages, CallsToThisDeviceRunAtOnce) {
  f[0]->SendCall(Target::Master, kControllerView, "ClientPurchaseFuelFertSeed", {NetValue(5.0f)});
  f[1]->SendCall(Target::All, kControllerView, "Hello", {});
  EXPECT_EQ(Calls(0), (std::vector<std::pair<std::string, ActorNumber>>{{"ClientPurchaseFuelFertSeed", 1}}));
  EXPECT_EQ(Calls(1), (std::vector<std::pair<std::string, ActorNumber>>{{"Hello", 2}}));
}

TEST_F(Messages, CallsForAMissingViewOrAbsentPlayerAreDroppedAndLogged) {
  // The sender does not know the view.
  EXPECT_FALSE(f[1]->SendCall(Target::Others, 77, "SyncWeather", {}));
  // The receiver does not: C never registered view 5.
  for (int i : {0, 1, 3}) f[i]->RegisterSceneView(5);
  f[1]->SendCall(Target::Others, 5, "SyncWoods", {});
  f.Step();
  EXPECT_EQ(f[0].sink.calls.size(), 1u);
  EXPECT_TRUE(f[2].sink.calls.empty());
  EXPECT_EQ(logs.Count("dropped call 'SyncWoods' from player 2: no view 5"), 1);

  // D leaves; B has not heard yet, so its call to D reaches the hub, which drops it.
  f[3]->LeaveRoom();
  f[1]->SendCall(Target::Player, kControllerView, "SyncWeather", {}, 4);
  EXPECT_EQ(logs.Count("Room service: dropped call from player 2 to player 4: not in the room"), 1);
  f.Step();
  // Once B knows, the call does not leave B.
  EXPECT_FALSE(f[1]->SendCall(Target::Player, kControllerView, "SyncWeather", {}, 4));
  EXPECT_EQ(logs.Count("dropped call 'SyncWeather' to player 4: not in the room"), 1);
  EXPECT_EQ(Calls(3), (std::vector<std::pair<std::string, ActorNumber>>{{"SyncWoods", 2}}));
}

TEST_F(Messages, OwnershipMovesAndIsMineFollowsEverywhere) {
  auto owners = [&](ViewId v) {
    std::vector<ActorNumber> o;
    for (auto& p : f.peers) o.push_back(p->client->OwnerOf(v));
    return o;
  };
  auto mine = [&](ViewId v) {
    std::vector<bool> m;
    for (auto& p : f.peers) m.push_back(p->client->IsMine(v));
    return m;
  };
  for (auto& p : f.peers) p->client->RegisterSceneView(8);
  // A scene view belongs to the master until someone takes it.
  EXPECT_EQ(mine(kControllerView), (std::vector<bool>{true, false, false, false}));

  ASSERT_TRUE(f[1]->TransferOwnership(kControllerView, f[1]->LocalActor()));  // to the local player
  EXPECT_FALSE(f[1]->IsMine(kControllerView));  // not before the room has said yes
  f.Step();
  EXPECT_EQ(owners(kControllerView), (std::vector<ActorNumber>{2, 2, 2, 2}));
  EXPECT_EQ(mine(kControllerView), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(f[2].sink.owner_changes.size(), 1u);

  f[0]->TransferOwnership(8, f[0]->OwnerOf(kControllerView));  // by its owner, to another view's owner
  f[1]->TransferOwnership(kControllerView, f[1]->MasterActor());  // to the master
  f.Step();
  EXPECT_EQ(owners(8), (std::vector<ActorNumber>{2, 2, 2, 2}));
  EXPECT_EQ(mine(kControllerView), (std::vector<bool>{true, false, false, false}));

  // Two players taking the same view in the same frame end up agreeing.
  f[2]->TransferOwnership(8, 3);
  f[3]->TransferOwnership(8, 4);
  f.Step();
  auto o = owners(8);
  EXPECT_EQ(o, std::vector<ActorNumber>(4, o[0]));
  EXPECT_EQ(o[0], 4);  // the later of the two in the room's order

  // A transfer to someone outside the room is refused.
  EXPECT_FALSE(f[0]->TransferOwnership(8, 9));
}

TEST_F(Messages, SpawnsReachEveryoneAndALateJoinerWithTheLatestPose) {
  HubFixture& h = f;
  auto spawn = h[1]->Spawn("Implements/HVXA_3pt_Plow", {5, 0, 5}, Quaternion::Identity(), 2, false);
  ASSERT_TRUE(spawn);
  EXPECT_EQ(spawn->views, (std::vector<ViewId>{FirstViewIdOf(2), FirstViewIdOf(2) + 1}));
  EXPECT_TRUE(h[1]->IsMine(spawn->views[1]));
  for (int step = 1; step <= 3; ++step) {
    StateMessage s{h[1]->Time(), {}};
    s.views.push_back({spawn->views[0], {5.0f + step, 0, 5}, Quaternion::Euler(0, 10.0f * step, 0), false, {}, {}});
    h[1]->SendStates(s);
    h.Step();
  }
  for (int i : {0, 2, 3}) {
    SCOPED_TRACE(i);
    ASSERT_EQ(h[i].sink.spawns.size(), 1u);
    EXPECT_EQ(h[i].sink.spawns[0].first, 2);
    EXPECT_EQ(h[i].sink.spawns[0].second.template_name, "Implements/HVXA_3pt_Plow");
    EXPECT_EQ(h[i].sink.states.size(), 3u);
    EXPECT_EQ(h[i]->OwnerOf(spawn->views[0]), 2);
  }
  // C takes the second view before anyone else joins.
  h[2]->TransferOwnership(spawn->views[1], 3);
  h.Step();

  // Room for a fifth: D leaves, E joins and catches up from the room alone.
  h[3]->LeaveRoom();
  h.Step();
  Peer& e = h.Add("E");
  h.ConnectAndJoin(e, "R00M");
  h.Step();
  ASSERT_EQ(e.sink.spawns.size(), 1u);
  EXPECT_EQ(e.sink.spawns[0].first, kServerActor);
  EXPECT_EQ(e.sink.spawns[0].second.creator, 2);
  ASSERT_EQ(e.sink.states.size(), 1u);
  EXPECT_EQ(e.sink.states[0].state.position, (Vector3{8, 0, 5}));
  EXPECT_TRUE(Quaternion::ApproxEqual(e.sink.states[0].state.rotation, Quaternion::Euler(0, 30, 0)));
  EXPECT_EQ(e->OwnerOf(spawn->views[0]), 2);
  EXPECT_EQ(e->OwnerOf(spawn->views[1]), 3);
  EXPECT_EQ(e->OwnerOf(kControllerView), 1);
}

TEST_F(Messages, OnlyTheOwnerOrTheMasterDestroys) {
  auto spawn = f[1]->Spawn("HVXA_Small_Log", {}, Quaternion::Identity(), 1, false);
  f.Step();
  const ViewId log_view = spawn->views[0];

  // C's own layer refuses...
  EXPECT_FALSE(f[2]->Destroy(log_view));
  EXPECT_EQ(logs.Count("Network: refused destroy of view " + std::to_string(log_view)), 1);
  // ...and so does the room when C's request comes anyway.
  f.hub.InjectFromClient(f[2].hub_id, EncodeClientPacket(Route::Others, kNoActor, Message{DestroyMessage{log_view}}));
  EXPECT_EQ(logs.Count("Room service: refused destroy of view " + std::to_string(log_view) + " from player 3"), 1);
  // ...and so would A, if such a request reached it.
  f.hub.InjectToClient(f[0].hub_id, EncodeServerPacket(3, Message{DestroyMessage{log_view}}));
  f.Step();
  EXPECT_EQ(logs.Count("Network: refused destroy of view " + std::to_string(log_view) + " from player 3"), 1);
  for (auto& p : f.peers) {
    EXPECT_TRUE(p->sink.destroys.empty());
    EXPECT_TRUE(p->client->Views().Find(log_view));
  }

  // The master may.
  ASSERT_TRUE(f[0]->Destroy(log_view));
  f.Step();
  for (int i : {1, 2, 3}) {
    ASSERT_EQ(f[i].sink.destroys.size(), 1u);
    EXPECT_EQ(f[i].sink.destroys[0].first, log_view);
  }
  EXPECT_FALSE(f[1]->Destroy(log_view));  // gone
}

TEST_F(Messages, ALeavingPlayersObjectsGoOrPassToTheMaster) {
  auto capsule = f[1]->Spawn("PlayerCapsule", {}, Quaternion::Identity(), 1, true);
  auto bale = f[1]->Spawn("HVXA_Round_Bale_Hay", {}, Quaternion::Identity(), 1, false);
  f[1]->TransferOwnership(kControllerView, 2);
  f.Step();
  f[1]->LeaveRoom();
  f.Step();
  for (int i : {0, 2, 3}) {
    SCOPED_TRACE(i);
    ASSERT_EQ(f[i].sink.destroys.size(), 1u);
    EXPECT_EQ(f[i].sink.destroys[0].first, capsule->views[0]);
    EXPECT_EQ(f[i]->OwnerOf(bale->views[0]), 1);
    EXPECT_EQ(f[i]->OwnerOf(kControllerView), 1);
    EXPECT_EQ(f[i]->IsMine(bale->views[0]), i == 0);
  }
  // A newcomer gets the bale (the master's now) and no capsule.
  Peer& e = f.Add("E");
  f.ConnectAndJoin(e, "R00M");
  f.Step();
  ASSERT_EQ(e.sink.spawns.size(), 1u);
  EXPECT_EQ(e.sink.spawns[0].second.template_name, "HVXA_Round_Bale_Hay");
  EXPECT_EQ(e->OwnerOf(bale->views[0]), 1);
}

TEST_F(Messages, ForgedSpawnsAndStatesAreRefused) {
  // C claims ids from B's range.
  SpawnMessage forged{"HVXA_Large_Log", {}, Quaternion::Identity(), 3, 3, false, {FirstViewIdOf(2)}};
  f.hub.InjectFromClient(f[2].hub_id, EncodeClientPacket(Route::Others, kNoActor, Message{forged}));
  EXPECT_EQ(logs.Count("Room service: refused spawn of 'HVXA_Large_Log' from player 3"), 1);
  f.hub.InjectToClient(f[0].hub_id, EncodeServerPacket(3, Message{forged}));
  f.Step();
  EXPECT_EQ(logs.Count("Network: refused spawn of 'HVXA_Large_Log' from player 3"), 1);
  EXPECT_TRUE(f[0].sink.spawns.empty());

  // States are taken only from the view's owner.
  StateMessage s{0, {{kControllerView, {9, 9, 9}, Quaternion::Identity(), false, {}, {}}}};
  f[2]->SendStates(s);
  f[0]->SendStates(s);
  f.Step();
  ASSERT_EQ(f[1].sink.states.size(), 1u);
  EXPECT_EQ(f[1].sink.states[0].sender, 1);
}

TEST_F(Messages, MalformedPacketsAreDroppedWithoutHarm) {
  const std::vector<std::vector<std::uint8_t>> junk = {
      {}, {0}, {0xff}, {0, 0, 1}, {0, 0, 1, 1, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, {7, 1, 1, 1, 1, 1}};
  for (const auto& bytes : junk) {
    f.hub.InjectFromClient(f[1].hub_id, bytes);
    f.hub.InjectToClient(f[0].hub_id, bytes);
  }
  f.Step();
  EXPECT_EQ(logs.Count("Room service: dropped a malformed packet from player 2"), static_cast<int>(junk.size()));
  EXPECT_EQ(logs.Count("Network: dropped a malformed message from the room service"), static_cast<int>(junk.size()));
  for (auto& p : f.peers) EXPECT_TRUE(p->sink.calls.empty());
  // The session goes on.
  f[1]->SendCall(Target::All, kControllerView, "StillHere", {});
  f.Step();
  EXPECT_EQ(f[0].sink.calls.size(), 1u);
}

}  // namespace
}  // namespace engine::testing
