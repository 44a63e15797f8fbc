// What a hostile or merely unlucky peer can send: each case is refused by the room (and by every
// client), with a log line, and leaves every device agreeing on the world.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "platform/core/byte_writer.h"
#include "platform/core/log.h"

namespace engine::testing {
namespace {

constexpr ViewId kControllerView = 1;

class HostilePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Room(4);
    for (auto& p : f.peers) p->client->RegisterSceneView(kControllerView);
  }
  void FromClient(int i, Route route, const Message& m) {
    f.hub.InjectFromClient(f[i].hub_id, EncodeClientPacket(route, kNoActor, m));
  }
  std::vector<ActorNumber> Owners(ViewId v) {
    std::vector<ActorNumber> o;
    for (auto& p : f.peers) o.push_back(p->client->OwnerOf(v));
    return o;
  }
  HubFixture f;
  log::CaptureSink logs;
};

SpawnMessage LogSpawn(ActorNumber actor, std::size_t views) {
  SpawnMessage s{"HVXA_Small_Log", {}, Quaternion::Identity(), actor, actor, false, {}};
  for (std::size_t i = 0; i < views; ++i) s.views.push_back(FirstViewIdOf(actor) + static_cast<ViewId>(i));
  return s;
}

TEST_F(HostilePeer, SpawnsAndPacketsBeyondTheCapsAreRefused) {
  // At the cap a spawn goes through; one view more and it is refused before any table is searched.
  FromClient(1, Route::Others, Message{LogSpawn(2, kMaxSpawnViews)});
  f.Step();
  EXPECT_EQ(f[0].sink.spawns.size(), 1u);

  SpawnMessage big = LogSpawn(2, kMaxSpawnViews + 1);
  for (ViewId& v : big.views) v += static_cast<ViewId>(kMaxSpawnViews);  // fresh ids
  std::string why;
  EXPECT_FALSE(DecodeMessage(EncodeMessage(Message{big}), &why));
  EXPECT_EQ(why, "too many views");
  EXPECT_NE(ViewTable().CheckSpawn(big, 2), "");
  FromClient(1, Route::Others, Message{big});
  f.hub.InjectToClient(f[2].hub_id, EncodeServerPacket(2, Message{big}));

  // A packet larger than the room relays, either way.
  CallMessage huge{kControllerView, "SendFieldDataGrowth", {NetValue(std::vector<std::uint8_t>(kMaxPacketBytes))}};
  auto up = EncodeClientPacket(Route::Others, kNoActor, Message{huge});
  auto down = EncodeServerPacket(2, Message{huge});
  const std::size_t up_size = up.size(), down_size = down.size();
  f.hub.InjectFromClient(f[1].hub_id, std::move(up));
  f.hub.InjectToClient(f[3].hub_id, std::move(down));
  f.Step();
  EXPECT_EQ(logs.Count("Room service: dropped a malformed packet from player 2: too many views"), 1);
  EXPECT_EQ(logs.Count("Room service: dropped a " + std::to_string(up_size) + "-byte packet from player 2"), 1);
  EXPECT_EQ(logs.Count("Network: dropped a " + std::to_string(down_size) + "-byte message"), 1);
  for (int i : {0, 2, 3}) {
    EXPECT_EQ(f[i].sink.spawns.size(), 1u) << i;
    EXPECT_TRUE(f[i].sink.calls.empty()) << i;
  }

  // Duplicates are still found wherever they stand.
  SpawnMessage twice = LogSpawn(2, 200);
  for (ViewId& v : twice.views) v += 1000;
  twice.views.back() = twice.views.front();
  EXPECT_EQ(ViewTable().CheckSpawn(twice, 2), "view id " + std::to_string(twice.views.front()) + " appears twice");
}

TEST_F(HostilePeer, ADestroyTheRoomRefusesRemovesNothingAnywhere) {
  auto bale = f[1]->Spawn("HVXA_Round_Bale_Hay", {}, Quaternion::Identity(), 1, false);
  f.Step();
  const ViewId v = bale->views[0];
  // C takes the bale for itself; B, its owner until the room hears of that, destroys it.
  ASSERT_TRUE(f[2]->TransferOwnership(v, 3));
  ASSERT_TRUE(f[1]->Destroy(v));
  f.Step();
  EXPECT_EQ(logs.Count("Room service: refused destroy of view " + std::to_string(v) + " from player 2"), 1);
  EXPECT_EQ(Owners(v), (std::vector<ActorNumber>{3, 3, 3, 3}));
  for (auto& p : f.peers) {
    EXPECT_TRUE(p->client->Views().Find(v));
    EXPECT_TRUE(p->sink.destroys.empty());
  }
  // The new owner's destroy goes everywhere, its own device included.
  ASSERT_TRUE(f[2]->Destroy(v));
  f.Step();
  for (auto& p : f.peers) {
    EXPECT_FALSE(p->client->Views().Find(v));
    EXPECT_EQ(p->sink.destroys.size(), 1u);
  }
}

TEST_F(HostilePeer, ATransferToADroppedPlayerStaysWithTheOwner) {
  auto bale = f[0]->Spawn("HVXA_Round_Bale_Hay", {}, Quaternion::Identity(), 1, false);
  f.Step();
  const ViewId v = bale->views[0];
  f.hub.DropConnection(f[2].hub_id);  // C is inactive: the others still list it for its time to live
  f.Step();
  ASSERT_TRUE(f[0]->FindPlayer(3));
  ASSERT_TRUE(f[0]->TransferOwnership(v, 3));
  f.Step();
  EXPECT_EQ(logs.Count("Room service: refused ownership change of view " + std::to_string(v) + " from player 1"), 1);
  EXPECT_TRUE(f[0]->IsMine(v));  // so its states keep coming from A
  for (int i : {0, 1, 3}) EXPECT_EQ(f[i]->OwnerOf(v), 1) << i;
}

TEST_F(HostilePeer, JoiningInALoopNeverRunsOutOfViewIds) {
  Peer& b = f[1];
  for (int i = 0; i <= kMaxActorNumber + 3; ++i) {
    ASSERT_TRUE(b->LeaveRoom());
    f.Step();
    ASSERT_TRUE(b->JoinRoom("R00M"));
    f.Step();
    ASSERT_TRUE(b->InRoom()) << "join " << i;
    ASSERT_TRUE(IsValidActor(b->LocalActor())) << b->LocalActor();
  }
  for (int i : {0, 2, 3}) EXPECT_NE(f[i]->LocalActor(), b->LocalActor());
  auto spawn = b->Spawn("HVXA_Small_Log", {}, Quaternion::Identity(), 2, false);
  ASSERT_TRUE(spawn);
  EXPECT_EQ(CreatorRangeOf(spawn->views[0]), b->LocalActor());
  f.Step();
  ASSERT_FALSE(f[0].sink.spawns.empty());
  EXPECT_EQ(f[0].sink.spawns.back().second.views, spawn->views);

  // A room that could hold more players than there are actor numbers is refused, saying so.
  Peer& e = f.Add("E");
  e->ConnectUsingSettings(kVersion);
  f.Step();
  RoomOptions options;
  options.max_players = kMaxActorNumber + 1;
  e->CreateRoom("HUGE", options);
  f.Step();
  EXPECT_EQ(e.events.Count("join failed InvalidRequest"), 1);
}

TEST_F(HostilePeer, OnlyTakingAViewOrItsOwnerOrTheMasterGivingItAwayIsAllowed) {
  auto bale = f[1]->Spawn("HVXA_Round_Bale_Hay", {}, Quaternion::Identity(), 1, false);  // B owns it
  f.Step();
  const ViewId v = bale->views[0];
  struct Case {
    int sender;  // peer index; A (0) is the master
    ActorNumber to;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {2, 4, false},  // C gives B's bale to D
      {2, 2, false},  // C gives it back to its owner
      {3, 4, true},   // D takes it for itself
      {1, 3, false},  // B, no longer its owner, gives it away
      {3, 2, true},   // D, its owner, gives it to B
      {0, 3, true},   // the master gives it to C
  };
  ActorNumber owner = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sender) + " -> " + std::to_string(c.to));
    logs.Clear();
    EXPECT_EQ(f[c.sender]->TransferOwnership(v, c.to), c.allowed);
    if (!c.allowed) {
      // Sent anyway, as a hostile client would: the room refuses it, and so would a client.
      FromClient(c.sender, Route::All, Message{OwnershipMessage{v, c.to}});
      EXPECT_EQ(logs.Count("Room service: refused ownership change"), 1);
      const int other = (c.sender + 1) % 4;
      f.hub.InjectToClient(f[other].hub_id, EncodeServerPacket(c.sender + 1, Message{OwnershipMessage{v, c.to}}));
    } else {
      owner = c.to;
    }
    f.Step();
    EXPECT_EQ(Owners(v), std::vector<ActorNumber>(4, owner));
  }
}

TEST_F(HostilePeer, ForgedSceneViewIdsDoNotGrowAnyTable) {
  const std::size_t before = f[0]->Views().Records().size();
  for (ViewId id = 2; id < 10'002; ++id) {
    FromClient(1, Route::All, Message{OwnershipMessage{id, 2}});
  }
  // The master's states for ids the scene does not have, too.
  StateMessage forged{1, {}};
  for (ViewId id = 20'000; id < 20'200; ++id) forged.views.push_back({id, {}, Quaternion::Identity(), false, {}, {}});
  FromClient(0, Route::Others, Message{forged});
  f.Step();
  for (auto& p : f.peers) EXPECT_EQ(p->client->Views().Records().size(), before);
  EXPECT_LE(f.hub.ViewRecordCount(kVersion, "R00M"), 4096);
  EXPECT_GE(logs.Count("Room service: refused ownership change of view"), 10'000 - 4096);

  // A joiner is not sent more than the room keeps, and records none of it.
  f[3]->LeaveRoom();
  f.Step();
  Peer& e = f.Add("E");
  e->RegisterSceneView(kControllerView);
  f.ConnectAndJoin(e, "R00M");
  f.Step();
  EXPECT_EQ(e->Views().Records().size(), before);
  EXPECT_TRUE(e.sink.states.empty());
}

TEST_F(HostilePeer, AbsurdStatesAndStaleStatesAreNotApplied) {
  auto bale = f[1]->Spawn("HVXA_Round_Bale_Hay", {}, Quaternion::Identity(), 1, false);
  f.Step();
  const ViewId v = bale->views[0];
  auto state = [&](double time, Vector3 position, Vector3 velocity = {}) {
    return StateMessage{time, {{v, position, Quaternion::Identity(), true, velocity, {}}}};
  };
  struct Case {
    const char* what;
    StateMessage message;
    std::string why;
  };
  const std::vector<Case> absurd = {
      {"far position", state(1, {3e38f, 0, 0}), "position out of range"},
      {"just past the bound", state(1, {0, -kMaxWireCoordinate * 1.01f, 0}), "position out of range"},
      {"fast", state(1, {}, {0, 0, 3e38f}), "velocity out of range"},
      {"late time", state(1e300, {}), "time out of range"},
  };
  for (const Case& c : absurd) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(DecodeMessage(EncodeMessage(Message{c.message}), &why));
    EXPECT_EQ(why, c.why);
    FromClient(1, Route::Others, Message{c.message});
    f.hub.InjectToClient(f[2].hub_id, EncodeServerPacket(2, Message{c.message}));
  }
  f.Step();
  for (auto& p : f.peers) EXPECT_TRUE(p->sink.states.empty());

  // On the bound is fine; a state older than the last applied one is dropped, a newer one is not.
  for (double t : {5.0, 4.0, 6.0}) {
    f[1]->SendStates(state(t, {kMaxWireCoordinate, static_cast<float>(t), 0}));
    f.Step();
  }
  std::vector<double> times;
  for (const auto& s : f[0].sink.states) times.push_back(s.time);
  EXPECT_EQ(times, (std::vector<double>{5.0, 6.0}));

  // The room keeps the newest for a joiner, not the last to arrive.
  f[1]->SendStates(state(5.5, {}));
  f[3]->LeaveRoom();
  f.Step();
  Peer& e = f.Add("E");
  f.ConnectAndJoin(e, "R00M");
  f.Step();
  ASSERT_EQ(e.sink.states.size(), 1u);
  EXPECT_EQ(e.sink.states[0].time, 6.0);
}

}  // namespace
}  // namespace engine::testing
